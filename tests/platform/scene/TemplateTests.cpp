/*
 * Writes JSON content, builds objects, resources and scenes from it, and checks the result. The
 * fixture lays down a set of constants and a kit of two templates, one based on the other, which
 * the tests spawn, copy, override or load. The described types below give the JSON something to
 * fill: plain values, links to objects by name, embedded objects and resources. Sketch resources
 * also log the thread of each half of their loading, so the last test can tell what was read
 * ahead, what was read again and what was never made.
 */
#include "platform/base/Color.h"
#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/base/MainThread.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/support/TestContent.h"
#include "support/ExpectedErrors.h"

#include <gmock/gmock.h>
#include <mutex>
#include <thread>

namespace Autoryn
{
namespace
{
// Serves both as an object embedded in a widget and as a resource with a file of its own.
class Errand final : public virtual Object
{
public:
    AUTORYN_REFLECTED(Errand);
    Handle<Transform> Place;
    int Count = 0;
};

class Widget final : public Component
{
public:
    AUTORYN_REFLECTED(Widget);
    std::string Text;
    Color Tint;
    LayerMask Layers;
    Handle<SceneObject> Target;
    std::vector<Handle<Widget>> Peers;
    Ref<Errand> Task;
    // Not among the described fields; it keeps what OnCreated saw, to show that links are set and
    // their targets active before that callback.
    bool TargetWasActive = false;

private:
    void OnCreated() override { TargetWasActive = Target && Target->IsActiveInHierarchy(); }
};

AUTORYN_DESCRIBE(Errand)
{
    type.Field("Place", &Errand::Place).Field("Count", &Errand::Count);
}

AUTORYN_DESCRIBE(Widget, Component)
{
    type.Field("Text", &Widget::Text)
        .Field("Tint", &Widget::Tint)
        .Field("Layers", &Widget::Layers)
        .Field("Target", &Widget::Target)
        .Field("Peers", &Widget::Peers)
        .Field("Task", &Widget::Task);
}

// Lets "caption" stand for the Text of a Widget, and brings the Widget with it: objects given just
// a caption turn out to have one.
const TemplateShorthand CaptionKey("caption", "Widget", "Text");

/// A resource that is read in two halves, and records where each ran.
class Sketch final : public virtual Object
{
public:
    std::string Lines;
};

// Shared by the whole program and not cleared here, so its counts add up: any other test that
// loads a sketch would shift the numbers expected below. The lock guards Readers, which workers
// append to; Makers is filled by the second half, on the main thread.
struct SketchLog
{
    std::mutex Lock;
    std::vector<std::thread::id> Readers;
    std::vector<std::thread::id> Makers;
} sketches;

const ResourceLoader SketchLoader(typeid(Sketch), {".sketch"},
                                  ResourceLoader::Reader([](const ResourceRequest& request) -> std::function<Ref<Object>()> {
                                      std::string lines = ReadFile(request.File);
                                      // Taken after the file is read, so that slow reads do not
                                      // wait for each other.
                                      const std::scoped_lock lock(sketches.Lock);
                                      // Recorded before the damage check, so a read that fails is
                                      // counted too.
                                      sketches.Readers.push_back(std::this_thread::get_id());
                                      if (lines == "smudged")
                                          Fail("its lines are smudged");
                                      // Holds its own copy of the lines, because it runs after the
                                      // reader has returned, and maybe on another thread.
                                      return [lines] {
                                          const Ref<Sketch> sketch = MakeRef<Sketch>();
                                          sketch->Lines = lines;
                                          sketches.Makers.push_back(std::this_thread::get_id());
                                          return sketch;
                                      };
                                  }));

class Easel final : public Component
{
public:
    AUTORYN_REFLECTED(Easel);
    Ref<Sketch> Art;
};

AUTORYN_DESCRIBE(Easel, Component)
{
    type.Field("Art", &Easel::Art);
}

class Templates : public testing::Test
{
protected:
    Templates()
    {
        // One constant may use another: "loud" takes the red of "signal" and gives it an alpha of
        // 0.5, so its Tint comes out as (1, 0, 0, 0.5).
        _content.Write("constants/test.json", R"({"signal": "#ff0000", "loud": {"Tint": "$signal/0.5", "Text": "loud"}})");
        // "Loud" takes over "Button", reaches down a path to merge the constant into the text's
        // widget, and drops the badge with null.
        _content.Write("Kit.json", R"({"templates": {
            "Button": { "Widget": {"Target": "Text", "Task": {"Place": "Icon", "Count": 2}},
                        "/Frame": {"/Text": {"caption": "ok"}}, "/Icon": {}, "/Badge": {} },
            "Loud": { "base": "Button", "/Frame/Text": {"Widget": {"with": "$loud"}}, "/Badge": null } }})");
    }

