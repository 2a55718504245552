/*
 * Runs one part of a vehicle: its lock, its level track and its "new" badge. Levels rise through
 * the upgrade command, which checks the lock, cards and money, or through Unlock, which also gives
 * the first level. Changes to the part's or the vehicle's track lead to a recount of the badge.
 * The owning vehicle is not stored but looked up by id in the current player's garage.
 */
#include "economy/garage/VehicleComponent.h"

#include "economy/city/City.h"
#include "economy/core/Relay.h"
#include "economy/core/commands/DelegateCommand.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleConstants.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "economy/player/CostCheck.h"
#include "economy/player/Player.h"
#include "economy/player/items/ConversionRule.h"
#include "economy/player/store/CardPurchase.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(VehicleComponent, AbstractEntity, ILockable)
{
    type.FullName("Autoryn.Economy.Existing.VehicleComponent")
        .Saved("0", "IsLocked", &VehicleComponent::_isLocked)
        .Saved("1", "ComponentType", &VehicleComponent::_componentType)
        .Saved("2", "CarId", &VehicleComponent::_carId)
        .Saved("3", "Upgradable", &VehicleComponent::_upgradable)
        .Saved("4", "UnlockLevel", &VehicleComponent::_unlockLevel)
        .Saved("6", "_isShowed", &VehicleComponent::_isShowed)
        .Saved("5", "Id", &VehicleComponent::_id);
}

Ref<VehicleSaleInfo> VehicleComponent::Vehicle() const
{
    // Searched for on each call, by exact id. OnInitialize and CardSelectProbability use the
    // result unchecked, so the vehicle must be in the garage by then.
    return CurrentPlayer().GetGarage()->FindVehicle(_carId);
}

const Ref<CardPurchase>& VehicleComponent::GetCardPurchase() const
{
    // Made on first use and then kept, so CollectChildren and other callers share one purchase.
    // The cast is needed because the card takes a changeable component.
    if (!_cardPurchase)
        _cardPurchase = MakeRef<CardPurchase>(MakeRef<VehicleUpgradeCard>(RefOf(const_cast<VehicleComponent*>(this))));
    return _cardPurchase;
}

bool VehicleComponent::Unlock()
{
    // Clears the lock and tests its old value in one step, so a second call returns false and
    // gives nothing.
    if (!std::exchange(_isLocked, false))
        return false;
    Unlocked.Raise();

    // A part still at level 0 goes straight to level 1. If the track does not allow a normal
    // upgrade, the level is set directly and the potential level is set again after it.
    if (_upgradable.CurrentLevelIndex() == 0 && !_upgradable.IsMaxLevel())
    {
        _upgradable.NextLevel()->Requirements->Apply(*CurrentPlayer().Inventory());
        if (_upgradable.CanUpgrade())
            _upgradable.Upgrade();
        else
        {
            _upgradable.SetCurrentLevelIndex(1);
            _upgradable.SetPotentialLevelIndex(_upgradable.GetPotentialLevelIndex());
        }
    }
    UpdateNewCount();
    return true;
}

Ref<CommandResult> VehicleComponent::CanUpgrade() const
{
    return _upgradeCommand->CanExecute();
}

Ref<ICommandData> VehicleComponent::CheckUpgrade() const
{
    return _isLocked ? CommandData::GetData(CommandStatus::VehicleUpgradeCategoryIsLocked) : CheckNextLevel(_upgradable);
}

void VehicleComponent::Upgrade()
{
    // The order matters: the price is taken only if the track can rise, and the level rises only
    // if the price was taken. After the upgrade, NextLevel would refer to a different level.
    if (!_upgradable.CanUpgrade() || !_upgradable.NextLevel()->Requirements->Apply(*CurrentPlayer().Inventory()))
        return;
    _upgradable.Upgrade();
    UpdateNewCount();
}

void VehicleComponent::SetIsSelected(bool isSelected)
{
    if (std::exchange(_isSelected, isSelected) != isSelected)
        SelectionChanged.Raise(isSelected);
}

