#pragma once

#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/ICommand.h"
#include "economy/core/entities/AbstractEntity.h"
#include "economy/player/awards/AwardType.h"
#include "platform/base/Event.h"
#include "platform/base/Reflection.h"

#include <vector>

namespace Autoryn::Economy
{
class ICard;
class ItemQuantity;

/// A list of cards that the player opens one pick at a time: the first picks are free, later ones cost crystals.
class Suitcase : public AbstractEntity
{
public:
    AUTORYN_REFLECTED(Suitcase);

    Event<> FreeCardCountChanged;
    Event<> AppliedCardsChanged;
    Event<> Used;
    Event<Ref<CommandResult>> CanApplyCardCanExecuteChanged;

    /// A paid pick in any suitcase, with the crystals that it cost.
    static Event<Ref<Suitcase>, Ref<ItemQuantity>>& OnCardPurchased();

    Suitcase() = default;
    Suitcase(AwardType awardType, SuitcaseType suitcaseType, std::vector<Ref<ICard>> cards, int maxApplyCardCount,
             int freeCardCount);

    AwardType GetAwardType() const { return _awardType; }
    void SetAwardType(AwardType type) { _awardType = type; }
    SuitcaseType GetSuitcaseType() const { return _suitcaseType; }
    SuitcaseKind GetSuitcaseKind() const;
    /// The store's offer whose kind of suitcase this is, which its picture shows; empty for one that no offer made.
    const std::string& PurchaseId() const { return _purchaseId; }
    void SetPurchaseId(std::string id) { _purchaseId = std::move(id); }
    /// A held suitcase outlives the run, so that what was paid or won for it is still there to be taken at the next start;
    /// one lent for a moment, whose giver takes it back, does not.
    bool IsSaved() const { return _isSaved; }
    void SetIsSaved(bool isSaved) { _isSaved = isSaved; }

    /// In display order.
    std::vector<Ref<ICard>>& Cards() { return _cards; }
    const std::vector<Ref<ICard>>& Cards() const { return _cards; }
    int CardCount() const { return static_cast<int>(_cards.size()); }
    /// In pick order.
    const std::vector<Ref<ICard>>& AppliedCards() const { return _appliedCards; }

    int MaxApplyCardCount() const { return _maxApplyCardCount; }
    int FreeCardCount() const { return _freeCardCount; }
    void SetFreeCardCount(int count);
    void IncreaseFreeCardCount() { SetFreeCardCount(_freeCardCount + 1); }

    void SetSelectedCardIndex(int index);
    /// Throws when there are no cards.
    Ref<ICard> SelectedCard() const;

    /// Crystals.
    int CostOfNextPurchasing() const;
    /// Does not look at the selection: callers refuse a card that was already picked.
    Ref<CommandResult> CanApplyCard() const;
    /// Pays for the pick and grants the card. Nothing happens when it cannot be paid, or the card or the last pick is spent.
    void ApplySelectedCard();

    bool IsUsed() const { return _isUsed; }
    /// The player has opened and closed it.
    void Use();

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    Ref<ICommandData> CheckApplyCard() const;

    std::vector<Ref<ICard>> _cards;
    std::vector<Ref<ICard>> _appliedCards;
    int _freeCardCount = 0;
    int _maxApplyCardCount = 0;
    AwardType _awardType = AwardType::None;
    SuitcaseType _suitcaseType = SuitcaseType::FreerideMission;
    std::string _purchaseId;
    bool _isSaved = true;
    bool _isUsed = false;
    int _selectedCardIndex = 0;
    Ref<ICommand> _applyCardCommand;
};
}
