#pragma once

#include "platform/serial/Json.h"

#include <fmt/format.h>

namespace Autoryn::Testing
{
/// Puts each replacement in turn in the place of each value below `root`, and calls `check` with a description of the change.
inline void ForEachMutation(Json& root, const std::vector<Json>& replacements, const auto& check, const std::string& path = "")
{
    for (std::size_t index = 0; index < root.Size(); ++index)
    {
        Json& value = root.IsObject() ? root.Members()[index].Value : root.Items()[index];
        const std::string place = path + "/" + (root.IsObject() ? root.Members()[index].Key : std::to_string(index));
        const Json original = value;
        for (const Json& replacement : replacements)
        {
            // A value of another kind never gets past the reader.
            if (replacement.IsNull() ? original.Size() == 0 : replacement.Kind() != original.Kind())
                continue;
            value = replacement;
            check(fmt::format("{} = {}", place, replacement.Dump()));
        }
        value = original;
        ForEachMutation(value, replacements, check, place);
    }
}
}
