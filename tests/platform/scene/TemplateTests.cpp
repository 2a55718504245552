#include "platform/base/Color.h"
#include "platform/base/Describe.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/support/TestContent.h"
#include "support/ExpectedErrors.h"

#include <gmock/gmock.h>

namespace Autoryn
{
namespace
{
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

const TemplateShorthand CaptionKey("caption", "Widget", "Text");

class Templates : public testing::Test
{
protected:
    Templates()
    {
        _content.Write("constants/test.json", R"({"signal": "#ff0000", "loud": {"Tint": "$signal/0.5", "Text": "loud"}})");
        _content.Write("Kit.json", R"({"templates": {
            "Button": { "Widget": {"Target": "Text", "Task": {"Place": "Icon", "Count": 2}},
                        "/Frame": {"/Text": {"caption": "ok"}}, "/Icon": {}, "/Badge": {} },
            "Loud": { "base": "Button", "/Frame/Text": {"Widget": {"with": "$loud"}}, "/Badge": null } }})");
    }

    Testing::TestContent _content;
};

TEST_F(Templates, NestInheritAndOverride)
{
    const auto dialog = _content.Spawn(R"({
        "layer": "UI", // and so are all the children
        "Widget": {"Peers": ["Yes", "No/Frame/Text"], "Target": "@Kit/Button", "Layers": ["all", "-UI"]},
        "/Yes": {"base": "Kit/Loud", "position": [1, 2, 3], "rotation": [0, 90, 0]},
        "/No": {"base": "Kit/Button", "/Frame/Text": {"caption": "$$5"}, "/Icon": false, "order": 0},
        "/Dot{1..3}": {} })");
    const auto widget = dialog->GetComponent<Widget>();
    const auto yesText = dialog->Find("Yes/Frame/Text");

    EXPECT_EQ(widget->Peers[0]->Target, yesText);
    EXPECT_EQ(widget->Peers[1]->Text, "$5");
    EXPECT_EQ(widget->Target, Resources::LoadTemplate("Kit#Button"));
    EXPECT_EQ(widget->Layers, ~LayerMask::Named({"UI"}));
    EXPECT_EQ(yesText->GetComponent<Widget>()->Tint, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(yesText->Layer(), LayerTable::Find("UI"));
    EXPECT_LT(Distance(yesText->GetTransform().TransformPoint(Axis::Forward), {2, 2, 3}), 1e-5f);
    EXPECT_FALSE(dialog->Find("Yes/Badge"));
    EXPECT_FALSE(dialog->Find("No/Icon")->IsActiveSelf());
    EXPECT_EQ(dialog->GetTransform().Child(0).GetObject().Name(), "No");
    EXPECT_TRUE(dialog->Find("Dot3"));
}

TEST_F(Templates, EachCopyHasItsOwnLinksAndEmbeddedObjects)
{
    const auto first = Instantiate(Resources::LoadTemplate("Kit/Loud")->GetComponent<Widget>());
    const auto second = Instantiate(first, {.Parent = first, .Active = false});

    EXPECT_TRUE(first->TargetWasActive);
    EXPECT_FALSE(second->IsActiveAndEnabled());
    EXPECT_NE(first->Task, second->Task);
    EXPECT_EQ(second->Task->Count, 2);
    EXPECT_EQ(second->Task->Place, second->GetTransform().Find("Icon"));
    EXPECT_EQ(second->Target, second->GetObject().Find("Frame/Text"));
}

TEST_F(Templates, FaultsNameTheFileAndThePlaceAndLeaveNothingBehind)
{
    const std::pair<const char*, const char*> faults[] = {
        {R"({"/A": {"Wodget": {}}})", "unknown component \"Wodget\""},
        {R"({"/A": {"Widget": {"Txt": 1}}})", "A:Widget"},
        {R"({"Widget": {"Target": "Nobody"}})", "no object \"Nobody\""},
        {R"({"Widget": {"Peers": ["A"]}, "/A": {}})", "has no Widget"},
        {R"({"Widget": {"Target": "X"}, "/A": {"/X": {}}, "/B": {"/X": {}}})", "could be"},
        {R"({"Widget": {"Task": "Missing"}})", "no Errand"},
        {R"({"/A/B": {}})", "no child \"A\""},
        {R"({"positon": 1})", "unknown key"},
        {R"({"layer": "Attic"})", "unknown layer"},
        {R"({"caption": "$nothing"})", "unknown constant"},
        {R"({"constants": {"a": "$a"}, "caption": "$a"})", "circular"},
        {R"({"constants": {"a": {"/A": "$a"}}, "/A": "$a"})", "contains itself"},
        {R"({"templates": {"A": "B", "B": "A"}, "base": "A"})", "its own base"},
    };
    for (const auto& [json, message] : faults)
        EXPECT_THAT([&] { _content.Spawn(json); }, testing::ThrowsMessage<std::exception>(testing::AllOf(
                                                       testing::HasSubstr(message), testing::HasSubstr("Spawned"))));
    EXPECT_EQ(Scene::Instance().ObjectCount(), 0u);
}

TEST_F(Templates, ResourcesAreSharedOverlaidAndConfinedToTheContent)
{
    _content.Write("Chore.json", R"({"Count": 1})");
    const Testing::TestContent baked;
    baked.Write("Chore.json", R"({"Count": 7})");

    Ref<Errand> chore = Resources::Load<Errand>("Chore");
    EXPECT_EQ(chore->Count, 7);
    Resources::ReleaseUnused();
    EXPECT_EQ(Resources::Load<Errand>("Chore.json"), chore);
    const WeakRef<Errand> unused = std::exchange(chore, nullptr);
    Resources::ReleaseUnused();
    EXPECT_FALSE(unused);

    EXPECT_FALSE(Resources::LoadTemplate("Kit/Nothing"));
    EXPECT_FALSE(Resources::FindFile("constants/../Chore.json"));
    EXPECT_FALSE(Resources::FindFile(Resources::FindFile("Chore.json")->string()));
}

TEST_F(Templates, ScenesLoadInOrderAndSpareWhatIsKept)
{
    _content.Write("Scenes/Base.json", R"({"/First": {"Widget": {"Target": "Second"}}, "/Second": "Kit/Button"})");
    _content.Write("Scenes/Extra.json", R"({"/Chunk": {"/Row{1..2}": {"/Tree{1..650}": {"caption": "oak"}}}})");
    const auto kept = SceneObject::Create("Kept");
    const auto dropped = SceneObject::Create("Dropped");
    kept->KeepAcrossScenes();

    const Testing::ExpectedErrors errors;
    const auto missing = SceneLoader::LoadInBackground("Missing");
    SceneLoader::LoadInBackground("Base");
    const auto extra = SceneLoader::LoadInBackground("Extra", SceneLoadMode::Additive);
    std::set<float> progress;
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
    EXPECT_EQ(Scene::Instance().Roots().size(), 4u);
}
}
}
