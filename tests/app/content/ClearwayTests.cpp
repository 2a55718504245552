// The street plan keeps some ways from a street to a mission's goal clear; nothing that the town bakes or spawns may
// stand on them, or a player would find the goal walled in.

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Resources.h"
#include "platform/serial/Json.h"
#include "playtest/Interpreter.h"
#include "world/navigation/graph/RoadGraph.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"

#include <gtest/gtest.h>

namespace Autoryn::World
{
namespace
{
constexpr float Step = 0.5f; // Metres between the points that are felt

/// The things that stand on the way, each by its name and the first place where it was felt.
std::map<std::string, std::string> Obstacles(const Vector2& from, const Vector2& to)
{
    const Handle<Vehicle> player = CurrentPlayerVehicle();
    std::map<std::string, std::string> found;
    for (float x = from.x; x <= to.x; x += Step)
        for (float z = from.y; z <= to.y; z += Step)
        {
            const std::optional<RayHit> ground =
                Physics::Raycast({{x, 10.0f, z}, {0.0f, -1.0f, 0.0f}}, 30.0f, LayerMask::Of(LayerTable::Find("Ground")));
            if (!ground)
            {
                found.try_emplace("a hole", fmt::format("({}, {})", x, z));
                continue;
            }
            // Above the kerb, and up to a car's roof.
            for (const float height : {0.42f, 0.9f, 1.3f})
                for (const Handle<Collider>& collider :
                     Physics::OverlapSphere(ground->Point + Vector3(0.0f, height, 0.0f), 0.18f))
                    if (!collider->IsTrigger() && collider->GetComponentInParent<Vehicle>() != player)
                        found.try_emplace(collider->GetObject().Name(), fmt::format("({}, {})", x, z));
        }
    return found;
}

TEST(Clearways, HaveNothingStandingOnThem)
{
    Playtest::Session session({.Width = 320, .Height = 180, .Render = false});
    Playtest::Interpreter(session).Run("until dialog MessageTutorial\nthrough NextButton");
    const Ref<RoadGraph> roads = Resources::Require<RoadGraph>("roads/RudIraz_navigation");

    const Json plan = Json::ParseContent(Resources::ReadFile("art/town/plan.json").value(), "plan");
    ASSERT_GT(plan["clearways"].Size(), 0u);
    for (const Json& area : plan["clearways"].Items())
    {
        const Vector2 from(area[0].AsFloat(), area[1].AsFloat()), to(area[2].AsFloat(), area[3].AsFloat());
        // From a road nearby, which loads the town around it and lets its parked cars and people come, but does not
        // stand on the way itself, where the player's car would keep them off.
        const WaypointLink* near = nullptr;
        for (const WaypointLink* link : roads->Links())
        {
            const float distance =
                glm::distance(Vector2(link->GetPointOnLink(0.5f).x, link->GetPointOnLink(0.5f).z), (from + to) * 0.5f);
            if (distance > 20.0f && distance < 40.0f)
                near = link;
        }
        ASSERT_NE(near, nullptr);
        CurrentPlayerVehicle()->MoveTO(near->GetPointOnLink(0.5f), LookRotation(near->GetFirstDerivativeOnLink(0.5f)));
        session.Wait(3.0f);

        for (const auto& [name, place] : Obstacles(from, to))
            ADD_FAILURE() << name << " stands on the way " << area.Dump() << " at " << place;
    }
}
}
}
