/*
 * Picks effects for touching materials and for skid grounds, and reuses them from two pools. A
 * particle effect goes from the material rows to the pool, where a free copy of the same template
 * is preferred to a new one, and it stays lent until GiveBack clears its flag. Skid strips are
 * made on demand up to the limit and afterwards reused in a ring. The borrower has to mark a strip
 * with SetInUse itself, since handing one out leaves that flag alone.
 */
#include "world/vehicles/effects/EffectsManager.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "world/vehicles/SceneSingleton.h"

namespace Autoryn::World
{
namespace
{
constexpr int SkidMarkLayer = 1;

SceneSingleton<EffectsManager> instance;
}

AUTORYN_DESCRIBE(ParticleEffectMaterials)
{
    type.Field("MainMaterial", &ParticleEffectMaterials::MainMaterial)
        .Field("SecondMaterial", &ParticleEffectMaterials::SecondMaterial)
        .Field("Effect", &ParticleEffectMaterials::Effect);
}

AUTORYN_DESCRIBE(EffectsManager, Component)
{
    type.Field("EffectsRoot", &EffectsManager::EffectsRoot)
        .Field("ParticleEffectsMats", &EffectsManager::ParticleEffectsMats)
        .Field("SkidEffectMats", &EffectsManager::SkidEffectMats);
}

Handle<EffectsManager> EffectsManager::Instance()
{
    return instance.Get();
}

Handle<ParticleEffect> EffectsManager::GetParticleEffect(const Handle<ParticleEffect>& original)
{
    if (!original)
        return {};
    Handle<ParticleEffect> effect = GetParticleEffectFromPool(original);
    if (!effect)
        effect = InstantiateParticleEffect(original);
    if (effect)
        effect->_isLent = true;
    return effect;
}

Handle<ParticleEffect> EffectsManager::GetParticleEffectFromPool(const Handle<ParticleEffect>& original) const
{
    // The template must match as well, because a copy carries the particle settings of the
    // template it came from.
    for (const Handle<ParticleEffect>& effect : _particleEffectsPool)
        if (!effect->IsLent() && effect->_template == original)
            return effect;
    return {};
}

Handle<ParticleEffect> EffectsManager::InstantiateParticleEffect(const Handle<ParticleEffect>& original)
{
    const std::size_t count = _particleEffectsPool.size();
    auto slot = _particleEffectsPool.end();
    if (count < ParticleEffectsPoolSize)
    {
        slot = _particleEffectsPool.emplace(slot);
    }
    else
    {
        // The pool has no free copy of this template by now, so a free copy of some other template
        // gives up its slot. With 100 effects lent there is nothing to replace and the caller gets
        // none.
        slot = std::ranges::find_if(_particleEffectsPool, [](const Handle<ParticleEffect>& effect) { return !effect->IsLent(); });
        if (slot == _particleEffectsPool.end())
            return {};
        (*slot)->GetObject().Destroy();
    }
    *slot = Instantiate(original, {.Parent = EffectsRoot, .Active = true});
    (*slot)->GetObject().SetName(original->GetObject().Name() + std::to_string(count));
    (*slot)->_template = original;
    return *slot;
}

Handle<ParticleEffect> EffectsManager::GetParticleEffectForMaterial(const Ref<PhysicMaterial>& first,
                                                                    const Ref<PhysicMaterial>& second)
{
    // The first matching row decides, even if its Effect is empty; later duplicates are not tried.
    // With second left empty, a row matches only if its SecondMaterial is empty too.
    for (const ParticleEffectMaterials& row : ParticleEffectsMats)
        if (row.MainMaterial == first && row.SecondMaterial == second)
            return GetParticleEffect(row.Effect);
    return {};
}

Handle<ParticleEffect> EffectsManager::GetPirorityParticleEffectForMaterial(const Ref<PhysicMaterial>& first,
                                                                            const Ref<PhysicMaterial>& second)
{
    const Handle<ParticleEffect> forPair = GetParticleEffectForMaterial(first, second);
    return forPair ? forPair : GetParticleEffectForMaterial(first);
}

std::optional<SkidEffectMaterial> EffectsManager::GetSkidEffectMaterial(const Ref<PhysicMaterial>& material) const
{
    // An unset material matches no row, not even one whose PhysicMat is unset.
    for (const SkidEffectMaterial& row : SkidEffectMats)
        if (material && row.PhysicMat == material)
            return row;
    return std::nullopt;
}

Handle<SkidMarkEffect> EffectsManager::GetSkidEffect()
{
    if (_skidMarkEffectsPool.size() < SkidMarkEffectsPoolSize)
        return InstantiateSkidMarkEffect();
    for (std::size_t step = 1; step <= SkidMarkEffectsPoolSize; ++step)
    {
        // The last index starts at 49, so the first search begins at (49 + 1) % 50 = 0, the oldest
        // strip. Step 50 comes back to the strip handed out last, which is thus tried last.
        const std::size_t index = (_lastSkidMarkEffectNum + step) % SkidMarkEffectsPoolSize;
        if (!_skidMarkEffectsPool[index]->IsInUse())
        {
            _lastSkidMarkEffectNum = index;
            return _skidMarkEffectsPool[index];
        }
    }
    return {};
}

void EffectsManager::EraseSkidMarks()
{
    for (const Handle<SkidMarkEffect>& strip : _skidMarkEffectsPool)
        if (strip)
            strip->Erase();
}

Handle<SkidMarkEffect> EffectsManager::InstantiateSkidMarkEffect()
{
    if (_skidMarkEffectsPool.size() >= SkidMarkEffectsPoolSize)
        Fail("SkidMarkEffects pool is full");
    const Handle<SceneObject> object = SceneObject::Create("SkidMarkEffect", EffectsRoot);
    object->SetLayer(SkidMarkLayer);
    return _skidMarkEffectsPool.emplace_back(object->AddComponent<SkidMarkEffect>());
}
}
