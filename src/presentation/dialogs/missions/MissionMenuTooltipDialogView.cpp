#include "presentation/dialogs/missions/MissionMenuTooltipDialogView.h"

#include "economy/city/City.h"
#include "economy/core/formulas/Variables.h"
#include "economy/missions/IMissionPack.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/Canvas.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "presentation/markers/WorldMapMarkerViews.h"
#include "ui/kit/base/TooltipTutorialTargetWidget.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/views/ViewFactory.h"
#include "ui/kit/widgets/RequirementWidgets.h"
#include "ui/kit/widgets/TooltipWidget.h"
#include "ui/root/maps/WorldMapWidget.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(MissionMenuTooltipDialogView, AbstractTooltipDialogView)
{
    using Self = MissionMenuTooltipDialogView;
    type.Field("AwardViewRoot", &Self::_awardViewRoot)
        .Field("Requirements", &Self::_requirementWidget)
        .Field("RequirementChildsRoot", &Self::_requirementChildsRoot)
        .Field("CompleteMissionIndex", &Self::_completeMissionIndexRequirementWidget)
        .Field("VehicleType", &Self::_vehicleTypeRequirementWidget)
        .Field("ItemQuantity", &Self::_itemQuantityRequirementWidget)
        .Field("Luxury", &Self::_luxuryRequirementWidget)
        .Field("TimeSinceFinished", &Self::_timeSinceFinishedRequirementWidget)
        .Field("TimeSinceParentFinished", &Self::_timeSinceParentFinishedRequirementWidget)
        .Field("TimeRemainTiresRestore", &Self::_timeRemainTiresRestoreRequirementWidget)
        .Field("CompleteMissionCount", &Self::_completeMissionCountRequirementWidget)
        .Field("Rank", &Self::_rankRequirementWidget)
        .Field("TotalItemQuantity", &Self::_totalItemQuantityRequirementWidget)
        .Field("TotalItemQuantitySpent", &Self::_totalItemQuantitySpentRequirementWidget)
        .Field("VehicleLevel", &Self::_vehicleLevelRequirementWidget)
        .Field("AnyVehicleKindLevel", &Self::_anyVehicleKindLevelRequirementWidget)
        .Field("AnyVehicleComponentLevel", &Self::_anyVehicleComponentLevelRequirementWidget)
        .Field("TotalAnyComponentUpgraded", &Self::_totalAnyComponentUpgradedRequirementWidget)
        .Field("VehicleComponentUpgraded", &Self::_vehicleComponentUpgradedRequirementWidget)
        .Field("TotalLightweightComponentUpgraded", &Self::_totalLightweightComponentUpgradedRequirementWidget)
        .Field("TotalPickupComponentUpgraded", &Self::_totalPickupComponentUpgradedRequirementWidget);
}

AUTORYN_REGISTER(CampaignMissionMenuTooltipDialogView, MissionMenuTooltipDialogView);

namespace
{
using Key = TextParameters;

bool IsPresent(const Ref<ICommandData>& data)
{
    return data->GetCommandStatus() != CommandStatus::Ok;
}

TextParameters CountParameters(const Ref<ICommandData>& data)
{
    const auto counts = ComparisonOf(data);
    return counts ? TextParameters{{Key::Num1, counts->Current}, {Key::Num2, counts->Required}} : TextParameters{};
}

TextParameters LevelParameters(const std::string& nameKey, const Comparison& levels, int maxLevel)
{
    return {{Key::Text1, nameKey}, {Key::Num1, levels.Current}, {Key::Num2, levels.Required}, {Key::Num3, maxLevel}};
}
}

void MissionMenuTooltipDialogView::SetAwardView(const Handle<AbstractView>& awardView, const Handle<AbstractView>& extraAwardView)
{
    UiTools::AddChild(_awardViewRoot, awardView);
    UiTools::AddChild(_awardViewRoot, extraAwardView);
}

void MissionMenuTooltipDialogView::SetRequiredCompleteMissionIndexCondition(int currentIndex, int requiredIndex, bool isTrue,
                                                                            bool isActive)
{
    _completeMissionIndexRequirementWidget->SetContent({{Key::Num1, currentIndex}, {Key::Num2, requiredIndex}}, isTrue, isActive);
    UpdateRequirementRoot();
}

