#pragma once

#include "economy/player/store/GamePurchase.h"

namespace Autoryn::Economy
{
/// Sells money for crystals. The money arrives as a pending award.
class MoneyPurchase : public GamePurchaseForItems
{
public:
    AUTORYN_REFLECTED(MoneyPurchase);

    PurchaseType GetPurchaseType() const override { return PurchaseType::Money; }
    ItemType IncomingItemType() const override { return ItemType::Money; }
    void ApplyConfig(IConfig& config) override;

protected:
    void GiveIncomingItems(int64_t count) override;
};
}
