/*
 * Puts props, triggers and helper components of the world through simulated time and checks what
 * they do to the player's car and to themselves. The fixture joins a tiny game configuration to a
 * physics world and keeps one pickup, made the player's vehicle, 50 m behind the origin, where the
 * props appear. A test moves or drives that pickup and then has to simulate some time before it
 * looks at the result, since contacts and triggers are worked out in the steps. The last tests use
 * no fixture: they call helper functions directly or run the frame loop around one component.
 */
#include "core/KestrovLogger.h"
#include "economy/city/City.h"
#include "economy/player/awards/IAward.h"
#include "economy/player/items/ItemStorage.h"
#include "economy/support/FakeGame.h"
#include "economy/support/TinyConfig.h"
#include "platform/animation/Animator.h"
#include "platform/base/Residency.h"
#include "platform/render/Renderer.h"
#include "world/engine/HelperFunctions.h"
#include "world/engine/InputService.h"
#include "world/engine/MemoryManager.h"
#include "world/engine/objects/AutomaticGate.h"
#include "world/engine/objects/Decorations.h"
#include "world/engine/objects/DestroyWhenInvisible.h"
#include "world/engine/objects/PhysicsProps.h"
#include "world/engine/objects/Polygon.h"
#include "world/support/TestVehicles.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"
#include "world/vehicles/physics/OilVehicleModifier.h"

#include <gmock/gmock.h>

namespace Autoryn::World
{
namespace
{
using namespace Economy;
using testing::ElementsAre;

struct WorldObjectTest : TinyConfigTest, Testing::TestVehicles
{
    // Car is a member with its own initializer, so it is already spawned when this body makes it
    // the player's vehicle.
    WorldObjectTest() { SetCurrentPlayerVehicle(Car); }
    // The player manager is reached statically and would otherwise carry a player begun by one
    // test into the next.
    ~WorldObjectTest() override { PlayerManager::Destroy(); }

    static Handle<SceneObject> Prop(const std::string& name)
    {
        return Instantiate(Resources::RequireTemplate("Prefabs/Props/" + name));
    }
    // Sets the car down on the z axis at once, facing along it. The way between is not driven, so
    // nothing on it is touched.
    void MoveCar(float z) const { Car->MoveTO({0, 0, z}, {}); }