    Testing::TestContent _content;
};

TEST_F(Templates, NestInheritAndOverride)
{
    // Covers many forms at once: a path in Peers finds the Widget on that object, "@" links to the
    // template itself and not to a copy, "$$5" escapes to "$5", false leaves an object inactive,
    // and "{1..3}" makes Dot1 to Dot3.
    const auto dialog = _content.Spawn(R"({
        "layer": "UI", // and so are all the children
        "Widget": {"Peers": ["Yes", "No/Frame/Text"], "Target": "@Kit/Button", "Layers": ["all", "-UI"]},
        "/Yes": {"base": "Kit/Loud", "position": [1, 2, 3], "rotation": [0, 90, 0]},
        "/No": {"base": "Kit/Button", "/Frame/Text": {"caption": "$$5"}, "/Icon": false, "order": 0},
        "/Dot{1..3}": {} })");
    const auto widget = dialog->GetComponent<Widget>();
    const auto yesText = dialog->Find("Yes/Frame/Text");

    // "Text" was written in the template, yet it resolves inside this copy and not in its sibling,
    // which has an object of the same name.
    EXPECT_EQ(widget->Peers[0]->Target, yesText);
    EXPECT_EQ(widget->Peers[1]->Text, "$5");
    EXPECT_EQ(widget->Target, Resources::LoadTemplate("Kit#Button"));
    EXPECT_EQ(widget->Layers, ~LayerMask::Named({"UI"}));
    EXPECT_EQ(yesText->GetComponent<Widget>()->Tint, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(yesText->Layer(), LayerTable::Find("UI"));
    // A turn of 90 degrees takes forward to +x, so from (1, 2, 3) one unit ahead is (2, 2, 3).
    EXPECT_LT(Distance(yesText->GetTransform().TransformPoint(Axis::Forward), {2, 2, 3}), 1e-5f);
    EXPECT_FALSE(dialog->Find("Yes/Badge"));
    EXPECT_FALSE(dialog->Find("No/Icon")->IsActiveSelf());
    // "No" is written after "Yes", but its order of 0 puts it first.
    EXPECT_EQ(dialog->GetTransform().Child(0).GetObject().Name(), "No");
    EXPECT_TRUE(dialog->Find("Dot3"));
}

TEST_F(Templates, NumberedComponentsTakeTheirNumbersWhereverTheyAreWritten)
{
    _content.Write("Two.json", R"({"templates": {"Pair": {"Widget": {"Text": "one"}, "Widget#2": {"Text": "two"}}}})");
    // "caption" changes the unnumbered widget, which counts as the first. Number 2 gets just a new
    // tint and keeps "two" from its base, and number 4 may be written before number 3.
    const auto object = _content.Spawn(R"({"base": "Two/Pair", "/Bit": {}, "Widget#4": {"Text": "four"},
                                          "caption": "first", "Widget#3": {"Text": "three"}, "Widget#2": {"Tint": "#00ff00"}})");
    std::vector<std::string> texts;
    for (const Ref<Component>& component : object->Components())
        if (const auto* widget = dynamic_cast<const Widget*>(component.Get()))
            texts.push_back(widget->Text);

    EXPECT_THAT(texts, testing::ElementsAre("first", "two", "three", "four"));
}

TEST_F(Templates, EachCopyHasItsOwnLinksAndEmbeddedObjects)
{
    const auto first = Instantiate(Resources::LoadTemplate("Kit/Loud")->GetComponent<Widget>());
    // Copied from a live object, not from the template, and placed under it while inactive.
    const auto second = Instantiate(first, {.Parent = first, .Active = false});

    EXPECT_TRUE(first->TargetWasActive);
    EXPECT_FALSE(second->IsActiveAndEnabled());
    EXPECT_NE(first->Task, second->Task);
    EXPECT_EQ(second->Task->Count, 2);
    // Links that pointed inside the source point to the matching objects inside the copy, also
    // from within the embedded Errand.
    EXPECT_EQ(second->Task->Place, second->GetTransform().Find("Icon"));
    EXPECT_EQ(second->Target, second->GetObject().Find("Frame/Text"));
}

TEST_F(Templates, FaultsNameTheFileAndThePlaceAndLeaveNothingBehind)
{
    // Each pair is a faulty text and a part of the message it must give. Some break links: "A"
    // exists but has no Widget, and "X" is found in two places. Others go round in circles through
    // constants or bases.
    const std::pair<const char*, const char*> faults[] = {
        {R"({"/A": {"Wodget": {}}})", "unknown component \"Wodget\""},
        {R"({"/A": {"Widget": {"Txt": 1}}})", "A:Widget"},
        {R"({"Widget": {"Target": "Nobody"}})", "no object \"Nobody\""},
        {R"({"Widget": {"Peers": ["A"]}, "/A": {}})", "has no Widget"},
        {R"({"Widget": {"Target": "X"}, "/A": {"/X": {}}, "/B": {"/X": {}}})", "could be"},
        {R"({"Widget": {"Task": "Missing"}})", "no Errand"},
        {R"({"/A/B": {}})", "no child \"A\""},
        {R"({"positon": 1})", "unknown key"},
        {R"({"Widget": {}, "Widget#3": {}})", "\"Widget#3\" has no \"Widget#2\" before it"},
        {R"({"layer": "Attic"})", "unknown layer"},
        {R"({"caption": "$nothing"})", "unknown constant"},
        {R"({"constants": {"a": "$a"}, "caption": "$a"})", "circular"},
        {R"({"constants": {"a": {"/A": "$a"}}, "/A": "$a"})", "contains itself"},
        {R"({"templates": {"A": "B", "B": "A"}, "base": "A"})", "its own base"},
    };
    for (const auto& [json, message] : faults)
        EXPECT_THAT([&] { _content.Spawn(json); }, testing::ThrowsMessage<std::exception>(testing::AllOf(
                                                       testing::HasSubstr(message), testing::HasSubstr("Spawned"))));
    // Some faults show up after objects have been named or built, so a failed spawn has to take
    // its partial work away again.
    EXPECT_EQ(Scene::Instance().ObjectCount(), 0u);
}

TEST_F(Templates, ResourcesAreSharedOverlaidAndConfinedToTheContent)
{
    _content.Write("Chore.json", R"({"Count": 1})");
    // Set up later than the fixture's content, it takes precedence: the file with a count of 7
    // hides the one with 1.
    const Testing::TestContent baked;
    baked.Write("Chore.json", R"({"Count": 7})");

    Ref<Errand> chore = Resources::Load<Errand>("Chore");
    EXPECT_EQ(chore->Count, 7);
    Resources::ReleaseUnused();
    // The reference held here kept the errand through the release, and the name with its extension
    // finds the same object.
    EXPECT_EQ(Resources::Load<Errand>("Chore.json"), chore);
    // Gives up the strong reference and keeps a weak one, which shows whether the release really
    // let the object go.
    const WeakRef<Errand> unused = std::exchange(chore, nullptr);
    Resources::ReleaseUnused();
    EXPECT_FALSE(unused);

    EXPECT_FALSE(Resources::LoadTemplate("Kit/Nothing"));
    // A path with ".." is refused even though this one would lead back to a file that exists.
    EXPECT_FALSE(Resources::FindFile("constants/../Chore.json"));
    EXPECT_FALSE(Resources::FindFile(Resources::FindFile("Chore.json")->string()));
}

TEST_F(Templates, ScenesLoadInOrderAndSpareWhatIsKept)
{
    _content.Write("Scenes/Base.json", R"({"/First": {"Widget": {"Target": "Second"}}, "/Second": "Kit/Button"})");
    // Two rows of 650 trees make 1300 widgets, enough work to spread the load over several frames.
    _content.Write("Scenes/Extra.json", R"({"/Chunk": {"/Row{1..2}": {"/Tree{1..650}": {"caption": "oak"}}}})");
    const auto kept = SceneObject::Create("Kept");
    const auto dropped = SceneObject::Create("Dropped");
    kept->KeepAcrossScenes();

    const Testing::ExpectedErrors errors;
    // The failure costs one error and does not hold up the loads queued after it.
    const auto missing = SceneLoader::LoadInBackground("Missing");
    // Replaces the scene, dropping what is not kept. It has to finish before the additive load, or
    // that one's objects would go as well.
    SceneLoader::LoadInBackground("Base");
    const auto extra = SceneLoader::LoadInBackground("Extra", SceneLoadMode::Additive);
    // A set keeps distinct values, so its size tells how many different stages of progress were
    // seen.
    std::set<float> progress;
    // The limit on frames makes a load that hangs fail the checks below instead of running for
    // ever.
    for (int frame = 0; frame < 100 && !extra->IsDone(); ++frame)
    {
        FrameLoop::Instance().RunFrame(0.02f);
        progress.insert(extra->Progress());
    }

    EXPECT_TRUE(missing->HasFailed());
    EXPECT_EQ(errors.Count(), 1u);
    EXPECT_GT(progress.size(), 3u);
    EXPECT_TRUE(kept && !dropped);
    EXPECT_TRUE(Scene::Instance().FindObject("First")->GetComponent<Widget>()->TargetWasActive);
    EXPECT_EQ(extra->Roots().at(0)->GetComponentsInChildren<Widget>().size(), 1300u);
    // The four are Kept, First, Second and Chunk.
    EXPECT_EQ(Scene::Instance().Roots().size(), 4u);
}

TEST_F(Templates, AScenesFilesAreReadAheadOnWorkersOnceAndWhatItNeverTookIsDropped)
{
    _content.Write("art/oak.sketch", "oak");
    _content.Write("art/elm.sketch", "elm");
    _content.Write("art/birch.sketch", "birch");
    _content.Write("art/ash.sketch", "smudged");
    // Oak is named twice, with and without its extension, yet is read once. The caption on "D"
    // looks like a path but has no file, and must not make the load fail.
    _content.Write("Scenes/Grove.json", R"({"/A": {"Easel": {"Art": "art/oak"}}, "/B": {"Easel": {"Art": "art/oak.sketch"}},
        "/C": {"Easel": {"Art": "art/elm"}}, "/D": {"caption": "art/none"}})");
    _content.Write("Scenes/Broken.json", R"({"/A": {"Easel": {"Art": "art/elm"}}, "/B": {"Easel": {"Art": "art/birch"}},
        "/C": {"Wodget": {}}})");
    _content.Write("Scenes/Ash.json", R"({"/A": {"Easel": {"Art": "art/ash"}}})");
    // Copies the list under the lock, since a worker may be appending to it.
    const auto readers = [] {
        const std::scoped_lock lock(sketches.Lock);
        return sketches.Readers;
    };
    // Gives false both for a load that failed and for one still unfinished after ten frames.
    const auto run = [](const Ref<SceneLoad>& load) {
        for (int frame = 0; frame < 10 && !load->IsDone(); ++frame)
            FrameLoop::Instance().RunFrame(0.02f);
        return load->IsDone() && !load->HasFailed();
    };

