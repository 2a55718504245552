/*
 * Drives the screen shown while driving: a presenter listens to the player, the garage, the city,
 * the settings and the dialog state machines, and pushes what changes into the window, which hands
 * it on to its widgets. Input goes the other way: the window raises an event, and the presenter
 * answers by posting a control event. A request for a dialog can be lost while another is up, so
 * the presenter keeps two flags for dialogs still owed and tries again when a dialog state, a
 * mission or the window's activity changes. A click on the settings button takes a longer road,
 * since the window holds it back while an award is being shown.
 */
#include "presentation/hud/HUDWindowView.h"

#include "control/FsmInfo.h"
#include "control/events/DialogEvents.h"
#include "control/events/MenuEvents.h"
#include "control/machine/FiniteStateMachine.h"
#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/awards/IAward.h"
#include "economy/player/tutorials/TutorialType.h"
#include "economy/settings/GameSettings.h"
#include "platform/base/Describe.h"
#include "platform/base/Timers.h"
#include "platform/scene/Scene.h"
#include "presentation/awards/AwardVisualizerViews.h"
#include "presentation/bars/ItemBarViews.h"
#include "presentation/dialogs/tutorial/TutorialDialogViews.h"
#include "presentation/hud/HudDialogs.h"
#include "presentation/hud/VehicleSaleInfoHudView.h"
#include "presentation/missions/CityGameView.h"
#include "presentation/missions/CityMissionInfoView.h"
#include "presentation/objects/VehicleObjectViews.h"
#include "presentation/runtime/ViewCache.h"
#include "presentation/windows/WindowPresenter.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/messages/MessageManager.h"
#include "ui/kit/messages/MessageWidgets.h"
#include "ui/root/controls/SteeringWidgets.h"
#include "ui/root/controls/ThrottleWidgets.h"
#include "ui/root/maps/MiniMapWidget.h"

namespace Autoryn::Presentation
{
namespace
{
// The two parts are switched together, so that the wheel cannot stay usable or visible while the
// throttle is not.
constexpr ControlState BothControls = ControlState::Wheel | ControlState::Accel;

// Empty for a state that is no dialog, such as the one a machine rests in. ControlsState::Under
// reads empty as "nothing is open here".
std::optional<DialogType> DialogOf(const State& state)
{
    const auto* dialog = dynamic_cast<const IDialogState*>(&state);
    return dialog ? std::optional(dialog->GetDialogType()) : std::nullopt;
}

class HUDWindowPresenter final : public AbstractWindowPresenter<HUDWindowView>
{
    using AbstractPresenter::AbstractPresenter;

    // Looked up at each call and not kept, because the selection can change while the window
    // lives.
    Ref<VehicleSaleInfo> SelectedVehicle() const { return Model()->GetGarage()->SelectedVehicleInfo(); }

    // Purchase has to stay in this list: QueueAwards looks for purchases among the views made from
    // it.
    std::vector<Ref<IAward>> GetAwards() const
    {
        using enum AwardType;
        return AwardsOfType(*Model(), {InMissionAward, ParkingAward, CrossroadAward, Purchase});
    }

    /// The points of the drive lie under a dialog with the rest of the driving screen: over the pause they stood bright for
    /// their half second. What a purchase brought, which answers a tap on a dialog, is shown over it.
    void QueueAwards(const std::vector<Handle<AbstractAwardVisualizerView>>& views) const
    {
        // The views are matched to the player's purchases by id. With a purchase of id 7 and a
        // parking award of id 8, view 7 is queued with false and view 8 with true.
        const std::vector<Ref<IAward>> purchases = AwardsOfType(*Model(), {AwardType::Purchase});
        for (const Handle<AbstractAwardVisualizerView>& view : views)
        {
            // An empty handle is tested before its id is read, and counts as no purchase.
            const bool isPurchase =
                view && std::ranges::any_of(purchases, [&](const auto& award) { return award->Id() == view->Id(); });
            QueueAwardView(view, !isPurchase);
        }
    }

    void Initialize() override { HideMissionControls(); }

