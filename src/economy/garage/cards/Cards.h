/*
 * Defines the cards that carry a reward, with rarity and count kept in their common base.
 * ItemsCard holds its quantity strongly and treats it as a child entity, while the other concrete
 * cards keep a WeakRef to a target that lives elsewhere. A caller checks HasTarget before Apply;
 * to combine two cards it asks CanMerge and then calls Merge on the card that stays.
 */
#pragma once

#include "economy/core/entities/AbstractEntity.h"
#include "economy/garage/cards/ICard.h"
#include "platform/base/Event.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
// Names are enough here: the header holds these types by Ref or WeakRef, and the code that looks
// inside them is in Cards.cpp.
class ItemQuantity;
class VehicleComponent;
class VehicleSaleInfo;
class VehicleUpgrade;
class VehicleUpgradeColor;

// Derived cards extend Apply and call this class's version, so that the granted cards are counted
// in one place.
class AbstractCard : public AbstractEntity, public ICard
{
public:
    AUTORYN_REFLECTED(AbstractCard);

    // The default arguments also make this the constructor that the derived cards' defaulted
    // constructors use: one Common card.
    explicit AbstractCard(CardKind kind = CardKind::Common, int count = 1) : _cardKind(kind), _count(count) {}

    CardKind GetCardKind() const override { return _cardKind; }
    void SetCardKind(CardKind kind) { _cardKind = kind; }
    int Count() const override { return _count; }
    void SetCount(int count) { _count = count; }

    void Apply() override;
    bool CanMerge(const Ref<ICard>& otherCard) const override;
    // Only the count is taken over; kind and id stay. A count of 3 merged with 2 gives 5. The
    // other card must not be empty.
    void Merge(const Ref<ICard>& otherCard) override { _count += otherCard->Count(); }

protected:
    /// The rows that follow the target in every derived card's saved record.
    template <class T>
    static void DescribeSavedCard(TypeBuilder<T>& type);

private:
    CardKind _cardKind;
    int _count;
};

/// Adds its quantity to the inventory, once whatever its count.
class ItemsCard : public AbstractCard
{
public:
    AUTORYN_REFLECTED(ItemsCard);

    /// Any items card was applied, with what it put into the inventory.
    static Event<Ref<ItemsCard>, Ref<ItemQuantity>>& CardApplied();

    // Leaves the quantity empty. Apply, CanMerge and Merge dereference it, so it has to be filled
    // in before they run.
    ItemsCard() = default;
    // The quantity object is shared with the caller, and Merge can add to it in place.
    explicit ItemsCard(Ref<ItemQuantity> quantity, CardKind kind = CardKind::Common, int count = 1)
        : AbstractCard(kind, count), _itemQuantity(std::move(quantity))
    {
    }
    // Lets a caller give a count without a kind: a count of 5 makes a Common card with that count.
    ItemsCard(Ref<ItemQuantity> quantity, int count) : ItemsCard(std::move(quantity), CardKind::Common, count) {}

    const Ref<ItemQuantity>& GetItemQuantity() const { return _itemQuantity; }

    void Apply() override;
    bool CanMerge(const Ref<ICard>& otherCard) const override;
    void Merge(const Ref<ICard>& otherCard) override;

protected:
    void CollectChildren(EntityList& children) const override;
    // The quantity, listed by CollectChildren, is initialised and uninitialised along with its
    // card.
    void OnInitialize() override { Children().Initialize(); }
    void OnUninitialize() override { Children().Uninitialize(); }

private:
    Ref<ItemQuantity> _itemQuantity;
};

/// Feeds a vehicle's level track. Like the cards below it does not own its target, which a new configuration may drop.
class VehicleCard : public AbstractCard
{
public:
    AUTORYN_REFLECTED(VehicleCard);

    VehicleCard() = default;
    explicit VehicleCard(const Ref<VehicleSaleInfo>& vehicle, CardKind kind = CardKind::Common, int count = 1)
        : AbstractCard(kind, count), _vehicle(vehicle)
    {
    }
    VehicleCard(const Ref<VehicleSaleInfo>& vehicle, int count) : VehicleCard(vehicle, CardKind::Common, count) {}

    // Empty once the vehicle is destroyed. A non-empty result does not prove that the vehicle is
    // still in the game, as something else may hold a dropped one; HasTarget tells.
    Ref<VehicleSaleInfo> Vehicle() const { return _vehicle.Lock(); }

    bool HasTarget() const override;
    void Apply() override;
    // Merge is inherited, so the counts of merged cards add up and Apply feeds them in together.
    bool CanMerge(const Ref<ICard>& otherCard) const override;

private:
    WeakRef<VehicleSaleInfo> _vehicle;
};

/// Feeds a component's level track.
class VehicleUpgradeCard : public AbstractCard
{
public:
    AUTORYN_REFLECTED(VehicleUpgradeCard);

    VehicleUpgradeCard() = default;
    explicit VehicleUpgradeCard(const Ref<VehicleComponent>& component, CardKind kind = CardKind::Common, int count = 1)
        : AbstractCard(kind, count), _component(component)
    {
    }
    VehicleUpgradeCard(const Ref<VehicleComponent>& component, int count) : VehicleUpgradeCard(component, CardKind::Common, count)
    {
    }

    // Returns a VehicleComponent, not a VehicleUpgradeCategory as the name may suggest.
    Ref<VehicleComponent> UpgradeCategory() const { return _component.Lock(); }

    bool HasTarget() const override;
    void Apply() override;
    bool CanMerge(const Ref<ICard>& otherCard) const override;

private:
    WeakRef<VehicleComponent> _component;
};

/// Unlocks a visual upgrade.
class VisualUpgradeCard : public AbstractCard
{
public:
    AUTORYN_REFLECTED(VisualUpgradeCard);

    VisualUpgradeCard() = default;
    explicit VisualUpgradeCard(const Ref<VehicleUpgrade>& upgrade, CardKind kind = CardKind::Common, int count = 1)
        : AbstractCard(kind, count), _upgrade(upgrade)
    {
    }
    VisualUpgradeCard(const Ref<VehicleUpgrade>& upgrade, int count) : VisualUpgradeCard(upgrade, CardKind::Common, count) {}

    Ref<VehicleUpgrade> Upgrade() const { return _upgrade.Lock(); }

    bool HasTarget() const override;
    void Apply() override;
    bool CanMerge(const Ref<ICard>& otherCard) const override;
    /// An unlock does not stack.
    void Merge(const Ref<ICard>&) override {}

private:
    WeakRef<VehicleUpgrade> _upgrade;
};

/// Unlocks a colour of a skin.
class SkinColorCard : public AbstractCard
{
public:
    AUTORYN_REFLECTED(SkinColorCard);

    SkinColorCard() = default;
    explicit SkinColorCard(const Ref<VehicleUpgradeColor>& color, CardKind kind = CardKind::Common, int count = 1)
        : AbstractCard(kind, count), _color(color)
    {
    }
    SkinColorCard(const Ref<VehicleUpgradeColor>& color, int count) : SkinColorCard(color, CardKind::Common, count) {}

    Ref<VehicleUpgradeColor> GetColor() const { return _color.Lock(); }

    bool HasTarget() const override;
    void Apply() override;
    bool CanMerge(const Ref<ICard>& otherCard) const override;
    /// An unlock does not stack.
    void Merge(const Ref<ICard>&) override {}

private:
    // Weak, so that a card still held somewhere does not keep a dropped colour alive.
    WeakRef<VehicleUpgradeColor> _color;
};
}
