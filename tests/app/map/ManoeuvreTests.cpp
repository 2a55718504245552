// The playtest's driver on a manoeuvre, among other traffic.

#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "playtest/Driver.h"
#include "playtest/Interpreter.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"

#include <gtest/gtest.h>

namespace Autoryn::Playtest
{
namespace
{
Vector3 OnGround(Vector2 point, float height)
{
    return {point.x, height, point.y};
}

Vector2 Flat(const Vector3& point)
{
    return {point.x, point.z};
}

/// The player's car, standing where the first lesson starts, and another car put beside it.
class Manoeuvre : public testing::Test
{
protected:
    Manoeuvre()
    {
        Interpreter(_session).Run("until dialog MessageTutorial\nthrough NextButton");
        _driver.emplace(_session);
        _driver->Stop();
        _start = _driver->GetPose();
    }

    Handle<World::Vehicle> Place(Vector2 at, Vector2 facing) const
    {
        const Handle<World::Vehicle> car =
            Instantiate(Resources::RequireTemplate("Prefabs/Traffic/Estate"))->GetComponent<World::Vehicle>();
        car->MoveTO(OnGround(at, World::CurrentPlayerVehicle()->GetTransform().Position().y + 0.3f),
                    LookRotation(OnGround(facing, 0.0f)));
        return car;
    }

    Session _session{{.Width = 320, .Height = 180, .Render = false}};
    std::optional<Driver> _driver;
    Pose _start;
};

TEST_F(Manoeuvre, ACarThatComesAcrossTheWayIsLetByFirst)
{
    // The way turns left and runs on 12 m ahead; a car comes from the left along a line 6 m ahead, at 3 m/s, and would
    // reach the way as the player's car does.
    const Pose goal{_start.Position + _start.Forward() * 12.0f - _start.Right() * 4.0f, _start.Heading};
    const Handle<World::Vehicle> other =
        Place(_start.Position + _start.Forward() * 6.0f - _start.Right() * 11.0f, _start.Right());
    _session.AfterEachFrame = [&] { other->Accelerate(other->GetDirSpeed() < 3.0f ? 0.6f : 0.0f); };

    bool knocked = false;
    const Connection knocks = World::CurrentPlayerVehicle()->CollisionEntered.Connect(
        [&](const Collision& knock) { knocked = knocked || knock.Other->GetComponentInParent<World::Vehicle>() == other; });
    EXPECT_EQ(_driver->Manoeuvre({{goal, false}}), Driver::Manoeuvred::Arrived);
    _session.AfterEachFrame = nullptr;
    EXPECT_FALSE(knocked);
    EXPECT_LT(glm::distance(_driver->GetPose().Position, goal.Position), 1.0f);
}

TEST_F(Manoeuvre, ACarThatStandsInTheWayIsNotShovedAlong)
{
    // Put down just ahead of the player's car once it is on its way, where the way was clear when it was planned.
    Handle<World::Vehicle> other;
    Vector2 placed;
    _session.AfterEachFrame = [&] {
        if (const Pose at = _driver->GetPose(); !other && glm::distance(at.Position, _start.Position) > 1.0f)
        {
            placed = at.Position + at.Forward() * (_driver->Shape().Front + 2.6f);
            other = Place(placed, at.Right());
        }
    };
    EXPECT_EQ(_driver->Manoeuvre({{_start.Moved(14.0f), false}}), Driver::Manoeuvred::Strayed);
    _session.AfterEachFrame = nullptr;
    ASSERT_TRUE(other);
    EXPECT_LT(glm::distance(Flat(other->GetTransform().Position()), placed), 0.5f) << "shoved along";
}
}
}