    Handle<Vehicle> Car = Spawn("Pickup", {0, 0, -50});
};

TEST_F(WorldObjectTest, ACoinPaysOnceHoweverManyCollidersTouchIt)
{
    // The table may be a list of rows or a single object, and the reward goes into the first row
    // or the object itself. It has to be written before Start(), so that the player begins with
    // the changed value.
    Json variables = _document["global_variables"];
    (variables.IsArray() ? variables.Items().front() : variables).Set("coin_reward", "100");
    _content.Write("config/global_variables.json", variables.Dump());
    const Player& player = Start();
    // Only the difference is judged, as the player may have awards from the start.
    const size_t before = player.Awards().size();
    const auto coin = Prop("Coin");
    Simulate(0.1f);
    MoveCar(1.0f);
    Simulate(0.1f);
    EXPECT_FALSE(coin);
    // Stops the test here if no award came, since the next line takes the last one from the list.
    ASSERT_EQ(player.Awards().size(), before + 1);
    player.Awards().back()->ApplyAward();
    EXPECT_EQ(player.Inventory()->CountOf(ItemType::Money), 100);
}

TEST_F(WorldObjectTest, AGateOpensAtOnceForATeleportAndTurnsBackFromWhereItIs)
{
    const auto animator = Prop("Gate")->GetComponent<Animator>();
    MoveCar(-4.0f);
    Simulate(0.1f);
    EXPECT_TRUE(animator->CurrentState().Is("open"));

    MoveCar(-50.0f);
    // Waits in steps of 0.02 s, four seconds at most, until the arm has done more than 0.3 of its
    // closing, so that it is turned back from partway and not from either end.
    for (int step = 0; step < 200 && !(animator->CurrentState().Is("closing") && animator->CurrentState().NormalizedTime > 0.3f);
         ++step)
        Simulate(0.02f);
    // A second vehicle, not the player's, is what turns the arm back.
    Spawn("Car", {0, 0, -4});
    Simulate(0.16f);
    EXPECT_TRUE(animator->CurrentState().Is("opening"));
    // Opening takes over where closing had got to: 0.3 closed is 0.7 open, and the 0.16 s since
    // then brings it to about 0.75. An arm that began again from the bottom would be far below
    // that.
    EXPECT_NEAR(animator->CurrentState().NormalizedTime, 0.75f, 0.08f);
}

TEST_F(WorldObjectTest, OnAJobAGateStaysShutForACarThatComesUpToItButLetsOutOneThatStartedInside)
{
    // No job leads into a yard: one that opened for a car on its way took it to a fenced dead end.
    const auto game = MakeRef<FakeGame>();
    GameInfo::Initialize(game);
    const auto gate = Prop("Gate");
    const auto animator = gate->GetComponent<Animator>();
    // Brings the car up to the gate under its own power and tells whether the gate opened for it.
    // The three seconds at -50 let a gate opened in the round before shut again. From -20 the car
    // drives at half throttle until it reaches -6, within ten seconds at most, and then rolls for
    // another half second.
    const auto driveUp = [&] {
        MoveCar(-50.0f);
        Simulate(3.0f);
        MoveCar(-20.0f);
        Car->VehiclePhysics()->Accelerate(0.5f);
        for (int step = 0; step < 500 && Car->GetTransform().Position().z < -6.0f; ++step)
            Simulate(0.02f);
        Car->VehiclePhysics()->Accelerate(0.0f);
        Simulate(0.5f);
        return animator->CurrentState().Is("opening") || animator->CurrentState().Is("open");
    };
    for (const auto& [mode, opens] :
         {std::pair(GameMode::Freeride, false), {GameMode::Campaign, true}, {GameMode::StartScreen, true}})
    {
        SCOPED_TRACE(EnumName(mode));
        game->CurrentMode = mode;
        // Has to follow each change of the mode, so that what GameInfo has worked out from the
        // game fits the new one.
        GameInfo::Recompute();
        EXPECT_EQ(driveUp(), opens);
    }

    game->CurrentMode = GameMode::Freeride;
    GameInfo::Recompute();
    // Set down at -4 in one move instead of driving up to the gate, which is what tells this case
    // from the Freeride run above.
    MoveCar(-4.0f);
    Simulate(1.0f);
    EXPECT_TRUE(animator->CurrentState().Is("open")) << "put down inside, the car is let out";

    // Out, and driven back under the arm as it comes down: it goes up again rather than onto the car.
    MoveCar(-8.0f);
    Simulate(0.1f);
    ASSERT_TRUE(animator->CurrentState().Is("closing"));
    Car->VehiclePhysics()->Accelerate(1.0f);
    // Full throttle from -8 until the car is past -5, so that it is under the arm while the arm is
    // still on its way down.
    for (int step = 0; step < 200 && Car->GetTransform().Position().z < -5.0f; ++step)
        Simulate(0.02f);
    Car->VehiclePhysics()->Accelerate(0.0f);
    Simulate(0.3f);
    EXPECT_TRUE(animator->CurrentState().Is("opening") || animator->CurrentState().Is("open")) << "the arm turns back";
}

TEST_F(WorldObjectTest, AGatesPostCostsACarThatRunsIntoItLittle)
{
    // Takes the damage factors of the real engine prefab into the test world, so that the knocks
    // below are weighed as in the game and a change to those factors is noticed here.
    Content.Spawn(
        fmt::format(R"({{"MaterialsDamage": {}}})",
                    Json::ParseContent(*Resources::ReadFile("Prefabs/GameEngine.json"), "engine")["MaterialsDamage"].Dump()));
    const auto gate = Prop("Gate");
    // Switched off so that the gate does not act on the approaching car and only the post is
    // tested.
    gate->GetComponent<AutomaticGate>()->Automatic = false;
    float damage = 0.0f;
    // Only knocks against the object named Posts are added up; contact with the ground or the arm
    // does not count. The handler writes to the local above, so both live to the end of the test.
    const Connection knocks = Car->CollisionEntered.Connect([&](const Collision& knock) {
        if (knock.Other->GetObject().Name() == "Posts")
            damage += Vehicle::GetDamage(knock) * Vehicle::GetDamageMultiplier(knock);
    });
    // Nose first into the post, at a walk.
    Car->MoveTO({4.45f, 0, -8}, {});
    Simulate(0.5f);
    Car->VehiclePhysics()->Rigidbody()->SetVelocity({0, 0, 3});
    Car->VehiclePhysics()->Accelerate(0.3f);
    Simulate(3.0f);
    // Without this a car that stopped short of the post would pass for having taken no damage.
    EXPECT_GT(Car->GetTransform().Position().z, -4.0f) << "reached it";
    EXPECT_LT(damage, 0.01f);
}

TEST_F(WorldObjectTest, TheMarketsCratesAndBarrelsGiveWayToACarWithoutCostingIt)
{
    // A stack as the market puts them out in its car park, met at a creep with the throttle held and at a run.
    Content.Spawn(
        fmt::format(R"({{"MaterialsDamage": {}}})",
                    Json::ParseContent(*Resources::ReadFile("Prefabs/GameEngine.json"), "engine")["MaterialsDamage"].Dump()));
    for (const auto& [speed, throttle] : {std::pair(1.5f, 0.3f), {8.0f, 0.6f}})
    {
        SCOPED_TRACE(fmt::format("{} m/s", speed));
        std::vector<Handle<SceneObject>> stack;
        for (const auto& [name, x, z] : {std::tuple("MarketCrate", -0.5f, 0.0f),
                                         {"MarketCrate", 0.6f, 0.4f},
                                         {"MarketCrate", -0.2f, 1.3f},
                                         {"MarketBarrel", 0.9f, 1.6f}})
        {
            stack.push_back(Prop(name));
            stack.back()->GetTransform().SetPosition({x, 0.0f, z});
        }
        MoveCar(-8.0f);
        Simulate(0.5f);
        float damage = 0.0f;
        bool met = false;
        const Connection knocks = Car->CollisionEntered.Connect([&](const Collision& knock) {
            // Compared by object and not by name, because the stack holds three crates of the same
            // name and other contacts, such as the ground, must be left out.
            if (std::ranges::none_of(stack, [&](const auto& prop) { return prop.Get() == &knock.Other->GetObject(); }))
                return;
            met = true;
            damage += Vehicle::GetDamage(knock) * Vehicle::GetDamageMultiplier(knock);
            // Pushing on with the throttle held costs the least damage wherever the factor is above nothing.
            if (Vehicle::GetDamageMultiplier(knock) > 0.0f)
                damage += 0.01f;
        });
        Car->VehiclePhysics()->Rigidbody()->SetVelocity({0, 0, speed});
        Car->VehiclePhysics()->Accelerate(throttle);
        // Ends once the car is 8 m past the origin, well behind the last prop at 1.6, or after ten
        // seconds if it is held up.
        for (int step = 0; step < 500 && Car->GetTransform().Position().z < 8.0f; ++step)
            Simulate(0.02f);
        Car->VehiclePhysics()->Accelerate(0.0f);
        EXPECT_TRUE(met);
        EXPECT_GT(Car->GetTransform().Position().z, 8.0f) << "drove on through the stack";
        // A single knock with a factor above nothing has already added 0.01 and fails this,
        // however light it was.
        EXPECT_LT(damage, 0.01f);
        for (const Handle<SceneObject>& prop : stack)
            prop->Destroy();
        // Destroy() takes effect only in a later step. The old stack must be gone before the next
        // round puts a new one in the same places.
        Simulate(0.1f);
    }
}

TEST_F(WorldObjectTest, ABoosterPushesOnlyThePlayerAndOnlyAfterItsStartTime)
{
    // The box reaches 15 m to each side and 100 m along the road both ways, so the pickup at -50
    // and the other car at 8 m to the side are both in it from the start.
    Content.Spawn(
        R"({"BoxCollider": {"Size": [30, 4, 200], "IsTrigger": true}, "BoosterTrigger": {"StartTime": 1, "Acceleration": 20}})");
    const auto other = Spawn("Car", {8, 0, 0});
    Simulate(0.9f);
    EXPECT_NEAR(Car->GetDirSpeed(), 0.0f, 0.2f);
    Simulate(1.0f);
    // By now 1.9 s have passed, 0.9 s of them after the start time of 1 s. At 20 m/s² that could
    // give up to 18 m/s, so 4 leaves much room for drag.
    EXPECT_GT(Car->GetDirSpeed(), 4.0f);
    EXPECT_NEAR(other->GetDirSpeed(), 0.0f, 0.2f);
}

TEST_F(WorldObjectTest, TwoOilPatchesLeaveTheHigherFrictionAndTheLongerTime)
{
    // Each patch is higher in one value and lower in the other, so the expected 2 and 8 can come
    // from neither patch alone: the two values are compared separately.
    for (const char* patch : {R"({"MaxFriction": 2, "Time": 3})", R"({"MaxFriction": 1, "Time": 8})"})
        Content.Spawn(fmt::format(R"({{"BoxCollider": {{"Size": [9, 4, 9], "IsTrigger": true}}, "OilTrigger": {}}})", patch));
    MoveCar(0.0f);
    Simulate(0.1f);
    const auto modifier = Car->GetComponent<OilVehicleModifier>();
    EXPECT_EQ(modifier->MaxFriction(), 2.0f);
    // The time left is already running down, and the tolerance covers the 0.1 s simulated since
    // the car was set down.
    EXPECT_NEAR(modifier->LifeTime, 8.0f, 0.1f);
}

TEST_F(WorldObjectTest, ABreakableComesLooseOnlyWhenHitHard)
{
    for (const auto& [speed, breaks] : {std::pair(0.5f, false), {15.0f, true}})
    {
        const auto fence =
            Content.Spawn(R"({"position": [0, 0.6, 0], "BoxCollider": true, "BreakableRigidbody": {"Mass": 100}})");
        MoveCar(-2.7f);
        Car->VehiclePhysics()->Rigidbody()->SetVelocity({0, 0, speed});
        Simulate(0.5f);
        // The body is kinematic as long as it holds, so the two values must differ in both rows:
        // at 0.5 m/s it is kinematic and does not break, at 15 m/s it breaks and is free.
        EXPECT_NE(fence->GetComponent<RigidBody>()->IsKinematic(), breaks) << speed;
        // Removed at once, as the next round spawns its fence in the same place with no step in
        // between.
        fence->DestroyNow();
    }

    // Where shadows are baked, what they fall from must stay where it is.
    Content.Spawn(R"({"GraphicsQualityManager": {"SettingsLevels": [{}, {}, {}]}})");
    const auto fixed = Content.Spawn(R"({"BoxCollider": true, "BreakableRigidbody": true})");
    Simulate(0.1f);
    // Both components are gone, so there is no body left that a knock could set moving.
    EXPECT_FALSE(fixed->GetComponent<BreakableRigidbody>());
    EXPECT_FALSE(fixed->GetComponent<RigidBody>());
}

TEST_F(WorldObjectTest, AnObjectPopsInWithItsParentAndLeavesAGhost)
{
    const auto parent =
        Content.Spawn(R"({"/Box": {"scale": 2, "AnimatedShowHideObject": {"HideObject": "Ghost", "TargetTransform": "."},
                                                  "/Ghost": {"MaterialEmissionBrightnessControl": true}}})");
    const auto box = parent->Find("Box");
    const auto ghost = parent->Find("Box/Ghost");
    Simulate(0.02f);
    // The box is meant to stand at scale 2, so a scale below 1 after the first step shows that it
    // grows from small.
    EXPECT_LT(box->GetTransform().LocalScale().x, 1.0f);
    Simulate(2.1f);
    EXPECT_EQ(box->GetTransform().LocalScale(), Vector3(2.0f));
    EXPECT_FALSE(ghost->IsActiveSelf());

