#pragma once

#include "platform/base/Decimal.h"
#include "platform/base/Enum.h"
#include "platform/base/Ref.h"

namespace Autoryn
{
AUTORYN_ENUM(PurchaseFailureReason, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, SignatureInvalid,
             UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown);

/// What becomes of a paid purchase.
enum class PurchaseProcessing
{
    Complete, // It is consumed
    Pending,  // The store delivers it again when it is next initialised
};

/// A consumable that the game wants to sell.
struct ProductDefinition
{
    std::string Id;
    std::string StoreId;
};

/// A product as the store offers it.
struct StoreProduct
{
    ProductDefinition Definition;
    std::string Title;
    std::string Description;
    std::string PriceText;
    std::string CurrencyCode;
    Decimal Price;

    // Of the latest purchase.
    std::string TransactionId;
    std::string Receipt;
};

class IPurchaseListener : public virtual Object
{
public:
    virtual void OnInitialized(std::vector<StoreProduct> products) = 0;
    virtual void OnInitializeFailed(PurchaseFailureReason reason) = 0;
    virtual PurchaseProcessing ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

/// Sells for real money. It answers through the listener, at once or later.
class IPurchaseStore : public virtual Object
{
public:
    virtual std::string Name() const = 0;
    virtual void Initialize(std::vector<ProductDefinition> products, WeakRef<IPurchaseListener> listener) = 0;
    virtual void InitiatePurchase(const StoreProduct& product) = 0;
};

/// Offers nothing and sells nothing.
class UnavailablePurchaseStore final : public IPurchaseStore
{
public:
    std::string Name() const override { return "None"; }

    void Initialize(std::vector<ProductDefinition>, WeakRef<IPurchaseListener> listener) override
    {
        _listener = listener;
        listener->OnInitializeFailed(PurchaseFailureReason::PurchasingUnavailable);
    }

    void InitiatePurchase(const StoreProduct& product) override
    {
        if (const auto listener = _listener.Lock())
            listener->OnPurchaseFailed(product, PurchaseFailureReason::PurchasingUnavailable);
    }

private:
    WeakRef<IPurchaseListener> _listener;
};
}
