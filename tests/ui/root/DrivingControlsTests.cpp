#include "core/geometry/Conversions.h"
#include "platform/base/Describe.h"
#include "platform/canvas/CanvasFixture.h"
#include "platform/canvas/events/PointerRelay.h"
#include "platform/serial/Json.h"
#include "ui/root/controls/HUDControlWidget.h"
#include "world/traffic/Crossroad.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/DriftCamera.h"
#include "world/vehicles/controls/DefaultVehicleController.h"
#include "world/vehicles/physics/IVehiclePhysics.h"

namespace Autoryn::Ui
{
namespace
{
using Wheel = Economy::EnumControlTypeControlWheel;
using Throttle = Economy::EnumControlTypeControlThrottle;
using enum TouchPhase;

/// The shipped controls, and what a vehicle would last have heard from them.
class DrivingControls : public Testing::CanvasFixture
{
protected:
    DrivingControls()
    {
        Show(R"("/Controls": "ui/driving/Controls")");
        _heard += Controls().VehicleSteerChanged.Connect([this](float value) { _steer = value; });
        _heard += Controls().VehicleAccelerateChanged.Connect([this](float value) { _throttle = value; });
        _heard += Controls().VehicleHandbrakeChanged.Connect([this](bool pulled) { _handbrake = pulled; });
        Controls().SetAccelerometerSensitivity(2.0f);
        Choose(Wheel::Slider, Throttle::Auto);
    }

    HUDControlWidget& Controls() const { return Get<HUDControlWidget>("Controls"); }

    void Choose(Wheel wheel, Throttle throttle, bool flipped = false) const
    {
        if (wheel == Wheel::Accelerometer)
            Input::InjectAcceleration({0.0f, -1.0f, 0.0f});
        Frames();
        Controls().SetWheelControl(wheel);
        Controls().SetThrottleControl(throttle);
        Controls().SetFlipControlEnabled(flipped);
        Frames(2);
    }

    /// A point of a control, as shares of its rectangle.
    Vector2 At(const std::string& path, float x = 0.5f, float y = 0.5f) const
    {
        const Rect area = AreaOf("Controls/" + path);
        return area.Min() + area.Size() * Vector2(x, y);
    }

    static void Keys(std::initializer_list<Key> keys, bool down, int frames)
    {
        for (const Key key : keys)
            Input::InjectKey(key, down);
        Frames(frames);
    }

    static constexpr int KeyRampFrames = 55; // A little over the time that a held arrow takes to floor the pedal

    Connections _heard;
    float _steer = 0.0f;
    float _throttle = 0.0f;
    bool _handbrake = false;
};

/// The controls in the hands of a player, driving a car of the garage on open ground.
class DrivingACar : public DrivingControls
{
protected:
    DrivingACar()
    {
        _content.Spawn(R"({"layer": "Ground", "BoxCollider": {"Center": [0, -1, 0], "Size": [2000, 2, 2000]}})");
        _car = Instantiate(Resources::RequireTemplate("Prefabs/Vehicles/pico"))->GetComponent<World::Vehicle>();
        SceneObject::Create("Driver")->AddComponent<World::DefaultVehicleController>()->SetControlledVehicle(_car);
        World::SetCurrentPlayerVehicle(_car);
    }

    ~DrivingACar() override { World::SetCurrentPlayerVehicle(nullptr); }

    /// Where a finger drives forward and backward, and pulls the handbrake.
    static std::array<std::string, 3> ThrottlePoints(Wheel wheel, Throttle throttle)
    {
        const bool full = wheel == Wheel::Accelerometer;
        switch (throttle)
        {
        case Throttle::Auto:
        {
            const std::string root = full ? "ThrottleAuto/Full/" : "ThrottleAuto/Compact/";
            return {root + "Pedal/Rail/Forward", root + "Pedal/Rail/Backward", root + "HandbrakeButton"};
        }
        case Throttle::Manual:
            return {"ThrottleManual/Compact/Lever/Rail/Forward", "ThrottleManual/Compact/Lever/Rail/Backward",
                    "ThrottleManual/Compact/HandbrakeButton"};
        default:
        {
            const std::string root = full ? "ThrottleButtons/Full/" : "ThrottleButtons/Compact/Pair/";
            return {root + "Buttons/ForwardButton", root + "Buttons/BackwardButton",
                    full ? "ThrottleButtons/Full/HandbrakeButton" : "ThrottleButtons/Compact/HandbrakeButton"};
        }
        }
    }

    /// Turns right by finger, or by tilting the device.
    void SteerRight(Wheel wheel) const
    {
        if (wheel == Wheel::Slider)
            Finger(Began, At("SteeringSlider", 0.98f), 1);
        else if (wheel == Wheel::Rotate)
        {
            Finger(Began, At("SteeringWheel", 0.2f, 0.2f), 1);
            Finger(Moved, At("SteeringWheel", 0.2f, 0.8f), 1);
        }
        else
            Input::InjectAcceleration({0.3f, -1.0f, 0.0f});
    }

    void LetGoOfTheWheel(Wheel wheel) const
    {
        if (wheel == Wheel::Accelerometer)
            Input::InjectAcceleration({0.0f, -1.0f, 0.0f});
        else
            Finger(Ended, At(wheel == Wheel::Slider ? "SteeringSlider" : "SteeringWheel"), 1);
    }

    std::tuple<float, float, bool> Applied() const { return {_car->GetSteer(), _car->GetAcceleration(), _car->Handbrake()}; }