    parent->Destroy();
    Simulate(0.5f);
    // The ghost was a child of the box, and the box went with its parent. That it is still active
    // half a second later shows that it was taken out of the box before. It then rises and is gone
    // a second later.
    EXPECT_TRUE(ghost->IsActiveInHierarchy());
    EXPECT_GT(ghost->GetTransform().Position().y, 1.5f);
    Simulate(1.0f);
    EXPECT_FALSE(ghost);
}

TEST_F(WorldObjectTest, AZoneOffersItsOutlineToTheRouteWhileItIsEnabled)
{
    City& city = *Start().GetCity();
    // A target that is there before the zone. It must be kept while the zone adds its own and be
    // the only one left when the zone is switched off.
    city.SetPossibleNavigationTargets({{7, 7, 7}});
    const auto zone = Content.Spawn(
        R"({"rotation": [90, 0, 0], "Polygon": {"Points": [[0, 0], [0, 40], [20, 40], [20, 20], [40, 20], [40, 0]]}})");
    const Polygon& polygon = *zone->GetComponent<Polygon>();
    // Three indices to a triangle: an outline of six corners is cut into four triangles, which
    // makes 12.
    EXPECT_EQ(polygon.Triangles.size(), 12u);
    EXPECT_EQ(city.PossibleNavigationTargets().size(), 1u + 6u + 320u);

    // The first point is 3 m up and still inside, as height does not count. The second lies in the
    // notch of the L. The last two show that the edge is widened a little: 3 m outside it is still
    // taken, 5 m is not.
    EXPECT_TRUE(polygon.IsPointInside({10, 3, 10}));
    EXPECT_FALSE(polygon.IsPointInside({35, 0, 35}));
    EXPECT_TRUE(polygon.IsPointInside({-3, 0, 10}));
    EXPECT_FALSE(polygon.IsPointInside({-5, 0, 10}));
    // Three points on one line enclose no area, so no triangle comes out.
    EXPECT_TRUE(Polygon::Triangulator({{0, 0}, {1, 1}, {2, 2}}).Triangulate().empty());

    zone->SetActive(false);
    EXPECT_EQ(city.PossibleNavigationTargets().size(), 1u);
}

