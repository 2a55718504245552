#pragma once

#include "economy/core/Capabilities.h"
#include "economy/player/store/GamePurchase.h"

namespace Autoryn::Economy
{
/// A purchase for real money, through the `PurchaseService`. Its id is the product's.
class IAPGamePurchase : public GamePurchase
{
public:
    Event<Ref<IGamePurchase>, PurchaseResult> IAPPurchaseFailed;

    PurchaseType GetPurchaseType() const override { return PurchaseType::IAP; }
    void Purchase() override;

    using GamePurchase::CompletePurchase;
    /// The service's two answers.
    void CompletePurchase(PurchaseResult) { CompletePurchase(); }
    void FailPurchase(PurchaseResult result);
};

/// A pack of crystals. They arrive as a pending award.
class ItemsIAPGamePurchase : public IAPGamePurchase, public IChangable
{
public:
    AUTORYN_REFLECTED(ItemsIAPGamePurchase);

    // The product's texts; empty while the platform's store does not know it.
    std::string Title;
    std::string Description;
    std::string Price;

    using IAPGamePurchase::CompletePurchase;
    void CompletePurchase() override;
    void ApplyConfig(IConfig& config) override;
};
}
