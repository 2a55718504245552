/*
 * Covers the entity registry and two small helpers of the core. Entities register together with
 * their children, own their listeners between initialisation and its end, and share one registry
 * entry for each identifier, to which views are attached. The entity tests write events into a log
 * string and compare its order. The last two tests check a timer that limits how much it catches
 * up, and a game state that is partly cached.
 */
#include "economy/core/GameInfo.h"
#include "economy/core/RepeatedAction.h"
#include "economy/core/entities/AbstractEntity.h"
#include "economy/core/entities/EntityContainer.h"
#include "platform/base/Error.h"

#include <gtest/gtest.h>

namespace Autoryn::Economy
{
namespace
{
// An entity with optional children and a countable event. The listener is added to _connections,
// so it ends when the entity is uninitialised and needs no code of its own for that.
struct Node : AbstractEntity
{
    explicit Node(std::string id = {}) { SetId(std::move(id)); }

    void CollectChildren(EntityList& children) const override { children.Add(Parts); }
    void OnInitialize() override
    {
        _connections += Poked.Connect([this] { ++Pokes; });
    }

    std::vector<Ref<Node>> Parts;
    Event<> Poked;
    int Pokes = 0;
};

// Differs from Node in type alone, for asking the registry for an entry under the wrong type.
struct OtherNode : Node
{
};

// A view whose reaction to being destroyed is supplied by the test.
struct View : IView
{
    explicit View(std::function<void(View&)> onDestroy) : OnDestroy(std::move(onDestroy)) {}

    void DestroyView(bool) override { OnDestroy(*this); }

    std::function<void(View&)> OnDestroy;
};

class EntityTest : public testing::Test
{
protected:
    /// A view that notes its destruction and detaches itself, as real ones do.
    Ref<View> Show(const std::string& id, char name)
    {
        const auto view = MakeRef<View>([=, this](View& self) {
            _log += name;
            // Detaching from within the destruction changes the list of views that the container
            // is working through, so the container has to allow for that.
            _container.RemoveById<Node>(id, &self);
        });
        EXPECT_TRUE(_container.GetAndSetById<Node>(id, view, nullptr));
        return view;
    }

