/*
 * Tests the basic life of a command: how answers are compared and announced, when a result may run
 * its action, and what remains after disposal. The fixture wraps one command around a replaceable
 * answer and a replaceable action. Answer() swaps the answer and raises the event on which the
 * command checks itself again, so a test can drive it through any series of states.
 */
#include "economy/core/commands/BasicCommands.h"
#include "economy/core/commands/DelegateCommand.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/player/items/ItemType.h"
#include "platform/base/Error.h"
#include "platform/base/MainThread.h"

#include <gtest/gtest.h>

namespace Autoryn::Economy
{
namespace
{
class CommandTest : public testing::Test
{
protected:
    void Answer(Ref<ICommandData> data)
    {
        // The answer is stored before the event is raised, because the command reads it during the
        // event and would otherwise see the old one.
        _answer = std::move(data);
        _changed.Raise();
    }

    Ref<ICommandData> _answer = CommandData::Ok();
    Event<> _changed;
    int _runs = 0;
    std::function<void()> _action = [this] { ++_runs; };
    // The command calls through the members and does not copy them, so a test may replace _action
    // or _answer after the command has been built.
    Ref<ICommand> _command = MakeRef<DelegateCommand>([this] { _action(); }, [this] { return _answer; },
                                                      [this](AbstractCommand& command) { command.RecheckOn(_changed); });
};

TEST_F(CommandTest, AnnouncesOnlyAnswersThatDifferByTheNewKindsEquality)
{
    const auto reference = MakeRef<CommandReference>(_command);
    int announced = 0;
    const Connection counting = reference->CanExecuteChanged.Connect([&] { ++announced; });
    // The first check has nothing to compare with and counts as a change, which is why the counter
    // is reset before each answer below.
    reference->CanExecute();
    EXPECT_EQ(announced, 1);

    // The new answer decides whether it equals the previous one, and the comparison is not
    // symmetric. Details that follow a plain NotEnoughItems are news, but a plain NotEnoughItems
    // after 2 of 5 is not, since it compares the status alone. Two NAN times count as equal,
    // although NAN == NAN is false; otherwise each check would announce a change.
    const std::pair<Ref<ICommandData>, bool> answers[] = {{FailCommandData::Ok(), false},
                                                          {CommandData::GetData(CommandStatus::NotEnoughItems), true},
                                                          {MakeRef<ItemQuantityCommandData>(ItemType::Money, 3, 5), true},
                                                          {MakeRef<ItemQuantityCommandData>(ItemType::Money, 3, 5), false},
                                                          {MakeRef<ItemQuantityCommandData>(ItemType::Money, 2, 5), true},
                                                          {CommandData::GetData(CommandStatus::NotEnoughItems), false},
                                                          {MakeRef<NotAvailableForSecondsCommandData>(NAN), true},
                                                          {MakeRef<NotAvailableForSecondsCommandData>(NAN), false}};
    for (const auto& [answer, isNews] : answers)
    {
        announced = 0;
        Answer(answer);
        EXPECT_EQ(announced, isNews ? 1 : 0) << answer->ToString();
    }
}

TEST_F(CommandTest, ResultsRunOnlyWhenOk)
{
    _command->CanExecute();
    // A missing amount of -1 means there is one item to spare, so the command runs.
    // FailCommandData turns the meaning round: its Ok stops the run, and a failure status such as
    // OutOfTimeLimit lets it happen.
    const std::pair<Ref<ICommandData>, int> answers[] = {{CommandData::GetData(CommandStatus::VehicleIsBroken), 0},
                                                         {MakeRef<ItemQuantityCommandData>(ItemType::Money, -1, 5), 1},
                                                         {FailCommandData::Ok(), 0},
                                                         {FailCommandData::GetData(CommandStatus::OutOfTimeLimit), 1}};
    for (const auto& [answer, runs] : answers)
    {
        _runs = 0;
        Answer(answer);
        _command->CanExecute()->Execute(true);
        EXPECT_EQ(_runs, runs) << answer->ToString();
    }
    // The plain Ok answer refuses to have its status changed, so code that needs another status
    // has to ask for another answer.
    EXPECT_THROW(CommandData::Ok()->SetCommandStatus(CommandStatus::Error), Error);
}

TEST_F(CommandTest, DisposalCancelsDeferredRunsAndResultsOutliveTheCommand)
{
    const auto result = _command->CanExecute();
    // The run is only queued here. Disposing the command before the main thread gets to it must
    // cancel it.
    result->Execute(false);
    _command->Dispose();
    MainThread::RunPending();
    EXPECT_FALSE(_command->CanExecute());
    EXPECT_FALSE(_changed.HasListeners());

    // The result now outlives its command. Executing it has to be harmless and do nothing, as
    // callers may keep results for any length of time.
    _command.Reset();
    result->Execute(true);
    EXPECT_EQ(_runs, 0);
}

TEST_F(CommandTest, AnActionMayDropItsOwnCommand)
{
    // The weak link adds no owner, so the fixture's reference is the one that the action disposes
    // of in the middle of its own run.
    const WeakRef<ICommand> link = _command;
    _action = [this] {
        DisposeCommand(_command);
        // Reached after the command was disposed, so the call in progress has to keep alive what
        // it needs until the action returns. Once it has returned, the last check finds the
        // command gone.
        ++_runs;
    };
    link->Execute(true);
    EXPECT_EQ(_runs, 1);
    EXPECT_FALSE(link);
}
}
}