    void SubscribeEvents() override
    {
        // Loading can put other settings in place of those being watched, so the watch is set up
        // again before the new values are shown.
        Listen(PlayerManager::SettingsLoaded(), [this] {
            WatchSettings();
            SetViewField([this] { SetControlSettings(); });
        });
        WatchSettings();
        SubscribeToPlayer();
        SubscribeToButtons();
        SubscribeToMachines();
    }

    void SubscribeToPlayer()
    {
        RefreshOn(Model()->Changed);
        // Suitcases are asked for at once only when no dialog is in the way. Otherwise they wait
        // for ShowDesiredHudDialog, which looks through the player's awards again.
        Listen(Model()->AwardAdded, [this](const Ref<IAward>& award) {
            _awardViews.AddModel(award);
            if (IsFreeForDialog())
                ConfirmSuitcaseAwards(*Model());
        });
        Listen(Model()->AwardRemoved, [this](const Ref<IAward>& award) { _awardViews.RemoveModel(award); });
        Listen(Model()->GetPlayerDriftInfo()->TiresIsBurnedChange, [this] {
            // The flag is set before the request goes out, because the activation of the dialog's
            // state clears it. The other order could leave a debt behind for a dialog that has
            // already been shown. Tyres that are whole again cancel the debt.
            _isTiresDialogOwed = Model()->GetPlayerDriftInfo()->IsTiresBurned();
            if (_isTiresDialogOwed)
                Post<ShowTiresBurnedDialogControlEvent>(Model());
        });
        Listen(Model()->GetGarage()->VehicleInfoSelectionChanged, [this] { OnVehicleInfoSelectionChanged(); });
        WatchVehicle();
        // Runs at the start as well as at the end, so a mission never inherits the restart button
        // or the handbrake from the one before it.
        Listen(Model()->GetCity()->MissionStarted, [this] { HideMissionControls(); });
        Listen(Model()->GetCity()->MissionFinished, [this] {
            HideMissionControls();
            TryShowDesiredDialog();
        });
    }

    void SubscribeToButtons()
    {
        Listen(View().SettingsButtonClicked, [this] { Post<ShowInGamePauseDialogControlEvent>(Model()); });
        Listen(View().RestartButton().ButtonClicked, [] { Post<InMissionRestartButtonClickControlEvent>(); });
        Listen(View().CameraModeButton().ButtonClicked, [] { Post<ShowCameraSettingsDialogControlEvent>(); });
        Listen(View().AndroidBackButtonClicked, [this] {
            // The back key does what the settings button does, but only while that button is
            // active. It posts directly and so does not wait for awards.
            if (View().SettingsButton().IsActive())
                Post<ShowInGamePauseDialogControlEvent>(Model());
        });
    }

    void SubscribeToMachines()
    {
        const FsmInfo& machines = FsmInfo::Instance();
        WatchDialogs(*machines.GameDialogFsm, _gameDialogActivated);
        WatchDialogs(*machines.GameTutorialDialogFsm, _tutorialDialogActivated);
        // This state and the next are the two that IsFreeForDialog accepts, so entering either is
        // the moment to offer what could not be shown before. A state added there needs a listener
        // here too.
        Listen(machines.GameDialogEmptyState->OnActivate, [this] { TryShowDesiredDialog(); });
        Listen(machines.CameraSettingsDialogState->OnActivate, [this] { TryShowDesiredDialog(); });
        // The debt is paid when the dialog is really up, not when it was asked for, since a
        // request may be dropped.
        Listen(machines.VehicleBrokenDialogState->OnActivate, [this] {
            _isBrokenDialogOwed = false;
            TryStartTutorial();
        });
        Listen(machines.InGameTiresBurnedState->OnActivate, [this] { _isTiresDialogOwed = false; });
    }

    void UnsubscribeEvents() override
    {
        // These connections are kept in fields because they are replaced while the presenter is
        // subscribed, so they are released by hand here.
        _settingsConnections.Clear();
        _vehicleBroken.Disconnect();
        _gameDialogActivated.Disconnect();
        _tutorialDialogActivated.Disconnect();
    }

