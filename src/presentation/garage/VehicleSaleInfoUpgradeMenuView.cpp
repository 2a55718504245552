/*
 * Joins a vehicle's sale info to the menu in which its components are upgraded. Events from the
 * vehicle, its components and the button reach the presenter, which reads the model afresh and
 * writes the result through the view's setters; the view hands it on to its widgets and animator.
 * The selected component lives in the model, so choosing one sets it there and the menu follows
 * through the model's event. A press on the button upgrades nothing here: it posts a warning or
 * asks for the confirmation dialog.
 */
#include "presentation/garage/VehicleSaleInfoUpgradeMenuView.h"

#include "control/events/DialogEvents.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/tutorials/Tutorial.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "presentation/garage/ButtonStrip.h"
#include "presentation/garage/VehicleComponentMenuButtonView.h"
#include "presentation/runtime/ViewCache.h"
#include "presentation/windows/WindowFaces.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/controls/SimpleButton.h"

namespace Autoryn::Presentation
{
namespace
{
/// The vehicle level from which the component is listed: the last before the one that unlocks it.
int RequiredVehicleLevel(const VehicleComponent& component)
{
    // An unlock level of 5 gives 4, so the component is listed one vehicle level early; an unlock
    // level of 0 would give -1 and is held at 0.
    return std::max(0, component.UnlockLevel() - 1);
}

// True during the three tutorials that deal with upgrading. OnIsActiveChanged then leaves the
// selection alone, so that ChooseComponent does not replace what the tutorial picks. With no
// active tutorial the type counts as None and the answer is false.
bool TutorialChoosesComponent()
{
    const Ref<Tutorial>& tutorial = CurrentPlayer().ActiveTutorial();
    const TutorialType type = tutorial ? tutorial->GetTutorialType() : TutorialType::None;
    return type == TutorialType::VehicleComponentLevelUpTutorial || type == TutorialType::VehicleLevelUpTutorial ||
           type == TutorialType::UpgradeVehicleTutorial;
}

class VehicleSaleInfoUpgradeMenuPresenter final : public AbstractPresenter<VehicleSaleInfo, VehicleSaleInfoUpgradeMenuView>
{
    using AbstractPresenter::AbstractPresenter;

    // This index is compared directly with RequiredVehicleLevel, so both have to count levels from
    // the same start.
    int VehicleLevel() const { return Model()->Upgradable().CurrentLevelIndex(); }

    // Gives null when there is no component, so SetSelectedComponentFields can pass on an empty
    // selection without a test of its own.
    Handle<VehicleComponentMenuButtonView> ButtonOf(const Ref<VehicleComponent>& component) const
    {
        return component ? _vehicleComponentMenuButtonViews.GetViewById(component->Id()) : nullptr;
    }

    /// A locked component is reached by levelling the vehicle itself.
    Ref<ICommandData> CanUpgradeSelectedComponent() const
    {
        // Both the look of the button and the outcome of a press come from this one check, so the
        // two follow the same rule.
        const Ref<VehicleComponent>& component = Model()->SelectedComponent();
        if (!component)
            return CommandData::GetData(CommandStatus::VehicleComponentNotSelected);
        return DataOf(component->IsLocked() ? Model()->CanUpgrade() : Model()->CanUpgradeSelectedComponent());
    }

