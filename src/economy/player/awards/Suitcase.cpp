/*
 * Runs the opening of cards in a suitcase. The selection index names a card, CheckApplyCard
 * decides whether one more pick is allowed, and ApplySelectedCard charges for it, applies the card
 * and records it in _appliedCards. The length of that list decides whether the next pick is free,
 * what it costs and when the limit is reached. The command made in OnInitialize wraps the same
 * check and pick, so CanApplyCard needs an initialised suitcase.
 */
#include "economy/player/awards/Suitcase.h"

#include "core/MathHelper.h"
#include "core/formula/ParserContext.h"
#include "economy/city/City.h"
#include "economy/core/Relay.h"
#include "economy/core/commands/DelegateCommand.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/garage/cards/ICard.h"
#include "economy/player/CostCheck.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/base/Global.h"

namespace Autoryn::Economy
{
namespace
{
Global<Event<Ref<Suitcase>, Ref<ItemQuantity>>> CardPurchased;
}

AUTORYN_DESCRIBE(Suitcase, AbstractEntity)
{
    // The selection, IsUsed and IsSaved are not among the saved fields: a restored suitcase starts
    // at index 0, unused and with IsSaved true.
    type.FullName("Autoryn.Economy.Award.Suitcase")
        .Saved("0", "Cards", &Suitcase::_cards)
        .Saved("1", "AppliedCards", &Suitcase::_appliedCards)
        .Saved("2", "FreeCardCount", &Suitcase::_freeCardCount)
        .Saved("3", "MaxApplyCardCount", &Suitcase::_maxApplyCardCount)
        .Saved("4", "AwardType", &Suitcase::_awardType)
        .Saved("5", "SuitcaseType", &Suitcase::_suitcaseType)
        .Saved("6", "Id", &Suitcase::_id)
        .Saved("7", "PurchaseId", &Suitcase::_purchaseId);
}

Event<Ref<Suitcase>, Ref<ItemQuantity>>& Suitcase::OnCardPurchased()
{
    return *CardPurchased;
}

Suitcase::Suitcase(AwardType awardType, SuitcaseType suitcaseType, std::vector<Ref<ICard>> cards, int maxApplyCardCount,
                   int freeCardCount)
    : _cards(std::move(cards)), _freeCardCount(freeCardCount), _maxApplyCardCount(maxApplyCardCount), _awardType(awardType),
      _suitcaseType(suitcaseType)
{
}

SuitcaseKind Suitcase::GetSuitcaseKind() const
{
    // A number outside the enum fails here instead of passing for a store suitcase below.
    if (!EnumTableOf<SuitcaseType>().IsDefined(static_cast<int>(_suitcaseType)))
        Fail("Unknown suitcase type {}", _suitcaseType);
    return _suitcaseType == SuitcaseType::WheelOfFortune ? SuitcaseKind::WheelOfFortune : SuitcaseKind::Store;
}

void Suitcase::SetFreeCardCount(int count)
{
    // Bounded by the cards present: with 5 cards, 7 becomes 5 and -1 becomes 0. The event is
    // raised even when the count stays the same.
    _freeCardCount = MathHelper::Clamp(count, 0, CardCount());
    FreeCardCountChanged.Raise();
}

void Suitcase::SetSelectedCardIndex(int index)
{
    _selectedCardIndex = MathHelper::Clamp(index, 0, CardCount() - 1);
}

Ref<ICard> Suitcase::SelectedCard() const
{
    // at() checks the range, so an empty list throws whatever the index; a negative one would
    // become a huge size_t and throw too.
    return _cards.at(static_cast<size_t>(_selectedCardIndex));
}

int Suitcase::CostOfNextPurchasing() const
{
    ParserContext context;
    // Counts the picks already made, so the third pick is priced with opened_card_count at 2.
    context.AddConstant("opened_card_count", _appliedCards.size());
    context.AddConstant("free_card_count", _freeCardCount);
    context.AddConstant("total_card_count", _cards.size());
    // A price, bounded as every count and price that a formula gives; the bound fits an int.
    return static_cast<int>(ExpressionParser::EvaluateLong(
        CurrentPlayer().GetCity()->GetGlobalVariables().SuitcaseNextCardCostExpression(), &context));
}

Ref<CommandResult> Suitcase::CanApplyCard() const
{
    return _applyCardCommand->CanExecute();
}

Ref<ICommandData> Suitcase::CheckApplyCard() const
{
    // Free picks also count towards the maximum. With 1 free and a maximum of 3, the first pick is
    // free, the next two cost crystals and the fourth is refused.
    if (std::ssize(_appliedCards) < _freeCardCount)
        return CommandData::Ok();
    if (std::ssize(_appliedCards) < _maxApplyCardCount)
        return CheckCost(ItemType::Crystal, CostOfNextPurchasing());
    return CommandData::GetData(CommandStatus::MaxCardApplied);
}

void Suitcase::ApplySelectedCard()
{
    // Keeps the suitcase alive while the payment and the events run listeners that may release it.
    const auto self = RefOf(this);
    const Ref<ICard> card = SelectedCard();
    // Repeats the command's check because this method can also be called directly, and adds the
    // test for a repeated card, which that check leaves out.
    if (!CheckApplyCard()->IsOk() || std::ranges::count(_appliedCards, card) > 0)
        return;

    // Worked out before the card is recorded, since the longer list would change both the free
    // test and the price.
    const int cost = std::ssize(_appliedCards) < _freeCardCount ? 0 : CostOfNextPurchasing();
    if (!CurrentPlayer().Inventory()->TryPay(ItemType::Crystal, cost))
        return;
    if (cost > 0)
        OnCardPurchased().Raise(self, ItemQuantityFabric::GetItemQuantity(ItemType::Crystal, cost));

    // Reached only once the payment went through. The card joins the list before the event, so
    // listeners and the command's recheck see the new count.
    card->Apply();
    _appliedCards.push_back(card);
    AppliedCardsChanged.Raise();
}

void Suitcase::Use()
{
    _isUsed = true;
    Used.Raise();
}

void Suitcase::CollectChildren(EntityList& children) const
{
    children.Add(_cards);
}

void Suitcase::OnInitialize()
{
    Children().Initialize();
    _applyCardCommand = MakeRef<DelegateCommand>([this] { ApplySelectedCard(); }, [this] { return CheckApplyCard(); },
                                                 [this](AbstractCommand& command) {
                                                     // These are what the check depends on: picks made,
                                                     // free picks and crystals held. The selection is
                                                     // absent because the check ignores it.
                                                     command.RecheckOn(AppliedCardsChanged, FreeCardCountChanged,
                                                                       CurrentPlayer().Inventory()->Changed);
                                                 });
    _connections += Relay(_applyCardCommand->CanExecuteChanged, CanApplyCardCanExecuteChanged);
}

void Suitcase::OnUninitialize()
{
    // The command's callbacks hold a raw pointer to this suitcase, so the command must not outlive
    // its initialised state.
    DisposeCommand(_applyCardCommand);
    Children().Uninitialize();
}
}
