/*
 * Runs the garage's main screen: it shows the selected vehicle through cached views, keeps the
 * five buttons' badges and validity current, and turns taps into control events. Model events lead
 * either to a full refresh or to a setter for just the part they affect. Connections to the packs
 * and to the selected vehicle are held apart, because they must be rebuilt when that set or that
 * selection changes. The presenter is also where the garage's dialogs and tutorials are triggered,
 * on state changes, activation, new awards and session updates.
 */
#include "presentation/windows/GarageWindowView.h"

#include "control/FsmInfo.h"
#include "control/events/GameFlowEvents.h"
#include "control/events/MenuEvents.h"
#include "economy/city/City.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/player/awards/IAward.h"
#include "economy/player/store/GameStore.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/base/MainThread.h"
#include "platform/canvas/graphics/Label.h"
#include "presentation/awards/AwardVisualizerViews.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/garage/VehicleSaleInfoCustomizeMenuView.h"
#include "presentation/garage/VehicleSaleInfoGarageView.h"
#include "presentation/garage/VehicleSaleInfoUpgradeMenuView.h"
#include "presentation/objects/VehicleObjectViews.h"
#include "presentation/runtime/ViewCache.h"
#include "presentation/windows/GarageDialogs.h"
#include "presentation/windows/WindowFaces.h"
#include "presentation/windows/WindowPresenter.h"
#include "ui/kit/base/UiTools.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraGarage.h"

namespace Autoryn::Presentation
{
namespace
{
// A count of 0 switches the badge off.
void SetBadge(NotificationButton& button, int count)
{
    button.SetNotificationContent(count != 0, count);
}

class GarageWindowPresenter final : public AbstractWindowPresenter<GarageWindowView>
{
    using AbstractPresenter::AbstractPresenter;

    Garage& GetGarage() const { return *Model()->GetGarage(); }
    City& GetCity() const { return *Model()->GetCity(); }
    Ref<VehicleSaleInfo> SelectedVehicle() const { return GetGarage().SelectedVehicleInfo(); }

    /// The test of both the upgrade and the customise button.
    Ref<ICommandData> CanModifyVehicle() const
    {
        // A broken vehicle can be neither upgraded nor customised. The status is returned as
        // command data so that SetChecks can grey the buttons and Passes can build a warning from
        // the same test.
        return CommandData::GetData(SelectedVehicle()->IsBroken() ? CommandStatus::VehicleIsBroken : CommandStatus::Ok);
    }

    void SubscribeEvents() override
    {
        SubscribeToCity();
        SubscribeToGarage();
        SubscribeToPlayer();
        SubscribeToButtons();

        const FsmInfo& machines = FsmInfo::Instance();
        // Either machine may be the last to come to rest, and the dialog choice does nothing until
        // both are, so both are listened to.
        for (const Ref<State>& state : {machines.GarageNoneViewState, machines.GarageDialogEmptyState})
            Listen(state->OnActivate, [this] { TryShowDesiredDialog(); });
        // No dialog can be chosen while one of these views is open, as the garage is then not at
        // rest. Only the tutorials are tried.
        for (const Ref<State>& state :
             {machines.GarageUpgradesViewState, machines.GarageFastUpgradesViewState, machines.GarageSkinsViewState})
            Listen(state->OnActivate, [this] { TryStartTutorial(); });
    }

    void SubscribeToCity()
    {
        // Rebuilds the pack connections before the badge, so that a newly added pack is heard from
        // now on and a removed one no longer is.
        const auto onPacksChanged = [this] {
            WatchPacks();
            SetViewField([this] { SetStartBadge(); });
        };
        Follow(GetCity().ActiveCityStateSwitched, [this] { SetCarsBadge(); });
        Listen(GetCity().MissionPackAdded, onPacksChanged);
        Listen(GetCity().MissionPackRemoved, onPacksChanged);
        WatchPacks();
    }

    void SubscribeToGarage()
    {
        RefreshOn(GetGarage().Changed);
        // The old vehicle's connections must be replaced as well as the views refreshed; otherwise
        // the badges would go on following the vehicle that was left.
        Listen(GetGarage().VehicleInfoSelectionChanged, [this] {
            WatchSelectedVehicle();
            Refresh();
        });
        Follow(GetGarage().CanStartFreerideChanged, [this] { SetChecks(); });
        Follow(GetGarage().VehicleUnlocked, [this] { SetCarsBadge(); });
        // Any vehicle can change the number on the cars button, not just the selected one, so
        // these connections stay apart from those of WatchSelectedVehicle.
        for (const Ref<VehicleSaleInfo>& vehicle : GetGarage().VehiclesSaleInfos())
            Follow(vehicle->NewCountChanged, [this] { SetCarsBadge(); });
        WatchSelectedVehicle();
    }

