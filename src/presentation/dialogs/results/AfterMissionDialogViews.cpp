/*
 * Runs the dialogs that follow a mission and decides where the player goes from each: into a next
 * or repeated mission, to the map, or to the menu. A presenter fills its view from the model and,
 * on confirming or leaving, posts game flow events; the mission to drive is handed over through
 * `MissionSelection` and a teleport event. Those ways out report the old mission finished before
 * anything else is posted, while the pack dialog posts nothing and calls `Complete` on its model.
 * The next and restart dialogs share one presenter template, which tells them apart by the type of
 * the view.
 */
#include "presentation/dialogs/results/AfterMissionDialogViews.h"

#include "control/FsmInfo.h"
#include "control/events/GameFlowEvents.h"
#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/MissionPack.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Describe.h"
#include "platform/canvas/Theme.h"
#include "platform/canvas/graphics/Image.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/dialogs/common/EmbeddedViews.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/controls/SimpleButton.h"
#include "world/missionlogic/LevelLogic.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(AbstractDriveOnDialogView, AbstractConfirmDialogView)
{
    using Self = AbstractDriveOnDialogView;
    type.Field("MapButton", &Self::_mapButton)
        .Field("BackButton", &Self::_backButton)
        .Field("JobMissionElementProgressViewRoot", &Self::_jobMissionElementProgressViewRoot);
}

AUTORYN_DESCRIBE(ConfirmMissionNextDialogView, AbstractDriveOnDialogView)
{
    type.Field("StoryText", &ConfirmMissionNextDialogView::_storyText);
}
AUTORYN_DESCRIBE(ConfirmMissionRestartDialogView, AbstractDriveOnDialogView)
{
    type.Field("StoryText", &ConfirmMissionRestartDialogView::_storyText)
        .Field("StoryIcon", &ConfirmMissionRestartDialogView::_storyIcon);
}
AUTORYN_REGISTER(GameFinishDialogView, AbstractConfirmDialogView);

AUTORYN_DESCRIBE(MissionPackCompleteDialogView, AbstractConfirmDialogView)
{
    using Self = MissionPackCompleteDialogView;
    type.Field("TitleText", &Self::_titleText).Field("DescriptionText", &Self::_descriptionText);
}

namespace
{
// Chooses by the kind of mission that ended: a campaign mission is reused as the same object, one
// from a pack is recreated by that pack, and one without a pack gives way to the player's job
// mission. Callers test the result for null before they teleport.
Ref<IMission> GetMissionToRepeat(const Ref<IMission>& ended)
{
    if (Is<ICampaignMission>(ended))
        return ended;
    const Ref<IMissionPack> pack = PackOf(ended);
    return pack ? pack->RecreateMission(ended) : CurrentPlayer().GetJobMission(true);
}

// The selection is set before the event goes out, so that whoever handles the teleport finds the
// same mission selected as the event carries.
void SelectAndTeleport(const Ref<IMission>& mission)
{
    MissionSelection::Instance().SetMission(mission);
    GameEventSystem::Post<TeleportToMissionControlEvent>(SelectedVehicle(), mission);
}

/// A job leads back to the menu's default window, a mission to the map.
void LeaveGame(bool isJob)
{
    if (isJob)
        GameEventSystem::Post<GameJobFinishedControlEvent>();
    else
        GameEventSystem::Post<GameFinishedControlEvent>();
}

template <class TView>
class DriveOnDialogPresenter : public AbstractConfirmDialogPresenter<IFreerideMission, TView>
{
    using Base = AbstractConfirmDialogPresenter<IFreerideMission, TView>;
    // Fixed for each view type. The tests on it below are plain conditions, so both of their arms
    // must still compile for both views.
    static constexpr bool IsNextMission = std::is_same_v<TView, ConfirmMissionNextDialogView>;

public:
    using Base::Base;

protected:
    // Both buttons hide the dialog and leave from the callback of the hide. The callbacks capture
    // nothing and `Leave` is static, so leaving does not depend on this presenter still being
    // there. Each button can pass a fixed flag because `SetViewFields` shows the back button for a
    // job only, and the map button otherwise.
    void SubscribeEvents() override
    {
        Base::SubscribeEvents();
        this->RefreshOn(CurrentPlayer().JobMoneyCounterChanged);
        this->Listen(this->View().BackButton().ButtonClicked,
                     [this] { RequestHide(this->View(), HideDialogResult::None, [] { Leave(true); }); });
        this->Listen(this->View().MapButton().ButtonClicked,
                     [this] { RequestHide(this->View(), HideDialogResult::None, [] { Leave(false); }); });
    }

