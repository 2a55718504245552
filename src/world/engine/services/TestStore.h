#pragma once

#include "platform/services/PurchaseStore.h"

namespace Autoryn::World
{
/// A store for trying purchases: it sells everything at once and takes no money.
class TestStore final : public IPurchaseStore
{
public:
    /// The packs' texts and prices.
    static const std::vector<StoreProduct>& Products();

    std::string Name() const override { return "AppleAppStore"; }
    /// Also delivers again the purchases that were left pending.
    void Initialize(std::vector<ProductDefinition> products, WeakRef<IPurchaseListener> listener) override;
    void InitiatePurchase(const StoreProduct& product) override;

private:
    void Deliver(const StoreProduct& purchase);

    WeakRef<IPurchaseListener> _listener;
    std::vector<StoreProduct> _pending;
};

struct TestAppleConfiguation
{
    static constexpr std::string_view AppReceipt =
        "This is a fake receipt. When running on an Apple store, a base64 encoded App Receipt would be returned";
    static constexpr bool CanMakePayments = true;
};

class TestAppleExtensions
{
public:
    /// Succeeds and fails by turns.
    std::optional<std::string> RefreshAppReceipt();
    bool RestoreTransactions() const { return true; }

private:
    bool _failsNext = false;
};

struct TestPurchasingModule
{
    /// Puts a TestStore in the place of the purchase service.
    static void Configure();

    TestAppleConfiguation Configuration;
    TestAppleExtensions Extensions;
};
}