    void WatchSettings()
    {
        const ControlVehicleSettings& settings = *PlayerManager::Settings()->GetControlVehicleSettings();
        // Connects one handler to each event passed in. Whichever setting changes, all of them are
        // written to the view again.
        const auto watch = [this](const auto&... events) {
            ((_settingsConnections += events.Connect([this] { SetViewField([this] { SetControlSettings(); }); })), ...);
        };
        // Without this, a second call would leave the handlers of the earlier settings connected
        // beside the new ones.
        _settingsConnections.Clear();
        // These six events match the six values that SetControlSettings copies. A setting added to
        // one place needs its counterpart in the other, or it will not show until the next full
        // refresh.
        watch(settings.WheelControlTypeChanged, settings.ThrottleControlTypeChanged, settings.AccelerometerEnabledChanged,
              settings.AccelerometerSensitivityChanged, settings.WheelRotateMaxAngleChanged, settings.FlipControlEnabledChanged);
    }

    void WatchVehicle()
    {
        // The field holds one connection, so a call after a change of selection puts the watch on
        // the new car in place of the old one. As with the tyres, the flag is set before the
        // request is posted.
        _vehicleBroken = SelectedVehicle()->VehicleBrokenChange.Connect([this] {
            _isBrokenDialogOwed = SelectedVehicle()->IsBroken();
            if (_isBrokenDialogOwed)
                Post<ShowVehicleBrokenDialogControlEvent>(Model()->GetGarage());
        });
    }

    /// Keeps `activated` on whichever state of the machine is the current one.
    void WatchDialogs(const AbstractFiniteStateMachine& fsm, Connection& activated)
    {
        // Both the machine and the connection are captured by reference and must outlive the
        // listener. The callers pass machines held by FsmInfo and fields of this presenter.
        const auto watchCurrentState = [this, &fsm, &activated] {
            // Listens for activation and not just for the change of state, because
            // SetControlsState does nothing while the current state is still inactive.
            activated = fsm.CurrentState().OnActivate.Connect([this] { SetViewField([this] { SetControlsState(); }); });
        };
        Listen(fsm.AfterStateChanged, watchCurrentState);
        // The state that is current now was entered before the listener existed, so it has to be
        // picked up by hand.
        watchCurrentState();
    }

    void SetViewFields() override
    {
        View().SetPlayerExperienceBarView(_playerExperienceBarView.View());
        View().SetPlayerMoneyBarView(_playerMoneyBarView.View());
        View().SetPlayerJobMoneyBarView(_playerJobMoneyBarView.View());
        View().SetPlayerCrystalBarView(_playerCrystalBarView.View());
        SetVehicleViews();
        View().SetCityGameView(_cityGameView.View());
        View().SetCityMissionInfoView(_cityMissionInfoView.View());
        // Comes after the mission info view has been added, because flipping the controls searches
        // the children of that view's root. A view added later would keep its old side until the
        // settings are applied again.
        SetControlSettings();
        SetControlsState();
        _awardViews.SetViews();
    }

    void SetControlSettings()
    {
        const ControlVehicleSettings& settings = *PlayerManager::Settings()->GetControlVehicleSettings();
        View().SetWheelControlType(settings.TypeControlWheel());
        View().SetThrottleControlType(settings.TypeControlThrottle());
        View().SetAccelerometrEnabled(settings.AccelerometerEnabled());
        View().SetAccelerometerSensitivity(settings.AccelerometerSensitivity());
        View().SetWheelRotateMaxAngle(settings.WheelRotateMaxAngle());
        View().SetFlipControlEnabled(settings.FlipControlEnabled());
    }

    void SetControlsState()
    {
        const State& game = FsmInfo::Instance().GameDialogFsm->CurrentState();
        const State& tutorial = FsmInfo::Instance().GameTutorialDialogFsm->CurrentState();
        // Between two states a machine may have a current state that is not active yet. The
        // controls then keep their last look, and the activation watched by WatchDialogs brings
        // the call back here.
        if (!game.IsActive() || !tutorial.IsActive())
            return;
        // With the pause dialog open and no tutorial, this gives Enable false, Visible true and
        // VisibleState None: the controls can be seen but not used.
        const ControlsState controls = ControlsState::Under(DialogOf(game), DialogOf(tutorial));
        View().SetControlsEnable(controls.Enable);
        View().SetControlsVisible(controls.Visible);
        View().SetControlsVisibleState(controls.VisibleState);
    }

