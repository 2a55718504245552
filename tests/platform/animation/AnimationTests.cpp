/*
 * These tests drive animators built from inline JSON controllers, and tweens on plain transforms,
 * then compare the values and callbacks that result. State behaviours and animation events append
 * to one string on a probe component beside the animator, so a single comparison checks both which
 * callbacks ran and in what order. Parameter changes and play requests are followed by an Evaluate
 * call before the tests look at their effect. Time moves on through Evaluate with a number of
 * seconds, through the frame loop, or through a tween's SetPosition.
 */
#include "platform/animation/Animator.h"
#include "platform/animation/Tweens.h"
#include "platform/base/Describe.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Transform.h"

#include <gmock/gmock.h>

namespace Autoryn::AnimationTests
{
struct Probe : Component
{
    AUTORYN_REFLECTED(Probe);
    void Note(const std::string& text) { Notes += text; }

    // The starting value of 5 is what the tests expect back once no state drives this field any
    // more.
    float Level = 5.0f;
    std::string Notes;
};

/// Notes what the machine does, and replays the state from inside its own enter callback.
struct Reporter : StateBehaviour
{
    void OnStateEnter(Animator& animator, int layer) override
    {
        // The note is written before the state is replayed. The replay and the nested Evaluate
        // must not enter the state a second time: that would recurse, and the test expects a
        // single "enter ".
        animator.GetComponent<Probe>()->Note("enter ");
        animator.Play(animator.CurrentState(layer).FullId, layer, 0.0f);
        animator.Evaluate();
    }
    void OnMachineExit(Animator& animator, int) override { animator.GetComponent<Probe>()->Note("exit "); }
};

AUTORYN_DESCRIBE(Probe, Component)
{
    type.Field("Level", &Probe::Level).Method("Note", &Probe::Note);
}
AUTORYN_REGISTER(Reporter, StateBehaviour);

struct AnimatorTest : testing::Test
{
    AnimatorTest()
    {
        // Show ramps Level from 0 to 10 over one second, adds 2 to the child's own height, and
        // also names an object that does not exist, which must not disturb the other curves. The
        // Reporter on the layer notes the machine's exit, and the one on Show notes the entry.
        Driver->SetController(AnimatorController::Parse(Json::Parse(R"({
            "Parameters": {"Go": "trigger", "Hold": false},
            "Layers": {"Base Layer": {"Behaviours": {"Reporter": {}}, "States": {
                "Idle": {"Next": "Show if Go"},
                "Show": {"Curves": {"Probe.Level": [[0, 0], [1, 10]], "Child:Position.y+": 2, "Absent:Scale": 0},
                         "Events": [[0.5, "Note", "half "]], "Behaviours": {"Reporter": {}}, "Next": "Exit if !Hold after 1"}}}}})"),
                                                        "test"));
        // Starting at a height of 1 tells an added 2, which gives 3, from a height simply set to
        // 2.
        Child->GetTransform().SetLocalPosition({1.0f, 1.0f, 1.0f});
    }

    Handle<SceneObject> Root = SceneObject::Create("Root");
    Handle<SceneObject> Child = SceneObject::Create("Child", Root);
    Handle<Probe> Seen = Root->AddComponent<Probe>();
    Handle<Animator> Driver = Root->AddComponent<Animator>();
};

TEST_F(AnimatorTest, RunsAStateOnUnscaledTimeAndRestoresWhatItDrove)
{
    // With game time stopped, only an animator that runs on unscaled time can move on in the
    // frames below.
    FrameTime::SetScale(0.0f);
    Driver->SetTrigger("Go");
    // Show is entered here at time zero, so the 0.6 seconds that follow bring Level to 0.6 * 10 =
    // 6.
    Driver->Evaluate();
    FrameLoop::Instance().RunFor(0.6f);
    EXPECT_NEAR(Seen->Level, 6.0f, 0.01f);
    EXPECT_EQ(Child->GetTransform().LocalPosition(), Vector3(1.0f, 3.0f, 1.0f));

    // The ramp is now over and Hold is false, so Show exits to Idle. Idle drives nothing, and both
    // driven values return to what they were before. The event at 0.5 has fired once, although the
    // state was replayed on entry.
    FrameLoop::Instance().RunFor(1.0f);
    EXPECT_EQ(Seen->Notes, "enter half exit ");
    EXPECT_TRUE(Driver->CurrentState().Is("Base Layer.Idle"));
    EXPECT_EQ(Seen->Level, 5.0f);
    EXPECT_EQ(Child->GetTransform().LocalPosition().y, 1.0f);
}

