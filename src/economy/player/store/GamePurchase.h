#pragma once

#include "core/formula/ParserContext.h"
#include "economy/config/IConfig.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/ICommand.h"
#include "economy/core/entities/AbstractEntity.h"
#include "economy/player/items/ItemType.h"
#include "economy/player/store/PurchaseType.h"
#include "platform/base/Event.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{

class AbstractCommand;

class IGamePurchase : public virtual IEntity
{
public:
    Event<Ref<CommandResult>> CanPurchaseChanged;
    Event<Ref<IGamePurchase>> PurchaseCompleted;

    /// Executing an ok result buys it.
    virtual Ref<CommandResult> CanPurchase() const = 0;
    /// The id, unless a name was given.
    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string name) = 0;
};

/// Sells one thing, with a formula for what it costs and one for what it gives.
class GamePurchase : public AbstractEntity, public IGamePurchase, public IConfigurable
{
public:
    Ref<CommandResult> CanPurchase() const override;
    const std::string& Name() const override { return _name.empty() ? Id() : _name; }
    void SetName(std::string name) override { _name = std::move(name); }
    virtual PurchaseType GetPurchaseType() const = 0;

    const std::string& SpendingExpression() const { return _spendingExpression; }
    void SetSpendingExpression(std::string formula) { _spendingExpression = std::move(formula); }
    const std::string& IncomingExpression() const { return _incomingExpression; }
    void SetIncomingExpression(std::string formula) { _incomingExpression = std::move(formula); }

    /// The formulas' present values; an empty formula gives zero.
    int64_t SpeindingItemCount() const { return EvaluateCount(_spendingExpression); }
    int64_t IncomingItemCount() const { return EvaluateCount(_incomingExpression); }

    /// Empty while not initialised.
    const Ref<ICommand>& GetPurchaseCommand() const { return _purchaseCommand; }
    /// The command's action.
    virtual void Purchase() = 0;
    virtual void CompletePurchase();

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

    /// The command's answer, and the events after which it may differ.
    virtual Ref<ICommandData> CheckPurchase() const;
    virtual void WatchPurchase(AbstractCommand&) {}

    virtual void SetParserContext(ParserContext&) const {}
    int64_t EvaluateCount(const std::string& formula) const;

    std::string _name;

private:
    std::string _spendingExpression;
    std::string _incomingExpression;
    Ref<ICommand> _purchaseCommand;
};

/// A purchase that is paid from the player's inventory.
class GamePurchaseForItems : public GamePurchase
{
public:
    static constexpr const char* PurchasesCountKey = "purchases_count";

    Event<int64_t> PurchasesCountChanged;

    virtual ItemType SpendingItemType() const { return ItemType::Crystal; }
    virtual ItemType IncomingItemType() const { return ItemType::None; }

    int64_t PurchasesCount() const { return _purchasesCount; }
    void SetPurchasesCount(int64_t count);

    /// Delivers nothing when the check no longer passes, as after a double tap.
    void Purchase() final;

protected:
    Ref<ICommandData> CheckPurchase() const override;
    void WatchPurchase(AbstractCommand& command) override;
    void SetParserContext(ParserContext& context) const override;

    /// Hands over the incoming items, before the purchase is counted and announced.
    virtual void GiveIncomingItems(int64_t count);
    /// Hands over whatever else was bought, afterwards.
    virtual void Deliver() {}

    int64_t _purchasesCount = 0;
};
}