void MissionMenuTooltipDialogView::SetRequiredVehicleTypeCondition(VehicleKind currentKind, VehicleKind requiredKind, bool isTrue)
{
    _vehicleTypeRequirementWidget->SetContent({{Key::Text1, GarageKeyBuilder::BuildVehicleGroupNameKey(currentKind)},
                                               {Key::Text2, GarageKeyBuilder::BuildVehicleGroupNameKey(requiredKind)}},
                                              isTrue, !isTrue);
    UpdateRequirementRoot();
}

void MissionMenuTooltipDialogView::SetRequiredItemCondition(ItemType itemType, std::int64_t current, std::int64_t required,
                                                            bool isTrue)
{
    _itemQuantityRequirementWidget->SetContent({{Key::ItemTypeText, itemType}, {Key::Num1, current}, {Key::Num2, required}},
                                               isTrue, !isTrue);
    UpdateRequirementRoot();
}

void MissionMenuTooltipDialogView::SetRequiredLuxuryCondition(const Data& data)
{
    ShowCount(_luxuryRequirementWidget, data);
}

void MissionMenuTooltipDialogView::SetRequiredTimeSinceFinishedCondition(const Data& data, bool isActive)
{
    ShowWait(_timeSinceFinishedRequirementWidget, data, isActive, false);
}

void MissionMenuTooltipDialogView::SetRequiredTimeSinceParentFinishedCondition(const Data& data, bool isActive)
{
    ShowWait(_timeSinceParentFinishedRequirementWidget, data, isActive, false);
}

void MissionMenuTooltipDialogView::SetTiresRestoreRemainTimeCondition(const Data& data, bool isActive)
{
    ShowWait(_timeRemainTiresRestoreRequirementWidget, data, isActive, true);
}

void MissionMenuTooltipDialogView::SetRequiredCompletedMissionCountCondition(const Data& data)
{
    ShowCount(_completeMissionCountRequirementWidget, data);
}

void MissionMenuTooltipDialogView::SetRequiredRankCondition(const Data& data)
{
    ShowCount(_rankRequirementWidget, data);
}

void MissionMenuTooltipDialogView::SetRequiredMoneyTotalCondition(const Data& data)
{
    ShowMoney(_totalItemQuantityRequirementWidget, data);
}

void MissionMenuTooltipDialogView::SetRequiredMoneyTotalSpentCondition(const Data& data)
{
    ShowMoney(_totalItemQuantitySpentRequirementWidget, data);
}

void MissionMenuTooltipDialogView::SetRequiredVehicleLevelCondition(const Data& selectedData, const Data& levelData,
                                                                    const std::string& carId, VehicleKind kind,
                                                                    int maxVehicleLevel, int maxKindLevel)
{
    const auto comparison = ComparisonOf(levelData);
    const Comparison levels = comparison.value_or(Comparison{});
    TextParameters parameters;
    if (Is<VehicleIsSelected::VehicleIsSelectedCommandData>(selectedData))
        parameters = LevelParameters(GarageKeyBuilder::BuildVehicleNameKey(carId), levels, maxVehicleLevel);
    else if (comparison)
        parameters = LevelParameters(GarageKeyBuilder::BuildVehicleGroupNameKey(kind), levels, maxKindLevel);

    const int required = static_cast<int>(levels.Required);
    const bool isMet = selectedData->IsOk() && levelData->IsOk();
    _vehicleLevelRequirementWidget->SetContent(required, maxVehicleLevel, parameters, isMet, IsPresent(selectedData));
    _anyVehicleKindLevelRequirementWidget->SetContent(required, maxKindLevel, parameters, isMet,
                                                      !IsPresent(selectedData) && IsPresent(levelData));
    UpdateRequirementRoot();
}

void MissionMenuTooltipDialogView::SetRequiredVehicleComponentLevelCondition(const Data& data, VehicleComponentType type,
                                                                             int maxLevel)
{
    const Comparison levels = ComparisonOf(data).value_or(Comparison{});
    const TextParameters parameters = LevelParameters(GarageKeyBuilder::BuildVehicleComponentTypeKey(type), levels, maxLevel);
    _anyVehicleComponentLevelRequirementWidget->SetContent(static_cast<int>(levels.Required), maxLevel, parameters, data->IsOk(),
                                                           IsPresent(data));
    UpdateRequirementRoot();
}

