#pragma once

#include "economy/player/store/PurchaseService.h"
#include "platform/services/PurchaseStore.h"

namespace Autoryn::World
{
/// Connects the store's crystal packs to the platform's purchase service.
class IAPManager final : public Economy::PurchaseService, public IPurchaseListener
{
public:
    static constexpr char WarningTextKey[] = "iap_manager.warning.text";

    /// The first call also installs it as the economy's purchase service.
    static IAPManager& Instance();

    /// Declares the products to the service. Call it whenever a player has been loaded.
    void Initialize();

    /// Empty until the service has answered.
    const std::vector<StoreProduct>& Products() const { return _products; }
    /// By its own id or the store's; null when the service does not offer it.
    const StoreProduct* GetProductById(std::string_view id) const;

    std::optional<Economy::ProductMetadata> FindProduct(const std::string& productId) const override;
    void InitiatePurchase(const std::string& productId) override;

    void OnInitialized(std::vector<StoreProduct> products) override;
    void OnInitializeFailed(PurchaseFailureReason) override {}
    PurchaseProcessing ProcessPurchase(const StoreProduct& product) override;
    void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) override;

private:
    std::vector<StoreProduct> _products;
};
}