TEST_F(AnimatorTest, FadesAndStartsOverWhenDeactivated)
{
    // While Hold is true the condition for leaving Show is not met, so its exit cannot cut into
    // the fade.
    Driver->SetBool("Hold", true);
    Driver->Evaluate();
    Driver->CrossFade("Show", 1.0f, 0, 1.0f);
    Driver->Evaluate();
    // Half of the one-second fade gives Show half its weight: the child's own height of 1 plus
    // half of the added 2 makes 2.
    Driver->Evaluate(0.5f);
    EXPECT_TRUE(Driver->IsInTransition());
    EXPECT_NEAR(Child->GetTransform().LocalPosition().y, 2.0f, 0.01f);

    // Switching the object off and on again drops the state and the parameters. Hold is back at
    // its declared false, and Level is no longer driven.
    Root->SetActive(false);
    Root->SetActive(true);
    Driver->Evaluate();
    EXPECT_FALSE(Driver->GetBool("Hold"));
    EXPECT_EQ(Seen->Level, 5.0f);
}

TEST(Animator, LayersNumbersSpeedsAndSwitchesFollowTheirParameters)
{
    const Handle<SceneObject> root = SceneObject::Create("Root");
    const Handle<Probe> seen = root->AddComponent<Probe>();
    const Handle<Animator> driver = root->AddComponent<Animator>();
    // Each layer runs its own states but reads the shared parameters. In "Lamp:Probe.Enabled" the
    // part before the colon names a child object, and the rest a component and its member.
    driver->SetController(AnimatorController::Parse(Json::Parse(R"({
        "Parameters": {"Stage": 0, "Pace": 1, "Go": "trigger"},
        "Layers": {
            "Base Layer": {"States": {
                "Idle": {"Next": "Run if Stage > 1"},
                "Run": {"SpeedParameter": "Pace", "Curves": {"Probe.Level": [[0, 0], [1, 10]]}}}},
            "Lights": {"States": {
                "Off": {"Curves": {"Lamp:Probe.Enabled": false}, "Next": "On if Go"},
                "On": {"Curves": {"Lamp:Probe.Enabled": true}}}}}})"),
                                                    "test"));
    // The lamp is looked up on every call because it is replaced later on, when a kept handle
    // would still refer to the destroyed one.
    const auto lamp = [&] { return root->Find("Lamp")->GetComponent<Probe>(); };
    // The lamp is created after the controller was set, yet it is driven by the first Evaluate.
    SceneObject::Create("Lamp", root)->AddComponent<Probe>();
    driver->Evaluate();
    EXPECT_EQ(driver->LayerCount(), 2);
    EXPECT_FALSE(lamp()->IsEnabled());

    // Neither layer may move: 1 is not greater than 1, and a trigger that is reset before the next
    // Evaluate leaves nothing behind.
    driver->SetInteger("Stage", 1);
    driver->SetTrigger("Go");
    driver->ResetTrigger("Go");
    driver->Evaluate();
    EXPECT_TRUE(driver->CurrentState(0).Is("Idle"));
    EXPECT_TRUE(driver->CurrentState(1).Is("Off"));

    driver->SetInteger("Stage", 2);
    driver->SetFloat("Pace", 2.0f);
    driver->SetTrigger("Go");
    // Both layers change state here. A quarter of a second at a pace of 2 then covers half of the
    // ramp, so Level is 5.
    driver->Evaluate();
    driver->Evaluate(0.25f);
    EXPECT_NEAR(seen->Level, 5.0f, 0.01f);
    EXPECT_TRUE(lamp()->IsEnabled());
    // Playing the state that is already running moves it to the given point, 0.9 of the ramp.
    driver->Play("Run", 0, 0.9f);
    driver->Evaluate();
    EXPECT_NEAR(seen->Level, 9.0f, 0.01f);

    // A lamp put in place of the first one is found by its name.
    root->Find("Lamp")->DestroyNow();
    SceneObject::Create("Lamp", root)->AddComponent<Probe>();
    // Rebinding also starts the layers over, so the new lamp is switched off by Off although the
    // layer had reached On.
    driver->Rebind();
    driver->Evaluate();
    EXPECT_FALSE(lamp()->IsEnabled());
    EXPECT_TRUE(driver->CurrentState(0).Is("Idle"));
}

