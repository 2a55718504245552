/*
 * Carries out a trade between a payer and a receiver. Both Apply overloads copy the outputs, let
 * TakeInputs check and remove the whole price, and only then add the outputs. Everything that can
 * refuse the trade is tested before the first item moves.
 */
#include "economy/player/items/ConversionRule.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(ConversionRule, AbstractEntity)
{
    type.FullName("Autoryn.Economy.Items.ConversionRule")
        .Saved("0", "ItemsForConversion", &ConversionRule::_itemsForConversion)
        .Saved("1", "ResultItems", &ConversionRule::_resultItems)
        .Saved("2", "Id", &ConversionRule::_id);
}

ConversionRule::ConversionRule(ItemQuantities inputs, ItemQuantities outputs)
    : _itemsForConversion(std::move(inputs)), _resultItems(std::move(outputs))
{
}

Ref<ConversionRule> ConversionRule::IdentityRule(const ItemQuantities& items)
{
    return MakeRef<ConversionRule>(items, items);
}

Ref<ConversionRule> ConversionRule::MoneyPrice(int64_t money)
{
    return MakeRef<ConversionRule>(ItemQuantities{MakeRef<ItemQuantity>(ItemType::Money, money)});
}

Ref<ConversionRule> ConversionRule::Inverse() const
{
    return MakeRef<ConversionRule>(_resultItems, _itemsForConversion);
}

int64_t ConversionRule::InputCount(ItemType type) const
{
    // The search stops at the first match: money inputs of 5 and 3 give 5, not 8.
    const auto input = std::ranges::find(_itemsForConversion, type, &ItemQuantity::GetItemType);
    return input != _itemsForConversion.end() ? (*input)->Quantity() : 0;
}

uint64_t ConversionRule::GetResultGoodsCapacity() const
{
    uint64_t total = 0;
    for (const auto& output : _resultItems)
        total += output->Capacity();
    return total;
}

uint64_t ConversionRule::GetResultHumansCapacity() const
{
    uint64_t total = 0;
    for (const auto& output : _resultItems)
        total += output->HumanCapacity();
    return total;
}

bool ConversionRule::Apply(IItemStorage& source, IItemStorage& receiver) const
{
    // The storages' listeners may drop the rule.
    const ItemQuantities outputs = _resultItems;
    // The price is taken before anything is given, so with one storage on both sides the outputs
    // cannot help to pay: a rule from 10 to 15 money fails on a storage that holds 5.
    if (!TakeInputs(source))
        return false;
    for (const auto& output : outputs)
        if (output->Quantity() >= 0)
            receiver.Add(*output);
    return true;
}

bool ConversionRule::Apply(IItemStorage& source, ItemQuantity& receiver) const
{
    const ItemQuantities outputs = _resultItems;
    // An empty list passes, and several outputs of the right type add up: 2 and 3 raise the
    // receiver by 5.
    for (const auto& output : outputs)
        if (output->GetItemType() != receiver.GetItemType())
            Fail("ResultItems for ItemQuantity reciever must contain 1 item with same type");

    if (!TakeInputs(source))
        return false;
    for (const auto& output : outputs)
        if (output->Quantity() >= 0)
            receiver.Add(output->Quantity());
    return true;
}

bool ConversionRule::TakeInputs(IItemStorage& source) const
{
    // Tests all inputs together, so a shortage of one cannot leave the others already removed.
    if (!CanApply(source))
        return false;
    // Walks a copy, because a listener called during Remove may change or drop the rule in the
    // middle of the loop.
    for (const auto& input : ItemQuantities(_itemsForConversion))
        if (input->Quantity() >= 0)
            source.Remove(*input);
    return true;
}

void ConversionRule::CollectChildren(EntityList& children) const
{
    children.Add(_resultItems, _itemsForConversion);
}
}