    Handle<World::Vehicle> _car;
};

TEST(DrivingCurves, MatchTheirReferencePoints)
{
    EXPECT_NEAR(WheelSliderWidget::MapSliderValueToWheelValue(0.25f), -0.2875f, 1e-4f);
    const ThrottleAutoWidget pedal;
    const std::pair<float, float> points[] = {{0.0f, -1.0f},   {0.1f, -0.4821f}, {0.28f, 0.0f}, {0.38f, 0.0f},
                                              {0.5f, 0.0843f}, {0.69f, 0.325f},  {1.0f, 1.0f}};
    for (const auto& [position, throttle] : points)
        EXPECT_NEAR(pedal.MapSliderValueToThrottleValue(position), throttle, 1e-4f) << position;
}

TEST_F(DrivingControls, KeysDriveThroughEveryWidget)
{
    for (const Wheel wheel : EnumValues<Wheel>())
        for (const Throttle throttle : EnumValues<Throttle>())
        {
            SCOPED_TRACE(fmt::format("{} {}", EnumName(wheel), EnumName(throttle)));
            Choose(wheel, throttle);
            Keys({Key::Right, Key::Up, Key::LeftCtrl}, true, 3);
            EXPECT_GT(_steer, 0.0f);
            EXPECT_LT(_steer, 0.5f);
            EXPECT_GT(_throttle, 0.3f);
            EXPECT_LT(_throttle, 0.4f);
            Frames(KeyRampFrames);
            EXPECT_EQ(std::tuple(_steer, _throttle, _handbrake), std::tuple(1.0f, 1.0f, true));
            Keys({Key::Right, Key::Up, Key::LeftCtrl}, false, 0);
            Keys({Key::Left, Key::Down}, true, KeyRampFrames);
            EXPECT_EQ(std::tuple(_steer, _throttle, _handbrake), std::tuple(-1.0f, -1.0f, false));
            Keys({Key::Left, Key::Down}, false, 2);
            EXPECT_EQ(std::tuple(_steer, _throttle), std::tuple(0.0f, 0.0f));
        }
}

TEST_F(DrivingACar, FingersAndKeysDriveItThroughEveryPairOfControlsOnEitherSide)
{
    for (const Wheel wheel : EnumValues<Wheel>())
        for (const Throttle throttle : EnumValues<Throttle>())
            for (const bool flipped : {false, true})
            {
                SCOPED_TRACE(fmt::format("{} {}{}", EnumName(wheel), EnumName(throttle), flipped ? " flipped" : ""));
                Choose(wheel, throttle, flipped);
                _car->MoveTO({}, {});
                const auto [forward, backward, handbrake] = ThrottlePoints(wheel, throttle);
                EXPECT_EQ(At(forward).x < 640.0f, flipped);

                SteerRight(wheel);
                Finger(Began, At(forward), 2);
                Frames(50);
                EXPECT_GT(_car->GetSteer(), 0.1f);
                EXPECT_GT(_car->GetAcceleration(), 0.9f);
                EXPECT_GT(_car->GetDirSpeed(), 0.5f);

                Finger(Began, At(handbrake), 3);
                EXPECT_TRUE(_car->Handbrake());
                Finger(Ended, At(handbrake), 3);
                Finger(Moved, At(backward), 2);
                Frames(50);
                EXPECT_LT(_car->GetAcceleration(), -0.9f);
                EXPECT_FALSE(_car->Handbrake());

                LetGoOfTheWheel(wheel);
                Finger(Ended, At(backward), 2);
                Frames(30);
                EXPECT_EQ(_car->GetSteer(), 0.0f);
                EXPECT_EQ(_car->GetAcceleration() == 0.0f, throttle != Throttle::Manual);

                Keys({Key::Right, Key::Up, Key::LeftCtrl}, true, KeyRampFrames);
                EXPECT_EQ(Applied(), std::tuple(1.0f, 1.0f, true));
                Keys({Key::Right, Key::Up, Key::LeftCtrl}, false, 0);
                Keys({Key::Left, Key::Down}, true, KeyRampFrames);
                EXPECT_EQ(_car->GetSteer(), -1.0f);
                EXPECT_LT(_car->GetAcceleration(), -0.1f);
                EXPECT_LT(_car->GetDirSpeed(), -0.5f);
                EXPECT_FALSE(_car->Handbrake());
                Keys({Key::Left, Key::Down}, false, 30);
                EXPECT_EQ(Applied(), std::tuple(0.0f, 0.0f, false));
            }
}

TEST_F(DrivingControls, TheArrowsBiteAtOnceAndThenEaseThePedalDown)
{
    for (const Throttle throttle : EnumValues<Throttle>())
    {
        SCOPED_TRACE(EnumName(throttle));
        Choose(Wheel::Slider, throttle);

        // Every pedal gives the same part throttle at once, then more while held, and it is up at once when let go.
        Keys({Key::Up}, true, 1);
        EXPECT_NEAR(_throttle, 0.31f, 0.01f);
        Frames(11);
        const float tap = _throttle;
        EXPECT_LT(tap, 0.6f);
        Frames(15);
        EXPECT_GT(_throttle, tap + 0.1f);
        Keys({Key::Up}, false, 1);
        EXPECT_EQ(_throttle, 0.0f);

        // Pressed again at once, it goes on from about where it was; after a pause, from the start.
        Keys({Key::Up}, true, 1);
        EXPECT_GT(_throttle, tap + 0.1f);
        Keys({Key::Up}, false, 50);
        Keys({Key::Up}, true, 1);
        EXPECT_NEAR(_throttle, 0.31f, 0.01f);

        // Turning from one arrow to the other starts the other from its bite, which is twice as deep backwards, as a
        // car pulls backwards only half as hard; each ends at its end.
        Keys({Key::Up}, true, KeyRampFrames);
        EXPECT_EQ(_throttle, 1.0f);
        Keys({Key::Up}, false, 0);
        Keys({Key::Down}, true, 1);
        EXPECT_NEAR(_throttle, -0.62f, 0.02f);
        Frames(KeyRampFrames);
        EXPECT_EQ(_throttle, -1.0f);
        Keys({Key::Down}, false, 1);
        EXPECT_EQ(_throttle, 0.0f);
    }
}

TEST_F(DrivingACar, APressOfAnArrowMovesTheCarAUsefulWayAndNoFurther)
{
    struct Press
    {
        Key Arrow;
        int Frames;
        float Least, Most; // Metres that the car has gone when it has stopped again
    };
    // A tap creeps, as a standing car answers it at once; a longer press picks up speed at a parking pace, backwards more
    // slowly, and let go of the car stops.
    const Press presses[] = {{Key::Up, 5, 0.15f, 0.4f},   {Key::Up, 10, 0.3f, 0.6f},  {Key::Up, 15, 0.4f, 0.8f},
                             {Key::Up, 40, 1.2f, 2.5f},   {Key::Up, 60, 2.0f, 4.0f},  {Key::Down, 10, 0.2f, 0.6f},
                             {Key::Down, 25, 0.5f, 1.2f}, {Key::Down, 60, 1.5f, 3.0f}};
    for (const Throttle throttle : {Throttle::Auto, Throttle::ForwardBackward})
        for (const Press& press : presses)
        {
            SCOPED_TRACE(fmt::format("{} {} for {} s", EnumName(throttle), press.Arrow == Key::Up ? "Up" : "Down",
                                     press.Frames * FrameSeconds));
            Choose(Wheel::Slider, throttle);
            _car->MoveTO({}, {});
            Frames(30);
            Keys({press.Arrow}, true, press.Frames);
            Keys({press.Arrow}, false, 150);
            const float gone = _car->GetTransform().Position().z;
            EXPECT_GT(std::abs(gone), press.Least);
            EXPECT_LT(std::abs(gone), press.Most);
            EXPECT_EQ(gone > 0.0f, press.Arrow == Key::Up);
        }
}

// Let go, an arrow stopped the car dead: from 30 km/h it was at 13 km/h 0.3 s later and at a standstill after 0.6 s, so a
// newcomer could only floor the car or stop it. A car let go of now rolls on and slows over seconds, and stops at once
// only from a walking pace; Up held or tapped again holds a speed under a limit.
TEST_F(DrivingACar, LetGoOfAnArrowTheCarRollsOnAndSlowsOverSecondsButStopsAtOnceFromAWalk)
{
    struct Release
    {
        float From;              // Kilometres an hour when Up is let go
        float After[4];          // Seconds after that
        float Least[4], Most[4]; // Kilometres an hour then
    };
    const Release releases[] = {{30.0f, {0.3f, 0.6f, 1.0f, 2.0f}, {28.0f, 26.5f, 24.5f, 19.0f}, {30.5f, 30.0f, 28.5f, 25.0f}},
                                {5.0f, {0.3f, 0.6f, 1.0f, 2.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 0.5f, 0.5f}}};
    const auto kmh = [this] { return _car->GetDirSpeed() * 3.6f; };
    const auto upTill = [&](float from) {
        Keys({Key::Up}, true, 0);
        for (int frame = 0; frame < 500 && kmh() < from; ++frame)
            Frames(1);
        ASSERT_GE(kmh(), from);
    };
    for (const Throttle throttle : {Throttle::Auto, Throttle::ForwardBackward})
        for (const Release& release : releases)
        {
            Choose(Wheel::Slider, throttle);
            _car->MoveTO({}, {});
            Frames(30);
            upTill(release.From);
            Keys({Key::Up}, false, 0);
            float gone = 0.0f;
            for (int at = 0; at < 4; ++at)
            {
                Frames(static_cast<int>(std::lround((release.After[at] - gone) / FrameSeconds)));
                gone = release.After[at];
                SCOPED_TRACE(fmt::format("{} let go at {} km/h, {} s on", EnumName(throttle), release.From, gone));
                EXPECT_GE(kmh(), release.Least[at]);
                EXPECT_LE(kmh(), release.Most[at]);
            }
            // Let go of while backing, or from a walk, a car stops at once to park.
            if (release.From < 10.0f)
            {
                Keys({Key::Down}, true, 0);
                for (int frame = 0; frame < 500 && kmh() > -10.0f; ++frame)
                    Frames(1);
                Keys({Key::Down}, false, 30);
                EXPECT_GT(kmh(), -1.0f) << EnumName(throttle) << ", 0.6 s after Down was let go at 10 km/h backwards";
                Frames(50);
            }
            else
            {
                // Down still brakes at once.
                const float rolling = kmh();
                Keys({Key::Down}, true, 25);
                EXPECT_LT(kmh(), rolling - 8.0f) << EnumName(throttle) << ", Down held for 0.5 s";
                Keys({Key::Down}, false, 100);
            }
        }

    // A newcomer taps Up, or holds it and lets it go, to keep to about 25 to 30 km/h under a limit of 35.
    Choose(Wheel::Slider, Throttle::Auto);
    _car->MoveTO({}, {});
    Frames(30);
    upTill(27.0f);
    float slowest = kmh(), fastest = kmh();
    for (int tap = 0; tap < 20; ++tap)
    {
        Keys({Key::Up}, tap % 2 == 1, 0);
        for (int frame = 0; frame < (tap % 2 == 1 ? 25 : 50); ++frame, Frames(1))
            slowest = std::min(slowest, kmh()), fastest = std::max(fastest, kmh());
    }
    Keys({Key::Up}, false, 0);
    EXPECT_GT(slowest, 20.0f) << "km/h, tapping Up for 0.5 s each 1.5 s";
    EXPECT_LT(fastest, 32.0f) << "km/h, tapping Up for 0.5 s each 1.5 s";
}

// The pedal on the screen is the player's foot: once the arrow is up it is drawn at rest, though the car rolls on under a
// throttle of its own for seconds.
TEST_F(DrivingACar, LetGoOfAnArrowThePedalIsDrawnAtRestWhileTheCarRollsOn)
{
    struct Pedal
    {
        Throttle Type;
        std::string Knob, Travel;
        float Rest;
    };
    const Pedal pedals[] = {
        {Throttle::Auto, "ThrottleAuto/Compact/Pedal/Rail/Travel/Knob", "ThrottleAuto/Compact/Pedal/Rail/Travel", 0.33f},
        {Throttle::ForwardBackward, "ThrottleButtons/Compact/Pair/Buttons/Gauge/Travel/Dot",
         "ThrottleButtons/Compact/Pair/Buttons/Gauge/Travel", 0.5f}};
    for (const Pedal& pedal : pedals)
    {
        SCOPED_TRACE(EnumName(pedal.Type));
        Choose(Wheel::Slider, pedal.Type);
        _car->MoveTO({}, {});
        Frames(30);
        // Up the screen, as a share of the travel.
        const auto drawnAt = [&] {
            const Rect travel = AreaOf("Controls/" + pedal.Travel);
            return InverseLerp(travel.Min().y, travel.Max().y, AreaOf("Controls/" + pedal.Knob).Center().y);
        };
        const float rest = drawnAt();
        EXPECT_NEAR(rest, pedal.Rest, 0.02f);
        Keys({Key::Up}, true, 0);
        for (int frame = 0; frame < 500 && _car->GetDirSpeed() * 3.6f < 30.0f; ++frame)
            Frames(1);
        EXPECT_GT(drawnAt(), rest + 0.05f) << "with Up held";
        Keys({Key::Up}, false, 1);
        for (int frame = 1; frame <= 75; ++frame, Frames(1))
        {
            ASSERT_NEAR(drawnAt(), rest, 0.01f) << frame << " frames after Up was let go";
            ASSERT_GT(_car->GetDirSpeed() * 3.6f, 20.0f) << frame << " frames after Up was let go";
        }
        EXPECT_GT(_throttle, 0.0f) << "the car's own throttle, rolling on";
        Keys({Key::Down}, true, 40);
        Keys({Key::Down}, false, 100);
    }
}

// Backing with the wheel turned, a car swings round from the start and at a steady rate, not slowly and then ever faster.
TEST_F(DrivingACar, BackingWithAnArrowTurnedSwingsTheCarRoundSteadily)
{
    for (const Throttle throttle : {Throttle::Auto, Throttle::ForwardBackward})
        for (const Key arrow : {Key::Left, Key::Right})
        {
            SCOPED_TRACE(fmt::format("{} Down and {}", EnumName(throttle), arrow == Key::Left ? "Left" : "Right"));
            Choose(Wheel::Slider, throttle);
            _car->MoveTO({}, {});
            Frames(30);
            Keys({Key::Down, arrow}, true, 0);
            float turned[3] = {};
            for (float& turn : turned)
            {
                Frames(25);
                turn = std::abs(DeltaAngle(0.0f, _car->GetTransform().EulerAngles().y));
            }
            Keys({Key::Down, arrow}, false, 100);
            EXPECT_GT(turned[0], 3.0f) << "Degrees in the first half second";
            EXPECT_LT(turned[2] - turned[1], 1.4f * (turned[1] - turned[0])) << "Degrees turned in the last half second";
            EXPECT_LT(turned[2], 45.0f);
        }
}

TEST_F(DrivingACar, ATapOfAnArrowSteersInProportionToItsLengthAndTheWheelIsStraightOnceLetGo)
{
    // From the same roll each time, as a person taps to correct the way.
    const auto tap = [this](Key arrow, int frames) {
        _car->MoveTO({}, {});
        Frames(30);
        Keys({Key::Up}, true, 40);
        const float before = _car->GetTransform().EulerAngles().y;
        Keys({arrow}, true, frames);
        Keys({arrow}, false, 3);
        EXPECT_EQ(_car->GetSteer(), 0.0f);
        Frames(50);
        Keys({Key::Up}, false, 200); // Let go of, the car rolls on; it stands when the next taps begin
        return DeltaAngle(before, _car->GetTransform().EulerAngles().y);
    };
    for (const Wheel wheel : {Wheel::Slider, Wheel::Rotate})
    {
        SCOPED_TRACE(EnumName(wheel));
        Choose(wheel, Throttle::Auto);
        const float tenth = tap(Key::Right, 5), fifth = tap(Key::Right, 10), third = tap(Key::Right, 15);
        EXPECT_GT(tenth, 1.0f);
        EXPECT_LT(fifth, 3.0f * tenth);
        EXPECT_LT(third, 2.2f * fifth);
        EXPECT_NEAR(tap(Key::Left, 10), -fifth, 0.1f);

        // Both arrows held at once cancel out; the one still held once the other is let go starts again from its bite.
        Keys({Key::Right}, true, 20);
        Keys({Key::Left}, true, 3);
        EXPECT_EQ(_car->GetSteer(), 0.0f);
        Keys({Key::Right}, false, 3);
        const World::IVehiclePhysics& physics = *_car->VehiclePhysics();
        EXPECT_NEAR(_car->GetSteer(),
                    AbstractWheelControlWidget::KeySteer(-0.25f, physics.GetDirSpeed(), physics.BaseMaxSteerAngle()), 0.15f);
        Keys({Key::Left}, false, 3);
    }
}

// With Up held the car picks up speed between a tap and the one that corrects it; both turn it alike, in either order.
// A tap turns it about as far at town speeds, and half as far at a crawl, as a car is parked.
TEST_F(DrivingACar, ACorrectingTapUndoesATapOfTheSameLengthWhileTheCarPicksUpSpeed)
{
    const auto speed = [this] { return _car->VehiclePhysics()->GetDirSpeed(); };
    const auto heading = [this] { return _car->GetTransform().EulerAngles().y; };
    for (const int frames : {6, 12, 24})
    {
        std::vector<float> turns;
        for (const float from : {2.0f, 4.0f, 6.0f, 8.0f})
        {
            float first[2] = {};
            for (const bool leftFirst : {true, false})
            {
                SCOPED_TRACE(fmt::format("from {} m/s, taps of {} s, {} first", from, frames * FrameSeconds,
                                         leftFirst ? "Left" : "Right"));
                const Key arrow = leftFirst ? Key::Left : Key::Right, back = leftFirst ? Key::Right : Key::Left;
                _car->MoveTO({}, {});
                Frames(30);
                Keys({Key::Up}, true, 1);
                while (speed() < from)
                    Frames(1);
                const float before = heading();
                Keys({arrow}, true, frames);
                Keys({arrow}, false, 15);
                first[leftFirst] = std::abs(DeltaAngle(before, heading()));
                Keys({back}, true, frames);
                Keys({back}, false, 30);
                Keys({Key::Up}, false, 0);
                EXPECT_LT(std::abs(DeltaAngle(before, heading())), 0.2f * first[leftFirst] + 0.1f)
                    << "Degrees left over; the first tap turned " << first[leftFirst];
            }
            EXPECT_NEAR(first[0], first[1], 0.1f);
            turns.push_back(first[0]);
        }
        EXPECT_GT(turns[2], 0.8f * turns[3]) << "Taps of " << frames * FrameSeconds << " s";
        EXPECT_GT(turns[0], 0.4f * turns[3]) << "Taps of " << frames * FrameSeconds << " s";
        EXPECT_LT(turns[0], 0.8f * turns[3]) << "Taps of " << frames * FrameSeconds << " s";
    }
}

// Below 2 m/s even full lock cannot give the rate of turn that an arrow asks for: a tap from a stop with Up held turned the
// car a third of what the same tap did once the car rolled, so the tap that corrected it overshot and left the car off its
// line. Backing, Down holds walking pace for a second.
TEST_F(DrivingACar, ATapFromAStopAndTheOtherArrowTappedOnceTheCarRollsCancelOut)
{
    // The pedal is pressed `lead` frames before the first arrow, and held; the other follows 0.2 s after it is let go.
    const auto taps = [this](Key pedal, int lead, Key first, int frames, int otherFrames) {
        _car->MoveTO({}, {});
        Frames(30);
        Keys({pedal}, true, lead);
        Keys({first}, true, frames);
        Keys({first}, false, 3);
        EXPECT_EQ(_car->GetSteer(), 0.0f) << "The wheel, once the arrow is let go";
        Frames(7);
        const float turned = DeltaAngle(0.0f, _car->GetTransform().EulerAngles().y);
        const Key other = first == Key::Left ? Key::Right : Key::Left;
        Keys({other}, true, otherFrames);
        Keys({other}, false, 60);
        Keys({pedal}, false, 200); // Let go of, the car rolls on; it stands when the next taps begin
        return std::pair(turned, DeltaAngle(0.0f, _car->GetTransform().EulerAngles().y));
    };
    for (const Key pedal : {Key::Up, Key::Down})
        for (const Key first : {Key::Left, Key::Right})
            for (const int frames : {10, 20, 25})
                for (const int lead : {0, 5, 15})
                {
                    SCOPED_TRACE(fmt::format("{} held, {} for {} s after {} s", pedal == Key::Up ? "Up" : "Down",
                                             first == Key::Left ? "Left" : "Right", frames * FrameSeconds, lead * FrameSeconds));
                    const auto [turned, left] = taps(pedal, lead, first, frames, frames);
                    EXPECT_GT(std::abs(turned), 0.5f);
                    EXPECT_LT(std::abs(left), 0.2f * std::abs(turned) + 0.3f)
                        << "Degrees left over; the first tap turned " << turned;
                }
    // Left for 0.5 s from a stop, then Right for 0.4 s: a little to the left, as the longer tap was.
    const auto [turned, left] = taps(Key::Up, 0, Key::Left, 25, 20);
    EXPECT_LT(left, 0.0f);
    EXPECT_GT(left, 0.5f * turned);
}

TEST_F(DrivingControls, KeysObeyTheMasksAndTheHandbrakeSwitch)
{
    Controls().SetHandbrakeEnabled(false);
    Controls().DisableControlPart(ControlState::Wheel);
    Keys({Key::Right, Key::Up, Key::RightCtrl}, true, KeyRampFrames);
    EXPECT_EQ(std::tuple(_steer, _throttle, _handbrake), std::tuple(0.0f, 1.0f, false));
    Controls().SetVisibleControlPart(ControlState::Accel, false);
    Frames();
    EXPECT_EQ(_throttle, 0.0f);

    // Shown but disabled, a half does not answer fingers either.
    Keys({Key::Right, Key::Up, Key::RightCtrl}, false, 1);
    Controls().SetVisibleControlPart(ControlState::Accel, true);
    Controls().DisableControlPart(ControlState::Accel);
    Controls().SetHandbrakeEnabled(true);
    Finger(Began, At("SteeringSlider", 0.98f), 1);
    Finger(Began, At("ThrottleAuto/Compact/Pedal/Rail/Forward"), 2);
    Finger(Began, At("ThrottleAuto/Compact/HandbrakeButton"), 3);
    Frames(5);
    EXPECT_EQ(std::tuple(_steer, _throttle, _handbrake), std::tuple(0.0f, 0.0f, false));
}

TEST_F(DrivingControls, FingersDriveThroughEveryThrottleOnEitherSide)
{
    struct Layout
    {
        Wheel Steering;
        Throttle Type;
        std::string Root, Forward, Backward;
    };
    const Layout layouts[] = {
        {Wheel::Slider, Throttle::Auto, "ThrottleAuto/Compact/", "Pedal/Rail/Forward", "Pedal/Rail/Backward"},
        {Wheel::Accelerometer, Throttle::Auto, "ThrottleAuto/Full/", "Pedal/Rail/Forward", "Pedal/Rail/Backward"},
        {Wheel::Rotate, Throttle::Manual, "ThrottleManual/Compact/", "Lever/Rail/Forward", "Lever/Rail/Backward"},
        {Wheel::Slider, Throttle::ForwardBackward, "ThrottleButtons/Compact/", "Pair/Buttons/ForwardButton",
         "Pair/Buttons/BackwardButton"},
        {Wheel::Accelerometer, Throttle::ForwardBackward, "ThrottleButtons/Full/", "Buttons/ForwardButton",
         "Buttons/BackwardButton"},
    };
    for (const Layout& layout : layouts)
        for (const bool flipped : {false, true})
        {
            SCOPED_TRACE(layout.Root + (flipped ? " flipped" : ""));
            Choose(layout.Steering, layout.Type, flipped);
            const Vector2 forward = At(layout.Root + layout.Forward);
            const Vector2 backward = At(layout.Root + layout.Backward);
            const Vector2 handbrake = At(layout.Root + "HandbrakeButton");
            EXPECT_EQ(forward.x < 640.0f, flipped);

            Finger(Began, forward, 1);
            Finger(Began, handbrake, 2);
            Frames(40);
            EXPECT_GT(_throttle, 0.9f);
            EXPECT_TRUE(_handbrake);

            Finger(Ended, handbrake, 2);
            Finger(Moved, backward, 1);
            Frames(40);
            EXPECT_LT(_throttle, -0.9f);
            EXPECT_FALSE(_handbrake);

            Finger(Ended, backward, 1);
            Frames(5);
            EXPECT_EQ(_throttle == 0.0f, layout.Type != Throttle::Manual);
        }
}

TEST_F(DrivingControls, FingersSteerTheSameWayOnEitherSide)
{
    for (const bool flipped : {false, true})
    {
        Choose(Wheel::Slider, Throttle::Auto, flipped);
        Finger(Began, At("SteeringSlider", 0.98f));
        EXPECT_EQ(_steer, 1.0f);
        Finger(Ended, At("SteeringSlider", 0.98f));
        EXPECT_EQ(_steer, 0.0f);

        // A quarter turn clockwise, across the angle where 180 degrees meet -180.
        Choose(Wheel::Rotate, Throttle::Auto, flipped);
        Finger(Began, At("SteeringWheel", 0.2f, 0.2f));
        Finger(Moved, At("SteeringWheel", 0.2f, 0.8f));
        EXPECT_NEAR(_steer, 0.2f, 1e-3f);
        Finger(Ended, At("SteeringWheel", 0.2f, 0.8f));
        EXPECT_NEAR(_steer, 0.15f, 1e-3f);
        Frames(4);
        EXPECT_EQ(_steer, 0.0f);
    }
}

TEST_F(DrivingControls, TheWheelsLockFromTheSettingIsSplitBetweenItsSides)
{
    Choose(Wheel::Rotate, Throttle::Auto);
    for (const auto& [lockToLock, quarterTurn] : {std::pair(360, 0.5f), {900, 0.2f}, {1080, 1.0f / 6.0f}})
    {
        Controls().SetWheelRotateMaxAngle(lockToLock);
        Finger(Began, At("SteeringWheel", 0.2f, 0.2f));
        Finger(Moved, At("SteeringWheel", 0.2f, 0.8f));
        EXPECT_NEAR(_steer, quarterTurn, 1e-3f) << lockToLock;
        Finger(Ended, At("SteeringWheel", 0.2f, 0.8f));
        Frames(30);
    }
}

TEST_F(DrivingControls, TutorialsPointAtTheThrottleAndHandbrakeOfTheLayoutInUse)
{
    struct Layout
    {
        Wheel Steering;
        Throttle Type;
        std::vector<std::string> Throttles;
        std::string Handbrake;
    };
    const Layout layouts[] = {
        {Wheel::Slider, Throttle::Auto, {"ThrottleAuto/Compact/Pedal/Rail"}, "ThrottleAuto/Compact/HandbrakeButton"},
        {Wheel::Accelerometer, Throttle::Auto, {"ThrottleAuto/Full/Pedal/Rail"}, "ThrottleAuto/Full/HandbrakeButton"},
        {Wheel::Rotate,
         Throttle::ForwardBackward,
         {"ThrottleButtons/Compact/Pair/Buttons/BackwardButton", "ThrottleButtons/Compact/Pair/Buttons/ForwardButton"},
         "ThrottleButtons/Compact/HandbrakeButton"},
        {Wheel::Accelerometer,
         Throttle::ForwardBackward,
         {"ThrottleButtons/Full/Buttons/BackwardButton", "ThrottleButtons/Full/Buttons/ForwardButton"},
         "ThrottleButtons/Full/HandbrakeButton"},
    };
    const auto pointsAt = [this](const Handle<ITooltipTutorialTarget>& target, const std::string& path) {
        const Rect shown = target ? Core::ToRect(target->GetVisibleRect2g()) : Rect();
        const Rect area = AreaOf("Controls/" + path);
        return target && As<Component>(target)->GetObject().IsActiveInHierarchy() &&
               Distance(shown.Min(), area.Min()) + Distance(shown.Max(), area.Max()) < 1.0f;
    };
    for (const Layout& layout : layouts)
    {
        SCOPED_TRACE(layout.Handbrake);
        Choose(layout.Steering, layout.Type);
        const auto throttles = Controls().ThrottleControl()->GetTooltipTutorialTargets();
        ASSERT_EQ(throttles.size(), layout.Throttles.size());
        for (std::size_t i = 0; i < throttles.size(); ++i)
            EXPECT_TRUE(pointsAt(throttles[i], layout.Throttles[i])) << layout.Throttles[i];
        const auto handbrakes = Controls().ThrottleControl()->GetHandbrakeTooltipTutorialTargets();
        ASSERT_EQ(handbrakes.size(), 1u);
        EXPECT_TRUE(pointsAt(handbrakes.front(), layout.Handbrake));
    }
}

TEST_F(DrivingControls, AHiddenHandbrakeLeavesItsRoomToTheThrottle)
{
    for (const auto& [type, layout, control] :
         {std::tuple(Throttle::Auto, "Controls/ThrottleAuto/Compact", "/Pedal"),
          std::tuple(Throttle::ForwardBackward, "Controls/ThrottleButtons/Compact", "/Pair")})
    {
        SCOPED_TRACE(layout);
        Choose(Wheel::Slider, type);
        const std::string root = layout;
        const float whole = AreaOf(root).Width;
        const float own = AreaOf(root + control).Width;
        ASSERT_LT(own, whole);
        for (const bool enabled : {false, true})
        {
            Controls().SetHandbrakeEnabled(enabled);
            Frames();
            EXPECT_EQ(Controls().ThrottleControl()->HandbrakeEnabled(), enabled);
            EXPECT_EQ(_root->Find(root + "/HandbrakeButton")->IsActiveInHierarchy(), enabled);
            EXPECT_NEAR(AreaOf(root + control).Width, enabled ? own : whole, 0.01f) << enabled;
        }
    }
}

TEST_F(DrivingControls, TiltSteersOnlyWhereThereIsASensor)
{
    Controls().SetWheelControl(Wheel::Accelerometer);
    EXPECT_TRUE(Is<WheelSliderWidget>(Controls().WheelControl()));

    Choose(Wheel::Accelerometer, Throttle::Auto);
    Input::InjectAcceleration({0.1f, -1.0f, 0.0f});
    Frames();
    EXPECT_NEAR(_steer, 0.1215f, 1e-4f);
}

TEST_F(DrivingControls, ControlsHiddenWhileHeldComeBackAtRest)
{
    Choose(Wheel::Rotate, Throttle::ForwardBackward);
    const Vector2 forward = At("ThrottleButtons/Compact/Pair/Buttons/ForwardButton");
    for (const bool hides : {true, false})
    {
        Finger(Began, forward, 1);
        Finger(Began, At("SteeringWheel", 0.2f, 0.2f), 2);
        Finger(Moved, At("SteeringWheel", 0.2f, 0.8f), 2);
        const ControlState both = ControlState::Wheel | ControlState::Accel;
        hides ? Controls().SetVisibleControlPart(both, false) : Controls().DisableControlPart(both);
        Input::InjectReleaseAll();
        Frames(2);
        Controls().SetVisibleControlPart(both, true);
        Controls().EnableControlPart(both);

        Get<WheelRotateWidget>("Controls/SteeringWheel").SetAngleRad(1.0f);
        Frames(30);
        EXPECT_EQ(std::tuple(_steer, _throttle), std::tuple(0.0f, 0.0f)) << hides;
    }
}

TEST_F(DrivingControls, ASliderAndAPedalHiddenWhileHeldHearTiltAndKeysAgain)
{
    Controls().SetAccelerometerEnabled(true);
    Finger(Began, At("SteeringSlider", 0.9f), 1);
    Finger(Began, At("ThrottleAuto/Compact/Pedal", 0.5f, 0.9f), 2);
    const ControlState both = ControlState::Wheel | ControlState::Accel;
    Controls().SetVisibleControlPart(both, false);
    Input::InjectReleaseAll();
    Frames(2);
    Controls().SetVisibleControlPart(both, true);

    Input::InjectAcceleration({0.1f, -1.0f, 0.0f});
    Keys({Key::Up}, true, KeyRampFrames);
    EXPECT_NEAR(_steer, 0.1215f, 1e-4f);
    EXPECT_EQ(_throttle, 1.0f);
}

TEST_F(DrivingControls, AFingerLeavesTheButtonPairOnlyWhenItLeavesBothButtons)
{
    Choose(Wheel::Slider, Throttle::ForwardBackward);
    const std::string pair = "ThrottleButtons/Compact/Pair/Buttons";
    int exits = 0;
    const Connection counting =
        _root->Find("Controls/" + pair)->AddComponent<PointerRelay>()->Exited.Connect([&](PointerEvent&) { ++exits; });
    Finger(Began, At(pair + "/ForwardButton"));
    Finger(Moved, At(pair + "/BackwardButton"));
    Frames();
    EXPECT_EQ(exits, 0);
    Finger(Moved, {640.0f, 360.0f});
    Finger(Ended, {640.0f, 360.0f});
    EXPECT_EQ(exits, 1);
}

TEST_F(DrivingControls, TheManualLeverStaysWhereItWasPutWhenTheSettingsComeAgain)
{
    Choose(Wheel::Slider, Throttle::Manual);
    Finger(Began, At("ThrottleManual/Compact/Lever/Rail/Forward"));
    Finger(Ended, At("ThrottleManual/Compact/Lever/Rail/Forward"));
    const float set = _throttle;
    EXPECT_GT(set, 0.5f);
    Controls().SetWheelControl(Wheel::Slider);
    Controls().SetThrottleControl(Throttle::Manual);
    Frames();
    EXPECT_EQ(_throttle, set);
}

TEST_F(DrivingControls, ChangingTheTypeWhileHeldLeavesNothingApplied)
{
    Finger(Began, At("SteeringSlider", 0.98f), 1);
    Finger(Began, At("ThrottleAuto/Compact/Pedal", 0.5f, 0.95f), 2);
    Controls().SetThrottleControl(Throttle::ForwardBackward);
    Controls().SetWheelControl(Wheel::Rotate);
    EXPECT_EQ(std::tuple(_steer, _throttle), std::tuple(0.0f, 0.0f));
}

/// A car of the garage tuned as the configuration has it before any upgrade, in the hands of a player on open ground.
class DrivingAStockCar : public DrivingControls
{
protected:
    DrivingAStockCar()
    {
        _content.Spawn(R"({"layer": "Ground", "BoxCollider": {"Center": [0, -1, 0], "Size": [2000, 2, 2000]}})");
        _driver = SceneObject::Create("Driver")->AddComponent<World::DefaultVehicleController>();
    }

