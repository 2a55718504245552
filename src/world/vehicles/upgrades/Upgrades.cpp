/*
 * Holds the parts that can be fitted to a vehicle: skins, which supply a body material and a
 * choice of colours, and wheels built from a template. Skins with the same body material and
 * textures share one clone through a map of weak references. Generated wheels hang beside the
 * upgrade under its parent, so WheelsUpgrade has to move and destroy them itself.
 */
#include "world/vehicles/upgrades/Upgrades.h"

#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/scene/Resources.h"
#include "world/vehicles/upgrades/VehicleHelper.h"

namespace Autoryn::World
{
namespace
{
/// By body material, texture and mask. An entry dies with the last skin or renderer that uses it.
Global<std::map<std::tuple<const Material*, const Texture*, const Texture*>, WeakRef<Material>>> skinMaterials;
}

AUTORYN_DESCRIBE(AbstractUpgrade, Component)
{
    type.Field("Type", &AbstractUpgrade::Type);
}

AUTORYN_REGISTER(BodyUpgrade, AbstractUpgrade);

AUTORYN_DESCRIBE(SkinUpgrade, AbstractUpgrade)
{
    type.Field("Colors", &SkinUpgrade::Colors)
        .Field("SecondColor", &SkinUpgrade::SecondColor)
        .Field("ButtonColors", &SkinUpgrade::ButtonColors)
        .Field("Texture", &SkinUpgrade::Texture)
        .Field("MaskTexture", &SkinUpgrade::MaskTexture);
}

std::optional<Color> SkinUpgrade::FindButtonColor(const std::string& templatePath, int index)
{
    // Reads the template itself, without creating an instance. A missing template, a missing skin
    // or an index out of range gives no colour.
    const Handle<SceneObject> prefab = Resources::LoadTemplate(templatePath);
    const Handle<SkinUpgrade> skin = prefab ? prefab->GetComponent<SkinUpgrade>() : nullptr;
    if (!skin || index < 0 || index >= std::ssize(skin->ButtonColors))
        return std::nullopt;
    return skin->ButtonColors[static_cast<std::size_t>(index)];
}

void SkinUpgrade::SetSelectedColor(int index)
{
    if (index == _selectedColor)
        return;
    // With three colours an index of 7 becomes 2 and -1 becomes 0; with none it is 0. Listeners
    // get the corrected index.
    _selectedColor = Clamp(index, 0, std::max(static_cast<int>(Colors.size()) - 1, 0));
    SelectedColorChanged.Raise(this, _selectedColor);
}

void SkinUpgrade::CreateMaterial(const Ref<Material>& defaultMaterial)
{
    if (_upgradeMaterial)
        return;
    // A new key gets an empty entry, and an entry whose material has died locks to null as well;
    // in both cases a fresh clone is stored below. The reference writes it straight into the map.
    WeakRef<Material>& shared = (*skinMaterials)[{defaultMaterial.Get(), Texture.Get(), MaskTexture.Get()}];
    _upgradeMaterial = shared.Lock();
    if (_upgradeMaterial)
        return;

    // The clone leaves the body material itself unchanged, but is shared: a change to it shows on
    // all its users.
    shared = _upgradeMaterial = defaultMaterial->Clone();
    if (Texture)
    {
        _upgradeMaterial->Name += Texture->Name;
        _upgradeMaterial->SetMainTexture(Texture);
    }
    if (MaskTexture)
        _upgradeMaterial->SetTexture("_MaskTex", MaskTexture);
}

// The vehicle hears first: it finds the renderers to give their own material back by the skin's.
void SkinUpgrade::OnDestroyed()
{
    AbstractUpgrade::OnDestroyed();
    DestroyMaterial();
}

AUTORYN_DESCRIBE(WheelsUpgrade, AbstractUpgrade)
{
    type.Field("WheelUpgrade", &WheelsUpgrade::WheelUpgrade);
}

bool WheelsUpgrade::CreateWheels()
{
    if (WheelsRoot)
        return false;
    // A temporary copy that serves only as the source for the wheels and is destroyed once they
    // exist.
    const Handle<SceneObject> source = Instantiate(WheelUpgrade);
    source->SetLayerRecursively(GetObject().Layer());
    WheelsRoot = VehicleHelper::GenerateWheels(Wheels, *source);
    WheelsRoot->GetTransform().SetParent(GetTransform().Parent(), false);
    source->DestroyNow();
    return true;
}

void WheelsUpgrade::DestroyWheels()
{
    // The field is emptied first, and without a root nothing is destroyed, so repeated calls do no
    // harm.
    if (const Handle<SceneObject> root = std::exchange(WheelsRoot, nullptr))
        root->DestroyNow();
    Wheels.clear();
}

void WheelsUpgrade::OnDestroyed()
{
    AbstractUpgrade::OnDestroyed();
    DestroyWheels();
}

void WheelsUpgrade::OnParentChanged()
{
    // The wheels are siblings of this object, not children, and would otherwise stay behind with
    // the old parent.
    if (WheelsRoot)
        WheelsRoot->GetTransform().SetParent(GetTransform().Parent(), false);
}
}
