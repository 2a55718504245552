// What the campaign's scripts make of the player's car and cargo, played in the real game.

#include "MapGame.h"
#include "economy/garage/Garage.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Strings.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "platform/script/Script.h"
#include "playtest/Observer.h"
#include "world/engine/HelperFunctions.h"
#include "world/engine/objects/Polygon.h"
#include "world/missionlogic/LevelLogic.h"
#include "world/missionlogic/Mission.h"
#include "world/missionlogic/placeholders/Visualizers.h"
#include "world/navigation/NavigationSystem.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/StaticVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/cargo/Cargo.h"
#include "world/vehicles/cargo/CargoPlatform.h"
#include <gmock/gmock.h>

namespace Autoryn::Economy
{
namespace
{
using MissionContent = Testing::MapGame;
using World::NavigationSystem;

Handle<SceneObject> MissionPart(std::string_view path)
{
    const Handle<World::Mission> mission = World::LevelLogic::Current()->CurrentMission();
    const Handle<Transform> part = mission ? mission->GetTransform().Find(path) : nullptr;
    return part ? &part->GetObject() : nullptr;
}

std::string StateOf(std::string_view scriptName)
{
    for (const Handle<Script>& script : MissionPart("Content")->GetComponents<Script>())
        if (script->Name == scriptName)
            return script->StateName();
    return {};
}

/// The dialog's offer of another try after a failure that a line of the mission's said.
std::string RetryBecause(const std::string& key)
{
    return TextParameters::LocalizeString("&dialogs.retry.because&", {{TextParameters::Text1, "&" + key + "&"}});
}

// In the first lesson a newcomer told "The back is out of the box" drove on into the bay on a turn, and stood with the front
// corner well over the right-hand line and the back inside to the eye: he was still told that the back was out.
TEST_F(MissionContent, ACarDrivenOnIntoTheFirstLessonsBayIsToldWhichSideIsOutNow)
{
    OpenMap();
    Play("click Mission1/MissionButton\nclick Actions/StartButton\nuntil mission == school_1\nwait 2\nthrough NextButton "
         "CloseButton\nwait 1");
    const Transform& bay = MissionPart("Content/Bay")->GetTransform();
    const Handle<World::Vehicle> car = World::CurrentPlayerVehicle();
    const Bounds bounds = car->VehiclePhysics()->LocalBounds();
    // The box leaves 1.3 m to spare on each side and 1.6 m at each end.
    const Vector3 half = 0.5f * (bounds.Size() + Vector3(2.6f, 0.0f, 3.2f));
    // Turned by yaw in the bay, with its corners that far over the right-hand line and over the back line.
    const auto standAt = [&](float yaw, float pastRight, float pastBack) {
        const Quaternion turn = FromEuler(0.0f, yaw, 0.0f);
        float right = -Infinity, back = Infinity;
        for (const Vector3& corner : World::HelperFunctions::VerticesFromBounds(bounds))
        {
            right = std::max(right, (turn * (corner - bounds.Center)).x);
            back = std::min(back, (turn * (corner - bounds.Center)).z);
        }
        const Quaternion rotation = bay.Rotation() * turn;
        const Vector3 middle = bay.TransformPoint({half.x + pastRight - right, 0.0f, -half.z - pastBack - back});
        car->MoveTO(middle - WithY(rotation * bounds.Center, 0.0f), rotation);
        Play("wait 1.5");
    };
    const auto shows = [](std::string_view text) {
        return std::ranges::any_of(Playtest::VisibleTexts(), [&](const std::string& shown) { return Contains(shown, text); });
    };
    standAt(0.0f, -0.5f, 0.4f);
    ASSERT_TRUE(shows("The back is out of the box"));
    standAt(8.0f, 0.4f, 0.03f);
    EXPECT_TRUE(shows("The right side is over the line"));
    EXPECT_FALSE(shows("The back is out of the box"));
}

// The supermarket's car park is painted on the ground. The route leads to its nearest edge and is hidden on the way in;
// inside, only the meter tells where the bay is.
TEST_F(MissionContent, TheCarParkLeadsTheRouteToItsEdgeAndHidesItOnTheWayIn)
{
    Own("chevy");
    Pass("school");
    Pass("parking", 4);
    Pass("challenge");
    OpenMap();
    SelectPack("parking");
    Play(R"(click Actions/StartButton
            through ConfirmButton
            until mission == parking_5
            until window HudMenu
            wait 1)");

    const Handle<SceneObject> area = MissionPart("Content/CarPark");
    ASSERT_TRUE(area && area->IsActiveInHierarchy());
    const Handle<World::Polygon> polygon = area->GetComponentInChildren<World::Polygon>();
    EXPECT_EQ(polygon->Triangles.size(), 6u) << "two triangles";
    const Vector3 corner = polygon->GetTransform().TransformPoint({30.0f, 29.0f, 0.0f});
    EXPECT_NEAR(corner.x, 72.0f, 0.01f) << "the outline lies flat on the car park";
    EXPECT_NEAR(corner.z, -157.0f, 0.01f);

    const std::optional<Vector3> target = NavigationSystem::NavigatorTarget();
    ASSERT_TRUE(target);
    EXPECT_NEAR(target->x, 72.0f, 0.6f) << "the nearest edge, from the east";
    EXPECT_EQ(NavigationSystem::GetNavigatorState(), World::NavigatorState::On);

    // Within 3.75 m of its outline's box, and 7.5 m of an edge.
    const float y = corner.y + 0.4f;
    for (const auto& [x, z, inside] : {std::tuple{78.0f, -186.0f, false},
                                       {75.0f, -186.0f, true},
                                       {42.0f, -186.0f, true},
                                       {42.0f, -218.5f, true},
                                       {42.0f, -219.0f, false}})
        EXPECT_EQ(polygon->IsPointInside({x, y, z}), inside) << x << ", " << z;

    Play("pace 18\ndrive 91.7 -194\nfollow 90 -189 84 -186\ndrive 34 -186\nwait 0.5");
    EXPECT_FALSE(area->IsActiveSelf()) << "inside, the area has done its work";
    EXPECT_EQ(NavigationSystem::GetNavigatorState(), World::NavigatorState::Off) << "switched off on the way in";
    EXPECT_FALSE(NavigationSystem::NavigatorTarget());

    Play("pace 18\ndrive 24 -202\ndrive\nuntil dialog MissionComplete");
    EXPECT_EQ(_session.Limits().Last().GetString("result"), "passed");
}

// At the market a newcomer came to the bay's mouth at 25 to 45 degrees, a little to one side, and backed with an arrow
// turned to square up: the front corner swung into the car beside the bay, and the least knock ends the drive. The cars
// beside it now stand over to the far sides of their own bays; from 45 degrees a back with the arrow still swings the front
// into one.
struct MarketApproach
{
    float Yaw;   // Degrees off the bay's length
    float Aside; // Metres, of the car's nose from the bay's middle line
    const char* Arrow;
    float Held; // Seconds of Down and the arrow
};

/// Corso's first mission, begun: the last free bay at the market.
class Market : public Testing::MapGame
{
protected:
    void StartAtTheMarket()
    {
        Own("chevy");
        Pass("school");
        Pass("challenge");
        OpenMap();
        SelectPack("parking");
        Play("click Actions/StartButton\nthrough ConfirmButton\nuntil mission == parking_1\nuntil window HudMenu\nwait 1");
    }
};

class MarketBay : public Market, public testing::WithParamInterface<MarketApproach>
{
};

INSTANTIATE_TEST_SUITE_P(, MarketBay,
                         testing::Values(MarketApproach{25.0f, -0.5f, "Right", 0.8f}, MarketApproach{35.0f, -0.5f, "Right", 0.8f},
                                         MarketApproach{25.0f, -0.5f, "Right", 1.0f}, MarketApproach{-25.0f, 0.5f, "Left", 0.8f},
                                         MarketApproach{-35.0f, 0.5f, "Left", 0.8f}));

TEST_P(MarketBay, ACarSquaredUpAtTheMouthByBackingWithAnArrowTurnedMissesTheCarsBeside)
{
    const MarketApproach& approach = GetParam();
    SCOPED_TRACE(
        fmt::format("{} degrees, {} m aside, Down and {} {} s", approach.Yaw, approach.Aside, approach.Arrow, approach.Held));
    StartAtTheMarket();
    const Transform& bay = MissionPart("Content/Bay")->GetTransform();
    const Handle<World::Vehicle> car = World::CurrentPlayerVehicle();
    const Bounds bounds = car->VehiclePhysics()->LocalBounds();
    // Its nose over the mouth's line by a third of the car, turned away from the side it is off to.
    const Quaternion rotation = bay.Rotation() * FromEuler(0.0f, approach.Yaw, 0.0f);
    const Vector3 nose = bay.TransformPoint({approach.Aside, 0.0f, -2.6f + bounds.Size().z / 3.0f});
    car->MoveTO(nose - WithY(rotation * Vector3(bounds.Center.x, 0.0f, bounds.Max().z), 0.0f), rotation);
    Play("wait 1.5");
    int knocks = 0;
    const Connection hurt = car->DamageReceived.Connect([&](float) { ++knocks; });
    Play(fmt::format("key Down down\nkey {0} down\nwait {1}\nkey Down up\nkey {0} up\nwait 1.5", approach.Arrow, approach.Held));
    EXPECT_EQ(knocks, 0) << "knocks while backing";
    EXPECT_EQ(StateOf("Careful"), "Watch");
}

// "The last free bay at the market": a newcomer found two free painted bays right of the van and one left of the estate car,
// as the town leaves some of the row's bays empty. Each bay of the row but the mission's is taken.
TEST_F(Market, TheMarketsRowHasNoFreeBayButTheMissionsOwn)
{
    StartAtTheMarket();
    const Transform& bay = MissionPart("Content/Bay")->GetTransform();
    World::CurrentPlayerVehicle()->MoveTO(bay.TransformPoint({0.0f, 0.0f, -20.0f}), bay.Rotation());
    Play("wait 2");
    // The row's painted bays, 3.2 m apart, from the first to the last.
    std::vector<std::string> free;
    for (int i = 0; i <= 16; i++)
    {
        const Vector3 middle(317.0f + 3.2f * static_cast<float>(i), bay.Position().y + 0.7f, bay.Position().z);
        const std::vector<Handle<Collider>> found = Physics::OverlapSphere(middle, 0.4f);
        if (std::ranges::none_of(found, [](const Handle<Collider>& collider) {
                return collider->GetComponentInParent<World::StaticVehicle>() != nullptr;
            }))
            free.push_back(fmt::format("{:.1f}", middle.x));
    }
    EXPECT_THAT(free, testing::ElementsAre(fmt::format("{:.1f}", bay.Position().x)));
}

// A pickup is given longer for the lap than a light car.
TEST_F(MissionContent, TheLapGivesAPickupMoreTime)
{
    const auto lap = [this](std::string_view vehicle, int seconds) {
        Play(fmt::format(R"(until mission == challenge_1
                            expect vehicle.id == {}
                            until limits.time.0.limit > 0
                            expect limits.time.0.limit == {}
                            {})",
                         vehicle, seconds, seconds == 95 ? "until texts has slalom:" : "wait 6\nexpect texts lacks slalom:"));
        Play("key Escape\nuntil dialog InGamePause\nclick QuitButton\nclick ConfirmButton\nuntil mission == None\nwait 2");
    };

