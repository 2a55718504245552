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

/// Takes two frames.
struct SlowTransition : AbstractTransition
{
    using AbstractTransition::AbstractTransition;
    bool CanProcessEvent(const ControlEventRef& event) const override { return Is<Cars>(event); }
    Routine ProcessEvent(ControlEventRef) override
    {
        co_yield 0.0f;
        co_yield 0.0f;
    }
};

struct Machine : testing::Test
{
    Machine()
    {
        Root->SetCurrentState(A);
        Root->Activate();
    }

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
    Shared->On<Back>(inner, inner);
    Root->On<Back>(A, C);
    Root->On<Cars>(A, B);
    GameEventSystem::Post<Back>();
    GameEventSystem::Post<Cars>();
    EXPECT_TRUE(B.IsActive() && inner.IsActive());
}

TEST_F(Machine, AFlowFollowsTheStepThatWasArmedAndSeesItsOwnEventsAfterwards)
{
    Root->On<Settings>(A, B).Arms(Root->On<Back>(B, A));
    Root->On<Cars>(A, B).Do([] { GameEventSystem::Post<Back>(); }).Arms(Root->On<Back>(B, C));
    GameEventSystem::Post<Cars>();
    EXPECT_TRUE(C.IsActive());
}

TEST_F(Machine, EventsAreDroppedWhileATransitionSpansFrames)
{
    Root->AddTransition<SlowTransition>(A, C);
    Root->On<Back>(C, B);
    GameEventSystem::Post<Cars>();
    GameEventSystem::Post<Back>();
    Root->Update();
    EXPECT_TRUE(Root->InTransition() && !C.IsActive());
    Root->Update();
    EXPECT_TRUE(!Root->InTransition() && C.IsActive());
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
}