    void SetVehicleViews()
    {
        View().SetVehicleObjectGameView(_vehicleObjectGameView.View());
        View().SetVehicleSaleInfoHudView(_vehicleSaleInfoHudView.View());
    }

    /// Only a mission's script brings these in.
    void HideMissionControls()
    {
        View().RestartButton().SetActive(false);
        View().SetHandbrakeEnabled(false);
    }

    void OnVehicleInfoSelectionChanged()
    {
        // The debt belonged to the car that was selected before. The tyre debt is left alone,
        // since it is read from the player and not from the car.
        _isBrokenDialogOwed = false;
        WatchVehicle();
        SetViewField([this] {
            // Both caches must move to the new vehicle before SetVehicleViews, which would
            // otherwise attach the views of the old one.
            _vehicleObjectGameView.UpdateViewCache();
            _vehicleSaleInfoHudView.UpdateViewCache();
            SetVehicleViews();
        });
    }

    void OnIsActiveChanged(bool isActive) override
    {
        AbstractPresenter::OnIsActiveChanged(isActive);
        // Requests that came while the window could not take them are made up for here.
        if (isActive)
            TryShowDesiredDialog();
    }

    bool IsFreeForDialog() const
    {
        const FsmInfo& machines = FsmInfo::Instance();
        // The camera settings count as free because the game goes on to other dialogs from them as
        // it does from the empty state.
        return CanSet() && (machines.GameDialogEmptyState->IsActive() || machines.CameraSettingsDialogState->IsActive());
    }

    void TryShowDesiredDialog()
    {
        // An owed dialog goes first, and the dialogs that follow a mission are considered only
        // when nothing is owed. If the way is not free, neither is asked for, and the debts stay.
        if (IsFreeForDialog() && !OfferOwedDialog())
            ShowDesiredHudDialog(*Model());
        // Tried whatever happened above, even while a dialog is open. TryStartTutorial has its own
        // condition.
        TryStartTutorial();
    }

    /// A car that broke, or tyres that burned, while another dialog was up asked for their dialog in vain: the machines
    /// drop what they cannot take. Either is asked for again once the way is free, while the mission still runs.
    bool OfferOwedDialog()
    {
        const FsmMissionState& state = *FsmInfo::Instance().MissionState;
        // A mission that is over gets false, which lets ShowDesiredHudDialog go on to its result.
        if (!state.IsActive() || !state.Mission || state.Mission->GetMissionState() != MissionState::InProgress)
            return false;
        // One dialog is asked for at a time, the broken car first. The flags are not cleared here,
        // so a request that is dropped again is repeated next time. With both owed, the first call
        // asks for the car's dialog, its activation clears that flag, and a later call asks for
        // the tyres'. The present condition is checked as well, so a car mended meanwhile brings
        // up nothing.
        if (_isBrokenDialogOwed && SelectedVehicle()->IsBroken())
            Post<ShowVehicleBrokenDialogControlEvent>(Model()->GetGarage());
        else if (_isTiresDialogOwed && Model()->GetPlayerDriftInfo()->IsTiresBurned())
            Post<ShowTiresBurnedDialogControlEvent>(Model());
        else
            return false;
        // Tells the caller that a request was posted, not that the dialog has appeared.
        return true;
    }

    /// The restart tutorial is for a mission's script to start.
    void TryStartTutorial()
    {
        if (CanSet())
            RequestStartableTutorials(*Model(), TutorialType::InMissionRestartTutorial);
    }

