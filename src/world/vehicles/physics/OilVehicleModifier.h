#pragma once

#include "platform/scene/Component.h"

namespace Autoryn
{
class Material;
}

namespace Autoryn::World
{
class SkidMarkEffectsSpawner;
class WheelVehiclePhysicsWP7;

/// While it lives on a vehicle, the vehicle has other grip and leaves oily tracks.
class OilVehicleModifier final : public Component
{
public:
    void Init(const Ref<Material>& skidMaterial, float maxFriction, float frictionMultiplier, float time);
    /// Gives the vehicle its own grip and tracks back.
    void Deinit();

    // Those of the vehicle's ray-cast model; 0 without one.
    float MaxFriction() const;
    void SetMaxFriction(float value);
    float FrictionMul() const;
    void SetFrictionMul(float value);

    const Ref<Material>& SkidMaterial() const { return _skidMaterial; }
    void SetSkidMaterial(const Ref<Material>& material);

    float LifeTime = 0.0f; // Seconds left

protected:
    void OnUpdate() override;
    void OnDestroyed() override { Deinit(); }

private:
    Handle<WheelVehiclePhysicsWP7> _vehicle;
    Handle<SkidMarkEffectsSpawner> _effectsSpawner;
    Ref<Material> _skidMaterial;
    float _oldMaxFriction = 0.0f;
    float _oldFrictionMul = 0.0f;
};
}
