/*
 * Turns layer names into numbers and masks, using a table that is filled from layers.json when it
 * is constructed.
 */
#include "platform/scene/LayerMask.h"

#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/scene/Resources.h"
#include "platform/serial/Json.h"

namespace Autoryn
{
namespace
{
struct LayerNames
{
    LayerNames()
    {
        if (const auto text = Resources::ReadFile("layers.json"))
        {
            const Json file = Json::ParseContent(*text, "layers.json");
            // This check must come before the copy, which writes into an array of fixed length.
            if (file["Layers"].Size() > Names.size())
                Fail("layers.json names more than {} layers", Names.size());
            std::ranges::transform(file["Layers"].Items(), Names.begin(), &Json::AsString);
        }
    }

    std::array<std::string, LayerTable::Count> Names{"Default"};
};

Global<LayerNames> layers;
}

int LayerTable::Find(std::string_view name)
{
    const auto found = std::ranges::find(layers->Names, name);
    // Layers without a name hold empty strings, so an empty name would otherwise find the first of
    // them.
    return name.empty() || found == layers->Names.end() ? -1 : static_cast<int>(found - layers->Names.begin());
}

const std::string& LayerTable::NameOf(int layer)
{
    return layers->Names.at(layer);
}

LayerMask LayerMask::Named(std::initializer_list<std::string_view> names)
{
    LayerMask mask;
    // An unknown name gives -1, for which Of returns no bits, so it adds nothing. Names of layers
    // 3 and 5 give 8 | 32 = 40.
    for (const std::string_view name : names)
        mask = mask | Of(LayerTable::Find(name));
    return mask;
}
}