    void SubscribeToPlayer()
    {
        // The award's view is added at once, but the choice of a dialog waits until the event is
        // over.
        Listen(Model()->AwardAdded, [this](const Ref<IAward>& award) {
            _awardViews.AddModel(award);
            ScheduleDialogChoice();
        });
        Listen(Model()->AwardRemoved, [this](const Ref<IAward>& award) { _awardViews.RemoveModel(award); });
        Listen(Model()->SessionEnterAfterTimeUpdate, [this] { ScheduleDialogChoice(); });
        Follow(Model()->TutorialCompleted, [this] { TryStartTutorial(); });
        Follow(Model()->GetGameStore()->IsShowedChanged, [this] { SetStoreBadge(); });
    }

    void SubscribeToButtons()
    {
        Listen(View().StoreButton().ButtonClicked, [] { Post<StoreButtonClickEvent>(StoreViewState::Cards); });
        Listen(View().CarsButton().ButtonClicked, [] { Post<CarsButtonClickEvent>(); });
        // The tap is checked again here, so a button shown as invalid still answers, with a
        // warning that gives the reason.
        Listen(View().UpgradeButton().ButtonClicked, [this] {
            if (Passes(CanModifyVehicle(), GarageKeyBuilder::BuildUpgradeButtonKey))
                Post<VehicleComponentsButtonClickEvent>();
        });
        Listen(View().CustomizeButton().ButtonClicked, [this] {
            if (Passes(CanModifyVehicle(), GarageKeyBuilder::BuildCustomizeButtonKey))
                Post<CustomizeButtonClickEvent>();
        });
        Listen(View().StartButton().ButtonClicked, [this] {
            if (Passes(DataOf(GetGarage().CanStartFreeride()), GarageKeyBuilder::BuildStartButtonKey))
                Start();
        });
    }

    // These two sets are filled by hand with Connect rather than through Listen or Follow, so they
    // are cleared by hand too.
    void UnsubscribeEvents() override
    {
        _packConnections.Clear();
        _vehicleConnections.Clear();
    }

    // Clearing first keeps a repeated call from connecting twice to a pack that is still there.
    void WatchPacks()
    {
        _packConnections.Clear();
        for (const Ref<IMissionPack>& pack : GetCity().GetMissionPacks())
            _packConnections += pack->IsShowedChanged.Connect([this] { SetViewField([this] { SetStartBadge(); }); });
    }

    // Replaces the connections of the vehicle selected before. Each event updates only what
    // depends on it: breaking changes the button checks, new items change both vehicle badges, and
    // component levels change the possible upgrade badge.
    void WatchSelectedVehicle()
    {
        const auto setBadges = [this] { SetViewField([this] { SetVehicleBadges(); }); };
        const auto setPossibleUpgradeBadge = [this] { SetViewField([this] { SetPossibleUpgradeBadge(); }); };
        const Ref<VehicleSaleInfo> vehicle = SelectedVehicle();
        _vehicleConnections.Clear();
        _vehicleConnections += vehicle->VehicleBrokenChange.Connect([this] { SetViewField([this] { SetChecks(); }); });
        _vehicleConnections += vehicle->NewCountChanged.Connect(setBadges);
        for (const Ref<VehicleComponent>& component : vehicle->Components())
        {
            // Both levels are watched, as a change in either can alter how many upgrades are
            // possible.
            _vehicleConnections += component->Upgradable().LevelChanged.Connect(setPossibleUpgradeBadge);
            _vehicleConnections += component->Upgradable().PotentialLevelChanged.Connect(setPossibleUpgradeBadge);
        }
    }

    // Places the views first and then brings every check and badge up to date, so a refresh does
    // not depend on which single events were heard before it.
    void SetViewFields() override
    {
        View().SetVehicleObjectGarageView(_vehicleObjectGarageView.View());
        View().SetVehicleSaleInfoGarageView(_vehicleSaleInfoGarageView.View());
        View().SetVehicleSaleInfoUpgradeMenuViews(_vehicleSaleInfoUpgradeMenuView.View());
        View().SetVehicleSaleInfoCustomizeMenuViews(_vehicleSaleInfoCustomizeMenuView.View());
        _awardViews.SetViews();
        SetChecks();
        SetStoreBadge();
        SetCarsBadge();
        SetVehicleBadges();
        SetStartBadge();
    }

