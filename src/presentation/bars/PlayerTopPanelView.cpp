/*
 * Runs the panel at the top of the screen: it hosts the experience, money and crystal bars and the
 * panel of the selected vehicle, and decides which buttons show and what they carry. Events from
 * the garage, the store, the wheel, the advertisements and the state machines each refresh just
 * the part that depends on them, while `SetViewFields` sets every part. Navigation depends on the
 * whole chain of nested machines, so the presenter keeps one connection per machine and renews
 * those below a machine that changes state. Most presses become posted events; the advertisement
 * button shows a video and then spins the wheel.
 */
#include "presentation/bars/PlayerTopPanelView.h"

#include "control/FsmInfo.h"
#include "control/events/DialogEvents.h"
#include "control/events/MenuEvents.h"
#include "control/machine/FiniteStateMachine.h"
#include "economy/core/GameInfo.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/daily/DailyFortuneWheel.h"
#include "economy/player/Player.h"
#include "economy/player/store/GameStore.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "presentation/bars/ItemBarViews.h"
#include "presentation/bars/VehicleSaleInfoTopPanelView.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "world/engine/services/AdvertisementsManager.h"

namespace Autoryn::Presentation
{
namespace
{
/// The active machines from the given one down, short of the first that shows dialogs.
std::vector<AbstractFiniteStateMachine*> NavigationChain(AbstractFiniteStateMachine* fsm)
{
    const auto isDialog = [](const Ref<State>& state) { return Is<IDialogState>(state); };
    std::vector<AbstractFiniteStateMachine*> chain;
    // A machine is left out if any of its states is a dialog, not just the current one, and the
    // walk ends there. With A holding B and B holding C, where C has a dialog state, the chain is
    // A and B. A null machine gives an empty chain.
    for (; fsm && std::ranges::none_of(fsm->States(), isDialog); fsm = fsm->CurrentState().NestedFsm())
        chain.push_back(fsm);
    return chain;
}

bool GetGarageButtonActive()
{
    return FsmInfo::Instance().GamePauseState->IsActive();
}

// The garage button takes precedence, so the two are never active together. Otherwise one machine
// in the chain that can return is enough, at whatever depth.
bool GetBackButtonActive()
{
    return !GetGarageButtonActive() && std::ranges::any_of(NavigationChain(FsmInfo::Instance().MainFsm.Get()),
                                                           &AbstractFiniteStateMachine::CanProcessReturnSelf);
}

class PlayerTopPanelPresenter final : public AbstractPresenter<Player, PlayerTopPanelView>
{
    using AbstractPresenter::AbstractPresenter;

    Garage& GetGarage() const { return *Model()->GetGarage(); }
    DailyFortuneWheel& Wheel() const { return *Model()->FortuneWheel(); }
    bool GetBankNotificationActive() const { return !Model()->GetGameStore()->IsShowed() && GameInfo::IsInGame(); }

    // While no advertisement is ready the answer is `Error`, whatever the wheel says; only then
    // does the wheel decide. The button's look and the check on a press both use this, so they
    // follow the same rule.
    Ref<ICommandData> GetCanShowAdvertisementCommandData() const
    {
        return AdvertisementsManager::Instance().IsReady() ? DataOf(Wheel().CanSpin())
                                                           : CommandData::GetData(CommandStatus::Error);
    }

    void SubscribeEvents() override
    {
        const auto setBadges = [this] { SetBadges(); };
        const auto setAdvertisement = [this] { SetAdvertisement(); };
        const auto setNavigation = [this] { SetNavigation(); };

        RefreshOn(Model()->Changed);
        Listen(GetGarage().Changed, [this] { UpdateVehicleView(); });
        Listen(GetGarage().VehicleInfoSelectionChanged, [this] { UpdateVehicleView(); });
        // The selection is subscribed to a second time because it affects two parts: the vehicle's
        // panel above and the badges here.
        Follow(GetGarage().VehicleInfoSelectionChanged, setBadges);
        Follow(GetGarage().VehicleUnlocked, setBadges);
        for (const Ref<VehicleSaleInfo>& vehicle : GetGarage().VehiclesSaleInfos())
            Follow(vehicle->NewCountChanged, setBadges);
        Follow(Model()->GetGameStore()->IsShowedChanged, setBadges);
        Follow(GameInfo::GameStatusChanged(), setBadges);

        Follow(Wheel().AvailableCountChanged, setAdvertisement);
        Follow(Wheel().CanSpinChanged, setAdvertisement);
        Follow(AdvertisementsManager::Instance().IsReadyChanged, setAdvertisement);

        Follow(FsmInfo::Instance().GamePauseState->OnActivate, setNavigation);
        Follow(FsmInfo::Instance().GamePauseState->OnDeactivate, setNavigation);
        // Entering or leaving the pause state isn't the only thing that moves the back button; a
        // state change in any machine of the chain can do so too.
        WatchMachines(FsmInfo::Instance().MainFsm.Get());

        Listen(View().BackButton().ButtonClicked, [] { Leave<BackButtonClickEvent>(); });
        Listen(View().GarageButton().ButtonClicked, [] { Leave<GarageButtonClickEvent>(); });
        Listen(View().SettingsButton().ButtonClicked, [] { Post<SettingsButtonClickEvent>(); });
        Listen(View().BankButton().ButtonClicked, [this] {
            // While the notification is on, the store opens at the cards; otherwise it opens at
            // the money.
            Post<StoreButtonClickEvent>(GetBankNotificationActive() ? StoreViewState::Cards : StoreViewState::Money);
        });
        Listen(View().AdvertisementButton().ButtonClicked, [this] { OnAdvertisementsButtonClicked(); });
        Listen(View().AndroidBackButtonClicked, &OnAndroidBackButtonClicked);
    }

