/*
 * Turns JSON text into a Json tree with the event parser of nlohmann::json. TreeBuilder keeps the
 * containers that are still open on a stack: a finished value goes into the innermost one, or
 * becomes the root when none is open. An event that answers false ends the parse, and the message
 * stored by then is thrown as a JsonError. Parse and ParseContent share ParseText and differ in
 * what they allow.
 */
#include "platform/serial/Json.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Autoryn
{
namespace
{
/// Builds a Json from the parser's events, without recursion.
class TreeBuilder final : public nlohmann::json_sax<nlohmann::json>
{
public:
    explicit TreeBuilder(bool refusesRepeatedKeys) : _refusesRepeatedKeys(refusesRepeatedKeys) {}

    Json TakeRoot() { return std::move(_root); }
    const std::string& Problem() const { return _problem; }

    bool null() override { return Put(Json()); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t&) override { return Stop("binary values are not supported"); }
    bool start_object(size_t) override { return Open(Json::MakeObject()); }
    bool start_array(size_t) override { return Open(Json::MakeArray()); }
    bool end_array() override { return Close(); }

    bool number_unsigned(number_unsigned_t value) override
    {
        // 9223372036854775807 stays an integer; 9223372036854775808 no longer fits int64_t and
        // becomes a double, which may round.
        return value <= INT64_MAX ? Put(static_cast<int64_t>(value)) : Put(static_cast<double>(value));
    }

    bool key(string_t& name) override
    {
        // The null holds the place until Put fills the last member, so the key must be stored
        // before its value arrives.
        _open.back().Members().push_back({std::move(name), Json()});
        return true;
    }

    bool end_object() override
    {
        // Checked while the object is still on the stack, because Path needs its owners. Sorting
        // brings equal keys together, and the views stay valid as the members do not change
        // meanwhile.
        if (_refusesRepeatedKeys)
        {
            std::vector<std::string_view> keys;
            for (const JsonMember& member : _open.back().Members())
                keys.push_back(member.Key);
            std::sort(keys.begin(), keys.end());
            if (const auto repeated = std::adjacent_find(keys.begin(), keys.end()); repeated != keys.end())
                return Stop(fmt::format("the key \"{}\" is repeated in {}", *repeated, Path()));
        }
        return Close();
    }

    bool parse_error(size_t, const std::string&, const nlohmann::json::exception& error) override
    {
        // The library's text starts with a bracketed code that means nothing to a reader.
        const std::string_view text = error.what();
        return Stop(std::string(text.substr(text.find("] ") + 2, 300)));
    }

private:
    bool Put(Json value)
    {
        if (_open.empty())
            _root = std::move(value);
        else if (_open.back().IsArray())
            _open.back().Add(std::move(value));
        else
            _open.back().Members().back().Value = std::move(value);
        return true;
    }

    bool Open(Json container)
    {
        // 200 open containers are accepted and the next one is refused.
        if (_open.size() >= Json::MaxDepth)
            return Stop(fmt::format("nested deeper than {} levels", Json::MaxDepth));
        _open.push_back(std::move(container));
        return true;
    }

    bool Close()
    {
        // Popped before Put, which must find the parent as the innermost container.
        Json finished = std::move(_open.back());
        _open.pop_back();
        return Put(std::move(finished));
    }

    bool Stop(std::string problem)
    {
        _problem = std::move(problem);
        return false;
    }

    std::string Path() const
    {
        std::string path;
        // The last key, or the count of finished items, is the step being read: in {"a": [{},
        // {"b": 1, "b": 2}]} the inner object gives "/a/1".
        for (size_t i = 0; i + 1 < _open.size(); ++i)
            path += "/" + (_open[i].IsArray() ? std::to_string(_open[i].Size()) : _open[i].Members().back().Key);
        return path.empty() ? "the top object" : path;
    }

    bool _refusesRepeatedKeys;
    Json _root;
    std::vector<Json> _open;
    std::string _problem;
};

/// Translation sheets hold raw line feeds inside strings, which the standard grammar forbids.
std::string EscapeRawLineFeeds(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    bool isInString = false;
    bool isEscaped = false;
    for (const char symbol : text)
    {
        // After a backslash, which is already copied, two more are added: the three and the n read
        // back as a backslash and a line feed.
        if (isInString && (symbol == '\n' || symbol == '\r'))
            escaped.append(isEscaped ? "\\\\" : "\\").append(1, symbol == '\n' ? 'n' : 'r');
        else
            escaped += symbol;
        if (symbol == '"' && !isEscaped)
            isInString = !isInString;
        // The second of two backslashes is itself escaped, so a quote after the pair ends the
        // string.
        isEscaped = isInString && !isEscaped && symbol == '\\';
    }
    return escaped;
}

Json ParseText(std::string_view text, std::string_view source, bool isContent)
{
    TreeBuilder builder(isContent);
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                   /*strict=*/true, /*ignore_comments=*/isContent))
        throw JsonError(source.empty() ? builder.Problem() : fmt::format("{}: {}", source, builder.Problem()));
    return builder.TakeRoot();
}
} // namespace

Json Json::Parse(std::string_view text, std::string_view source)
{
    if (text.find_first_of("\r\n") == std::string_view::npos)
        return ParseText(text, source, false);
    return ParseText(EscapeRawLineFeeds(text), source, false);
}

// The text is not escaped first, so a raw line feed inside a string is an error here.
Json Json::ParseContent(std::string_view text, std::string_view source)
{
    return ParseText(text, source, true);
}
} // namespace Autoryn