    // Sets how the buttons look. The taps repeat the same tests through Passes, so the two must be
    // changed together.
    void SetChecks()
    {
        View().StartButton().SetIsValid(DataOf(GetGarage().CanStartFreeride())->IsOk());
        View().UpgradeButton().SetIsValid(CanModifyVehicle()->IsOk());
        View().CustomizeButton().SetIsValid(CanModifyVehicle()->IsOk());
    }

    // The store has no number to show: the badge is on while the store has not been seen, with a
    // count of 0.
    void SetStoreBadge() { View().StoreButton().SetNotificationContent(!Model()->GetGameStore()->IsShowed(), 0); }
    void SetCarsBadge() { SetBadge(View().CarsButton(), GetGarage().GetNewCarsCount(false)); }

    void SetVehicleBadges()
    {
        SetBadge(View().UpgradeButton(), GetGarage().GetNewUpgradeCount());
        SetBadge(View().CustomizeButton(), GetGarage().GetNewCustomizeCount());
        // Counted apart from the new items, but refreshed with them, so that a change of NewCount
        // updates all three badges.
        SetPossibleUpgradeBadge();
    }

    void SetPossibleUpgradeBadge()
    {
        const int count = GetGarage().GetPossibleUpgradeCount();
        View().SetUpgradePossibleUpgradeActive(count != 0, count);
    }

    // Adds up the new missions of all packs: packs with 2, 0 and 1 give a badge of 3, and no packs
    // at all switch it off.
    void SetStartBadge()
    {
        int count = 0;
        for (const Ref<IMissionPack>& pack : GetCity().GetMissionPacks())
            count += pack->NewCount();
        SetBadge(View().StartButton(), count);
    }

    /// Tells the player why when it does not.
    static bool Passes(const Ref<ICommandData>& check, std::string (*buildKey)(const Ref<ICommandData>&))
    {
        // The key builder runs only on failure, and gets the check itself so that the message can
        // fit the status.
        if (!check->IsOk())
            Post<WarningMessageEvent>(buildKey(check));
        return check->IsOk();
    }

    /// Opens the map. A player who has never tried a mission goes straight into the first one.
    void Start()
    {
        // The mission stays null both for a player who has tried one and when none can be started;
        // in either case, or when the mission has no pack, the map event below is posted instead.
        const Ref<IMission> mission = Model()->IsAttemptAnyMission(VehicleKind::Universal) ? nullptr : FirstStartableMission();
        const Ref<IMissionPack> pack = mission ? PackOf(mission) : nullptr;
        if (!pack)
            return Post<PauseButtonClickEvent>();
        // Pack and mission are selected before the start event is posted, because its handlers may
        // read them right away.
        GetCity().SetSelectedMissionPack(pack);
        FsmInfo::Instance().SelectedMissionState->SetMission(mission);
        Post<StartGameControlEvent>();
    }

    // Takes the first in campaign order whose check passes, or null when there is none.
    Ref<IMission> FirstStartableMission() const
    {
        for (const auto& mission : Model()->GetCampaign()->Missions())
            if (DataOf(mission->CanStart())->IsOk())
                return mission;
        return nullptr;
    }

    // The base class handles the change first. Coming back to the window may find awards or a
    // level gained elsewhere, so the dialog choice is made again.
    void OnIsActiveChanged(bool isActive) override
    {
        AbstractPresenter::OnIsActiveChanged(isActive);
        if (isActive)
            TryShowDesiredDialog();
    }

    /// The choice may pay and remove awards, which must not happen inside the model's own event.
    void ScheduleDialogChoice()
    {
        // The posted call may run after the presenter has been destroyed or taken out of use. The
        // weak reference covers the first case and IsInitialized() the second, and without them
        // the call would work on a dead object or a detached view.
        MainThread::Post([weak = WeakRef<GarageWindowPresenter>(RefOf(this))] {
            if (const auto self = weak.Lock(); self && self->IsInitialized())
                self->TryShowDesiredDialog();
        });
    }

    // The dialog is asked for before the tutorials, so a tutorial request is made with the
    // dialog's event already posted.
    void TryShowDesiredDialog()
    {
        ShowDesiredGarageDialog(*Model());
        TryStartTutorial();
    }