    Pass("school");
    Pass("parking");
    Reload();
    // The challenge is offered as the map opens.
    Play("wait 2\nclick StartButton\nuntil dialog ConfirmStartMission\nclick ConfirmButton");
    lap("pico", 80);

    // Starting a mission of the pickup's own chooses it, and the lap is on the same map.
    Own("ranger");
    Reload();
    Play("wait 2\nclick StartButton\nwait 2");
    SelectPack("harbour");
    Play("click Actions/StartButton\nuntil mission == harbour_1\nuntil window HudMenu\nwait 1");
    Play("key Escape\nuntil dialog InGamePause\nclick QuitButton\nclick ConfirmButton\nuntil mission == None\nwait 2");
    SelectPack("challenge");
    Play("click Actions/StartButton");
    lap("ranger", 95);
}

// The crystal for the morning round glitters up from the car where it stands in the bay, and stays as the mission closes.
TEST_F(MissionContent, TheMorningRoundsCrystalGlittersOverTheCar)
{
    StartMorningRound();
    const Handle<SceneObject> glitter = MissionPart("Content/Glitter");
    ASSERT_TRUE(glitter);
    EXPECT_FALSE(glitter->IsActiveSelf());

    Play(
        R"(follow 294 195 291 204 286 212 280 218 271 222 259 228 250 232 244 238 239 246 237 255 235 265 235 275 237 283 241 291 248 297
            follow 259 306 267 311 276 315 285 316 295 316 324 314 330 312 335 307 340 301 345 293 348 284 350 275 349 265 348 255 345 246 341 238 335 232 326 228
            drive 312 223
            drive
            wait 0.3)");
    ASSERT_TRUE(glitter) << "left behind as the mission closes";
    const Handle<World::ParticleVisualizer> placeholder = glitter->GetComponent<World::ParticleVisualizer>();
    ASSERT_TRUE(placeholder->ParticleInstance());
    EXPECT_GT(placeholder->ParticleInstance()->ParticleCount(), 0);
    const Vector3 car = World::CurrentPlayerVehicle()->GetTransform().Position();
    const Vector3 burst = glitter->GetTransform().Position();
    EXPECT_LT(std::hypot(burst.x - car.x, burst.z - car.z), 0.5f) << "over the car, which stands still";
    EXPECT_NEAR(burst.y - car.y, 1.2f, 0.2f);
    Play("until dialog MissionComplete");
    EXPECT_EQ(_session.Limits().Last().GetString("result"), "passed");
}

// A piece that falls off the ship's stores is to be fetched, but one that the fall broke has lost the mission, and nobody is
// sent back for it.
TEST_F(MissionContent, AFallenPieceIsFetchedUnlessItBroke)
{
    Own("ranger");
    Pass("school");
    Pass("parking");
    Pass("harbour", 5);
    OpenMap();
    SelectPack("harbour");
    Play(R"(click Actions/StartButton
            through ConfirmButton
            until mission == harbour_6
            until window HudMenu
            pace 55
            drive
            wait 1)");
    const std::vector<Handle<World::Cargo>> boxes =
        World::CurrentPlayerVehicle()->GetComponent<World::CargoPlatform>()->CargoList();
    ASSERT_EQ(boxes.size(), 4u);
    ASSERT_EQ(boxes[0]->Lives, 3);

    --boxes[0]->Lives;
    boxes[0]->Drop();
    Play("until texts has back\nexpect controls has WorldButton");
    EXPECT_EQ(StateOf("Fetch"), "Offer");

    boxes[1]->Lives = 0;
    boxes[1]->Drop();
    Play("wait 0.2");
    EXPECT_EQ(StateOf("Fetch"), "Gone");
    Play("until dialog ConfirmMissionRestart");
    EXPECT_EQ(_session.Limits().Last().GetString("result"), "failed");
}

// A lesson that its script fails says why when it offers another try, in the words that the script said as it failed it:
// not the call that came before, and for a timer that ran out, that the time ran out.
TEST_F(MissionContent, ALessonFailedByItsScriptSaysWhyWhenItOffersAnotherTry)
{
    Pass("school", 3);
    OpenMap();
    // The throttle held from the start: braked and warned at the limit, again each time it goes over while the warning
    // stands, and so on to the light, where it is failed for running the red and told so.
    Play(R"(click Actions/StartButton
            until mission == school_4
            until window HudMenu
            wait 1
            key Up down
            until texts has throttle
            until dialog MissionComplete
            key Up up
            until dialog ConfirmMissionRestart
            wait 1)");
    EXPECT_THAT(Playtest::VisibleTexts(), testing::Contains(RetryBecause("school_4.ranTheLight")));
    EXPECT_THAT(Playtest::VisibleTexts(),
                testing::Not(testing::Contains(TextParameters::LocalizeString("&dialogs.retry.text&"))));

    // Through the junction on red, at a speed within the limit: told to stop, then that it was red.
    Play(R"(click ConfirmButton
            until dialog None
            wait 5
            pace 30
            try drive 375 61.7
            until dialog ConfirmMissionRestart
            wait 1)");
    EXPECT_THAT(Playtest::VisibleTexts(), testing::Contains(RetryBecause("school_4.ranTheLight")));

    Play(R"(click ConfirmButton
            until dialog None
            wait 520
            until dialog ConfirmMissionRestart
            wait 1)");
    EXPECT_THAT(Playtest::VisibleTexts(), testing::Contains(TextParameters::LocalizeString("&dialogs.retry.timeRanOut&")));
}
}
}
