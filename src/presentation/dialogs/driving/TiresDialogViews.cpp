/*
 * Runs the two dialogs for worn tyres, one during a mission and one before it. A shared presenter
 * shows the price, the countdown, the health bar and the advert button, and calls hooks when the
 * tyres are restored, the pay button is clicked or a video has been watched. Each dialog answers
 * the hooks in its own way: the first closes and lets the drive go on, the second leads back to
 * the mission or starts it. The state of the tyres lives in the player's drift info, so both read
 * it afresh instead of keeping a copy.
 */
#include "presentation/dialogs/driving/TiresDialogViews.h"

#include "economy/core/commands/CommandResult.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/events/SelectionEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/missions/AbstractMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/TextFormatter.h"
#include "platform/base/Describe.h"
#include "presentation/bars/TiresHealthBarViews.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/widgets/RequirementWidgets.h"
#include "world/engine/services/AdvertisementsManager.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(AbstractTiresDialogView, AbstractDialogView)
{
    using Self = AbstractTiresDialogView;
    type.Field("TiresRestoreButton", &Self::_tiresRestoreButton)
        .Field("AdvertisementButton", &Self::_advertisementButton)
        .Field("RemainTimeValueLabel", &Self::_remainTimeValueLabel)
        .Field("RequiredItemConditionWidget", &Self::_requiredItemConditionWidget)
        .Field("PlayerTiresHealthBarViewRoot", &Self::_playerTiresHealthBarViewRoot);
}

AUTORYN_DESCRIBE(TiresBurnedDialogView, AbstractTiresDialogView)
{
    type.Field("BackButton", &TiresBurnedDialogView::_backButton);
}

AUTORYN_DESCRIBE(TiresRestoreDialogView, AbstractTiresDialogView)
{
    type.Field("WaitButton", &TiresRestoreDialogView::_waitButton);
}

namespace
{
// Fetched from the current player with each call, so no reference to the tyres outlives a
// statement.
PlayerDriftInfo& Tires()
{
    return *CurrentPlayer().GetPlayerDriftInfo();
}

template <class TModel, class TView>
class AbstractTiresDialogPresenter : public BackKeyDialogPresenter<TModel, TView>
{
    using Base = BackKeyDialogPresenter<TModel, TView>;

public:
    using Base::Base;

protected:
    // Called when the total repair answers VehicleIsAlreadyRepair, whether the tyres were restored
    // by waiting, by crystals or by an advert.
    virtual void OnTiresAreFine() = 0;
    virtual void OnTiresRestoreButtonClicked() = 0;
    /// The view may be gone.
    virtual void OnAdvertisementWatched() = 0;
    virtual std::string NoAdvertisementKey(const Ref<ICommandData>& data) const = 0;

    void SubscribeEvents() override
    {
        this->Listen(Tires().CanTiresRestoreChanged, [this] { CheckTires(); });
        this->RefreshOn(Tires().CanTiresRestoreChanged, AdvertisementsManager::Instance().IsReadyChanged);
        // The countdown rewrites just its own label; a full refresh would also ask again for the
        // price and the advert.
        this->Follow(Tires().TiresRestoreRemainTimeChanged,
                     [this] { this->View().SetTiresRestoreRemainTime(Tires().TiresRestoreRemainTime()); });
        this->Listen(this->View().TiresRestoreButton().ButtonClicked, [this] { OnTiresRestoreButtonClicked(); });
        this->Listen(this->View().AdvertisementButton().ButtonClicked, [this] { OnAdvertisementButtonClicked(); });
    }

    void SetViewFields() override
    {
        TView& view = this->View();
        // This only greys the button. A click is still answered with the reason why there is no
        // video.
        ShowIsPossible(view.AdvertisementButton(), CheckAdvertisement()->IsOk());
        view.SetCanTiresRestore(DataOf(Tires().CanRestoreTiresTotal()));
        view.SetTiresRestoreRemainTime(Tires().TiresRestoreRemainTime());
        view.SetPlayerTiresHealthBarView(_healthBarView.View());
    }

    // Tyres that were restored before the dialog came up raise no further change, so their state
    // is also asked here and not only in the listener.
    void OnIsActiveChanged(bool isActive) override
    {
        Base::OnIsActiveChanged(isActive);
        CheckTires();
    }

private:
    void CheckTires()
    {
        if (Tires().CanRestoreTiresTotal()->GetCommandStatus() == CommandStatus::VehicleIsAlreadyRepair)
            OnTiresAreFine();
    }

    void OnAdvertisementButtonClicked()
    {
        // Asked again at the click, since a video that was ready at the last refresh may be gone
        // by now.
        if (const Ref<ICommandData> canShow = CheckAdvertisement(); !canShow->IsOk())
        {
            GameEventSystem::Post<WarningMessageEvent>(NoAdvertisementKey(canShow));
            return;
        }

        // Hidden for the video. It is still the machine's dialog, so it has to come back if nothing is gained.
        this->View().SetActive(false);
        // The captured reference keeps the presenter alive until the video ends, which can be
        // after its dialog has gone. Hence the test for a view before it comes back, and the same
        // duty for each OnAdvertisementWatched.
        WatchAdvertisement([self = RefOf(this)] { self->OnAdvertisementWatched(); },
                           [self = RefOf(this)] {
                               if (self->HasView())
                                   self->View().ComeBack();
                           });
    }

