/*
 * Takes a vehicle from collected cards to ownership and through its levels, and keeps selection,
 * badges and totals in step. When the cards suffice, OnCardsCollectedChanged calls Buy, which
 * takes the levels without a price and then unlocks the vehicle. A level change comes back through
 * OnUpgradableLevelChanged, which unlocks the parts tied to that level and recalculates the
 * figures. Setters swap in the new value first and raise their event only if it differs from the
 * old one.
 */
#include "economy/garage/VehicleSaleInfo.h"

#include "economy/city/City.h"
#include "economy/core/RefLists.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/SelectionEvents.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/IMissionPack.h"
#include "economy/player/Player.h"
#include "economy/player/items/ConversionRule.h"
#include "economy/player/store/CardPurchase.h"

namespace Autoryn::Economy
{
bool VehicleSaleInfo::Unlock()
{
    if (!_isLocked)
        return false;
    SetIsNew(true);
    _isLocked = false;
    Unlocked.Raise();
    // GetNewCount answers 0 while the vehicle is locked, so the badges of its parts can count only
    // after the flag is cleared.
    UpdateNewCount();
    return true;
}

void VehicleSaleInfo::Purchase()
{
    // The flag has to be set first, because UpgradeWhileAvailable stops at once on a vehicle that
    // is not purchased. Purchased is raised after the free levels are in, so its handlers see the
    // final level.
    if (std::exchange(_isPurchased, true))
        return;
    UpgradeWhileAvailable();
    Purchased.Raise();
}

// Repeating it is harmless, as each step checks its own flag. OnCardsCollectedChanged depends on
// this, since it can call it again for later cards.
void VehicleSaleInfo::Buy()
{
    Purchase();
    Unlock();
}

const Ref<CardPurchase>& VehicleSaleInfo::GetCardPurchase() const
{
    if (!_cardPurchase)
    {
        const auto self = RefOf(const_cast<VehicleSaleInfo*>(this));
        _cardPurchase = MakeRef<CardPurchase>(MakeRef<VehicleCard>(self));
        // The callback holds the vehicle weakly, because the vehicle owns the purchase that stores
        // the callback, and a strong reference would close a circle.
        _cardPurchase->SetAfterPurchase([vehicle = WeakRef<VehicleSaleInfo>(self)] { vehicle->OnCardPurchased(); });
    }
    return _cardPurchase;
}

void VehicleSaleInfo::OnCardPurchased()
{
    GameEventSystem::Post<SelectVehicleControlEvent>(RefOf(this));

    // Turn the menu to this vehicle's missions, if it has any.
    const Ref<City> city = CurrentPlayer().GetCity();
    const auto isForThisVehicle = [this](const Ref<IMissionPack>& pack) { return pack->GetRequiredVehicleId() == Id(); };
    const Ref<IMissionPack> own = FirstOrNone(city->GetMissionPacks(), isForThisVehicle);
    Ref<IMissionPack> pack = city->GetSelectedMissionPack();
    // A selected pack that already asks for this vehicle stays, even if it is not the first such
    // pack. Without a pack of its own, the vehicle leaves the selection as it was.
    if ((!pack || !isForThisVehicle(pack)) && own)
        pack = own;
    if (pack)
        city->SetSelectedMissionPack(pack);
    // It comes with the colours of its paint whatever pack stays selected.
    if (!own)
        UnlockPaintColors();

    GameEventSystem::Post<MissionSelectedControlEvent>(pack ? pack->FirstAvailableOrDefaultMission() : nullptr, false);
}

void VehicleSaleInfo::UnlockPaintColors()
{
    // A vehicle that no pack asks for has no missions whose suitcases would bring the colours of its paint: it comes with them.
    for (const Ref<VehicleUpgradeCategory>& category : _upgradeCategories)
        if (category->GetUpgradeType() == UpgradeType::Skin)
            for (const Ref<VehicleUpgrade>& upgrade : category->Upgrades())
                if (const auto skin = As<VehicleSkin>(upgrade); skin && !skin->IsLocked())
                    for (const Ref<VehicleUpgradeColor>& color : skin->Colors())
                        color->Unlock();
}

void VehicleSaleInfo::OnCardsCollectedChanged(int)
{
    if (_upgradable.CanUpgrade())
        Buy();
}

void VehicleSaleInfo::UpgradeWhileAvailable()
{
    // Each pass takes one level and then asks again. With cards enough for three levels priced 0,
    // 0 and 500, it takes two and stops at the third, which is left to Upgrade.
    while (_isPurchased && _upgradable.CanUpgrade())
    {
        const ItemQuantities& price = _upgradable.NextLevel()->Requirements->ItemsForConversion();
        if (!price.empty() && price.front()->Quantity() != 0)
            return;
        _upgradable.Upgrade();
    }
}

void VehicleSaleInfo::Upgrade()
{
    // NextLevel is read only after CanUpgrade has agreed, and the level moves only if the
    // requirements could be applied to the inventory.
    if (_upgradable.CanUpgrade() && _upgradable.NextLevel()->Requirements->Apply(*CurrentPlayer().Inventory()))
        _upgradable.Upgrade();
}

void VehicleSaleInfo::OnUpgradableLevelChanged(int vehicleLevel)
{
    // Loops over a copy, so that a handler reached through Unlock cannot invalidate the iteration
    // by changing the list. The components below are treated alike.
    for (const auto& category : std::vector(_upgradeCategories))
        if (category->UnlockLevel() == vehicleLevel)
            category->Unlock();

    for (const auto& component : std::vector(_components))
    {
        if (component->UnlockLevel() != vehicleLevel)
            continue;
        component->Unlock();
        // It keeps its badge only when no later level needs cards.
        if (_upgradable.GetFirstLevelZeroFreeIndex() >= vehicleLevel)
            component->SetIsShowed(true);
    }
    Change();
    // Comes after the unlocks, because locked components add no driving figures.
    CalculateVehicleParams();
}

void VehicleSaleInfo::OnComponentUpgradableLevelChanged()
{
    Change();
    CalculateVehicleParams();
    UpdateTotalComponentUpgraded();
}

int VehicleSaleInfo::VehicleStarCount() const
{
    return !_isLocked && _upgradable.CurrentLevel() ? _upgradable.CurrentLevel()->StarCount : 0;
}

int VehicleSaleInfo::VehicleStarMaxCount() const
{
    return _upgradable.LastLevel() ? _upgradable.LastLevel()->StarCount : 0;
}

// Counts the leading levels that need no cards. The first is counted without a look at its cards:
// required cards of 5, 0, 0 and 3 give 3, and an empty list gives 1.
int VehicleSaleInfo::VehicleStartLevel() const
{
    size_t level = 1;
    while (level < _upgradable.Levels().size() && _upgradable.Levels()[level].RequiredCards == 0)
        ++level;
    return static_cast<int>(level);
}

int VehicleSaleInfo::GetComponentUpgradedCount() const
{
    return SumOf(_components, [](const auto& component) { return component->Upgradable().CurrentLevelIndex(); });
}

int VehicleSaleInfo::GetComponentMaxUpgradedCount() const
{
    return SumOf(_components, [](const auto& component) { return component->Upgradable().MaxLevel(); });
}

void VehicleSaleInfo::UpdateTotalComponentUpgraded()
{
    const int total = GetComponentUpgradedCount();
    if (std::exchange(_totalComponentUpgraded, total) != total)
        TotalComponentUpgradedChanged.Raise(total);
}

void VehicleSaleInfo::SetSelectedComponent(Ref<VehicleComponent> component)
{
    const Ref<VehicleComponent> old = _selectedComponent;
    if (component == old)
        return;
    if (old)
    {
        old->SetIsSelected(false);
        old->SetIsShowed(true);
    }
    // Stored before the component is told, so that a SelectionChanged raised by it comes back here
    // with the same component and ends at the equality check above.
    _selectedComponent = component;
    if (component)
        component->SetIsSelected(true);
    SelectedComponentChanged.Raise(component, old);
}

// Keeps at most one component selected: selecting one deselects another. The selection is then
// searched for anew, so deselecting the last one leaves none.
void VehicleSaleInfo::OnVehicleComponentSelectionChanged(const VehicleComponent& component, bool isSelected)
{
    const auto isOtherSelected = [&](const auto& other) { return other->IsSelected() && other != &component; };
    if (const auto other = isSelected ? FirstOrNone(_components, isOtherSelected) : nullptr)
        other->SetIsSelected(false);
    SetSelectedComponent(FindSelectedComponent());
}

Ref<VehicleComponent> VehicleSaleInfo::FindSelectedComponent() const
{
    return FirstOrNone(_components, &VehicleComponent::IsSelected);
}

// Needs a selected component, because the pointer is used without a check.
void VehicleSaleInfo::UpgradeSelectedComponent()
{
    _selectedComponent->CanUpgrade()->Execute(true);
}

void VehicleSaleInfo::SetIsNew(bool isNew)
{
    if (std::exchange(_isNew, isNew) != isNew)
        IsNewChanged.Raise(isNew);
}

void VehicleSaleInfo::SetIsShowed(bool isShowed)
{
    if (std::exchange(_isShowed, isShowed) == isShowed)
        return;
    // The count is refreshed before the event, so handlers of IsShowedChanged find it up to date.
    UpdateNewCount();
    IsShowedChanged.Raise(isShowed);
    Change();
}

int VehicleSaleInfo::GetNewCount() const
{
    return _isLocked ? 0 : SumOf(_components, &NewBadge::NewCount) + SumOf(_upgradeCategories, &NewBadge::NewCount);
}

void VehicleSaleInfo::SetIsSelected(bool isSelected)
{
    if (std::exchange(_isSelected, isSelected) != isSelected)
        SelectionChanged.Raise(isSelected);
}
}
