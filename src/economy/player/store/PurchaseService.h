#pragma once

#include "platform/base/Decimal.h"
#include "platform/base/Ref.h"

#include <optional>
#include <string>

namespace Autoryn::Economy
{
/// A real-money product as the platform's store describes it, in the player's language and currency.
struct ProductMetadata
{
    std::string Title;
    std::string Description;
    std::string PriceText;
    Decimal Price;
    std::string CurrencyCode;
    // Of the latest purchase of this product.
    std::string TransactionId;
    std::string Receipt;
};

/// The economy's way to the platform's store. Product ids are the entity ids of the real-money purchases.
class PurchaseService : public virtual Object
{
public:
    /// Until a service is installed, no product is known and every purchase fails as unavailable.
    static PurchaseService& Instance();
    static void Install(Ref<PurchaseService> service);

    virtual std::optional<ProductMetadata> FindProduct(const std::string& productId) const = 0;
    /// Answers, at once or later, with `CompletePurchase` or `FailPurchase` of the purchase with that id.
    virtual void InitiatePurchase(const std::string& productId) = 0;
};
}
