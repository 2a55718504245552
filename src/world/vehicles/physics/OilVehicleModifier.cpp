/*
 * Changes a vehicle's grip and skid material for a limited time and then puts them back. Init
 * saves the current friction values before writing its own, OnUpdate counts the time down, and
 * destruction runs Deinit, which restores what was saved.
 */
#include "world/vehicles/physics/OilVehicleModifier.h"

#include "platform/base/Describe.h"
#include "platform/scene/FrameTime.h"
#include "world/vehicles/effects/EffectSpawners.h"
#include "world/vehicles/physics/WheelVehiclePhysicsWP7.h"

namespace Autoryn::World
{
AUTORYN_REGISTER(OilVehicleModifier, Component);

void OilVehicleModifier::Init(const Ref<Material>& skidMaterial, float maxFriction, float frictionMultiplier, float time)
{
    // Undoes an earlier Init first. Otherwise a second one would save the oily grip as the
    // vehicle's own: with 1.0 lowered to 0.3, it would later restore 0.3.
    Deinit();
    LifeTime = time;
    _vehicle = GetComponent<WheelVehiclePhysicsWP7>();
    _effectsSpawner = GetComponent<SkidMarkEffectsSpawner>();
    _oldMaxFriction = MaxFriction();
    _oldFrictionMul = FrictionMul();
    SetMaxFriction(maxFriction);
    SetFrictionMul(frictionMultiplier);
    SetSkidMaterial(skidMaterial);
}

void OilVehicleModifier::Deinit()
{
    SetMaxFriction(_oldMaxFriction);
    SetFrictionMul(_oldFrictionMul);
    if (_effectsSpawner)
        _effectsSpawner->SetOverrideMaterial(std::nullopt);
    // Cleared only after the restore, which writes through these handles. A repeated Deinit then
    // changes nothing.
    _vehicle = nullptr;
    _effectsSpawner = nullptr;
    _skidMaterial = nullptr;
}

float OilVehicleModifier::MaxFriction() const
{
    return _vehicle ? _vehicle->MaxFriction : 0.0f;
}

void OilVehicleModifier::SetMaxFriction(float value)
{
    if (_vehicle)
        _vehicle->MaxFriction = value;
}

float OilVehicleModifier::FrictionMul() const
{
    return _vehicle ? _vehicle->FrictionMul : 0.0f;
}

void OilVehicleModifier::SetFrictionMul(float value)
{
    if (_vehicle)
        _vehicle->FrictionMul = value;
}

void OilVehicleModifier::SetSkidMaterial(const Ref<Material>& material)
{
    if (!_effectsSpawner || material == _skidMaterial)
        return;
    _skidMaterial = material;
    _effectsSpawner->SetOverrideMaterial(SkidEffectMaterial{.SkidMaterial = material, .DriftOnly = false});
}

void OilVehicleModifier::OnUpdate()
{
    LifeTime -= FrameTime::Delta();
    // OnDestroyed restores the vehicle, so nothing has to be undone here.
    if (LifeTime <= 0.0f)
        DestroyComponent();
}
}
