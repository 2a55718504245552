/*
 * Describes level layout components to the editor data and counts the coins that lie within a
 * radius of one of them.
 */
#include "world/engine/objects/DesignAids.h"

#include "core/geometry/Circle2g.h"
#include "core/geometry/Conversions.h"
#include "platform/base/Describe.h"
#include "platform/scene/Transform.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(LocationInfo, Component)
{
    type.Field("LocationName", &LocationInfo::LocationName).Field("DynamicsPrefab", &LocationInfo::DynamicsPrefab);
}

AUTORYN_DESCRIBE(StarAreaVisualizer, Component)
{
    type.Field("CoinRoot", &StarAreaVisualizer::CoinRoot)
        .Field("Radius", &StarAreaVisualizer::Radius)
        .Field("Color", &StarAreaVisualizer::Color);
}

AUTORYN_DESCRIBE(EdgeColliderLength, Component)
{
    type.Field("Collider", &EdgeColliderLength::Collider);
}

void StarAreaVisualizer::OnCreated()
{
    // Positions are copied once, flattened to height 0; a coin that moves or is added later is not
    // noticed.
    for (const Transform* coin : CoinRoot->Children())
        _coins.push_back(Core::ToVector3g(WithY(coin->Position(), 0.0f)));
}

int StarAreaVisualizer::StarCount() const
{
    const Vector3 center = GetTransform().Position();
    // The circle is built anew on each call, so a moved centre or changed radius counts. With a
    // radius of 25, a coin 15 m and 20 m away along the two axes lies exactly on the edge.
    const Core::Circle2g area{center.x, center.z, Radius};
    return static_cast<int>(std::ranges::count_if(_coins, [&](Core::Vector3g coin) { return area.Contains(coin); }));
}
}
