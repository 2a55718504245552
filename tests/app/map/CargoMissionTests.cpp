#include "MapGame.h"
#include "platform/scene/Transform.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/cargo/Cargo.h"
#include "world/vehicles/cargo/CargoPlatform.h"
#include "world/vehicles/physics/IVehiclePhysics.h"
#include <gmock/gmock.h>

namespace Autoryn::Economy
{
namespace
{
using CargoMissions = Testing::MapGame;

// The pickup has a bed of its own, which would take the first planks if they were loaded onto the pickup and not onto the
// trailer that the mission is about. At the quay they come off the trailer, beside it.
TEST_F(CargoMissions, TheFirstTrailersPlanksLieOnTheTrailerAlone)
{
    Own("ranger");
    Pass("harbour", 1);
    OpenMap();
    SelectPack("harbour");
    Play(R"(click Actions/StartButton
            until window HudMenu
            expect mission == harbour_2
            drive
            drive 256 -300
            drive 268.6 -300
            wait 4)");

    const Handle<World::Vehicle> pickup = World::CurrentPlayerVehicle();
    ASSERT_TRUE(pickup);
    const Handle<World::IVehiclePhysics> trailer = pickup->VehiclePhysics()->AttachedTrailer();
    ASSERT_TRUE(trailer) << "coupled at the hitch";
    EXPECT_THAT(pickup->GetComponent<World::CargoPlatform>()->CargoList(), testing::IsEmpty());
    const std::vector<Handle<World::Cargo>> planks = trailer->GetComponent<World::CargoPlatform>()->CargoList();
    ASSERT_EQ(planks.size(), 4u);

    Play("pace 30\ndrive");
    for (const Handle<World::Cargo>& plank : planks)
    {
        ASSERT_TRUE(plank);
        EXPECT_FALSE(plank->IsAttached());
        const Vector3 offset = plank->GetTransform().Position() - trailer->GetTransform().Position();
        EXPECT_LT(std::hypot(offset.x, offset.z), 5.0f) << "unloaded beside the trailer";
    }
    Play("until dialog MissionComplete");
    EXPECT_EQ(_session.Limits().Last().GetString("result"), "passed");
}
}
}
