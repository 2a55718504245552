#pragma once

#include "core/commands/CommandData.h"
#include "economy/garage/VehicleKind.h"
#include "economy/player/items/ItemType.h"
#include "presentation/runtime/TooltipDialog.h"

namespace Autoryn::Ui
{
class MissionLevelRequirementWidget;
class MissionRequirementWidget;
class MissionVehicleComponentUpgradedRequirementWidget;
}

namespace Autoryn::Presentation
{
/// The view of a pack that lists its missions. Each of their buttons is an `ITooltipTarget`.
class IMissionsMenu : public virtual Object
{
public:
    /// Scrolls the button into sight.
    virtual void ShowMissionsMenuButtonView(const Handle<AbstractView>& button) = 0;
};

/// The bubble at a mission's button: what the mission requires and what it pays.
/// A requirement that the mission does not have is given as plain `Ok`, which hides its row.
class MissionMenuTooltipDialogView : public AbstractTooltipDialogView
{
public:
    AUTORYN_REFLECTED(MissionMenuTooltipDialogView);

    using Data = Ref<ICommandData>;

    Handle<ITooltipTutorialTarget> GetRequirementsTooltipTutorialTarget() const
    {
        return _requirementWidget->GetTooltipTutorialTarget();
    }
    void SetAwardView(const Handle<AbstractView>& awardView, const Handle<AbstractView>& extraAwardView);

    void SetRequiredCompleteMissionIndexCondition(int currentIndex, int requiredIndex, bool isTrue, bool isActive);
    void SetRequiredVehicleTypeCondition(VehicleKind currentKind, VehicleKind requiredKind, bool isTrue);
    void SetRequiredItemCondition(ItemType itemType, std::int64_t current, std::int64_t required, bool isTrue);
    void SetRequiredLuxuryCondition(const Data& data);
    void SetRequiredTimeSinceFinishedCondition(const Data& data, bool isActive);
    void SetRequiredTimeSinceParentFinishedCondition(const Data& data, bool isActive);
    void SetTiresRestoreRemainTimeCondition(const Data& data, bool isActive);
    void SetRequiredCompletedMissionCountCondition(const Data& data);
    void SetRequiredRankCondition(const Data& data);
    void SetRequiredMoneyTotalCondition(const Data& data);
    void SetRequiredMoneyTotalSpentCondition(const Data& data);
    void SetRequiredVehicleLevelCondition(const Data& selectedData, const Data& levelData, const std::string& carId,
                                          VehicleKind kind, int maxVehicleLevel, int maxKindLevel);
    void SetRequiredVehicleComponentLevelCondition(const Data& data, VehicleComponentType type, int maxLevel);
    void SetRequiredVehicleComponentUpgradedCondition(const Data& data, const std::string& vehicleId,
                                                      const Handle<AbstractView>& levelBarView);
    void SetRequiredTotalAnyComponentUpgradedCondition(const Data& data);
    void SetRequiredTotalLightweightComponentUpgradedCondition(const Data& data);
    void SetRequiredTotalPickupComponentUpgradedCondition(const Data& data);

private:
    using Row = Handle<MissionRequirementWidget>;

    Ref<IPresenter> CreatePresenter() override;
    void UpdatePosition() override;
    /// The bubble rises over the map from the pack's menu; the map makes way so that it leaves the pack's pin in sight.
    void KeepPackInSight() const;

    void ShowCount(const Row& row, const Data& data);
    void ShowMoney(const Row& row, const Data& data);
    /// The wait that remains is the way up to the required time, or down to it.
    void ShowWait(const Row& row, const Data& data, bool isActive, bool countsDown);
    void UpdateRequirementRoot();

    Handle<Transform> _awardViewRoot;
    Handle<BaseWidget> _requirementWidget;
    Handle<Transform> _requirementChildsRoot;
    Row _completeMissionIndexRequirementWidget;
    Row _vehicleTypeRequirementWidget;
    Row _itemQuantityRequirementWidget;
    Row _luxuryRequirementWidget;
    Row _timeSinceFinishedRequirementWidget;
    Row _timeSinceParentFinishedRequirementWidget;
    Row _timeRemainTiresRestoreRequirementWidget;
    Row _completeMissionCountRequirementWidget;
    Row _rankRequirementWidget;
    Row _totalItemQuantityRequirementWidget;
    Row _totalItemQuantitySpentRequirementWidget;
    Handle<MissionLevelRequirementWidget> _vehicleLevelRequirementWidget;
    Handle<MissionLevelRequirementWidget> _anyVehicleKindLevelRequirementWidget;
    Handle<MissionLevelRequirementWidget> _anyVehicleComponentLevelRequirementWidget;
    Row _totalAnyComponentUpgradedRequirementWidget;
    Handle<MissionVehicleComponentUpgradedRequirementWidget> _vehicleComponentUpgradedRequirementWidget;
    Row _totalLightweightComponentUpgradedRequirementWidget;
    Row _totalPickupComponentUpgradedRequirementWidget;
};

class CampaignMissionMenuTooltipDialogView final : public MissionMenuTooltipDialogView
{
};
}