/// Notes the callbacks of the state or machine that it is attached to.
struct Tracer : StateBehaviour
{
    AUTORYN_REFLECTED(Tracer);
    void OnStateEnter(Animator& animator, int) override { Note(animator, "+" + Name); }
    void OnStateExit(Animator& animator, int) override { Note(animator, "-" + Name); }
    void OnMachineEnter(Animator& animator, int) override { Note(animator, "["); }
    void OnMachineExit(Animator& animator, int) override { Note(animator, "]"); }
    static void Note(Animator& animator, const std::string& text) { animator.GetComponent<Probe>()->Note(text + " "); }

    // Filled from the JSON of the state that carries the behaviour. The Tracer on the layer has no
    // name, so it would note a bare "+" or "-" if it were told about single states.
    std::string Name;
};

AUTORYN_DESCRIBE(Tracer, StateBehaviour)
{
    type.Field("Name", &Tracer::Name);
}

TEST(Animator, StatesInASubMachineAnswerToTheirPathAndReportLeavingIt)
{
    const Handle<SceneObject> root = SceneObject::Create("Root");
    const Handle<Probe> seen = root->AddComponent<Probe>();
    const Handle<Animator> driver = root->AddComponent<Animator>();
    // The dot in "Menu.Open" and "Menu.Closed" puts both states into a sub-machine called Menu,
    // whose entry and exit are reported to the layer's Tracer as brackets.
    driver->SetController(AnimatorController::Parse(Json::Parse(R"({
        "Parameters": {"Leave": "trigger"},
        "Layers": {"Base Layer": {"Behaviours": {"Tracer": {}}, "States": {
            "Idle": {"Behaviours": {"Tracer": {"Name": "Idle"}}},
            "Menu.Open": {"Behaviours": {"Tracer": {"Name": "Open"}}, "Curves": {"Probe.Level": [[0, 0], [1, 10]]}},
            "Menu.Closed": {"Behaviours": {"Tracer": {"Name": "Closed"}}, "Next": "Exit if Leave"}}}}})"),
                                                    "test"));
    driver->Evaluate();
    driver->Play("Menu.Open", 0, 0.5f);
    driver->Evaluate();
    EXPECT_TRUE(driver->CurrentState().Is("Base Layer.Menu.Open"));
    EXPECT_NEAR(seen->Level, 5.0f, 0.01f);

    driver->Play("Menu.Closed");
    driver->Evaluate();
    driver->Play("Idle");
    driver->Evaluate();
    driver->Play("Menu.Closed");
    // Closed is entered by Play and left by the trigger within the same Evaluate.
    driver->SetTrigger("Leave");
    driver->Evaluate();
    // Going from Open to Closed stays inside Menu and adds no bracket. Playing Idle leaves Menu
    // with "]" alone, while Exit notes "]" and then a new "[" before Idle is entered.
    EXPECT_EQ(seen->Notes, "[ +Idle -Idle [ +Open -Open +Closed -Closed ] +Idle -Idle [ +Closed -Closed ] [ +Idle ");
    EXPECT_TRUE(driver->CurrentState().Is("Idle"));
}

TEST(AnimatorController, AFaultNamesItsPlace)
{
    // The message lists the controller's name, the layer and the state in turn, so a bad
    // transition can be found in the document.
    const Json document = Json::Parse(R"({"Layers": {"Top": {"States": {"Idle": {"Next": "Nowhere"}}}}})");
    EXPECT_THAT([&] { AnimatorController::Parse(document, "Door"); },
                testing::ThrowsMessage<std::exception>("Door: Top: Idle: unknown state \"Nowhere\""));
}

TEST(Tween, ASequenceScrubsBothWaysAndItsMovesAddUp)
{
    Transform& transform = SceneObject::Create("Coin")->GetTransform();
    int arrivals = 0;
    const auto sequence = MakeRef<Sequence>();
    // Both moves start at zero and act on the same transform, so each must add its own share
    // instead of setting the whole position. The second goes up for one second and back down for
    // another, ending together with the first.
    sequence->Insert(0.0f,
                     Tweens::MoveBy(transform, {4.0f, 0.0f, 0.0f}, 2.0f)->SetEase(Ease::Linear)->OnComplete([&] { ++arrivals; }));
    sequence->Insert(0.0f, Tweens::MoveBy(transform, {0.0f, 1.0f, 0.0f}, 1.0f)->SetLoops(2, TweenLoop::Yoyo));

    // At 1 second x is half way and y at its top. 9 lies past the end and gives the final
    // position. The later stops go back to the start and forward again.
    const std::pair<float, Vector3> stops[] = {
        {1.0f, {2, 1, 0}}, {9.0f, {4, 0, 0}}, {2.0f, {4, 0, 0}}, {0.0f, {}}, {2.0f, {4, 0, 0}}};
    for (const auto& [seconds, position] : stops)
    {
        sequence->SetPosition(seconds);
        EXPECT_EQ(transform.Position(), position) << seconds;
    }
    // Completion counts when the end is reached from before it: once on the way to 9, and again
    // after the rewind to 0. Going from 9 to 2 stays at the end and adds nothing.
    EXPECT_EQ(arrivals, 2);
}

