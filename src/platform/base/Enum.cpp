#include "platform/base/Enum.h"

#include <algorithm>
#include <cctype>

namespace Autoryn
{
namespace
{
/// Takes the text up to the separator off the front of `rest`, without blanks around it.
std::string_view TakeUntil(std::string_view& rest, std::string_view separator)
{
    const auto end = std::min(rest.find(separator), rest.size());
    std::string_view item = rest.substr(0, end);
    rest.remove_prefix(std::min(end + separator.size(), rest.size()));
    item.remove_prefix(std::min(item.find_first_not_of(" ("), item.size()));
    return item.substr(0, item.find_last_not_of(" )") + 1);
}

bool SameName(std::string_view a, std::string_view b, bool ignoreCase)
{
    const auto lower = [](unsigned char letter) { return std::tolower(letter); };
    return ignoreCase ? std::ranges::equal(a, b, {}, lower, lower) : a == b;
}
}

EnumTable::EnumTable(const EnumDeclaration& declaration) : _name(declaration.Name), _isFlags(declaration.IsFlags)
{
    for (std::string_view rest = declaration.Body; !rest.empty();)
    {
        std::string_view item = TakeUntil(rest, ",");
        const std::string_view name = TakeUntil(item, "=");
        if (!name.empty())
            _entries.push_back({name, !item.empty() ? Evaluate(item) : _entries.empty() ? 0 : _entries.back().Value + 1});
    }
}

int EnumTable::Evaluate(std::string_view expression) const
{
    int value = 0;
    while (!expression.empty())
    {
        std::string_view shift = TakeUntil(expression, "|");
        std::string_view operand = TakeUntil(shift, "<<");
        const bool inverted = operand.starts_with('~');
        operand.remove_prefix(inverted ? 1 : 0);
        const auto named = Parse(operand);
        const int term = named ? *named : std::stoi(std::string(operand), nullptr, 0);
        value |= (inverted ? ~term : term) << (shift.empty() ? 0 : std::stoi(std::string(shift)));
    }
    return value;
}

bool EnumTable::IsDefined(int value) const
{
    return std::ranges::find(_entries, value, &Entry::Value) != _entries.end();
}

std::string EnumTable::NameOf(int value) const
{
    if (const auto exact = std::ranges::find(_entries, value, &Entry::Value); exact != _entries.end())
        return std::string(exact->Name);

    std::string names;
    int covered = 0;
    for (const Entry& entry : _entries)
    {
        if (!_isFlags || entry.Value == 0 || (value & entry.Value) != entry.Value)
            continue;
        names.append(names.empty() ? "" : ",").append(entry.Name);
        covered |= entry.Value;
    }
    return covered == value && !names.empty() ? names : std::to_string(value);
}

std::optional<int> EnumTable::Parse(std::string_view text, bool ignoreCase) const
{
    if (!_isFlags && text.find(',') != std::string_view::npos)
        return std::nullopt;
    int value = 0;
    do
    {
        const std::string_view name = TakeUntil(text, ",");
        const auto found =
            std::ranges::find_if(_entries, [&](const Entry& entry) { return SameName(entry.Name, name, ignoreCase); });
        if (found == _entries.end())
            return std::nullopt;
        value |= found->Value;
    } while (!text.empty());
    return value;
}
}
