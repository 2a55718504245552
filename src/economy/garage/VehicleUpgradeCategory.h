#pragma once

#include "economy/garage/VehicleUpgrade.h"
#include "platform/base/Random.h"

namespace Autoryn::Economy
{
class VehicleSaleInfo;

/// One slot of a vehicle, with the visual upgrades that fit it. At most one of them is mounted.
class VehicleUpgradeCategory : public AbstractEntity, public ILockable, public IChangable, public IConfigurable, public NewBadge
{
public:
    AUTORYN_REFLECTED(VehicleUpgradeCategory);

    Event<bool> IsUseRandomChanged;
    /// New upgrade, previous upgrade; either may be empty. One switch can raise it twice: the last is final.
    Event<Ref<VehicleUpgrade>, Ref<VehicleUpgrade>> EnabledUpgradeChanged;

    VehicleUpgradeCategory() = default;
    /// Every look starts as the player's choice: a player expects to drive in the colour and with the parts that they pick,
    /// and a look that a card has given neither to come on its own nor to go again at the next drive, until they leave
    /// the look to chance themselves.
    VehicleUpgradeCategory(std::string carId, UpgradeType type) : _upgradeType(type), _carId(std::move(carId)) {}

    UpgradeType GetUpgradeType() const { return _upgradeType; }
    const std::string& CarId() const { return _carId; }
    /// Looked up in the current player's garage.
    Ref<VehicleSaleInfo> Vehicle() const;

    std::vector<Ref<VehicleUpgrade>>& Upgrades() { return _upgrades; }
    const std::vector<Ref<VehicleUpgrade>>& Upgrades() const { return _upgrades; }
    const Ref<VehicleUpgrade>& EnabledUpgrade() const { return _enabledUpgrade; }
    void SetEnabledUpgrade(Ref<VehicleUpgrade> upgrade);

    bool IsUseRandom() const { return _isUseRandom; }
    /// Skins take the flag over for their colours.
    void SetIsUseRandom(bool isUseRandom);
    /// Mounts another unlocked upgrade, unseen ones first, if the choice is left to chance and there is one.
    bool ChooseRandom(Random& random);

    /// The vehicle level that unlocks it.
    int UnlockLevel() const { return _unlockLevel; }
    void SetUnlockLevel(int level) { _unlockLevel = level; }
    bool IsLocked() const override { return _isLocked; }
    /// Also unlocks and mounts the first upgrade.
    bool Unlock() override;
    int GetNewCount() const override;

    void ApplyConfig(IConfig& config) override;

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override { Children().Uninitialize(); }

private:
    void MountFirstUpgrade();
    void OnVehicleUpgradeEnabledChanged(const VehicleUpgrade& upgrade, bool isEnabled);

    bool _isLocked = true;
    UpgradeType _upgradeType = UpgradeType::None;
    std::string _carId;
    Ref<VehicleUpgrade> _enabledUpgrade;
    std::vector<Ref<VehicleUpgrade>> _upgrades;
    int _unlockLevel = 0;
    bool _isUseRandom = false;
};
}
