/*
 * Gives props their physical behaviour: a booster that pushes, a body that repeats knocks, an
 * obstacle that breaks loose and an oil patch. The booster gathers bodies in trigger callbacks and
 * pushes them together in the physics step. The others act straight from their callbacks. The oil
 * patch leaves its grip effect to a modifier component on the vehicle, which several patches can
 * share.
 */
#include "world/engine/objects/PhysicsProps.h"

#include "platform/base/Describe.h"
#include "platform/base/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Transform.h"
#include "world/engine/Layers.h"
#include "world/engine/placeholders/PrefabReference.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"
#include "world/vehicles/physics/OilVehicleModifier.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(BoosterTrigger, Component)
{
    type.Field("Acceleration", &BoosterTrigger::Acceleration)
        .Field("StartTime", &BoosterTrigger::_startTime)
        .Field("CoolDown", &BoosterTrigger::_coolDown)
        .Field("UseBoosterPosition", &BoosterTrigger::_useBoosterPosition)
        .Field("PlayerOnly", &BoosterTrigger::_playerOnly);
}

AUTORYN_REGISTER(BounceBooster, Component);

AUTORYN_DESCRIBE(BreakableRigidbody, Component)
{
    type.Field("BreakForceMultiplier", &BreakableRigidbody::_breakForceMultiplier).Field("Mass", &BreakableRigidbody::mass);
}

AUTORYN_DESCRIBE(OilTrigger, Component)
{
    type.Field("Rotation", &OilTrigger::_rotation)
        .Field("MaxRotationSpeed", &OilTrigger::_maxRotationSpeed)
        .Field("Time", &OilTrigger::_time)
        .Field("MaxFriction", &OilTrigger::_maxFriction)
        .Field("FrictionMultiplier", &OilTrigger::_frictionMultiplier)
        .Field("SkidMaterial", &OilTrigger::_skidMaterial);
}

void BoosterTrigger::OnTriggerStay(Collider& other)
{
    const Handle<RigidBody> body = other.AttachedBody();
    // Each body is listed once, however many colliders it has; a repeat would be pushed twice.
    if (body && (!_playerOnly || IsPlayerBody(body)) && std::ranges::find(_bodies, body) == _bodies.end())
        _bodies.push_back(body);
}

void BoosterTrigger::OnPhysicsStep()
{
    const std::vector<Handle<RigidBody>> bodies = std::exchange(_bodies, {});
    _currentCoolDown -= FrameTime::FixedDelta;
    // One timer serves the whole trigger: it runs while any body is inside, restarts from zero
    // when a step finds none, and does not start over for a newcomer.
    _currentStartTime = bodies.empty() ? 0.0f : _currentStartTime + FrameTime::FixedDelta;
    if (bodies.empty() || _currentStartTime < _startTime || _currentCoolDown > 0.0f)
        return;

    _currentCoolDown = _coolDown;
    // Multiplying by mass makes light and heavy bodies gain speed alike: at 10, a mass of 1000
    // gets 10000 and one of 500 gets 5000. A push at the booster's own position, off the centre of
    // mass, also turns the body.
    for (const Handle<RigidBody>& body : bodies)
        if (body)
            body->AddForceAtPosition(GetTransform().Forward() * Acceleration * body->Mass(),
                                     _useBoosterPosition ? GetTransform().Position() : body->WorldCenterOfMass());
}

void BounceBooster::OnCollisionEnter(const Collision& collision)
{
    const Handle<RigidBody> body = GetComponent<RigidBody>();
    if (body && !Layers::Get().LayerMaskGroundOrDefault.Contains(collision.Other->GetObject().Layer()))
        body->AddForce(collision.Impulse, ForceMode::Impulse);
}

void BreakableRigidbody::OnCreated()
{
    // This comes before any body is added, so the object gets none from here.
    if (const auto quality = GraphicsQualityManager::Instance(); quality && quality->CurrentSettings().AreLightmapsEnabled)
        return DestroyComponent();

    const auto placeholder = GetComponentInParent<PrefabReference>(Search::IncludeInactive);
    // Marking it broken keeps it out of collision handling, and no body is made for it.
    _broken = placeholder && !placeholder->IncludeColliders;
    if (_broken)
        return;
    _rigidbody = GetObject().GetOrAddComponent<RigidBody>();
    _rigidbody->SetMass(mass);
    _rigidbody->SetInterpolate(true);
    _rigidbody->SetAngularDrag(5.0f);
    _rigidbody->SetKinematic(true);
}

void BreakableRigidbody::OnStart()
{
    // A placeholder frees the bodies of its copy after they have been created.
    if (_rigidbody)
        _rigidbody->SetKinematic(true);
}

void BreakableRigidbody::OnCollisionStay(const Collision& collision)
{
    if (_broken || !_rigidbody || Magnitude(collision.Impulse) * FrameTime::FixedDelta < mass * _breakForceMultiplier)
        return;
    // From now on physics moves it. _broken is never set back, so later contacts return at once.
    _rigidbody->SetKinematic(false);
    _broken = true;
}

void OilTrigger::OnCreated()
{
    // Each patch picks its direction once, so about half of them spin the vehicle the other way.
    if (Random::Shared().Value() > 0.5f)
        _rotation = -_rotation;
}

void OilTrigger::OnTriggerStay(Collider& other)
{
    const Handle<RigidBody> body = other.AttachedBody();
    if (!IsPlayerBody(body))
        return;

    if (!_modifier)
        ApplyModifier(body->GetObject());
    // Staying on the patch tops the time up without shortening it: with _time at 10, a LifeTime of
    // 3 becomes 10 and 15 stays 15.
    _modifier->LifeTime = std::max(_modifier->LifeTime, _time);
    // At 20 m/s and 0.005 a step adds 0.1 rad/s, and a standing vehicle gets nothing. The limit is
    // tested before the push, so the last one may go slightly past it.
    if (Magnitude(body->AngularVelocity()) < _maxRotationSpeed)
        body->AddTorque(body->GetTransform().Up() * Magnitude(body->Velocity()) * _rotation, ForceMode::VelocityChange);
}

void OilTrigger::ApplyModifier(SceneObject& vehicle)
{
    _modifier = vehicle.GetComponent<OilVehicleModifier>();
    if (!_modifier)
    {
        _modifier = vehicle.AddComponent<OilVehicleModifier>();
        return _modifier->Init(_skidMaterial, _maxFriction, _frictionMultiplier, _time);
    }
    // The modifier may come from another patch. The larger value of each setting wins, whichever
    // patch was first, but the skid material becomes this one's.
    _modifier->SetFrictionMul(std::max(_modifier->FrictionMul(), _frictionMultiplier));
    _modifier->SetMaxFriction(std::max(_modifier->MaxFriction(), _maxFriction));
    if (_modifier->SkidMaterial() != _skidMaterial)
        _modifier->SetSkidMaterial(_skidMaterial);
}
}
