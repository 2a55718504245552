// The parallel parking mission, as a player shuffles the car into its gaps.

#include "MapGame.h"
#include "platform/base/Strings.h"
#include "platform/scene/Transform.h"
#include "playtest/Observer.h"
#include "world/missionlogic/LevelLogic.h"
#include "world/missionlogic/Mission.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/physics/IVehiclePhysics.h"

namespace Autoryn::Economy
{
namespace
{
class ParallelParking : public Testing::MapGame
{
protected:
    ParallelParking()
    {
        Own("chevy");
        Pass("school");
        Pass("parking", 1);
        OpenMap();
        SelectPack("parking");
        Play(R"(click Actions/StartButton
                through ConfirmButton
                until mission == parking_2
                until window HudMenu
                wait 1)");
    }

    static Transform& Part(std::string_view path)
    {
        return *World::LevelLogic::Current()->CurrentMission()->GetTransform().Find(path);
    }

    /// Stands the car with its middle there, in the place's own space, turned by yaw from the place's heading.
    static void StandAt(const Transform& place, const Vector3& middle, float yaw = 0.0f)
    {
        const Handle<World::Vehicle> car = World::CurrentPlayerVehicle();
        const Bounds bounds = car->VehiclePhysics()->LocalBounds();
        const Quaternion rotation = place.Rotation() * FromEuler(0.0f, yaw, 0.0f);
        car->MoveTO(place.TransformPoint(middle) - WithY(rotation * bounds.Center, 0.0f), rotation);
    }
};

// In the lane beside a gap, a car was told "The front is out of the box" or "The left side is over the line" of a gap that it
// was not yet in, and pulled up beside the second gap, its side in line with the parked cars', "The back is out of the box";
// in the gap, it is told.
TEST_F(ParallelParking, ACarInTheLaneBesideTheGapIsToldNothingOfItAndACarInItIs)
{
    Transform& first = Part("Content/First");
    Transform& second = Part("Content/Second");
    const struct
    {
        Transform& Gap;
        float Across, Along, Yaw; // Of the car's middle from the gap's, towards the lane, whose middle is 2.4 to 2.7 m out
        const char* Hint;         // None: nothing is said
    } stands[] = {
        {first, -2.4f, 3.0f, 0.0f, nullptr},
        {first, -2.2f, 0.0f, 0.0f, nullptr},
        {first, -2.0f, -2.0f, 0.0f, nullptr},
        {first, -1.2f, 0.0f, 0.0f, "The left side is over the line"},
        {first, 0.0f, 2.6f, 0.0f, "The front is out of the box"},
        // Once the first is taken
        {second, -1.78f, -2.79f, 6.0f, nullptr}, // Where a player stopped, nosing towards the kerb
        {second, -1.6f, 0.0f, 0.0f, nullptr},
        {second, -0.9f, 0.0f, 0.0f, "The left side is over the line"},
    };
    for (const auto& stand : stands)
    {
        if (&stand.Gap == &second && first.GetObject().IsActiveInHierarchy())
        {
            StandAt(first, {});
            Play("until texts has corner\nwait 6");
        }
        SCOPED_TRACE(fmt::format("{} gap, {} m across and {} m along", &stand.Gap == &first ? "first" : "second", stand.Across,
                                 stand.Along));
        StandAt(stand.Gap, {0, 0, -30});
        Play("wait 1");
        StandAt(stand.Gap, {stand.Across, 0, stand.Along}, stand.Yaw);
        Play("wait 2");
        const std::vector<std::string> texts = Playtest::VisibleTexts();
        const auto has = [&](std::string_view text) {
            return std::ranges::any_of(texts, [&](const std::string& shown) { return Contains(shown, text); });
        };
        if (stand.Hint)
            EXPECT_TRUE(has(stand.Hint)) << stand.Hint;
        else
            for (const char* told : {"The front is out of the box", "The back is out of the box",
                                     "The left side is over the line", "The right side is over the line", "Straighten up"})
                EXPECT_FALSE(has(told)) << told;
    }
}

// Said only as the first gap was taken, the call to the second was missed; it is called again on the way up to it.
TEST_F(ParallelParking, TheSecondGapIsCalledOnTheWayUpToIt)
{
    StandAt(Part("Content/First"), {});
    Play("until texts has corner\nwait 6\nexpect texts lacks corner");
    Transform& second = Part("Content/Second");
    StandAt(second, {-2.4f, 0, -14.0f});
    Play("wait 1\nexpect texts has second gap");
    StandAt(second, {});
    Play("until dialog MissionComplete");
}
}
}
