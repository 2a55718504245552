/*
 * Finds the damage multiplier of a material in a list of rows, either on a given component or,
 * through the static method, on the one that registered itself when it was created.
 */
#include "world/vehicles/MaterialsDamage.h"

#include "platform/base/Describe.h"
#include "platform/base/Global.h"

namespace Autoryn::World
{
namespace
{
Global<Handle<MaterialsDamage>> table;
}

AUTORYN_DESCRIBE(MaterialsDamage::MaterialDamage)
{
    type.Field("PhysMaterial", &MaterialDamage::PhysMaterial).Field("DamageMultiplier", &MaterialDamage::DamageMultiplier);
}

AUTORYN_DESCRIBE(MaterialsDamage, Component)
{
    type.Field("Mats", &MaterialsDamage::_mats);
}

float MaterialsDamage::MultiplierOf(const Ref<PhysicMaterial>& material)
{
    return *table ? (*table)->GetDamageMultiplier(material) : 1.0f;
}

float MaterialsDamage::GetDamageMultiplier(const Ref<PhysicMaterial>& material) const
{
    // If a material is listed twice, the first row wins.
    const auto row = std::ranges::find_if(_mats, [&](const MaterialDamage& entry) { return entry.PhysMaterial == material; });
    return row == _mats.end() ? 1.0f : row->DamageMultiplier;
}

// A table created later replaces the earlier one for `MultiplierOf`.
void MaterialsDamage::OnCreated()
{
    *table = this;
}
}
