/*
 * Aims and scales a particle system at a point of contact and switches it by its emission flag. A
 * borrower places it with UpdateParameters, starts and stops it with SetRunning and ends with
 * GiveBack, which stops it before it counts as free. Without a child particle system it still
 * moves but emits nothing.
 */
#include "world/vehicles/effects/ParticleEffect.h"

#include "platform/base/Describe.h"
#include "platform/render/ParticleSystem.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(ParticleEffect, Component)
{
    type.Field("NormalDir", &ParticleEffect::NormalDir)
        .Field("VelocityDir", &ParticleEffect::VelocityDir)
        .Field("InDrift", &ParticleEffect::InDrift)
        .Field("MinStartSpeed", &ParticleEffect::MinStartSpeed)
        .Field("MaxStartSpeed", &ParticleEffect::MaxStartSpeed)
        .Field("MaxSpeed", &ParticleEffect::MaxSpeed)
        .Field("MaxSpeedSize", &ParticleEffect::MaxSpeedSize);
}

void ParticleEffect::OnCreated()
{
    _particleSys = GetComponentInChildren<ParticleSystem>();
    _running = IsEmissionEnabled();
}

bool ParticleEffect::IsEmissionEnabled() const
{
    return _particleSys && _particleSys->EmissionEnabled;
}

void ParticleEffect::SetEmissionEnabled(bool enabled)
{
    if (_particleSys)
        _particleSys->EmissionEnabled = enabled;
}

void ParticleEffect::SetRunning(bool running)
{
    // Emission can also be switched directly through SetEmissionEnabled, so the stored state and
    // the real one must both agree before the call is skipped.
    if (running == _running && running == IsEmissionEnabled())
        return;
    _running = running;
    SetEmissionEnabled(running);
    // Particles in the air live out their time, so that the sparks of a short knock are seen.
    if (running && _particleSys)
        _particleSys->Play();
}

void ParticleEffect::GiveBack()
{
    SetRunning(false);
    _isLent = false;
}

void ParticleEffect::UpdateParameters(const Vector3& position, const Vector3& normal, const Vector3& speed)
{
    GetTransform().SetPosition(position);
    if (NormalDir)
        GetTransform().LookAt(position + normal);
    else if (VelocityDir)
        GetTransform().LookAt(position + speed);
    if (!_particleSys)
        return;

    const float startSpeed = MaxStartSpeed > 0.0f ? Clamp(Magnitude(speed), MinStartSpeed, MaxStartSpeed) : Magnitude(speed);
    // The size follows the clamped speed: with MaxSpeed 20, MaxSpeedSize 2 and a start speed of 5
    // it is 2 * 0.25 = 0.5.
    if (MaxSpeed > 0.0f)
        _particleSys->StartSize = MaxSpeedSize * Clamp01(startSpeed / MaxSpeed);
    _particleSys->StartSpeed = startSpeed;
}
}
