/*
 * Runs the frame loop by hand and compares what happened with an expected text. Probes, hooks and
 * routines append words to one string held by the fixture; a test acts, runs a frame or a stretch
 * of time, then takes the string, which also empties it, so an expectation covers just what came
 * since the last take. The order of the words is thus the order of the calls. The later tests need
 * no trace: they step routines directly, count how often one resumes, or compare poses around a
 * change of parent.
 */
#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Scene.h"
#include "support/ExpectedErrors.h"

#include <gtest/gtest.h>

#include <array>

namespace Autoryn
{
namespace
{
/// Writes its callbacks into a shared trace, and can act inside one of them.
class Probe final : public Component
{
public:
    Probe(std::string& trace, std::string name) : _trace(trace), _name(std::move(name)) {}

    std::map<std::string, std::function<void()>> When;

private:
    void Note(const std::string& what)
    {
        // Noted before the action runs, so words caused by the action come after the callback that
        // set it off.
        _trace += _name + "." + what + " ";
        // Checked with contains first, because indexing a missing name would insert an empty
        // function, and calling that throws.
        if (When.contains(what))
            When[what]();
    }
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnStart() override { Note("start"); }
    void OnPhysicsStep() override { Note("step"); }
    void OnUpdate() override { Note("update"); }
    void OnAfterFrame() override { Note("after"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
    void OnQuit() override { Note("quit"); }
    void OnFocusChanged(bool focused) override { Note(focused ? "focus" : "blur"); }
    void OnPauseChanged(bool paused) override { Note(paused ? "pause" : "resume"); }

    std::string& _trace;
    std::string _name;
};

class Lifecycle : public testing::Test
{
protected:
    Handle<Probe> Make(const std::string& name, ParentLink parent = {}, bool active = true)
    {
        return SceneObject::Create(name, parent, active)->AddComponent<Probe>(_trace, name);
    }
    std::string Take() { return std::exchange(_trace, {}); }
    static void Frame(float seconds = 0.02f) { FrameLoop::Instance().RunFrame(seconds); }

    // The scope guard writes "unwound" both when the routine finishes and when its suspended frame
    // is destroyed, so "began unwound" without "waited" means it was cut short during the wait.
    Routine Chore()
    {
        const ScopeExit cleanUp([this] { _trace += "unwound "; });
        _trace += "began ";
        co_await Wait::Seconds(0.1f);
        _trace += "waited ";
    }

    std::string _trace;
};

TEST_F(Lifecycle, CallbacksComeInFrameOrder)
{
    Make("a");
    EXPECT_EQ(Take(), "a.created a.enabled ");
    const Connection draw = FrameLoop::Instance().Hook(FramePhase::Draw, [&] { _trace += "draw "; });
    // 0.04 seconds give two physics steps, and the start comes once, before the first of them.
    Frame(0.04f);
    EXPECT_EQ(Take(), "a.start a.step a.step a.update a.after draw ");

    // With time scaled to zero no physics step falls due, yet update, after and draw still run,
    // with a delta of zero.
    FrameTime::SetScale(0.0f);
    Frame();
    EXPECT_EQ(Take(), "a.update a.after draw ");
    EXPECT_EQ(FrameTime::Delta(), 0.0f);

    // Created inactive, it has had no callbacks, so neither the notices nor the quitting below add
    // a word for it.
    Make("asleep", {}, false);
    FrameLoop::Instance().NotifyFocus(false);
    FrameLoop::Instance().NotifyPause(true);
    EXPECT_EQ(Take(), "a.blur a.pause ");

    FrameLoop::Instance().Quit();
    EXPECT_EQ(Take(), "a.quit a.disabled a.destroyed ");
}

TEST_F(Lifecycle, AWatcherIsToldEachStageAsItEndsAndThePhysicsStagesOnceForEachStep)
{
    Make("a");
    Take();
    // Indexed by the value of the stage, so the names must stand in the order of FrameStage.
    constexpr std::array names{"queue", "starts", "ticks", "step", "update", "animate", "after", "layout", "draw", "end"};
    FrameLoop::Instance().WatchStages(
        [&](FrameStage stage) { _trace += std::string("|") + names[static_cast<size_t>(stage)] + " "; });
    const Connection draw = FrameLoop::Instance().Hook(FramePhase::Draw, [&] { _trace += "draw "; });
    Frame(0.04f);
    EXPECT_EQ(Take(), "|queue a.start |starts a.step |ticks |step a.step |ticks |step |step |starts a.update |update |animate "
                      "a.after |after |layout draw |draw |end ");

    // An empty function takes the watcher away. A frame of 0.01 seconds brings no physics step
    // here, which leaves update, after and draw.
    FrameLoop::Instance().WatchStages({});
    Frame(0.01f);
    EXPECT_EQ(Take(), "a.update a.after draw ");
}

TEST_F(Lifecycle, ComponentsWaitForTheirWholeBranchToBeActive)
{
    const auto parent = Make("p", nullptr, false);
    const auto child = Make("c", parent);
    // Disabled before its branch is first active, the child still gets "created" when the branch
    // wakes, but "enabled" waits until its own switch is on too.
    child->SetEnabled(false);
    EXPECT_EQ(Take(), "");

    parent->GetObject().SetActive(true);
    EXPECT_EQ(Take(), "p.created p.enabled c.created ");
    child->SetEnabled(true);
    parent->GetObject().SetActive(false);
    EXPECT_EQ(Take(), "c.enabled p.disabled c.disabled ");
    EXPECT_FALSE(parent->GetComponentInChildren<Probe>());
    // The search takes in the parent's own probe as well as the child's, hence two.
    EXPECT_EQ(parent->GetComponentsInChildren<Probe>(Search::IncludeInactive).size(), 2u);

    // Leaving the inactive parent makes the child active at once; it is enabled again without a
    // second "created".
    child->GetTransform().SetParent(nullptr);
    EXPECT_EQ(Take(), "c.enabled ");
}

TEST_F(Lifecycle, AnObjectMayBeDestroyedFromAnyOfItsOwnCallbacks)
{
    for (const std::string callback : {"created", "enabled", "start", "step", "update", "after", "disabled", "destroyed"})
        for (const bool atOnce : {false, true})
        {
            // Built inactive so that the action is in place before the first callback; in an
            // active branch "created" and "enabled" would already have passed.
            const auto parent = Make("p", nullptr, false);
            const auto child = Make("c", parent);
            child->When[callback] = [=] { atOnce ? parent->GetObject().DestroyNow() : parent->GetObject().Destroy(); };
            parent->GetObject().SetActive(true);
            Frame();
            // "disabled" and "destroyed" have not come by the end of the first frame, so the
            // child's own destruction sets them off here. The second frame carries out whatever
            // was put off.
            if (child)
                child->GetObject().Destroy();
            Frame();

            EXPECT_FALSE(parent || child) << callback;
            const std::string trace = Take();
            ASSERT_NE(trace.find("c.destroyed"), std::string::npos) << trace;
            // The first and the last match being at the same place means the word occurs exactly
            // once.
            EXPECT_EQ(trace.find("c.destroyed"), trace.rfind("c.destroyed")) << trace;
            EXPECT_EQ(Scene::Instance().ObjectCount(), 0u);
        }
}

TEST_F(Lifecycle, AChildMovedAwayDuringDestructionSurvives)
{
    const auto parent = Make("p");
    const auto child = Make("c", parent);
    parent->When["destroyed"] = [=] { child->GetTransform().SetParent(nullptr); };
    // Destroy takes effect during the frame, so the handle still holds just after the call. The
    // parent's callback then moves the child out before it can share the parent's end.
    parent->GetObject().Destroy();
    EXPECT_TRUE(parent);
    Frame();
    EXPECT_FALSE(parent);
    EXPECT_TRUE(child->IsActiveAndEnabled());
}

TEST_F(Lifecycle, AnEmptyHandleCostsALogLineAndTheFrameGoesOn)
{
    Make("a")->When["update"] = [] { Handle<SceneObject>()->Destroy(); };
    Make("b");
    const Testing::ExpectedErrors errors;
    Frame();
    EXPECT_EQ(errors.Count(), 1u);
    EXPECT_NE(Take().find("b.update"), std::string::npos);
}

TEST_F(Lifecycle, RoutinesEndWithTheirOwnerButOutliveItsDisabling)
{
    const auto owner = SceneObject::Create("owner")->AddComponent<Component>();
    RoutineHandle routine = owner->StartRoutine(Chore());
    EXPECT_EQ(Take(), "began ");
    owner->SetEnabled(false);
    // 0.08 seconds fall short of the wait of 0.1; the further 0.04 make 0.12 and let the routine
    // finish, though its owner is disabled.
    FrameLoop::Instance().RunFor(0.08f);
    EXPECT_TRUE(routine.IsRunning());
    FrameLoop::Instance().RunFor(0.04f);
    EXPECT_EQ(Take(), "waited unwound ");

    owner->StartRoutine(Chore());
    owner->GetObject().SetActive(false);
    // An inactive object refuses the routine and its body does not begin, which is why the trace
    // below has two "began" for three calls.
    EXPECT_FALSE(owner->StartRoutine(Chore()));
    owner->GetObject().SetActive(true);
    routine = owner->StartRoutine(Chore());
    owner->GetObject().Destroy();
    FrameLoop::Instance().RunFor(1.0f);
    EXPECT_EQ(Take(), "began unwound began unwound ");
    EXPECT_FALSE(routine.IsRunning());
}

Routine Halves(bool fail)
{
    co_yield 0.5f;
    if (fail)
        Fail("broken");
    co_yield 1.0f;
}

Routine TwoPhases()
{
    // Stepped by hand, the inner progress can be scaled: 0.5 and 1.0 become 0.125 and 0.25. The
    // awaited routine below passes its 0.5 up unchanged.
    for (Routine first = Halves(false); first.Step();)
        co_yield first.Progress() * 0.25f;
    co_await Halves(true);
}

TEST(Routines, ProgressAndFailuresPassUpThroughNestedRoutines)
{
    Routine routine = TwoPhases();
    for (const float expected : {0.125f, 0.25f, 0.5f})
    {
        ASSERT_TRUE(routine.Step());
        EXPECT_EQ(routine.Progress(), expected);
    }
    // The fourth step resumes the inner routine into its failure, which passes through the outer
    // one and ends it.
    EXPECT_THROW(routine.Step(), Error);
    EXPECT_TRUE(routine.IsDone());
}

Routine DestroyOwner(Handle<Component> owner, int* steps)
{
    while (true)
    {
        // Waits in real time, since scaled time stands still in the test that uses this.
        co_await Wait::RealSeconds(0.05f);
        owner->GetObject().DestroyNow();
        // Runs after the owner has gone, so the routine must last until it next suspends. The
        // count lives with the caller, and staying at 1 shows that the loop did not come round
        // again.
        ++*steps;
    }
}

TEST(Routines, OneMayDestroyItsOwnerWhileTheGameIsPaused)
{
    int steps = 0;
    FrameTime::SetScale(0.0f);
    const auto owner = SceneObject::Create("owner")->AddComponent<Component>();
    owner->StartRoutine(DestroyOwner(owner, &steps));
    FrameLoop::Instance().RunFor(0.5f);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(owner);
}

TEST(Transforms, WorldPosesFollowTheHierarchy)
{
    Transform& parent = SceneObject::Create("parent")->GetTransform();
    Transform& child = SceneObject::Create("child", parent)->GetTransform();
    child.SetLocalPosition({0, 0, 1});
    // Read after the child's own move, so that a change of the parent alone can account for a new
    // version.
    const uint32_t version = child.Version();
    // The child sits 1 ahead of its parent; doubled by the scale and turned from forward to right,
    // that puts it at 10 + 2 = 12 along x.
    parent.SetPose({10, 0, 0}, FromEuler(0, 90, 0));
    parent.SetLocalScale(Vector3(2.0f));

    EXPECT_NE(child.Version(), version);
    EXPECT_LT(Distance(child.Position(), {12, 0, 0}), 1e-5f);
    EXPECT_LT(Distance(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3}), 1e-5f);
    EXPECT_THROW(parent.SetParent(child), Error);

    // Detaching keeps the world pose, so the local position, direction and scale take over what
    // the parent had contributed.
    child.SetParent(nullptr);
    EXPECT_LT(Distance(child.LocalPosition(), {12, 0, 0}), 1e-5f);
    EXPECT_LT(Distance(child.Forward(), Axis::Right), 1e-5f);
    EXPECT_EQ(child.LocalScale(), Vector3(2.0f));
}
}
}
