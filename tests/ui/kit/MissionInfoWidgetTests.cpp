/*
 * Drives the mission meters through their singletons and checks the text, colour, icon and sound
 * that the HUD built from the meter template produces. Each stage changes meter or vehicle state,
 * runs a short frame so the widgets catch up, then reads the labels. The stages build on one
 * another: later checks rely on the car, the meters already shown and the sounds heard so far.
 */
#include "economy/city/GameSounds.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/FrameTime.h"
#include "world/missionlogic/Meters.h"
#include "world/support/TestVehicles.h"
#include "world/vehicles/PlayerVehicle.h"

#include <gtest/gtest.h>

namespace Autoryn::Ui
{
using namespace World;

namespace
{
struct HeardSounds final : Economy::ISoundPlayer
{
    // The trailing space separates entries, so the log shows both the order and the number of
    // sounds.
    void PlaySound(const std::string& name, float) override { Heard += name + " "; }
    std::vector<std::string> ManOuchSoundNames() const override { return {}; }

    std::string Heard;
};
}

TEST(MissionInfoWidgets, FollowTheirMetersAndWarnNearTheLimitsThatMatter)
{
    Testing::TestVehicles world;
    const Handle<Vehicle> car = world.Spawn("Car");
    SetCurrentPlayerVehicle(car);
    const auto sounds = MakeRef<HeardSounds>();
    Economy::GameSounds::SetPlayer(sounds);
    const auto hud = Instantiate(Resources::RequireTemplate("ui/meters/Meters"));
    // Looks the label up afresh on every call, because the HUD has no labels to find until meters
    // are shown.
    const auto label = [&](const std::string& meter) { return hud->Find(meter + "/Value")->GetComponent<Label>(); };
    const auto showFrame = [] { FrameLoop::Instance().RunFor(0.02f); };
    FrameTime::SetScale(0.0f);
    EXPECT_TRUE(hud->GetComponentsInChildren<Label>().empty());

    Timer::Instance()->TimeLeft = 59.99f;
    Timer::Instance()->SetShown(true);
    Odometer::Instance()->Distance = 9.5f;
    Odometer::Instance()->SetShown(true);
    Counter::Instance()->SetShown(true);
    Counter::Instance()->SetRequiredValue(10);
    // With blocks at 200 and 25, the expected 25.0 shows that the nearest target counts, not the
    // first.
    Distancemeter::Instance()->SetTargets(
        {&world.AddBlock({0, 0, 200}, {1, 1, 1})->GetTransform(), &world.AddBlock({0, 0, 25}, {1, 1, 1})->GetTransform()});
    Distancemeter::Instance()->SetShown(true);
    Counter::Instance()->SetTitleKey("&Star&");
    showFrame();
    // 59.99 seconds is cut down to 0:59, whereas the odometer's 9.5 rounds up to 10.
    EXPECT_EQ(label("Timer")->Text(), "0:59");
    EXPECT_EQ(label("Odometer")->Text(), "10");
    EXPECT_EQ(label("Odometer")->GetColor(), Colors::Red);
    EXPECT_EQ(label("Counter")->Text(), "0/10");
    EXPECT_EQ(label("Distancemeter")->Text(), "25.0");
    EXPECT_EQ(label("Distancemeter")->GetColor(), Colors::Green);
    // The counter's key names both its title and its icon.
    EXPECT_EQ(hud->Find("Counter/Title")->GetComponent<Label>()->Text(), "Stars");
    EXPECT_EQ(hud->Find("Counter/Icon")->GetComponent<Image>()->GetSprite()->Name, "star_icon");
    EXPECT_EQ(sounds->Heard, "AddTime ");

    SpeedLimit& limit = *SpeedLimit::Instance();
    // The cast assigns just the settings part of the meter; settings not named here, such as a
    // lower event, take their defaults.
    static_cast<SpeedLimitSettings&>(limit) = {
        .IsVisible = true, .HigherLimit = 60, .LowerLimit = 40, .HigherEvent = {"TooFast"}};
    limit.SetShown(true);
    // Only the upper limit has an event: 57.5 and 52 warn as they near 60, yet 41 stays green
    // though it is 1 above the lower limit.
    for (const auto& [speed, color] : {std::pair(57.5f, Colors::Red), {52.0f, Colors::Yellow}, {41.0f, Colors::Green}})
    {
        // Speeds are in km/h and the body takes m/s, so 57.5 becomes about 15.97.
        car->VehiclePhysics()->Rigidbody()->SetVelocity({0, 0, speed / 3.6f});
        showFrame();
        EXPECT_EQ(label("SpeedLimit")->GetColor(), color) << speed;
    }
    EXPECT_EQ(label("SpeedLimit")->Text(), "41.0 < 60");

    // With no car the meters keep their last reading rather than one of standing still.
    SetCurrentPlayerVehicle({});
    showFrame();
    EXPECT_EQ(label("SpeedLimit")->Text() + " " + label("Distancemeter")->Text(), "41.0 < 60 25.0");
    EXPECT_EQ(label("SpeedLimit")->GetColor(), Colors::Green);

    limit.Reset();
    EXPECT_FALSE(hud->Find("SpeedLimit")->IsActiveSelf());

    // The timer sounds each time it comes back.
    Timer::Instance()->SetShown(false);
    Timer::Instance()->SetShown(true);
    EXPECT_EQ(sounds->Heard, "AddTime AddTime ");
}
}