void MissionMenuTooltipDialogView::SetRequiredVehicleComponentUpgradedCondition(const Data& data, const std::string& vehicleId,
                                                                                const Handle<AbstractView>& levelBarView)
{
    TextParameters parameters = CountParameters(data);
    parameters[Key::Text1] = GarageKeyBuilder::BuildVehicleNameKey(vehicleId);
    _vehicleComponentUpgradedRequirementWidget->SetContent(parameters, levelBarView, data->IsOk(), IsPresent(data));
    UpdateRequirementRoot();
}

void MissionMenuTooltipDialogView::SetRequiredTotalAnyComponentUpgradedCondition(const Data& data)
{
    ShowCount(_totalAnyComponentUpgradedRequirementWidget, data);
}

void MissionMenuTooltipDialogView::SetRequiredTotalLightweightComponentUpgradedCondition(const Data& data)
{
    ShowCount(_totalLightweightComponentUpgradedRequirementWidget, data);
}

void MissionMenuTooltipDialogView::SetRequiredTotalPickupComponentUpgradedCondition(const Data& data)
{
    ShowCount(_totalPickupComponentUpgradedRequirementWidget, data);
}

void MissionMenuTooltipDialogView::ShowCount(const Row& row, const Data& data)
{
    row->SetContent(CountParameters(data), data->IsOk(), IsPresent(data));
    UpdateRequirementRoot();
}

void MissionMenuTooltipDialogView::ShowMoney(const Row& row, const Data& data)
{
    TextParameters parameters = CountParameters(data);
    parameters[Key::ItemTypeText] = ItemType::Money;
    row->SetContent(parameters, data->IsOk(), IsPresent(data));
    UpdateRequirementRoot();
}

void MissionMenuTooltipDialogView::ShowWait(const Row& row, const Data& data, bool isActive, bool countsDown)
{
    const Comparison wait = ComparisonOf(data).value_or(Comparison{});
    const std::int64_t remaining = countsDown ? wait.Current - wait.Required : wait.Required - wait.Current;
    row->SetContent(TimeParameters(wait, std::max<std::int64_t>(remaining, 0)), data->IsOk(), isActive && !data->IsOk());
    UpdateRequirementRoot();
}

void MissionMenuTooltipDialogView::UpdateRequirementRoot()
{
    const auto isShown = [](const Transform* row) { return row->GetObject().IsActiveSelf(); };
    UiTools::SetActive(_requirementWidget, std::ranges::any_of(_requirementChildsRoot->Children(), isShown));
}

void MissionMenuTooltipDialogView::UpdatePosition()
{
    AbstractTooltipDialogView::UpdatePosition();
    const Handle<Canvas> canvas = RootCanvas();
    const auto point = Target() && canvas ? GetRect().ScreenToWorld(Target()->ScreenPosition()) : std::nullopt;
    if (!point)
        return;

    // A tutorial's arrow comes from the side that has more room.
    const bool isOnLeft = point->x < UiTools::GetWorldRect(canvas->GetRect()).Center().x;
    TooltipTutorialTargetWidget& arrow = *As<TooltipTutorialTargetWidget>(GetRequirementsTooltipTutorialTarget());
    arrow.ArrowNormalziedPosition = {isOnLeft ? 1.0f : 0.0f, 0.5f};
    arrow.ArrowScale = {isOnLeft ? -1.0f : 1.0f, 1.0f, 1.0f};
    arrow.ArrowAngle = isOnLeft ? 270.0f : 90.0f;
    KeepPackInSight();
}

void MissionMenuTooltipDialogView::KeepPackInSight() const
{
    const Ref<IMissionPack> pack = CurrentPlayer().GetCity()->GetSelectedMissionPack();
    const auto marker = pack ? ViewFactory::GetView<MissionPackWorldMapMarkerView>(pack) : nullptr;
    if (!marker || !marker->GetObject().IsActiveInHierarchy())
        return;
    if (const auto map = As<WorldMapWidget>(marker->MapMarkerWidget()->Parent()))
        map->KeepClear(marker->ShownArea(), UiTools::GetWorldRect(Bubble()->GetRect()));
}
}
