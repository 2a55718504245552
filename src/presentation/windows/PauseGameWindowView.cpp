/*
 * Shows the map of the town and decides what may interrupt the player there. The view switches the
 * driving camera off while it is enabled and passes menus and positions to its widgets. The
 * presenter keeps the menus in step with the city's packs and runs a chain of checks when the
 * window turns active or the pause machine enters its empty state. The first check that finds
 * something ends the chain, and the others wait for the next run. Tutorials are requested after
 * the chain, whatever it found.
 */
#include "presentation/windows/PauseGameWindowView.h"

#include "control/FsmInfo.h"
#include "control/events/DialogEvents.h"
#include "core/geometry/Conversions.h"
#include "economy/city/City.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/campaign/AbstractMissionExtension.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/player/tutorials/Tutorial.h"
#include "platform/base/Describe.h"
#include "presentation/missions/MissionPackMissionsMenuView.h"
#include "presentation/runtime/ViewCache.h"
#include "presentation/windows/WindowPresenter.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/UiTools.h"
#include "ui/root/maps/WorldMapWidget.h"
#include "world/vehicles/camera/CameraMovement.h"

namespace Autoryn::Presentation
{
namespace
{
constexpr std::string_view SnapBottomPanel = "CompleteShowHideBottomPanel";

/// The map hides the whole town, so nothing need draw it.
void SetDrivingCameraEnabled(bool enabled)
{
    if (const Handle<CameraMovement> movement = CameraMovement::Instance())
        if (const Handle<Camera> camera = movement->GetCamera())
            camera->SetEnabled(enabled);
}

/// Keeps a menu for each pack, and whenever the map comes to rest looks for the one thing that should interrupt the player.
class PauseGameWindowPresenter final : public AbstractWindowPresenter<PauseGameWindowView>
{
    using AbstractPresenter::AbstractPresenter;
    using Self = PauseGameWindowPresenter;

    std::vector<Ref<IMissionPack>> Packs() const { return Model()->GetCity()->GetMissionPacks(); }

    Ref<IMissionPack> FindPack(FunctionRef<bool(const IMissionPack&)> test) const
    {
        // The first match in the city's order wins. The loop runs over a copy of the list, so the
        // packs of the city may change meanwhile.
        for (const Ref<IMissionPack>& pack : Packs())
            if (test(*pack))
                return pack;
        return nullptr;
    }

    void SetViewFields() override { _missionPackMissionMenuViews.SetViews(); }

    void SubscribeEvents() override
    {
        const FsmInfo& machines = FsmInfo::Instance();
        City& city = *Model()->GetCity();
        // Returning to the empty state runs the chain again, which is how one interruption follows
        // another.
        Listen(machines.GamePauseDialogEmptyState->OnActivate, [this] { TryShowDesiredDialog(); });
        Listen(machines.MissionMenuTooltipDialogState->OnActivate, [this] { TryStartTutorial(); });
        Listen(machines.GoToGarageUpgradesDialogState->OnActivate, [this] { TryStartTutorial(); });
        // An award that arrives while a dialog is open is not lost: the method does nothing away
        // from rest, and the chain finds the award later.
        Listen(Model()->AwardAdded, [this] { AutoApplyAwards(); });
        RefreshOn(Model()->GetCampaign()->Changed, city.Changed);
        Listen(Model()->TutorialCompleted, [this] { TryStartTutorial(); });
        Listen(city.MissionPackAdded, [this](const Ref<IMissionPack>& pack) {
            _missionPackMissionMenuViews.AddModel(pack);
            WatchPack(*pack);
        });
        Listen(city.MissionPackRemoved, [this](const Ref<IMissionPack>& pack) {
            _missionPackMissionMenuViews.RemoveModel(pack);
            // The key is a bare address, so the entry has to go with the pack; a later pack at the
            // same address must not find it.
            _packConnections.erase(pack.Get());
        });
        for (const Ref<IMissionPack>& pack : Packs())
            WatchPack(*pack);
    }

    // SubscribeEvents fills the map again from the packs that the city has by then.
    void UnsubscribeEvents() override { _packConnections.clear(); }

    void WatchPack(IMissionPack& pack)
    {
        Connections& connections = _packConnections[&pack];
        // Watching a pack twice must not call the handlers twice, so earlier connections go first.
        connections.Clear();
        connections += pack.CanCompleteChanged.Connect(this, &Self::OnMissionPackCanCompleteChanged);
        connections += pack.LockedChanged.Connect(this, &Self::TryStartTutorial);
        connections += pack.IsShowedChanged.Connect(this, &Self::TryStartTutorial);
    }

    void OnMissionPackCanCompleteChanged(bool canComplete)
    {
        // A pack completed away from rest needs no note here, because the chain asks CanComplete
        // of the packs when it next runs.
        if (canComplete && IsAtRest())
            StartMissionPackCompleteDialog();
    }

    void OnIsActiveChanged(bool isActive) override
    {
        AbstractPresenter::OnIsActiveChanged(isActive);
        if (isActive)
            TryShowDesiredDialog();
        else
            _canShowConfirmStartDailyMissionDialog = true;
    }

    bool IsAtRest() const { return CanSet() && FsmInfo::Instance().GamePauseDialogEmptyState->IsActive(); }

    /// Each step of the chain answers whether it had something to do.
    void TryShowDesiredDialog()
    {
        // The order is the priority. With a finished pack and a level-up both waiting, only the
        // pack's dialog is posted now, and the level-up is looked at on a later run.
        if (IsAtRest() && !AutoApplyAwards() && !StartMissionPackCompleteDialog() && !StartLevelUpDialog() &&
            !StartGoToUpgradesDialog())
            StartConfirmStartDailyMissionDialog();
        TryStartTutorial();
    }

