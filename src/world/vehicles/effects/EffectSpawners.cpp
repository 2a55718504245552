/*
 * Shows a vehicle's contact with the world as particles and skid marks, on effects and strips
 * borrowed from the EffectsManager and handed back when contact ends or changes. Body contacts
 * arrive as collision calls and are kept by the other collider. Wheels are instead polled each
 * physics step, in slots that share their index with physics.Wheels. A slot remembers the ground
 * material last seen, so the manager is asked again only when that changes, or when a skid strip
 * has run out.
 */
#include "world/vehicles/effects/EffectSpawners.h"

#include "platform/base/Describe.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::World
{
namespace
{
// Compared with a squared length, which saves a root: 0.02 stands for about 0.14 metres per
// second.
constexpr float MinScrapeSqrSpeed = 0.02f;

Ref<PhysicMaterial> MaterialOf(const Handle<Collider>& collider)
{
    // No collider gives a null material, so a wheel that leaves the ground shows up as a change of
    // material.
    return collider ? collider->Material() : nullptr;
}

// Empties the caller's handle as well, so a second call on it does nothing and the effect is not
// given back twice.
void GiveBack(Handle<ParticleEffect>& effect)
{
    if (effect)
        effect->GiveBack();
    effect.Reset();
}
}

AUTORYN_REGISTER(ParticleEffectsSpawner, Component);
AUTORYN_REGISTER(ParticleEffectsVehicleWheelsSpawner, Component);
AUTORYN_DESCRIBE(SkidMarkEffectsSpawner, Component)
{
    type.Field("UVScale", &SkidMarkEffectsSpawner::UVScale);
}

void ParticleEffectsSpawner::OnCollisionEnter(const Collision& collision)
{
    const Handle<EffectsManager> manager = EffectsManager::Instance();
    if (!manager)
        return;
    Handle<ParticleEffect> effect =
        manager->GetPirorityParticleEffectForMaterial(MaterialOf(collision.Other), MaterialOf(collision.Own));
    // The pair is tried the other way round only when the other body's material, put first, yields
    // nothing.
    if (!effect)
        effect = manager->GetPirorityParticleEffectForMaterial(MaterialOf(collision.Own), MaterialOf(collision.Other));
    if (!effect)
        return;

    // An effect still held for this collider goes back first; overwriting its entry would lose the
    // only handle to it.
    OnCollisionExit(collision);
    _effects[collision.Other] = effect;
    effect->SetRunning(true);
    effect->UpdateParameters(collision.Point, collision.Normal, collision.RelativeVelocity);
}

void ParticleEffectsSpawner::OnCollisionStay(const Collision& collision)
{
    const auto entry = _effects.find(collision.Other);
    if (entry == _effects.end() || !entry->second)
        return;
    // A contact at rest pauses its effect but keeps it, so sliding on resumes the same one.
    entry->second->SetRunning(SqrMagnitude(collision.RelativeVelocity) >= MinScrapeSqrSpeed);
    entry->second->UpdateParameters(collision.Point, collision.Normal, collision.RelativeVelocity);
}

void ParticleEffectsSpawner::OnCollisionExit(const Collision& collision)
{
    if (auto entry = _effects.extract(collision.Other))
        GiveBack(entry.mapped());
}

void ParticleEffectsSpawner::OnPhysicsStep()
{
    // A contact whose collider is destroyed ends without a call.
    for (auto& [collider, effect] : _effects)
        if (!collider)
            GiveBack(effect);
    // Erased after the loop, since removing entries inside it would upset the iteration. Entries
    // whose effect is gone for another reason go too.
    std::erase_if(_effects, [](const auto& entry) { return !entry.second; });
}

void ParticleEffectsSpawner::DisableEffects()
{
    for (auto& [collider, effect] : _effects)
        GiveBack(effect);
    _effects.clear();
}

void ParticleEffectsVehicleWheelsSpawner::OnPhysicsStep()
{
    const IVehiclePhysics& physics = *GetComponent<Vehicle>()->VehiclePhysics();
    if (physics.Rigidbody()->IsKinematic())
        return;
    _wheels.resize(physics.Wheels.size());
    SpawnEffects(physics);
    UpdateEffects(physics);
}

void ParticleEffectsVehicleWheelsSpawner::SpawnEffects(const IVehiclePhysics& physics)
{
    for (std::size_t i = 0; i < _wheels.size(); ++i)
    {
        const Wheel& wheel = physics.Wheels[i];
        auto& [ground, effect] = _wheels[i];
        const Ref<PhysicMaterial> touched = MaterialOf(wheel.LastHitCollider);
        if (touched == ground)
            continue;
        // Recorded even when no effect is found, so a material without one is not looked up again
        // at each step.
        ground = touched;
        GiveBack(effect);
        const Handle<EffectsManager> manager = EffectsManager::Instance();
        if (wheel.LastHitCollider && manager)
            effect = manager->GetParticleEffectForMaterial(ground);
        if (effect)
            effect->SetRunning(true);
    }
}

void ParticleEffectsVehicleWheelsSpawner::UpdateEffects(const IVehiclePhysics& physics)
{
    for (std::size_t i = 0; i < _wheels.size(); ++i)
    {
        const Wheel& wheel = physics.Wheels[i];
        const Handle<ParticleEffect>& effect = _wheels[i].Effect;
        if (!effect)
            continue;
        // A drift effect is kept between drifts with its emission off, and its position is left
        // alone until the wheel slides again.
        if (effect->InDrift)
            effect->SetEmissionEnabled(wheel.InDrift);
        if (!effect->InDrift || wheel.InDrift)
            effect->UpdateParameters(wheel.LastHitPoint, wheel.LastHitNormal, -physics.GetSpeed());
    }
}

void ParticleEffectsVehicleWheelsSpawner::DisableEffects()
{
    for (WheelEffect& wheel : _wheels)
        GiveBack(wheel.Effect);
}

void ParticleEffectsVehicleWheelsSpawner::Deinitialize()
{
    DisableEffects();
    // Forgets the grounds too, so the next step starts from fresh slots and asks for effects anew.
    _wheels.clear();
}

void SkidMarkEffectsSpawner::Track::ReleaseStrip()
{
    if (Strip)
        Strip->SetInUse(false);
    Strip.Reset();
}

void SkidMarkEffectsSpawner::SetOverrideMaterial(const std::optional<SkidEffectMaterial>& material)
{
    // The exchange returns the old value, so setting the same material again leaves the strips
    // being drawn unbroken.
    if (std::exchange(_overrideMaterial, material) != material)
        Deinitialize();
}

void SkidMarkEffectsSpawner::Deinitialize()
{
    for (Track& track : _tracks)
        track.ReleaseStrip();
    _tracks.clear();
}

// A vehicle put somewhere else leaves its strips where they end, rather than draw one on to where it now stands.
void SkidMarkEffectsSpawner::OnEnabled()
{
    if (const Handle<Vehicle> vehicle = GetComponent<Vehicle>())
        _moved = vehicle->Moved.Connect(this, [this] { Deinitialize(); });
}

void SkidMarkEffectsSpawner::OnDisabled()
{
    _moved.Disconnect();
    Deinitialize();
}

// Needs a live EffectsManager, which OnPhysicsStep checks before it calls. The strip is marked in
// use here and stays so until ReleaseStrip.
Handle<SkidMarkEffect> SkidMarkEffectsSpawner::GetEffect(const Ref<Material>& material, float width, int numberOfWheels) const
{
    const Handle<SkidMarkEffect> strip = EffectsManager::Instance()->GetSkidEffect();
    if (!strip)
        return {};
    strip->Width = width;
    // Two wheels side by side double the scale across the mark: 0.5 becomes 1.0.
    strip->UVScale = {static_cast<float>(numberOfWheels) * UVScale.x, UVScale.y};
    strip->SetMaterial(material);
    strip->SetInUse(true);
    return strip;
}

void SkidMarkEffectsSpawner::OnPhysicsStep()
{
    const Handle<EffectsManager> manager = EffectsManager::Instance();
    if (!manager)
        return;
    const IVehiclePhysics& physics = *GetComponent<Vehicle>()->VehiclePhysics();
    _tracks.resize(physics.Wheels.size());
    for (std::size_t i = 0; i < _tracks.size(); ++i)
    {
        const Wheel& wheel = physics.Wheels[i];
        Track& track = _tracks[i];
        if (!_overrideMaterial)
        {
            if (!wheel.LastHitCollider)
            {
                // Ground and its row are kept, so landing on the same material needs no new
                // lookup, only a new strip.
                track.ReleaseStrip();
                continue;
            }
            if (wheel.LastHitCollider->Material() != track.Ground)
            {
                track.ReleaseStrip();
                track.Ground = wheel.LastHitCollider->Material();
                track.GroundRow = manager->GetSkidEffectMaterial(track.Ground);
            }
        }

        const std::optional<SkidEffectMaterial>& row = _overrideMaterial ? _overrideMaterial : track.GroundRow;
        const bool marks = row && (!row->DriftOnly || wheel.InDrift);
        // Ending the strip when marking stops keeps two separate skids from being joined by a
        // streak. A full one is replaced further down in this same step.
        if (!marks || (track.Strip && track.Strip->IsFull()))
            track.ReleaseStrip();
        if (!marks)
            continue;
        if (!track.Strip)
            track.Strip = GetEffect(row->SkidMaterial, wheel.Width, wheel.NumberOfWheels);
        // Without a strip to be had, this mark is skipped and the next step asks again.
        if (track.Strip)
            track.Strip->AddMark(wheel.LastHitPoint, wheel.LastHitNormal, physics.GetDirection());
    }
}
}
