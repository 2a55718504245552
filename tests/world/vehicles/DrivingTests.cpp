/*
 * Puts vehicles through simulated drives and compares where they end up, how fast, and with which
 * forces, lights and signals. The Driving tests run one scenario after another on six cars tuned
 * from the configuration, while the Handling tests pin down single rules of the two wheel models.
 * A typical test sets throttle, steering or body velocity, lets Simulate advance the clock, and
 * reads the result back from the vehicle or its physics component. Throttle and steering stay in
 * force while time runs, so the phases of a test build on each other and their order matters.
 * TestVehicles supplies the ground, the spawning and the clock.
 */
#include "platform/physics/Joint.h"
#include "platform/serial/Json.h"
#include "world/support/TestVehicles.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/cargo/CargoPlatform.h"
#include "world/vehicles/physics/OilVehicleModifier.h"
#include "world/vehicles/physics/WheelVehiclePhysicsNative.h"
#include "world/vehicles/physics/WheelVehiclePhysicsWP7.h"

#include <gmock/gmock.h>

namespace Autoryn::World
{
namespace
{
/// A vehicle of the garage, tuned as the configuration has it before any upgrade.
Handle<Vehicle> SpawnStock(const std::string& id)
{
    // An id has to match twice: a row of the configuration by its car_id, and a prefab of the same
    // name. The prefab brings the shape and the wheels, the row overwrites the tuning.
    const Json cars = Json::ParseContent(*Resources::ReadFile("config/cars.json"), "cars");
    const Json& row = *std::ranges::find(cars.Items(), id, [](const Json& car) { return car.GetString("car_id"); });
    const auto model = Instantiate(Resources::RequireTemplate("Prefabs/Vehicles/" + id))->GetComponent<WheelVehiclePhysicsWP7>();
    model->SetMass(row["mass"].AsFloat());
    model->SetMaxSpeed(row["max_speed"].AsFloat());
    model->SetEnginePower(row["engine_power"].AsFloat());
    model->SetBaseMaxSteerAngle(row["max_steer_angle"].AsFloat());
    model->SetWheelSpringDistance(row["wheel_spring_distance"].AsFloat());
    model->SetWheelSpringForce(row["wheel_spring_force"].AsFloat());
    model->SetWheelSpringDamper(row["wheel_spring_damper"].AsFloat());
    model->BreakingForceMultiplier = row["breaking_force"].AsFloat();
    // Placing comes after the tuning because the ride height depends on the spring distance set
    // above. Done earlier, the car would be stood up for the prefab's springs and would bounce
    // once time runs.
    model->PlaceOnGround();
    return model->GetComponent<Vehicle>();
}

// GoogleTest builds a new fixture for every test and parameter, so each test begins with a freshly
// tuned car at rest and inherits no speed, grip or steering from another.
class Driving : public testing::TestWithParam<std::string>, protected Testing::TestVehicles
{
protected:
    Vector3 Position() const { return _model->Rigidbody()->Position(); }
    // Starts a run at speed without waiting for the engine. Half a second lets the springs settle,
    // then the velocity is set along the car's heading and the throttle to the same share of the
    // top speed, so that the engine roughly keeps what was given. With a top speed of 20,
    // Cruise(11) sets a throttle of 0.55.
    void Cruise(float speed)
    {
        Simulate(0.5f);
        _model->Rigidbody()->SetVelocity(_model->GetDirection() * speed);
        _car->Accelerate(speed / _model->MaxSpeed());
    }

