/*
 * Shows the scripted campaign missions on pages by tag and lets a tap start one of them. The
 * window's presenter builds the pages out of cached mission views and hands them to SetPages of
 * the base window. Each mission view has a presenter of its own, which fills in the labels and, on
 * a tap, moves the state machines to the garage, selects the pack and the mission, and posts the
 * start event.
 */
#include "presentation/windows/CampaignDebugWindowView.h"

#include "control/FsmInfo.h"
#include "control/events/GameFlowEvents.h"
#include "control/machine/FiniteStateMachine.h"
#include "economy/city/City.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Label.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/runtime/ViewCache.h"
#include "presentation/windows/WindowPresenter.h"

namespace Autoryn::Presentation
{
namespace
{
class CampaignDebugWindowPresenter final : public AbstractWindowPresenter<CampaignDebugWindowView>
{
    using AbstractPresenter::AbstractPresenter;

    // Missions that are not a BaseCampaignMission fail the cast and are left out. Both the view
    // cache and SetViewFields use this list, so the ids looked up for the pages come from the same
    // missions the cache is built on.
    std::vector<Ref<BaseCampaignMission>> Missions() const
    {
        std::vector<Ref<BaseCampaignMission>> missions;
        for (const Ref<IMission>& mission : Model()->GetCampaign()->Missions())
            if (const auto scripted = As<BaseCampaignMission>(mission))
                missions.push_back(scripted);
        return missions;
    }

    void SubscribeEvents() override { RefreshOn(Model()->GetCampaign()->Changed); }

    void SetViewFields() override
    {
        CampaignDebugWindowView::Pages pages;
        // The first mission with a tag creates that page's empty vector, and later ones with the
        // same tag are appended to it, so the order within a page is the campaign's order.
        for (const Ref<BaseCampaignMission>& mission : Missions())
            pages[mission->GetMissionInfo().Tag].push_back(_missionViews.GetViewById(mission->Id()));
        View().SetPages(pages);
    }

    ViewCacheList<CampaignMissionMenuView> _missionViews{this, [this] { return Missions(); }};
};

class CampaignMissionMenuPresenter final : public AbstractPresenter<BaseCampaignMission, CampaignMissionMenuView>
{
    using AbstractPresenter::AbstractPresenter;

    void SubscribeEvents() override
    {
        Listen(View().MissionButton().ButtonClicked, [this] { OnClicked(); });
        RefreshOn(Model()->Changed);
        // Takes the result from the event itself, while a refresh reads IsFinished() from the
        // model.
        Listen(Model()->MissionFinished, [this](const Ref<IMission>&, bool completed) { View().SetIsFinished(completed); });
    }

    void SetViewFields() override
    {
        View().SetRequiredVehicleName(Model()->GetMissionInfo().RequiredVehicle);
        // Keeps the lock image hidden, since the mission's own CanStart() is not asked here.
        View().SetCanStart(true);
        View().SetMissionName(Model()->GetMissionInfo().Name);
        View().SetIsFinished(Model()->IsFinished());
    }

    // The order matters: the menu and garage states are set first, then the pack and the mission,
    // and the start event goes out last, so that its handlers find the selection in place.
    void OnClicked()
    {
        const FsmInfo& machines = FsmInfo::Instance();
        machines.MainFsm->SetCurrentState(*machines.MenuState);
        machines.WindowFsm->SetCurrentState(*machines.GarageWindowState);
        // A mission without a pack leaves the city's earlier selection untouched.
        if (const Ref<IMissionPack> pack = PackOf(Model()))
            CurrentPlayer().GetCity()->SetSelectedMissionPack(pack);
        machines.SelectedMissionState->SetMission(Model());
        Post<StartGameControlEvent>();
    }
};
}

AUTORYN_REGISTER(CampaignDebugWindowView, AbstractPagedWindowView);

Ref<IPresenter> CampaignDebugWindowView::CreatePresenter()
{
    return MakeRef<CampaignDebugWindowPresenter>(*this);
}

AUTORYN_DESCRIBE(CampaignMissionMenuView, AbstractView)
{
    using Self = CampaignMissionMenuView;
    type.Field("MissionButton", &Self::_missionButton)
        .Field("MissionNameLabel", &Self::_missionNameLabel)
        .Field("RequiredVehicleLabel", &Self::_requiredVehicleLabel)
        .Field("Stars", &Self::_stars)
        .Field("LockedImage", &Self::_lockedImage);
}

void CampaignMissionMenuView::SetMissionName(const std::string& name)
{
    _missionNameLabel->SetText(name);
}

void CampaignMissionMenuView::SetRequiredVehicleName(const std::string& name)
{
    _requiredVehicleLabel->SetText(name);
}

Ref<IPresenter> CampaignMissionMenuView::CreatePresenter()
{
    return MakeRef<CampaignMissionMenuPresenter>(*this);
}
}
