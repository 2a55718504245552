/*
 * Keeps a category's mounted upgrade, lock state and random flag in line with its list of
 * upgrades. SetEnabledUpgrade replaces the mounted upgrade and switches the flags of the old and
 * the new one. OnInitialize subscribes to the upgrades, so a flag changed from elsewhere comes
 * back through OnVehicleUpgradeEnabledChanged into SetEnabledUpgrade. The two can therefore call
 * each other, and the early return on an unchanged upgrade ends the recursion.
 */
#include "economy/garage/VehicleUpgradeCategory.h"

#include "economy/core/RefLists.h"
#include "economy/garage/Garage.h"
#include "economy/garage/RandomLook.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(VehicleUpgradeCategory, AbstractEntity, ILockable)
{
    type.FullName("Autoryn.Economy.Existing.VehicleUpgradeCategory")
        .Saved("0", "IsLocked", &VehicleUpgradeCategory::_isLocked)
        .Saved("1", "UpgradeType", &VehicleUpgradeCategory::_upgradeType)
        .Saved("2", "CarId", &VehicleUpgradeCategory::_carId)
        .Saved("4", "_enabledUpgrade", &VehicleUpgradeCategory::_enabledUpgrade)
        .Saved("5", "Upgrades", &VehicleUpgradeCategory::_upgrades)
        .Saved("6", "UnlockLevel", &VehicleUpgradeCategory::_unlockLevel)
        .Saved("8", "_isUseRandom", &VehicleUpgradeCategory::_isUseRandom)
        .Saved("7", "Id", &VehicleUpgradeCategory::_id);
}

Ref<VehicleSaleInfo> VehicleUpgradeCategory::Vehicle() const
{
    return CurrentPlayer().GetGarage()->FindVehicle(_carId);
}

void VehicleUpgradeCategory::SetEnabledUpgrade(Ref<VehicleUpgrade> upgrade)
{
    // A copy, because switching the old upgrade off can re-enter this method through
    // EnabledChanged and clear the field, while the event below still needs the old value.
    const Ref<VehicleUpgrade> previous = _enabledUpgrade;
    if (upgrade == previous)
        return;
    if (previous)
        previous->SetIsEnabled(false);
    // Stored before the new upgrade is switched on, so that a nested call finds the same upgrade
    // and returns at once.
    _enabledUpgrade = upgrade;
    if (upgrade)
        upgrade->SetIsEnabled(true);
    EnabledUpgradeChanged.Raise(_enabledUpgrade, previous);
}

void VehicleUpgradeCategory::SetIsUseRandom(bool isUseRandom)
{
    if (std::exchange(_isUseRandom, isUseRandom) == isUseRandom)
        return;
    IsUseRandomChanged.Raise(isUseRandom);
    // Walks a copy, since handlers run by these calls could change the list.
    for (const auto& upgrade : std::vector(_upgrades))
        if (const auto skin = As<VehicleSkin>(upgrade))
            skin->SetIsUseRandom(isUseRandom);
    UpdateNewCount();
}

bool VehicleUpgradeCategory::ChooseRandom(Random& random)
{
    const auto upgrade = _isUseRandom ? PickRandomLook(_upgrades, _enabledUpgrade, &VehicleUpgrade::Level, random) : nullptr;
    if (!upgrade)
        return false;
    SetEnabledUpgrade(upgrade);
    upgrade->SetIsShowed(true);
    return true;
}

bool VehicleUpgradeCategory::Unlock()
{
    if (!std::exchange(_isLocked, false))
        return false;
    // The lock is already open here, but listeners run before the first upgrade is mounted.
    Unlocked.Raise();
    MountFirstUpgrade();
    UpdateNewCount();
    return true;
}

void VehicleUpgradeCategory::MountFirstUpgrade()
{
    if (_upgrades.empty())
        return;
    const Ref<VehicleUpgrade> first = _upgrades.front();
    first->Unlock();
    SetEnabledUpgrade(first);
    first->SetIsShowed(true);
}

int VehicleUpgradeCategory::GetNewCount() const
{
    // Depends on both flags, so a method that changes one calls UpdateNewCount afterwards.
    return _isLocked || _isUseRandom ? 0 : SumOf(_upgrades, &VehicleUpgrade::GetNewCount);
}

void VehicleUpgradeCategory::ApplyConfig(IConfig& config)
{
    config.Update(*this);

    // The configuration may have dropped the mounted upgrade.
    if (_enabledUpgrade && std::ranges::count(_upgrades, _enabledUpgrade) == 0)
    {
        // Clearing comes first for the case of an empty new list: MountFirstUpgrade then does
        // nothing, and the dropped upgrade would stay mounted.
        SetEnabledUpgrade(nullptr);
        MountFirstUpgrade();
    }
}

void VehicleUpgradeCategory::CollectChildren(EntityList& children) const
{
    children.Add(_upgrades);
}

void VehicleUpgradeCategory::OnInitialize()
{
    for (const auto& upgrade : _upgrades)
    {
        upgrade->Initialize();
        _connections += upgrade->Changed.Connect(this, &VehicleUpgradeCategory::Change);
        _connections += upgrade->Unlocked.Connect(this, &VehicleUpgradeCategory::Change);
        _connections += upgrade->IsShowedChanged.Connect(this, &VehicleUpgradeCategory::Change);
        _connections += upgrade->NewCountChanged.Connect(this, &VehicleUpgradeCategory::UpdateNewCount);
        // The event passes only the flag, so the lambda adds the sender. A raw pointer keeps the
        // upgrade's own event from holding a Ref to it.
        _connections += upgrade->EnabledChanged.Connect(
            this, [this, sender = upgrade.Get()](bool isEnabled) { OnVehicleUpgradeEnabledChanged(*sender, isEnabled); });
    }
    UpdateNewCount();
}

void VehicleUpgradeCategory::OnVehicleUpgradeEnabledChanged(const VehicleUpgrade& upgrade, bool isEnabled)
{
    // With A mounted and B switched on, A is switched off and the scan below finds B. When the
    // only mounted upgrade is switched off, the scan finds none and the slot ends up empty.
    const auto isOtherMounted = [&](const auto& other) { return other->IsEnabled() && !other->Equals(upgrade); };
    if (const auto other = isEnabled ? FirstOrNone(_upgrades, isOtherMounted) : nullptr)
        other->SetIsEnabled(false);
    SetEnabledUpgrade(FirstOrNone(_upgrades, &VehicleUpgrade::IsEnabled));
}
}