    ~DrivingAStockCar() override { World::SetCurrentPlayerVehicle(nullptr); }

    Handle<World::Vehicle> Drive(const std::string& id) const
    {
        const Json cars = Json::ParseContent(*Resources::ReadFile("config/cars.json"), "cars");
        const Json& row = *std::ranges::find(cars.Items(), id, [](const Json& car) { return car.GetString("car_id"); });
        const auto car = Instantiate(Resources::RequireTemplate("Prefabs/Vehicles/" + id))->GetComponent<World::Vehicle>();
        World::IVehiclePhysics& model = *car->VehiclePhysics();
        model.SetMass(row["mass"].AsFloat());
        model.SetMaxSpeed(row["max_speed"].AsFloat());
        model.SetEnginePower(row["engine_power"].AsFloat());
        model.SetBaseMaxSteerAngle(row["max_steer_angle"].AsFloat());
        _driver->SetControlledVehicle(car);
        World::SetCurrentPlayerVehicle(car);
        car->MoveTO({}, {});
        Frames(30);
        return car;
    }

    Handle<World::DefaultVehicleController> _driver;
};

// Held at town speed, a tap of an arrow and then one of the other move the car over into the next lane, 3.4 m across, or
// two short ones do, and leave it on its way again: an arrow tapped to correct turned a car a third to a half of what a
// finger at the slider's end did, and a newcomer who tapped to keep to his lane drifted onto the pavement or into the
// oncoming lane.
TEST_F(DrivingAStockCar, ATapAndOneOfTheOtherArrowMoveTheCarOverALaneAtTownSpeed)
{
    for (const std::string id : {"pico", "vento", "bruno"})
        for (const float kmh : {20.0f, 30.0f})
            for (const int frames : {15, 25})
            {
                SCOPED_TRACE(fmt::format("{} at {} km/h, taps of {} s", id, kmh, frames * FrameSeconds));
                const float speed = kmh / 3.6f;
                const Handle<World::Vehicle> car = Drive(id);
                Keys({Key::Up}, true, 0);
                for (int frame = 0; frame < 500 && car->GetDirSpeed() < speed; ++frame)
                    Frames(1);
                const float from = car->GetTransform().Position().x;
                // Right, then after a second Left for as long, with Up tapped to keep the speed.
                const auto hold = [&](std::optional<Key> arrow, int count) {
                    if (arrow)
                        Input::InjectKey(*arrow, true);
                    for (int frame = 0; frame < count; ++frame)
                    {
                        Input::InjectKey(Key::Up, car->GetDirSpeed() < speed);
                        Frames(1);
                    }
                    if (arrow)
                        Input::InjectKey(*arrow, false);
                };
                hold(Key::Right, frames);
                hold(std::nullopt, 50);
                hold(Key::Left, frames);
                hold(std::nullopt, 25);
                const float across = car->GetTransform().Position().x - from;
                const float heading = DeltaAngle(0.0f, car->GetTransform().EulerAngles().y);
                EXPECT_GT(across, frames < 20 ? 1.0f : 2.5f) << "Metres across";
                EXPECT_LT(std::abs(heading), 4.0f) << "Degrees off the way it went";
                Keys({Key::Up}, false, 1);
                car->GetObject().Destroy();
                Frames(1);
            }
}

// A town corner is about 12 m round. Held at 6 m/s, as a newcomer takes one, an arrow brings every car of the garage round
// it, the truck too, and about as soon as a finger at the slider's end would; a truck was said to turn 10 to 15 degrees
// in 2 s of an arrow held at town speed.
TEST_F(DrivingAStockCar, AnArrowHeldBringsEveryCarRoundATownCornerAtTheSpeedOfOne)
{
    constexpr float Speed = 6.0f;
    for (const std::string id : {"pico", "vento", "ranger", "bruno"})
    {
        // The seconds and the metres gone along the way it came until the car has come a quarter round.
        const auto corner = [&](bool byFinger) {
            const Handle<World::Vehicle> car = Drive(id);
            Keys({Key::Up}, true, 0);
            for (int frame = 0; frame < 500 && car->GetDirSpeed() < Speed; ++frame)
                Frames(1);
            byFinger ? Finger(Began, At("SteeringSlider", 0.98f), 1) : Input::InjectKey(Key::Right, true);
            const float from = car->GetTransform().Position().z;
            float heading = 0.0f, turned = 0.0f, seconds = 0.0f;
            for (; turned < 90.0f && seconds < 5.0f; seconds += FrameSeconds)
            {
                Input::InjectKey(Key::Up, car->GetDirSpeed() < Speed);
                Frames(1);
                const float now = car->GetTransform().EulerAngles().y;
                turned += DeltaAngle(heading, now);
                heading = now;
            }
            const float gone = car->GetTransform().Position().z - from;
            byFinger ? Finger(Ended, At("SteeringSlider", 0.98f), 1) : Input::InjectKey(Key::Right, false);
            Keys({Key::Up}, false, 1);
            car->GetObject().Destroy();
            Frames(1);
            return std::pair(seconds, gone);
        };
        SCOPED_TRACE(id);
        const auto [seconds, gone] = corner(false);
        const auto [fingerSeconds, fingerGone] = corner(true);
        EXPECT_LT(seconds, 2.5f) << "Seconds to come a quarter round; by finger " << fingerSeconds;
        EXPECT_LT(seconds, 1.4f * fingerSeconds);
        EXPECT_LT(gone, 9.0f) << "Metres gone along the way it came; by finger " << fingerGone;
    }
}
}
}

