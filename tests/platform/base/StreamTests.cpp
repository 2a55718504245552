/*
 * Checks what a subscriber receives from streams, and in what order: values, then either an error
 * or a completion. Time and threads are driven by hand, with Timers::Advance() moving the clock
 * and MainThread::RunUntilIdle() running what was queued, so no test sleeps. Recorder turns a
 * whole delivery into one string, which makes order and repetition visible in a single comparison.
 */
#include "platform/base/Stream.h"

#include <gtest/gtest.h>

namespace Autoryn
{
namespace
{
/// Writes down what a stream of numbers delivers.
struct Recorder
{
    explicit Recorder(const Stream<int>& stream)
        : Subscription(stream.Subscribe([this](int value) { Log += std::to_string(value) + " "; },
                                        [this](const std::exception& error) { Log += error.what(); }, [this] { Log += "done"; }))
    {
    }

    // Subscribing may deliver a value at once, while the constructor still runs, so Log must be
    // declared before Subscription.
    std::string Log;
    Connection Subscription;
};

TEST(Stream, AValueReplaysItselfThenItsChangesAndLaterOnlyItsCompletion)
{
    const ObservableValue<int> value(1);
    Recorder early(value.AsStream());
    // Setting the value that it already holds delivers nothing.
    value.SetValue(1);
    value.SetValue(2);
    value.Complete();
    EXPECT_EQ(early.Log, "1 2 done");
    EXPECT_EQ(Recorder(value.AsStream()).Log, "done");
}

TEST(Stream, FirstMatchEndsTheTimeout)
{
    const ObservableValue<int> value;
    // The initial 0 and the 1 are filtered out, and 2 completes the stream, so neither the 3 nor
    // the passing of the timeout adds anything.
    Recorder recorder(value.AsStream().Filter([](int number) { return number > 1; }).First().Timeout(1.0));
    for (const int number : {1, 2, 3})
        value.SetValue(number);
    Timers::Advance(2.0);
    EXPECT_EQ(recorder.Log, "2 done");
}

TEST(Stream, TimeoutFailsOnceAndCutsTheSourceOff)
{
    const ObservableValue<int> value;
    Recorder recorder(value.AsStream().Timeout(1.0));
    Timers::Advance(0.9);
    EXPECT_EQ(recorder.Log, "0 ");
    Timers::Advance(0.2);
    value.SetValue(5);
    EXPECT_EQ(recorder.Log, "0 The operation has timed out.");
}

TEST(Stream, CombinesAWorkerWithTheMainThreadAndPassesOnWhatAJobThrows)
{
    const auto sum = [](const std::pair<int, int>& pair) { return pair.first + pair.second; };
    const auto two = Stream<int>::OnWorker([] { return 2; });
    Recorder good(two.CombineLatest(Stream<int>::OnMainThread([] { return 3; })).Map(sum));
    // The lambda needs its stated return type: it has no return statement, so its type would
    // otherwise be void.
    Recorder bad(two.CombineLatest(Stream<int>::OnWorker([]() -> int { Fail("broken"); })).Map(sum));
    EXPECT_EQ(good.Log, "");
    MainThread::RunUntilIdle();
    EXPECT_EQ(good.Log, "5 done");
    EXPECT_EQ(bad.Log, "broken");
}

TEST(Stream, DroppingTheConnectionStopsQueuedValuesAndReleasesTheReceiver)
{
    const ObservableValue<int> value;
    const auto received = std::make_shared<int>(0);
    Connection subscription = value.AsStream().ObserveOnMain().Timeout(5.0).Subscribe([received](int) { ++*received; });
    subscription.Disconnect();
    MainThread::RunUntilIdle();
    EXPECT_EQ(*received, 0);
    // The lambda held the second reference, so a count of 1 shows that the whole chain has let go
    // of it.
    EXPECT_EQ(received.use_count(), 1);
}

TEST(Timers, RunInOrderOfTimeAndMayCancelEachOther)
{
    std::string log;
    Connection late = Timers::After(0.3, [&] { log += "late"; });
    // Started out of order on purpose. This one runs at 0.2 and cancels the one due at 0.3 within
    // the same Advance().
    const Connection second = Timers::After(0.2, [&] { log += "b", late.Disconnect(); });
    const Connection first = Timers::After(0.1, [&] { log += "a"; });
    Timers::Advance(1.0);
    Timers::Advance(1.0);
    EXPECT_EQ(log, "ab");
}
}
}
