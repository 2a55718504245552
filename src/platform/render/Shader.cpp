#include "platform/render/Shader.h"

#include "platform/base/Error.h"
#include "platform/render/Quality.h"
#include "platform/render/detail/ShaderProgram.h"
#include "platform/scene/Resources.h"

#include <iomanip>
#include <sstream>

namespace Autoryn
{
namespace
{
constexpr int MaxIncludeDepth = 8;
constexpr std::size_t MaxKeywords = 8;

std::string ReadSource(const std::string& file)
{
    std::optional<std::string> source = Resources::ReadFile(file);
    if (!source)
        Fail("Cannot read the shader source '{}'", file);
    return std::move(*source);
}

const ResourceLoader ShaderLoader(typeid(Shader), {".glsl"}, [](const ResourceRequest& request) -> Ref<Object> {
    return MakeRef<Shader>(request.Path, ReadSource(request.Path + ".glsl"));
});
}

Shader::Shader(std::string name, std::string_view source) : _name(std::move(name))
{
    Preprocess(source, 0);
    if (_passes.empty())
        _passes.emplace_back("Main");
    if (_keywords.size() > MaxKeywords)
        Fail("Shader '{}' has more than {} keywords", _name, MaxKeywords);
}

Shader::~Shader() = default;

void Shader::Preprocess(std::string_view source, int depth)
{
    if (depth > MaxIncludeDepth)
        Fail("Shader '{}' includes itself", _name);
    std::istringstream lines{std::string(source)};
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream words(line);
        std::string directive;
        std::string argument;
        words >> directive >> std::quoted(argument);
        if (directive == "#include")
        {
            Preprocess(ReadSource(argument), depth + 1);
        }
        else if (directive == "#pragma" && (argument == "passes" || argument == "keywords"))
        {
            for (std::string word; words >> word;)
                (argument == "passes" ? _passes : _keywords).push_back(word);
        }
        else
        {
            _source += line + '\n';
        }
    }
}

int Shader::FindPass(std::string_view name) const
{
    const auto pass = std::ranges::find(_passes, name);
    return pass == _passes.end() ? -1 : static_cast<int>(pass - _passes.begin());
}

ShaderProgram* Shader::Variant(int pass, const KeywordSet& keywords) const
{
    unsigned own = 0;
    unsigned global = 0;
    for (std::size_t i = 0; i < _keywords.size(); ++i)
    {
        const ShaderName keyword(_keywords[i]);
        if (keywords.Has(keyword))
            own |= 1u << i;
        if (GlobalShaderKeywords().Has(keyword))
            global |= 1u << i;
    }
    if (std::ranges::find(_materialBits, own) == _materialBits.end())
        _materialBits.push_back(own);
    // A new level sets other global keywords for good, and the device keeps every compiled variant in memory.
    if (_levelChanges != Quality::LevelChanges())
    {
        _levelChanges = Quality::LevelChanges();
        ForgetUnreachable(global);
    }
    return Compiled(pass, own | global);
}

void Shader::ForgetUnreachable(unsigned globalBits) const
{
    std::erase_if(_variants, [&](const auto& variant) {
        const unsigned bits = variant.first.second;
        return std::ranges::none_of(_materialBits, [&](unsigned own) { return (own | globalBits) == bits; });
    });
}

bool Shader::CompileAll() const
{
    for (int pass = 0; pass < std::ssize(_passes); ++pass)
        for (unsigned bits = 0; bits < 1u << _keywords.size(); ++bits)
            if (!Compiled(pass, bits))
                return false;
    return true;
}

ShaderProgram* Shader::Compiled(int pass, unsigned keywordBits) const
{
    if (pass < 0 || pass >= std::ssize(_passes))
        Fail("Shader '{}' has no pass {}", _name, pass);
    std::unique_ptr<ShaderProgram>& variant = _variants[{pass, keywordBits}];
    if (!variant || !variant->IsCurrent())
    {
        std::string defines = "#define PASS_" + _passes[static_cast<std::size_t>(pass)] + '\n';
        for (std::size_t i = 0; i < _keywords.size(); ++i)
            if (keywordBits & (1u << i))
                defines += "#define " + _keywords[i] + '\n';
        variant = std::make_unique<ShaderProgram>(_name, defines, _source);
    }
    return variant->IsLinked() ? variant.get() : nullptr;
}
}
