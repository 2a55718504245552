/*
 * These tests cover what happens when objects die or listener lists change while calls are still
 * under way. They check strong and weak references, plain and guarded events, work posted to the
 * main thread, and globals that can be reset. Most of them append a letter for each call to a
 * string, so that the final text shows the order as well as what was skipped.
 */
#include "platform/base/Error.h"
#include "platform/base/Event.h"
#include "platform/base/Global.h"
#include "platform/base/MainThread.h"
#include "support/ExpectedErrors.h"

#include <gtest/gtest.h>

namespace Autoryn
{
namespace
{
struct ICounter : virtual Object
{
};

struct Counter : ICounter
{
    void Add(int amount) { Total += amount; }
    void Bump() { ++Total; }

    int Total = 0;
    Event<int> Changed;
};

Global<int> globalNumber;

TEST(Ref, EmptyReferencesThrowAndWeakOnesExpire)
{
    auto counter = MakeRef<Counter>();
    const WeakRef<ICounter> weak = counter;
    EXPECT_TRUE(weak == counter && counter == counter.Get() && As<Counter>(weak.Lock()) == counter);

    // This drops the only strong reference, so the weak one expires with it. Using either one must
    // throw and not reach a dead object.
    counter = nullptr;
    EXPECT_TRUE(weak == nullptr);
    EXPECT_THROW(counter->Bump(), Error);
    EXPECT_THROW(*weak, Error);
}

TEST(Event, ListenersMayChangeTheListMidRaise)
{
    Event<> event;
    std::string calls;
    Connection first, third, late;
    // The first raise calls 1 and 2: the third listener was disconnected before its turn, and the
    // late one has to wait. The second raise calls 2 and then the late one.
    first = event.Connect([&] {
        first.Disconnect();
        third.Disconnect();
        late = event.Connect([&] { calls += 'L'; });
        calls += '1';
    });
    const Connection second = event.Connect([&] { calls += '2'; });
    third = event.Connect([&] { calls += '3'; });

    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, "122L");
}

TEST(Event, AnOwnerOutlivesItsOwnCallAndIsSkippedAfterwards)
{
    Event<int, std::string> event;
    auto counter = MakeRef<Counter>();
    Counter* raw = counter.Get();
    int seen = 0;
    Connections bag;
    // Listeners may take fewer arguments than the event passes: Add uses the number alone, and
    // Bump uses none. Together they bring Total to 4 + 1 = 5.
    bag += event.Connect(raw, &Counter::Add);
    bag += event.Connect(raw, &Counter::Bump);
    bag += event.Connect(raw, [&] {
        // The last strong reference goes here, yet the owner lives until this call returns, so
        // reading it through the raw pointer still works. The fourth listener is then skipped
        // because its owner is dead.
        counter = nullptr;
        seen = raw->Total;
    });
    bag += event.Connect(raw, [] { ADD_FAILURE(); });

    event.Raise(4, "ignored");
    EXPECT_EQ(seen, 5);
    EXPECT_FALSE(event.HasListeners());
}

TEST(Event, SurvivesTheDeathOfItsHolderMidRaise)
{
    auto counter = MakeRef<Counter>();
    int seen = 0;
    // The event is a member of the counter, so this destroys the event while it is being raised.
    // The second listener must still receive its 7.
    const Connection killer = counter->Changed.Connect([&] { counter = nullptr; });
    const Connection reader = counter->Changed.Connect([&](int value) { seen = value; });
    counter->Total = 7;
    counter->Changed.Raise(counter->Total);
    EXPECT_EQ(seen, 7);
}

TEST(GuardedEvent, GoesOnAfterAnExceptionAndCallsLateListeners)
{
    Testing::ExpectedErrors errors;
    GuardedEvent<> event;
    Connections bag;
    bool reached = false;
    bag += event.Connect([] { Fail("broken {}", 1); });
    // Connected during the raise and called in that same raise, where a plain Event would wait for
    // the next one.
    bag += event.Connect([&] { bag += event.Connect([&] { reached = true; }); });
    event.Raise();
    EXPECT_TRUE(reached && errors.Contains("broken 1"));
}

TEST(GuardedEvent, ARaiseFromAListenerEndsTheRaiseThatCalledIt)
{
    GuardedEvent<int> event;
    std::string calls;
    Connections bag;
    // Raising 1 notes a1, then the inner raise runs through a2 and b2. The outer raise ends there,
    // so b1 never appears.
    bag += event.Connect([&](int value) {
        calls += fmt::format("a{} ", value);
        if (value == 1)
            event.Raise(2);
    });
    bag += event.Connect([&](int value) { calls += fmt::format("b{} ", value); });
    event.Raise(1);
    EXPECT_EQ(calls, "a1 a2 b2 ");
    event.Raise(3);
    EXPECT_EQ(calls, "a1 a2 b2 a3 b3 ");
}

TEST(MainThread, RunsInOrderNeverInlineAndSkipsDeadOwners)
{
    std::string calls;
    MainThread::Post([&] {
        // Work posted from posted work waits for a later round, so the first RunPending yields
        // only "ab".
        MainThread::Post([&] { calls += 'c'; });
        calls += 'a';
    });
    // The counter is a temporary that dies at the end of this statement, so its call is dropped.
    MainThread::Post(MakeRef<Counter>().Get(), [&] { calls += 'x'; });
    MainThread::Post([&] { calls += 'b'; });
    MainThread::RunPending();
    EXPECT_EQ(calls, "ab");

    // The first function runs on a worker, and the second takes its result back to the main
    // thread, after the waiting 'c'.
    Workers::Run([] { return MainThread::IsCurrent() ? 'm' : 'w'; }, [&](char where) { calls += where; });
    MainThread::RunUntilIdle();
    EXPECT_EQ(calls, "abcw");
}

TEST(Global, ResetRestoresTheFirstState)
{
    *globalNumber = 3;
    ResetGlobals();
    EXPECT_EQ(*globalNumber, 0);
}
}
}