TEST_F(WorldObjectTest, AMarkerHoversAndItsShadowFadesWithItsHeight)
{
    const auto post =
        Content.Spawn(R"({"position": [20, 0, 0], "/Marker": {"HoveringObject": {"Target": "..", "Shift": [0, 2, 0]},
        "/Shadow": {"MeshRenderer": {"Mesh": "Quad"}, "RaycastShadow": {"ProjectOnto": ["Ground"]}}}})");
    const auto shadow = post->GetComponentInChildren<Renderer>();
    // The times add up, so the second row is seen 1.04 s after the start. The marker hovers about
    // the post's place shifted up by 2.
    for (const auto& [seconds, height] : {std::pair(0.52f, 3.0f), {0.52f, 2.0f}})
    {
        Simulate(seconds);
        EXPECT_NEAR(post->Find("Marker")->GetTransform().Position().y, height, 0.02f);
        EXPECT_NEAR(shadow->GetTransform().Position().y, 0.05f, 0.02f);
        // The shadow grows denser with height here: (3 - 1) / 4 = 0.5 at the top and (2 - 1) / 4 =
        // 0.25 at the lower point, while its own height stays just above the ground.
        EXPECT_NEAR(shadow->GetColor().A, (height - 1.0f) / 4.0f, 0.02f);
    }
}

