/*
 * Holds the controls and couplings on which a wheel model builds its own physics step. Steering,
 * throttle and contacts are shared fields that the model fills and the helpers for lamps, shadow
 * and damping in the air read. A coupling consists of a joint on the towed vehicle and a link on
 * either side. Attaching creates these and Uncouple takes them apart, whether the call comes from
 * a detach, from disabling or from a broken joint.
 */
#include "world/vehicles/physics/WheeledVehiclePhysics.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/physics/Joint.h"
#include "platform/scene/FrameTime.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/cargo/CargoPlatform.h"
#include "world/vehicles/environment/EnvironmentManager.h"

namespace Autoryn::World
{
namespace
{
constexpr float CoastingLoss = 0.001f; // Throttle, for each driven wheel and step
constexpr float WheelTurnRate = 0.25f; // Of the visual wheel's way to its steering angle
constexpr float StandingSpeed = 0.01f;

Handle<IVehiclePhysics> OrPlayers(const Handle<IVehiclePhysics>& vehicle)
{
    // Without a vehicle given, the player's stands in; the result is still null if there is no
    // player vehicle.
    return vehicle || !CurrentPlayerVehicle() ? vehicle : CurrentPlayerVehicle()->VehiclePhysics();
}

float StopAtLevel(float angle, float angularSpeed)
{
    const float toLevel = DeltaAngle(angle, 0.0f);
    // Zero is returned when the step's turn would pass level. With 1 left to go, a turn of 1.5 is
    // stopped and one of 0.5 goes on; with -1 left, the same holds for -1.5 and -0.5. A turn away
    // from level is kept.
    return (toLevel > 0.0f) == (angularSpeed * FrameTime::FixedDelta > toLevel) ? 0.0f : angularSpeed;
}
}

AUTORYN_DESCRIBE(AttachJointParameters, Component)
{
    type.Field("AngularXLimit", &AttachJointParameters::AngularXLimit)
        .Field("AngularYLimit", &AttachJointParameters::AngularYLimit)
        .Field("AngularZLimit", &AttachJointParameters::AngularZLimit)
        .Field("BreakForce", &AttachJointParameters::BreakForce);
}

AUTORYN_DESCRIBE(WheeledVehiclePhysics, BasicVehiclePhysics)
{
    using Self = WheeledVehiclePhysics;
    // The three spring values are bound through their setters, so values set by name meet the same
    // refusal of 0 or less. The spring formulas divide by the distance and rely on that.
    type.Field("CenterOfMass", &Self::CenterOfMass)
        .Field("Pillar", &Self::Pillar)
        .Field("HeadLights", &Self::HeadLights)
        .Field("RearLights", &Self::RearLights)
        .Field("StopLights", &Self::StopLights)
        .Field("Shadow", &Self::Shadow)
        .Field("MaxSteerAngle", &Self::MaxSteerAngle)
        .Property("WheelSpringDistance", &Self::WheelSpringDistance, &Self::SetWheelSpringDistance)
        .Property("WheelSpringForce", &Self::WheelSpringForce, &Self::SetWheelSpringForce)
        .Property("WheelSpringDamper", &Self::WheelSpringDamper, &Self::SetWheelSpringDamper)
        .Field("FrictionMul", &Self::FrictionMul)
        .Field("MaxFriction", &Self::MaxFriction)
        .Field("MaxFrictionOnDrift", &Self::MaxFrictionOnDrift)
        .Field("MaxOrthoFrictionOnDrift", &Self::MaxOrthoFrictionOnDrift)
        .Field("AccelerationForceMultiplier", &Self::AccelerationForceMultiplier)
        .Field("BreakingForceMultiplier", &Self::BreakingForceMultiplier)
        .Field("IsSimplifiedPhysics", &Self::_isSimplifiedPhysics);
}

void WheeledVehiclePhysics::SetAutoBreaks(bool on)
{
    // Only a change from on to off goes further and derives a throttle from the present speed.
    if (std::exchange(_autoBreaks, on) == on || on)
        return;
    // Reverse reaches only half the speed.
    const float share = GetDirSpeed() / MaxSpeed();
    // With a top speed of 40 m/s, 10 m/s forwards gives 0.25 and 10 m/s backwards gives -0.5.
    _acceleration = Clamp(share < 0.0f ? 2.0f * share : share, -1.0f, 1.0f);
}

float WheeledVehiclePhysics::GetEffectiveWheelAngle(float steeringAngle) const
{
    // The length of the whole velocity counts, so sliding sideways narrows the steering as well.
    const float t = InverseLerp(FullSteeringSpeed, MaxSpeed(), Magnitude(GetSpeed()));
    // The angle shrinks slowly at first and faster towards top speed. Halfway there, t = 0.5 gives
    // a blend of 0.35, so 40 degrees become 33; at t = 1 they become 20.
    return Lerp(steeringAngle, steeringAngle * 0.5f, 0.4f * t + 0.6f * t * t);
}

void WheeledVehiclePhysics::SetWheelSpringDistance(float metres)
{
    SetIfAbove(_wheelSpringDistance, metres, 0.0f, "WheelSpringDistance");
}

void WheeledVehiclePhysics::SetWheelSpringForce(float force)
{
    SetIfAbove(_wheelSpringForce, force, 0.0f, "WheelSpringForce");
}

void WheeledVehiclePhysics::SetWheelSpringDamper(float damper)
{
    SetIfAbove(_wheelSpringDamper, damper, 0.0f, "WheelSpringDamper");
}

VehiclePose WheeledVehiclePhysics::GetTrailerAttachedPositionAndRotation(const IVehiclePhysics& tractor, bool keepRotation) const
{
    Quaternion rotation = tractor.GetTransform().Rotation();
    if (keepRotation)
    {
        const float limit = JointParameters().AngularYLimit;
        // The trailer's heading as seen from the tractor. Pitch and roll are taken from the
        // tractor, and a yaw of 120 degrees is cut to 90 at the default limit, so the pose stays
        // within what the joint allows.
        const float yaw = DeltaAngle(tractor.GetTransform().EulerAngles().y, GetTransform().EulerAngles().y);
        rotation *= AngleAxis(Clamp(yaw, -limit, limit), Axis::Up);
    }
    // Steps back from the tractor's coupling point by the trailer's own turned and scaled offset,
    // so that the two points meet.
    return {tractor.AttachTrailerPoint->Position() - rotation * (GetTransform().WorldScale() * AttachPoint->LocalPosition()),
            rotation};
}

void WheeledVehiclePhysics::AttachToTractor(Handle<IVehiclePhysics> tractor, bool keepRotation, bool breakable)
{
    // Read first so that missing parameters stop the call before anything has been moved or
    // linked.
    const float breakForce = JointParameters().BreakForce;
    if (IsAttachedAsTrailer())
        Fail("Trailer already attached!");
    tractor = OrPlayers(tractor);
    // Walks to the end of the train: with one trailer already on the tractor, this one is hung
    // behind that trailer.
    while (tractor && tractor->AttachedTrailer())
        tractor = tractor->AttachedTrailer();
    if (!tractor)
        return;

    // The joint's limits are measured from where the trailer stands when it is made: straight behind the tractor.
    const VehiclePose straight = GetTrailerAttachedPositionAndRotation(*tractor, false);
    const VehiclePose wanted = GetTrailerAttachedPositionAndRotation(*tractor, keepRotation);
    GetTransform().SetPose(straight.Position, straight.Rotation);
    Joint& joint = AddJoint(*tractor);
    if (breakable)
        joint.BreakForce = breakForce;
    // Moved only once the joint exists; a joint made in this pose would count its yaw as the
    // middle of the limits.
    GetTransform().SetPose(wanted.Position, wanted.Rotation);

    PlaceOnGround();
    if (const auto platform = GetComponent<CargoPlatform>())
        platform->UpdateCargoPositions(false);
    // Both sides are linked. Uncouple starts from this one and clears the other through it.
    SetAttachedAsTrailerTo(tractor);
    tractor->SetAttachedTrailer(this);
}

void WheeledVehiclePhysics::DetachFromTractor()
{
    Uncouple();
}

void WheeledVehiclePhysics::AttachContainer(Handle<IVehiclePhysics> holder)
{
    // Called for its check alone: without parameters it fails here, before the container is moved.
    JointParameters();
    if (IsAttachedAsTrailer())
        Fail("Container already attached!");
    holder = OrPlayers(holder);
    // A holder that already carries a container passes this one on to the last in the chain.
    while (holder && holder->AttachedContainer())
        holder = holder->AttachedContainer();
    if (!holder)
        return;

    const Vector3 seat = holder->AttachContainerPoint->Position();
    // The turn must come before the shift, because it moves AttachPoint, whose position the next
    // line reads. Unlike a trailer, a container gets no break force from its parameters.
    GetTransform().SetRotation(holder->GetTransform().Rotation());
    GetTransform().SetPosition(GetTransform().Position() + seat - AttachPoint->Position());
    AddJoint(*holder);
    SetAttachedAsTrailerTo(holder);
    holder->SetAttachedContainer(this);
}

void WheeledVehiclePhysics::DetachContainer()
{
    Uncouple();
}

void WheeledVehiclePhysics::OnCreated()
{
    FindBodyColliders();
    Rigidbody()->SetInterpolate(true);
    // A threshold of 0 keeps a standing body from falling asleep.
    Rigidbody()->SetSleepThreshold(0.0f);
    _shadow.Attach(Shadow);
    // Wheels that are already set up are kept; the first one stands for all of them.
    if (Wheels.empty() || !Wheels.front().WheelForwardTransform)
        InitWheels();
}

void WheeledVehiclePhysics::OnEnabled()
{
    Rigidbody()->SetCenterOfMass(CenterOfMass->LocalPosition());
    Rigidbody()->SetMass(Mass());
}

void WheeledVehiclePhysics::OnDisabled()
{
    // Frees this vehicle from what holds it, then frees what hangs on it. The list holds its own
    // copies of both handles, so clearing the links during the loop does no harm.
    // DetachFromTractor serves for the container too, as both kinds end in Uncouple.
    Uncouple();
    for (const Handle<IVehiclePhysics>& coupled : {AttachedTrailer(), AttachedContainer()})
        if (coupled)
            coupled->DetachFromTractor();
}

void WheeledVehiclePhysics::Coast()
{
    if (_autoBreaks)
        return;
    // Moves the throttle towards 0 from either side. A step across zero, such as 0.0005 to
    // -0.0005, shows in the negative product; the throttle is then set to 0 and the automatic
    // brakes return.
    const float lessened = _acceleration - CoastingLoss * SignOrZero(_acceleration);
    _autoBreaks = lessened * _acceleration < 0.0f;
    _acceleration = _autoBreaks ? 0.0f : lessened;
}

void WheeledVehiclePhysics::SteerWheel(Wheel& wheel, float degrees)
{
    // The forces use the full angle at once, while the visible wheel covers a quarter of the
    // remaining way per call: on the way to 40 degrees it stands at about 10, then 17.5.
    wheel.Direction = AngleAxis(degrees, Axis::Up);
    wheel.WheelTransform->SetLocalRotation(Lerp(wheel.WheelTransform->LocalRotation(), wheel.Direction, WheelTurnRate));
}

void WheeledVehiclePhysics::DampInAir()
{
    const Vector3 attitude = ToEuler(Rigidbody()->Rotation());
    const Vector3 spin = Rigidbody()->AngularVelocity();
    // Yaw spin is passed through, so a car can go on turning about its upright axis in flight.
    Rigidbody()->SetAngularVelocity({StopAtLevel(attitude.x, spin.x), spin.y, StopAtLevel(attitude.z, spin.z)});
}

void WheeledVehiclePhysics::UpdateLights(float currentSpeed)
{
    if (RearLights)
        RearLights->SetActive(currentSpeed < -StandingSpeed);
    // Lit while the car moves with no throttle or with throttle against the motion; the small
    // threshold keeps a nearly standing car dark.
    if (StopLights)
        StopLights->SetActive(std::abs(currentSpeed) > StandingSpeed && _acceleration * currentSpeed <= 0.0f);
    // Without an environment the headlights stay as they were.
    if (const Handle<EnvironmentManager> environment = HeadLights ? EnvironmentManager::Instance() : nullptr)
        HeadLights->SetActive(environment->Night());
}

void WheeledVehiclePhysics::UpdateShadow()
{
    _shadow.Update(_hitPoints, CenterOfMass->Position(), GetSideDirection());
}

const AttachJointParameters& WheeledVehiclePhysics::JointParameters() const
{
    const auto parameters = GetComponent<AttachJointParameters>();
    if (!parameters)
        Fail("Wp7 vehicle does not contain AttachJointParameters");
    return *parameters;
}

Joint& WheeledVehiclePhysics::AddJoint(const IVehiclePhysics& other)
{
    // The support goes off before the parameters are read, so callers check these beforehand; a
    // failure here would leave it off.
    if (Pillar)
        Pillar->SetEnabled(false);
    const AttachJointParameters& parameters = JointParameters();
    _joint = GetObject().AddComponent<Joint>();
    _joint->Anchor = AttachPoint->LocalPosition();
    _joint->AngularLimits = {parameters.AngularXLimit, parameters.AngularYLimit, parameters.AngularZLimit};
    _joint->Connect(other.Rigidbody());
    // A joint that breaks by itself thus ends in the same clean-up as a detach by call.
    _joint->Broken.Connect(this, &WheeledVehiclePhysics::OnJointBroken).Detach();
    return *_joint;
}

// Trailers and containers share one link, so the other side's tells which of the two this is.
void WheeledVehiclePhysics::Uncouple()
{
    const Handle<IVehiclePhysics> other = AttachedAsTrailerTo();
    // Makes a repeated call, or one on a free vehicle, do nothing.
    if (!other)
        return;
    if (Pillar)
        Pillar->SetEnabled(true);
    // The field is emptied before the joint is destroyed, so it doesn't point to a dead joint.
    if (const Handle<Joint> joint = std::exchange(_joint, nullptr))
        joint->DestroyComponentNow();

    if (other->AttachedContainer() == this)
        other->SetAttachedContainer(nullptr);
    else
        other->SetAttachedTrailer(nullptr);
    SetAttachedAsTrailerTo(nullptr);
}

void WheeledVehiclePhysics::OnJointBroken()
{
    // Kept because detaching clears the link. The event goes out last, so listeners find the
    // vehicle already free and still learn what it hung on.
    const Handle<IVehiclePhysics> tractor = AttachedAsTrailerTo();
    DetachFromTractor();
    JointBroken.Raise(this, tractor);
}
}
