/*
 * Fills the tooltip of a mission's button with what is needed to start it. The mission's start
 * condition is an expression; helpers pick out the part for each requirement, and Test evaluates
 * it to a result that the view can show. The requirements come in three groups: the player's
 * progress, waiting times and the vehicle. Timers redo only the waiting times, while a change of
 * the mission or its start condition refreshes all three.
 */
#include "core/formula/Conditions.h"
#include "economy/city/City.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/formulas/Variables.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/campaign/AbstractMissionExtension.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/awards/IAward.h"
#include "presentation/awards/AwardViews.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/dialogs/missions/MissionMenuTooltipDialogView.h"
#include "presentation/garage/LevelBarViews.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/views/ViewFactory.h"

namespace Autoryn::Presentation
{
namespace
{
using namespace AbstractMissionExtension;

/// Plain Ok when the start condition has no such part.
Ref<ICommandData> Test(const Ref<IExpression>& node)
{
    // A missing part counts as fulfilled, so the callers can pass each lookup on without a null
    // test of their own.
    return node ? node->EvaluateAs<Ref<ICommandData>>() : CommandData::Ok();
}

bool Overlap(VehicleKind a, VehicleKind b)
{
    // Kinds are bit sets, and one shared bit is enough. 5 and 4 overlap, since 5 & 4 = 4, while 5
    // and 2 do not, since 5 & 2 = 0. A kind of 0 overlaps with nothing.
    return (static_cast<int>(a) & static_cast<int>(b)) != 0;
}

// Gives the highest level that any vehicle of an overlapping kind can reach, or 0 when there is
// none. With maximum levels 3 and 5 the result is 5.
int GetVehicleKindMaxLevel(VehicleKind kind)
{
    int level = 0;
    for (const Ref<VehicleSaleInfo>& vehicle : CurrentPlayer().GetGarage()->VehiclesSaleInfos())
        if (Overlap(vehicle->GetVehicleKind(), kind))
            level = std::max(level, vehicle->Upgradable().MaxLevel());
    return level;
}

int GetSelectedVehicleMaxComponentLevel(VehicleComponentType type)
{
    int level = 0;
    // A mission that asks for no component gets 0 without looking at the vehicle.
    if (type == VehicleComponentType::None)
        return level;
    for (const Ref<VehicleComponent>& component : SelectedVehicle()->Components())
        if (type == VehicleComponentType::Any || component->ComponentType() == type)
            level = std::max(level, component->Upgradable().MaxLevel());
    return level;
}

class MissionMenuTooltipDialogPresenter final : public AbstractTooltipDialogPresenter<IMission, MissionMenuTooltipDialogView>
{
    using AbstractTooltipDialogPresenter::AbstractTooltipDialogPresenter;

    // The target is the view that currently belongs to this mission, looked up on each call. It
    // can be null, which OnIsActiveChanged tests before scrolling.
    Handle<ITooltipTarget> GetTarget() override { return ViewFactory::GetView<ITooltipTarget>(Model()); }
    Ref<VehicleSaleInfo> RequiredVehicle() const
    {
        return CurrentPlayer().GetGarage()->GetVehicleById(GetRequiredVehicleId(*Model()));
    }
    // A mission without a parent counts as if its parent were finished, so the requirement is met.
    bool IsParentFinished() const { return !Model()->ParentMission() || Model()->ParentMission()->IsFinished(); }

    void SubscribeEvents() override
    {
        AbstractTooltipDialogPresenter::SubscribeEvents();
        RefreshOn(Model()->Changed, Model()->CanStartChanged);
        // Remaining times change again and again while the tooltip is open. They redo the waits
        // alone, which spares the awards and the other requirements a rebuild.
        Follow(Model()->RemainTimeSinceFinishedChanged, [this] { ShowWaits(); });
        Follow(Model()->RemainTimeSinceParentFinishedChanged, [this] { ShowWaits(); });
        Follow(CurrentPlayer().GetPlayerDriftInfo()->TiresRestoreRemainTimeChanged, [this] { ShowWaits(); });
    }

    void SetViewFields() override
    {
        AbstractTooltipDialogPresenter::SetViewFields();
        View().SetAwardView(_awardView.View(), _extraAwardView.View());
        ShowPlayerRequirements();
        ShowWaits();
        ShowVehicleRequirements();
    }

    void OnIsActiveChanged(bool isActive) override
    {
        AbstractTooltipDialogPresenter::OnIsActiveChanged(isActive);
        // Scrolling makes sense only when the tooltip appears and its button exists; when it
        // becomes inactive there is nothing left to point at.
        if (!isActive || !GetTarget())
            return;
        // The menu is found through the selected pack. If no menu shows that pack, the tooltip
        // does without scrolling.
        if (const auto menu = ViewFactory::GetView<IMissionsMenu>(CurrentPlayer().GetCity()->GetSelectedMissionPack()))
            menu->ShowMissionsMenuButtonView(As<AbstractView>(GetTarget()));
    }