TEST_F(WorldObjectTest, AFirmShowsOneModelForItsState)
{
    const auto firm = Content.Spawn(
        R"({"FirmVisualsReference": {"LockedModel": "Test/Box", "LevelModels": ["Nowhere", "Prefabs/Props/Bollard"]}})");
    // Gives a name only if the firm has exactly one child after a step, so that two models shown
    // at once come out as empty too and fail the checks that expect a name.
    const auto show = [&](bool locked, int level) {
        firm->GetComponent<FirmVisualsReference>()->UpdateVisual(locked, level);
        Simulate(0.02f);
        return firm->GetTransform().ChildCount() == 1 ? firm->GetTransform().Child(0).GetObject().Name() : "";
    };
    EXPECT_EQ(show(true, 0), "Box");
    // A level beyond the list takes the last model, and a model that cannot be found, as for level
    // 0, leaves the firm empty.
    EXPECT_EQ(show(false, 9), "Bollard");
    EXPECT_EQ(show(false, 0), "");
}

TEST_F(WorldObjectTest, AWatchedObjectGoesWhenTheCameraLooksAway)
{
    const auto camera = Content.Spawn(R"({"position": [0, 1, -10], "Camera": true})");
    // Starts without watching. It is switched on only after frames have run with the camera turned
    // towards the object, and it must then survive as long as it is in view.
    const auto object = Content.Spawn(R"({"MeshRenderer": {"Mesh": "Cube"}, "DestroyWhenInvisible": {"IsActive": false}})");
    Simulate(0.1f);
    object->GetComponent<DestroyWhenInvisible>()->Activate(true);
    Simulate(0.1f);
    EXPECT_TRUE(object);
    camera->GetTransform().Rotate({0, 180, 0});
    Simulate(0.1f);
    EXPECT_FALSE(object);
}

