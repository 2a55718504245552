/*
 * Drives a car one physics step at a time. A step files what the prediction box met where it was
 * last put, turns the readings into a distance for each stop reason, and lets the strictest
 * distance and the speed limit set the throttle. It then pushes the target along the way, steers
 * at it and sends the box to its next place. The order matters: the box is read before it moves,
 * and steering uses the speed difference that the throttle step has just stored.
 */
#include "world/traffic/TrafficAI.h"

#include "core/geometry/Math3d.h"
#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/base/Random.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/FrameTime.h"
#include "world/engine/Layers.h"
#include "world/traffic/Crossroad.h"
#include "world/traffic/SpawnPlace.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/physics/HumanVehiclePhysics.h"
#include "world/vehicles/physics/WheelVehiclePhysicsWP7.h"

namespace Autoryn::World
{
using CollisionDetectionUtils::DefaultDistance;
using Core::Math3d::XZDistance;

namespace
{
// Far enough to take in the few cars that may queue between the player and a signal's stop line.
constexpr float PlayerQueueLength = 30.0f;
constexpr float SignalHeadingTolerance = 45.0f; // Degrees
}

LimitsInfo LimitsInfo::Of(StopReason reason)
{
    switch (reason)
    {
    // The values are in the order of the fields: speed up, brake, brake fully.
    case StopReason::Crossroad: return {3.5f, 2.5f, 1.0f};
    case StopReason::Vehicle: return {10.0f, 2.0f, 0.5f};
    case StopReason::WaitForWaypoint: return {-8.0f, -7.0f, -5.0f};
    default: Fail("There are no limits for {}", EnumName(reason));
    }
}

// The limits scale with speed, and `MinK` keeps them from shrinking to nothing at a stand or when
// rolling back. Behind a vehicle a car at rest has k = 0.2, so it may pull away once the gap
// exceeds 1 + 0.2 * 9 = 2.8 m, while at 6 m/s it needs 10 m.
float LimitsInfo::GetDistanceBasedAcceleration(float distance, float speed) const
{
    const float k = std::max(speed / IdealSpeed, MinK);
    const auto bound = [k](float fraction) { return MinDistance + k * (fraction - MinDistance); };
    const float brakeFully = bound(DeccelerationFraction), brake = bound(StopFraction), coast = bound(AccelerationFraction);
    if (distance < brakeFully)
        return -1.0f;
    if (distance < brake)
        return -Square((distance - brakeFully) / (brake - brakeFully));
    // The throttle allowed grows with the square of the room left. At 6 m/s before a crossroad it
    // is 0 at 3.5 m, 0.36 at 5 m and 1 at 6 m.
    return distance < coast ? 0.0f : Square((distance - coast) / (MinDistance - coast));
}

AUTORYN_REGISTER(TrafficAI, Component);

void TrafficAI::SetControllerEnabled(bool enabled)
{
    if (enabled == _isControllerEnabled)
        return;
    // A refusal is silent and leaves the flag off, so the caller has to look at
    // `IsControllerEnabled`. `Ignore` leaves out triggers, such as the car's own prediction box.
    if (enabled && _controlledVehicle &&
        BodyProbe(Body().Position(), Body().Rotation() * Axis::Forward, CarPhysics().Length(), CarPhysics().Width())
            .Touches(QueryTriggers::Ignore))
        return;
    _isControllerEnabled = enabled;
    if (_trafficPredictionObject)
        _trafficPredictionObject->Reset();
}

void TrafficAI::SetControlledVehicle(const Handle<IVehicle>& vehicle)
{
    // Done before the vehicle changes, so that a hit on the old car no longer stops this driver
    // and its claim no longer holds up others.
    _collisionEntered.Disconnect();
    _junctionClaim.Release();
    _controlledVehicle = vehicle;
    // The box stays with the car, whose next driver may be another.
    _trafficPredictionObject.Reset();
    if (!vehicle)
        return;

    _collisionEntered = vehicle->CollisionEntered.Connect(this, [this](const Collision& collision) {
        // A walker keeps losing and finding the pavement under its feet.
        const bool isFooting = !collision.OtherBody && collision.Normal.y > 0.7f;
        if (!isFooting)
            SetVehicleCrashed(true);
    });
    // Without a way `AdvanceTarget` leaves this as it is, and the target is the car's own place.
    _currentTarger = Body().Position();
    AdvanceTarget();
    PreparePredictionBox();
    if (_trafficPredictionObject)
        _collisionDetector.Inialize(vehicle, RaycastSideLength);
    _obstacleDistance.clear();
    _playerInStage = {};
    _heldByPlayerTime = _playerAwayTime = 0.0f;
    _isWaitingForPlayer = false;
    SetVehicleCrashed(false);
}

void TrafficAI::SetWay(std::optional<TrafficWay> way)
{
    // The claim belongs to a link of the old way and would go on blocking the links that cross it.
    _junctionClaim.Release();
    _way = std::move(way);
    AdvanceTarget();
}

bool TrafficAI::IsVehicleCrashed() const
{
    return _vehicleCrashStayTime > FrameTime::FixedNow();
}

void TrafficAI::SetVehicleCrashed(bool crashed)
{
    // The test for a crash is a strict comparison, so `false` ends the stand at once. A further
    // hit draws a new time from now, which may be shorter than what was left of the last one.
    _vehicleCrashStayTime = FrameTime::FixedNow() + (crashed ? Random::Shared().Range(0.25f, 3.0f) : 0.0f);
}

void TrafficAI::RemoveVehicle(const IVehicle& vehicle)
{
    if (_trafficPredictionObject)
        _trafficPredictionObject->Remove(vehicle.VehiclePhysics()->Rigidbody());
}

void TrafficAI::OnPhysicsStep()
{
    if (_controlledVehicle)
        DriveVehicle(*_controlledVehicle);
}

// Drives `_controlledVehicle`, whichever vehicle is passed.
void TrafficAI::DriveVehicle(IVehicle&)
{
    if (!_controlledVehicle || Body().IsKinematic())
        return;
    // Comes before the exit below, so the times run on while the car stands after a crash; the
    // readings they rest on stay as last recorded.
    UpdateHeldByPlayer();
    if (!_way || _way->IsFinished() || IsVehicleCrashed())
    {
        _controlledVehicle->Steer(0.0f);
        _controlledVehicle->Accelerate(0.0f);
        return;
    }

    if (_trafficPredictionObject)
    {
        RecordStage();
        UpdateObstacleDistances();
    }
    const float acceleration = GetAcceleration();
    // The target moves at most once a step, by 0.2 m, and so keeps about a car's length ahead of
    // the body's centre. With steps of 0.02 s it can advance at 10 m/s.
    if (XZDistance(Body().Position(), _currentTarger) <= CarPhysics().Length())
        AdvanceTarget();
    DriveCar(acceleration, _currentTarger);
    if (_trafficPredictionObject)
        MovePredictionBox();
}

void TrafficAI::PreparePredictionBox()
{
    const IVehiclePhysics& physics = CarPhysics();
    // A box left by an earlier driver is found by its name and used again; its layer, collider and
    // size were set when it was made.
    Handle<SceneObject> box = _controlledVehicle->GetObject().Find("prediction");
    if (!box)
    {
        box = SceneObject::Create("prediction", _controlledVehicle, false);
        box->SetLayer(Layers::Get().LayerTrafficGhosts);
        const Handle<BoxCollider> shape = box->AddComponent<BoxCollider>();
        shape->SetTrigger(true);
        shape->SetSize(Vector3(physics.Width(), physics.Height(), physics.Length()) * 1.05f);
    }

    const Handle<AITriggerCollider> sensor = box->GetOrAddComponent<AITriggerCollider>();
    sensor->SetControlledVehicle(_controlledVehicle);
    const bool canSense = Is<WheelVehiclePhysicsWP7>(&physics);
    box->SetActive(canSense);
    // With no sensor `DriveVehicle` skips the sensing, no obstacle distances are filled in, and
    // the speed limit alone governs the throttle.
    _trafficPredictionObject = canSense ? sensor : nullptr;
    _collisionInfos = {};
    _playerInStage = {};
    _currentStage = 0;
}

void TrafficAI::RecordStage()
{
    // `_currentStage` already names the next place, so the reading belongs to the one before: 1
    // gives 0, and 0 wraps round to 2.
    const int lastStage = (_currentStage + StageCount - 1) % StageCount;
    _collisionInfos[lastStage] = {_trafficPredictionObject->NearVehicleCount(), _trafficPredictionObject->GetTrafficLight()};
    const Handle<Vehicle> player = CurrentPlayerVehicle();
    const Handle<IVehiclePhysics> trailer = player ? player->VehiclePhysics()->AttachedTrailer() : nullptr;
    _playerInStage[lastStage] = player && (_trafficPredictionObject->Holds(player->VehiclePhysics()->Rigidbody()) ||
                                           (trailer && _trafficPredictionObject->Holds(trailer->Rigidbody())));
}

void TrafficAI::UpdateHeldByPlayer()
{
    const bool isPlayerAhead = std::ranges::any_of(_playerInStage, std::identity());
    const bool isSlow = std::abs(CarPhysics().GetDirSpeed()) < HeldSpeed;
    // A car that has stopped for the player stays stopped while the player is in its way, though the gap grows: a player
    // who backs off to get round it would otherwise find it in the gap, and meet it on coming on again.
    _isWaitingForPlayer = isPlayerAhead && (_isWaitingForPlayer || isSlow);
    _playerAwayTime = isPlayerAhead ? 0.0f : _playerAwayTime + FrameTime::FixedDelta;

    // This is the previous step's result, as the distances are updated later in the step. Zero
    // means that a light, a claim or the player's crossing held the car.
    const auto found = _obstacleDistance.find(StopReason::Crossroad);
    const bool isHeldAtJunction = found != _obstacleDistance.end() && found->second <= 0.0f;
    // In the cases that neither branch takes, the count stands still. A car held for 4 s that
    // moves up for 2 s and is held for another 3 s has 7 s.
    if (isHeldAtJunction || _playerAwayTime >= HeldSpellEnd || (isPlayerAhead && IsPlayerWaitingAtASignal()))
        _heldByPlayerTime = 0.0f;
    else if (isPlayerAhead && isSlow)
        _heldByPlayerTime += FrameTime::FixedDelta;
}

// Distance and direction are taken from the player, but along this car's heading: a red light 20 m
// further on counts, one that the player has passed does not. The player's speed is not looked at.
bool TrafficAI::IsPlayerWaitingAtASignal() const
{
    const Handle<Vehicle> player = CurrentPlayerVehicle();
    if (!player)
        return false;
    const Vector3 from = player->CachedPosition();
    const Vector3 heading = Body().Rotation() * Axis::Forward;
    const float yaw = ToEuler(Body().Rotation()).y;
    return std::ranges::any_of(TrafficLight::TrafficLights(), [&](const Handle<TrafficLight>& light) {
        if (!light || light->State() == TrafficLightState::Green || !light->TrafficLightCollider)
            return false;
        const Transform& trigger = light->TrafficLightCollider->GetTransform();
        const Vector3 towards = trigger.Position() - from;
        return XZDistance(trigger.Position(), from) < PlayerQueueLength && Dot(ToXZ(towards), ToXZ(heading)) > 0.0f &&
               TrafficLight::GetAbsMinAngleDiff(yaw - ToEuler(trigger.Rotation()).y) < SignalHeadingTolerance;
    });
}

bool TrafficAI::IsPlayerComingAcross(const WaypointLink& link) const
{
    // The player holds no claim, so a car would pull out of a side street in front of a lorry that comes along the road, or
    // turn across it: the box looks along the car's own way only.
    const Handle<Vehicle> player = CurrentPlayerVehicle();
    // Where the road does not fork there is no junction to enter.
    if (!player || link.First->Links().size() < 2)
        return false;
    const IVehiclePhysics& physics = *player->VehiclePhysics();
    const Vector3 velocity = WithY(physics.Rigidbody()->Velocity(), 0.0f);
    if (Magnitude(velocity) < HeldSpeed)
        return false;
    // One that follows the car or goes ahead of it the same way is for the box and the rays.
    const Vector3 heading = WithY(player->GetTransform().Forward(), 0.0f);
    if (Angle(heading, WithY(Body().Rotation() * Axis::Forward, 0.0f)) < SignalHeadingTolerance)
        return false;

    const Vector3 centre = player->CachedPosition();
    const Vector3 rear = centre - Normalized(heading) * (physics.Length() / 2.0f);
    // The ground from the player's tail to where its nose will be. A 10 m lorry at 8 m/s takes up
    // 58 m: its own length and 48 m of travel.
    const Vector3 reach = centre + Normalized(heading) * (physics.Length() / 2.0f) + velocity * PlayerLookAhead;
    // Half of either width and half a metre to spare: 1.25 + 0.9 + 0.5 = 2.65 m for widths of 2.5
    // m and 1.8 m.
    const float clearance = physics.Width() / 2.0f + CarPhysics().Width() / 2.0f + 0.5f;
    constexpr int samples = 12;
    for (int i = 0; i <= samples; ++i)
    {
        const Vector3 point = link.GetPointOnLink(static_cast<float>(i) / samples);
        if (XZDistance(point, Core::Math3d::ProjectPointOnLineSegment(rear, reach, point)) < clearance)
            return true;
    }
    return false;
}

void TrafficAI::MovePredictionBox()
{
    // Counted from the target, not from the car: 0, 2.5 and 5 m further along the way.
    const float ahead = static_cast<float>(_currentStage) * StageOffset;
    const Vector3 point = _way->GetPointWithDelta(ahead);
    const Vector3 direction = _way->GetPointWithDelta(ahead + 1.0f) - point;
    Transform& box = _trafficPredictionObject->GetTransform();
    // Two points that coincide give no direction, and the box then keeps its rotation.
    box.SetPose(point + Axis::Up * (CarPhysics().Height() / 2.0f),
                SqrMagnitude(direction) > 0.00001f ? LookRotation(direction) : box.Rotation());
    _currentStage = (_currentStage + 1) % StageCount;
}

void TrafficAI::UpdateObstacleDistances()
{
    float& toVehicle = _obstacleDistance[StopReason::Vehicle];
    // One car at any of the three places is enough to start the rays; a place keeps its reading
    // until the box has been there again, three steps later.
    if (std::ranges::any_of(_collisionInfos, [](const TrafficCollisionInfo& stage) { return stage.NearVehicleCount > 0; }))
    {
        _collisionDetector.UpdateRayConfiguration(_lastSteer);
        toVehicle = _collisionDetector.GetVehicleDistanceFromNextRay();
    }
    else
    {
        _collisionDetector.Reset();
        toVehicle = DefaultDistance;
    }

    // The nearest place alone decides about lights, so one met further along does not stop the car
    // yet. Yellow holds it just as red does.
    const Handle<TrafficLight>& light = _collisionInfos.front().Light;
    const bool isAtRed =
        light && light->State() != TrafficLightState::Green && light->WillCollideByAngle(ToEuler(Body().Rotation()));
    // A car that waits at a light must not keep others out of the junction.
    if (isAtRed)
        _junctionClaim.Release();
    const WaypointLink& link = _way->CurrentLink();
    // Up to the line a car may still stop for the player; past it, it goes on.
    const Vector3 nose = Body().Position() + Body().Rotation() * Axis::Forward * (CarPhysics().Length() / 2.0f);
    const bool isPastLine = Dot(ToXZ(nose - link.First->Position()), ToXZ(Body().Rotation() * Axis::Forward)) > 0.0f;
    const bool isClear = (_junctionClaim.Holds(link) && isPastLine) || !IsPlayerComingAcross(link);
    // `TryTake` has to come last, because it takes the claim as it answers: a car stopped by a
    // light or by the player must not gain one. The zero set below lies under every braking limit,
    // so the car brakes fully at any speed.
    const bool mayGo = !isAtRed && isClear && _junctionClaim.TryTake(link);
    _obstacleDistance[StopReason::Crossroad] = mayGo ? DefaultDistance : 0.0f;
}

void TrafficAI::AdvanceTarget()
{
    _nextDirProjection = 0.0f;
    if (!_way || !_controlledVehicle)
        return;
    // Measured to the old `_nextTarget`, before it moves on. It is a squared cosine: 0.75 for a
    // way that bends off by 30 degrees, 0.5 for 45.
    _nextDirProjection = Square(Dot(Normalized(ToXZ(_nextTarget - Body().Position())), ToXZ(Body().Rotation() * Axis::Forward)));
    _way->IncreaseTotalDistance(DistanceToNextTarger);
    _currentTarger = _way->GetPointWithDelta(0.0f);
    _nextTarget = _way->GetPointWithDelta(DistanceToNextTarger);
}

float TrafficAI::GetSpeedLimit() const
{
    float limit = _way->CurrentWaypoint().SpeedLimit;
    if (std::abs(_lastSteer) > WheelMinRotation)
        limit = std::min(Lerp(MaxSpeedLimit, MinSpeedLimit, std::abs(_lastSteer)), limit);

    const float gap = XZDistance(Body().Position(), _currentTarger) - CarPhysics().Length() / 2.0f;
    // With a gap of 2 m and a projection of 0.25 the bend allows 25 km/h. Under a limit of 40 the
    // line below then gives 26.5, as a tenth of the braking distance is left.
    const float bendLimit = Lerp(MinSpeedLimit, MaxSpeedLimit, gap * _nextDirProjection);
    return bendLimit < limit ? Lerp(bendLimit, limit, gap / BrakingDistance) : limit;
}

float TrafficAI::GetAcceleration()
{
    const float forwardSpeed = _controlledVehicle->GetDirSpeed();
    // Stays infinite for a car without obstacle distances, so the clamp below lets the speed limit
    // decide.
    float allowed = Infinity;
    for (const auto& [reason, distance] : _obstacleDistance)
        allowed = std::min(allowed, LimitsInfo::Of(reason).GetDistanceBasedAcceleration(distance, forwardSpeed));
    if (_isWaitingForPlayer)
        allowed = std::min(allowed, 0.0f);

    const float speed = forwardSpeed * 3.6f;
    _deltaSpeedLimit = GetSpeedLimit() - speed;
    const float speedLost = std::exchange(_lastSpeed, speed) - speed;
    const float change = (_deltaSpeedLimit - speedLost) * SpeedLimitAccelerationMultiplier * FrameTime::FixedDelta;
    // The capped value is what gets stored, so after an obstacle the throttle builds up again from
    // there and does not jump back.
    _lastAcceleration = Clamp(allowed, -1.0f, Clamp(_lastAcceleration + change, -1.0f, 1.0f));

    // Braking any longer would start to reverse.
    if (_lastAcceleration < 0.0f && speed < 3.0f)
        _lastAcceleration = 0.0f;
    return _lastAcceleration;
}

void TrafficAI::DriveCar(float acceleration, const Vector3& destination)
{
    IVehiclePhysics& physics = CarPhysics();
    // These physics take a destination and need no steering from here.
    if (Is<HumanVehiclePhysics>(&physics))
    {
        _controlledVehicle->SetAccelerationAndDestination(acceleration, destination);
        return;
    }

    const Vector2 heading = Normalized(ToXZ(physics.GetDirection()));
    const Vector2 towards = Normalized(ToXZ(destination - Body().Position()));
    const float speed = physics.GetDirSpeed();
    const float side = SignOrOne(Dot(heading, Vector2(-towards.y, towards.x)));
    // The factor makes small errors count: 10 degrees off gives 0.15, and about 26 degrees gives
    // full lock.
    const float steer = Clamp(side * (1.0f - Dot(heading, towards) * SignOrOne(speed)) * SteerMultiplier, -1.0f, 1.0f);
    // From the middle to full lock takes four steps.
    _lastSteer = MoveTowards(_lastSteer, steer, MaxSteerDelta);

    // A car that coasts or stands is given no new steering.
    if (std::abs(acceleration) > 0.03f)
        _controlledVehicle->Steer(_lastSteer);
    _controlledVehicle->Accelerate(acceleration);
    // True above the speed limit, and when rolling back while speed is still to be gained. Each
    // such step takes a tenth off the velocity.
    if (speed * _deltaSpeedLimit < 0.0f)
        Body().SetVelocity(Body().Velocity() * 0.9f);
}
}