    void ShowPlayerRequirements()
    {
        IMission& mission = *Model();
        MissionMenuTooltipDialogView& view = View();
        // Numbers shown to the player count from 1, which leaves 0 free to mean that there is no
        // parent. A parent with index 4 becomes 5.
        const int parentNumber = mission.ParentMission() ? mission.ParentMission()->MissionIndex() + 1 : 0;
        view.SetRequiredCompleteMissionIndexCondition(mission.MissionIndex() + 1, parentNumber, IsParentFinished(),
                                                      mission.MissionIndex() > 0);

        // The start check reports an item quantity only when its result is about items; the cast
        // gives null for any other result. With 3 of 5 items the condition is unmet, with 5 of 5
        // it is met.
        if (const auto items = As<ItemQuantityCommandData>(DataOf(mission.CanStart())))
            view.SetRequiredItemCondition(items->ItemType, items->Current(), items->Total, items->Current() >= items->Total);
        else
            view.SetRequiredItemCondition(ItemType::None, 0, 0, true);

        view.SetRequiredRankCondition(Test(GetRequiredLevelNodeExpression(mission)));
        view.SetRequiredCompletedMissionCountCondition(Test(GetCompleteMissionCountNodeExpression(mission)));
        view.SetRequiredMoneyTotalCondition(Test(GetMoneyTotalCountNodeExpression(mission)));
        view.SetRequiredMoneyTotalSpentCondition(Test(GetMoneyTotalSpentCountNodeExpression(mission)));
    }

    void ShowWaits()
    {
        IMission& mission = *Model();
        // Besides the result of the test, each wait gets a flag that tells whether its starting
        // event has happened at all: the mission finished, its parent finished, or the tires
        // burned.
        View().SetRequiredTimeSinceFinishedCondition(Test(GetTimeSinceFinishedNodeExpression(mission)), mission.IsFinished());
        View().SetRequiredTimeSinceParentFinishedCondition(Test(GetTimeSinceParentFinishedNodeExpression(mission)),
                                                           IsParentFinished());
        View().SetTiresRestoreRemainTimeCondition(Test(GetTiresRestoreRemainTimeNodeExpression(mission)),
                                                  CurrentPlayer().GetPlayerDriftInfo()->IsTiresBurned());
    }

    void ShowVehicleRequirements()
    {
        IMission& mission = *Model();
        MissionMenuTooltipDialogView& view = View();
        const VehicleKind kind = SelectedVehicle()->GetVehicleKind();
        const std::string carId = GetRequiredVehicleId(mission);
        const VehicleComponentType componentType = GetRequiredVehicleComponentType(mission);

        // The selected vehicle fits if it shares at least one kind with the mission; the two need
        // not be equal.
        view.SetRequiredVehicleTypeCondition(kind, mission.GetVehicleKind(), Overlap(kind, mission.GetVehicleKind()));
        view.SetRequiredLuxuryCondition(Test(GetLuxuryNodeExpression(mission)));
        view.SetRequiredVehicleLevelCondition(
            Test(GetSelectedVehicleNodeExpression(mission)), Test(GetVehicleLevelNodeExpression(mission)), carId, kind,
            RequiredVehicle() ? RequiredVehicle()->Upgradable().MaxLevel() : 0, GetVehicleKindMaxLevel(kind));
        view.SetRequiredVehicleComponentLevelCondition(Test(GetVehicleComponentLevelNodeExpression(mission)), componentType,
                                                       GetSelectedVehicleMaxComponentLevel(componentType));
        view.SetRequiredVehicleComponentUpgradedCondition(Test(GetVehicleComponentUpgradedNodeExpression(mission)), carId,
                                                          _levelBarView.View());
        view.SetRequiredTotalAnyComponentUpgradedCondition(Test(GetTotalAnyComponentUpgradedNodeExpression(mission)));
        view.SetRequiredTotalLightweightComponentUpgradedCondition(
            Test(GetTotalLightweightComponentUpgradedNodeExpression(mission)));
        view.SetRequiredTotalPickupComponentUpgradedCondition(Test(GetTotalPickupComponentUpgradedNodeExpression(mission)));
    }

    ViewCache<AbstractView> _awardView{this, [this] { return Model()->MissionAward(); }, GetOrCreateMissionAwardView};
    ViewCache<AbstractView> _extraAwardView{this, [this] { return Model()->ExtraAward(); }, GetOrCreateMissionAwardView};
    // Follows the required vehicle and not the selected one, so the bar shows the progress of the
    // vehicle that the mission asks for.
    ViewCache<VehicleSaleInfoLevelBarView> _levelBarView{this, [this] { return RequiredVehicle(); }};
};
}

Ref<IPresenter> MissionMenuTooltipDialogView::CreatePresenter()
{
    return MakeRef<MissionMenuTooltipDialogPresenter>(*this);
}
}