namespace Autoryn::Ui
{
namespace
{
// Lesson 4's street is driven at about 25 km/h, and in a window the game may run at 20 frames a second: a press of an
// arrow turns the car as far whatever the frames' length.
TEST_F(DrivingAStockCar, AnArrowHeldASecondAtTownSpeedTurnsTheCarAsFarInLongFramesAndShortOnes)
{
    constexpr float Speed = 25.0f / 3.6f;
    const auto turned = [&](float frameSeconds) {
        const Handle<World::Vehicle> car = Drive("pico");
        Keys({Key::Up}, true, 0);
        for (int frame = 0; frame < 500 && car->GetDirSpeed() < Speed; ++frame)
            Frames(1);
        const float from = car->GetTransform().EulerAngles().y;
        const auto run = [&](float seconds) {
            for (float gone = 0.0f; gone < seconds - 1e-4f; gone += frameSeconds)
            {
                Input::InjectKey(Key::Up, car->GetDirSpeed() < Speed);
                FrameLoop::Instance().RunFrame(frameSeconds);
            }
        };
        Input::InjectKey(Key::Left, true);
        run(1.0f);
        Input::InjectKey(Key::Left, false);
        run(1.0f);
        const float heading = DeltaAngle(from, car->GetTransform().EulerAngles().y);
        Keys({Key::Up}, false, 1);
        car->GetObject().Destroy();
        Frames(1);
        return heading;
    };
    const float inShortFrames = turned(1.0f / 60.0f);
    EXPECT_LT(inShortFrames, -45.0f) << "Degrees turned in frames of 1/60 s";
    for (const float framesPerSecond : {30.0f, 20.0f})
        EXPECT_NEAR(turned(1.0f / framesPerSecond), inShortFrames, 1.5f)
            << "Degrees turned at " << framesPerSecond << " frames a second";
}

// A person parks with holds of Up of half a second to a second and a half, from a standstill, from a crawl, or as the car
// still rolls back from the last move, and looks for it to stop soon after letting go. A hold of 1.5 s drove a car 3.7 m
// and it rolled on 4.6 m more; one of 1.0 s from a crawl rolled on 1.9 m, so that a car ran past its bay. The quicker cars
// picked up more speed in a hold of 1.5 s and rolled on up to 1.7 m.
TEST_F(DrivingAStockCar, HoldsOfAnArrowToParkTakeACarALittleFurtherEachAndItStopsSoonAfterLetGo)
{
    constexpr float FrameSeconds = 0.05f; // As in a window
    const auto run = [](float seconds) {
        for (float gone = 0.0f; gone < seconds - 1e-4f; gone += FrameSeconds)
            FrameLoop::Instance().RunFrame(FrameSeconds);
    };
    for (const std::string id : {"pico", "chevy", "ranger", "vento", "bruno", "strale"})
        for (const float from : {0.0f, 1.0f, -1.0f}) // Metres per second forward when Up is pressed
        {
            float before = 0.0f;
            for (const float hold : {0.5f, 1.0f, 1.5f})
            {
                SCOPED_TRACE(fmt::format("{} held {} s from {} m/s", id, hold, from));
                const Handle<World::Vehicle> car = Drive(id);
                car->VehiclePhysics()->Rigidbody()->SetVelocity({0.0f, 0.0f, from});
                const float start = car->GetTransform().Position().z;
                Input::InjectKey(Key::Up, true);
                run(hold);
                const float letGo = car->GetTransform().Position().z;
                Input::InjectKey(Key::Up, false);
                run(3.0f);
                const float gone = car->GetTransform().Position().z - start;
                EXPECT_LT(car->GetTransform().Position().z - letGo, 1.5f) << "Metres rolled on once let go";
                EXPECT_GT(gone, before + 0.5f) << "Metres gone, against " << before << " for the shorter hold";
                EXPECT_LT(gone, 1.0f + 2.5f * hold) << "Metres gone";
                before = gone;
                car->GetObject().Destroy();
                Frames(1);
            }
        }
}

// Held a little past the parking hold, a car let go of rolled on 1.4 m at 1.6 s and then 3.8 m at 1.7 s and 6.6 m at 2 s
// (the quickest car 9.1 m), so that a parker who held a moment too long ran a car's length past the box. What a car rolls
// on once let go grows with the speed it had, without a step, up to a town pace, where it coasts as before.
TEST_F(DrivingAStockCar, HeldALittleLongerThanToParkACarRollsOnALittleFurtherOnceLetGo)
{
    constexpr float FrameSeconds = 0.05f;
    constexpr float ParkingPace = 5.5f; // Metres per second, about 20 km/h
    const auto run = [](float seconds) {
        for (float gone = 0.0f; gone < seconds - 1e-4f; gone += FrameSeconds)
            FrameLoop::Instance().RunFrame(FrameSeconds);
    };
    for (const std::string id : {"pico", "chevy", "ranger", "vento", "bruno", "strale"})
    {
        float before = 0.0f;
        for (int tenths = 14; tenths <= 24; ++tenths)
        {
            const float hold = 0.1f * static_cast<float>(tenths);
            SCOPED_TRACE(fmt::format("{} held {} s", id, hold));
            const Handle<World::Vehicle> car = Drive(id);
            Input::InjectKey(Key::Up, true);
            run(hold);
            const float letGo = car->GetTransform().Position().z;
            const float speed = car->GetDirSpeed();
            Input::InjectKey(Key::Up, false);
            run(8.0f);
            const float rolled = car->GetTransform().Position().z - letGo;
            EXPECT_LT(car->GetDirSpeed(), 0.3f) << "Metres per second once let go";
            if (tenths > 14 && speed < ParkingPace)
            {
                EXPECT_LT(rolled, before + 1.0f)
                    << "Metres rolled on from " << speed << " m/s, against " << before << " 0.1 s sooner";
            }
            EXPECT_GT(rolled, before - 0.1f) << "Metres rolled on once let go, against " << before << " 0.1 s sooner";
            before = rolled;
            car->GetObject().Destroy();
            Frames(1);
        }
    }
}

// A car or a truck let go of at 37 km/h was still at 25 km/h three seconds later, and ran into the cars that stopped ahead.
// Let go of for a moment, as a player taps Up to keep to a speed, it still rolls on; let go of for longer it slows harder
// and harder, and stands a second later.
TEST_F(DrivingAStockCar, LetGoOfForLongerThanATapEveryCarSlowsForWhatStopsAhead)
{
    for (const std::string id : {"pico", "vento", "ranger", "bruno"})
    {
        SCOPED_TRACE(id);
        const Handle<World::Vehicle> car = Drive(id);
        Keys({Key::Up}, true, 0);
        for (int frame = 0; frame < 800 && car->GetDirSpeed() < 10.2f; ++frame)
            Frames(1);
        Keys({Key::Up}, false, 50);
        EXPECT_GT(car->GetDirSpeed(), 8.5f) << "Metres per second a second after Up was let go";
        Frames(100);
        EXPECT_LT(car->GetDirSpeed(), 5.0f) << "Metres per second three seconds after";
        Frames(50);
        EXPECT_LT(car->GetDirSpeed(), 0.5f) << "Metres per second four seconds after";
        car->GetObject().Destroy();
        Frames(1);
    }
}
}
}

