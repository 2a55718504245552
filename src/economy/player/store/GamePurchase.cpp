/*
 * Takes a purchase from check through payment to delivery. Initialising wraps Purchase,
 * CheckPurchase and WatchPurchase in a command, whose change event is passed on as
 * CanPurchaseChanged. Subclasses supply the check, the watched events and the formula constants.
 */
#include "economy/player/store/GamePurchase.h"

#include "economy/core/Relay.h"
#include "economy/core/commands/BasicCommands.h"
#include "economy/core/commands/DelegateCommand.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/player/CostCheck.h"
#include "economy/player/Player.h"

namespace Autoryn::Economy
{
Ref<CommandResult> GamePurchase::CanPurchase() const
{
    return _purchaseCommand ? _purchaseCommand->CanExecute() : EmptyCommand::Result();
}

void GamePurchase::CompletePurchase()
{
    PurchaseCompleted.Raise(this);
}

void GamePurchase::OnInitialize()
{
    _purchaseCommand = MakeRef<DelegateCommand>([this] { Purchase(); }, [this] { return CheckPurchase(); },
                                                [this](AbstractCommand& command) { WatchPurchase(command); });
    _connections += Relay(_purchaseCommand->CanExecuteChanged, CanPurchaseChanged);
}

void GamePurchase::OnUninitialize()
{
    DisposeCommand(_purchaseCommand);
}

Ref<ICommandData> GamePurchase::CheckPurchase() const
{
    return CommandData::Ok();
}

int64_t GamePurchase::EvaluateCount(const std::string& formula) const
{
    if (formula.empty())
        return 0;
    // A fresh context for each evaluation makes the formula see the constants as they are now.
    ParserContext context;
    SetParserContext(context);
    return ExpressionParser::EvaluateLong(formula, &context);
}

void GamePurchaseForItems::SetPurchasesCount(int64_t count)
{
    if (std::exchange(_purchasesCount, count) != count)
        PurchasesCountChanged.Raise(count);
}

void GamePurchaseForItems::Purchase()
{
    // Completion listeners and Deliver may release the offer; this reference keeps it alive until
    // the method returns.
    const auto keepAlive = RefOf(this);
    // The check stands first, so a refused purchase never reaches TryPay, and a failed payment
    // gives nothing.
    if (!CheckPurchase()->IsOk() || !CurrentPlayer().Inventory()->TryPay(SpendingItemType(), SpeindingItemCount()))
        return;

    if (IncomingItemType() != ItemType::None)
        GiveIncomingItems(IncomingItemCount());
    // Counted only after both formulas were evaluated: at a count of 2, price and yield are both
    // worked out with 2, and the next sale sees 3.
    SetPurchasesCount(_purchasesCount + 1);
    CompletePurchase();
    Deliver();
}

Ref<ICommandData> GamePurchaseForItems::CheckPurchase() const
{
    return CheckCost(SpendingItemType(), SpeindingItemCount());
}

void GamePurchaseForItems::WatchPurchase(AbstractCommand& command)
{
    const Player& player = CurrentPlayer();
    command.RecheckOn(PurchasesCountChanged, player.Inventory()->Changed, player.LevelChanged);
}

void GamePurchaseForItems::SetParserContext(ParserContext& context) const
{
    context.AddConstant(PurchasesCountKey, _purchasesCount);
}

void GamePurchaseForItems::GiveIncomingItems(int64_t count)
{
    CurrentPlayer().Inventory()->Add(IncomingItemType(), count);
}
}