    // The machine connections are held in this list and not by the subscriptions above, so they
    // have to be dropped here.
    void UnsubscribeEvents() override { _watchedMachines.clear(); }

    /// Appends the chain from that machine down. When one of them changes state, those below it are replaced.
    void WatchMachines(AbstractFiniteStateMachine* first)
    {
        for (AbstractFiniteStateMachine* fsm : NavigationChain(first))
        {
            // Read before the push, so it counts this machine's own connection too. The main
            // machine at index 0 keeps 1 and the one nested in it keeps 2. When the main machine
            // changes state, the list shrinks to 1 and the machines nested in the new state are
            // appended after it.
            const std::size_t kept = _watchedMachines.size() + 1;
            _watchedMachines.push_back(fsm->AfterStateChanged.Connect([this, kept](const Ref<State>&, const Ref<State>& state) {
                // The connection that is calling this stays in the list; only those of deeper
                // machines, which belonged to the state just left, are removed.
                _watchedMachines.resize(kept);
                // A state without a nested machine passes null, which adds nothing.
                WatchMachines(state->NestedFsm());
                SetViewField([this] { SetNavigation(); });
            }));
        }
    }

    void SetViewFields() override
    {
        View().SetPlayerExperienceBarView(_playerExperienceBarView.View());
        View().SetPlayerMoneyBarView(_playerMoneyBarView.View());
        View().SetPlayerCrystalBarView(_playerCrystalBarView.View());
        SetVehicleView();
        SetAdvertisement();
        SetBadges();
        SetNavigation();
    }

    void OnIsActiveChanged(bool isActive) override
    {
        AbstractPresenter::OnIsActiveChanged(isActive);
        if (isActive)
            SetVehicleView();
    }

    void SetVehicleView() { View().SetVehicleSaleInfoTopPanelView(_vehicleSaleInfoTopPanelView.View()); }

    void UpdateVehicleView()
    {
        // The cache has to be brought up to date first, since `SetVehicleView` takes whatever view
        // it then holds.
        _vehicleSaleInfoTopPanelView.UpdateViewCache();
        SetViewField([this] { SetVehicleView(); });
    }

    void SetAdvertisement()
    {
        View().SetAdvertisementAvailableCount(Wheel().AvailableCount());
        View().SetAdvertisementMaxAvailableCount(Wheel().MaxAvailableCount());
        View().SetCanShowAdvertisement(*GetCanShowAdvertisementCommandData());
    }

    void SetBadges()
    {
        const int garageCount = GetGarage().GetGarageNotificationCount();
        // The badge shows only for a count other than zero. The bank's badge below is a bare mark,
        // with 0 passed as its count.
        View().GarageButton().SetNotificationContent(garageCount != 0, garageCount);
        View().BankButton().SetNotificationContent(GetBankNotificationActive(), 0);
    }

    void SetNavigation()
    {
        const bool garage = GetGarageButtonActive();
        const bool back = GetBackButtonActive();
        View().GarageButton().SetActive(garage);
        View().BackButton().SetActive(back);
        // `GetBackButtonActive` is false whenever the garage button shows, so exactly one of
        // garage, back and settings is active at a time.
        View().SettingsButton().SetActive(!garage && !back);
        View().BankButton().SetActive(false);
    }

