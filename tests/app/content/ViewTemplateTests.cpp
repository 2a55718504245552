// An animator ignores what its controller lacks, so a widget whose template breaks its contract would wait in silence.

#include "economy/core/commands/ItemCommandData.h"
#include "economy/player/items/ItemType.h"
#include "platform/animation/Animator.h"
#include "platform/base/Strings.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "ui/kit/views/AbstractDialogView.h"
#include "ui/kit/widgets/RequirementWidgets.h"

#include <array>
#include <gtest/gtest.h>
#include <set>

namespace Autoryn
{
namespace
{
using Names = std::vector<std::string>;

/// A way that the first layer must go by itself once one parameter is set: from a state (or the first), through states and
/// calls in this order, written "Show Wait Hide Idle".
struct Course
{
    std::string From;
    std::string Set; // A parameter set to 1, or nothing
    std::string Passes;
};

/// What a class, and all derived from it, need of the controller on their object.
struct Contract
{
    std::string Class;
    Names Parameters = {};
    Names States = {}; // "1:Upgrade" must lie on the layer with index 1
    Names Calls = {};  // Methods that a clip or a behaviour must reach
    std::vector<Course> Courses = {};
    Names SteeredBy = {}; // Classes beside it that move it along the courses themselves
};

const Contract Contracts[] = {
    {"AnimatorDialogWindow", {"IsActive", "HasMessage"}, {}, {"OnStateMachineExit"}},
    {"AwardAdvertisementButton", {"IsActive"}, {}, {"OnStateMachineExit"}},
    // A queue waits for each of its visualizers to come back to Idle.
    {"AnimatorVisualizerWidget",
     {},
     {"Idle", "Show", "Wait", "Hide"},
     {"OnAnimatorStateEnter"},
     {{"Show", "", "Show Wait Hide Idle"}},
     {"SuitcaseAwardVisualizerView"}},
    {"MessageVisualizerWidget", {"WaitTime"}},
    // A page that is asked for during a turn waits for "ShowedText".
    {"PageLocalizedText",
     {"ChangeText"},
     {"ShowedText"},
     {"OnTextHided"},
     {{"ShowedText", "ChangeText", "OnTextHided ShowedText"}}},
    {"BarVehicleParameterWidget",
     {"ShowDelta", "ChangeDelta"},
     {},
     {"DoDeltaValueHided"},
     {{"", "ChangeDelta", "DoDeltaValueHided"}}},
    {"SwitchCardWidget", {"SwitchCards"}, {}, {"SwitchCards"}, {{"", "SwitchCards", "SwitchCardsStart SwitchCards"}}},
    {"CardUpgradableProgressBarWidget", {"IsCompleted", "IsMax"}},
    {"LevelStarsWidget", {"IsWaitUpgrade"}},
    {"HealthProgressBarWidget", {"None", "Regeneration"}},
    {"MissionMissionsMenuButtonView", {"IsSelected", "IsLocked", "IsFinished"}},
    {"EarnMissionsMenuButtonView", {"IsSelected", "IsLocked", "State"}},
    {"VehicleComponentMenuButtonView", {"IsSelected", "IsLocked", "IsWaitUpgrade", "IsMaxLevel"}},
    {"VehicleSaleInfoUpgradeMenuView", {"None", "Selected", "IsWaitUpgrade", "IsMaxLevel", "IsTutorialMessage"}},
    {"VehicleSaleInfoCustomizeMenuView", {"UpgradeType", "EnableUpgrade"}},
    {"VehicleUpgradeButtonView", {"IsEnabled", "IsLocked"}},
    {"CustomizeVehicleUpgradeCategoryButtonView", {"IsLocked"}},
    {"VehicleSaleInfoGarageView", {"IsLocked", "IsBroken"}},
    {"SkipTutorialDialogView", {"IsDriving"}},
    {"VehicleSaleInfoGarageMenuView",
     {"IsLocked", "IsBroken", "IsWaitUpgrade", "IsMaxLevel", "IsWaitInternalUpgrade", "CanPurchase"}},
    {"AbstractVehicleSaleInfoLevelBarView", {"IsWaitInternalUpgrade"}},
    {"VehicleComponentMenuTooltipDialogView", {"IsLocked", "IsMaxLevel", "IsWaitUpgrade"}},
    {"VehicleBrokenDialogView", {"IsBrokenForGui"}},
    {"MissionPackWorldMapMarkerView", {"IsClamped"}},
    {"HUDControlWidget", {"State"}},
    {"AbstractCardButtonView", {"State", "CardCount", "IsJobCard", "WheelFortuneSelected", "StorePurchased"}},
    {"AbstractParticleItemsAwardVisualizerView", {}, {}, {"DoShowItemBar", "DoAwardApplied", "DoHideItemBar"}},
    {"RouletteSuitcaseDialogView", {"Select", "WaitHide"}},
    {"StoreSuitcaseDialogView", {"GetAwardCards"}, {"GetAwardCards"}, {"DoGetAwardCardsComplete"}},
    {"ShuffleSuitcaseDialogView", {"CardCount", "OpenSuitcase", "Shuffle", "WaitHide"}, {}, {"DoShuffleComplete"}},
    {"ConfirmCategoryUpgradeDialogView", {"Upgrade"}, {"1:Upgrade"}, {"DoUpgradeFinished"}},
    {"MessageTutorialDialogView", {"ShowNextButton"}},
    {"FadeTutorialDialogView", {"ChangeText"}, {"ShowedText"}, {"OnTextHided"}},
    {"CompareSaveDialogView", {"LoadSaveWithFade", "LoadSave", "ChooseSave"}},
    {"ItemsIAPPurchaseDialogView", {"None", "WaitTransaction"}},
    // It rests in "Wait" on its first layer before it plays the awards.
    {"MissionCompleteDialogView", {"Completed", "Failed"}, {"0:Wait"}, {"OnShowStarted"}},
    {"PauseGameWindowView", {"IsBottomPanelVisible", "CompleteShowHideBottomPanel"}},
    // A pack's pin plays its first layer itself, by how far the pin is pushed against the map's edge, and hides on its fourth.
    {"MissionPackWorldMapMarkerView",
     {"None", "Selected", "Deselected", "Completed", "Clamp", "ClampSelected", "ClampDeselected", "ClampCompleted", "Show",
      "Hide", "IsClamped"},
     {"0:Clamp.Clamp", "0:Clamp.ClampSelected", "0:Clamp.ClampDeselected", "0:Clamp.ClampCompleted", "3:Hide"},
     {"OnStateMachineExit"}},
    {"ParkingPlaceMiniMapMarkerView", {"None", "Selected", "Deselected"}},
    {"AbstractMissionsMenuButtonView", {"IsSelected", "IsLocked"}},
    {"MissionMissionsMenuButtonView", {"IsFinished"}},
    {"EarnMissionsMenuButtonView", {"State"}},
};

/// The views, and the interface's own templates, which lie in files directly under "ui".
std::vector<std::string> InterfaceTemplates()
{
    std::vector<std::string> paths = Resources::ListTemplates("Views");
    for (const std::string& file : Resources::ListFiles("ui", ".json"))
    {
        if (std::filesystem::path(file).parent_path() != "ui")
            continue;
        const std::string path = file.substr(0, file.size() - 5);
        const Json document = Json::ParseContent(*Resources::ReadFile(file), file);
        if (const Json* templates = document.Find("templates"))
            for (const JsonMember& member : templates->Members())
                paths.push_back(path + "/" + member.Key);
    }
    return paths;
}

std::vector<Handle<Component>> AllComponents()
{
    std::vector<Handle<Component>> all;
    for (const std::string& path : InterfaceTemplates())
        std::ranges::copy(Resources::RequireTemplate(path)->GetComponentsInChildren<Component>(Search::IncludeInactive),
                          std::back_inserter(all));
    return all;
}

bool IsA(const TypeInfo* type, const std::string& name)
{
    return type && (type->Name == name || type->DerivesFrom(name));
}

std::set<std::string> CallsOf(const AnimatorController& controller)
{
    const auto sends = [](const Json& behaviours, std::string_view flag) {
        return behaviours.Dump().find(flag) != std::string::npos;
    };
    std::set<std::string> calls;
    for (const AnimatorLayer& layer : controller.Layers)
    {
        if (std::ranges::all_of(layer.States, [&](const auto& state) { return sends(state.Behaviours, "SendEnterEvents"); }))
            calls.insert("OnAnimatorStateEnter");
        for (const AnimatorState& state : layer.States)
        {
            for (const AnimationEvent& event : state.Events)
                calls.insert(event.Method);
            if (sends(layer.Behaviours, "SendMachineExitEvents") &&
                std::ranges::any_of(state.Transitions, &AnimatorTransition::Exits))
                calls.insert("OnStateMachineExit");
        }
    }
    return calls;
}

/// The states that the first layer enters, each followed by the methods that its clip calls, when nothing else moves it.
std::string Follow(const AnimatorController& controller, const Course& course)
{
    const AnimatorLayer& layer = controller.Layers.at(0);
    std::vector<float> values;
    for (const AnimatorParameter& parameter : controller.Parameters)
        values.push_back(parameter.Id == AnimatorId(course.Set) ? 1.0f : parameter.Default);
    const auto open = [&](const AnimatorTransition& transition) {
        return std::ranges::all_of(transition.Conditions, [&](const AnimatorTransition::Condition& condition) {
            return condition.Holds(values[condition.Parameter]);
        });
    };
    // Those that wait for no time are open before those that wait for the clip.
    const auto next = [&](const std::vector<AnimatorTransition>& from) -> const AnimatorTransition* {
        for (const bool waits : {false, true})
            for (const AnimatorTransition& transition : from)
                if (transition.After.has_value() == waits && open(transition))
                    return &transition;
        return nullptr;
    };

    const auto start = std::ranges::find_if(layer.States, [&](const AnimatorState& state) {
        return course.From.empty() || state.ShortId == AnimatorId(course.From);
    });
    std::string way;
    std::size_t at = start - layer.States.begin();
    for (int step = 0; step < 8 && at < layer.States.size(); ++step)
    {
        const AnimatorState& state = layer.States[at];
        way += " " + state.Name;
        for (const AnimationEvent& event : state.Events)
            way += " " + event.Method;
        const AnimatorTransition* taken = next(layer.FromAnyState);
        if (taken && taken->Target == at && !taken->Exits)
            taken = nullptr;
        if (!taken)
            taken = next(state.Transitions);
        if (!taken)
            break;
        for (const AnimatorTransition::Condition& condition : taken->Conditions)
            if (controller.Parameters[condition.Parameter].IsTrigger)
                values[condition.Parameter] = 0.0f;
        at = taken->Exits ? 0 : taken->Target;
    }
    return way + " ";
}

bool Passes(const std::string& way, const std::string& expected)
{
    std::size_t at = 0;
    for (const std::string& name : Split(expected, ' '))
    {
        if ((at = way.find(" " + name + " ", at)) == std::string::npos)
            return false;
        at += name.size();
    }
    return true;
}

void ExpectKept(const Contract& contract, const Component& component)
{
    const Handle<Animator> animator = component.GetComponent<Animator>();
    ASSERT_TRUE(animator && animator->Controller());
    const AnimatorController& controller = *animator->Controller();
    for (const std::string& name : contract.Parameters)
        EXPECT_TRUE(controller.FindParameter(name)) << controller.Name << " lacks the parameter " << name;
    for (const std::string& name : contract.States)
    {
        const std::size_t colon = name.find(':');
        if (colon == std::string::npos)
        {
            EXPECT_TRUE(controller.HasState(name)) << controller.Name << " lacks the state " << name;
            continue;
        }
        const std::size_t layer = std::stoul(name.substr(0, colon));
        const std::string state = name.substr(colon + 1);
        EXPECT_TRUE(layer < controller.Layers.size() &&
                    std::ranges::count(controller.Layers[layer].States, state, &AnimatorState::Name) > 0)
            << controller.Name << " lacks the state " << name;
    }
    for (const std::string& name : contract.Calls)
        EXPECT_TRUE(CallsOf(controller).contains(name)) << controller.Name << " never calls " << name;
    const auto steered = [&](const std::string& name) {
        return std::ranges::any_of(component.GetObject().Components(),
                                   [&](const Ref<Component>& other) { return IsA(TypeOf(*other), name); });
    };
    for (const Course& course : std::ranges::any_of(contract.SteeredBy, steered) ? std::vector<Course>() : contract.Courses)
    {
        const std::string way = Follow(controller, course);
        EXPECT_TRUE(Passes(way, course.Passes)) << controller.Name << " goes" << way << "and not by " << course.Passes;
    }
}

TEST(ViewTemplates, KeepTheAnimatorContractsOfTheirWidgets)
{
    const std::vector<Handle<Component>> components = AllComponents();
    for (const Contract& contract : Contracts)
    {
        int uses = 0;
        for (const Handle<Component>& component : components)
            if (IsA(TypeOf(*component), contract.Class))
            {
                SCOPED_TRACE(contract.Class + " on " + component->GetObject().Path());
                ExpectKept(contract, *component);
                ++uses;
            }
        EXPECT_GT(uses, 0) << contract.Class;
    }
}

// A hidden window must take its view with it, or the view is never destroyed.
TEST(ViewTemplates, HideTheirDialogWithItsWindow)
{
    int dialogs = 0;
    for (const Handle<Component>& component : AllComponents())
        if (const auto* dialog = dynamic_cast<const Ui::AbstractDialogView*>(component.Get()))
        {
            ++dialogs;
            const Transform& window = dialog->GetDialogWindow().GetTransform();
            EXPECT_TRUE(dialog->GetTransform().IsChildOf(window)) << component->GetObject().Path();
        }
    EXPECT_GT(dialogs, 40);
}

// An animation that drives a child the template does not have does nothing, and the state it stood for is lost.
TEST(ViewTemplates, AnimateOnlyChildrenTheirTemplateHas)
{
    // Put in, or so named, by the view while it runs.
    const std::set<std::string> embedded = {"ItemStorageRepairCardView", "VehicleSaleInfoRepairView", "WaitUpgradeStar"};
    // Only bases, whose animated children the templates built on them add.
    const std::set<std::string> bases = {"ui/kit/Overlay", "Views/awards/Visualizer", "Views/suitcases/Dialog"};
    int animators = 0;
    for (const std::string& path : InterfaceTemplates())
        if (!bases.contains(path))
            for (const Handle<Animator>& animator :
                 Resources::RequireTemplate(path)->GetComponentsInChildren<Animator>(Search::IncludeInactive))
            {
                if (!animator->Controller())
                    continue;
                ++animators;
                const SceneObject& animated = animator->GetObject();
                for (const AnimatedProperty& property : animator->Controller()->Properties)
                {
                    const std::vector<std::string> names = Split(property.Path, '/');
                    const bool isEmbedded =
                        std::ranges::any_of(names, [&](const std::string& name) { return embedded.contains(name); });
                    EXPECT_TRUE(property.Path.empty() || isEmbedded || animated.Find(property.Path))
                        << animated.Path() << " animates the missing " << property.Name;
                }
            }
    EXPECT_GE(animators, 30);
}

// The canvas is never narrower than its reference width, and there a dialog's header must not run under the tutorial's Skip,
// which keeps to one side of the screen.
TEST(ViewTemplates, LeaveTheTutorialsSkipButtonBesideEveryDialogWindow)
{
    const float halfWidth = CanvasScaler().ReferenceResolution().x / 2.0f;
    // How far a centred window reaches from the canvas's centre, to the left and to the right
    std::array<float, 2> widest = {0.0f, 0.0f};
    std::array<std::string, 2> widestPath;
    std::optional<std::pair<int, float>> skip; // Its side, and how near the centre it comes
    for (const Handle<Component>& component : AllComponents())
    {
        if (const auto* dialog = dynamic_cast<const Ui::AbstractDialogView*>(component.Get()))
        {
            // The panel is the object named "Window". A panel that spans the screen is a page of its own.
            const RectTransform* window = nullptr;
            for (const Handle<Transform>& child :
                 dialog->GetDialogWindow().GetComponentsInChildren<Transform>(Search::IncludeInactive))
                if (!window && child->GetObject().Name() == "Window")
                    window = RectTransform::Find(child->GetObject());
            const bool centred = window && window->AnchorMin().x == 0.5f && window->AnchorMax().x == 0.5f;
            for (int side : {0, 1})
            {
                const float reach = !centred ? 0.0f
                                    : side == 0
                                        ? window->Pivot().x * window->SizeDelta().x - window->AnchoredPosition().x
                                        : window->AnchoredPosition().x + (1.0f - window->Pivot().x) * window->SizeDelta().x;
                if (reach > widest[side])
                    std::tie(widest[side], widestPath[side]) = std::pair(reach, component->GetObject().Path());
            }
        }
        if (IsA(TypeOf(*component), "SkipTutorialDialogView"))
            for (const Handle<Transform>& child :
                 component->GetTransform().Root().GetComponentsInChildren<Transform>(Search::IncludeInactive))
                if (child->GetObject().Name() == "SkipButton")
                {
                    const RectTransform& button = RectTransform::Of(child->GetObject());
                    ASSERT_EQ(button.AnchorMin().x, button.AnchorMax().x) << "Skip keeps its size";
                    ASSERT_TRUE(button.AnchorMin().x == 0.0f || button.AnchorMin().x == 1.0f) << "Skip keeps to an edge";
                    const float width = button.SizeDelta().x;
                    if (button.AnchorMin().x == 0.0f)
                        skip = {0, halfWidth - button.AnchoredPosition().x - (1.0f - button.Pivot().x) * width};
                    else
                        skip = {1, halfWidth + button.AnchoredPosition().x - button.Pivot().x * width};
                }
    }
    ASSERT_TRUE(skip.has_value());
    const auto [side, inner] = *skip;
    EXPECT_GE(widest[side], 900.0f / 2.0f) << "the wrecked dialog is among them";
    EXPECT_GE(inner, widest[side] + 8.0f) << widestPath[side] << " runs under Skip";
}

// A command's fixed text stands in for the price, so nothing else may be left showing beside it; with a price it goes.
TEST(ViewTemplates, ShowACommandsFixedTextAloneAndHideItBesideAPrice)
{
    int widgets = 0;
    for (const Handle<Component>& component : AllComponents())
    {
        if (!dynamic_cast<const Ui::CommandDataWidget*>(component.Get()))
            continue;
        ++widgets;
        SCOPED_TRACE(component->GetObject().Path());
        const Handle<SceneObject> copy = Instantiate(Handle<SceneObject>(&component->GetObject()));
        auto& widget = *copy->GetComponent<Ui::CommandDataWidget>();
        const auto shown = [&] {
            std::vector<std::string> paths;
            for (const Handle<Label>& label : copy->GetComponentsInChildren<Label>(Search::IncludeInactive))
                if (label->GetObject().IsActiveInHierarchy())
                    paths.push_back(label->GetObject().Path());
            return paths;
        };
        widget.SetCommandData(Core::CommandData::Ok());
        const std::vector<std::string> fixed = shown();
        ASSERT_EQ(fixed.size(), 1u) << Join(fixed, ", ");
        widget.SetCommandData(MakeRef<Economy::ItemQuantityCommandData>(Economy::ItemType::Crystal, 0, 4));
        EXPECT_EQ(std::ranges::count(shown(), fixed[0]), 0) << fixed[0] << " stays beside the price";
        copy->DestroyNow();
    }
    EXPECT_GE(widgets, 3);
}

TEST(ViewTemplates, ExistForEveryView)
{
    std::set<const TypeInfo*> used;
    for (const Handle<Component>& component : AllComponents())
        used.insert(TypeOf(*component));
    for (const TypeInfo* type : TypeInfo::All())
    {
        const auto standsForIt = [&](const TypeInfo* other) { return IsA(other, type->Name); };
        const bool isView = type->Create && type->DerivesFrom("AbstractView");
        EXPECT_TRUE(!isView || std::ranges::any_of(used, standsForIt)) << type->Name;
    }
}
}
}
