/*
 * Pays items into a storage, and builds two layered awards on that: one adds the luxury bonus, the
 * other rounds. A layer has its own item list, which matches the base's list index by index. When
 * the base raises Changed, the layer recomputes its list and raises its own Changed, so an update
 * climbs through stacked layers. ApplyAwardOnce pays the list of the award it is called on.
 */
#include "economy/player/awards/ItemsAward.h"

#include "core/formula/ParserContext.h"
#include "economy/city/City.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "platform/base/Math.h"

#include <cmath>

namespace Autoryn::Economy
{
namespace
{
// Makes new item objects, so a layer can write its counts without touching the base. Keeping the
// order is what lets the layers pair items by index.
ItemQuantities ZeroesOfSameTypes(const ItemQuantities& items)
{
    ItemQuantities zeroes;
    for (const auto& item : items)
        zeroes.push_back(MakeRef<ItemQuantity>(item->GetItemType(), 0));
    return zeroes;
}
}

AUTORYN_DESCRIBE(ItemsAward, AbstractAward, IAward, AbstractEntity)
{
    type.FullName("Autoryn.Economy.Award.ItemsAward")
        .Saved("0", "AwardItems", &ItemsAward::_awardItems)
        .Saved("1", "IsExtra", &ItemsAward::_isExtra)
        .Saved("2", "_storage", &ItemsAward::_storage)
        .Saved("4", "AwardType", &ItemsAward::_awardType)
        .Saved("5", "IsApplied", &ItemsAward::_isApplied)
        .Saved("3", "Id", &ItemsAward::_id);
}

// Inherited fields are listed again under this class's own keys: AwardItems is "0" in ItemsAward,
// "2" here and "1" in RoundedItemsAward. The bonus multiplier is not listed, as RecalculateAward
// works it out anew.
AUTORYN_DESCRIBE(LuxuryItemsAward, ItemsAward)
{
    type.FullName("Autoryn.Economy.Award.LuxuryItemsAward")
        .Saved("0", "BaseAward", &LuxuryItemsAward::_baseAward)
        .Saved("1", "ExtraAward", &LuxuryItemsAward::_extraAward)
        .Saved("2", "AwardItems", &LuxuryItemsAward::_awardItems)
        .Saved("3", "IsExtra", &LuxuryItemsAward::_isExtra)
        .Saved("4", "_storage", &LuxuryItemsAward::_storage)
        .Saved("6", "AwardType", &LuxuryItemsAward::_awardType)
        .Saved("7", "IsApplied", &LuxuryItemsAward::_isApplied)
        .Saved("5", "Id", &LuxuryItemsAward::_id);
}

AUTORYN_DESCRIBE(RoundedItemsAward, ItemsAward)
{
    type.FullName("Autoryn.Economy.Award.RoundedItemsAward")
        .Saved("0", "BaseAward", &RoundedItemsAward::_baseAward)
        .Saved("1", "AwardItems", &RoundedItemsAward::_awardItems)
        .Saved("2", "IsExtra", &RoundedItemsAward::_isExtra)
        .Saved("3", "_storage", &RoundedItemsAward::_storage)
        .Saved("5", "AwardType", &RoundedItemsAward::_awardType)
        .Saved("6", "IsApplied", &RoundedItemsAward::_isApplied)
        .Saved("4", "Id", &RoundedItemsAward::_id);
}

ItemsAward::ItemsAward(ItemQuantities items, bool isExtra) : ItemsAward(AwardType::None, nullptr, std::move(items), isExtra) {}

ItemsAward::ItemsAward(AwardType type, const Ref<IItemStorage>& storage, ItemQuantities items, bool isExtra)
    : AbstractAward(type, isExtra), _awardItems(std::move(items)), _storage(storage)
{
}

ItemsAward::ItemsAward(AwardType type, ItemType itemType, int64_t count, bool isExtra)
    : ItemsAward(type, nullptr, {MakeRef<ItemQuantity>(itemType, count)}, isExtra)
{
}

void ItemsAward::ApplyAwardOnce()
{
    Ref<IItemStorage> storage = _storage.Lock();
    // The storage is held weakly. When none was given, or it no longer exists, the items go to the
    // current player's inventory.
    if (!storage)
        storage = CurrentPlayer().Inventory();
    // A count that a formula took below zero pays nothing; adding it would take from the player.
    for (const auto& item : ItemQuantities(_awardItems))
        if (item->Quantity() >= 0)
            storage->Add(*item);
}

void ItemsAward::Clear()
{
    for (const auto& item : ItemQuantities(_awardItems))
    {
        item->Clear();
        item->Change();
    }
    // Comes after the loop, so whoever reacts finds every count cleared.
    Change();
}

bool ItemsAward::Equals(const IAward& other) const
{
    // The classes must be the same, so a luxury award never equals a plain one, even with the same
    // items.
    if (typeid(other) != typeid(*this))
        return false;
    const ItemQuantities& others = As<ItemsAward>(&other)->_awardItems;
    // Items are looked up anywhere in the other list, so their order does not matter.
    const auto isAmongOthers = [&](const auto& item) {
        return std::ranges::any_of(others, [&](const auto& match) { return match->Equals(*item); });
    };
    return others.size() == _awardItems.size() && std::ranges::all_of(_awardItems, isAmongOthers);
}

void ItemsAward::CollectChildren(EntityList& children) const
{
    children.Add(_awardItems);
}

// The base class is initialised before the _baseAward member, so baseAward still holds its object
// when its items are read, and is moved from afterwards. It must not be null.
LayeredItemsAward::LayeredItemsAward(AwardType type, Ref<ItemsAward> baseAward, bool isExtra)
    : ItemsAward(type, nullptr, ZeroesOfSameTypes(baseAward->AwardItems()), isExtra), _baseAward(std::move(baseAward))
{
}

void LayeredItemsAward::Clear()
{
    ItemsAward::Clear();
    // The base has to be cleared too, or the next recalculation would bring the amounts back from
    // it.
    _baseAward->Clear();
}

void LayeredItemsAward::CollectChildren(EntityList& children) const
{
    children.Add(_awardItems, _baseAward);
}

void LayeredItemsAward::OnInitialize()
{
    ItemsAward::OnInitialize();
    _connections += _baseAward->Changed.Connect(this, &LayeredItemsAward::RecalculateAward);
    // The base may have changed while nothing was connected, so the counts are brought up to date
    // at once.
    RecalculateAward();
}

LuxuryItemsAward::LuxuryItemsAward(AwardType type, const Ref<ItemsAward>& baseAward, bool isExtra)
    : LayeredItemsAward(type, baseAward, isExtra), _extraAward(MakeRef<ItemsAward>(type, nullptr, ZeroesOfSameTypes(_awardItems)))
{
    // Called in this constructor and not in that of LayeredItemsAward, where a virtual call could
    // not reach this class yet.
    RecalculateAward();
}

LuxuryItemsAward::LuxuryItemsAward(const Ref<ItemsAward>& baseAward, bool isExtra)
    : LuxuryItemsAward(baseAward->GetAwardType(), baseAward, isExtra)
{
}

// Example: a base of 50 with a luxury bonus of 25 gives a multiplier of 0.25 and 12.5 extra, which
// rounds to 12, for a total of 62. The extra award keeps the 12 apart from the total.
void LuxuryItemsAward::RecalculateAward()
{
    _bonusMultiplier = CurrentPlayer().BonusForLuxury() / 100.0f;
    for (size_t index = 0; index < _baseAward->AwardItems().size(); ++index)
    {
        const int64_t base = _baseAward->AwardItems()[index]->Quantity();
        const int64_t bonus = ToInt64(std::nearbyint(static_cast<float>(base) * _bonusMultiplier)); // Half to even
        // The lists must be at least as long as the base's; at() throws if the base has gained
        // items since construction.
        const Ref<ItemQuantity> total = _awardItems.at(index);
        const Ref<ItemQuantity> extra = _extraAward->AwardItems().at(index);
        extra->SetQuantity(bonus);
        total->SetQuantity(base + bonus);
        // Reported once both counts are set, so a listener on either one never sees a total that
        // disagrees with the extra.
        total->Change();
        extra->Change();
    }
    Changed.Raise();
}

void LuxuryItemsAward::Clear()
{
    LayeredItemsAward::Clear();
    _extraAward->Clear();
}

void LuxuryItemsAward::CollectChildren(EntityList& children) const
{
    LayeredItemsAward::CollectChildren(children);
    children.Add(_extraAward);
}

// Follows the player's luxury bonus and experience as well as the base. The base class call comes
// last and recalculates with these connections already in place.
void LuxuryItemsAward::OnInitialize()
{
    const Player& player = CurrentPlayer();
    _connections += player.BonusForLuxuryChanged.Connect(this, &LuxuryItemsAward::RecalculateAward);
    _connections += player.AfterExperienceChanged.Connect(this, &LuxuryItemsAward::RecalculateAward);
    LayeredItemsAward::OnInitialize();
}

RoundedItemsAward::RoundedItemsAward(AwardType type, const Ref<ItemsAward>& baseAward, bool isExtra)
    : LayeredItemsAward(type, baseAward, isExtra)
{
    RecalculateAward();
}

RoundedItemsAward::RoundedItemsAward(const Ref<ItemsAward>& baseAward, bool isExtra)
    : RoundedItemsAward(baseAward->GetAwardType(), baseAward, isExtra)
{
}

// Rounds money and experience by the formulas in the city's global variables, which receive the
// count as a constant under ValueKey. Other item types are returned unchanged.
int64_t RoundedItemsAward::Round(const ItemQuantity& quantity)
{
    const ItemType type = quantity.GetItemType();
    if (type != ItemType::Money && type != ItemType::Experience)
        return quantity.Quantity();

    const GlobalVariables& variables = CurrentPlayer().GetCity()->GetGlobalVariables();
    ParserContext context;
    context.AddConstant(ValueKey, quantity.Quantity());
    return ExpressionParser::EvaluateLong(
        type == ItemType::Money ? variables.MoneyRoundExpression() : variables.ExperienceRoundExpression(), &context);
}

void RoundedItemsAward::RecalculateAward()
{
    for (size_t index = 0; index < _baseAward->AwardItems().size(); ++index)
    {
        const Ref<ItemQuantity> rounded = _awardItems.at(index);
        // Starts from the base's count and not from its own last result, so repeated recalculation
        // does not pile up rounding.
        rounded->SetQuantity(Round(*_baseAward->AwardItems()[index]));
        rounded->Change();
    }
    Changed.Raise();
}
}
