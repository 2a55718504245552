/*
 * Builds the descriptions that fade and button steps work from: where the element is, which event
 * completes the step and, for some, how to bring the element into sight. Building one looks
 * nothing up; it returns closures that ask for the current model, and then for that model's view,
 * when the step calls them. A missing view gives null, which makes the step try again later. Where
 * many items have the same kind of button, the event is compared with the same model that the
 * button was found by, so choosing another item does not complete the step.
 */
#include "flow/tutorials/TutorialSteps.h"

#include "control/events/MenuEvents.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/SelectionEvents.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgrade.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/IMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/store/CardPurchase.h"
#include "flow/Screens.h"
#include "platform/base/Strings.h"
#include "presentation/bars/PlayerTopPanelView.h"
#include "presentation/bars/VehicleSaleInfoTopPanelView.h"
#include "presentation/cards/ItemsCardButtonViews.h"
#include "presentation/dialogs/driving/VehicleBrokenDialogView.h"
#include "presentation/dialogs/garage/ConfirmCategoryUpgradeDialogView.h"
#include "presentation/dialogs/garage/ConfirmGoToGarageUpgradesDialogView.h"
#include "presentation/dialogs/garage/ConfirmVehiclePurchaseDialogView.h"
#include "presentation/dialogs/missions/ConfirmStartMissionDialogView.h"
#include "presentation/garage/CustomizeVehicleUpgradeCategoryButtonView.h"
#include "presentation/garage/LevelBarViews.h"
#include "presentation/garage/VehicleComponentMenuButtonView.h"
#include "presentation/garage/VehicleSaleInfoCustomizeMenuView.h"
#include "presentation/garage/VehicleSaleInfoGarageView.h"
#include "presentation/garage/VehicleSaleInfoUpgradeMenuView.h"
#include "presentation/garage/VehicleSkinColorViews.h"
#include "presentation/garage/VehicleUpgradeButtonView.h"
#include "presentation/hud/HUDWindowView.h"
#include "presentation/markers/WorldMapMarkerViews.h"
#include "presentation/repair/RepairCardViews.h"
#include "presentation/windows/PauseGameWindowView.h"

