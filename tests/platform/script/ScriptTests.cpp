/*
 * Drives scripts written as JSON through the frame loop and checks their state changes, variables,
 * load errors and loop handling. The fixture spawns an object from each JSON text, runs a few
 * frames and hands back its Script, which the tests then question or send events to. A test-only
 * action appends marks to a script variable, so a whole order of callbacks can be compared as one
 * string.
 */
#include "platform/base/Describe.h"
#include "platform/scene/FrameLoop.h"
#include "platform/script/Script.h"
#include "platform/script/ScriptAction.h"
#include "platform/support/TestContent.h"
#include "support/ExpectedErrors.h"

#include <gmock/gmock.h>

namespace Autoryn
{
/// Writes its callbacks into the variable "Trace", and may send an event in between.
class Traced final : public InstantAction
{
public:
    AUTORYN_REFLECTED(Traced);

private:
    void Run() override
    {
        // The event goes out before the mark is written. A "+" mark from an action that sends an
        // event therefore shows that the state did not change inside Send.
        Send(_event);
        Note("+");
    }

    void OnExit() override { Note("-"); }
    void Note(const char* sign) const
    {
        // std::get throws unless the variable holds text, so a script that uses this action
        // declares "Trace" as a string.
        GetScript().SetVariable("Trace", std::get<std::string>(GetScript().Variable("Trace")) + sign + _mark);
    }

    std::string _mark;
    ScriptEvent _event;
};

AUTORYN_DESCRIBE(Traced, InstantAction)
{
    type.Field("Mark", &Traced::_mark).Field("Event", &Traced::_event);
}

namespace
{
class ScriptTest : public testing::Test
{
protected:
    Handle<Script> Run(std::string_view json)
    {
        const Handle<Script> script = _content.Spawn(json)->GetComponent<Script>();
        // Spawning alone enters no state; the start state is entered during the frames run below.
        EXPECT_EQ(script->StateName(), "");
        FrameLoop::Instance().RunFor(0.05f);
        return script;
    }

    static std::string Trace(const Handle<Script>& script) { return std::get<std::string>(script->Variable("Trace")); }

    Testing::TestContent _content;
};
}

TEST_F(ScriptTest, AnActionsEventSwitchesWhenItReturnsAndAnOutsideOneAtOnce)
{
    const auto script = Run(R"({"Script": {"variables": {"Trace": ""}, "on": {"Stop": "End"},
        "Start": {"Traced": "a", "Traced#2": {"Mark": "b", "Event": "Go"}, "Traced#3": "skipped", "on": {"Go": "Middle"}},
        "Middle": {"Traced": "c"},
        "End": {"Traced": "d", "final": true}}})");
    // b's "Go" waits until Run has returned, so "+b" is still written. The third action never
    // starts and leaves no mark, then a and b exit in order before c runs.
    EXPECT_EQ(Trace(script), "+a+b-a-b+c");

    // "Go" is declared only in Start, so Middle ignores it.
    script->Send({"Go"});
    EXPECT_EQ(script->StateName(), "Middle");
    // "Stop" is declared for the whole script and works from Middle. End is final, so the event
    // after it changes nothing.
    script->Send({"Stop"});
    script->Send({"Middle"});
    EXPECT_EQ(script->StateName(), "End");
    // Disabling the script exits its current state, which adds the last "-d".
    script->SetEnabled(false);
    EXPECT_EQ(Trace(script), "+a+b-a-b+c-c+d-d");
}

TEST_F(ScriptTest, CopiesOfADerivedTemplateCountOnTheirOwnAndReachTheirOwnObjects)
{
    _content.Write("Base.json", R"({"/Lamp": {"active": false},
        "Script": {"Start": {"then": "Begin"}, "Begin": {}, "Done": {"Activate": "Lamp"}}})");
    _content.Write("Derived.json", R"({"base": "Base",
        "Script": {"variables": {"Count": 0},
            "Begin": {"CompareVariable": {"Variable": "=Count", "Value": 2.5, "GreaterEvent": "Done"}, "WaitSeconds": 1, "then": "Add"},
            "Add": {"AddToVariable": "=Count", "then": "Begin"}}})");
    const auto first = Run(R"({"base": "Derived"})");
    FrameLoop::Instance().RunFor(2.0f);
    const auto second = Run(R"({"base": "Derived"})");
    FrameLoop::Instance().RunFor(1.3f);

    // The first copy has run for 0.05 + 2 + 0.05 + 1.3 = 3.4 seconds at one count a second, which
    // gives 3. That exceeds 2.5, so it went on to Done and lit its lamp. The second has run for
    // 1.35 seconds.
    EXPECT_EQ(std::get<int>(first->Variable("Count")), 3);
    EXPECT_EQ(std::get<int>(second->Variable("Count")), 1);
    EXPECT_TRUE(first->GetObject().Find("Lamp")->IsActiveSelf());
    EXPECT_FALSE(second->GetObject().Find("Lamp")->IsActiveSelf());
}

TEST_F(ScriptTest, MistakesAreNamedWhenTheFileIsLoaded)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"("Fly": {})", "unknown action \"Fly\""},
        {R"("WaitSeconds": {"Tme": 1})", "no field \"Tme\""},
        {R"("then": "Nowhere")", "no state \"Nowhere\""},
        {R"("WaitSeconds": {"FinishEvent": "Lost"})", "\"Lost\" leads to no state"},
        {R"("Activate": "Ghost")", "no object \"Ghost\""},
        {R"("WaitSeconds": "=Missing")", "no variable \"Missing\""},
        {R"("WaitSeconds": "=Flag")", "\"Flag\" is of another type"},
    };
    for (const auto& [state, problem] : cases)
    {
        // The raw string leaves three objects open: the root, Script and Start. The three braces
        // after the snippet close them.
        const std::string json = std::string(R"({"Script": {"variables": {"Flag": true}, "Start": {)") + state + "}}}";
        EXPECT_THAT([&] { _content.Spawn(json); },
                    testing::ThrowsMessage<Error>(
                        AllOf(testing::HasSubstr(problem), testing::HasSubstr(".json"), testing::HasSubstr("Start"))));
    }
}

TEST_F(ScriptTest, ALoopIsCutOffAndAFailingActionHoldsItsState)
{
    Testing::ExpectedErrors errors;
    // Neither state waits for anything, so the two would switch to each other without end.
    const auto looping = Run(R"({"Script": {"Start": {"then": "Back"}, "Back": {"SendEvent": "Start"}}})");
    // "*Nobody" passes loading, unlike "Ghost" above, and fails only when the action runs.
    const auto failing = Run(R"({"Script": {"Start": {"Activate": "*Nobody", "then": "Next"}, "Next": {}}})");

    EXPECT_EQ(errors.Count(), 2u);
    EXPECT_TRUE(errors.Contains("loop"));
    EXPECT_TRUE(errors.Contains("Nobody"));
    EXPECT_EQ(looping->StateName(), "");
    EXPECT_EQ(failing->StateName(), "Start");
}
}
