#pragma once

#include "platform/base/Enum.h"
#include "platform/base/OrderedMap.h"
#include "platform/serial/Json.h"

namespace Autoryn::Economy
{
/// Reads a cell that holds a JSON object keyed by enum names, such as {"Money": "500"}, in the order of its members.
/// Nothing when the cell is empty or holds anything else.
template <NamedEnum Key, class Value>
std::optional<OrderedMap<Key, Value>> ParseEnumMap(std::string_view cell)
{
    if (cell.empty())
        return std::nullopt;
    try
    {
        OrderedMap<Key, Value> map;
        const Json object = Json::Parse(cell);
        for (const JsonMember& member : object.Members())
        {
            const std::optional<Key> key = ParseEnum<Key>(member.Key);
            if (!key)
                return std::nullopt;
            if constexpr (std::is_same_v<Value, float>)
                map[*key] = member.Value.AsFloat();
            else
                map[*key] = member.Value.AsString();
        }
        return map;
    }
    catch (const JsonError&)
    {
        return std::nullopt;
    }
}
}