    void SubscribeEvents() override
    {
        VehicleSaleInfo& vehicle = *Model();
        // Changes of level, cards, checks and selection touch the same few fields, so they share
        // one handler, which does not fill the button list again.
        const auto setSelection = [this] { SetSelectedComponentFields(); };
        RefreshOn(vehicle.Changed);
        Listen(vehicle.SelectionChanged, [this] { View().SetActive(Model()->IsSelected()); });
        // The vehicle's level decides which components are listed, so it needs more than
        // setSelection; a component's own level does not.
        Follow(vehicle.Upgradable().LevelChanged, [this] { OnLevelChanged(); });
        Follow(vehicle.Upgradable().CardsCollectedChanged, setSelection);
        Follow(vehicle.CanUpgradeChanged, setSelection);
        Follow(vehicle.CanUpgradeSelectedComponentChanged, setSelection);
        Follow(vehicle.SelectedComponentChanged, setSelection);
        // Every component is followed and not just the selected one, so the subscriptions need not
        // move when the selection does.
        for (const Ref<VehicleComponent>& component : vehicle.Components())
        {
            Follow(component->Upgradable().LevelChanged, setSelection);
            Follow(component->Upgradable().CardsCollectedChanged, setSelection);
        }
        Listen(View().UpgradeSelectedComponentButton().ButtonClicked, [this] { RequestUpgrade(); });
        // While the instructor speaks, the hint keeps quiet: the step after him names the part to choose.
        Listen(GameEventSystem::Instance().EventQueue().GameEventAdded, [this](const Ref<IGameEvent>& event) {
            // The queue carries other events too: the cast sifts out the dialog ones, and the type
            // test keeps other dialogs from changing the flag. The queue belongs to the game and
            // not to this view, hence the test that a view is there.
            if (const auto notice = As<ShowedHidedDialogControlEvent>(event);
                notice && notice->DialogType == DialogType::MessageTutorial && HasView())
                View().SetTutorialMessageShown(notice->Show);
        });
    }

    void SetViewFields() override
    {
        // The strip gets its buttons first, since the steps after this mark a favourite among them
        // and switch single ones on or off.
        View().ComponentButtons().SetButtons(_vehicleComponentMenuButtonViews.ViewList());
        SetSelectedComponentFields();
        View().SetActive(Model()->IsSelected());
        ShowReachableButtons();
    }

    // Sets what depends on the selection, and also runs without one: the state is then None, the
    // button is off, the check reports that nothing is selected, the progress is empty and the
    // favourite is null.
    void SetSelectedComponentFields()
    {
        const Ref<VehicleComponent> component = Model()->SelectedComponent();
        View().SetViewState(component ? VehicleSaleInfoUpgradeMenuViewState::Selected
                                      : VehicleSaleInfoUpgradeMenuViewState::None);
        View().UpgradeSelectedComponentButton().SetActive(static_cast<bool>(component));
        View().SetCanUpgradeSelectedComponentCommandData(CanUpgradeSelectedComponent());
        View().SetSelectedComponentProgress(component ? GetCardProgress(*component) : CardProgress{});
        View().ComponentButtons().SetFavourite(ButtonOf(component));
    }

    void ShowReachableButtons()
    {
        // With the vehicle at level 3, a component that unlocks at 4 requires 3 and is shown,
        // while one that unlocks at 5 requires 4 and is hidden.
        for (const Ref<VehicleComponent>& component : Model()->Components())
            if (const auto button = ButtonOf(component))
                button->SetActive(VehicleLevel() >= RequiredVehicleLevel(*component));
    }

    void OnLevelChanged()
    {
        SetSelectedComponentFields();
        // Comes before the loop, so that a newly listed button is active by the time the strip is
        // asked to show it.
        ShowReachableButtons();
        // Equality picks the components that this very level brings into the list: on reaching 4,
        // those that unlock at 5. A test for "at least" would also show those listed at earlier
        // levels.
        for (const Ref<VehicleComponent>& component : Model()->Components())
            if (RequiredVehicleLevel(*component) == VehicleLevel())
                View().ShowVehicleComponentMenuButtonView(ButtonOf(component));
    }

    void OnIsActiveChanged(bool isActive) override
    {
        AbstractPresenter::OnIsActiveChanged(isActive);
        // The choice is made when the menu becomes active and not on later changes, so a component
        // that reaches its highest level while the menu is open is not swapped for another here.
        if (isActive && !TutorialChoosesComponent())
            ChooseComponent();
    }

    /// Keeps a selection that can still grow; else takes a component with news, or any that is within reach.
    void ChooseComponent()
    {
        const auto canGrow = [](const Ref<VehicleComponent>& component) {
            return component && !component->Upgradable().IsMaxLevel();
        };
        // Takes the first match in the model's order, and clears the selection when nothing
        // matches.
        const auto selectFirst = [this](auto matches) {
            const auto found = std::ranges::find_if(Model()->Components(), matches);
            Model()->SetSelectedComponent(found != Model()->Components().end() ? *found : nullptr);
        };
        // News does not mean room to grow: a component with news that is already at its highest
        // level is taken here and replaced by the next pass.
        if (!canGrow(Model()->SelectedComponent()))
            selectFirst([](const Ref<VehicleComponent>& component) { return component->NewCount() > 0; });
        // Runs when the first pass found nothing or found a component that cannot grow. If nothing
        // matches here either, the selection ends up empty.
        if (!canGrow(Model()->SelectedComponent()))
            selectFirst([&](const Ref<VehicleComponent>& component) {
                // A locked component has to be within reach, so that the selection does not fall
                // on one whose button is hidden.
                return canGrow(component) && (!component->IsLocked() || VehicleLevel() >= RequiredVehicleLevel(*component));
            });
    }

