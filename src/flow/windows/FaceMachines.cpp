/*
 * Builds the inner state machines of the garage and settings windows, where a state stands for one
 * face of its window. Entering a state sets that face on the window's view, and button events move
 * between the states. The customize states also pick a page of the customize menu, show the
 * upgrade list of one type and pass that type to the garage camera. The garage states share one
 * dialog machine through FsmInfo, so CreateGarageViewFsm has to run before
 * CreateGarageUpgradesViewFsm, which reads it from there.
 */
#include "control/WindowType.h"
#include "control/events/MenuEvents.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "flow/FsmHelper.h"
#include "flow/Screens.h"
#include "presentation/garage/VehicleSaleInfoCustomizeMenuView.h"
#include "presentation/garage/VehicleSaleInfoUpgradeMenuView.h"
#include "presentation/garage/VehicleUpgradeCategoryListView.h"
#include "presentation/settings/SettingsWindowView.h"
#include "presentation/windows/GarageWindowView.h"
#include "world/vehicles/camera/CameraGarage.h"

namespace Autoryn::Flow
{
using namespace Control;
using namespace Economy;
using namespace Presentation;
using Ui::ViewFactory;

namespace
{
/// Has a window show one of its faces.
template <class View, class Face>
class FaceState : public State
{
public:
    FaceState(Face face, Return canProcessReturn, Machine dialogs) : State(canProcessReturn, std::move(dialogs)), _face(face) {}

protected:
    void DoActivate() override
    {
        // With no view the face is not set, yet the state still becomes active.
        if (const auto view = PlayerView<View>())
            view->SetViewState(_face);
        State::DoActivate();
    }
    std::string GetStateName() const override { return ": " + EnumName(_face); }

private:
    Face _face;
};

// Classes rather than aliases, so that the machine's log names them.
class FsmGarageViewState : public FaceState<GarageWindowView, GarageViewState>
{
public:
    using FaceState::FaceState;
};

class FsmSettingsViewState final : public FaceState<SettingsWindowView, SettingsWindowViewState>
{
public:
    using FaceState::FaceState;
};

// Looks the menu up on each call, for the vehicle selected at that moment, so no caller holds on
// to the menu of a vehicle chosen earlier. The view is created if there is none yet.
Handle<VehicleSaleInfoCustomizeMenuView> CustomizeMenu()
{
    return ViewFactory::GetOrCreateView<VehicleSaleInfoCustomizeMenuView>(SelectedVehicle());
}

/// Visits the lists of upgrades that exist, each with its type.
template <class Visit>
void ForEachUpgradeList(Visit visit)
{
    for (const Ref<VehicleUpgradeCategory>& category : SelectedVehicle()->UpgrageCategories())
    {
        const UpgradeType type = category->GetUpgradeType();
        // Generic because the two branches below hand over lists of different types; the visitor
        // has to accept both, which is why the callers take the list as auto&. A category whose
        // list has no view yet is passed over, not given one.
        const auto visitExisting = [&](const auto& list) {
            if (list)
                visit(*list, type);
        };
        if (type == UpgradeType::Skin)
            visitExisting(ViewFactory::GetView<VehicleUpgradeCategorySkinListView>(category));
        else
            visitExisting(ViewFactory::GetView<VehicleUpgradeCategoryListView>(category));
    }
}

// One page of the customize menu, with the garage window on its Customize face. Both pages use
// this class, but only EnableUpgrade touches the upgrade lists and the camera.
class FsmCustomizeMenuViewState final : public FsmGarageViewState
{
public:
    FsmCustomizeMenuViewState(CustomizeMenuViewState page, Machine dialogs)
        : FsmGarageViewState(GarageViewState::Customize, Return::Yes, std::move(dialogs)), _page(page)
    {
    }

    // DoActivate reads this, so it has to be set before the state is entered. Leaving the state
    // does not clear it.
    UpgradeType ShownType = UpgradeType::None; // On the page that lists upgrades

private:
    void DoActivate() override
    {
        // The menu is put on its page before the window turns to the Customize face.
        CustomizeMenu()->SetViewState(_page);
        FsmGarageViewState::DoActivate();
        ShowUpgrades(ShownType);
    }

    void DoDeactivate() override
    {
        FsmGarageViewState::DoDeactivate();
        // None matches no list of a real upgrade type, so those lists are all hidden, and the
        // camera is given None as well.
        ShowUpgrades(UpgradeType::None);
    }

    void ShowUpgrades(UpgradeType shown) const
    {
        if (_page != CustomizeMenuViewState::EnableUpgrade)
            return;
        // With Skin, for example, the skin list is made active, the lists of the other types
        // inactive, and the camera is given Skin.
        ForEachUpgradeList([shown](auto& list, UpgradeType type) { list.SetActive(type == shown); });
        World::CameraGarage::Instance()->SetUpgradeType(shown);
    }

    // Adds the page, since both customize states have the same face and would otherwise read
    // alike.
    std::string GetStateName() const override { return FsmGarageViewState::GetStateName() + ": " + EnumName(_page); }