    void SetViewFields() override
    {
        this->View().BackButton().SetActive(IsJob(this->Model()));
        this->View().MapButton().SetActive(!IsJob(this->Model()));
        this->View().SetJobMissionElementProgressView(_jobProgressView.View());
    }

private:
    // Reports the mission finished before the game is left, so a caller must not have posted that
    // event already.
    static void Leave(bool isJob)
    {
        GameEventSystem::Post<MissionFinishedControlEvent>();
        LeaveGame(isJob);
    }

    void CloseButtonClicked() override { Leave(IsJob(this->Model())); }

    void ConfirmButtonClicked() override
    {
        // Only the next dialog can go this way. It has to return before the post below, since
        // `Leave` posts the same event and it would go out twice. The flag is set first, so that
        // it already stands when the leaving events are handled.
        if (IsNextMission && IsNextMissionWaiting(this->Model()))
        {
            FsmInfo::Instance().OpensMapOnWhatTheMissionNeeds = true;
            return Leave(false);
        }
        GameEventSystem::Post<MissionFinishedControlEvent>();
        const Ref<IMission> mission = IsNextMission ? GetNextMission(this->Model()) : GetMissionToRepeat(this->Model());
        // `LeaveGame` and not `Leave`, because the mission has been reported finished a few steps
        // earlier.
        if (!mission)
            return LeaveGame(IsJob(this->Model()));
        // The second argument is true for a next mission and false for a repeated one.
        GameEventSystem::Post<GameCanRestartControlEvent>(true, IsNextMission);
        SelectAndTeleport(mission);
    }

    JobProgressViewCache _jobProgressView{this};
};

class ConfirmMissionNextDialogPresenter final : public DriveOnDialogPresenter<ConfirmMissionNextDialogView>
{
    using DriveOnDialogPresenter::DriveOnDialogPresenter;

    // The number on the map button comes from the garage, so changes there must refresh the dialog
    // as well. The sale infos are followed one by one, for the vehicles listed at this moment.
    void SubscribeEvents() override
    {
        DriveOnDialogPresenter::SubscribeEvents();
        const Garage& garage = *CurrentPlayer().GetGarage();
        RefreshOn(garage.VehicleInfoSelectionChanged, garage.VehicleUnlocked, GameInfo::GameStatusChanged());
        for (const Ref<VehicleSaleInfo>& vehicle : garage.VehiclesSaleInfos())
            RefreshOn(vehicle->NewCountChanged);
    }

    void SetViewFields() override
    {
        DriveOnDialogPresenter::SetViewFields();
        View().SetMapNotificationCount(CurrentPlayer().GetGarage()->GetGarageNotificationCount());
        View().SetNextStory(IsNextMissionWaiting(Model()), IsJob(Model()));
    }
};

class GameFinishDialogPresenter final : public SelfConfirmingDialogPresenter<Player>
{
    using SelfConfirmingDialogPresenter::SelfConfirmingDialogPresenter;

    // The running mission is taken before the finish event is posted, because the repeat is worked
    // out from it and it may no longer be the running one afterwards. `LeaveGame` comes last in
    // either case, after the teleport if there is a mission to repeat.
    void ConfirmButtonClicked() override
    {
        const Ref<IMission> ended = RunningMission();
        Post<MissionFinishedControlEvent>();
        const Ref<IMission> mission = GetMissionToRepeat(ended);
        if (mission)
            SelectAndTeleport(mission);
        LeaveGame(IsJob(mission));
    }
};

class MissionPackCompleteDialogPresenter final : public AbstractConfirmDialogPresenter<MissionPack, MissionPackCompleteDialogView>
{
    using AbstractConfirmDialogPresenter::AbstractConfirmDialogPresenter;

    void SetViewFields() override { View().SetRequiredVehicleId(Model()->GetRequiredVehicleId()); }
    void ConfirmButtonClicked() override { Model()->Complete(); }
};
}

void AbstractDriveOnDialogView::SetJobMissionElementProgressView(const Handle<AbstractView>& view)
{
    FillSlot(_jobMissionElementProgressViewRoot, view);
}

Ref<IPresenter> ConfirmMissionNextDialogView::CreatePresenter()
{
    return MakeRef<ConfirmMissionNextDialogPresenter>(*this);
}

