#pragma once

#include "core/geometry/Vector3g.h"
#include "platform/base/Color.h"
#include "platform/scene/Component.h"

namespace Autoryn::World
{
// Components that help whoever lays out a level. The game itself asks nothing of them.

/// Names a location and the template of its dynamic objects.
class LocationInfo final : public Component
{
public:
    AUTORYN_REFLECTED(LocationInfo);

    bool IsFilled() const { return DynamicsPrefab && !LocationName.empty(); }

    std::string LocationName = "Default";
    Handle<SceneObject> DynamicsPrefab;
};

/// Counts the coins around it.
class StarAreaVisualizer final : public Component
{
public:
    AUTORYN_REFLECTED(StarAreaVisualizer);

    /// Heights are ignored, and the boundary is inside.
    int StarCount() const;

    Handle<Transform> CoinRoot;
    float Radius = 25.0f;
    Autoryn::Color Color{1.0f, 0.0f, 0.0f, 1.0f};

private:
    void OnCreated() override;

    std::vector<Core::Vector3g> _coins;
};

/// A flat outline that stands for a line on the ground.
class EdgeColliderLength final : public Component
{
public:
    AUTORYN_REFLECTED(EdgeColliderLength);

    static Vector3 ConvertAxis(const Vector3& point) { return {point.x, point.z, point.y}; }

    std::vector<Vector2> Collider;
};
}
