#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

namespace Autoryn::World
{
/// A no-spawn marker: neither parked cars nor traffic appear where it stands.
class FreezingObject final : public Component
{
public:
    AUTORYN_REFLECTED(FreezingObject);

    /// Every enabled marker, oldest first.
    static const std::vector<Handle<FreezingObject>>& FreezingObjects();

    Autoryn::Bounds Bounds; // Of its colliders in its own space, measured when it is created
    float Radius = 2.5f;    // Its reach in metres when that box is empty

private:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
};
}
