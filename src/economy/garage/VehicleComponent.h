#pragma once

#include "economy/config/IConfig.h"
#include "economy/core/Capabilities.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/ICommand.h"
#include "economy/core/entities/AbstractEntity.h"
#include "economy/garage/NewBadge.h"
#include "economy/garage/VehicleKind.h"
#include "economy/garage/cards/CardUpgradable.h"

namespace Autoryn::Economy
{
class CardPurchase;
class VehicleSaleInfo;

/// The engine, brakes or another part of a vehicle, whose levels are earned with cards and then bought with money.
class VehicleComponent : public AbstractEntity,
                         public ILockable,
                         public IChangable,
                         public IConfigurable,
                         public IShowable,
                         public NewBadge
{
public:
    AUTORYN_REFLECTED(VehicleComponent);

    Event<Ref<CommandResult>> CanUpgradeChanged;
    Event<bool> SelectionChanged;

    VehicleComponent() = default;
    VehicleComponent(std::string carId, VehicleComponentType type) : _componentType(type), _carId(std::move(carId)) {}

    VehicleComponentType ComponentType() const { return _componentType; }
    const std::string& CarId() const { return _carId; }
    /// Looked up in the current player's garage.
    Ref<VehicleSaleInfo> Vehicle() const;
    CardUpgradable<UpgradeCategoryLevel>& Upgradable() { return _upgradable; }
    const CardUpgradable<UpgradeCategoryLevel>& Upgradable() const { return _upgradable; }
    /// The offer of one card of this component.
    const Ref<CardPurchase>& GetCardPurchase() const;

    /// The vehicle level that unlocks it.
    int UnlockLevel() const { return _unlockLevel; }
    void SetUnlockLevel(int level) { _unlockLevel = level; }
    bool IsLocked() const override { return _isLocked; }
    /// Also takes the first level, which it gives even when its price cannot be paid.
    bool Unlock() override;

    /// Executing an ok result takes the next level.
    Ref<CommandResult> CanUpgrade() const;
    const Ref<ICommand>& GetUpgradeCommand() const { return _upgradeCommand; }
    /// Pays for the next level and takes it; nothing happens without the cards and the money.
    void Upgrade();

    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool isSelected);
    bool IsShowed() const override { return _isShowed; }
    /// Ignored while locked.
    void SetIsShowed(bool isShowed) override;
    /// 1 when the cards are there for its next level, or for the vehicle level that unlocks it.
    int GetPossibleUpgradeCount() const;
    int GetNewCount() const override { return GetPossibleUpgradeCount(); }

    /// The weight with which the card generator picks this component.
    float CardSelectProbability() const;

    void ApplyConfig(IConfig& config) override;

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    Ref<ICommandData> CheckUpgrade() const;
    void OnPotentialLevelChanged(int level, int previousLevel);

    bool _isLocked = true;
    VehicleComponentType _componentType = VehicleComponentType::None;
    std::string _carId;
    CardUpgradable<UpgradeCategoryLevel> _upgradable;
    int _unlockLevel = 0;
    bool _isShowed = false;

    bool _isSelected = false;
    Ref<ICommand> _upgradeCommand;
    mutable Ref<CardPurchase> _cardPurchase; // Made on first use: its card links back to this object
};
}
