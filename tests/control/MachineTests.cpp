/*
 * Posts events to a small state machine and checks which state it comes to rest in. In the fixture
 * the root starts active in A; A and B nest the same machine while C nests none, so a test can see
 * both who answers an event and what survives a change of parent. Edges are added first, then
 * events are posted globally and reach the active root. A transition that yields also needs Update
 * calls to finish.
 */
#include "control/events/GameFlowEvents.h"
#include "control/events/MenuEvents.h"
#include "control/machine/EventListenerFsm.h"
#include "economy/core/events/GameEventSystem.h"
#include "platform/base/Error.h"
#include "support/ExpectedErrors.h"

#include <gtest/gtest.h>

namespace Autoryn::Control
{
namespace
{
using Back = BackButtonClickEvent;
using Cars = CarsButtonClickEvent;
using Settings = SettingsButtonClickEvent;
using Economy::GameEventSystem;

/// Takes two frames, and then asks to go back.
struct SlowTransition : AbstractTransition
{
    using AbstractTransition::AbstractTransition;
    bool CanProcessEvent(const ControlEventRef& event) const override { return Is<Cars>(event); }
    Routine ProcessEvent(ControlEventRef) override
    {
        co_yield 0.0f;
        co_yield 0.0f;
        // Posted while the transition still runs, so the machine has to hold it until the target
        // is current.
        GameEventSystem::Post<Back>();
    }
};

struct Machine : testing::Test
{
    Machine()
    {
        Root->SetCurrentState(A);
        Root->Activate();
    }

    // Declared before Root and the states, whose initializers use it: members are built in the
    // order of declaration.
    Ref<AbstractFiniteStateMachine> Shared = MakeRef<AbstractFiniteStateMachine>();
    Ref<EventListenerFsm> Root = MakeRef<EventListenerFsm>();
    State& A = Root->AddState(Return::Yes, Shared);
    State& B = Root->AddState(Return::Yes, Shared);
    State& C = Root->AddState(Return::Yes);
};

TEST_F(Machine, BackPrefersThePreviousStateOverTheFirstEdge)
{
    Root->On<Cars>(A, B);
    Root->On<Cars>(B, C);
    // This edge to A was added first, but the history reads A, B, C, so the second edge, to B,
    // wins.
    Root->On<Back>(C, A);
    Root->On<Back>(C, B);
    GameEventSystem::Post<Cars>();
    GameEventSystem::Post<Cars>();
    GameEventSystem::Post<Back>();
    EXPECT_TRUE(B.IsActive() && !A.IsActive() && !C.IsActive());
}

TEST_F(Machine, ASharedMachineGoesFirstAndStaysActiveAcrossItsParents)
{
    State& inner = Shared->CurrentState();
    const Connection never = inner.OnDeactivate.Connect([] { ADD_FAILURE(); });
    // A self-loop is enough for the nested machine to take Back, so the root's edge from A to C
    // stays unused and the Cars edge from A still applies.
    Shared->On<Back>(inner, inner);
    Root->On<Back>(A, C);
    Root->On<Cars>(A, B);
    GameEventSystem::Post<Back>();
    GameEventSystem::Post<Cars>();
    EXPECT_TRUE(B.IsActive() && inner.IsActive());
}

TEST_F(Machine, EnteringAStateAgainForgetsWhatFollowedAndBackSkipsAStateThatKeepsNoHistory)
{
    State& passing = Root->AddState(Return::No);
    Root->SetCurrentState(B);
    Root->SetCurrentState(C);
    Root->SetCurrentState(A);
    EXPECT_FALSE(Root->CanProcessReturnSelf()) << "B and C are forgotten";

    Root->SetCurrentState(B);
    Root->SetCurrentState(passing);
    // The history holds A and B, as passing is not recorded; Back goes to the one before B, which
    // is A, though the edge to B comes first.
    Root->On<Back>(passing, B);
    Root->On<Back>(passing, A);
    GameEventSystem::Post<Back>();
    EXPECT_TRUE(A.IsActive() && !B.IsActive());
}

TEST_F(Machine, OnlyTheDeepestMachineThatCanGoBackTriesToAndASelfLoopLeavesItsStateAlone)
{
    State& first = Shared->AddState(Return::Yes);
    State& second = Shared->AddState(Return::Yes);
    State& third = Shared->AddState(Return::Yes);
    Shared->SetCurrentState(first);
    Shared->SetCurrentState(second);
    // The state second has first behind it, so the nested machine can go back and takes the event,
    // though its edge leads on to third.
    Shared->On<Back>(second, third);
    Shared->On<Cars>(third, third);
    Root->On<Settings>(A, B);
    Root->On<Back>(B, A);
    GameEventSystem::Post<Settings>();
    int changes = 0;
    const Connection counted = Shared->AfterStateChanged.Connect([&] { ++changes; });

    GameEventSystem::Post<Back>();
    EXPECT_TRUE(B.IsActive() && third.IsActive()) << "Not a return, yet the nested machine had the only say in it";
    GameEventSystem::Post<Cars>();
    EXPECT_TRUE(third.IsActive());
    EXPECT_EQ(changes, 1);

    Shared->SetCurrentState(third);
    EXPECT_FALSE(third.IsActive()) << "Made current again, it is left and not entered";
    EXPECT_EQ(changes, 2);
}

TEST_F(Machine, AFlowFollowsTheStepThatWasArmedAndSeesItsOwnEventsAfterwards)
{
    Root->On<Settings>(A, B).Arms(Root->On<Back>(B, A));
    // Back is posted during the step from A to B and handled in B, where the edge armed by Cars
    // beats the earlier one to A, the previous state.
    Root->On<Cars>(A, B).Do([] { GameEventSystem::Post<Back>(); }).Arms(Root->On<Back>(B, C));
    GameEventSystem::Post<Cars>();
    EXPECT_TRUE(C.IsActive());
}

TEST_F(Machine, EventsAreDroppedWhileATransitionSpansFramesAndThoseThatItPostsFollowItInTheSameFrame)
{
    Root->AddTransition<SlowTransition>(A, C);
    Root->On<Settings>(C, A);
    Root->On<Back>(C, B);
    GameEventSystem::Post<Cars>();
    // Had this been queued, it would lead from C to A at the end; resting in B shows that it was
    // lost.
    GameEventSystem::Post<Settings>();
    Root->Update();
    EXPECT_TRUE(Root->InTransition() && !C.IsActive());
    Root->Update();
    EXPECT_TRUE(!Root->InTransition() && B.IsActive());
}

TEST_F(Machine, ATransitionThatThrowsComesToRestInItsTarget)
{
    Testing::ExpectedErrors errors;
    Root->On<Cars>(A, B).Do([] { Fail("broken"); });
    Root->On<Settings>(B, C);
    GameEventSystem::Post<Cars>();
    EXPECT_TRUE(errors.Contains("broken") && B.IsActive());
    GameEventSystem::Post<Settings>();
    EXPECT_TRUE(C.IsActive());
}
}
TEST(TeleportToMissionControlEvent, RefusesAMissionWithNoPlaceToStartFrom)
{
    try
    {
        TeleportToMissionControlEvent(nullptr, nullptr);
        ADD_FAILURE() << "A teleport to nowhere was made";
    }
    catch (const Error& error)
    {
        EXPECT_STREQ(error.what(), "Only a campaign mission or a job has a place to start from");
    }
}
}
