#include "world/engine/services/TestStore.h"

#include "core/KestrovLogger.h"
#include "platform/base/Random.h"
#include "platform/services/Services.h"
#include "world/engine/VersionHelper.h"

namespace Autoryn::World
{
using Core::KestrovLogger;

namespace
{
StoreProduct Describe(std::string_view id, std::string title, std::string_view price)
{
    return {.Definition = {std::string(id), fmt::format("{}.{}", VersionHelper::BundleIdentifier, id)},
            .Title = std::move(title),
            .Description = "desctiption",
            .PriceText = fmt::format("{}$", price),
            .CurrencyCode = "USD",
            .Price = *Decimal::FromText(price)};
}

StoreProduct Retrieve(const ProductDefinition& definition)
{
    StoreProduct product = Describe(definition.Id, "unknown", "0.99");
    product.PriceText = "0.99";
    for (const StoreProduct& known : TestStore::Products())
        if (known.Definition.StoreId == definition.StoreId)
            product = known;
    product.Definition = definition;
    return product;
}
}

const std::vector<StoreProduct>& TestStore::Products()
{
    static const std::vector<StoreProduct> products = {
        Describe("gems1", "Fistful of Gems", "0.99"),   Describe("gems5", "Bag of Gems", "4.99"),
        Describe("gems10", "Bucket of Gems", "9.99"),   Describe("gems20", "Barrel of Gems", "19.99"),
        Describe("gems50", "Trailer of Gems", "49.99"),
    };
    return products;
}

void TestStore::Initialize(std::vector<ProductDefinition> products, WeakRef<IPurchaseListener> listener)
{
    _listener = listener;
    std::vector<StoreProduct> offered;
    std::ranges::transform(products, std::back_inserter(offered), Retrieve);
    listener->OnInitialized(std::move(offered));
    for (const StoreProduct& purchase : std::exchange(_pending, {}))
        Deliver(purchase);
}

void TestStore::InitiatePurchase(const StoreProduct& product)
{
    KestrovLogger::LogFormat("TestStore: Product {0} was purchased", product.Definition.Id);
    Random random;
    StoreProduct purchase = product;
    purchase.Receipt = fmt::format("receipt_{}", random.Next());
    purchase.TransactionId = fmt::format("new_transaction_id_{}", random.Next());
    Deliver(purchase);
}

void TestStore::Deliver(const StoreProduct& purchase)
{
    if (_listener && _listener->ProcessPurchase(purchase) == PurchaseProcessing::Complete)
        KestrovLogger::LogFormat("TestStore: Transaction {0} was finished, {1}", purchase.TransactionId, purchase.Definition.Id);
    else
        _pending.push_back(purchase);
}

std::optional<std::string> TestAppleExtensions::RefreshAppReceipt()
{
    if (std::exchange(_failsNext, !_failsNext))
        return std::nullopt;
    return "A fake refreshed receipt!";
}

void TestPurchasingModule::Configure()
{
    Services::Instance().PurchaseStore = MakeRef<TestStore>();
}
}
