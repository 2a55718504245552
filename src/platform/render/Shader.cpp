#include "platform/render/Shader.h"

#include "platform/base/Error.h"
#include "platform/render/Quality.h"
#include "platform/render/detail/ShaderProgram.h"
#include "platform/scene/Resources.h"

#include <cctype>
#include <iomanip>
#include <sstream>

namespace Autoryn
{
namespace
{
constexpr int MaxIncludeDepth = 8;
// Keeps CompileAll to at most 256 combinations for a pass.
constexpr std::size_t MaxKeywords = 8;

// A condition may depend on names that the pass does not settle, so a third value stands between
// yes and no.
enum class Truth
{
    No,
    Maybe,
    Yes
};

Truth Not(Truth value)
{
    return value == Truth::Maybe ? value : value == Truth::Yes ? Truth::No : Truth::Yes;
}
Truth And(Truth a, Truth b)
{
    // One No settles the result even beside a Maybe, which lets a test of another pass rule out a
    // branch that also tests keywords.
    return a == Truth::No || b == Truth::No ? Truth::No : a == Truth::Yes && b == Truth::Yes ? Truth::Yes : Truth::Maybe;
}
Truth Or(Truth a, Truth b)
{
    // Uses De Morgan's law: Maybe or Yes becomes Not(And(Maybe, No)), which is Not(No), so Yes.
    return Not(And(Not(a), Not(b)));
}

/// Works out a condition of #if as far as the pass alone decides it: every other name may or may not be defined.
/// Returns Maybe for what it cannot read.
class Condition
{
public:
    Condition(std::string_view text, std::string_view passMacro) : _text(text), _pass(passMacro) {}

    Truth Evaluate()
    {
        const Truth value = Any();
        Skip();
        // Text left over means that the condition was not fully read. After Fault the position is
        // past the end, so this comparison fails then too.
        return _at == _text.size() ? value : Truth::Maybe;
    }

private:
    // Any, All and One call each other from the loosest operator to the tightest, so && binds
    // before ||. The right side is parsed even when the left decides the result, because the
    // position must move past it.
    Truth Any()
    {
        Truth value = All();
        while (Take("||"))
            value = Or(value, All());
        return value;
    }

    Truth All()
    {
        Truth value = One();
        while (Take("&&"))
            value = And(value, One());
        return value;
    }

    Truth One()
    {
        if (Take("!"))
            return Not(One());
        if (Take("("))
        {
            const Truth value = Any();
            return Take(")") ? value : Fault();
        }
        // Comparisons, numbers and plain macros end here, and the whole condition becomes Maybe.
        if (!Take("defined"))
            return Fault();
        const bool bracketed = Take("(");
        const Truth value = Defined(Word());
        return !bracketed || Take(")") ? value : Fault();
    }

    Truth Fault()
    {
        // One past the end stops the parse: nothing more can be taken, and Take and Word clamp the
        // position before they cut the text.
        _at = _text.size() + 1;
        return Truth::Maybe;
    }

    void Skip()
    {
        while (_at < _text.size() && std::isspace(static_cast<unsigned char>(_text[_at])))
            ++_at;
    }

    bool Take(std::string_view token)
    {
        Skip();
        if (_text.substr(std::min(_at, _text.size())).starts_with(token))
        {
            _at += token.size();
            return true;
        }
        return false;
    }

    std::string_view Word()
    {
        Skip();
        const std::size_t start = std::min(_at, _text.size());
        while (_at < _text.size() && (std::isalnum(static_cast<unsigned char>(_text[_at])) || _text[_at] == '_'))
            ++_at;
        return _text.substr(start, _at - start);
    }

    Truth Defined(std::string_view name) const
    {
        if (name == _pass)
            return Truth::Yes;
        // Compiled defines one pass macro for a program, so any other name with this prefix is
        // certainly not defined by it.
        return name.starts_with("PASS_") ? Truth::No : Truth::Maybe;
    }

