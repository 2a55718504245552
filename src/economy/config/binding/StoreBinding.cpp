/*
 * Brings the store's offers and the items of conversion rules into line with the config tables.
 * Updating the store matches its IAP, suitcase and money lists with the rows of their type, then
 * applies the config to the purchases in them. The overloads for single purchases copy the
 * formulas of the row with the same id. Card purchases take their price from the vehicle or
 * component behind the card instead, and component prices are evaluated in the config's shared
 * _context.
 */
#include "economy/config/binding/Reconcile.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "economy/player/items/ConversionRule.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/player/store/MoneyPurchase.h"
#include "economy/player/store/PurchaseService.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "platform/base/Math.h"
#include "platform/base/Strings.h"

namespace Autoryn::Economy
{
namespace
{
// The row whose spending formula card purchases share. Without it a card's spending is its own
// initial cost.
constexpr std::string_view CardPriceRowId = "card_purchase_base";

template <class Purchase>
void UpdatePurchases(std::vector<Ref<Purchase>>& purchases, PurchaseType type, Config& config)
{
    // Rows of other types are filtered out first, so a purchase whose row changed its type matches
    // nothing here and is retired. Two rows with one id give one purchase, because the second
    // finds the one that the first created.
    UpdateList(
        purchases, RowsWhere(config.Purchases(), [type](const PurchaseInfo& row) { return row.GetPurchaseType() == type; }),
        [](const Purchase& purchase, const PurchaseInfo* row) { return purchase.Id() == row->PurchaseId(); },
        [](const PurchaseInfo* row) { return As<Purchase>(row->CreatePurchase()); });
    // Needed for kept purchases as well as new ones: UpdateList compares ids only and does not
    // notice changed cells.
    ApplyToAll(purchases, config);
}

/// Returns the purchase's row; without one it changes nothing.
const PurchaseInfo* UpdateFormulas(GamePurchase& purchase, const Config& config)
{
    const PurchaseInfo* row = FindRow(config.Purchases(), &PurchaseInfo::purchase_id, purchase.Id());
    if (row)
    {
        purchase.SetSpendingExpression(row->SpendingExpression());
        purchase.SetIncomingExpression(row->IncomingExpression());
    }
    return row;
}

// The table cost until the vehicle is bought, then its fourth root, rounded up: 20000 gives about
// 141.4, then 11.9, so 12.
std::int64_t VehicleCardPrice(const VehicleSaleInfo& vehicle, const Config& config)
{
    const std::int64_t cost = RowOrEmpty(config.Cars(), &CarInfo::car_id, vehicle.Id()).Cost();
    return vehicle.IsPurchased() ? ToInt64(std::ceil(std::sqrt(std::sqrt(static_cast<double>(cost))))) : cost;
}

std::int64_t ComponentCardPrice(const VehicleComponent& component, const Config& config, ParserContext& context)
{
    // The table has no rows for components: each is priced by the upgrade type of the same number.
    const auto rows = RowsWhere(config.CarUpgrades(), [&](const CarUpgradeInfo& row) {
        // A row without a cost formula does not count as a match, so a later row or the global
        // formula can price the component.
        return row.CarId() == component.CarId() && !row.CostExpression().empty() &&
               static_cast<int>(row.GetUpgradeType()) == static_cast<int>(component.ComponentType());
    });
    // Set anew for each component, because the shared context may still hold the luxury of the
    // vehicle priced before.
    context.AddConstant("vehicle_luxury", component.Vehicle()->StoreVehicleParams().Luxury);

    float price = 0.0f;
    const auto evaluate = [&](const std::string& formula, std::string_view field) {
        price = EvaluateCell(formula, field, &context);
        // A price that is no whole amount fails here, before the conversion to an integer could
        // hide it.
        InField(field, [&] { WholeAmount(price); });
    };
    if (rows.empty())
        InRow("global_variables", "1",
              [&] { evaluate(config.GetGlobalVariables().UpgradeCostExpression(), "upgrade_cost_expr"); });
    else
        InRow("car_upgrades", rows.front()->CarUpgradeId(), [&] { evaluate(rows.front()->CostExpression(), "cost_expr"); });
    return ToInt64(price);
}

void FollowQuantities(ItemQuantities& quantities, const ItemQuantities& configured)
{
    // A type that the rule lacks is added as the configured object itself, not as a copy, so both
    // lists then share it.
    UpdateList(
        quantities, configured,
        [](const ItemQuantity& quantity, const Ref<ItemQuantity>& row) { return quantity.GetItemType() == row->GetItemType(); },
        [](const Ref<ItemQuantity>& row) { return row; });
}
}

Ref<IGamePurchase> PurchaseInfo::CreatePurchase() const
{
    Ref<IGamePurchase> purchase;
    std::string name = purchase_id;
    if (GetPurchaseType() == PurchaseType::IAP)
    {
        purchase = MakeRef<ItemsIAPGamePurchase>();
        const std::vector<std::string> parts = Split(purchase_id, '.', SplitMode::SkipEmpty);
        // Only the last part of a dotted id is used: "shop.coins.small" gives
        // "iap_purchase_small". An id without parts leaves just the prefix.
        name = "iap_purchase_" + (parts.empty() ? "" : parts.back());
    }
    else if (GetPurchaseType() == PurchaseType::Money)
        purchase = MakeRef<MoneyPurchase>();
    else
        purchase = MakeRef<SuitcasePurchase>();
    // Must be the row's id unchanged, since UpdatePurchases matches by it; otherwise the next
    // update would retire this purchase and create another.
    purchase->SetId(purchase_id);
    purchase->SetName(std::move(name));
    return purchase;
}

void Config::Update(GameStore& store)
{
    UpdatePurchases(store.IAPPurchases(), PurchaseType::IAP, *this);
    UpdatePurchases(store.SuitcasePurchases(), PurchaseType::Suitcase, *this);
    UpdatePurchases(store.MoneyPurchases(), PurchaseType::Money, *this);
    // These are only applied: no rows add or retire card purchases.
    ApplyToAll(store.CardPurchases(), *this);

    // A row that changed its type shares its id with the offer it replaced, whose retirement may have taken the entry.
    store.Register(EntityContainer::Instance());
}

void Config::Update(MoneyPurchase& purchase)
{
    UpdateFormulas(purchase, *this);
}

void Config::Update(ItemsIAPGamePurchase& purchase)
{
    UpdateFormulas(purchase, *this);
    // Where the purchase service knows no such product, the title, description and price text stay
    // as they were.
    if (const auto product = PurchaseService::Instance().FindProduct(purchase.Id()))
    {
        purchase.Title = product->Title;
        purchase.Description = product->Description;
        purchase.Price = product->PriceText;
    }
}

void Config::Update(SuitcasePurchase& purchase)
{
    // Without a row the suitcase keeps the expressions it already has.
    if (const PurchaseInfo* row = UpdateFormulas(purchase, *this))
    {
        purchase.MinDistinctCountExpression = row->MinDistinctCountExpression();
        purchase.MaxDistinctCountExpression = row->MaxDistinctCountExpression();
        purchase.MoneyExpression = row->MoneyExpression();
        purchase.RepairCardCountExpression = row->RepairCardCountExpression();
        purchase.RepairCardType = row->RepairCardType();
    }
}

void Config::Update(CardPurchase& purchase)
{
    // Stays 1 for a card that is neither of the two kinds below, whose name then ends after the
    // prefix.
    std::int64_t price = 1;
    std::string targetId;
    if (const auto card = As<VehicleCard>(purchase.Card()))
    {
        price = VehicleCardPrice(*card->Vehicle(), *this);
        targetId = card->Vehicle()->Id();
    }
    else if (const auto componentCard = As<VehicleUpgradeCard>(purchase.Card()))
    {
        price = ComponentCardPrice(*componentCard->UpgradeCategory(), *this, _context);
        targetId = componentCard->UpgradeCategory()->Id();
    }

    // A cost of 0 becomes 1. This comes before the spending expression, whose fallback reads it
    // back: a cost of 12 without a price row gives "12".
    purchase.SetInitialCost(std::max<std::int64_t>(price, 1));
    purchase.SetName("card_purchase_" + targetId);
    const PurchaseInfo* priceRow = FindRow(Purchases(), &PurchaseInfo::purchase_id, CardPriceRowId);
    purchase.SetSpendingExpression(priceRow ? priceRow->SpendingExpression() : std::to_string(purchase.InitialCost()));
}

// Computes the prices only for the failures that their formulas may raise and drops the results.
// No purchase changes, but vehicle_luxury in _context does.
void Config::CheckCardPrices(const Garage& garage)
{
    for (const Ref<VehicleSaleInfo>& vehicle : garage.VehiclesSaleInfos())
    {
        (void)VehicleCardPrice(*vehicle, *this);
        for (const Ref<VehicleComponent>& component : vehicle->Components())
            (void)ComponentCardPrice(*component, *this, _context);
    }
}

void Config::Update(ConversionRule& rule, const ConversionRule& configured)
{
    FollowQuantities(rule.ItemsForConversion(), configured.ItemsForConversion());
    FollowQuantities(rule.ResultItems(), configured.ResultItems());
}
}
