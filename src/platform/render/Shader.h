#pragma once

#include "platform/render/PropertyBlock.h"

#include <map>

namespace Autoryn
{
class ShaderProgram;

/// The source of a vertex and a fragment stage, from "PATH.glsl"; docs/rendering.md gives the format.
/// Each combination of pass and keywords is compiled when it is first drawn; keywords that a pass never reaches, where
/// its #if branches leave them out, share that pass's variant. After a change of quality level, the first draw lets go of
/// the variants that no material can choose under the global keywords as they are then.
class Shader final : public virtual Object
{
public:
    Shader(std::string name, std::string_view source);
    ~Shader() override;

    const std::string& Name() const { return _name; }
    /// -1 when it has no such pass.
    int FindPass(std::string_view name) const;

    /// The variant for these keywords and the global ones. Null, with one logged error, when it does not compile.
    ShaderProgram* Variant(int pass, const KeywordSet& keywords) const;
    /// Compiles every variant; false when one fails. Needs a graphics device.
    bool CompileAll() const;
    /// Lets go of every compiled variant, for a shader that nothing will draw for a while. They are compiled again as
    /// they are drawn.
    void ForgetVariants() const;
    std::size_t CompiledCount() const { return _variants.size(); }

private:
    void Preprocess(std::string_view source, int depth);
    /// The bits of the keywords that the pass's source can reach.
    unsigned KeywordsOfPass(std::string_view passMacro) const;
    ShaderProgram* Compiled(int pass, unsigned keywordBits) const;
    void ForgetUnreachable(unsigned globalBits) const;

    std::string _name;
    std::string _source;
    std::vector<std::string> _passes;
    std::vector<std::string> _keywords;
    std::vector<unsigned> _passKeywords; // For each pass, the keywords that can change it
    mutable std::map<std::pair<int, unsigned>, std::unique_ptr<ShaderProgram>> _variants;
    mutable std::vector<unsigned> _materialBits; // Each set of our keywords that a material has asked for
    mutable int _levelChanges = 0;               // Quality::LevelChanges() when the variants were last weeded
};
}