namespace Autoryn::Flow
{
using namespace Control;
using namespace Economy;
using namespace Presentation;
using Ui::ViewFactory;

namespace
{
Ref<IEntity> ThePlayer()
{
    return RefOf(&CurrentPlayer());
}
Ref<IEntity> SelectedComponent()
{
    return SelectedVehicle()->SelectedComponent();
}
Ref<IEntity> SelectedMission()
{
    // The mission is read from the flow's state, not from the player, and is the model by which
    // the dialog that leads to the upgrades is found.
    return FsmInfo::Instance().SelectedMissionState->Mission();
}

/// Looks up a part of the model's view; none while there is no such view.
template <class View, class Part = Ui::IButton, class Model, class Get>
std::function<Handle<Part>()> PartOf(Model model, Get get)
{
    return [=]() -> Handle<Part> {
        // The model is asked for on each call, so the lookup follows a selection that changes
        // after the step was built.
        const Handle<View> view = ViewFactory::GetView<View>(model());
        if (!view)
            return nullptr;
        // `decltype(auto)` keeps a returned reference a reference, so the address taken below is
        // that of the view's own part and not of a local copy. A getter that already returns a
        // handle takes the first branch.
        decltype(auto) part = std::invoke(get, *view);
        if constexpr (std::is_convertible_v<decltype(part), Handle<Part>>)
            return part;
        else
            return &part;
    };
}

template <class View, class Model, class Get>
auto TargetOf(Model model, Get get)
{
    return PartOf<View, Ui::ITooltipTutorialTarget>(model, get);
}

EventTest Hides(DialogType type, HideDialogResult result)
{
    return [=](const ControlEventRef& event) {
        const auto hide = As<HideDialogControlEvent>(event);
        // Stricter than the test in DialogTutorialState, which ignores the result: a step that
        // wants `Confirm` goes on when the player closes the dialog with `Close`.
        return hide && hide->DialogType == type && hide->Result == result;
    };
}

/// The event names the selected model in that field.
template <class Event, class Model>
EventTest Selects(Ref<Model> Event::*field, Selector<Model> model)
{
    // The type is tested first, so the field is read from an event that has it. The model is asked
    // for when the event comes, not when the step is built.
    return [=](const ControlEventRef& event) { return Is<Event>(event) && (*As<Event>(event)).*field == model(); };
}
}

bool IsPurchaseOf(const Ref<IEntity>& model, std::string_view vehicleId)
{
    const auto purchase = As<CardPurchase>(model);
    // A model that is no purchase, or a purchase of some other kind of card, gives false. Case is
    // ignored in the id, so "Falcon" matches "falcon".
    const auto card = purchase ? As<VehicleCard>(purchase->Card()) : nullptr;
    return card && EqualsIgnoreCase(card->Vehicle()->Id(), vehicleId);
}

FadeStep VehicleComponentLevelFade()
{
    using View = VehicleComponentMenuButtonView;
    return {TargetOf<View>(&SelectedComponent, &View::GetVehicleComponentLevelBarTooltipTutorialTarget)};
}

FadeStep VehicleLevelFade()
{
    using View = VehicleSaleInfoTopPanelView;
    // `NamesVehicle` makes the step put the selected vehicle's name in place of `#TEXT1#` in its
    // text; the other flag turns the developer trigger off until the step is left.
    return {.Target = TargetOf<View>(&SelectedVehicle, &View::GetVehicleLevelBarTooltipTutorialTarget),
            .NamesVehicle = true,
            .HidesDeveloperTrigger = true};
}

FadeStep VehicleLevelRequirementFade()
{
    using View = ConfirmGoToGarageUpgradesDialogView;
    // The view is found by the mission, while the text still names the selected vehicle.
    return {.Target = TargetOf<View>(&SelectedMission, &View::GetVehicleLevelBarTooltipTutorialTarget), .NamesVehicle = true};
}

FadeStep VehicleLevelBarUpgradeFade()
{
    using View = VehicleSaleInfoLevelBarUpgradeView;
    return {TargetOf<View>(&SelectedVehicle, &View::GetVehicleLevelBarTooltipTutorialTarget)};
}

FadeStep VehicleBrokenRepairItemStorageFade()
{
    using View = VehicleBrokenItemStorageRepairCardView;
    return {TargetOf<View>([] { return CurrentPlayer().Inventory(); }, &View::GetTooltipTutorialTarget)};
}

ButtonStep SpeedUpRepairButtonClick()
{
    using View = VehicleSaleInfoGarageView;
    return {PartOf<View>(&SelectedVehicle, &View::SpeedUpRepairButton), &IsEvent<ShowSpeedUpRepairDialogControlEvent>};
}

ButtonStep VehicleComponentLevelUpButtonClick()
{
    using View = VehicleSaleInfoUpgradeMenuView;
    return {PartOf<View>(&SelectedVehicle, &View::UpgradeSelectedComponentButton),
            &IsEvent<ShowConfirmCategoryUpgradeDialogControlEvent>};
}

ButtonStep ConfirmCategoryUpgradeClick()
{
    using View = ConfirmCategoryUpgradeDialogView;
    return {PartOf<View>(&SelectedComponent, &View::ConfirmButton), &IsEvent<ConfirmCategoryUpgradeButtonClick>};
}

ButtonStep CloseCategoryUpgradeButtonClick()
{
    using View = ConfirmCategoryUpgradeDialogView;
    // The step points at the first close button, but the test below asks how the dialog was
    // hidden, not which button did it.
    return {PartOf<View>(&SelectedComponent, [](const View& view) { return Handle(view.CloseButtons().at(0)); }),
            Hides(DialogType::ConfirmCategoryUpgrade, HideDialogResult::Close)};
}

ButtonStep ConfirmStartMissionButtonClick()
{
    const auto button = []() -> Handle<Ui::IButton> {
        // This dialog is looked up by its abstract view type among the existing views, so no model
        // is needed. While the list is empty the null result makes the step try again; with more
        // than one view, the first is taken.
        const auto views = EntityContainer::Instance().GetViews<AbstractConfirmStartMissionDialogView>();
        return views.empty() ? nullptr : views.front().Lock()->ConfirmButton();
    };
    return {button, Hides(DialogType::ConfirmStartMission, HideDialogResult::Confirm)};
}

ButtonStep MapGoToUpgradesButtonClick()
{
    using View = ConfirmGoToGarageUpgradesDialogView;
    return {PartOf<View>(&SelectedMission, &View::ConfirmButton),
            Hides(DialogType::ConfirmGoToGarageUpgrades, HideDialogResult::Confirm)};
}

ButtonStep BackButtonClick()
{
    // With `ClosesTooltips` off, finishing the step passes the click on without first closing the
    // mission and component tooltips, as it does by default.
    return {.Button = PartOf<PlayerTopPanelView>(&ThePlayer, &PlayerTopPanelView::BackButton),
            .Completes = &IsEvent<BackButtonClickEvent>,
            .ClosesTooltips = false};
}

ButtonStep InMissionRestartButtonClick()
{
    return {.Button = PartOf<HUDWindowView>(&ThePlayer, &HUDWindowView::RestartButton),
            .Completes = &IsEvent<InMissionRestartButtonClickControlEvent>,
            .ClosesTooltips = false};
}

ButtonStep ContinueVehicleBrokenDialogButtonClick()
{
    using View = VehicleBrokenDialogView;
    return {PartOf<View>(&PlayerManager::GetGarage, &View::RepairButton),
            Hides(DialogType::VehicleBroken, HideDialogResult::Confirm)};
}

ButtonStep SelectVehicleComponent(Selector<VehicleComponent> component)
{
    using View = VehicleComponentMenuButtonView;
    // The step calls this after it has found the button and its dialog was accepted, so the
    // component's own view exists by then. A failed try does not scroll.
    const auto scroll = [component] {
        const auto menu = ViewFactory::GetView<VehicleSaleInfoUpgradeMenuView>(component()->Vehicle());
        menu->ShowVehicleComponentMenuButtonView(ViewFactory::GetView<View>(component()));
    };
    return {PartOf<View>(component, &View::SelectButton),
            Selects(&SelectVehicleComponentControlEvent::VehicleComponent, component), scroll};
}

ButtonStep SelectVehicleUpgradeCategory(Selector<VehicleUpgradeCategory> category)
{
    using View = CustomizeVehicleUpgradeCategoryButtonView;
    const auto opens = [category](const ControlEventRef& event) {
        const auto click = As<ShowUpgradesButtonClickEvent>(event);
        // The click carries an upgrade type and not the category itself, so the types are
        // compared.
        return click && click->UpgradeType == category()->GetUpgradeType();
    };
    const auto scroll = [category] {
        const auto menu = ViewFactory::GetView<VehicleSaleInfoCustomizeMenuView>(category()->Vehicle());
        menu->ShowCustomizeVehicleUpgradeCategoryButtonView(ViewFactory::GetView<View>(category()));
    };
    return {PartOf<View>(category, &View::SelectButton), opens, scroll};
}

ButtonStep EnableVehicleUpgrade(Selector<VehicleUpgrade> upgrade)
{
    using View = VehicleUpgradeButtonView;
    return {PartOf<View>(upgrade, &View::EnableButton), Selects(&EnableVehicleUpgradeControlEvent::VehicleUpgrade, upgrade)};
}

ButtonStep SelectVehicleUpgradeColor(Selector<VehicleUpgradeColor> color)
{
    using View = AbstractVehicleSkinColorView;
    return {PartOf<View>(color, &View::SelectButton), Selects(&SelectSkinColorControlEvent::VehicleUpgradeColor, color)};
}

ButtonStep SelectRepairCard(Selector<ItemQuantity> card)
{
    using View = AbstractRepairItemsCardButtonView;
    // The card's view is itself the button. The return type is spelled out because a plain lambda
    // would return by value, and the step needs the view that is on the screen.
    return {PartOf<View>(card, [](View& view) -> Ui::IButton& { return view; }),
            Selects(&SelectRepairCardControlEvent::RepairCard, card)};
}

ButtonStep ConfirmBuyVehicleButtonClick(Selector<CardPurchase> purchase)
{
    using View = ConfirmVehiclePurchaseDialogView;
    return {PartOf<View>(purchase, &View::ConfirmButton), Hides(DialogType::ConfirmVehiclePurchase, HideDialogResult::Confirm)};
}

ButtonStep SelectMissionPack(Selector<IMissionPack> pack)
{
    using View = MissionPackWorldMapMarkerView;
    const auto chooses = [pack](const ControlEventRef& event) {
        if (const auto selection = As<MissionSelectedControlEvent>(event))
        {
            // A finished pack is chosen with no mission, for its earn entry.
            return selection->Mission ? std::ranges::count(pack()->Missions(), selection->Mission) > 0 : pack()->IsSelected();
        }
        const auto purchase = As<ShowConfirmVehiclePurchaseDialogControlEvent>(event);
        // Opening the purchase of the vehicle that the pack requires completes the step too; the
        // purchase of a different vehicle does not.
        return purchase && IsPurchaseOf(purchase->Model, pack()->GetRequiredVehicleId());
    };
    const auto glide = [pack] {
        // Does for the map what scrolling does for the menus: it aims at the pack's position in
        // the world, read when the step opens.
        PlayerView<PauseGameWindowView>()->SetAutoMovingTarget(pack()->GetMissionPackInfo().Position(), false);
    };
    return {PartOf<View>(pack, &View::SelectButton), chooses, glide};
}
}
