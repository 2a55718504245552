/*
 * Holds the installed purchase service and falls back to one that refuses every purchase.
 */
#include "economy/player/store/PurchaseService.h"

#include "economy/core/entities/EntityContainer.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "platform/base/Global.h"

namespace Autoryn::Economy
{
namespace
{
class UnavailableStore final : public PurchaseService
{
public:
    std::optional<ProductMetadata> FindProduct(const std::string&) const override { return std::nullopt; }

    void InitiatePurchase(const std::string& productId) override
    {
        // The refusal arrives before this call returns; an id that matches no purchase gets no
        // answer.
        if (const auto purchase = EntityContainer::Instance().GetModelById<IAPGamePurchase>(productId))
            purchase->FailPurchase(PurchaseResult::PurchasingUnavailable);
    }
};

Global<Ref<PurchaseService>> Installed;
}

PurchaseService& PurchaseService::Instance()
{
    // Created on first use. Installing an empty reference brings this fallback back at the next
    // call.
    if (!*Installed)
        *Installed = MakeRef<UnavailableStore>();
    return **Installed;
}

void PurchaseService::Install(Ref<PurchaseService> service)
{
    *Installed = std::move(service);
}
}
