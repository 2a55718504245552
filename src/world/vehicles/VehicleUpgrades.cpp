// The part of Vehicle that mounts upgrades.

#include "world/vehicles/Vehicle.h"

#include "world/vehicles/VehicleMaterialProperty.h"
#include "world/vehicles/upgrades/Upgrades.h"

namespace Autoryn::World
{
namespace
{
std::optional<Color> ColorAt(const std::vector<Color>& colors, int index)
{
    // An index past the end gives no colour: with three colours, index 2 is the last and index 3
    // gives none.
    return index < std::ssize(colors) ? std::optional(colors[index]) : std::nullopt;
}
}

void Vehicle::InstallUpgrade(const Handle<AbstractUpgrade>& upgrade)
{
    RememberDefaultLook();
    // Each type has one place. Installing the mounted upgrade again changes nothing and raises no
    // event; a different one of the same type first has the old one undone, so it starts from the
    // default look.
    if (const auto mounted = _upgrades.find(upgrade->Type); mounted != _upgrades.end())
    {
        if (mounted->second.Upgrade == upgrade)
            return;
        UninstallUpgrade(mounted->second.Upgrade);
    }

    upgrade->GetTransform().SetParent(this, false);
    if (const auto body = As<BodyUpgrade>(upgrade))
        InstallBodyUpgrade(*body);
    else if (const auto wheels = As<WheelsUpgrade>(upgrade))
        InstallWheelsUpgrade(*wheels);
    else if (const auto skin = As<SkinUpgrade>(upgrade))
        InstallSkinUpgrade(*skin);

    // Entered once it is mounted. Through the connection, an upgrade that is destroyed while
    // mounted is uninstalled like any other.
    _upgrades[upgrade->Type] = {upgrade, upgrade->UpgradeDestroyed.Connect(this, &Vehicle::UninstallUpgrade)};
    UpgradeInstalled.Raise(upgrade);
}

// The handle is taken by value, because InstallUpgrade passes the one stored in _upgrades and the
// erase below destroys that entry.
void Vehicle::UninstallUpgrade(Handle<AbstractUpgrade> upgrade)
{
    // Erased before anything is undone, so a second call for the same upgrade ends here and the
    // default look is not restored twice.
    if (!upgrade || std::erase_if(_upgrades, [&](const auto& mounted) { return mounted.second.Upgrade == upgrade; }) == 0)
        return;

    upgrade->GetTransform().SetParent(nullptr, false);
    if (const auto body = As<BodyUpgrade>(upgrade))
        UninstallBodyUpgrade(*body);
    else if (const auto wheels = As<WheelsUpgrade>(upgrade))
        UninstallWheelsUpgrade(*wheels);
    else if (const auto skin = As<SkinUpgrade>(upgrade))
        UninstallSkinUpgrade(*skin);
    UpgradeUninstalled.Raise(upgrade);
}

void Vehicle::InstallWheelsUpgrade(WheelsUpgrade& upgrade)
{
    IVehiclePhysics& physics = *VehiclePhysics();
    // Comes first, since the root and the wheels read below are made here.
    upgrade.CreateWheels();
    // Remembered only while nothing is set aside, so that the wheels of an upgrade are never taken
    // for the default ones.
    if (!_defaultWheelsRoot)
    {
        _defaultWheelsRoot = physics.WheelsRoot;
        _defaultWheels = physics.Wheels;
    }
    _defaultWheelsRoot->SetActive(false);

    physics.WheelsRoot = upgrade.WheelsRoot;
    physics.Wheels = upgrade.Wheels;
    physics.InitWheels();
    if (_vehicleMaterialProperty)
        _vehicleMaterialProperty->AddRenderersInTransform(upgrade.WheelsRoot->GetTransform());
}

void Vehicle::UninstallWheelsUpgrade(WheelsUpgrade& upgrade)
{
    IVehiclePhysics& physics = *VehiclePhysics();
    // The renderers must leave the list while the wheels still exist, so this comes before
    // DestroyWheels.
    if (_vehicleMaterialProperty && physics.WheelsRoot)
        _vehicleMaterialProperty->RemoveRenderersInTransform(physics.WheelsRoot->GetTransform());
    upgrade.DestroyWheels();

    // Emptying the set-aside fields lets the next installation remember the default wheels again.
    physics.WheelsRoot = std::exchange(_defaultWheelsRoot, nullptr);
    physics.Wheels = std::exchange(_defaultWheels, {});
    physics.WheelsRoot->SetActive(true);
    // Measuring again takes the pivots for the mount points, so they are put there first.
    physics.ResetWheelsPositions(0.0f);
    physics.InitWheels();
}

void Vehicle::InstallSkinUpgrade(SkinUpgrade& skin)
{
    skin.CreateMaterial(_defaultMaterial);
    // Only listed renderers that wear the default material change; parts with another material
    // keep it.
    ReplaceMaterial(_defaultMaterial, skin.UpgradeMaterial());
    // The colour handler leaves the second colour alone if the skin has none for the selected
    // index, so it is cleared beforehand.
    _vehicleMaterialProperty->SetSecondColor(SkinUpgrade::NoPaint);
    OnSkinUpgradeSelectedColorChanged(&skin);
    _skinColorChanged = skin.SelectedColorChanged.Connect(this, &Vehicle::OnSkinUpgradeSelectedColorChanged);
}

void Vehicle::UninstallSkinUpgrade(SkinUpgrade& skin)
{
    _skinColorChanged.Disconnect();
    ReplaceMaterial(skin.UpgradeMaterial(), _defaultMaterial);
    _vehicleMaterialProperty->SetColor(SkinUpgrade::NoPaint);
    _vehicleMaterialProperty->SetSecondColor(SkinUpgrade::NoPaint);
    // Destroyed last, after the listed renderers have gone back to the default material.
    skin.DestroyMaterial();
}

// A new part takes the skin that the body wears.
void Vehicle::OnRendererAdded(const Handle<Renderer>& renderer)
{
    // With a skin on, the body wears the skin's material and the new part gets it too. Without
    // one, the part is given the default material it already has.
    if (_defaultMaterial && renderer->GetMaterial() == _defaultMaterial)
        renderer->SetMaterial(VehiclePhysics()->BodyRenderer->GetMaterial());
}

// Upgrades may be mounted before the vehicle has ever been active.
void Vehicle::RememberDefaultLook()
{
    // Taken once only. A later call may find the body wearing a skin, and the original material
    // would be lost.
    if (!_defaultMaterial && VehiclePhysics()->BodyRenderer)
        _defaultMaterial = VehiclePhysics()->BodyRenderer->GetMaterial();
    _vehicleMaterialProperty = GetVehicleMaterialProperty();
    // This runs at each installation, so the check keeps OnRendererAdded from being connected
    // twice.
    if (_vehicleMaterialProperty && !_rendererAdded)
        _rendererAdded = _vehicleMaterialProperty->RendererAdded.Connect(this, &Vehicle::OnRendererAdded);
}

void Vehicle::InstallBodyUpgrade(const BodyUpgrade& upgrade)
{
    ShowDefaultPart(upgrade.Type, false);
    if (_vehicleMaterialProperty)
        _vehicleMaterialProperty->AddRenderersInTransform(upgrade.GetTransform());
}

void Vehicle::UninstallBodyUpgrade(const BodyUpgrade& upgrade)
{
    if (_vehicleMaterialProperty)
        _vehicleMaterialProperty->RemoveRenderersInTransform(upgrade.GetTransform());
    ShowDefaultPart(upgrade.Type, true);
}

void Vehicle::ShowDefaultPart(Economy::UpgradeType type, bool shown) const
{
    const auto& parts = VehiclePhysics()->DefaultUpgrades;
    // A type without a default part is allowed: the upgrade then adds to the vehicle and hides
    // nothing.
    if (const auto part = std::ranges::find(parts, type, &DefaultBodyUpgrade::UpgradeType); part != parts.end())
        part->Upgrade->SetActive(shown);
}

void Vehicle::OnSkinUpgradeSelectedColorChanged(const Handle<SkinUpgrade>& skin)
{
    // Example: with index 2, three colours and one second colour, the paint becomes Colors[2] and
    // the second colour stays as it was.
    _vehicleMaterialProperty->SetColor(ColorAt(skin->Colors, skin->SelectedColor()).value_or(SkinUpgrade::NoPaint));
    if (const auto second = ColorAt(skin->SecondColor, skin->SelectedColor()))
        _vehicleMaterialProperty->SetSecondColor(*second);
}

void Vehicle::ReplaceMaterial(const Ref<Material>& from, const Ref<Material>& to) const
{
    for (const Handle<Renderer>& renderer : _vehicleMaterialProperty->Renderers())
        if (renderer && renderer->GetMaterial() == from)
            renderer->SetMaterial(to);
}
}