    void TryStartTutorial()
    {
        // Some triggers arrive from state machines that know nothing of this view, so the request
        // is dropped while the presenter cannot set it.
        if (CanSet())
            RequestStartableTutorials(*Model());
    }

    // Each of these four caches asks for SelectedVehicle() through its lambda, so after a change
    // of selection a refresh finds the views for the new vehicle without any further bookkeeping.
    ViewCache<VehicleObjectGarageView> _vehicleObjectGarageView{this, [this] { return SelectedVehicle(); }};
    ViewCache<VehicleSaleInfoGarageView> _vehicleSaleInfoGarageView{this, [this] { return SelectedVehicle(); }};
    ViewCache<VehicleSaleInfoUpgradeMenuView> _vehicleSaleInfoUpgradeMenuView{this, [this] { return SelectedVehicle(); }};
    ViewCache<VehicleSaleInfoCustomizeMenuView> _vehicleSaleInfoCustomizeMenuView{this, [this] { return SelectedVehicle(); }};
    // Holds only awards for an advert, which the dialog choice leaves out of those it hands over.
    // AwardAdded and AwardRemoved pass on awards of every type.
    ViewCacheList<AbstractAwardVisualizerView> _awardViews{this,
                                                           [this] { return AwardsOfType(*Model(), {AwardType::WatchAD}); },
                                                           QueueAwardViews,
                                                           {},
                                                           GetOrCreateAwardVisualizerView};

    // Rebuilt by WatchPacks whenever a pack is added or removed.
    Connections _packConnections;
    // Belongs to the selected vehicle and its components, and is rebuilt on every change of
    // selection.
    Connections _vehicleConnections;
};
}

/// The free part of the screen: a drag there turns the camera round the vehicle.
class GarageOrbitArea final : public Component, public IDragHandler
{
    void OnDrag(PointerEvent& event) override
    {
        // Without a garage camera a drag has no effect.
        if (const auto camera = CameraGarage::Instance())
            camera->OnDrag(event.Delta);
    }
};

AUTORYN_REGISTER(GarageOrbitArea, Component);

AUTORYN_DESCRIBE(GarageWindowView, AbstractWindowView)
{
    using Self = GarageWindowView;
    type.Field("VehicleSaleInfoViewsRoot", &Self::_vehicleSaleInfoViewsRoot);
    type.Field("VehicleSaleInfoUpgradeMenuViewRoot", &Self::_vehicleSaleInfoUpgradeMenuViewRoot);
    type.Field("VehicleSaleInfoCustomizeMenuViewRoot", &Self::_vehicleSaleInfoCustomizeMenuViewRoot);
    type.Field("StoreButton", &Self::_storeButton)
        .Field("CarsButton", &Self::_carsButton)
        .Field("StartButton", &Self::_startButton);
    type.Field("UpgradeButton", &Self::_upgradeButton).Field("CustomizeButton", &Self::_customizeButton);
    type.Field("PossibleUpgradeBadge", &Self::_possibleUpgradeBadge).Field("PossibleUpgradeLabel", &Self::_possibleUpgradeLabel);
}

void GarageWindowView::SetViewState(GarageViewState state)
{
    ShowFace(*this, state);
}

void GarageWindowView::SetVehicleObjectGarageView(const Handle<VehicleObjectGarageView>& view)
{
    UiTools::AddChild(this, view);
    // The camera keeps its old target when there is no view or the view has no vehicle object yet.
    if (const auto camera = CameraGarage::Instance(); camera && view && view->VehicleObject())
        camera->SetTarget(&view->VehicleObject()->GetTransform());
}

void GarageWindowView::SetVehicleSaleInfoGarageView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_vehicleSaleInfoViewsRoot, view);
}

void GarageWindowView::SetVehicleSaleInfoUpgradeMenuViews(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_vehicleSaleInfoUpgradeMenuViewRoot, view);
}

void GarageWindowView::SetVehicleSaleInfoCustomizeMenuViews(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_vehicleSaleInfoCustomizeMenuViewRoot, view);
}

// The label is written even when the badge is hidden, so a count of 0 leaves the text "0" behind
// an inactive badge.
void GarageWindowView::SetUpgradePossibleUpgradeActive(bool active, std::uint64_t count)
{
    UiTools::SetActive(_possibleUpgradeBadge, active);
    _possibleUpgradeLabel->SetText(std::to_string(count));
}

Ref<IPresenter> GarageWindowView::CreatePresenter()
{
    return MakeRef<GarageWindowPresenter>(*this);
}
}