    void RequestUpgrade()
    {
        if (!Model()->SelectedComponent())
            return;
        // The check is made anew at the press, since a greyed button can still be pressed.
        const Ref<ICommandData> check = CanUpgradeSelectedComponent();
        // A lack of items is let past the warning, because the dialog deals with it. The second
        // branch needs data that carries quantities; a check that passes but is of another kind
        // posts nothing.
        if (!check->IsOk() && check->GetCommandStatus() != CommandStatus::NotEnoughItems)
            Post<WarningMessageEvent>(GarageKeyBuilder::BuildUpgradeSelectComponentButtonKey(check));
        else if (Is<ItemQuantityCommandData>(check))
            Post<ShowConfirmCategoryUpgradeDialogControlEvent>(Model()->SelectedComponent());
    }

    // The components are given as a function and not as a list, so they are read from the model
    // when the cache asks for them.
    ViewCacheList<VehicleComponentMenuButtonView> _vehicleComponentMenuButtonViews{this,
                                                                                   [this] { return Model()->Components(); }};
};
}

AUTORYN_DESCRIBE(VehicleSaleInfoUpgradeMenuView, AbstractAnimatorView)
{
    using Self = VehicleSaleInfoUpgradeMenuView;
    type.Field("ComponentButtons", &Self::_componentButtons)
        .Field("UpgradeSelectedComponentButton", &Self::_upgradeSelectedComponentButton);
}

Ref<IPresenter> VehicleSaleInfoUpgradeMenuView::CreatePresenter()
{
    return MakeRef<VehicleSaleInfoUpgradeMenuPresenter>(*this);
}

IButton& VehicleSaleInfoUpgradeMenuView::UpgradeSelectedComponentButton() const
{
    return *_upgradeSelectedComponentButton;
}

void VehicleSaleInfoUpgradeMenuView::ResetUpgradeMenuScroll()
{
    _componentButtons->ResetScroll();
}

void VehicleSaleInfoUpgradeMenuView::ShowVehicleComponentMenuButtonView(const Handle<AbstractView>& button)
{
    _componentButtons->Show(button);
}

void VehicleSaleInfoUpgradeMenuView::SetViewState(VehicleSaleInfoUpgradeMenuViewState state)
{
    ShowFace(*this, state);
}

void VehicleSaleInfoUpgradeMenuView::SetTutorialMessageShown(bool shown)
{
    Saver().SetBool("IsTutorialMessage", shown);
}

void VehicleSaleInfoUpgradeMenuView::SetSelectedComponentProgress(const CardProgress& progress)
{
    // Level 0 takes the button text of the locked status, level 1 and above the text of Ok. The
    // status made here serves to pick that text and has no say in whether the upgrade is allowed.
    const CommandStatus status = progress.Level == 0 ? CommandStatus::VehicleUpgradeCategoryIsLocked : CommandStatus::Ok;
    _upgradeSelectedComponentButton->GetLocalizedText()->SetSourceString(
        GarageKeyBuilder::BuildUpgradeSelectComponentButtonKey(CommandData::GetData(status)));
    ShowLevelState(*this, progress);
}

// A part whose next level lacks cards or coins is not shown as ready to upgrade: the button greys out as for any refusal,
// and a press on it still opens the dialog, which says what is missing and offers it.
void VehicleSaleInfoUpgradeMenuView::SetCanUpgradeSelectedComponentCommandData(const Ref<ICommandData>& data)
{
    _upgradeSelectedComponentButton->SetIsValid(data->IsOk());
    _upgradeSelectedComponentButton->SetIsPrepare(data->IsOk());
}
}