// The cast is to a reference, so a map button of another type throws `std::bad_cast` here. The
// count must not be negative: converted to unsigned, -1 would become a huge number.
void ConfirmMissionNextDialogView::SetMapNotificationCount(int count)
{
    dynamic_cast<NotificationButton&>(MapButton()).SetNotificationContent(count != 0, static_cast<std::uint64_t>(count));
}

class ConfirmMissionRestartDialogPresenter final : public DriveOnDialogPresenter<ConfirmMissionRestartDialogView>
{
    using DriveOnDialogPresenter::DriveOnDialogPresenter;

    void SetViewFields() override
    {
        DriveOnDialogPresenter::SetViewFields();
        const bool failed = Model()->GetMissionState() != MissionState::Finished;
        const bool ranOut = failed && RanOutOfTime(*Model());
        // A campaign mission keeps its limits in its script, whose losing state says why as it begins.
        const Handle<World::LevelLogic> logic = World::LevelLogic::Current();
        // The script is asked only about a failed campaign mission whose own time limits do not
        // explain the failure, and only while there is a level to ask.
        const std::string reason = failed && !ranOut && logic && Is<ICampaignMission>(Model()) ? logic->FailReason() : "";
        // A script that answers `mission.tooLate` ends as (true, ""), the same as an expired
        // limit. Another key K is passed as (false, K), and no reason at all as (false, "").
        View().SetFailure(ranOut || reason == TooLateKey, reason == TooLateKey ? "" : reason);
    }

    static constexpr const char* TooLateKey = "mission.tooLate";

    /// A job's time may be kept by one of its steps.
    static bool RanOutOfTime(const IMission& mission)
    {
        // A limit of 0 counts as no limit, whatever time remains. A limit of 60 with 0 left is
        // true at once; a job without a limit of its own goes on to its steps, and a step that has
        // steps itself is searched in the same way.
        if (mission.TimeLimit() > 0.0f && mission.RemainTime() <= 0.0f)
            return true;
        const auto* steps = dynamic_cast<const ComplexMission*>(&mission);
        return steps && std::ranges::any_of(steps->Missions(), [](const Ref<IMission>& step) { return RanOutOfTime(*step); });
    }
};

// Waiting outranks the job: with both flags true the waiting text shows. The confirm button tests
// in the same order.
void ConfirmMissionNextDialogView::SetNextStory(bool waiting, bool isJob) const
{
    _storyText->SetSourceString(waiting ? "&dialogs.next.waits&" : isJob ? "&dialogs.next.job&" : "&dialogs.next.text&");
}

void ConfirmMissionRestartDialogView::SetFailure(bool ranOut, const std::string& reasonKey) const
{
    if (ranOut || reasonKey.empty())
        _storyText->SetSourceString(ranOut ? "&dialogs.retry.timeRanOut&" : "&dialogs.retry.text&");
    else
    {
        // The reason is put between ampersands like the source strings here, so K is passed as
        // "&K&", a key to look up and not words to show.
        _storyText->SetSourceString("&dialogs.retry.because&");
        _storyText->AddParameter(TextParameters::Text1, "&" + reasonKey + "&");
    }
    // The green flag of the other endings would read as a success.
    if (_storyIcon)
    {
        _storyIcon->SetSpriteName(ranOut ? "icon_clock" : "icon_flag");
        _storyIcon->SetColor(Theme::Current().ColorOf(ranOut ? "lightBlue" : "green"));
    }
}

Ref<IPresenter> ConfirmMissionRestartDialogView::CreatePresenter()
{
    return MakeRef<ConfirmMissionRestartDialogPresenter>(*this);
}

Ref<IPresenter> GameFinishDialogView::CreatePresenter()
{
    return MakeRef<GameFinishDialogPresenter>(*this);
}

Ref<IPresenter> MissionPackCompleteDialogView::CreatePresenter()
{
    return MakeRef<MissionPackCompleteDialogPresenter>(*this);
}

// The dialog's own id serves as the id of the pack in the title.
void MissionPackCompleteDialogView::SetRequiredVehicleId(const std::string& vehicleId)
{
    _titleText->AddParameter(TextParameters::Text1, PlayerKeyBuilder::BuildMissionPackNameKey(Id()));
    _descriptionText->AddParameter(TextParameters::Text1, GarageKeyBuilder::BuildVehicleNameKey(vehicleId));
    // A challenge is made for no vehicle.
    if (vehicleId.empty())
        _descriptionText->SetSourceString("&prefabs.dialogs.missionPackCompleteDialog.description_challenge&");
}
}