namespace Autoryn::Ui
{
namespace
{
// At a walking pace a car turns so slowly that an S of the arrows, one way and then the other for as long, moves it over
// only a little: what holds it is the car's own lock, and an arrow must give all of it there, as a finger at the end of
// the slider does, so that a car beside its bay can be brought into it with a longer S.
TEST_F(DrivingAStockCar, AtAWalkAnSOfTheArrowsMovesTheCarOverAsFarAsAFingerAtFullLock)
{
    // Metres across after Left, then Right for as long, and degrees off the way the car went, at a speed held by Up.
    const auto across = [&](bool byFinger, float speed, float seconds) {
        const Handle<World::Vehicle> car = Drive("pico");
        Keys({Key::Up}, true, 0);
        for (int frame = 0; frame < 500 && car->GetDirSpeed() < speed; ++frame)
            Frames(1);
        const float from = car->GetTransform().Position().x;
        for (const float side : {0.02f, 0.98f})
        {
            const Key arrow = side < 0.5f ? Key::Left : Key::Right;
            byFinger ? Input::InjectTouch(1, Began, At("SteeringSlider", side)) : Input::InjectKey(arrow, true);
            for (int frame = 0; frame < std::lround(seconds / FrameSeconds); ++frame)
            {
                Input::InjectKey(Key::Up, car->GetDirSpeed() < speed);
                Frames(1);
            }
            byFinger ? Input::InjectTouch(1, Ended, At("SteeringSlider", side)) : Input::InjectKey(arrow, false);
        }
        Keys({Key::Up}, false, 15);
        const std::pair result(from - car->GetTransform().Position().x, DeltaAngle(0.0f, car->GetTransform().EulerAngles().y));
        car->GetObject().Destroy();
        Frames(1);
        return result;
    };
    for (const float speed : {1.0f, 1.5f, 2.0f})
        for (const float seconds : {0.4f, 0.8f, 1.2f})
        {
            SCOPED_TRACE(fmt::format("{} m/s, {} s each way", speed, seconds));
            const auto [byKeys, heading] = across(false, speed, seconds);
            const auto [byFinger, fingerHeading] = across(true, speed, seconds);
            EXPECT_GT(byKeys, 0.9f * byFinger) << "Metres across by keys; by finger " << byFinger;
            EXPECT_LT(std::abs(heading), 3.0f) << "Degrees off the way it went by keys; by finger " << fingerHeading;
            if (seconds >= 1.2f && speed >= 1.5f)
            {
                EXPECT_GT(byKeys, 0.6f) << "Metres across by keys";
            }
        }
}
}
}

