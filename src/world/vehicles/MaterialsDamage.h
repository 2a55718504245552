#pragma once

#include "platform/physics/PhysicMaterial.h"
#include "platform/scene/Component.h"

namespace Autoryn::World
{
/// How much it hurts to hit each material.
class MaterialsDamage final : public Component
{
public:
    AUTORYN_REFLECTED(MaterialsDamage);

    struct MaterialDamage
    {
        AUTORYN_REFLECTED(MaterialDamage);

        Ref<PhysicMaterial> PhysMaterial;
        float DamageMultiplier = 1.0f;
    };

    /// By the table in the scene; 1 when there is none.
    static float MultiplierOf(const Ref<PhysicMaterial>& material);
    /// 1 for a material that is not listed.
    float GetDamageMultiplier(const Ref<PhysicMaterial>& material) const;

protected:
    void OnCreated() override;

private:
    std::vector<MaterialDamage> _mats;
};
}
