#pragma once

#include "platform/physics/Collision.h"
#include "world/vehicles/effects/EffectsManager.h"

namespace Autoryn::World
{
class IVehiclePhysics;

/// Shows an effect for each collider that touches the vehicle's body.
class ParticleEffectsSpawner : public Component, public ICollisionListener
{
public:
    void DisableEffects();

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

protected:
    void OnDisabled() override { DisableEffects(); }

private:
    void OnPhysicsStep() override;

    std::unordered_map<Handle<Collider>, Handle<ParticleEffect>> _effects;
};

/// Shows, at each wheel, the effect of the ground under it.
class ParticleEffectsVehicleWheelsSpawner : public Component
{
public:
    void DisableEffects();
    /// Also forgets the ground, so that the next step looks the effects up again.
    void Deinitialize();

protected:
    void OnDisabled() override { Deinitialize(); }

private:
    struct WheelEffect
    {
        Ref<PhysicMaterial> Ground;
        Handle<ParticleEffect> Effect;
    };

    void OnPhysicsStep() override;
    /// Changes the effect of each wheel whose ground has changed.
    void SpawnEffects(const IVehiclePhysics& physics);
    void UpdateEffects(const IVehiclePhysics& physics);

    std::vector<WheelEffect> _wheels;
};

/// Lays tyre marks behind each wheel.
class SkidMarkEffectsSpawner : public Component
{
public:
    AUTORYN_REFLECTED(SkidMarkEffectsSpawner);

    const std::optional<SkidEffectMaterial>& OverrideMaterial() const { return _overrideMaterial; }
    /// While set, it holds for every wheel on any ground.
    void SetOverrideMaterial(const std::optional<SkidEffectMaterial>& material);
    /// Lets go of every strip and forgets the ground.
    void Deinitialize();

    Vector2 UVScale{1.0f, 1.0f};

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Track
    {
        void ReleaseStrip();

        Ref<PhysicMaterial> Ground;
        std::optional<SkidEffectMaterial> GroundRow;
        Handle<SkidMarkEffect> Strip;
    };

    void OnPhysicsStep() override;
    Handle<SkidMarkEffect> GetEffect(const Ref<Material>& material, float width, int numberOfWheels) const;

    std::vector<Track> _tracks;
    std::optional<SkidEffectMaterial> _overrideMaterial;
    Connection _moved;
};
}
