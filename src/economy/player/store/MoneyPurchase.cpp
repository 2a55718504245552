/*
 * Supplies the saved fields and the delivery of a money offer, while the inherited Purchase does
 * the checking, paying and counting.
 */
#include "economy/player/store/MoneyPurchase.h"

#include "economy/player/Player.h"
#include "economy/player/awards/ItemsAward.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(MoneyPurchase, IGamePurchase, AbstractEntity)
{
    type.FullName("Autoryn.Economy.Store.MoneyPurchase")
        .Saved("0", "_purchasesCount", &MoneyPurchase::_purchasesCount)
        .Saved("2", "name", &MoneyPurchase::_name)
        .Saved("1", "Id", &MoneyPurchase::_id)
        .KeyOnly();
}

void MoneyPurchase::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}

void MoneyPurchase::GiveIncomingItems(int64_t count)
{
    // Replaces the base's deposit into the inventory. Payment has been taken by now.
    CurrentPlayer().AddAward(MakeRef<ItemsAward>(AwardType::Purchase, IncomingItemType(), count));
}
}