    EntityContainer& _container = EntityContainer::Instance();
    std::string _log;
};

TEST_F(EntityTest, ChildrenRegisterAfterAndUnregisterBeforeTheirOwner)
{
    const Connection added = _container.Registered.Connect([&](const Ref<IEntity>& entity) { _log += "+" + entity->Id(); });
    const Connection removed = _container.Unregistered.Connect([&](const Ref<IEntity>& entity) { _log += "-" + entity->Id(); });
    auto root = MakeRef<Node>("r");
    // The null child is skipped and leaves no trace in the log.
    root->Parts = {MakeRef<Node>("a"), nullptr, MakeRef<Node>("b")};
    root->Register(_container);
    // Registering a second time announces nothing, for the owner or for the children.
    root->Register(_container);

    // Drops the last outside reference, so that the registry alone keeps the node. Unregistering
    // then removes the owner of the very object that is running, which must last until the call
    // ends.
    const WeakRef<Node> onlyInRegistry = std::exchange(root, nullptr);
    onlyInRegistry->Unregister(_container);
    EXPECT_EQ(_log, "+r+a+b-a-b-r");
    EXPECT_FALSE(onlyInRegistry);
}

TEST_F(EntityTest, InitialisationIsIdempotentAndItsListenersEndWithIt)
{
    const auto node = MakeRef<Node>();
    node->Register(_container);
    // An empty identifier is replaced on registration by a generated one of 24 characters.
    EXPECT_EQ(node->Id().size(), 24u);
    EXPECT_TRUE(node->Initialize());
    EXPECT_FALSE(node->Initialize());
    node->Poked.Raise();
    EXPECT_TRUE(node->Uninitialize());
    node->Poked.Raise();
    // The event was raised twice, but the second time came after the end of initialisation, when
    // the listener was gone.
    EXPECT_EQ(node->Pokes, 1);
}

TEST_F(EntityTest, ALaterEntityTakesOverTheEntryWithItsViews)
{
    const auto first = MakeRef<Node>("id"), second = MakeRef<Node>("id");
    EXPECT_TRUE(_container.RegisterModel(first));
    const auto a = Show("id", 'a'), b = Show("id", 'b');
    Show("id", 'x'); // Dies without detaching
    // The identifier exists, but its model is a Node and not an OtherNode, so the view is refused.
    // Its empty callback is therefore not called.
    EXPECT_FALSE(_container.GetAndSetById<OtherNode>("id", MakeRef<View>(nullptr), nullptr));
    // The result is false because the identifier was already taken, yet the new model does replace
    // the old one and inherits the attached views.
    EXPECT_FALSE(_container.RegisterModel(second));
    EXPECT_TRUE(_container.GetModelById("id") == second);
    EXPECT_TRUE(_container.GetViewById<View>("id") == a);

    // Views are destroyed here from the last to the first, which logs "ba". The dead view "x" is
    // passed over.
    _container.DestroyAllViews(*second);
    const auto c = Show("id", 'c'), d = Show("id", 'd');
    // Removal goes by identifier, so the replaced first model still takes the entry away, together
    // with the views "c" and "d". This path destroys them in the order in which they were
    // attached.
    first->Unregister(_container);
    EXPECT_EQ(_log, "bacd");
    EXPECT_FALSE(_container.HasEntity("id"));
}

TEST_F(EntityTest, EmptyingSurvivesViewsThatThrowOrUnregisterOthers)
{
    for (const char* id : {"a", "b", "c"})
        MakeRef<Node>(id)->Register(_container);
    // While "a" is being removed, its view takes "b" out of the registry and then throws. Neither
    // may stop the loop: the error is collected, which gives the size of 1, and "c" is removed as
    // well.
    const auto meddler = MakeRef<View>([&](View&) {
        _container.UnregisterModel("b");
        Fail("broken view");
    });
    _container.GetAndSetById<Node>("a", meddler, nullptr);
    EXPECT_EQ(_container.SafeUnregisterAllModels().size(), 1u);
    EXPECT_EQ(_container.Count(), 0u);
}

TEST(RepeatedActionTest, RunsOncePerUpdateAndCapsItsBacklog)
{
    // Time that has already passed, whether the backlog is kept, and the expected runs for a
    // period of 10. With overflow, 25 gives two runs and a remainder of 5, while 250 would be 25
    // runs but is capped at 10. Without overflow, 250 gives a single run.
    const std::tuple<float, bool, int> cases[] = {{250, true, 10}, {25, true, 2}, {250, false, 1}, {5, false, 0}};
    for (const auto& [startTime, useOverflow, expected] : cases)
    {
        int runs = 0;
        RepeatedAction action([&] { ++runs; }, 10, startTime, useOverflow);
        // Updates that add no time work off the backlog one run at a time. Twenty of them are more
        // than the cap, so it is the cap and not the loop that ends the count.
        for (int i = 0; i < 20; ++i)
            action.UpdateTime(0);
        action.Dispose();
        // After disposal even a very long step must not run the action.
        action.UpdateTime(1e9f);
        EXPECT_EQ(runs, expected) << startTime;
    }
}

TEST(GameInfoTest, AnnouncesStatusBeforeModeAndOnlyRealChanges)
{
    struct Source : IGameStateSource
    {
        GameStatus Status() const override { return State.GameStatus; }
        GameMode Mode() const override { return State.GameMode; }
        bool IsSplashScreen() const override { return false; }
        bool IsTiresBurnedStateActive() const override { return false; }
        Ref<IMission> SelectedMission() const override { return nullptr; }

        GameState State{GameMode::Freeride, GameStatus::GamePause};
    };
    std::string log;
    const auto note = [&](auto now, auto before) { log += fmt::format("{}>{} ", before, now); };
    const Connection mode = GameInfo::GameModeChanged().Connect(note), status = GameInfo::GameStatusChanged().Connect(note);

    // With no source set, the game counts as being played.
    EXPECT_TRUE(GameInfo::IsPlaying());
    const auto source = MakeRef<Source>();
    GameInfo::Initialize(source);
    // Nothing has changed since the initialisation, so this adds no entry. The log holds one
    // change of each kind, with the status first.
    GameInfo::Recompute();
    EXPECT_EQ(log, "None>GamePause None>Freeride ");

    // No Recompute follows this change, so the two questions below show which answers wait for
    // one.
    source->State = {GameMode::Campaign, GameStatus::MainMenu};
    EXPECT_TRUE(GameInfo::IsMainMenu()); // Asked afresh
    EXPECT_TRUE(GameInfo::InFreeride()); // Cached
}
}
}
