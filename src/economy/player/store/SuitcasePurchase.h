#pragma once

#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/ICommand.h"
#include "economy/player/store/GamePurchase.h"

namespace Autoryn::Economy
{
class ItemsAward;
class Suitcase;

/// Sells a suitcase of cards for crystals, and refunds the cards that could not be generated.
class SuitcasePurchase : public GamePurchaseForItems
{
public:
    AUTORYN_REFLECTED(SuitcasePurchase);

    // From the configuration.
    std::string MinDistinctCountExpression;
    std::string MaxDistinctCountExpression;
    std::string MoneyExpression;
    std::string RepairCardCountExpression;
    ItemType RepairCardType = ItemType::None;

    int RepairCardCount() const;
    int MinDistinctCount() const;
    int MaxDistinctCount() const;

    /// Puts any refund into the award, or without one into the suitcase as a crystal card.
    Ref<Suitcase> GenerateSuitcase(const Ref<ItemsAward>& oddCrystal) const;

    PurchaseType GetPurchaseType() const override { return PurchaseType::Suitcase; }
    ItemType IncomingItemType() const override { return ItemType::Cards; }
    void ApplyConfig(IConfig& config) override;

protected:
    Ref<ICommandData> CheckPurchase() const override;
    void Deliver() override;

private:
    int64_t RefundFor(int missingCards, int totalCards, int repairCards) const;
};
}