    /// An open tooltip would hold the window back.
    template <class Request>
    static void Leave()
    {
        // The tooltips are closed before the request is posted, so that the request finds them
        // already dealt with.
        Post<CloseDialogControlEvent>(DialogType::VehicleComponentMenuTooltip);
        Post<CloseDialogControlEvent>(DialogType::MissionMenuTooltip);
        Post<Request>();
    }

    // Follows the same precedence as the buttons on the screen, so the system's back key does what
    // the visible one would. With neither back nor garage available, it asks whether to quit.
    static void OnAndroidBackButtonClicked()
    {
        if (GetBackButtonActive())
            Leave<BackButtonClickEvent>();
        else if (GetGarageButtonActive())
            Leave<GarageButtonClickEvent>();
        else
            Post<ShowConfirmApplicationQuitDialogControlEvent>();
    }

    void OnAdvertisementsButtonClicked()
    {
        // The warning is built from the same data that refused the press, so its text matches the
        // reason.
        if (const Ref<ICommandData> data = GetCanShowAdvertisementCommandData(); !data->IsOk())
            return Post<WarningMessageEvent>(StoreKeyBuilder::BuildTopPanelWatchAdButtonKey(data));
        // The callback holds the wheel itself and not the presenter, so the spin still happens if
        // the panel has gone by the time the video ends.
        AdvertisementsManager::Instance().ShowRewardedVideo([wheel = Model()->FortuneWheel()] {
            // Asked again because the wheel may have changed while the video ran. A null result
            // means no spin.
            if (const Ref<CommandResult> spin = wheel->CanSpin())
                spin->Execute(false);
        });
    }

    ViewCache<PlayerExperienceBarView> _playerExperienceBarView{this, [this] { return Model(); }};
    ViewCache<PlayerMoneyBarView> _playerMoneyBarView{this, [this] { return Model(); }};
    ViewCache<PlayerCrystalBarView> _playerCrystalBarView{this, [this] { return Model(); }};
    // The getter reads the selection each time it is called, so an update of the cache after a new
    // selection finds the new vehicle.
    ViewCache<VehicleSaleInfoTopPanelView> _vehicleSaleInfoTopPanelView{this,
                                                                        [this] { return GetGarage().SelectedVehicleInfo(); }};
    std::vector<Connection> _watchedMachines; // From the main machine down
};
}

AUTORYN_DESCRIBE(PlayerTopPanelView, AbstractView)
{
    using Self = PlayerTopPanelView;
    type.Field("PlayerExperienceBarViewRoot", &Self::_playerExperienceBarViewRoot);
    type.Field("PlayerMoneyBarViewRoot", &Self::_playerMoneyBarViewRoot);
    type.Field("PlayerCrystalBarViewRoot", &Self::_playerCrystalBarViewRoot);
    type.Field("VehicleSaleInfoTopPanelViewsRoot", &Self::_vehicleSaleInfoTopPanelViewsRoot);
    type.Field("GarageButton", &Self::_garageButton).Field("BackButton", &Self::_backButton);
    type.Field("BankButton", &Self::_bankButton).Field("SettingsButton", &Self::_settingsButton);
    type.Field("AdvertisementButton", &Self::_advertisementButton);
}

void PlayerTopPanelView::SetPlayerExperienceBarView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_playerExperienceBarViewRoot, view);
}

void PlayerTopPanelView::SetPlayerMoneyBarView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_playerMoneyBarViewRoot, view);
}

void PlayerTopPanelView::SetPlayerCrystalBarView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_playerCrystalBarViewRoot, view);
}

void PlayerTopPanelView::SetVehicleSaleInfoTopPanelView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_vehicleSaleInfoTopPanelViewsRoot, view);
}

void PlayerTopPanelView::SetAdvertisementAvailableCount(int count)
{
    // The available count and the maximum set below are two parameters of the same text on the
    // button.
    _advertisementButton->GetLocalizedText()->AddParameter(TextParameters::Num1, count);
}

void PlayerTopPanelView::SetAdvertisementMaxAvailableCount(int count)
{
    _advertisementButton->GetLocalizedText()->AddParameter(TextParameters::Num2, count);
}

void PlayerTopPanelView::SetCanShowAdvertisement(const ICommandData& data)
{
    // The two flags separate three cases. An OK status sets both; `Error`, as when no
    // advertisement is ready, clears both; any other refusal leaves the button prepared but not
    // valid.
    _advertisementButton->SetIsValid(data.IsOk());
    _advertisementButton->SetIsPrepare(data.GetCommandStatus() != CommandStatus::Error);
}

Ref<IPresenter> PlayerTopPanelView::CreatePresenter()
{
    return MakeRef<PlayerTopPanelPresenter>(*this);
}
}
