#pragma once

#include "world/vehicles/effects/ParticleEffect.h"
#include "world/vehicles/effects/SkidMarkEffect.h"

namespace Autoryn::World
{
/// The effect shown when two materials touch, or when anything touches the first if there is no second.
struct ParticleEffectMaterials
{
    AUTORYN_REFLECTED(ParticleEffectMaterials);

    Ref<PhysicMaterial> MainMaterial;
    Ref<PhysicMaterial> SecondMaterial;
    Handle<ParticleEffect> Effect; // A template
};

/// Owns the pools of particle effects and skid marks. A getter gives none when no row fits or the pool is all in use.
class EffectsManager : public Component
{
public:
    AUTORYN_REFLECTED(EffectsManager);

    static constexpr std::size_t ParticleEffectsPoolSize = 100;
    static constexpr std::size_t SkidMarkEffectsPoolSize = 50;

    /// None when the scene has none.
    static Handle<EffectsManager> Instance();

    // These three lend the effect until its GiveBack.
    Handle<ParticleEffect> GetParticleEffect(const Handle<ParticleEffect>& original);
    Handle<ParticleEffect> GetParticleEffectForMaterial(const Ref<PhysicMaterial>& first, const Ref<PhysicMaterial>& second = {});
    /// The row for the pair, or else the row for the first alone.
    Handle<ParticleEffect> GetPirorityParticleEffectForMaterial(const Ref<PhysicMaterial>& first,
                                                                const Ref<PhysicMaterial>& second);

    std::optional<SkidEffectMaterial> GetSkidEffectMaterial(const Ref<PhysicMaterial>& material) const;
    /// Once the pool is full, the free strip that was laid longest ago.
    Handle<SkidMarkEffect> GetSkidEffect();
    /// Takes every tyre mark off the ground, as when a mission starts again where it started before.
    void EraseSkidMarks();

    Handle<Transform> EffectsRoot;
    std::vector<ParticleEffectMaterials> ParticleEffectsMats;
    std::vector<SkidEffectMaterial> SkidEffectMats;

private:
    Handle<ParticleEffect> GetParticleEffectFromPool(const Handle<ParticleEffect>& original) const;
    Handle<ParticleEffect> InstantiateParticleEffect(const Handle<ParticleEffect>& original);
    Handle<SkidMarkEffect> InstantiateSkidMarkEffect();

    std::vector<Handle<ParticleEffect>> _particleEffectsPool;
    std::vector<Handle<SkidMarkEffect>> _skidMarkEffectsPool;
    std::size_t _lastSkidMarkEffectNum = SkidMarkEffectsPoolSize - 1;
};
}
