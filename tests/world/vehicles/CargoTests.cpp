/*
 * Checks how boxes are packed, carried, lost and heard on a vehicle's cargo bed. Two tests drive
 * MaxRectsBinPack alone; the rest use the Carrying fixture, where Load puts a box on a pickup's
 * bed and OnBed reads its place relative to the seat area. Tests then drive, teleport or displace
 * the cargo and compare positions, lives, events and recorded sounds.
 */
#include "economy/city/GameSounds.h"
#include "platform/base/Describe.h"
#include "world/support/TestVehicles.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/cargo/CargoPlatform.h"
#include "world/vehicles/cargo/IWorldLabel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Autoryn::World
{
namespace
{
using Rule = MaxRectsBinPack::FreeRectChoiceHeuristic;

// Keeps each text shown, in order. Every box makes its own copy of the label, so each copy holds
// the record of one box.
struct LabelStub final : Component, IWorldLabel
{
    void ShowText(const std::string& text, const Color&, const Vector3&) override { Shown.push_back(text); }
    void HideText() override {}

    std::vector<std::string> Shown;
};

AUTORYN_REGISTER(LabelStub, Component);

struct SoundLog final : Economy::ISoundPlayer
{
    void PlaySound(const std::string& name, float) override { Played.push_back(name); }
    std::vector<std::string> ManOuchSoundNames() const override { return {}; }

    std::vector<std::string> Played;
};

TEST(BinPacking, TurnsRefusesAndReusesFreedRoom)
{
    MaxRectsBinPack packer(2, 4, true);
    // The bin is 2 wide and 4 high. A length of 5 fits neither way round, and an empty rectangle
    // reports the refusal.
    EXPECT_EQ(packer.Insert(5, 1, Rule::RectBestAreaFit), Rect());
    // 3 by 1 is too wide for the bin, so it is turned to 1 by 3. The next piece takes the row at y
    // = 3, which leaves a column 1 wide where 2 by 2 cannot go.
    const Rect first = packer.Insert(3, 1, Rule::RectBestAreaFit);
    EXPECT_EQ(first, Rect(0, 0, 1, 3));
    EXPECT_EQ(packer.Insert(2, 1, Rule::RectBestAreaFit), Rect(0, 3, 2, 1));
    EXPECT_EQ(packer.Insert(2, 2, Rule::RectBestAreaFit), Rect());
    // The freed column must be joined with the free one beside it, as neither is wide enough alone
    // for the 2 by 2 piece.
    packer.Remove(first);
    EXPECT_EQ(packer.Insert(2, 2, Rule::RectBestAreaFit), Rect(0, 0, 2, 2));
}

TEST(BinPacking, EveryRuleFillsTheBinWithoutOverlaps)
{
    for (const Rule rule : {Rule::RectBestShortSideFit, Rule::RectBestLongSideFit, Rule::RectBestAreaFit,
                            Rule::RectBottomLeftRule, Rule::RectContactPointRule})
    {
        MaxRectsBinPack packer(4, 4, true);
        std::vector<Rect> placed;
        float area = 0.0f;
        for (const Vector2& size : {Vector2(3, 2), Vector2(1, 2), Vector2(1, 1)})
            for (Rect slot; (slot = packer.Insert(size.x, size.y, rule)).Height > 0.0f; placed.push_back(slot))
            {
                EXPECT_TRUE(std::ranges::none_of(placed, [&](const Rect& other) { return other.Overlaps(slot); }));
                area += slot.Width * slot.Height;
            }
        // The closing 1 by 1 pieces fill whatever gaps a rule leaves, so each rule must reach 4 *
        // 4 = 16. Whole numbers make the exact comparison valid.
        EXPECT_EQ(area, 16.0f);
    }
}

class Carrying : public testing::Test, protected Testing::TestVehicles
{
protected:
    Handle<Cargo> Load(bool droppable = true)
    {
        const auto box = Instantiate(Resources::RequireTemplate("Test/Box"))->GetComponent<Cargo>();
        // A refused box fails the test but is still returned, so the test goes on.
        EXPECT_TRUE(_bed->AddPhysicsCargo(box, droppable, 1.0f));
        return box;
    }
    Vector3 OnBed(const Handle<Cargo>& box) const
    {
        // Working in the bed's own space makes the result independent of where the truck stands or
        // faces.
        return _bed->GetTransform().InverseTransformPoint(box->GetTransform().Position()) - _bed->Shift;
    }

    // Must be declared before the bed, which is looked up on it during initialisation.
    Handle<Vehicle> _truck = Spawn("Pickup");
    Handle<CargoPlatform> _bed = _truck->GetComponent<CargoPlatform>();
};

TEST_F(Carrying, EachLevelOfTheChainFillsBeforeTheNext)
{
    const auto trailer = Spawn("Trailer", {9, 0, 0});
    trailer->VehiclePhysics()->AttachToTractor(_truck->VehiclePhysics(), false, false);
    // Both beds are made so small that the second box finds no room on the pickup's floor. It goes
    // to the trailer's floor, and only the third is stacked, 0.7 m up on the pickup.
    _bed->Length = trailer->GetComponent<CargoPlatform>()->Length = 0.95f;
    _bed->Width = trailer->GetComponent<CargoPlatform>()->Width = 0.7f;

    const std::array boxes{Load(), Load(), Load()};
    EXPECT_LT(Distance(OnBed(boxes[0]), {-0.025f, 0, 0.025f}), 1e-4f);
    EXPECT_EQ(_bed->Contains(boxes[1]), trailer->GetComponent<CargoPlatform>());
    EXPECT_NEAR(OnBed(boxes[2]).y, 0.7f, 1e-4f);

    boxes[0]->GetObject().Destroy();
    // The step lets the destruction take effect; repacking then brings the stacked box down to the
    // floor.
    Simulate(0.02f);
    _bed->UpdateCargoPositions(false);
    EXPECT_NEAR(OnBed(boxes[2]).y, 0.0f, 1e-3f);
    EXPECT_EQ(_bed->CargoList().size(), 1u);
    const auto again = Load();
    EXPECT_EQ(_bed->Contains(again), _bed);
    EXPECT_NEAR(OnBed(again).y, 0.0f, 1e-3f);
}

TEST_F(Carrying, CargoStaysOnThroughATurnAndFallsOffInACrash)
{
    SetCurrentPlayerVehicle(_truck);
    int damage = 0;
    const Connection damaged = _truck->DamageReceived.Connect([&] { ++damage; });
    const std::array boxes{Load(), Load(), Load(), Load(), Load()};
    _truck->Accelerate(0.6f);
    Simulate(4.0f);
    _truck->Steer(0.25f);
    Simulate(3.0f);
    _truck->Steer(0.0f);
    _truck->Accelerate(1.0f);
    Simulate(6.0f);
    EXPECT_EQ(_bed->CargoList().size(), boxes.size());
    EXPECT_EQ(damage, 0);

    const Transform& truck = _truck->GetTransform();
    // The block gets the truck's rotation so that the truck hits it square on, whatever heading
    // the turn has left it with.
    AddBlock(truck.Position() + truck.Forward() * 8.0f, {20, 1.4f, 1})->GetTransform().SetRotation(truck.Rotation());
    Simulate(3.0f);
    // The box loaded last is the one that falls. It starts with two lives and the drop costs one.
    EXPECT_TRUE(boxes.back()->IsDropped());
    EXPECT_EQ(boxes.back()->Lives, 1);
    EXPECT_GT(damage, 0);
}

TEST_F(Carrying, TheHoldingForcePullsTowardsTheSeatWhicheverWayTheTruckFaces)
{
    // Facing backwards, the bed's x axis is opposite to the world's, so a pull worked out in world
    // axes would push the box further out.
    _truck->MoveTO({}, FromEuler(0, 180, 0));
    const auto box = Load();
    // Without gravity the holding force alone moves the box, so a negative x speed in bed space
    // shows that it pulls back to the seat.
    box->Rigidbody()->SetUseGravity(false);
    box->GetTransform().SetPosition(_bed->GetTransform().TransformPoint(_bed->Shift + OnBed(box) + Vector3(0.8f, 1.0f, 0)));
    Simulate(0.2f);
    EXPECT_LT(_bed->GetTransform().InverseTransformDirection(box->Rigidbody()->Velocity()).x, -0.05f);
}

TEST_F(Carrying, DisplacedCargoLosesLivesOrSnapsBack)
{
    const auto fragile = Load();
    const auto sturdy = Load(false);
    std::string trace;
    Connections connections;
    connections += fragile->Dropped.Connect([&] { trace += "dropped "; });
    connections += fragile->Undropped.Connect([&] { trace += "back "; });
    connections += fragile->Broken.Connect([&] {
        trace += "broken";
        // Destroys the box from inside its own event, so the bed must cope with cargo that
        // vanishes while it is being handled.
        fragile->GetObject().DestroyNow();
    });

    for (int round = 0; round < 2; ++round)
    {
        // In the first round the box is already aboard and no event is raised. In the second it
        // had been dropped, so loading it raises "back" before its last life is lost.
        _bed->AddPhysicsCargo(fragile, true, 1.0f);
        fragile->GetTransform().SetPosition({2.5f, 1, -1});
        sturdy->GetTransform().SetPosition({-2.5f, 1, -1});
        Simulate(0.1f);
    }
    EXPECT_EQ(trace, "dropped back dropped broken");
    EXPECT_EQ(sturdy->Lives, 2);
    EXPECT_LT(std::abs(OnBed(sturdy).x), 0.7f);
}

TEST_F(Carrying, ItsLivesAreShownOnlyWhenSomeoneWaitsForItToBreak)
{
    const auto label = SceneObject::Create("Label");
    label->AddComponent<LabelStub>();
    const auto labelled = [&] {
        // The box starts inactive so that its label is set before it wakes up.
        const auto box = Instantiate(Resources::RequireTemplate("Test/Box"), {.Active = false})->GetComponent<Cargo>();
        box->LabelPrefab = label;
        box->GetObject().SetActive(true);
        return box;
    };
    const auto watched = labelled();
    const auto unwatched = labelled();
    int broken = 0;
    const Connection connection = watched->Broken.Connect([&] { ++broken; });

    for (int round = 0; round < 2; ++round)
        for (const auto& box : {watched, unwatched})
        {
            _bed->AddPhysicsCargo(box, true, 1.0f);
            box->GetTransform().SetPosition({2.5f, 1, -1});
            Simulate(0.1f);
        }
    // Of two lives one is left after the first drop and none after the second, which gives 50% and
    // 0%. The unwatched box breaks just the same but shows nothing.
    EXPECT_EQ(watched->GetComponentInChildren<LabelStub>()->Shown, (std::vector<std::string>{"50%", "0%"}));
    EXPECT_TRUE(unwatched->GetComponentInChildren<LabelStub>()->Shown.empty());
    EXPECT_EQ(broken, 1);
    EXPECT_TRUE(unwatched->IsBroken());
}

TEST_F(Carrying, OnlyThePlayersOwnBedIsHeardAndNeverWhileMuted)
{
    const auto sounds = MakeRef<SoundLog>();
    Economy::GameSounds::SetPlayer(sounds);
    // Loaded before the truck is the player's, so this must leave no sound in the log.
    Load();
    SetCurrentPlayerVehicle(_truck);
    const auto heard = Load();
    _bed->IgnorePlaySoundOnAddCargo = true;
    // Adds and removes a box while muted; neither may be heard, so only the two sounds of the
    // other box remain.
    _bed->RemoveCargo(Load(), false);
    _bed->IgnorePlaySoundOnAddCargo = false;
    _bed->RemoveCargo(heard, false);

    ASSERT_EQ(sounds->Played.size(), 2u);
    EXPECT_THAT(sounds->Played[0], testing::MatchesRegex("Cardbox[1-4]"));
    EXPECT_EQ(sounds->Played[1], "Lost");
}

TEST_F(Carrying, ATeleportBringsTheCargoAlongAtRestAndUnloadingLeavesItLoose)
{
    const auto box = Load();
    _truck->Accelerate(1.0f);
    Simulate(3.0f);
    _truck->MoveTO({50, 0, 0}, {});
    // Checked without a step in between, so the teleport itself must bring the box along and stop
    // it.
    EXPECT_LT(Magnitude(OnBed(box)), 1.0f);
    EXPECT_EQ(box->Rigidbody()->Velocity(), Vector3());

    _truck->PutItems(Content.Spawn(R"({"position": [60, 0, 0], "CargoPlatform": {"Length": 0.7, "Width": 1}})")
                         ->GetComponent<CargoPlatform>());
    EXPECT_FALSE(box->IsAttached());
    EXPECT_NEAR(box->GetTransform().Position().x, 59.95f, 1e-3f);
    // The target platform is 0.7 long and 1 wide, and the box comes to lie on it with a quarter
    // turn.
    EXPECT_NEAR(box->GetTransform().EulerAngles().y, 90.0f, 0.01f);
    EXPECT_TRUE(_truck->VehiclePhysics()->IgnoreDamageColliders.empty());
}

TEST_F(Carrying, RearrangingIsHeardOnlyForTheCargoThatWasNotAboard)
{
    // Loaded before the log is set and the truck is the player's, so the log starts empty.
    const std::array aboard{Load(), Load()};
    const auto loose = Instantiate(Resources::RequireTemplate("Test/Box"))->GetComponent<Cargo>();
    SetCurrentPlayerVehicle(_truck);
    const auto sounds = MakeRef<SoundLog>();
    Economy::GameSounds::SetPlayer(sounds);

    _truck->ArrangeItems({aboard[0], loose, aboard[1]});
    ASSERT_EQ(sounds->Played.size(), 1u);
    EXPECT_TRUE(sounds->Played[0].starts_with("Cardbox"));
    EXPECT_EQ(_bed->CargoList().size(), 3u);
    EXPECT_FALSE(_bed->IgnorePlaySoundOnAddCargo);

    // The same three boxes are arranged again; none of them is new, so the count stays at 1.
    _truck->ArrangeItems(_bed->CargoList());
    EXPECT_EQ(sounds->Played.size(), 1u);
    Economy::GameSounds::SetPlayer({});
}
}
}
