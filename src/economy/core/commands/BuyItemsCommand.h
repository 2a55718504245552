#pragma once

#include "economy/missions/MissionCommands.h"

namespace Autoryn::Economy
{
class ConversionRule;

/// Turns another command's requirement of items into one of money: it buys all of those items, then runs that command.
class BuyItemsCommand : public AbstractCommand, public ICheckCanExecuteWithVehicle
{
public:
    explicit BuyItemsCommand(Ref<ICommand> innerCommand);

    Ref<ICommandData> CanInternalExecute(const Ref<VehicleSaleInfo>& vehicle) override;

protected:
    void SubscribeEvents() override;
    Ref<ICommandData> InternalCanExecute() override;

private:
    /// Also prepares the purchase.
    Ref<ICommandData> InternalCanBuy(const Ref<ICommandData>& data);
    void BuyAndExecute();

    Ref<ICommand> _innerCommand;
    Ref<ConversionRule> _conversionRule; // Empty when the last check needed no purchase
};
}
