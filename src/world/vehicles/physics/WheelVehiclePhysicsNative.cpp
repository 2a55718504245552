/*
 * Drives a vehicle with the physics engine's wheel colliders, paired by index with the Wheels
 * list. InitWheels creates and places them and must run before the first update. The physics step
 * reads their ground contacts and sets friction, motor and brake torque; the frame update copies
 * their positions and spin to the visible wheels and hands them the steering angle. Contact points
 * collected during a step also tell whether the vehicle is in the air.
 */
#include "world/vehicles/physics/WheelVehiclePhysicsNative.h"

#include "platform/base/Describe.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn::World
{
namespace
{
// A forward slip of -0.6 counts as a drift and +0.6 from spinning wheels does not; sideways slip
// counts in both directions.
constexpr float DriftSlip = 0.5f;
constexpr float LockingTorque = 1e10f;
constexpr float BrakeTorqueScale = 1e6f;
constexpr float HandbrakeThrottle = 0.9f;
}

AUTORYN_DESCRIBE(WheelVehiclePhysicsNative, WheeledVehiclePhysics)
{
    type.Field("SideFrictionMul", &WheelVehiclePhysicsNative::SideFrictionMul)
        .Field("BrakeFrictionMul", &WheelVehiclePhysicsNative::BrakeFrictionMul);
}

void WheelVehiclePhysicsNative::Accelerate(float accelerateValue)
{
    if (AutoBreaks())
        _acceleration = accelerateValue;
}

void WheelVehiclePhysicsNative::InitWheels()
{
    // The base goes first, because it measures the radius and straightens the pivots that are
    // copied below.
    WheeledVehiclePhysics::InitWheels();
    // Colliders are rebuilt only when the count differs; a repeated call just moves them and
    // updates their radius.
    if (_wheelColliders.size() != Wheels.size())
        CreateWheelColliders();
    for (size_t i = 0; i < Wheels.size(); ++i)
    {
        _wheelColliders[i]->GetTransform().SetPose(Wheels[i].WheelTransform->Position(), Wheels[i].WheelTransform->Rotation());
        _wheelColliders[i]->Radius = Wheels[i].Radius;
    }
}

Bounds WheelVehiclePhysicsNative::CalculateBoundsIncWheels()
{
    Transform& transform = GetTransform();
    const Quaternion rotation = transform.Rotation();
    // World boxes follow the world axes, so the vehicle is turned straight while it is measured. A
    // 2 by 4 m body at 45 degrees would otherwise measure about 4.24 m both ways.
    transform.SetRotation({});
    Bounds bounds = GetBounds();
    for (const Wheel& wheel : Wheels)
        bounds.Encapsulate(wheel.WheelTransform->Position() + Axis::Down * wheel.WheelVisual->WorldBounds().Extents.y);
    // The centre must be converted before the rotation is put back, since it was measured in the
    // straightened pose.
    bounds.Center = transform.InverseTransformPoint(bounds.Center);
    transform.SetRotation(rotation);
    return bounds;
}

void WheelVehiclePhysicsNative::OnUpdate()
{
    _steeringAngle = _desiredSteer;
    const float angle = GetEffectiveWheelAngle(_steeringAngle);
    for (size_t i = 0; i < Wheels.size(); ++i)
    {
        Wheel& wheel = Wheels[i];
        WheelCollider& collider = *_wheelColliders.at(i);
        wheel.WheelTransform->SetPosition(collider.WheelPosition());
        // One revolution per minute is 6 degrees per second, so 100 of them turn the wheel by 12
        // degrees in 0.02 s.
        wheel.WheelForwardTransform->Rotate({FrameTime::Delta() * collider.RevolutionsPerMinute() * 360.0f / 60.0f, 0.0f, 0.0f});
        if (wheel.IsSteeringWheel)
        {
            collider.SteerAngle = angle * wheel.SteerAngleModifier;
            SteerWheel(wheel, collider.SteerAngle);
        }
    }
}

void WheelVehiclePhysicsNative::OnPhysicsStep()
{
    const bool kinematic = Rigidbody()->IsKinematic();
    // A kinematic body with simplified physics skips the whole step, lights and shadow included;
    // with full physics it still updates them.
    if (_isSimplifiedPhysics && kinematic)
        return;

    // UpdateWheel refills the list, so it is empty afterwards only if no wheel touches the ground.
    _hitPoints.clear();
    for (size_t i = 0; i < Wheels.size(); ++i)
        UpdateWheel(Wheels[i], *_wheelColliders.at(i));
    if (!_isSimplifiedPhysics && !kinematic && _hitPoints.empty())
        DampInAir();
    UpdateLights(GetDirSpeed());
    UpdateShadow();
}

void WheelVehiclePhysicsNative::CreateWheelColliders()
{
    // The member is emptied before the objects are destroyed, so it never holds dead colliders.
    for (const Handle<WheelCollider>& collider : std::exchange(_wheelColliders, {}))
        collider->GetObject().DestroyNow();

    for (const Wheel& wheel : Wheels)
    {
        // The collider hangs on the vehicle and not on the wheel pivot, because OnUpdate moves the
        // pivot to the collider's wheel position and would drag it along.
        const Handle<SceneObject> object = SceneObject::Create(wheel.WheelVisual->GetObject().Name() + " Collider", this);
        object->SetLayer(GetObject().Layer());
        WheelCollider& collider = *_wheelColliders.emplace_back(object->AddComponent<WheelCollider>());
        collider.Mass = 20.0f;
        collider.SuspensionDistance = WheelSpringDistance();
        collider.Spring = WheelSpringForce();
        collider.Damper = WheelSpringDamper() * 100.0f;
        collider.TargetPosition = 0.5f;
        collider.SubStepSpeed = 5.0f;
        // With equal counts on both sides, the speed threshold makes no difference.
        collider.SubStepsBelow = collider.SubStepsAbove = 15;
    }
}

void WheelVehiclePhysicsNative::UpdateWheel(Wheel& wheel, WheelCollider& collider)
{
    // Brake torque is added up further down, so without this reset it would grow with each step,
    // and a wheel in the air would keep its last drive.
    collider.MotorTorque = collider.BrakeTorque = 0.0f;
    const std::optional<WheelHit>& hit = collider.GroundHit();
    if (!hit || !hit->Ground)
    {
        wheel.InDrift = false;
        // In the air the spring counts as fully extended.
        wheel.LastDistance = WheelSpringDistance();
        wheel.LastHitCollider = nullptr;
        return;
    }

    // A drift is a tyre that slides: held back by the brakes, which the collider counts as negative slip, or sideways.
    wheel.InDrift = -hit->ForwardSlip > DriftSlip || std::abs(hit->SidewaysSlip) > DriftSlip;
    const Ref<PhysicMaterial>& ground = hit->Ground->Material();
    // Assigned afresh in each step, so the handbrake factor multiplied in later does not pile up.
    // Ground without a material counts as 1.
    collider.ForwardFriction.Stiffness = FrictionMul * (ground ? ground->StaticFriction : 1.0f);
    collider.SidewaysFriction.Stiffness = collider.ForwardFriction.Stiffness * SideFrictionMul;
    if (!wheel.IsSteeringWheel)
        ApplyWheelBreakingFriction(collider);
    if (wheel.IsEngineWheel)
        ApplyWheelAcceleration(collider);

    wheel.LastHitCollider = hit->Ground;
    wheel.LastHitNormal = hit->Normal;
    wheel.LastHitPoint = hit->Point;
    _hitPoints.push_back(hit->Point);
}

void WheelVehiclePhysicsNative::ApplyWheelBreakingFriction(WheelCollider& collider) const
{
    // A towed vehicle ignores its own handbrake.
    if (IsAttachedAsTrailer() || !Handbrake())
        return;
    collider.SidewaysFriction.Stiffness *= BrakeFrictionMul;
    collider.BrakeTorque += LockingTorque;
}

void WheelVehiclePhysicsNative::ApplyWheelAcceleration(WheelCollider& collider)
{
    // A standing car never quite reaches 0, and a creep against the throttle must not hold it on the brakes.
    constexpr float StandingSpeed = 0.05f;
    const float speed = GetDirSpeed();
    Coast();
    // A pulled handbrake replaces the throttle with a fixed forward drive.
    const float throttle = Handbrake() ? HandbrakeThrottle : _acceleration;
    // Drives if the throttle agrees with the motion or the car is almost standing; no throttle, or
    // one against the motion, brakes. At a top speed of 13 and a power of 20000, full throttle
    // gives a torque of 2600, and full reverse -1300 because of the halving.
    if (speed * throttle > 0.0f || (throttle != 0.0f && std::abs(speed) < StandingSpeed))
        collider.MotorTorque = MaxSpeed() * (throttle * EnginePower() / 10.0f) / 10.0f * (_acceleration < 0.0f ? 0.5f : 1.0f);
    else
        collider.BrakeTorque += BreakingForceMultiplier * BrakeTorqueScale;
}
}
