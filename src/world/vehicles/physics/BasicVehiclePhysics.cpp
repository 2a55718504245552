/*
 * Implements the vehicle behaviour that does not depend on how wheels are simulated: size, wheel
 * geometry, placement on the ground and the link to a towed vehicle. InitWheels measures the
 * wheels, and ResetWheelsPositions, GetLowestPoint and PlaceOnGround then work from the stored
 * mount points and radii. The rigid body and the local bounds are looked up on first use and
 * cached, so the bounds have to be taken before the wheels move. The coupling calls end in Fail.
 */
#include "world/vehicles/physics/BasicVehiclePhysics.h"

#include "core/KestrovLogger.h"
#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "world/engine/Layers.h"

namespace Autoryn::World
{
namespace
{
// The ground is looked for from this high above the vehicle, this far down.
constexpr float GroundProbeHeight = 3.0f;
// Starting 3 above and reaching 10 down, the probe covers from 3 above to 7 below the vehicle's
// position.
constexpr float GroundProbeLength = 10.0f;

/// From local values alone, so that it is exact wherever the vehicle stands.
Matrix4 LocalToAncestor(const Transform& transform, const Transform& ancestor)
{
    // The recursion ends at the ancestor. If the ancestor is not among the parents, it ends at the
    // root, whose own pose is then left out.
    if (&transform == &ancestor || !transform.ParentOrNull())
        return {};
    // The parent's matrix stands on the left, so a point passes through the part's own pose first
    // and then upwards.
    return LocalToAncestor(*transform.ParentOrNull(), ancestor) *
           Compose(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
}

Handle<MeshRenderer> VisualOf(const Wheel& wheel)
{
    return wheel.WheelVisual ? wheel.WheelVisual
                             : wheel.WheelTransform->GetComponentInChildren<MeshRenderer>(Search::IncludeInactive);
}

std::vector<Handle<Collider>> SolidCollidersOf(const Component& vehicle)
{
    auto colliders = vehicle.GetComponentsInChildren<Collider>(Search::IncludeInactive);
    // Triggers detect overlap without blocking it, so they must not add to the size of the body.
    std::erase_if(colliders, [](const Handle<Collider>& collider) { return collider->IsTrigger(); });
    return colliders;
}
}

AUTORYN_DESCRIBE(Wheel)
{
    type.Field("WheelTransform", &Wheel::WheelTransform)
        .Field("IsEngineWheel", &Wheel::IsEngineWheel)
        .Field("IsSteeringWheel", &Wheel::IsSteeringWheel)
        .Field("NumberOfWheels", &Wheel::NumberOfWheels)
        .Field("SteerAngleModifier", &Wheel::SteerAngleModifier)
        .Field("WheelVisual", &Wheel::WheelVisual);
}

AUTORYN_DESCRIBE(DefaultBodyUpgrade)
{
    type.Field("UpgradeType", &DefaultBodyUpgrade::UpgradeType).Field("Upgrade", &DefaultBodyUpgrade::Upgrade);
}

AUTORYN_DESCRIBE(BasicVehiclePhysics, Component)
{
    using Self = BasicVehiclePhysics;
    // Mass and MaxSpeed go through their setters, so loaded values meet the same limits as later
    // ones; the other entries are written straight to their members.
    type.Property("Mass", &Self::Mass, &Self::SetMass)
        .Property("MaxSpeed", &Self::MaxSpeed, &Self::SetMaxSpeed)
        .Field("EnginePower", &Self::_enginePower)
        .Field("Wheels", &Self::Wheels)
        .Field("WheelsRoot", &Self::WheelsRoot)
        .Field("BodyRenderer", &Self::BodyRenderer)
        .Field("BodyColliders", &Self::BodyColliders)
        .Field("DefaultUpgrades", &Self::DefaultUpgrades)
        .Field("AttachPoint", &Self::AttachPoint)
        .Field("AttachTrailerPoint", &Self::AttachTrailerPoint)
        .Field("AttachContainerPoint", &Self::AttachContainerPoint)
        .Field("Trailer", &Self::Trailer)
        .Field("LocalBounds", &Self::_localBounds)
        .Field("Length", &Self::_length)
        .Field("Width", &Self::_width)
        .Field("Height", &Self::_height);
}

void BasicVehiclePhysics::SetMass(float mass)
{
    SetIfAbove(_mass, mass, 0.0f, "Mass");
    // Rigidbody() also fills the cache used below. Without a body the mass is only stored, and
    // after a refused value the old mass is applied again.
    if (Rigidbody())
        _rigidbody->SetMass(_mass);
}

void BasicVehiclePhysics::SetMaxSpeed(float speed)
{
    // A value of exactly 3 is refused too, which keeps the range over which steering weakens from
    // shrinking to nothing.
    SetIfAbove(_maxSpeed, speed, FullSteeringSpeed, "MaxSpeed");
}

const Handle<RigidBody>& BasicVehiclePhysics::Rigidbody() const
{
    // An empty result is looked up again on the next call, so a body added later is still found.
    if (!_rigidbody)
        _rigidbody = GetComponent<RigidBody>();
    return _rigidbody;
}

void BasicVehiclePhysics::Activate()
{
    Rigidbody()->SetKinematic(false);
    Rigidbody()->Stop();
}

void BasicVehiclePhysics::Deactivate()
{
    Rigidbody()->SetKinematic(true);
}

Bounds BasicVehiclePhysics::LocalBounds() const
{
    // Zero extents mean "not measured yet". A box given by the template is returned as it is.
    if (_localBounds.Extents != Vector3())
        return _localBounds;

    std::optional<Bounds> whole;
    const auto add = [&](const Bounds& box, const Component& part) {
        const Bounds placed = box.Transformed(LocalToAncestor(part.GetTransform(), GetTransform()));
        // The first box starts the union. Starting from an empty box at the origin would stretch a
        // part lying at 1 to 2 into 0 to 2.
        whole = whole.value_or(placed);
        whole->Encapsulate(placed);
    };
    for (const Handle<Collider>& collider : BodyColliders.empty() ? SolidCollidersOf(*this) : BodyColliders)
        add(collider->LocalBounds(), *collider);
    for (const Wheel& wheel : Wheels)
        if (const Handle<MeshRenderer> visual = VisualOf(wheel))
            add(visual->GetMesh()->GetBounds(), *visual);
    return _localBounds = whole.value_or(Bounds());
}

Bounds BasicVehiclePhysics::GetBounds() const
{
    return BodyRenderer ? BodyRenderer->WorldBounds() : LocalBounds().Transformed(GetTransform().LocalToWorld());
}

float BasicVehiclePhysics::LengthWithTrailers() const
{
    // Follows the chain recursively: a 6 m truck with two 10 m trailers gives 26 m. Gaps at the
    // couplings are not counted.
    return Length() + (_attachedTrailer ? _attachedTrailer->LengthWithTrailers() : 0.0f);
}

void BasicVehiclePhysics::SetAttachedTrailer(Handle<IVehiclePhysics> trailer)
{
    if (trailer == _attachedTrailer)
        return;
    // The link is already replaced when the events fire, so listeners see the new state. Swapping
    // trailers raises TrailerDetached and then TrailerAttached; passing none raises only the
    // first.
    if (std::exchange(_attachedTrailer, std::move(trailer)))
        TrailerDetached.Raise(this);
    if (IsTractor())
        TrailerAttached.Raise(this);
}

VehiclePose BasicVehiclePhysics::GetTrailerAttachedPositionAndRotation(const IVehiclePhysics&, bool) const
{
    Fail("GetTrailerAttachedPositionAndRotation not supported!");
}

void BasicVehiclePhysics::AttachToTractor(Handle<IVehiclePhysics>, bool, bool)
{
    Fail("Attach trailer not supported!");
}

void BasicVehiclePhysics::DetachFromTractor()
{
    Fail("Detach trailer not supported!");
}

void BasicVehiclePhysics::AttachContainer(Handle<IVehiclePhysics>)
{
    Fail("Attach container not supported!");
}

void BasicVehiclePhysics::DetachContainer()
{
    Fail("Detach container not supported!");
}

void BasicVehiclePhysics::InitWheels()
{
    // While the wheels are still straight and at their mount points.
    LocalBounds();
    for (Wheel& wheel : Wheels)
    {
        // The fourth column holds the translation, here the pivot's place in the vehicle's space.
        // A pivot already moved by its spring would give a wrong mount point.
        wheel.LocalPosition = Vector3(LocalToAncestor(*wheel.WheelTransform, GetTransform())[3]);
        wheel.WheelTransform->SetLocalRotation({});
        wheel.Direction = {};
        wheel.WheelVisual = VisualOf(wheel);
        // Mirrored wheels have a negative scale, which would make the radius negative without abs:
        // a mesh 0.8 high at scale -1 still gives 0.4.
        const Vector3 size =
            wheel.WheelVisual->GetMesh()->GetBounds().Size() * glm::abs(wheel.WheelVisual->GetTransform().WorldScale());
        wheel.Radius = size.y * 0.5f;
        wheel.Width = size.x;
        // The pivot must have at least one child.
        wheel.WheelForwardTransform = &wheel.WheelTransform->Child(0);
    }
}

void BasicVehiclePhysics::ResetWheelsPositions(float shiftValue)
{
    // A vehicle may be placed before it has ever been active.
    if (!Wheels.empty() && !Wheels.front().WheelForwardTransform)
        InitWheels();
    for (Wheel& wheel : Wheels)
    {
        // The shift runs along the vehicle's own up axis, so the wheels hang correctly on a tilted
        // vehicle too.
        wheel.WheelTransform->SetPosition(GetTransform().TransformPoint(wheel.LocalPosition) - GetTransform().Up() * shiftValue);
        wheel.WheelTransform->SetLocalRotation({});
        wheel.Direction = {};
        // Drift and contact belong to the old place and would otherwise be reported until the next
        // physics step.
        wheel.InDrift = false;
        wheel.LastDistance = shiftValue;
        wheel.LastHitCollider = nullptr;
    }
}

void BasicVehiclePhysics::PlaceOnGround()
{
    // This comes first because it also measures the wheels if needed, and GetLowestPoint relies on
    // those measurements.
    ResetWheelsPositions(RestingWheelShift());
    const Vector3 position = GetTransform().Position();
    const Ray probe(position + Axis::Up * GroundProbeHeight, Axis::Down);
    // The difference is the height of the origin above the tyre's bottom. With the origin at 5.0,
    // the bottom at 4.6 and ground at 2.0, the vehicle moves to 2.4. Without a hit it stays where
    // it is.
    if (const auto ground = Physics::Raycast(probe, GroundProbeLength, LayerMask::Of(Layers::Get().LayerGround)))
        GetTransform().SetPosition(ground->Point + Axis::Up * (position.y - GetLowestPoint().y));
}

Vector3 BasicVehiclePhysics::GetLowestPoint() const
{
    // The first wheel stands for all of them, and at() throws for a vehicle without wheels.
    const Wheel& wheel = Wheels.at(0);
    return GetTransform().TransformPoint(wheel.LocalPosition + Axis::Down * wheel.Radius);
}

void BasicVehiclePhysics::OnCreated()
{
    // The list is fixed here, so colliders added later, for instance under the upgrades root, do
    // not join it.
    FindBodyColliders();
    _upgradesRoot = &SceneObject::Create("Upgrades", this)->GetTransform();
}

void BasicVehiclePhysics::SetIfAbove(float& field, float value, float limit, std::string_view name) const
{
    // NaN fails the comparison, while positive infinity passes it and is stopped by isfinite.
    if (value > limit && std::isfinite(value))
        field = value;
    else
        Core::KestrovLogger::Warn(
            fmt::format("{} keeps its {} of {}: {} is not above {}", GetObject().Name(), name, field, value, limit), this);
}

void BasicVehiclePhysics::FindBodyColliders()
{
    if (BodyColliders.empty())
        BodyColliders = SolidCollidersOf(*this);
}
}
