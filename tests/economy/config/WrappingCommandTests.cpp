/*
 * Tests two commands that wrap another one and satisfy its item requirement: one buys the missing
 * goods for money and runs the inner command, the other converts one currency into another and
 * stops there. The inner commands check a shared inventory that starts empty, so every price and
 * shortage below can be worked out by hand. Execute(true) acts at once, while Execute(false) waits
 * for the main thread.
 */
#include "economy/support/TinyConfig.h"

#include "economy/core/commands/BuyItemsCommand.h"
#include "economy/core/commands/ConversionCommand.h"
#include "economy/core/commands/DelegateCommand.h"
#include "economy/core/commands/ItemCommandData.h"
#include "platform/base/MainThread.h"

namespace Autoryn::Economy
{
namespace
{
class WrappingCommandTest : public TinyConfigTest
{
protected:
    // Starting the player fills _inventory before this body runs. It is emptied here so that each
    // test counts from zero.
    WrappingCommandTest() { _inventory->Clear(); }

    // A command that needs a number of items but does not use them up. Its answer holds the
    // missing amount and the total; a missing amount of zero or less counts as satisfied. With 3
    // of 4 pizzas it reports 1 missing out of 4. It checks again whenever the inventory changes.
    Ref<ICommand> Requiring(ItemType type, std::int64_t count)
    {
        return MakeRef<DelegateCommand>(
            [this] { ++_runs; },
            [=, this] { return MakeRef<ItemQuantityCommandData>(type, count - _inventory->CountOf(type), count); },
            [this](AbstractCommand& command) { command.RecheckOn(_inventory->Changed); });
    }

    // Compares the complete answer, so the item type and both amounts must match and not just the
    // status.
    static void ExpectRequirement(ICommand& command, ItemType type, std::int64_t missing, std::int64_t total)
    {
        EXPECT_TRUE(ItemQuantityCommandData(type, missing, total).Equals(*DataOf(command.CanExecute())));
    }

    Ref<ItemStorage<ItemQuantity>> _inventory = Start().Inventory();
    int _runs = 0;
};

TEST_F(WrappingCommandTest, BuysTheWholeRequirementAndRunsOnlyWhatWasPaidFor)
{
    _inventory->Add(ItemType::Pizza, 3);
    _inventory->Add(ItemType::Money, 150);
    const auto command = MakeRef<BuyItemsCommand>(Requiring(ItemType::Pizza, 4));
    // One pizza is missing, yet the price covers all four: 4 * 50 = 200, of which 150 is there, so
    // 50 is missing.
    ExpectRequirement(*command, ItemType::Money, 50, 200);

    _inventory->Add(ItemType::Money, 60);
    const auto result = command->CanExecute();
    result->Execute(false);
    // Both runs are queued before either happens. With 210 money, one purchase leaves 10 money and
    // 3 + 4 = 7 pizzas; the second run must neither pay again nor act again.
    result->Execute(false); // A double tap
    MainThread::RunPending();
    EXPECT_EQ(_runs, 1);
    EXPECT_EQ(_inventory->CountOf(ItemType::Money), 10);
    EXPECT_EQ(_inventory->CountOf(ItemType::Pizza), 7);
}

// Whether another vehicle could run it is only a question: what running the command buys stays what its own check prepared.
TEST_F(WrappingCommandTest, AskingAboutAnotherVehicleKeepsThePurchaseThatRunningMakes)
{
    // Gives different answers to the two questions: its own check asks for four pizzas, while the
    // check for a given vehicle reports a broken one.
    struct BrokenForOthers final : DelegateCommand, ICheckCanExecuteWithVehicle
    {
        using DelegateCommand::DelegateCommand;
        Ref<ICommandData> CanInternalExecute(const Ref<VehicleSaleInfo>&) override
        {
            return CommandData::GetData(CommandStatus::VehicleIsBroken);
        }
    };
    const auto inner =
        MakeRef<BrokenForOthers>([this] { ++_runs; }, [this] { return MakeRef<ItemQuantityCommandData>(ItemType::Pizza, 4, 4); });
    _inventory->Add(ItemType::Money, 200);
    const auto command = MakeRef<BuyItemsCommand>(inner);
    const auto result = command->CanExecute();
    ASSERT_TRUE(result->IsOk());

    // The question reaches the inner command and returns its refusal, but the earlier result must
    // still hold the purchase of four pizzas for exactly 200 money.
    EXPECT_EQ(command->CanInternalExecute(nullptr)->GetCommandStatus(), CommandStatus::VehicleIsBroken);
    result->Execute(true);
    EXPECT_EQ(_runs, 1);
    EXPECT_EQ(_inventory->CountOf(ItemType::Pizza), 4);
    EXPECT_EQ(_inventory->CountOf(ItemType::Money), 0);
}

TEST_F(WrappingCommandTest, ConvertsJustEnoughAndOnlyWhenAffordable)
{
    const auto inner = Requiring(ItemType::Money, 201);
    const auto command = MakeRef<ConversionCommand>(inner, ItemType::Money, ItemType::Crystal, 100, 1);
    int conversions = 0;
    const Connection counting = ConversionCommand::ConversionCommandApplied().Connect([&] { ++conversions; });
    _inventory->Add(ItemType::Crystal, 2);
    // At 100 money for a crystal, 201 money takes three crystals, since a part of a crystal cannot
    // be paid. Two are there, so one is missing, and executing must convert nothing, not even the
    // affordable part.
    ExpectRequirement(*command, ItemType::Crystal, 1, 3);
    command->Execute(true);
    EXPECT_EQ(conversions, 0);

    // One money brings the shortage down to 200, which the two crystals cover exactly.
    _inventory->Add(ItemType::Money, 1);
    command->CanExecute()->Execute(true);
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(_inventory->CountOf(ItemType::Crystal), 0);
    EXPECT_TRUE(inner->CanExecute()->IsOk());
    // The conversion makes the inner command possible but does not run it; that remains a separate
    // step for the caller.
    EXPECT_EQ(_runs, 0);

    // A shortage of an item other than the converted one passes through unchanged.
    ExpectRequirement(*MakeRef<ConversionCommand>(Requiring(ItemType::Star, 2), ItemType::Money, ItemType::Crystal, 100, 1),
                      ItemType::Star, 2, 2);
    // Here the item does match, but at a rate of zero no number of crystals would be enough, so
    // the original requirement stays as the answer.
    ExpectRequirement(*MakeRef<ConversionCommand>(Requiring(ItemType::Star, 2), ItemType::Star, ItemType::Crystal, 0, 1),
                      ItemType::Star, 2, 2);
}

// The rate comes with the downloaded configuration.
TEST_F(WrappingCommandTest, ConvertsNothingAtARateThatIsNotPositive)
{
    _inventory->Add(ItemType::Crystal, 50);
    // Zero would mean a division by zero and -100 a negative price. For both, the inner shortage
    // is reported as it is and executing leaves the inventory untouched.
    for (const std::int64_t rate : {0, -100})
    {
        const auto command =
            MakeRef<ConversionCommand>(Requiring(ItemType::Money, 200), ItemType::Money, ItemType::Crystal, rate, 1);
        ExpectRequirement(*command, ItemType::Money, 200, 200);
        command->Execute(true);
        EXPECT_EQ(_inventory->CountOf(ItemType::Money), 0) << rate;
        EXPECT_EQ(_inventory->CountOf(ItemType::Crystal), 50) << rate;
    }
}
}
}
