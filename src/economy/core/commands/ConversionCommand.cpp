/*
 * Covers an inner command's shortage of one item type by spending another at a fixed rate.
 * ExchangeFor turns the inner command's data into the amounts gained and spent. InternalCanExecute
 * uses these to state the cost, while Convert works them out afresh when it runs instead of
 * relying on the cached answer. A completed conversion is announced through one event shared by
 * all instances.
 */
#include "economy/core/commands/ConversionCommand.h"

#include "economy/core/commands/ItemCommandData.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "platform/base/Global.h"

namespace Autoryn::Economy
{
namespace
{
Global<Event<Ref<ItemQuantity>, Ref<ItemQuantity>>> applied;
}

ConversionCommand::ConversionCommand(Ref<ICommand> innerCommand, ItemType sourceItemType, ItemType replacementItemType,
                                     std::int64_t sourceCount, std::int64_t replacementCount)
    : AbstractCommand([this] { Convert(); }), _innerCommand(std::move(innerCommand)), _sourceItemType(sourceItemType),
      _replacementItemType(replacementItemType), _sourceCount(sourceCount), _replacementCount(replacementCount)
{
}

Event<Ref<ItemQuantity>, Ref<ItemQuantity>>& ConversionCommand::ConversionCommandApplied()
{
    return *applied;
}

void ConversionCommand::SubscribeEvents()
{
    // Both matter: the inventory decides how much of the replacement is owned, the inner command
    // how much of the source is short.
    RecheckOn(CurrentPlayer().Inventory()->Changed, _innerCommand->CanExecuteChanged);
}

std::optional<ConversionCommand::Exchange> ConversionCommand::ExchangeFor(const Ref<ICommandData>& innerData) const
{
    const auto shortage = As<ItemQuantityCommandData>(innerData);
    // For other data there is nothing to convert: the check passes the inner answer on unchanged,
    // and Convert does nothing.
    if (!shortage || shortage->GetCommandStatus() != CommandStatus::NotEnoughItems || shortage->ItemType != _sourceItemType)
        return std::nullopt;

    std::int64_t scaled = 0;
    // Requiring positive counts also rules out a division by zero below, and a product that
    // overflows yields no exchange.
    if (_sourceCount <= 0 || _replacementCount <= 0 || __builtin_mul_overflow(shortage->Delta, _replacementCount, &scaled))
        return std::nullopt;
    // Rounds up so that the shortage is covered in full. Missing 7, at 3 replacements for 5,
    // scales to 21; 21 / 5 is 4 with remainder 1, so 5 are spent.
    return Exchange{shortage->Delta, scaled / _sourceCount + (scaled % _sourceCount > 0 ? 1 : 0)};
}

Ref<ICommandData> ConversionCommand::InternalCanExecute()
{
    const Ref<ICommandData> data = DataOf(_innerCommand->CanExecute());
    const auto exchange = ExchangeFor(data);
    if (!exchange)
        return data;
    const std::int64_t owned = CurrentPlayer().Inventory()->CountOf(_replacementItemType);
    return MakeRef<ItemQuantityCommandData>(_replacementItemType, std::max<std::int64_t>(0, exchange->Spent - owned),
                                            exchange->Spent);
}

void ConversionCommand::Convert()
{
    const auto exchange = ExchangeFor(DataOf(_innerCommand->CanExecute()));
    const Ref<IItemStorage> inventory = CurrentPlayer().Inventory();
    if (!exchange || inventory->CountOf(_replacementItemType) < exchange->Spent)
        return;

    // Money above the player's limit is dropped, so the exchange would be paid for and gain nothing.
    if (_sourceItemType == ItemType::Money &&
        exchange->Gained > CurrentPlayer().MoneyLimit() - inventory->CountOf(ItemType::Money))
        return;

    // The amounts sit in a local value, so a recheck set off by Add cannot alter what Remove
    // takes.
    inventory->Add(_sourceItemType, exchange->Gained);
    inventory->Remove(_replacementItemType, exchange->Spent);
    applied->Raise(ItemQuantityFabric::GetItemQuantity(_sourceItemType, exchange->Gained),
                   ItemQuantityFabric::GetItemQuantity(_replacementItemType, exchange->Spent));
}
}