TEST(HelperFunctions, BoxesAreMeasuredWithoutMovingAnything)
{
    using namespace HelperFunctions;
    // The root is moved, turned and inactive, which tells local measures from world ones. The
    // solid box is 1 by 1 by 2 at scale 2, hence 2 by 2 by 4.
    const auto object = Testing::TestContent().Spawn(R"({"position": [10, 0, 5], "rotation": [0, 90, 0], "active": false,
        "/Solid": {"position": [0, 0, 3], "scale": 2, "BoxCollider": {"Size": [1, 1, 2]}},
        "/Zone": {"BoxCollider": {"Size": [20, 20, 20], "IsTrigger": true}}})");
    const Transform& transform = object->GetTransform();
    const uint32_t version = transform.Version();
    EXPECT_EQ(GetLocalBounds(transform, true, true, false), Bounds({0, 0, 3}, {2, 2, 4}));
    // The last argument lets triggers count, and the zone's cube of 20 then takes in the solid
    // box.
    EXPECT_EQ(GetLocalBounds(transform, true, true, true).Size(), Vector3(20.0f));
    EXPECT_EQ(transform.Version(), version);

    const Bounds world = GetBounds(transform, false, true, false);
    // The quarter turn about the vertical carries the local 3 along z over to x, so the centre
    // lies at 10 + 3 = 13, and the length of 4 changes from z to x as well.
    EXPECT_LT(Magnitude(world.Center - Vector3(13, 0, 5)) + Magnitude(world.Size() - Vector3(4, 2, 2)), 1e-4f);
    // With nothing to measure, the result is a box without size at the object's own position.
    EXPECT_EQ(GetBounds(transform, true, false, true), Bounds({10, 0, 5}, {}));
}