    bool AutoApplyAwards()
    {
        // A copy, because handing awards over removes them from the player during the loop. Daily
        // awards are taken out and stay pending; a player who has no others lets the chain go on.
        std::vector<Ref<IAward>> awards = Model()->Awards();
        std::erase_if(awards, [](const Ref<IAward>& award) { return award->GetAwardType() == AwardType::DailyAward; });
        if (!IsAtRest() || awards.empty())
            return false;
        // With no suitcase among them all awards have been paid and removed, so the nested run
        // finds none of them and goes on to the later checks. The true returned afterwards stops
        // the outer chain, which would otherwise repeat those checks.
        if (HandOverAwards(*Model(), awards))
            TryShowDesiredDialog();
        return true;
    }

    bool StartMissionPackCompleteDialog()
    {
        const Ref<IMissionPack> pack = FindPack([](const IMissionPack& each) { return each.CanComplete(); });
        if (pack)
            Post<ShowMissionPackCompleteDialogControlEvent>(pack);
        return static_cast<bool>(pack);
    }

    bool StartLevelUpDialog()
    {
        if (!Model()->Upgradable().CanUpgrade())
            return false;
        Post<ShowPlayerLevelUpDialogControlEvent>(Model());
        return true;
    }

    /// Sent on to a mission that waits for upgrades, the map opens on what it needs, where the lesson in upgrading takes
    /// over: the player who has just been told of it is not left to find its Start button.
    bool StartGoToUpgradesDialog()
    {
        // Reading the flag clears it, even when no dialog follows. An earlier step that ends the
        // chain leaves it set for the next run.
        if (!std::exchange(FsmInfo::Instance().OpensMapOnWhatTheMissionNeeds, false))
            return false;
        const Ref<IMission> mission = MissionSelection::Instance().Mission();
        const Ref<CompareExpression> upgrades =
            mission ? AbstractMissionExtension::GetVehicleComponentUpgradedNodeExpression(*mission) : nullptr;
        // No selected mission, no upgrade condition or one already met: the chain moves on to the
        // daily offer.
        if (!upgrades || upgrades->Evaluate()->IsOk())
            return false;
        Post<ShowConfirmGoToGarageUpgradesMissionDialogControlEvent>(mission);
        return true;
    }

    void StartConfirmStartDailyMissionDialog()
    {
        // The offer is used up by the first run that gets here, even if the conditions below then
        // refuse it; hiding the window allows it again.
        if (!std::exchange(_canShowConfirmStartDailyMissionDialog, false))
            return;
        const Ref<Tutorial> introduction = Model()->GetTutorial(TutorialType::ChallengeAvailableTutorial);
        const Ref<IMissionPack> pack =
            FindPack([](const IMissionPack& each) { return each.IsChallenge() && each.IsNeedToShowNewAvailable(); });
        if (!introduction || !introduction->IsCompleted() || !pack)
            return;
        // Cleared when the offer is made, whatever the player answers, so the same news is not
        // offered twice.
        pack->SetIsNeedToShowNewAvailable(false);
        const Ref<IMission> available = pack->FirstAvailableMission();
        // With no mission available the last one is offered, which requires a pack that has at
        // least one mission.
        Post<ShowConfirmStartMissionDialogControlEvent>(available ? available : pack->Missions().back());
    }

    void TryStartTutorial()
    {
        // This asks less than IsAtRest: tutorials may also start over a dialog, as the two dialog
        // states in SubscribeEvents need.
        if (CanSet())
            RequestStartableTutorials(*Model());
    }

    ViewCacheList<MissionPackMissionsMenuView> _missionPackMissionMenuViews{
        this, [this] { return Packs(); }, [this](const auto& views) { View().SetMissionPackMissionMenuViews(views); }};
    std::map<const IMissionPack*, Connections> _packConnections;
    bool _canShowConfirmStartDailyMissionDialog = true; // One offer for each showing of the window
};
}

AUTORYN_DESCRIBE(PauseGameWindowView, AbstractWindowView)
{
    type.Field("MissionPackMissionMenuViewsRoot", &PauseGameWindowView::_missionPackMissionMenuViewsRoot)
        .Field("WorldMapWidget", &PauseGameWindowView::_worldMapWidget);
}

void PauseGameWindowView::SetMissionPackMissionMenuViews(const std::vector<Handle<MissionPackMissionsMenuView>>& views)
{
    UiTools::AddChilds(_missionPackMissionMenuViewsRoot, views);
}

void PauseGameWindowView::SetBottomPanelVisible(bool visible)
{
    // The flag holds the wanted state; the trigger is added only for an inactive window, where the
    // change need not be played out.
    Saver().SetBool("IsBottomPanelVisible", visible);
    if (!IsActive())
        Saver().SetTrigger(SnapBottomPanel);
}

void PauseGameWindowView::SetAutoMovingTarget(const Core::Vector3g& position, bool immediate)
{
    _worldMapWidget->SetPosition(ToVector3(position), immediate);
}

Ref<IPresenter> PauseGameWindowView::CreatePresenter()
{
    return MakeRef<PauseGameWindowPresenter>(*this);
}

void PauseGameWindowView::OnEnabled()
{
    SetDrivingCameraEnabled(false);
    AbstractWindowView::OnEnabled();
}

void PauseGameWindowView::OnDisabled()
{
    // Undoes what OnEnabled did, so that the town is drawn again once the map is gone.
    SetDrivingCameraEnabled(true);
    Saver().SetTrigger(SnapBottomPanel);
    AbstractWindowView::OnDisabled();
}
}