namespace Autoryn::Ui
{
namespace
{
/// Says where the running mission's parking places are.
struct ParkingPlaces final : Component, World::IDriftCameraHost
{
    std::vector<Handle<Transform>> MissionParkings() const override { return Places; }
    void WhenMissionCloses(std::function<void()>) override {}

    std::vector<Handle<Transform>> Places;
};

AUTORYN_REGISTER(ParkingPlaces, Component);

// In a street a driver presses Up, lets go to look about and presses again, and looks for the car to roll on between the
// presses; the holds with which a car is parked stopped it at once there, so that presses of 1.2 to 2 s moved it 3 to 6 m
// and one let go of at 20 km/h stood within two seconds. Near a bay, and where no parking place is known, the keys still
// park as they did.
TEST_F(DrivingAStockCar, InAStreetALetGoCarRollsOnAndNearABayTheKeysStillPark)
{
    constexpr float FrameSeconds = 0.05f;
    const auto run = [](float seconds) {
        for (float gone = 0.0f; gone < seconds - 1e-4f; gone += FrameSeconds)
            FrameLoop::Instance().RunFrame(FrameSeconds);
    };
    struct Rolled
    {
        float Gone;  // Metres in all
        float LetGo; // Metres on once let go
    };
    // A hold of Up from a standstill, or with none one from on the move let go of at 20 km/h.
    const auto press = [&](std::optional<float> hold) {
        const Handle<World::Vehicle> car = Drive("pico");
        if (!hold)
            car->VehiclePhysics()->Rigidbody()->SetVelocity({0.0f, 0.0f, 0.6f * 20.0f / 3.6f});
        const float start = car->GetTransform().Position().z;
        Input::InjectKey(Key::Up, true);
        if (hold)
            run(*hold);
        else
            for (int frame = 0; frame < 200 && car->GetDirSpeed() < 20.0f / 3.6f; ++frame)
                FrameLoop::Instance().RunFrame(FrameSeconds);
        const float letGo = car->GetTransform().Position().z;
        Input::InjectKey(Key::Up, false);
        run(8.0f);
        const float end = car->GetTransform().Position().z;
        EXPECT_LT(car->GetDirSpeed(), 0.3f) << "Metres per second once let go";
        car->GetObject().Destroy();
        Frames(1);
        return Rolled{end - start, end - letGo};
    };
    const std::optional<float> presses[] = {0.5f, 1.0f, 1.5f, 2.0f, std::nullopt};
    std::vector<Rolled> unknown;
    for (const std::optional<float> hold : presses)
        unknown.push_back(press(hold));

    // The bay lies 6 m ahead of where the car sets off, or 60 m to the side of the street.
    const Handle<SceneObject> bay = SceneObject::Create("Bay");
    SceneObject::Create("Mission")->AddComponent<ParkingPlaces>()->Places = {&bay->GetTransform()};
    for (const bool nearBay : {true, false})
    {
        bay->GetTransform().SetPosition(nearBay ? Vector3{0.0f, 0.0f, 6.0f} : Vector3{60.0f, 0.0f, 0.0f});
        for (size_t i = 0; i < std::size(presses); ++i)
        {
            SCOPED_TRACE(fmt::format("{}, {}", nearBay ? "near a bay" : "in a street",
                                     presses[i] ? fmt::format("Up held {} s from a standstill", *presses[i])
                                                : std::string("let go at 20 km/h")));
            const Rolled rolled = press(presses[i]);
            if (nearBay)
            {
                EXPECT_NEAR(rolled.Gone, unknown[i].Gone, 0.05f) << "Metres in all, as with no parking place known";
                EXPECT_NEAR(rolled.LetGo, unknown[i].LetGo, 0.05f) << "Metres rolled on, as with none known";
            }
            else if (!presses[i])
            {
                EXPECT_GT(rolled.LetGo, 10.0f) << "Metres rolled on; near a bay " << unknown[i].LetGo;
                EXPECT_LT(rolled.LetGo, 16.0f) << "Metres rolled on";
            }
            else if (*presses[i] >= 1.5f)
            {
                EXPECT_GT(rolled.Gone, 8.0f) << "Metres in all; near a bay " << unknown[i].Gone;
            }
            else
            {
                EXPECT_GE(rolled.Gone, unknown[i].Gone - 0.05f) << "Metres in all, against " << unknown[i].Gone << " near a bay";
            }
        }
    }
}

// The instructor brakes a car to a walking pace where it is to turn and then says so. In a street a car let go of before
// that rolled on after his brakes at that pace for another 2 m into the junction, past where a turn on full lock fits,
// while a newcomer read the call; one let go of at a walking pace stops at once, and so does one braked to it.
TEST_F(DrivingAStockCar, InAStreetACarBrakedToAWalkingPaceStopsAsOneLetGoOfThere)
{
    constexpr float FrameSeconds = 0.05f;
    const Handle<SceneObject> bay = SceneObject::Create("Bay");
    bay->GetTransform().SetPosition({60.0f, 0.0f, 0.0f});
    SceneObject::Create("Mission")->AddComponent<ParkingPlaces>()->Places = {&bay->GetTransform()};
    for (const float kmh : {15.0f, 25.0f})
    {
        SCOPED_TRACE(fmt::format("let go of at {} km/h", kmh));
        const Handle<World::Vehicle> car = Drive("pico");
        Input::InjectKey(Key::Up, true);
        for (int frame = 0; frame < 200 && car->GetDirSpeed() < kmh / 3.6f; ++frame)
            FrameLoop::Instance().RunFrame(FrameSeconds);
        Input::InjectKey(Key::Up, false);
        for (int frame = 0; frame < 10; ++frame)
            FrameLoop::Instance().RunFrame(FrameSeconds);
        ASSERT_GT(car->GetDirSpeed(), 3.0f) << "Metres per second, rolling on half a second after the let-go";
        // As the instructor brakes: a twentieth of the speed each sixtieth of a second, down to 2.3 m/s.
        RigidBody& body = *car->VehiclePhysics()->Rigidbody();
        for (int frame = 0; frame < 100 && SqrMagnitude(body.Velocity()) > 1.5f * 3.6f; ++frame)
        {
            body.SetVelocity(body.Velocity() * std::pow(0.95f, FrameSeconds * 60.0f));
            FrameLoop::Instance().RunFrame(FrameSeconds);
        }
        const float braked = car->GetTransform().Position().z;
        for (int frame = 0; frame < 20; ++frame)
            FrameLoop::Instance().RunFrame(FrameSeconds);
        EXPECT_LT(car->GetDirSpeed(), 0.5f) << "Metres per second, a second after the brakes";
        EXPECT_LT(car->GetTransform().Position().z - braked, 1.0f) << "Metres rolled on after the brakes";
        car->GetObject().Destroy();
        Frames(1);
    }
}
}
}