TEST(HelperFunctions, SmallSums)
{
    using namespace HelperFunctions;
    // A hue of 1 is the full circle and comes out as red, the same as 0. At half the circle the
    // colour is cyan, and half the saturation lifts its red to 0.5.
    EXPECT_EQ(HSVToRGB(1.0f, 1.0f, 1.0f), Color(1, 0, 0, 1));
    EXPECT_EQ(HSVToRGB(0.5f, 0.5f, 1.0f), Color(0.5f, 1, 1, 1));
    // Positions within the same tenth share a hash: 0.05 and 0.09 do, while 0.15 falls in the
    // next.
    EXPECT_EQ(GetHash("a", {0.05f, 0, -900}), GetHash("a", {0.09f, 0, -900}));
    EXPECT_NE(GetHash("a", {0.05f, 0, -900}), GetHash("a", {0.15f, 0, -900}));
    // Each set of four numbers is a line between two points. The first pair touches at (1, 1),
    // which counts as crossing. In the second the lines would meet only at (1.5, 1.5), beyond the
    // end of the first.
    EXPECT_TRUE(IntersectLine({0, 0, 1, 1}, {1, 1, 2, 0}));
    EXPECT_FALSE(IntersectLine({0, 0, 1, 1}, {3, 0, 0, 3}));

    const auto root = Testing::TestContent().Spawn(R"({"/Car": {}, "/Car1": {}})");
    EXPECT_EQ(GetUniqueName("Car", &root->GetTransform()), "Car2");
}

TEST(InputService, KeysRepeatAfterHalfASecondUnlessAnEarlierHandlerTookThem)
{
    const auto input = SceneObject::Create("Input")->AddComponent<InputService>();
    std::vector<std::string> calls;
    // Answers true to a press and false to a release. So it takes the press of A, and the second
    // handler hears nothing of A until it is let go.
    input->AddHandler("first", Key::A, [](Key, bool isPressed) { return isPressed; });
    for (const Key key : {Key::A, Key::B})
        input->AddHandler("second", key, [&](Key pressed, bool isPressed, int repeat) {
            calls.push_back(fmt::format("{}{}{}", pressed, isPressed ? '+' : '-', repeat));
            return false;
        });

    for (const bool isDown : {true, false})
    {
        Input::InjectKey(Key::A, isDown);
        Input::InjectKey(Key::B, isDown);
        // In 0.6 s a key that is held is heard once at the press and, after the first half second,
        // twice more. After the release nothing more is repeated.
        FrameLoop::Instance().RunFor(0.6f, 62.5f);
    }
    EXPECT_THAT(calls, ElementsAre("B+0", "B+1", "B+2", "A-0", "B-0"));
    // Both keys were added under this name, and one call removes them together.
    input->RemoveHandler("second");
    EXPECT_FALSE(input->GetHandler("second"));
}

TEST(MemoryManager, EveryWarningIsLoggedButMemoryIsGivenBackAtMostOnceASecond)
{
    struct Lines final : Core::IKestrovLogger
    {
        void Write(LogLevel, std::string_view message, const Object*) const override { Written.emplace_back(message); }
        mutable std::vector<std::string> Written;
    };
    const auto lines = MakeRef<Lines>();
    Core::KestrovLogger::SetInstance(lines);
    SceneObject::Create("Memory")->AddComponent<MemoryManager>();
    // A picture that the device holds while it is drawn, drawn in a frame before each warning.
    int picturesLetGo = 0;
    // Counts how often the device is asked to let the picture go and answers true each time, since
    // the raised count is above zero.
    Residency::Handle picture = Residency::Register({0, [&picturesLetGo] { return ++picturesLetGo > 0; }});
    for (int warning = 0; warning < 3; ++warning)
    {
        picture.Drawn();
        Residency::EndFrame();
        FrameLoop::Instance().LowMemory.Raise();
        // Puts the warnings at 0, 0.6 and 1.2 s. The second comes less than a second after memory
        // was given back and is only logged; the third is late enough. Hence three warnings but
        // two releases.
        FrameLoop::Instance().RunFor(0.6f);
    }
    // The logger is shared by the whole process, so it is put back before the checks. The list can
    // still be read because lines holds it.
    Core::KestrovLogger::SetInstance(nullptr);
    const std::string warned = "Memory Manager -> RECEIVED LOW MEMORY WARNING!",
                      freed = "Memory Manager -> Collect and Unload complete!";
    EXPECT_THAT(lines->Written, ElementsAre(warned, freed, warned, warned, freed));
    EXPECT_EQ(picturesLetGo, 2);
}
}
}
