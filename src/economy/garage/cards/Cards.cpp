/*
 * Turns cards into what they grant and decides which cards can be folded together. Each derived
 * Apply first books the card as granted through AbstractCard::Apply, then fills the inventory,
 * feeds a level track or unlocks its target. CanMerge has to be asked before Merge, which does not
 * check the other card itself. Cards for vehicles, components and looks point weakly at their
 * target, and HasTarget tells whether it is still registered.
 */
#include "economy/garage/cards/Cards.h"

#include "economy/core/entities/EntityContainer.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"

namespace Autoryn::Economy
{
namespace
{
Global<Event<Ref<ItemsCard>, Ref<ItemQuantity>>> ItemsCardApplied;

/// What a configuration drops is unregistered, though something may still hold it.
bool IsInGame(const IEntity* target)
{
    // Compares the object, not just the id: if another entity has taken over the id, the old one
    // counts as gone. A null target gives false.
    return target && EntityContainer::Instance().GetModelById<IEntity>(target->Id()) == target;
}
}

template <class T>
void AbstractCard::DescribeSavedCard(TypeBuilder<T>& type)
{
    // Key "0" is left for the derived card's own content, so these keys are one higher than in
    // AbstractCard's own description.
    type.Saved("1", "CardKind", &AbstractCard::_cardKind)
        .Saved("2", "Count", &AbstractCard::_count)
        .Saved("3", "Id", &AbstractCard::_id);
}

AUTORYN_DESCRIBE(AbstractCard, ICard, AbstractEntity)
{
    type.FullName("Autoryn.Economy.Cards.AbstractCard")
        .Saved("0", "CardKind", &AbstractCard::_cardKind)
        .Saved("1", "Count", &AbstractCard::_count)
        .Saved("2", "Id", &AbstractCard::_id);
}

AUTORYN_DESCRIBE(ItemsCard, AbstractCard)
{
    type.FullName("Autoryn.Economy.Cards.ItemsCard").Saved("0", "ItemQuantity", &ItemsCard::_itemQuantity);
    DescribeSavedCard(type);
}

AUTORYN_DESCRIBE(VehicleCard, AbstractCard)
{
    type.FullName("Autoryn.Economy.Cards.VehicleCard").Saved("0", "Vehicle", &VehicleCard::_vehicle);
    DescribeSavedCard(type);
}

AUTORYN_DESCRIBE(VehicleUpgradeCard, AbstractCard)
{
    type.FullName("Autoryn.Economy.Cards.VehicleUpgradeCard").Saved("0", "UpgradeCategory", &VehicleUpgradeCard::_component);
    DescribeSavedCard(type);
}

AUTORYN_DESCRIBE(VisualUpgradeCard, AbstractCard)
{
    type.FullName("Autoryn.Economy.Cards.VisualUpgradeCard").Saved("0", "Upgrade", &VisualUpgradeCard::_upgrade);
    DescribeSavedCard(type);
}

AUTORYN_DESCRIBE(SkinColorCard, AbstractCard)
{
    type.FullName("Autoryn.Economy.Cards.SkinColorCard").Saved("0", "Color", &SkinColorCard::_color);
    DescribeSavedCard(type);
}

void AbstractCard::Apply()
{
    CurrentPlayer().IncrementCardsGranted(this, _count);
}

bool AbstractCard::CanMerge(const Ref<ICard>& otherCard) const
{
    const ICard* other = otherCard.Get();
    // The exact types must match. The null test comes first because typeid of a dereferenced null
    // pointer throws.
    return other && typeid(*other) == typeid(*this);
}

Event<Ref<ItemsCard>, Ref<ItemQuantity>>& ItemsCard::CardApplied()
{
    return *ItemsCardApplied;
}

void ItemsCard::Apply()
{
    AbstractCard::Apply();
    CurrentPlayer().Inventory()->Add(*_itemQuantity);
    // Raised last, so listeners see an inventory to which the items have been added.
    CardApplied().Raise(this, _itemQuantity);
}

bool ItemsCard::CanMerge(const Ref<ICard>& otherCard) const
{
    // The base check on the type comes first, so the cast that follows it finds an items card.
    return AbstractCard::CanMerge(otherCard) &&
           As<ItemsCard>(otherCard)->_itemQuantity->GetItemType() == _itemQuantity->GetItemType();
}

void ItemsCard::Merge(const Ref<ICard>& otherCard)
{
    // Items of kind Card add up in the count. For others the quantity grows and the count stays:
    // 100 and 50 become 150, which Apply then adds once.
    if (_itemQuantity->GetItemKind() == ItemKind::Card)
        AbstractCard::Merge(otherCard);
    else
        _itemQuantity->Add(As<ItemsCard>(otherCard)->_itemQuantity->Quantity());
}

void ItemsCard::CollectChildren(EntityList& children) const
{
    children.Add(_itemQuantity);
}

bool VehicleCard::HasTarget() const
{
    return IsInGame(_vehicle.Get());
}

void VehicleCard::Apply()
{
    AbstractCard::Apply();
    // The target is used without a test, so HasTarget has to hold before Apply.
    _vehicle->Upgradable().AddCards(Count());
}

bool VehicleCard::CanMerge(const Ref<ICard>& otherCard) const
{
    const auto other = As<VehicleCard>(otherCard);
    // Rarity is not compared: a Rare and a Common card for one vehicle merge, and the card merged
    // into keeps its kind.
    return other && other->_vehicle->Id() == _vehicle->Id();
}

bool VehicleUpgradeCard::HasTarget() const
{
    return IsInGame(_component.Get());
}

void VehicleUpgradeCard::Apply()
{
    AbstractCard::Apply();
    _component->Upgradable().AddCards(Count());
}

bool VehicleUpgradeCard::CanMerge(const Ref<ICard>& otherCard) const
{
    const auto other = As<VehicleUpgradeCard>(otherCard);
    // Matched by car and component type rather than by entity id.
    return other && other->_component->CarId() == _component->CarId() &&
           other->_component->ComponentType() == _component->ComponentType();
}

bool VisualUpgradeCard::HasTarget() const
{
    return IsInGame(_upgrade.Get());
}

void VisualUpgradeCard::Apply()
{
    AbstractCard::Apply();
    // One unlock, whatever the count; the whole count is still booked as granted.
    _upgrade->Unlock();
}

bool VisualUpgradeCard::CanMerge(const Ref<ICard>& otherCard) const
{
    const auto other = As<VisualUpgradeCard>(otherCard);
    return other && other->_upgrade->Equals(*_upgrade);
}

bool SkinColorCard::HasTarget() const
{
    return IsInGame(_color.Get());
}

void SkinColorCard::Apply()
{
    AbstractCard::Apply();
    _color->Unlock();
}

bool SkinColorCard::CanMerge(const Ref<ICard>& otherCard) const
{
    const auto other = As<SkinColorCard>(otherCard);
    // Merge is empty for this card, so after a true answer the other card's count is dropped: two
    // cards of count 1 leave a count of 1.
    return other && other->_color->Equals(*_color);
}
}
