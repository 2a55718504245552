#pragma once

#include "economy/player/items/IItemStorage.h"

namespace Autoryn::Economy
{
/// Trades a list of items for another, all or nothing. Every cost in the economy is one of these. A negative count, as a
/// configured formula may give, is neither taken nor given: it would otherwise pay the payer, or charge the receiver.
class ConversionRule : public AbstractEntity
{
public:
    AUTORYN_REFLECTED(ConversionRule);

    ConversionRule() = default;
    explicit ConversionRule(ItemQuantities inputs, ItemQuantities outputs = {});

    static Ref<ConversionRule> IdentityRule(const ItemQuantities& items);
    /// A rule that takes money and gives nothing.
    static Ref<ConversionRule> MoneyPrice(int64_t money);
    Ref<ConversionRule> Inverse() const;

    ItemQuantities& ItemsForConversion() { return _itemsForConversion; }
    const ItemQuantities& ItemsForConversion() const { return _itemsForConversion; }
    ItemQuantities& ResultItems() { return _resultItems; }
    const ItemQuantities& ResultItems() const { return _resultItems; }

    /// The count of the first input of the type; zero without one.
    int64_t InputCount(ItemType type) const;
    uint64_t GetResultGoodsCapacity() const;
    uint64_t GetResultHumansCapacity() const;

    /// How many times the storage can pay the inputs.
    int64_t AvailableCount(const IItemStorage& storage) const { return storage.TimesHeld(_itemsForConversion); }
    bool CanApply(const IItemStorage& storage) const { return AvailableCount(storage) > 0; }

    /// Converts one set of inputs; false, changing nothing, when the source cannot pay.
    bool Apply(IItemStorage& storage) const { return Apply(storage, storage); }
    bool Apply(IItemStorage& source, IItemStorage& receiver) const;
    /// Throws, before anything is taken, when an output is not of the receiver's type.
    bool Apply(IItemStorage& source, ItemQuantity& receiver) const;

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override { Children().Initialize(); }
    void OnUninitialize() override { Children().Uninitialize(); }

private:
    bool TakeInputs(IItemStorage& source) const;

    ItemQuantities _itemsForConversion;
    ItemQuantities _resultItems;
};
}
