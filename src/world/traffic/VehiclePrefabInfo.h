#pragma once

#include "platform/base/Ref.h"
#include <algorithm>
#include <vector>

namespace Autoryn::World
{
class VehicleResourceLink;

/// A traffic car's template under one of its types, with the skins that are on the road.
struct VehiclePrefabInfo
{
    /// A template without skins counts as having one.
    int AvailableSkinCount() const { return std::max(1, SkinCount) - static_cast<int>(UsedSkins.size()); }
    void AddSkin(int skin) { UsedSkins.push_back(skin); }
    void RemoveSkin(int skin) { std::erase(UsedSkins, skin); }

    Handle<VehicleResourceLink> Vehicle;
    int SkinCount = 0;
    std::vector<int> UsedSkins;
};
}
