#pragma once

#include "economy/core/commands/AbstractCommand.h"

#include <optional>

namespace Autoryn::Economy
{
class ItemQuantity;
enum class ItemType : int;

/// Covers another command's shortage of one item type by spending another. It does not run that command.
class ConversionCommand : public AbstractCommand
{
public:
    /// `replacementCount` of the replacement buy `sourceCount` of the source. Unless both are positive, nothing converts.
    ConversionCommand(Ref<ICommand> innerCommand, ItemType sourceItemType, ItemType replacementItemType, std::int64_t sourceCount,
                      std::int64_t replacementCount);

    /// Raised after any conversion, with what was gained and what was spent.
    static Event<Ref<ItemQuantity>, Ref<ItemQuantity>>& ConversionCommandApplied();

protected:
    void SubscribeEvents() override;
    Ref<ICommandData> InternalCanExecute() override;

private:
    struct Exchange
    {
        std::int64_t Gained;
        std::int64_t Spent;
    };

    std::optional<Exchange> ExchangeFor(const Ref<ICommandData>& innerData) const;
    void Convert();

    Ref<ICommand> _innerCommand;
    ItemType _sourceItemType;
    ItemType _replacementItemType;
    std::int64_t _sourceCount;
    std::int64_t _replacementCount;
};
}