void VehicleComponent::SetIsShowed(bool isShowed)
{
    // A locked part cannot be marked as seen or unseen.
    if (_isLocked || _isShowed == isShowed)
        return;
    _isShowed = isShowed;
    // Recounted before the events, so listeners find the badge up to date.
    UpdateNewCount();
    IsShowedChanged.Raise(isShowed);
    Change();
}

int VehicleComponent::GetPossibleUpgradeCount() const
{
    if (!_isLocked)
        return _upgradable.CanUpgrade() ? 1 : 0;

    const auto vehicle = Vehicle();
    if (!vehicle || vehicle->IsLocked())
        return 0;
    // A locked part counts when the vehicle's very next level unlocks it and is within reach. With
    // the vehicle at level 2, a part with unlock level 3 can count, one with 4 cannot.
    return vehicle->Upgradable().CurrentLevelIndex() + 1 == _unlockLevel && vehicle->Upgradable().CanUpgrade() ? 1 : 0;
}

float VehicleComponent::CardSelectProbability() const
{
    ParserContext context = VehicleConstants(*Vehicle());
    // These names are what the configured expression can refer to, so renaming one breaks any
    // expression that uses it.
    context.AddConstant("is_locked", _isLocked);
    context.AddConstant("category_level", _upgradable.CurrentLevelIndex());
    context.AddConstant("category_potential_level", _upgradable.PotentialLevelIndex());
    context.AddConstant("category_unlock_level", _unlockLevel);
    context.AddConstant("category_cards_remain", _upgradable.CardsRemain());
    context.AddConstant("category_cards_total", _upgradable.CardsTotal());
    return ExpressionParser::Evaluate(CurrentPlayer().GetCity()->GetGlobalVariables().UpgradeCategoryProbabilityExpression(),
                                      &context);
}

void VehicleComponent::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}

void VehicleComponent::CollectChildren(EntityList& children) const
{
    children.Add(GetCardPurchase());
}

void VehicleComponent::OnInitialize()
{
    Children().Initialize();

    const ICardUpgradable& vehicleTrack = Vehicle()->Upgradable();
    // The part's own LevelChanged is not needed for the badge, as Unlock and Upgrade recount it
    // themselves.
    _connections += _upgradable.PotentialLevelChanged.Connect(this, &VehicleComponent::OnPotentialLevelChanged);
    _connections += vehicleTrack.LevelChanged.Connect(this, &VehicleComponent::UpdateNewCount);
    _connections += vehicleTrack.PotentialLevelChanged.Connect(this, &VehicleComponent::UpdateNewCount);

    _upgradeCommand = MakeRef<DelegateCommand>([this] { Upgrade(); }, [this] { return CheckUpgrade(); },
                                               [this](AbstractCommand& command) {
                                                   // Unlocked is listed because CheckUpgrade tests the
                                                   // lock before the level, cards or money.
                                                   command.RecheckOn(_upgradable.LevelChanged, _upgradable.CardsCollectedChanged,
                                                                     CurrentPlayer().AfterMoneyChanged, Unlocked);
                                               });
    _connections += Relay(_upgradeCommand->CanExecuteChanged, CanUpgradeChanged);
    // The events report only later changes, so the first count is made here.
    UpdateNewCount();
}

void VehicleComponent::OnUninitialize()
{
    Children().Uninitialize();
    DisposeCommand(_upgradeCommand);
}

// With the current level at 2, a rise of the potential level from 2 to 3 marks the part as unseen,
// while a further rise from 3 to 4 leaves the mark alone.
void VehicleComponent::OnPotentialLevelChanged(int, int previousLevel)
{
    // A level has just come within reach: show it again.
    if (previousLevel == _upgradable.CurrentLevelIndex())
        SetIsShowed(false);
    // Still needed after SetIsShowed, which returns early for a part that is locked or already
    // unseen.
    UpdateNewCount();
}
}