    ViewCache<PlayerHudExperienceBarView> _playerExperienceBarView{this, [this] { return Model(); }};
    // The plain money bar is made first, so that it is the one found by whoever asks for any money bar.
    ViewCache<PlayerHudMoneyBarView> _playerMoneyBarView{this, [this] { return Model(); }};
    ViewCache<PlayerHudJobMoneyBarView> _playerJobMoneyBarView{this, [this] { return Model(); }};
    ViewCache<PlayerHudCrystalBarView> _playerCrystalBarView{this, [this] { return Model(); }};
    // The function asks for the selected vehicle each time it is called, which is what lets
    // UpdateViewCache find the new one after a change.
    ViewCache<VehicleObjectGameView> _vehicleObjectGameView{this, [this] { return SelectedVehicle(); }};
    ViewCache<VehicleSaleInfoHudView> _vehicleSaleInfoHudView{this, [this] { return SelectedVehicle(); }};
    ViewCache<CityGameView> _cityGameView{this, [this] { return Model()->GetCity(); }};
    ViewCache<CityMissionInfoView> _cityMissionInfoView{this, [this] { return Model()->GetCity(); }};
    // The first function lists the awards to show, the next one queues their views, and the last
    // supplies the view for an award. Single awards come in and go out through AwardAdded and
    // AwardRemoved.
    ViewCacheList<AbstractAwardVisualizerView> _awardViews{this,
                                                           [this] { return GetAwards(); },
                                                           [this](const auto& views) { QueueAwards(views); },
                                                           {},
                                                           GetOrCreateAwardVisualizerView};

    // Filled by WatchSettings, which empties it first.
    Connections _settingsConnections;
    Connection _vehicleBroken;
    bool _isBrokenDialogOwed = false; // Until the dialog shows or the car is mended
    // Set when the tyres burn, and cleared when the dialog's state is activated or the tyres are
    // whole again.
    bool _isTiresDialogOwed = false;
    // Moved by WatchDialogs from state to state as its machine changes. The next but one does the
    // same for the tutorial machine.
    Connection _gameDialogActivated;
    Connection _tutorialDialogActivated;
};
}

AUTORYN_DESCRIBE(HUDWindowView, AbstractWindowView)
{
    using Self = HUDWindowView;
    // The names are plain strings tied to member pointers, so renaming a member does not rename
    // its entry.
    type.Field("PlayerExperienceBarViewRoot", &Self::_playerExperienceBarViewRoot);
    type.Field("PlayerMoneyBarViewRoot", &Self::_playerMoneyBarViewRoot);
    type.Field("PlayerJobMoneyBarViewRoot", &Self::_playerJobMoneyBarViewRoot);
    type.Field("PlayerCrystalBarViewRoot", &Self::_playerCrystalBarViewRoot);
    type.Field("VehicleSaleInfoViewRoot", &Self::_vehicleSaleInfoViewRoot).Field("CityGameViewRoot", &Self::_cityGameViewRoot);
    type.Field("CityMissionInfoAwardViewRoot", &Self::_cityMissionInfoAwardViewRoot);
    type.Field("MiniMap", &Self::_miniMap).Field("Control", &Self::_control);
    type.Field("SettingsButton", &Self::_settingsButton).Field("RestartButton", &Self::_restartButton);
    type.Field("CameraModeButton", &Self::_cameraModeButton).Field("MirroredParts", &Self::_mirroredParts);
}

void HUDWindowView::SetFlipControlEnabled(bool flip)
{
    _control->SetFlipControlEnabled(flip);
    for (const Handle<IFlipableWidget>& widget : _mirroredParts)
        widget->SetFlipHorizontal(flip);
    // This root is searched at each call, because its content is added while the program runs and
    // cannot be listed beforehand like the mirrored parts.
    UiTools::ForEachComponentInChildren<IFlipableWidget>(*_cityMissionInfoAwardViewRoot,
                                                         [flip](IFlipableWidget& widget) { widget.SetFlipHorizontal(flip); });
    _miniMap->SetFlipControlEnabled(flip);
}

void HUDWindowView::SetControlsEnable(bool enable)
{
    if (enable)
        _control->EnableControlPart(BothControls);
    else
        _control->DisableControlPart(BothControls);
}

void HUDWindowView::SetControlsVisible(bool visible)
{
    _control->SetVisibleControlPart(BothControls, visible);
    // Hides the whole root, so a vehicle view attached while the controls are hidden stays hidden
    // too.
    UiTools::SetActive(_vehicleSaleInfoViewRoot, visible);
}

void HUDWindowView::SetPlayerExperienceBarView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_playerExperienceBarViewRoot, view);
}