    ViewCache<PlayerTiresHealthBarView> _healthBarView{this, [] { return RefOf(&CurrentPlayer()); }};
};

// The dialog during a mission, which must give way when that mission ends under it.
class TiresBurnedDialogPresenter final : public AbstractTiresDialogPresenter<Player, TiresBurnedDialogView>
{
    using AbstractTiresDialogPresenter::AbstractTiresDialogPresenter;

    // Kept from the start, so the listener below belongs to the mission that the dialog opened in.
    // It may be none, and then there is no end to wait for.
    void Initialize() override { _currentMission = RunningMission(); }

    void SubscribeEvents() override
    {
        AbstractTiresDialogPresenter::SubscribeEvents();
        Listen(View().BackButton().ButtonClicked, [] { Post<ShowConfirmGameQuitDialogControlEvent>(RunningMission()); });
        if (_currentMission)
            Listen(_currentMission->MissionFinished,
                   [this](const Ref<IMission>& mission, bool completed) { GiveWayToResult(View(), mission, completed); });
    }

    void OnTiresAreFine() override { Close(); }
    void OnTiresRestoreButtonClicked() override { RepairForCrystals(View(), Tires().CanRestoreTiresTotal()); }
    // Touches the player's tyres and not the view, so it also works after the dialog has gone.
    void OnAdvertisementWatched() override { Tires().RepairForAds(); }
    std::string NoAdvertisementKey(const Ref<ICommandData>& data) const override
    {
        return DialogsKeyBuilder::BuildTiresBurnedWatchAdButtonKey(data);
    }

    Ref<IMission> _currentMission;
};

// The dialog before a mission. Waiting and restored tyres both lead back to the mission's tooltip,
// while paying or watching a video tries to start it.
class TiresRestoreDialogPresenter final : public AbstractTiresDialogPresenter<AbstractMission, TiresRestoreDialogView>
{
    using AbstractTiresDialogPresenter::AbstractTiresDialogPresenter;

    void SubscribeEvents() override
    {
        AbstractTiresDialogPresenter::SubscribeEvents();
        ListenWithBackKey(View().WaitButton(), [this] { ReturnToTooltip(View(), Model()); });
    }

    void OnIsActiveChanged(bool isActive) override
    {
        // Selects the mission before the base class checks the tyres, because that check may
        // already send the player back to the tooltip of this mission.
        if (isActive)
            Post<MissionSelectedControlEvent>(Model(), false);
        AbstractTiresDialogPresenter::OnIsActiveChanged(isActive);
    }

    void OnTiresAreFine() override { ReturnToTooltip(View(), Model()); }
    void OnTiresRestoreButtonClicked() override { PayAndStart(View(), Model(), Tires().CanRestoreTiresTotal()); }
    std::string NoAdvertisementKey(const Ref<ICommandData>& data) const override
    {
        return DialogsKeyBuilder::BuildTiresRestoreWatchAdButtonKey(data);
    }

    void OnAdvertisementWatched() override
    {
        // The repair comes first, since the start depends on what the tyres allow, and the state
        // is saved before the player leaves the map. The mission is captured by itself, so the
        // steps need neither the presenter nor its view.
        const auto repairAndStart = [mission = Model()] {
            Tires().RepairForAds();
            PlayerManager::SavePlayerState();
            TeleportIfCanStart(mission);
        };
        // With a view, the steps are handed to the hiding instead of run at once. A repair under
        // the open dialog could raise the change that calls OnTiresAreFine and returns to the
        // tooltip, against the start.
        if (HasView())
            RequestHide(View(), HideDialogResult::None, repairAndStart);
        else
            repairAndStart();
    }
};
}

void AbstractTiresDialogView::SetCanTiresRestore(const Ref<ICommandData>& data)
{
    ShowPrice(_requiredItemConditionWidget, data);
}

void AbstractTiresDialogView::SetTiresRestoreRemainTime(float seconds)
{
    // A time that is infinite, not a number, zero or negative means no countdown. At 90 the line
    // shows 90 seconds; at infinity it hides, and the formatter gets 0 instead of a value it would
    // have to turn into hours.
    const bool isRunning = std::isfinite(seconds) && seconds > 0.0f;
    // The parent is switched, so the text around the time disappears with it.
    UiTools::SetActive(_remainTimeValueLabel->GetTransform().Parent(), isRunning);
    _remainTimeValueLabel->AddParameter(TextParameters::Text1, TextFormatter::FormatTimeHhMmSs(isRunning ? seconds : 0.0f));
}

void AbstractTiresDialogView::SetPlayerTiresHealthBarView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_playerTiresHealthBarViewRoot, view);
}

Ref<IPresenter> TiresBurnedDialogView::CreatePresenter()
{
    return MakeRef<TiresBurnedDialogPresenter>(*this);
}

Ref<IPresenter> TiresRestoreDialogView::CreatePresenter()
{
    return MakeRef<TiresRestoreDialogPresenter>(*this);
}
}
