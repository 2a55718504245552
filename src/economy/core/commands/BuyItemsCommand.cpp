/*
 * Prices the items that an inner command requires and, when run, pays for them before executing
 * that command. Checks go through InternalCanBuy, which answers in terms of money and also leaves
 * the matching purchase in `_conversionRule`. BuyAndExecute uses whatever the last regular check
 * left there and does not check by itself.
 */
#include "economy/core/commands/BuyItemsCommand.h"

#include "economy/core/commands/ItemCommandData.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ConversionRule.h"
#include "economy/player/items/ItemManager.h"
#include "platform/base/Global.h"

namespace Autoryn::Economy
{
namespace
{
/// A price too large to count is one that nobody can pay.
std::int64_t PriceOf(ItemType type, std::int64_t count)
{
    std::int64_t price = 0;
    // The builtin returns true on overflow, and the largest value then replaces the wrapped
    // product, which could have been negative and looked affordable.
    return __builtin_mul_overflow(count, ItemManager::GetItemCost(type), &price) ? std::numeric_limits<std::int64_t>::max()
                                                                                 : price;
}
}

BuyItemsCommand::BuyItemsCommand(Ref<ICommand> innerCommand)
    : AbstractCommand([this] { BuyAndExecute(); }), _innerCommand(std::move(innerCommand))
{
}

void BuyItemsCommand::SubscribeEvents()
{
    RecheckOn(_innerCommand->CanExecuteChanged, CurrentPlayer().AfterMoneyChanged);
}

Ref<ICommandData> BuyItemsCommand::InternalCanExecute()
{
    return InternalCanBuy(DataOf(_innerCommand->CanExecute()));
}

Ref<ICommandData> BuyItemsCommand::CanInternalExecute(const Ref<VehicleSaleInfo>& vehicle)
{
    // Asking about another vehicle must not change what running the command buys.
    const ScopeExit restore([this, prepared = _conversionRule] { _conversionRule = prepared; });
    // An inner command that cannot judge a particular vehicle answers with its ordinary check
    // instead.
    const auto check = As<ICheckCanExecuteWithVehicle>(_innerCommand);
    return InternalCanBuy(check ? check->CanInternalExecute(vehicle) : DataOf(_innerCommand->CanExecute()));
}

Ref<ICommandData> BuyItemsCommand::InternalCanBuy(const Ref<ICommandData>& data)
{
    // Cleared first, so the early return below cannot leave a purchase from an earlier check to be
    // paid for.
    _conversionRule.Reset();
    const auto required = As<ItemQuantityCommandData>(data);
    if (!required || required->ItemType == ItemType::Gasoline)
        return data;

    const bool isMoney = required->ItemType == ItemType::Money;
    // The price covers the whole requirement, not just the shortage: 3 items at a cost of 50 come
    // to 150 even if one is already owned.
    const std::int64_t price = isMoney ? required->Total : PriceOf(required->ItemType, required->Total);
    _conversionRule = ConversionRule::MoneyPrice(price);
    if (!isMoney)
        _conversionRule->ResultItems().push_back(ItemQuantityFabric::GetItemQuantity(required->ItemType, required->Total));

    const std::int64_t owned = CurrentPlayer().Inventory()->CountOf(ItemType::Money);
    // At a price of 150, owning 100 leaves 50 missing and gives NotEnoughItems; owning 200 gives
    // -50, clamped to 0, and so RequiredOk.
    return MakeRef<ItemQuantityCommandData>(ItemType::Money, std::max<std::int64_t>(0, price - owned), price);
}

void BuyItemsCommand::BuyAndExecute()
{
    // A copy, because paying checks again and replaces the member.
    const Ref<ConversionRule> purchase = _conversionRule;
    if (!purchase || purchase->Apply(*CurrentPlayer().Inventory()))
        _innerCommand->Execute(true);
}
}