namespace Autoryn::Ui
{
namespace
{
// In a street the arrows roll a car on once let go of, and a driver who let go one or two lengths short of a red light
// saw it roll on over the line; a pickup let go of after a press of 1.2 to 2.5 s rolled on 6 to 18 m, over the crossing.
// Let go of before a signal that is not green, a car stops short of its line, unless it is let go of so near the line that
// only hard braking would stop it; a green light, or a key held on, lets it go on as anywhere else.
TEST_F(DrivingAStockCar, LetGoOfBeforeARedLightACarStopsShortOfItsLine)
{
    constexpr float FrameSeconds = 0.05f;
    const auto run = [](float seconds) {
        for (float gone = 0.0f; gone < seconds - 1e-4f; gone += FrameSeconds)
            FrameLoop::Instance().RunFrame(FrameSeconds);
    };
    // In a street, with the mission's only bay far off.
    const Handle<SceneObject> bay = SceneObject::Create("Bay");
    bay->GetTransform().SetPosition({600.0f, 0.0f, 0.0f});
    SceneObject::Create("Mission")->AddComponent<ParkingPlaces>()->Places = {&bay->GetTransform()};
    const Handle<World::TrafficLight> signal = _content
                                                   .Spawn(R"({"TrafficLight": {"TrafficLightCollider": "Zone"},
                       "/Zone": {"BoxCollider": {"Size": [3.2, 3, 1], "Center": [0, 1.5, 0.5], "IsTrigger": true}}})")
                                                   ->GetComponent<World::TrafficLight>();
    struct Row
    {
        const char* Car;
        float Hold;      // Seconds of Up from a standstill, or none for a car let go of at 20 km/h
        float LineAhead; // Metres from its front to the line as it is let go of
        bool Stops;      // Short of a light that is not green
    };
    const Row rows[] = {{"bruno", 1.2f, 5.0f, true}, {"bruno", 2.0f, 5.0f, true},  {"bruno", 2.5f, 10.0f, true},
                        {"chevy", 1.5f, 5.0f, true}, {"vento", 0.0f, 5.0f, true},  {"vento", 0.0f, 9.0f, true},
                        {"pico", 0.0f, 12.0f, true}, {"vento", 0.0f, 2.5f, false}, {"bruno", 2.5f, 3.0f, false}};
    for (const Row& row : rows)
        for (const World::TrafficLightState state :
             {World::TrafficLightState::Red, World::TrafficLightState::Yellow, World::TrafficLightState::Green})
        {
            SCOPED_TRACE(fmt::format("{}, {}, let go {} m short of a {} light", row.Car,
                                     row.Hold > 0.0f ? fmt::format("Up held {} s", row.Hold) : "at 20 km/h", row.LineAhead,
                                     EnumName(state)));
            const Handle<World::Vehicle> car = Drive(row.Car);
            const float front = car->VehiclePhysics()->LocalBounds().Max().z;
            signal->SetState(World::TrafficLightState::Green);
            if (row.Hold == 0.0f)
                car->VehiclePhysics()->Rigidbody()->SetVelocity({0.0f, 0.0f, 0.6f * 20.0f / 3.6f});
            Input::InjectKey(Key::Up, true);
            if (row.Hold > 0.0f)
                run(row.Hold);
            else
                for (int frame = 0; frame < 200 && car->GetDirSpeed() < 20.0f / 3.6f; ++frame)
                    FrameLoop::Instance().RunFrame(FrameSeconds);
            const float letGo = car->GetTransform().Position().z + front;
            signal->GetTransform().SetPosition({0.0f, 0.0f, letGo + row.LineAhead});
            signal->SetState(state);
            Input::InjectKey(Key::Up, false);
            run(8.0f);
            const float short_ = letGo + row.LineAhead - (car->GetTransform().Position().z + front);
            EXPECT_LT(car->GetDirSpeed(), 0.3f) << "Metres per second once let go";
            if (state == World::TrafficLightState::Green || !row.Stops)
                EXPECT_LT(short_, -1.0f) << "Metres short of the line, rolling on over it as anywhere";
            else
            {
                EXPECT_GT(short_, 0.2f) << "Metres short of the line";
                EXPECT_LT(short_, 3.0f) << "Metres short of the line: it stops there, not a length before";
            }
            car->GetObject().Destroy();
            Frames(1);
        }