    CustomizeMenuViewState _page;
};

// Shared by the full garage and the one entered from the map, so that both choose a component in
// the same way.
void SelectComponent(const SelectVehicleComponentControlEvent& event)
{
    SelectedVehicle()->SetSelectedComponent(event.VehicleComponent);
}
}

Machine CreateGarageViewFsm()
{
    FsmInfo& info = FsmInfo::Instance();
    // All four states below are given this one dialog machine, and FsmInfo keeps it for the garage
    // that is entered from the map.
    const Machine dialogs = info.GarageDialogFsm = CreateGarageDialogFsm();

    const Machine fsm = MakeRef<AbstractFiniteStateMachine>();
    State& vehicle = fsm->AddState<FsmGarageViewState>(GarageViewState::None, Return::Yes, dialogs);
    State& components = fsm->AddState<FsmGarageViewState>(GarageViewState::Upgrade, Return::Yes, dialogs);
    State& types = fsm->AddState<FsmCustomizeMenuViewState>(CustomizeMenuViewState::UpgradeType, dialogs);
    auto& upgrades = fsm->AddState<FsmCustomizeMenuViewState>(CustomizeMenuViewState::EnableUpgrade, dialogs);
    // Published so that code outside this function can refer to the single faces.
    info.GarageNoneViewState = RefOf(&vehicle);
    info.GarageUpgradesViewState = RefOf(&components);
    info.GarageSkinsViewState = RefOf(&types);
    info.GarageCategoriesViewState = RefOf(&upgrades);

    fsm->On<VehicleComponentsButtonClickEvent>(vehicle, components).Then([] {
        ViewFactory::GetOrCreateView<VehicleSaleInfoUpgradeMenuView>(SelectedVehicle())->ResetUpgradeMenuScroll();
    });
    fsm->On<SelectVehicleComponentControlEvent>(components, components).Do(&SelectComponent);
    // The selection is cleared on the way back, so the plain vehicle face has no component
    // selected.
    fsm->On<BackButtonClickEvent>(components, vehicle).Do([] { SelectedVehicle()->SetSelectedComponent(nullptr); });

    fsm->On<CustomizeButtonClickEvent>(vehicle, types).Then([] { CustomizeMenu()->ResetUpgradeMenuScroll(); });
    fsm->On<BackButtonClickEvent>(types, vehicle);

    // The type is stored by Do because the activation of upgrades needs it to choose the list. The
    // scroll is reset by Then, and only for the list of that type; the other lists keep their
    // position.
    fsm->On<ShowUpgradesButtonClickEvent>(types, upgrades)
        .Do([&upgrades](const ShowUpgradesButtonClickEvent& event) { upgrades.ShownType = event.UpgradeType; })
        .Then([&upgrades] {
            ForEachUpgradeList([&](auto& list, UpgradeType type) {
                if (type == upgrades.ShownType)
                    list.ResetScroll();
            });
        });
    fsm->On<SelectSkinColorControlEvent>(upgrades, upgrades).Do([](const SelectSkinColorControlEvent& event) {
        // The event carries only the colour, so the skin to change is found through it.
        event.VehicleUpgradeColor->GetVehicleSkin()->SetSelectedColor(event.VehicleUpgradeColor);
    });
    // Stays on the same page: the upgrade is marked as showed and enabled while its list remains
    // open.
    fsm->On<EnableVehicleUpgradeControlEvent>(upgrades, upgrades).Do([](const EnableVehicleUpgradeControlEvent& event) {
        event.VehicleUpgrade->SetIsShowed(true);
        event.VehicleUpgrade->SetIsEnabled(true);
    });
    // Back climbs one level at a time: from the upgrades to their types, and from there to the
    // vehicle.
    fsm->On<BackButtonClickEvent>(upgrades, types);

    fsm->SetCurrentState(vehicle);
    return fsm;
}

// The garage for a visit from the map has the component face alone. There is no Back transition
// here; the window machine that holds this one takes Back to the map.
Machine CreateGarageUpgradesViewFsm()
{
    FsmInfo& info = FsmInfo::Instance();
    const Machine fsm = MakeRef<AbstractFiniteStateMachine>();
    // Needs the dialog machine that CreateGarageViewFsm has stored.
    State& components = fsm->AddState<FsmGarageViewState>(GarageViewState::Upgrade, Return::No, info.GarageDialogFsm);
    info.GarageFastUpgradesViewState = RefOf(&components);
    fsm->On<SelectVehicleComponentControlEvent>(components, components).Do(&SelectComponent);
    fsm->SetCurrentState(components);
    return fsm;
}

// Settings in the menu open on the general page, with the controls one step further in.
Machine CreateSettingsViewFsm()
{
    const Machine dialogs = CreateSettingsDialogFsm();
    const Machine fsm = MakeRef<AbstractFiniteStateMachine>();
    State& general = fsm->AddState<FsmSettingsViewState>(SettingsWindowViewState::None, Return::Yes, dialogs);
    State& controls = fsm->AddState<FsmSettingsViewState>(SettingsWindowViewState::Control, Return::Yes, dialogs);
    fsm->SetCurrentState(general);
    fsm->On<ControlSettingsButtonClickEvent>(general, controls);
    fsm->On<BackButtonClickEvent>(controls, general);
    return fsm;
}

// Settings during play consist of the controls page alone, so Back is left to the window machine,
// which returns to the HUD.
Machine CreateGameSettingsViewFsm()
{
    const Machine fsm = MakeRef<AbstractFiniteStateMachine>();
    fsm->SetCurrentState(
        fsm->AddState<FsmSettingsViewState>(SettingsWindowViewState::Control, Return::No, CreateSettingsDialogFsm()));
    return fsm;
}
}
