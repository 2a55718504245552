/*
 * Declares the store's card offer: a purchase paid in money that holds one card and applies it
 * once paid. Its formulas can refer to the initial cost, so that cost has to be set before the
 * price is evaluated.
 */
#pragma once

#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/ICommand.h"
#include "economy/player/store/GamePurchase.h"

#include <functional>

namespace Autoryn::Economy
{
class ICard;
class ICardUpgradable;

/// Sells a card for money.
class CardPurchase : public GamePurchaseForItems
{
public:
    AUTORYN_REFLECTED(CardPurchase);

    static constexpr const char* InitialCostKey = "cost";

    CardPurchase() = default;
    // GameStore makes one for each dealt card, then applies the config, registers it and
    // initialises it, in that order.
    explicit CardPurchase(Ref<ICard> card) : _card(std::move(card)) {}

    const Ref<ICard>& Card() const { return _card; }
    void SetCard(Ref<ICard> card) { _card = std::move(card); }
    int64_t InitialCost() const { return _initialCost; }
    void SetInitialCost(int64_t cost) { _initialCost = cost; }
    /// Runs after the card has been applied.
    void SetAfterPurchase(std::function<void()> action) { _afterPurchase = std::move(action); }

    PurchaseType GetPurchaseType() const override { return PurchaseType::Card; }
    ItemType SpendingItemType() const override { return ItemType::Money; }
    void ApplyConfig(IConfig& config) override;

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override;
    Ref<ICommandData> CheckPurchase() const override;
    void WatchPurchase(AbstractCommand& command) override;
    void SetParserContext(ParserContext& context) const override;
    void Deliver() override;

private:
    /// The level track that the card feeds, if any.
    const ICardUpgradable* CardTrack() const;

    Ref<ICard> _card;
    // Not among the saved fields, so a loaded offer has zero here until SetInitialCost is called.
    int64_t _initialCost = 0;
    // May stay empty, as Deliver tests it before the call.
    std::function<void()> _afterPurchase;
};
}
