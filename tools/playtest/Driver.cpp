/*
 * Drives the player's vehicle by pressing keys, frame by frame. Step is the hub: it turns a wanted
 * curvature and speed into arrow keys, runs one frame and throws Interrupted when the drive can't
 * go on; Pursue, Stop and Follow all move the car through it. Manoeuvre plans a path around what
 * IsBlocked reports, cuts it where the direction changes and gives each leg to Follow, which
 * watches the traffic through FreeDistance. Poses lie on the rear axle, so distances to the car's
 * ends need _shape.
 */
#include "../tools/playtest/Driver.h"

#include "platform/base/Error.h"
#include "platform/base/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Scene.h"
#include "playtest/Observer.h"
#include "world/engine/objects/AutomaticGate.h"
#include "world/traffic/Crossroad.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/cargo/Cargo.h"

namespace Autoryn::Playtest
{
using namespace World;

namespace
{
constexpr double MaxDriveSeconds = 600.0;
constexpr float ManoeuvreSpeed = 2.2f; // m/s
constexpr float HurriedManoeuvreSpeed = 3.0f;
constexpr float OverSpeed = 0.3f; // m/s over the wanted speed at which it brakes
constexpr float UsualPace = 40.0f / 3.6f;
// The fourth plan that fails ends the drive; a plan that succeeds in between does not reset the
// count.
constexpr int MaxFailedPlans = 3;
constexpr float CellSize = 0.25f;
constexpr float MaxTrafficWait = 15.0f; // Seconds in one leg of a manoeuvre
constexpr float ContactReach = 0.3f;    // Metres beyond the car's end

Vector2 Flat(const Vector3& vector)
{
    return {vector.x, vector.z};
}

// True for the player's vehicle and for a trailer hitched directly to it. A part with no vehicle
// above it belongs to neither.
bool BelongsTo(const Component& part, const Handle<Vehicle>& player)
{
    const Handle<Vehicle> owner = part.GetComponentInParent<Vehicle>();
    return owner && (owner == player || owner->VehiclePhysics()->AttachedAsTrailerTo() == player->VehiclePhysics());
}
}

Driver::Driver(Session& session)
    : _session(session), _vehicle(CurrentPlayerVehicle()), _deadline(session.Now() + MaxDriveSeconds),
      _manoeuvreSpeed(ManoeuvreSpeed)
{
    if (!_vehicle)
        Fail("the player has no vehicle");
    const IVehiclePhysics& physics = *_vehicle->VehiclePhysics();
    const auto [rear, front] =
        std::ranges::minmax_element(physics.Wheels, {}, [](const Wheel& wheel) { return wheel.LocalPosition.z; });
    _rearAxle = rear->LocalPosition.z;
    _wheelbase = front->LocalPosition.z - _rearAxle;
    const Bounds bounds = physics.LocalBounds();
    // Plans leave a part of the steering for corrections.
    const float radius = 1.2f * _wheelbase / std::tan(glm::radians(physics.BaseMaxSteerAngle()));
    // Front and rear are measured from the rear axle, not from the car's middle: bounds from -2.2
    // to 2.3 with the axle at -1.3 give 3.6 to the front and 0.9 to the rear.
    _shape = {bounds.Max().z - _rearAxle, _rearAxle - bounds.Min().z, bounds.Size().x / 2.0f, radius};
}

// Runs as well when Interrupted or a failure unwinds the drive, so that no arrow key stays down
// afterwards.
Driver::~Driver()
{
    for (const Key key : {Key::Left, Key::Right, Key::Up, Key::Down})
        _session.SetKey(key, false);
}

void Driver::SetPace(float pace)
{
    _isHurried = pace > UsualPace + 0.1f;
    // A pace of 15 m/s gives 2.2 * 15 / 11.1, about 2.97 m/s; a pace below the usual one still
    // manoeuvres at 2.2.
    _manoeuvreSpeed = Clamp(ManoeuvreSpeed * pace / UsualPace, ManoeuvreSpeed, HurriedManoeuvreSpeed);
}

Pose Driver::GetPose() const
{
    const Transform& transform = _vehicle->GetTransform();
    return {Flat(transform.TransformPoint({0.0f, 0.0f, _rearAxle})), glm::radians(transform.EulerAngles().y)};
}

float Driver::Speed() const
{
    return _vehicle->GetDirSpeed();
}

// Curvature is in 1/m, positive to the right; a negative speed backs the car. The deadline counts
// from the driver's construction, not from the current manoeuvre.
void Driver::Step(float curvature, float speed)
{
    if (_session.Now() > _deadline)
        Fail("the drive has got nowhere; the state is {}", DescribeState().Dump());

    // The steering angle for a curve follows from the wheelbase: with 2.6 m, a curvature of 0.1
    // needs atan(0.26), about 14.6 degrees, which is 0.42 of a 35 degree lock.
    const float steer =
        Clamp(glm::degrees(std::atan(curvature * _wheelbase)) / _vehicle->VehiclePhysics()->BaseMaxSteerAngle(), -1.0f, 1.0f);
    // A key is either down or up, so a partial steer is reached by tapping: the debt sums how far
    // the wheels have lagged behind the wanted steer, and the key is let go once they have
    // overshot. The clamp keeps a long lag from causing a long overshoot. Above 0.85 the key is
    // simply held.
    _steerDebt = Clamp(_steerDebt + (steer - _vehicle->GetSteer()) * FrameTime::Delta(), -0.05f, 0.05f);
    _session.SetKey(Key::Right, steer > 0.0f && (_steerDebt > -0.01f || steer > 0.85f));
    _session.SetKey(Key::Left, steer < 0.0f && (_steerDebt < 0.01f || steer < -0.85f));

    // Close to the wanted speed it lets go: backing, or at a walking pace, the car brakes by itself; faster it rolls on and
    // slows only a little, so that it is braked as soon as it runs faster than wanted.
    const float lack = speed - Speed();
    // With 0 wanted, a car rolling at 0.5 m/s gets Down and one at 0.2 gets no key. With -2
    // wanted, Down is held until the car backs at 2 m/s, and Up comes in only beyond 2.8.
    _session.SetKey(Key::Up, lack > (speed > 0.0f ? 0.0f : 0.8f));
    _session.SetKey(Key::Down, lack < (speed < 0.0f ? 0.0f : -OverSpeed));

    _session.RunFrame();
    // Checked after the frame, since that frame may have opened a dialog or removed the vehicle
    // that callers use next.
    if (DialogName() != "None" || WindowName() != "HudMenu" || !_vehicle || _vehicle != CurrentPlayerVehicle())
        throw Interrupted();
}

void Driver::Pursue(Vector2 point, float speed)
{
    const Pose pose = GetPose();
    const Vector2 offset = point - pose.Position;
    const float side = glm::dot(offset, pose.Right());
    const bool isBehind = glm::dot(offset, pose.Forward()) * speed < 0.0f;
    // This is the circle that leaves along the car's heading and passes through the point: 3 m
    // right and 4 m ahead gives 2 * 3 / 25 = 0.24, a radius of about 4.2 m. A point on the wrong
    // side for the direction of travel gets full lock towards it.
    Step(isBehind ? std::copysign(1.0f, side) : 2.0f * side / std::max(glm::dot(offset, offset), 1.0f), speed);
}

// Gives up after five seconds without telling the caller, so the car may still be rolling.
void Driver::Stop()
{
    for (const double end = _session.Now() + 5.0; std::abs(Speed()) > 0.1f && _session.Now() < end;)
        Step(0.0f, 0.0f);
}

// Returns where the car's middle came to rest. A jump of 5 m or more within a frame means that the
// car was put elsewhere, and the place before the jump is returned. It runs frames without Step,
// so neither a dialog nor the deadline ends it.
Vector2 Driver::HandbrakeTurn()
{
    for (const Key key : {Key::Left, Key::Up, Key::Down})
        _session.SetKey(key, false);
    for (const Key key : {Key::Right, Key::LeftCtrl})
        _session.SetKey(key, true);

    const auto middle = [this] { return Flat(_vehicle->GetTransform().Position()); };
    Vector2 reached = middle();
    for (const double end = _session.Now() + 8.0;
         _session.Now() < end && glm::length(_vehicle->GetSpeed()) > 0.1f && glm::distance(middle(), reached) < 5.0f;)
    {
        reached = middle();
        _session.RunFrame();
    }
    for (const Key key : {Key::Right, Key::LeftCtrl})
        _session.SetKey(key, false);
    return reached;
}

Driver::Manoeuvred Driver::Manoeuvre(const std::vector<ManoeuvreGoal>& goals)
{
    Stop();
    // Cells are remembered for one planning only, because traffic moves between manoeuvres; both
    // clearances share them.
    _blockedCells.clear();
    std::vector<PathStep> path;
    // The tight plan without clearance is tried only when the roomier one finds nothing.
    for (const float clearance : {0.3f, 0.0f})
        if (path.empty())
            path = PlanManoeuvre(_shape, GetPose(), goals, clearance, [this](Vector2 point) { return IsBlocked(point); });
    Log::Info("Autopilot: a manoeuvre of {} steps from ({:.1f}, {:.1f})", path.size(), GetPose().Position.x,
              GetPose().Position.y);
    if (path.empty())
    {
        if (++_failedPlans > MaxFailedPlans)
            Fail("it finds no way from ({:.1f}, {:.1f})", GetPose().Position.x, GetPose().Position.y);
        // It may be touching something, or the way may clear by itself.
        for (const double end = _session.Now() + 1.2; _session.Now() < end;)
            Step(0.0f, -1.0f);
        return Manoeuvred::NoWay;
    }

    for (auto leg = path.begin(); leg != path.end();)
    {
        // Directions 1, 1, -1, -1, 1 make three legs. Follow stops at the end of each, so the car
        // changes direction at rest.
        const auto end = std::find_if(leg, path.end(), [&](const PathStep& step) { return step.Direction != leg->Direction; });
        if (!Follow({leg, end}))
            return Manoeuvred::Strayed;
        leg = end;
    }
    return Manoeuvred::Arrived;
}

// Follows steps of a single direction; the leg must not be empty. False means that the car left
// the way, made no progress or was held by another vehicle, and the rest of the path is then void.
bool Driver::Follow(std::span<const PathStep> leg)
{
    const float direction = leg.front().Direction;
    // The wheels are turned at a standstill first, so that the car starts on the curve rather than
    // beside it.
    for (const double end = _session.Now() + 0.4; _session.Now() < end;)
        Step(leg.front().Curvature, 0.0f);

    double lastProgress = _session.Now();
    double heldSince = Infinity;
    float waited = 0.0f;
    std::vector<Vector2> way;
    for (size_t at = 0;;)
    {
        const Pose pose = GetPose();
        const auto ahead = [&](size_t index) {
            return glm::dot(leg[index].At.Position - pose.Position, leg[index].At.Forward()) * direction;
        };
        for (; at + 1 < leg.size() && ahead(at) < 0.0f; ++at)
            lastProgress = _session.Now();
        // At the fifth of ten steps, with 0.1 m to go to it, this is 0.1 + 5 * 0.24 = 1.3 m. Only
        // at the last step can it fall below 0.08.
        const float left = ahead(at) + static_cast<float>(leg.size() - 1 - at) * 0.24f;
        if (left < 0.08f)
            break;

        const Pose& wanted = leg[at].At;
        // Positive to the right of the way, which below lowers the curvature and so steers left.
        // That holds in both directions, whereas the heading correction changes sign when backing,
        // since the same steer then turns the car the other way.
        const float offset = glm::dot(pose.Position - wanted.Position, wanted.Right());
        if (std::abs(offset) > 0.8f || _session.Now() > lastProgress + 5.0)
            return false;
        // The wheels take a moment to turn, so the curvature is that of the way just ahead.
        const float curvature = leg[std::min(at + 1, leg.size() - 1)].Curvature - 0.5f * offset -
                                1.3f * WrapAngle(pose.Heading - wanted.Heading) * direction;
        const float speed = std::min(_manoeuvreSpeed, 0.4f + left);

        // The way was planned around the traffic as it stood, so what comes along a lane that it crosses is let by first, as
        // a player would; the wait is not counted.
        way.assign({pose.Position});
        for (size_t i = at; i < leg.size(); ++i)
            way.push_back(leg[i].At.Position);
        if (FreeDistance(way, direction < 0.0f, true) < 1.0f && waited < MaxTrafficWait)
        {
            // Moving lastProgress along keeps the wait out of the five second limit. Once the
            // leg's 15 seconds are used up, it drives on regardless of the traffic.
            waited += FrameTime::Delta();
            lastProgress += FrameTime::Delta();
            heldSince = Infinity;
            Step(curvature, 0.0f);
            continue;
        }
        // A car held against another one would only shove it along, into the way or onto the place it makes for; the
        // way is planned again around it.
        if (std::abs(Speed()) > speed * 0.35f || !IsTouchingVehicle(direction))
            heldSince = Infinity;
        else if (heldSince == Infinity)
            heldSince = _session.Now();
        else if (_session.Now() > heldSince + 0.6)
        {
            // Reached after more than 0.6 s of contact at under about a third of the wanted speed;
            // Manoeuvre then reports Strayed.
            Stop();
            return false;
        }
        Step(curvature, direction * speed);
    }
    Stop();
    return true;
}

bool Driver::IsTouchingVehicle(float direction) const
{
    const Transform& transform = _vehicle->GetTransform();
    const float end = direction > 0.0f ? _shape.Front : -_shape.Rear;
    for (int i = -2; i <= 2; ++i)
    {
        // Five spheres span the leading end, from one side to the other. Each centre lies one
        // radius beyond the end, so they reach up to 0.6 m past it.
        const Vector3 point = transform.TransformPoint(
            {static_cast<float>(i) * _shape.HalfWidth / 2.0f, 0.5f, _rearAxle + end + direction * ContactReach});
        for (const Handle<Collider>& collider : Physics::OverlapSphere(point, ContactReach))
            if (const Handle<Vehicle> other = collider->GetComponentInParent<Vehicle>(); other && !BelongsTo(*other, _vehicle))
                return true;
    }
    return false;
}

bool Driver::IsBlocked(Vector2 point)
{
    const glm::ivec2 cell(glm::round(point / CellSize));
    // Both halves go through uint32_t, as a negative coordinate would otherwise spread its sign
    // bits over the other half of the key.
    const auto [entry, isNew] =
        _blockedCells.try_emplace(static_cast<uint64_t>(static_cast<uint32_t>(cell.x)) << 32 | static_cast<uint32_t>(cell.y));
    if (!isNew)
        return entry->second;

    // The cell's middle is tested rather than the point, so the stored answer doesn't depend on
    // which point asked first.
    const Vector2 middle = Vector2(cell) * CellSize;
    const Vector3 above(middle.x, _vehicle->GetTransform().Position().y + 3.0f, middle.y);
    const std::optional<RayHit> ground =
        Physics::Raycast({above, {0.0f, -1.0f, 0.0f}}, 6.0f, LayerMask::Of(LayerTable::Find("Ground")));
    const auto isObstacle = [this](const Handle<Collider>& collider) {
        const Handle<Cargo> cargo = collider->GetComponentInParent<Cargo>();
        return !BelongsTo(*collider, _vehicle) && !collider->GetComponentInParent<AutomaticGate>() &&
               !(cargo && cargo->IsAttached());
    };
    const auto touches = [&](float height) {
        return std::ranges::any_of(Physics::OverlapSphere(ground->Point + Vector3(0.0f, height, 0.0f), 0.18f), isObstacle);
    };
    // Without ground the cell counts as blocked, and touches, which needs the hit, is not called.
    // The spheres cover 0.24 to 0.60 m and 0.72 to 1.08 m above the ground, so a low kerb does not
    // block.
    return entry->second = !ground || touches(0.42f) || touches(0.9f);
}

// Metres from the car's leading end along the way to the first vehicle on it: Infinity when there
// is none or the way has fewer than two points, and negative when one overlaps the car's own
// length.
float Driver::FreeDistance(std::span<const Vector2> way, bool reverse, bool movingOnly) const
{
    const Pose pose = GetPose();
    const Vector2 heading = reverse ? -pose.Forward() : pose.Forward();
    const float end = reverse ? _shape.Rear : _shape.Front;
    float nearest = Infinity;
    for (const Handle<Collider>& collider : Physics::OverlapSphere(_vehicle->GetTransform().Position(), 30.0f))
    {
        const Handle<Vehicle> other = collider->GetComponentInParent<Vehicle>();
        if (!other || BelongsTo(*other, _vehicle) || (movingOnly && glm::length(other->GetSpeed()) < 0.5f))
            continue;
        const Transform& transform = other->GetTransform();
        const Vector2 along = Flat(transform.Forward());
        if (glm::dot(Flat(transform.Position()) - pose.Position, heading) < end - 1.0f)
            continue;

        float distance = 0.0f;
        for (size_t i = 1; i < way.size() && distance < nearest; ++i)
        {
            distance += glm::distance(way[i - 1], way[i]);
            // Where it is now, and where it will be when we get there.
            for (const float seconds : {0.0f, std::min(distance / std::max(std::abs(Speed()), 3.0f), 2.0f)})
            {
                // At 6 m/s, a point 12 m on is reached in 2 s, the longest look ahead, so a
                // vehicle crossing at 5 m/s is also tested 10 m further along. A standing car is
                // taken to do 3 m/s.
                const Vector2 offset = way[i] - Flat(transform.Position() + other->GetSpeed() * seconds);
                if (std::abs(glm::dot(offset, along)) < other->VehiclePhysics()->Length() / 2.0f + _shape.HalfWidth &&
                    std::abs(offset.x * along.y - offset.y * along.x) <
                        other->VehiclePhysics()->Width() / 2.0f + _shape.HalfWidth + 0.2f)
                    nearest = std::min(nearest, distance);
            }
        }
    }
    return nearest - end;
}

// Takes the first light in the list that fits, not the nearest. One less than half a metre ahead
// of the bumper no longer counts, so a car already at the light drives on.
std::optional<float> Driver::DistanceToRedLight() const
{
    const Pose pose = GetPose();
    for (const Handle<TrafficLight>& light : TrafficLight::TrafficLights())
    {
        if (light->State() == TrafficLightState::Green || !light->WillCollideByAngle(_vehicle->GetTransform().EulerAngles()))
            continue;
        const Vector2 offset = Flat(light->TrafficLightCollider->WorldBounds().Center) - pose.Position;
        const float distance = glm::dot(offset, pose.Forward()) - _shape.Front;
        if (distance > 0.5f && distance < 30.0f && std::abs(glm::dot(offset, pose.Right())) < 3.5f)
            return distance;
    }
    return std::nullopt;
}
}