    ASSERT_TRUE(run(SceneLoader::LoadInBackground("Grove", SceneLoadMode::Additive)));
    const auto easel = [](std::string_view name) { return Scene::Instance().FindObject(name)->GetComponent<Easel>(); };
    EXPECT_EQ(easel("A")->Art, easel("B")->Art);
    EXPECT_EQ(easel("C")->Art->Lines, "elm");
    ASSERT_EQ(readers().size(), 2u) << "Each file once";
    EXPECT_NE(readers()[0], std::this_thread::get_id());
    EXPECT_NE(readers()[1], std::this_thread::get_id());
    EXPECT_THAT(sketches.Makers, testing::Each(std::this_thread::get_id()));

    // A build that fails lets go of what was read for it; what is held already is not read again.
    {
        const Testing::ExpectedErrors errors;
        EXPECT_FALSE(run(SceneLoader::LoadInBackground("Broken", SceneLoadMode::Additive)));
        EXPECT_TRUE(errors.Contains("Wodget"));
    }
    // The failed build may come before the worker has read what it was given.
    Workers::WaitUntilIdle();
    // Elm is still held by the Grove scene, so birch is the one new read. It was read but not
    // made, which is why there are still two makers.
    ASSERT_EQ(readers().size(), 3u);
    EXPECT_EQ(sketches.Makers.size(), 2u);
    EXPECT_EQ(Resources::Load<Sketch>("art/birch")->Lines, "birch");
    // Birch was dropped with the failed build, so asking for it reads the file a second time.
    EXPECT_EQ(readers().size(), 4u);
    EXPECT_EQ(readers().back(), std::this_thread::get_id()) << "Asked for by itself, it is read where it is asked for";

    // A damaged file fails as it would on the main thread, and is read again when asked for again.
    {
        const Testing::ExpectedErrors errors;
        EXPECT_FALSE(run(SceneLoader::LoadInBackground("Ash", SceneLoadMode::Additive)));
        EXPECT_TRUE(errors.Contains("art/ash.sketch: its lines are smudged"));
    }
    EXPECT_THAT([] { Resources::Load<Sketch>("art/ash"); },
                testing::ThrowsMessage<std::exception>(testing::HasSubstr("art/ash.sketch: its lines are smudged")));
    // The damaged file adds two: the fifth read for the scene and the sixth for the direct
    // request.
    EXPECT_EQ(readers().size(), 6u);
}
}
}