    std::string_view _text;
    std::string_view _pass;
    std::size_t _at = 0;
};

// Looks for the name as a whole word: FOG is found in "defined(FOG)" but not in "FOG_COLOR".
bool Mentions(std::string_view line, std::string_view name)
{
    const auto isNamePart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (std::size_t at = line.find(name); at != std::string_view::npos; at = line.find(name, at + 1))
        if ((at == 0 || !isNamePart(line[at - 1])) && (at + name.size() == line.size() || !isNamePart(line[at + name.size()])))
            return true;
    return false;
}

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
    // Must come first, since it fills the passes, the keywords and the source that the rest of the
    // constructor reads.
    Preprocess(source, 0);
    if (_passes.empty())
        _passes.emplace_back("Main");
    if (_keywords.size() > MaxKeywords)
        Fail("Shader '{}' has more than {} keywords", _name, MaxKeywords);
    for (const std::string& pass : _passes)
        _passKeywords.push_back(KeywordsOfPass("PASS_" + pass));
}

Shader::~Shader() = default;

void Shader::Preprocess(std::string_view source, int depth)
{
    // The main source has depth 0, so includes may nest eight deep. A file that includes itself
    // would otherwise recurse without end.
    if (depth > MaxIncludeDepth)
        Fail("Shader '{}' includes itself", _name);
    std::istringstream lines{std::string(source)};
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream words(line);
        std::string directive;
        std::string argument;
        // Takes a quoted file name without its quotes, and a bare word such as "passes" as it
        // stands.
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

// Returns a mask in which bit i stands for keyword i. It walks the expanded source and skips
// branches that this pass rules out. A branch that is only Maybe taken still counts, because
// leaving out a keyword that matters would make differing variants share one program.
unsigned Shader::KeywordsOfPass(std::string_view passMacro) const
{
    // For each #if that is open: whether its present branch is taken, and whether an earlier one was.
    struct Open
    {
        Truth Now;
        Truth Earlier;
    };
    std::vector<Open> open;
    unsigned used = 0;
    std::istringstream lines(_source);
    for (std::string line; std::getline(lines, line);)
    {
        std::string_view rest(line);
        // With nothing but space left, the search gives npos, and the minimum then empties the
        // view.
        const auto skipSpace = [&] { rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size())); };
        skipSpace();
        std::string_view directive;
        if (rest.starts_with('#'))
        {
            rest.remove_prefix(1);
            skipSpace();
            directive = rest.substr(0, std::min(rest.find_first_of(" \t("), rest.size()));
            rest.remove_prefix(directive.size());
        }

        if (directive == "ifdef" || directive == "ifndef")
        {
            // Both forms are rewritten as a "defined" condition, so one parser serves them all.
            const Truth defined = Condition("defined " + std::string(rest), passMacro).Evaluate();
            open.push_back({directive == "ifdef" ? defined : Not(defined), Truth::No});
        }
        else if (directive == "if")
        {
            open.push_back({Condition(rest, passMacro).Evaluate(), Truth::No});
        }
        else if ((directive == "elif" || directive == "else") && !open.empty())
        {
            Open& last = open.back();
            // Earlier must take in the old branch before Now is replaced. If the #if was Yes,
            // Earlier becomes Yes and the #else gets No; if it was Maybe, the #else stays Maybe.
            last.Earlier = Or(last.Earlier, last.Now);
            last.Now = And(Not(last.Earlier), directive == "else" ? Truth::Yes : Condition(rest, passMacro).Evaluate());
        }
        else if (directive == "endif" && !open.empty())
        {
            open.pop_back();
        }

        // One ruled-out branch hides everything nested in it. The stack is updated first, so an
        // #if line that opens such a branch is skipped along with its keywords.
        if (std::ranges::any_of(open, [](const Open& branch) { return branch.Now == Truth::No; }))
            continue;
        // A keyword that a comment names changes nothing.
        const std::string_view code = std::string_view(line).substr(0, line.find("//"));
        for (std::size_t i = 0; i < _keywords.size(); ++i)
            if (Mentions(code, _keywords[i]))
                used |= 1u << i;
    }
    return used;
}

int Shader::FindPass(std::string_view name) const
{
    const auto pass = std::ranges::find(_passes, name);
    return pass == _passes.end() ? -1 : static_cast<int>(pass - _passes.begin());
}

// Returns null when the program does not link. The pointer belongs to the cache and may die when
// variants are forgotten or rebuilt, so it should be fetched again and not stored.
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
    // Remembers each set of bits that was passed in, as ForgetUnreachable has to know which sets
    // may come back.
    if (std::ranges::find(_materialBits, own) == _materialBits.end())
        _materialBits.push_back(own);
    // A new level sets other global keywords for good, and the device keeps every compiled variant in memory.
    if (_levelChanges != Quality::LevelChanges())
    {
        _levelChanges = Quality::LevelChanges();
        // The present bits were noted just above, so the variant about to be returned is not among
        // those dropped.
        ForgetUnreachable(global);
    }
    return Compiled(pass, own | global);
}

// Keeps a variant if some remembered set, joined with the new global bits, still leads to it. With
// own bits 1 and a pass mask of 5, global bits 4 lead to variant 5; once they are 0 the same set
// leads to 1, and 5 is dropped.
void Shader::ForgetUnreachable(unsigned globalBits) const
{
    std::erase_if(_variants, [&](const auto& variant) {
        const auto [pass, bits] = variant.first;
        const unsigned reaching = _passKeywords[static_cast<std::size_t>(pass)];
        return std::ranges::none_of(_materialBits, [&](unsigned own) { return ((own | globalBits) & reaching) == bits; });
    });
}

void Shader::ForgetVariants() const
{
    _variants.clear();
}

// Stops at the first program that fails to link. Three keywords give 8 combinations for a pass,
// and those that mask to the same bits find the program already cached.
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
    // Drops the keywords that the pass does not mention: bits 6 under a mask of 3 become 2, the
    // same variant as bits 2.
    keywordBits &= _passKeywords[static_cast<std::size_t>(pass)];
    std::unique_ptr<ShaderProgram>& variant = _variants[{pass, keywordBits}];
    // A program that is no longer current is built again in its old place in the cache.
    if (!variant || !variant->IsCurrent())
    {
        std::string defines = "#define PASS_" + _passes[static_cast<std::size_t>(pass)] + '\n';
        for (std::size_t i = 0; i < _keywords.size(); ++i)
            if (keywordBits & (1u << i))
                defines += "#define " + _keywords[i] + '\n';
        variant = std::make_unique<ShaderProgram>(_name, defines, _source);
    }
    // A program that failed to link stays cached, so later calls return null without compiling it
    // again while it is current.
    return variant->IsLinked() ? variant.get() : nullptr;
}
}