TEST(Tween, EasesEndExactlyAndOvershootWhereTheyShould)
{
    // The ends are compared without a tolerance, since a tween has to land exactly on its target.
    for (const Ease ease : {Ease::OutQuart, Ease::InBack, Ease::OutSine, Ease::OutElastic})
        EXPECT_EQ(std::pair(Eased(ease, 0.0f), Eased(ease, 1.0f)), std::pair(0.0f, 1.0f)) << EnumName(ease);
    EXPECT_LT(Eased(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(Eased(Ease::OutElastic, 0.2f), 1.0f);
    EXPECT_GT(Eased(Ease::OutQuart, 0.5f), Eased(Ease::OutSine, 0.5f));
}

TEST(Tween, WaitsUntilPlayedAndStopsWhenAllAreKilled)
{
    Transform& transform = SceneObject::Create("Coin")->GetTransform();
    // MoveFrom places the transform at its starting point at once, but the tween does not advance
    // until Play is called.
    const Ref<Tween> drop = Tweens::MoveFrom(transform, {0.0f, 8.0f, 0.0f}, 1.0f)->SetEase(Ease::Linear);
    EXPECT_EQ(transform.Position(), Vector3(0.0f, 8.0f, 0.0f));
    FrameLoop::Instance().RunFor(0.5f);
    EXPECT_EQ(transform.Position(), Vector3(0.0f, 8.0f, 0.0f));

    drop->Play();
    FrameLoop::Instance().RunFor(0.5f);
    const float height = transform.Position().y;
    EXPECT_NEAR(height, 4.0f, 0.1f);
    // Killing a tween leaves the transform where it was, neither finished nor put back.
    KillAllTweens();
    FrameLoop::Instance().RunFor(0.5f);
    EXPECT_TRUE(drop->IsKilled());
    EXPECT_EQ(transform.Position().y, height);
}

TEST(Tween, APathCurvesThroughItsPointsAtAnEvenSpeed)
{
    Transform& transform = SceneObject::Create("Coin")->GetTransform();
    const Ref<Tween> flight = Tweens::Path(transform, {{1, 1, 0}, {2, 0, 0}, {4, 0, 0}}, 4.0f)->SetEase(Ease::Linear);
    std::vector<Vector3> seen;
    // Steps of 0.25 are exact in a float, so the last sample falls on 4 seconds precisely.
    for (float seconds = 0.0f; seconds <= 4.0f; seconds += 0.25f)
    {
        flight->SetPosition(seconds);
        seen.push_back(transform.Position());
    }
    EXPECT_EQ(seen.back(), Vector3(4, 0, 0));
    // The samples need not hit the point itself, so coming within 0.15 of it is enough.
    EXPECT_TRUE(std::ranges::any_of(seen, [](const Vector3& at) { return Distance(at, Vector3(1, 1, 0)) < 0.15f; }));
    // Equal steps in time must cover equal distances, so each step is held against the first one.
    for (std::size_t i = 2; i < seen.size(); ++i)
        EXPECT_NEAR(Distance(seen[i], seen[i - 1]), Distance(seen[1], seen[0]), 0.05f) << i;
}

TEST(Tween, PlaysToItsEndAndDiesWithItsTarget)
{
    std::int64_t count = 0;
    // The top value has no exact floating-point form, so the last step must deliver the end value
    // itself and not a computed one.
    Tweens::Count(0, INT64_MAX, 0.5f, [&](std::int64_t value) { count = value; })->Play();
    const Handle<SceneObject> coin = SceneObject::Create("Coin");
    const Ref<Tween> flight = Tweens::Path(coin->GetTransform(), {{1, 1, 0}, {2, 0, 0}}, 5.0f)->Play();
    // The flight would last five seconds and only one is run, so it can be killed only because its
    // target is gone.
    coin->DestroyAfter(0.2f);

    FrameLoop::Instance().RunFor(1.0f);
    EXPECT_EQ(count, INT64_MAX);
    EXPECT_TRUE(flight->IsKilled());
}
}
