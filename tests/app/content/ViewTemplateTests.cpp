// An animator ignores what its controller lacks, so a widget whose template breaks its contract would wait in silence.

#include "platform/animation/Animator.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "ui/kit/views/AbstractDialogView.h"

#include <gtest/gtest.h>
#include <set>

namespace Autoryn
{
namespace
{
using Names = std::vector<std::string>;

/// What a class, and all derived from it, need of the controller on their object.
struct Contract
{
    std::string Class;
    Names Parameters = {};
    Names States = {}; // "1:Upgrade" must lie on the layer with index 1
    Names Calls = {};  // Methods that a clip or a behaviour must reach
};

const Contract Contracts[] = {
    {"AnimatorDialogWindow", {"IsActive", "HasMessage"}, {}, {"OnStateMachineExit"}},
    {"AwardAdvertisementButton", {"IsActive"}, {}, {"OnStateMachineExit"}},
    {"AnimatorVisualizerWidget", {}, {"Idle", "Show", "Wait", "Hide"}, {"OnAnimatorStateEnter"}},
    {"MessageVisualizerWidget", {"WaitTime"}},
    {"PageLocalizedText", {"ChangeText"}, {"ShowedText"}, {"OnTextHided"}},
    {"BarVehicleParameterWidget", {"ShowDelta", "ChangeDelta"}, {}, {"DoDeltaValueHided"}},
    {"SwitchCardWidget", {"SwitchCards"}, {}, {"SwitchCards"}},
    {"HUDControlWidget", {"State"}},
    {"AbstractCardButtonView", {"State"}},
    {"AbstractParticleItemsAwardVisualizerView", {}, {}, {"DoShowItemBar", "DoAwardApplied", "DoHideItemBar"}},
    {"RouletteSuitcaseDialogView", {"Select", "WaitHide"}, {}, {"DoWaitHideComplete"}},
    {"StoreSuitcaseDialogView", {"GetAwardCards"}, {"GetAwardCards"}, {"DoGetAwardCardsComplete"}},
    {"ShuffleSuitcaseDialogView", {"CardCount", "OpenSuitcase", "Shuffle", "WaitHide"}, {}, {"DoShuffleComplete"}},
    {"ConfirmCategoryUpgradeDialogView", {"Upgrade"}, {"1:Upgrade"}, {"DoUpgradeFinished"}},
    {"MessageTutorialDialogView", {"ShowNextButton"}},
    {"FadeTutorialDialogView", {"ChangeText"}, {"ShowedText"}, {"OnTextHided"}},
    {"CompareSaveDialogView", {"LoadSaveWithFade", "LoadSave", "ChooseSave"}},
    {"ItemsIAPPurchaseDialogView", {"None", "WaitTransaction"}},
    {"MissionCompleteDialogView", {}, {"Wait"}, {"OnShowStarted"}},
    {"PauseGameWindowView", {"IsBottomPanelVisible", "CompleteShowHideBottomPanel"}},
};

std::vector<Handle<Component>> AllComponents()
{
    std::vector<Handle<Component>> all;
    for (const char* folder : {"Views", "ui/dialogs", "ui/driving", "ui/kit", "ui/maps", "ui/meters", "ui/root", "ui/world"})
        for (const std::string& path : Resources::ListTemplates(folder))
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

void ExpectKept(const Contract& contract, const Handle<Animator>& animator)
{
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
                ExpectKept(contract, component->GetComponent<Animator>());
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