    // The order of these two members matters: initialisers run in order of declaration, and the
    // model is looked up on the car. The base class is built before both, so the world exists when
    // the car is spawned.
    Handle<Vehicle> _car = SpawnStock(GetParam());
    Handle<WheelVehiclePhysicsWP7> _model = _car->GetComponent<WheelVehiclePhysicsWP7>();
};

// The strings serve as car_id and as prefab name at once. Every TEST_P below runs once for each of
// them, so a new car is covered by adding its id here.
INSTANTIATE_TEST_SUITE_P(, Driving, testing::Values("pico", "chevy", "ranger", "vento", "bruno", "strale"));

// Rest is judged over 25 steps of 0.02 s, half a second, because a car that trembles on its
// springs can look still at a single instant. Linear and angular speed are summed, so neither may
// hide behind the other.
TEST_P(Driving, SettlesWithoutJitterAndHoldsOnASlope)
{
    Simulate(5.0f);
    EXPECT_NEAR(Position().y, 0.0f, 0.05f);
    for (int step = 0; step < 25; ++step)
    {
        Simulate(0.02f);
        ASSERT_LT(Magnitude(_car->GetSpeed()) + Magnitude(_model->Rigidbody()->AngularVelocity()), 0.005f);
    }

    // The ground is tilted by the arctangent of 0.1, about 5.7 degrees, a slope of one in ten
    // along the car's length. The car takes the same rotation below, so that it stands square on
    // the slope instead of dropping onto two wheels.
    Ground->GetTransform().SetEulerAngles({std::atan(0.1f) * RadiansToDegrees, 0, 0});
    _car->MoveTO({}, Ground->GetTransform().Rotation());
    Simulate(4.0f);
    const Vector3 parked = Position();
    // Four seconds are granted for settling before the place is noted. After that, 5 cm in ten
    // seconds is all the creep allowed, an average of 5 mm/s.
    Simulate(10.0f);
    EXPECT_LT(Distance(Position(), parked), 0.05f);
}

TEST_P(Driving, NearsItsTopSpeedStopsAndReverses)
{
    _car->Accelerate(1.0f);
    Simulate(30.0f);
    EXPECT_GT(_car->GetDirSpeed(), 0.75f * _model->MaxSpeed());
    EXPECT_LE(_car->GetDirSpeed(), _model->MaxSpeed());
    EXPECT_LT(std::abs(Position().x), 1.0f);

    // The listener is connected only now, after the run up to speed, so that wear from pulling
    // away does not count against the coasting that follows.
    float burned = 0.0f;
    Connection tyres = _car->TiresBurned.Connect([&](float seconds) { burned += seconds; });
    _car->Accelerate(0.0f);
    // The stop lights are read half a second into the coasting, while the car still rolls. The
    // remaining 4.5 s bring it to rest, which the reversing below relies on.
    Simulate(0.5f);
    EXPECT_TRUE(_model->StopLights->IsActiveSelf());
    Simulate(4.5f);
    EXPECT_NEAR(_car->GetDirSpeed(), 0.0f, 0.02f);
    EXPECT_EQ(burned, 0.0f) << "coasting to a stop is no slide";
    tyres.Disconnect();

    // From a standstill a negative throttle means reverse, not braking, hence rear lights on and
    // stop lights off. Reverse tops out near 0.45 of the forward maximum: with a top speed of 20
    // the accepted range is -7.8 to -10.2.
    _car->Accelerate(-1.0f);
    Simulate(15.0f);
    EXPECT_NEAR(_car->GetDirSpeed(), -0.45f * _model->MaxSpeed(), 0.06f * _model->MaxSpeed());
    EXPECT_TRUE(_model->RearLights->IsActiveSelf());
    EXPECT_FALSE(_model->StopLights->IsActiveSelf());
}

TEST_P(Driving, TurnsRightAtFullLockWithoutRolling)
{
    Cruise(_model->MaxSpeed() * 0.9f);
    _car->Steer(1.0f);
    Simulate(0.6f);
    // A heading with x above 0.2 has turned more than about 11.5 degrees to the right of straight
    // ahead. It is read after only 0.6 s, before the car can have come round in a full circle.
    EXPECT_GT(_model->GetDirection().x, 0.2f);
    for (int step = 0; step < 400; ++step)
    {
        Simulate(0.02f);
        // Checked at every step for eight seconds, as a car may tip and fall back between two
        // distant samples. An upward share of 0.95 allows a lean of about 18 degrees.
        ASSERT_GT(_car->GetTransform().Up().y, 0.95f);
    }
}

TEST_P(Driving, DriftsOnTheHandbrake)
{
    // Returns the widest angle between where the car moves and where it points during 1.5 s of
    // turning. Both runs start from the same place and speed, so the handbrake is the only input
    // that differs. Speeds of 2 m/s and below are left out: the direction of so slow a motion says
    // little, and a car almost at rest could report a huge angle.
    const auto widestSlide = [&](bool handbrake) {
        _car->MoveTO({}, {});
        Cruise(11.0f);
        _car->Steer(0.5f);
        _car->SetHandbrake(handbrake);
        float widest = 0.0f;
        for (int step = 0; step < 75; ++step)
        {
            Simulate(0.02f);
            if (Magnitude(_car->GetSpeed()) > 2.0f)
                widest = std::max(widest, Angle(_car->GetSpeed(), _model->GetDirection()));
        }
        return widest;
    };
    // The run without the handbrake goes first, because grip lost to the handbrake returns slowly
    // and would spoil the comparison. The wear listener is connected between the two, so it counts
    // the handbrake run alone.
    const float gripping = widestSlide(false);
    float burned = 0.0f;
    const Connection tyres = _car->TiresBurned.Connect([&](float seconds) { burned += seconds; });
    EXPECT_GT(widestSlide(true), gripping + 10.0f);
    EXPECT_GT(burned, 0.4f);
}

TEST_P(Driving, MountsAKerb)
{
    // The block is centred 55 m ahead and 100 m long, so its edge stands 5 m in front of the
    // origin. Its top is at 0.075 + 0.15 / 2 = 0.15 m, the height at which the car is expected
    // once it is up.
    AddBlock({0, 0.075f, 55}, {20, 0.15f, 100});
    _car->Accelerate(0.4f);
    Simulate(10.0f);
    EXPECT_GT(Position().z, 9.0f);
    EXPECT_NEAR(Position().y, 0.15f, 0.05f);
    EXPECT_GT(_model->GetDirection().z, 0.99f);
}

TEST_P(Driving, KnocksAConeOverAndLeavesItBehindWithoutClimbingIt)
{
    // As a mission puts them out: asleep, anywhere across the car's way, met at a creep and at a run. A cone that stood
    // up against the bumper was pushed along the whole way, a newcomer's car carrying one for forty metres.
    for (const float side : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f})
        for (const float throttle : {0.15f, 0.3f, 0.6f})
        {
            SCOPED_TRACE(fmt::format("{} m aside, throttle {}", side, throttle));
            _car->MoveTO({}, {});
            _car->Accelerate(0.0f);
            const Handle<SceneObject> cone = Instantiate(Resources::RequireTemplate("Prefabs/Props/Cone"));
            cone->GetTransform().SetPosition({side, 0.0f, 6.0f});
            Simulate(0.5f);
            // The cone is put to sleep only after half a second of settling, so that the car meets
            // a resting body and its touch has to wake it.
            cone->GetComponent<RigidBody>()->Sleep();
            _car->Accelerate(throttle);
            float highest = 0.0f;
            float farthest = 0.0f;
            // The step limit is 2000 * 0.02 = 40 s. A car that gets stuck on the cone leaves the
            // loop by that limit and fails the distance check below instead of running on for
            // ever.
            for (int step = 0; step < 2000 && Position().z < 30.0f; ++step)
            {
                Simulate(0.02f);
                highest = std::max(highest, Position().y);
                // Measured from the cone's starting place at z = 6 and kept as a maximum, so a
                // cone that was carried far and then rolled back still counts as carried.
                farthest = std::max(farthest, cone->GetTransform().Position().z - 6.0f);
            }
            EXPECT_GT(Position().z, 30.0f);
            EXPECT_LT(highest, 0.1f);
            EXPECT_LT(farthest, 5.0f) << "metres that the cone was carried";
            EXPECT_LT(cone->GetTransform().Position().z, Position().z) << "the cone is behind the car";
            EXPECT_LT(std::abs(_model->GetDirection().x), 0.05f) << "the car kept its course";
            // Each of the fifteen runs puts out its own cone; one left lying would be in the way
            // of the next.
            cone->Destroy();
        }
}

// The caravan rolls on wheel colliders.
TEST_P(Driving, TowsATrailerForwardsAndBackwards)
{
    // The caravan starts 9 m behind and turned by 20 degrees. Coupling has to keep that angle,
    // which the check after AttachToTractor shows, and the drive then has to pull it straight.
    const auto trailer = Instantiate(Resources::RequireTemplate("Prefabs/Towed/Caravan"), {0, 0, -9}, FromEuler(0, 20, 0))
                             ->GetComponent<WheelVehiclePhysicsNative>();
    const auto hitchGap = [&] { return Distance(trailer->AttachPoint->Position(), _model->AttachTrailerPoint->Position()); };
    Simulate(1.0f);
    trailer->AttachToTractor(_car->VehiclePhysics(), true, true);
    EXPECT_NEAR(trailer->GetTransform().EulerAngles().y, 20.0f, 1.0f);
    EXPECT_FALSE(trailer->Pillar->IsEnabled());

    // Pull away, ease off, turn, pull straight again, coast to a stop, reverse. Each phase takes
    // over the speed and hitch angle of the one before. Only the first row names its type: the
    // braced rows are converted to the type deduced from it.
    for (const auto& [throttle, steer, seconds] : {std::tuple(1.0f, 0.0f, 5.0f),
                                                   {0.4f, 0.0f, 3.0f},
                                                   {0.4f, 0.7f, 6.0f},
                                                   {1.0f, 0.0f, 5.0f},
                                                   {0.0f, 0.0f, 4.0f},
                                                   {-0.5f, 0.0f, 2.0f}})
    {
        _car->Accelerate(throttle);
        _car->Steer(steer);
        Simulate(seconds);
        // An assertion rather than an expectation, since the measurements after a lost coupling
        // would describe two separate vehicles.
        ASSERT_TRUE(trailer->IsAttachedAsTrailer());
        EXPECT_LT(hitchGap(), 0.1f);
        EXPECT_GT(trailer->GetTransform().Up().y, 0.97f);
    }
    EXPECT_LT(trailer->GetDirSpeed(), -1.0f);
    // Reversing tends to fold a trailer against its tractor; less than 20 degrees between the two
    // means that it has not jackknifed.
    EXPECT_LT(Angle(trailer->GetDirection(), _car->GetTransform().Forward()), 20.0f);

    // Restoring the tractor has to bring the trailer along: it must still be coupled and lie
    // within 9 m of the origin, the distance at which it was first put out.
    _car->Restore();
    Simulate(1.0f);
    EXPECT_TRUE(trailer->IsAttachedAsTrailer());
    EXPECT_LT(Magnitude(trailer->GetTransform().Position()), 9.0f);
}

class Handling : public testing::Test, protected Testing::TestVehicles
{
protected:
    static Handle<WheelVehiclePhysicsWP7> ModelOf(const Handle<Vehicle>& vehicle)
    {
        return vehicle->GetComponent<WheelVehiclePhysicsWP7>();
    }
};

TEST_F(Handling, IsTheSameAtThirtyAndSixtyFramesASecond)
{
    // Plays the same nine seconds of input, three per steering value, at the given frame rate and
    // returns where the car ended. DestroyNow removes the car at once, so the second run does not
    // spawn into the first.
    const auto drive = [](float framesPerSecond) {
        const auto car = Spawn("Car");
        for (const float steer : {0.0f, 0.6f, -1.0f})
        {
            car->Accelerate(1.0f);
            car->Steer(steer);
            FrameLoop::Instance().RunFor(3.0f, framesPerSecond);
        }
        const Vector3 end = car->VehiclePhysics()->Rigidbody()->Position();
        car->GetObject().DestroyNow();
        return end;
    };
    const Vector3 slow = drive(30.0f);
    // Guards the comparison below: two cars that never moved would also agree to within 2 cm.
    EXPECT_GT(Magnitude(slow), 5.0f);
    EXPECT_LT(Distance(drive(60.0f), slow), 0.02f);
}

TEST_F(Handling, PlacingStandsTheWheelsOnGroundWithinSevenMetresBelow)
{
    const auto car = ModelOf(Spawn("Car"));
    car->GetTransform().SetPosition({0, 5, 0});
    car->PlaceOnGround();
    EXPECT_NEAR(car->GetLowestPoint().y, 0.0f, 1e-4f);
    // A placed car rests with its springs at the travel divided by 1.8: a spring distance of 0.36
    // gives 0.2. The visible wheel must hang at that same distance from its mount, or it would
    // jump in the first simulated frame.
    EXPECT_FLOAT_EQ(car->Wheels.front().LastDistance, car->WheelSpringDistance() / 1.8f);
    const Vector3 mount = car->GetTransform().TransformPoint(car->Wheels.front().LocalPosition);
    EXPECT_NEAR(Distance(car->Wheels.front().WheelTransform->Position(), mount), car->WheelSpringDistance() / 1.8f, 1e-4f);

    // Just beyond the reach of the search. Finding no ground, PlaceOnGround leaves the height
    // exactly as it was.
    car->GetTransform().SetPosition({0, 7.5f, 0});
    car->PlaceOnGround();
    EXPECT_EQ(car->GetTransform().Position().y, 7.5f);
}

TEST_F(Handling, UnworkableTuningIsRefused)
{
    const auto model = ModelOf(Spawn("Car"));
    model->SetMass(0.0f);
    model->SetMaxSpeed(3.0f);
    model->SetWheelSpringDistance(0.0f);
    model->SetWheelSpringForce(0.0f);
    // NAN needs its own case because every ordered comparison with it is false, so a plain test
    // for values below zero would let it through.
    model->SetWheelSpringDamper(NAN);
    model->Accelerate(1.0f);
    Simulate(3.0f);
    // More than 6 m/s also proves that the limit of 3 set above was refused, and that the zero
    // springs did not stop the car from driving.
    EXPECT_GT(model->GetDirSpeed(), 6.0f);
    EXPECT_EQ(model->Rigidbody()->Mass(), 1500.0f);
}

TEST_F(Handling, TheThrottleIsHeldWhileTheAutomaticBrakesAreOff)
{
    const auto car = Spawn("Car");
    car->Accelerate(0.5f);
    Simulate(8.0f);
    car->SetAutoBreaks(false);
    car->Accelerate(0.0f);
    Simulate(4.0f);
    // Four seconds after the throttle went to zero the car still keeps the speed of half throttle.
    // With the automatic brakes on, a zero would have slowed it, as the coasting tests show.
    EXPECT_NEAR(car->GetDirSpeed(), 6.4f, 0.3f);
}

// Sliding 5 m/s forwards and 1 m/s sideways: every rolling force is at its limit, and no side force is. Only the wheels held
// against the motion skid: rolling to rest with no throttle is not a slide.
TEST_F(Handling, EachWheelRollsFreeBrakesOrLocksByThrottleAndHandbrake)
{
    const auto car = Spawn("Car");
    const auto model = ModelOf(car);
    const float mass = model->Mass();
    // Forces are compared as shares of these two amounts, so the rows hold for other tunings too.
    // With a mass of 1500, a FrictionMul of 3 and a MaxFriction of 2, sideGrip is 4500 and
    // rollingLimit 9000 times the braking multiplier.
    const float rollingLimit = model->MaxFriction * mass * model->FrictionMul * model->BreakingForceMultiplier;
    const float sideGrip = mass * model->FrictionMul;
    struct Row
    {
        float Throttle;
        bool Handbrake;
        float Front, Rear; // Shares of the rolling limit
        float RearSideGrip;
        // Tells whether two wheels list an acceleration force. They do so even at zero or negative
        // throttle; the handbrake is what removes it.
        bool Driven;
        bool Skids;
    };
    // The handbrake comes last: its grip limits creep back only slowly.
    for (const Row& row : {Row{0.0f, false, 1, 1, 1, true, false}, Row{-1.0f, false, 2, 2, 1, true, true},
                           Row{1.0f, false, 0, 0, 1, true, false}, Row{1.0f, true, 4, 0, 0.3f, false, true}})
    {
        car->MoveTO({}, {});
        Simulate(1.0f);
        model->Rigidbody()->SetVelocity({1, 0, 5});
        car->Accelerate(row.Throttle);
        car->SetHandbrake(row.Handbrake);
        // A single step, so that the forces belong to the velocity just set and friction has had
        // no time to change it.
        Simulate(0.02f);

        std::vector<float> rolling, side;
        int driven = 0, holding = 0;
        for (const auto& [force, position, label] : model->Forces())
        {
            // Friction points against the motion along +x and +z, so the signs are turned to make
            // the shares positive. The forces are expected in the order of the wheels, which
            // ElementsAre depends on.
            if (label == "WheelBreakingFriction")
                rolling.push_back(-force.z / rollingLimit);
            else if (label == "WheelOrthoFriction")
                side.push_back(-force.x / sideGrip);
            driven += label == "WheelAcceleration";
            holding += label == "WheelStaticFriction";
        }
        // Wheels in the template's order: front left, front right, rear left, rear right.
        const auto near = [](float share) { return testing::FloatNear(share, 0.03f); };
        EXPECT_THAT(rolling, testing::ElementsAre(near(row.Front), near(row.Front), near(row.Rear), near(row.Rear)))
            << row.Throttle << (row.Handbrake ? " on the handbrake" : "");
        EXPECT_THAT(side, testing::ElementsAre(near(1), near(1), near(row.RearSideGrip), near(row.RearSideGrip)));
        EXPECT_EQ(driven, row.Driven ? 2 : 0);
        EXPECT_EQ(holding, row.Handbrake ? 0 : 4);
        EXPECT_THAT(model->Wheels, testing::Each(testing::Field(&Wheel::InDrift, row.Skids)));
    }
}

// Rolling friction is at its limit whenever the car goes faster than that limit, but only a wheel held against its motion
// skids there: a car that coasts neither plays the skid nor wears its tyres, and one that brakes hard does both.
TEST_F(Handling, LettingGoOfTheThrottleAtSpeedIsNoSkid)
{
    const auto car = Spawn("Car");
    const auto model = ModelOf(car);
    float burned = 0.0f;
    const Connection counted = car->TiresBurned.Connect([&](float seconds) { burned += seconds; });
    for (const auto& [throttle, skids] : {std::pair(0.0f, false), {-1.0f, true}})
    {
        car->MoveTO({}, {});
        Simulate(1.0f);
        model->Rigidbody()->SetVelocity({0, 0, 10});
        car->Accelerate(throttle);
        // Cleared after the second of settling, so that neither the previous round nor the move
        // back counts.
        burned = 0.0f;
        bool skidded = false;
        for (int step = 0; step < 25; ++step)
        {
            Simulate(0.02f);
            skidded |= model->IsAnyWheelInDrift();
        }
        EXPECT_LT(model->GetDirSpeed(), 9.5f) << throttle;
        if (!skids)
        {
            // While the speed is above MaxFriction the rolling force stays at its limit, the very
            // state that must not be taken for a skid. Braking may go below it, so only the
            // coasting round is held to this.
            EXPECT_GT(model->GetDirSpeed(), model->MaxFriction) << "still above the limit";
        }
        EXPECT_EQ(skidded, skids) << throttle;
        EXPECT_EQ(burned > 0.0f, skids) << throttle;
    }
}

TEST_F(Handling, TheShadowLiesUnderTheCarAndFadesInTheAir)
{
    const auto car = Spawn("Car", {5, 0, 5}, 90.0f);
    const auto model = ModelOf(car);
    Simulate(1.0f);
    EXPECT_LT(Distance(model->Shadow->GetTransform().Position(), {5, 0.2f, 5}), 0.05f);
    EXPECT_GT(model->Shadow->GetTransform().Up().y, 0.99f);

    // From 60 m up the car is still falling when the last check comes: at 9.81 m/s² it drops about
    // 21 m in those two seconds. So it must right itself from a tilt of 30 and 20 degrees without
    // touching anything.
    car->GetTransform().SetPose({0, 60, 0}, FromEuler(30, 0, 20));
    model->StartRoutine(model->StabilizeInAir());
    Simulate(0.26f);
    EXPECT_EQ(model->ShadowAlpha(), 1.0f);
    // With no wheel on the ground there is nothing to push against, so the list of forces must be
    // empty rather than hold those of the last contact.
    EXPECT_TRUE(model->Forces().empty());
    Simulate(1.8f);
    EXPECT_FALSE(model->Shadow->IsActiveSelf());
    EXPECT_GT(car->GetTransform().Up().y, 0.99f);
}

TEST_F(Handling, OilLastsUntilItsTimeRunsOutOrTheCarIsMoved)
{
    const auto car = Spawn("Car");
    for (const bool moved : {false, true})
    {
        car->GetObject().AddComponent<OilVehicleModifier>()->Init(nullptr, 1.0f, 0.5f, 1.0f);
        Simulate(0.9f);
        EXPECT_EQ(ModelOf(car)->FrictionMul, 0.5f);
        // The oil lasts one second. Waiting reaches 1.1 s and lets it run out, while the other
        // round moves the car at 0.9 s, when only the move can have ended it. Both must give back
        // the grip the car had before.
        moved ? car->MoveTO({}, {}) : Simulate(0.2f);
        EXPECT_EQ(ModelOf(car)->FrictionMul, 3.0f);
        EXPECT_EQ(ModelOf(car)->MaxFriction, 2.0f);
    }
}

TEST_F(Handling, TheWheelColliderModelDrivesSteersAndBrakes)
{
    const auto car = Spawn("ColliderCar");
    Simulate(3.0f);
    EXPECT_LT(Magnitude(car->GetSpeed()), 0.05f);
    car->Accelerate(0.5f);
    Simulate(3.0f);
    EXPECT_GT(car->GetDirSpeed(), 6.0f);
    // Little throttle while turning, as this model steers less at speed. Every stage starts from
    // the speed the previous one left, and the stop checked below is what makes the final negative
    // throttle a reverse.
    car->Accelerate(0.05f);
    car->Steer(0.3f);
    Simulate(1.0f);
    EXPECT_GT(car->GetTransform().Forward().x, 0.3f);
    car->Steer(0.0f);
    car->Accelerate(0.0f);
    Simulate(6.0f);
    EXPECT_LT(Magnitude(car->GetSpeed()), 0.05f);
    car->Accelerate(-1.0f);
    Simulate(2.0f);
    EXPECT_LT(car->GetDirSpeed(), -2.0f);
    EXPECT_GT(car->GetTransform().Up().y, 0.99f);
}

TEST_F(Handling, TheWheelColliderModelLocksItsRearWheelsOnTheHandbrakeAndSteersLessWhenFast)
{
    const auto car = Spawn("ColliderCar");
    const auto model = car->GetComponent<WheelVehiclePhysicsNative>();
    // The full lock of 45 degrees holds up to 3 m/s at least and is halved from 13 m/s on. In
    // between it shrinks with speed: at 8 m/s the factor is 0.825, and 45 * 0.825 = 37.125.
    for (const auto& [speed, angle] : {std::pair(0.0f, 45.0f), {3.0f, 45.0f}, {8.0f, 37.125f}, {13.0f, 22.5f}, {20.0f, 22.5f}})
    {
        model->Rigidbody()->SetVelocity({0, 0, speed});
        EXPECT_NEAR(model->GetEffectiveWheelAngle(45.0f), angle, 1e-3f) << speed;
    }

    // The table above left the body at 20 m/s, so it is stopped and allowed to settle before the
    // real drive.
    model->Rigidbody()->SetVelocity({});
    Simulate(1.0f);
    car->Accelerate(0.5f);
    Simulate(2.0f);
    const float cruising = car->GetDirSpeed();
    ASSERT_GT(cruising, 4.0f);
    // The throttle stays at one half all the while, so the car comes to rest because the handbrake
    // wins over the engine. Wheels 2 and 3 are the rear pair.
    car->SetHandbrake(true);
    Simulate(0.3f);
    EXPECT_TRUE(model->Wheels[2].InDrift && model->Wheels[3].InDrift);
    EXPECT_FALSE(model->Wheels[0].InDrift);
    EXPECT_LT(car->GetDirSpeed(), cruising - 0.5f);
    Simulate(4.0f);
    EXPECT_LT(Magnitude(car->GetSpeed()), 0.1f);

    // Measured as if the car stood straight, around a centre in its own space.
    car->MoveTO({5, 0, 5}, FromEuler(0, 90, 0));
    const Bounds bounds = model->CalculateBoundsIncWheels();
    EXPECT_NEAR(bounds.Size().z, 2.6f, 1e-3f);
    EXPECT_NEAR(bounds.Size().x, 1.6f, 1e-3f);
    EXPECT_LT(Magnitude(ToXZ(bounds.Center)), 1e-3f);
    // Measuring must not leave a trace: the car keeps its turn of 90 degrees although the bounds
    // are given as if it had none.
    EXPECT_NEAR(car->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(Handling, TrailersChainBehindThePlayerAndBreakLoose)
{
    SetCurrentPlayerVehicle(Spawn("Car"));
    const auto car = ModelOf(CurrentPlayerVehicle());
    const auto first = ModelOf(Spawn("Trailer", {9, 0, 0}));
    const auto second = ModelOf(Spawn("Trailer", {18, 0, 0}));
    std::string trace;
    Connections connections;
    connections += first->TrailerAttached.Connect([&] { trace += "attached "; });
    connections += first->TrailerDetached.Connect([&] { trace += "detached "; });
    // Tells which tractor the broken joint reports: anything but the first trailer would show as a
    // question mark in the trace.
    connections +=
        second->JointBroken.Connect([&](const auto&, const auto& tractor) { trace += tractor == first ? "broken" : "?"; });

    // With no tractor given, a trailer couples to the end of the player's train: the first to the
    // car, the second to the first. Hence the total length of one car and two trailers.
    first->AttachToTractor(nullptr, false, false);
    second->AttachToTractor(nullptr, false, true);
    EXPECT_EQ(second->AttachedAsTrailerTo(), first);
    EXPECT_FLOAT_EQ(car->LengthWithTrailers(), car->Length() + 2.0f * first->Length());
    EXPECT_THAT([&] { first->AttachToTractor(car, false, false); },
                testing::ThrowsMessage<std::exception>("Trailer already attached!"));
    // The car already pulls this trailer, so coupling it behind would close the train into a ring.
    EXPECT_THROW(car->AttachToTractor(first, false, false), std::exception);

    Simulate(1.0f);
    second->Rigidbody()->SetVelocity({0, 0, -15});
    Simulate(0.5f);
    // The trace fixes the order too: the tractor hears of the lost trailer before the trailer
    // reports its broken joint. The attempts refused above must not have raised anything.
    EXPECT_EQ(trace, "attached detached broken");
    EXPECT_FALSE(second->GetComponent<Joint>());
    EXPECT_TRUE(second->Pillar->IsEnabled());

    // Losing the tractor altogether must uncouple the trailer as well, without a joint left that
    // ties it to a body that is gone.
    car->GetObject().Destroy();
    Simulate(0.1f);
    EXPECT_FALSE(first->IsAttachedAsTrailer() || first->GetComponent<Joint>());
}

TEST_F(Handling, APickupKeepsItsLoadThroughTown)
{
    // The box's lives label is the interface's: a stand-in takes its place (the cargo tests' stub).
    Content.Write("ui/world.json", R"({"templates": {"Label": {"LabelStub": true}}})");
    for (const bool container : {false, true})
    {
        const auto truck = SpawnStock("ranger");
        const auto load = Instantiate(Resources::RequireTemplate(container ? "Prefabs/Towed/Container" : "Prefabs/Cargo/Box"));
        if (container)
            load->GetComponent<WheelVehiclePhysicsWP7>()->AttachContainer(truck->VehiclePhysics());
        else
            truck->GetComponent<CargoPlatform>()->AddPhysicsCargo(load->GetComponent<Cargo>(), true, 1.0f);

        for (const auto& [throttle, steer] : {std::pair(1.0f, 0.0f), {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}})
        {
            truck->Accelerate(throttle);
            truck->Steer(steer);
            Simulate(4.0f);
        }
        // The load is compared in the truck's own space, so the route driven does not matter. A
        // container is coupled and may shift by 0.1 m; a loose box may slide up to 1.1 m and still
        // count as aboard.
        const Vector3 place = truck->GetTransform().InverseTransformPoint(load->GetTransform().Position());
        EXPECT_LT(Distance(place, truck->GetComponent<CargoPlatform>()->Shift), container ? 0.1f : 1.1f);
        EXPECT_GT(Magnitude(truck->CachedPosition()), 40.0f);
        EXPECT_LT(Magnitude(truck->GetSpeed()), 0.05f);
        // Both go at once, so that the next round's truck starts on empty ground.
        truck->GetObject().DestroyNow();
        load->DestroyNow();
    }
}

TEST_F(Handling, DisablingAContainerLeavesItsHoldersTrailerCoupled)
{
    const auto car = ModelOf(Spawn("Car"));
    const auto trailer = ModelOf(Spawn("Trailer", {9, 0, 0}));
    const auto container = ModelOf(Spawn("Trailer", {18, 0, 0}));
    trailer->AttachToTractor(car, false, true);
    container->AttachContainer(car);
    // No time has been simulated yet, so AttachContainer itself must have moved the container to
    // its mount.
    EXPECT_LT(Distance(container->AttachPoint->Position(), car->AttachContainerPoint->Position()), 1e-4f);

    container->GetObject().SetActive(false);
    // The car holds a trailer and a container side by side, and disabling the container may clear
    // its own place only.
    EXPECT_EQ(car->AttachedTrailer(), trailer);
    EXPECT_FALSE(car->AttachedContainer() || container->IsAttachedAsTrailer());
}
}
}