    // A driver who has let go before a red light, and holds Up again while the car rolls on towards it, drives on over the
    // line as anywhere: a key held is never overruled.
    for (const char* name : {"vento", "bruno"})
    {
        SCOPED_TRACE(fmt::format("{}, let go at 20 km/h 9 m short of a red light and then driven on", name));
        const Handle<World::Vehicle> car = Drive(name);
        const float front = car->VehiclePhysics()->LocalBounds().Max().z;
        signal->SetState(World::TrafficLightState::Green);
        car->VehiclePhysics()->Rigidbody()->SetVelocity({0.0f, 0.0f, 0.6f * 20.0f / 3.6f});
        Input::InjectKey(Key::Up, true);
        for (int frame = 0; frame < 200 && car->GetDirSpeed() < 20.0f / 3.6f; ++frame)
            FrameLoop::Instance().RunFrame(FrameSeconds);
        const float line = car->GetTransform().Position().z + front + 9.0f;
        signal->GetTransform().SetPosition({0.0f, 0.0f, line});
        signal->SetState(World::TrafficLightState::Red);
        Input::InjectKey(Key::Up, false);
        run(1.0f);
        ASSERT_LT(car->GetDirSpeed(), 0.9f * 20.0f / 3.6f) << "Metres per second: rolling on as it is let go of";
        Input::InjectKey(Key::Up, true);
        run(2.5f);
        // Held to the signal's pace it would have crept on over the line, 2 to 3 m in that time.
        EXPECT_GT(car->GetTransform().Position().z + front - line, 8.0f) << "Metres over the line, driven on";
        Input::InjectKey(Key::Up, false);
        car->GetObject().Destroy();
        Frames(1);
    }
}
}
}
