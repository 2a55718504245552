/*
 * Sends real-money purchases to the PurchaseService under their entity id. Purchase itself gives
 * nothing; the crystals are handed over when the service answers with CompletePurchase.
 */
#include "economy/player/store/IAPGamePurchase.h"

#include "economy/player/Player.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/store/PurchaseService.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(ItemsIAPGamePurchase, IGamePurchase, AbstractEntity)
{
    type.FullName("Autoryn.Economy.Store.ItemsIAPGamePurchase")
        .Saved("1", "name", &ItemsIAPGamePurchase::_name)
        .Saved("0", "Id", &ItemsIAPGamePurchase::_id)
        .KeyOnly();
}

void IAPGamePurchase::Purchase()
{
    PurchaseService::Instance().InitiatePurchase(Id());
}

void IAPGamePurchase::FailPurchase(PurchaseResult result)
{
    IAPPurchaseFailed.Raise(this, result);
}

void ItemsIAPGamePurchase::CompletePurchase()
{
    // The award is added before the base call raises PurchaseCompleted, so listeners find it
    // already with the player.
    CurrentPlayer().AddAward(MakeRef<ItemsAward>(AwardType::Purchase, ItemType::Crystal, IncomingItemCount()));
    IAPGamePurchase::CompletePurchase();
}

void ItemsIAPGamePurchase::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}
}
