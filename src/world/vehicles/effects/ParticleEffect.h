#pragma once

#include "platform/scene/Transform.h"

namespace Autoryn
{
class ParticleSystem;
}

namespace Autoryn::World
{
/// Dust, sparks or spray at a point of contact. The effects manager lends it; GiveBack returns it.
class ParticleEffect : public Component
{
public:
    AUTORYN_REFLECTED(ParticleEffect);

    /// Whether it is running. A borrower may stop it for a while without giving it back.
    bool IsRunning() const { return _running; }
    /// Starting it plays the particles from their beginning.
    void SetRunning(bool running);
    bool IsEmissionEnabled() const;
    void SetEmissionEnabled(bool enabled);

    bool IsLent() const { return _isLent; }
    void GiveBack();

    void UpdateParameters(const Vector3& position, const Vector3& normal, const Vector3& speed);

    bool NormalDir = false;   // Points along the contact's normal
    bool VelocityDir = false; // Or else along the speed
    bool InDrift = false;     // On a wheel, emits only while that drifts
    float MinStartSpeed = 0.0f;
    float MaxStartSpeed = 0.0f; // 0 leaves the speed unclamped
    float MaxSpeed = 0.0f;      // At which the size is MaxSpeedSize; 0 leaves the size alone
    float MaxSpeedSize = 1.0f;

protected:
    void OnCreated() override;

private:
    friend class EffectsManager;

    Handle<ParticleSystem> _particleSys;
    Handle<ParticleEffect> _template;
    bool _running = false;
    bool _isLent = false;
};
}
