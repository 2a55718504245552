#include "world/engine/services/IAPManager.h"

#include "core/KestrovLogger.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/Player.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/settings/texts/Localization.h"
#include "platform/base/Global.h"
#include "platform/services/Services.h"
#include "world/engine/VersionHelper.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
constexpr std::string_view ProductIds[] = {"gems1", "gems5", "gems10", "gems20", "gems50"};

Global<Ref<IAPManager>> instance;

Ref<GameStore> PlayerStore()
{
    const Ref<Player> player = PlayerManager::IsInited() ? PlayerManager::Instance().GetPlayer() : nullptr;
    return player ? player->GetGameStore() : nullptr;
}

Ref<ItemsIAPGamePurchase> FindPurchase(std::string_view id)
{
    if (const Ref<GameStore> store = PlayerStore())
        for (const Ref<ItemsIAPGamePurchase>& purchase : store->IAPPurchases())
            if (purchase->Id() == id)
                return purchase;
    return nullptr;
}

Ref<ItemsIAPGamePurchase> FindPurchase(const ProductDefinition& product)
{
    const Ref<ItemsIAPGamePurchase> purchase = FindPurchase(product.Id);
    return purchase ? purchase : FindPurchase(product.StoreId);
}

PurchaseResult ToResult(PurchaseFailureReason reason)
{
    // The first six reasons have results of their own, in the same order.
    const int number = static_cast<int>(reason);
    const bool hasOwnResult = number >= 0 && reason <= PurchaseFailureReason::PaymentDeclined;
    return hasOwnResult ? static_cast<PurchaseResult>(static_cast<int>(PurchaseResult::PurchasingUnavailable) + number)
                        : PurchaseResult::Unknown;
}
}

IAPManager& IAPManager::Instance()
{
    if (!*instance)
    {
        *instance = MakeRef<IAPManager>();
        Install(*instance);
    }
    return **instance;
}

void IAPManager::Initialize()
{
    std::vector<ProductDefinition> products;
    for (const std::string_view id : ProductIds)
        products.push_back({std::string(id), fmt::format("{}.{}", VersionHelper::BundleIdentifier, id)});
    Services::Instance().PurchaseStore->Initialize(std::move(products), this);
}

void IAPManager::OnInitialized(std::vector<StoreProduct> products)
{
    _products = std::move(products);
    const Ref<GameStore> store = PlayerStore();
    const Ref<Config> config = ConfigHelper::LastSuccessConfig();
    if (!store || !config)
        return;
    store->ApplyConfig(*config);
    for (const Ref<ItemsIAPGamePurchase>& purchase : store->IAPPurchases())
        purchase->Change();
}

const StoreProduct* IAPManager::GetProductById(std::string_view id) const
{
    for (const StoreProduct& product : _products)
        if (product.Definition.Id == id || product.Definition.StoreId == id)
            return &product;
    return nullptr;
}

std::optional<ProductMetadata> IAPManager::FindProduct(const std::string& productId) const
{
    const StoreProduct* product = GetProductById(productId);
    if (!product)
        return std::nullopt;
    return ProductMetadata{.Title = product->Title,
                           .Description = product->Description,
                           .PriceText = product->PriceText,
                           .Price = product->Price,
                           .CurrencyCode = product->CurrencyCode,
                           .TransactionId = product->TransactionId,
                           .Receipt = product->Receipt};
}

void IAPManager::InitiatePurchase(const std::string& productId)
{
    if (const StoreProduct* product = GetProductById(productId))
        Services::Instance().PurchaseStore->InitiatePurchase(StoreProduct(*product));
    else if (const Ref<ItemsIAPGamePurchase> purchase = FindPurchase(productId))
        purchase->FailPurchase(PurchaseResult::InvalidProductId);
    else
        GameEventSystem::Post<WarningMessageEvent>(Localization::Instance().GetLangText(WarningTextKey));
}

PurchaseProcessing IAPManager::ProcessPurchase(const StoreProduct& product)
{
    const Ref<ItemsIAPGamePurchase> purchase = FindPurchase(product.Definition);
    if (!purchase)
    {
        // It has been paid for, so it waits for a player whose store has the pack.
        KestrovLogger::Error("Purchase not completed, unknown product id " + product.Definition.Id);
        return PurchaseProcessing::Pending;
    }

    // Analytics report the transaction from the product.
    for (StoreProduct& known : _products)
        if (known.Definition.Id == product.Definition.Id)
            known = product;
    KestrovLogger::Log("Purchase completed " + product.Definition.Id);
    purchase->CompletePurchase(PurchaseResult::Ok);
    return PurchaseProcessing::Complete;
}

void IAPManager::OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason)
{
    if (const Ref<ItemsIAPGamePurchase> purchase = FindPurchase(product.Definition))
        purchase->FailPurchase(ToResult(reason));
    KestrovLogger::ErrorFormat("OnPurchaseFailed id: {0}, transaction: {1}, reason: {2}", product.Definition.Id,
                               product.TransactionId, reason);
}
}