void HUDWindowView::SetPlayerMoneyBarView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_playerMoneyBarViewRoot, view);
}

void HUDWindowView::SetPlayerJobMoneyBarView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_playerJobMoneyBarViewRoot, view);
}

void HUDWindowView::SetPlayerCrystalBarView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_playerCrystalBarViewRoot, view);
}

void HUDWindowView::SetVehicleObjectGameView(const Handle<AbstractView>& view)
{
    // Goes under the window itself, where the other views each have a root of their own.
    UiTools::AddChild(this, view);
}

void HUDWindowView::SetVehicleSaleInfoHudView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_vehicleSaleInfoViewRoot, view);
}

void HUDWindowView::SetCityGameView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_cityGameViewRoot, view);
}

void HUDWindowView::SetCityMissionInfoView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_cityMissionInfoAwardViewRoot, view);
}

IMissionHud::TutorialTargets HUDWindowView::GetWheelControlTooltipTutorialTargets() const
{
    return _control->WheelControl()->GetTooltipTutorialTargets();
}

IMissionHud::TutorialTargets HUDWindowView::GetThrottleControlTooltipTutorialTargets() const
{
    return _control->ThrottleControl()->GetTooltipTutorialTargets();
}

IMissionHud::TutorialTargets HUDWindowView::GetHandbrakeControlTooltipTutorialTargets() const
{
    // The handbrake has no widget of its own here: the throttle's widget supplies its targets.
    return _control->ThrottleControl()->GetHandbrakeTooltipTutorialTargets();
}

IMissionHud::TutorialTarget HUDWindowView::GetMiniMapTooltipTutorialTarget() const
{
    return _miniMap->GetTooltipTutorialTarget();
}

bool HUDWindowView::IsInstructorSpeaking() const
{
    const Scene& scene = Scene::Instance();
    // Passes over empty handles as well as windows that exist but are inactive or disabled.
    const auto isUp = [](const auto& window) { return window && window->IsActiveAndEnabled(); };
    // The second search of the scene is made only if the first finds no window that is up.
    return std::ranges::any_of(scene.FindComponents<MessageTutorialDialogView>(), isUp) ||
           std::ranges::any_of(scene.FindComponents<CharacterDialogWindow>(), isUp);
}

Ref<IPresenter> HUDWindowView::CreatePresenter()
{
    return MakeRef<HUDWindowPresenter>(*this);
}

void HUDWindowView::InitializePresenter()
{
    // Registered before the base sets up the presenter, so that whatever runs during the setup
    // already finds this window as the current HUD.
    IMissionHud::SetCurrent(this);
    AbstractWindowView::InitializePresenter();
}

void HUDWindowView::OnEnabled()
{
    AbstractWindowView::OnEnabled();
    // This runs at each enabling, so the connection is kept with those of the enabled period. A
    // handler left from an earlier one would raise the pause twice for one click.
    _whileEnabled += _settingsButton->ButtonClicked.Connect(this, &HUDWindowView::OnSettingsButtonClick);
}

void HUDWindowView::OnSettingsButtonClick()
{
    if (!MessageManager::Instance().HasAwardUnderWay())
        return SettingsButtonClicked.Raise();

    // Clicks are counted, not merged. A further click during the same award raises the count and
    // replaces the watch, and the new watch answers for the earlier clicks too.
    ++_waitingPauseRequests;
    _awardWatch = Timers::EveryFrame([this] {
        if (MessageManager::Instance().HasAwardUnderWay())
            return;
        // Two clicks during an award make the count go 2, 1, 0 and raise the event twice, in the
        // first frame that finds no award under way.
        for (; _waitingPauseRequests > 0; --_waitingPauseRequests)
            SettingsButtonClicked.Raise();
        _awardWatch.Disconnect();
    });
}

void HUDWindowView::PauseUnlessPaused()
{
    // Does not wait for awards as a click does. The check keeps a game that is already paused from
    // being asked to pause again.
    if (!GameInfo::IsGamePaused())
        SettingsButtonClicked.Raise();
}
}
