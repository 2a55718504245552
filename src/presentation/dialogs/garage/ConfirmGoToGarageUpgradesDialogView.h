#pragma once

#include "core/commands/CommandData.h"
#include "presentation/runtime/ConfirmDialog.h"

namespace Autoryn::Ui
{
class LocalizedText;
class MissionRequirementWidget;
}

namespace Autoryn::Presentation
{
/// Tells that a mission needs more upgrades on its vehicle, and leads to the garage.
class ConfirmGoToGarageUpgradesDialogView final : public AbstractConfirmDialogView
{
public:
    AUTORYN_REFLECTED(ConfirmGoToGarageUpgradesDialogView);

    void SetRequiredVehicleComponentUpgradedCondition(const Ref<ICommandData>& data, const std::string& vehicleId);
    void SetVehicleSaleInfoLevelBarView(const Handle<AbstractView>& view);
    Handle<ITooltipTutorialTarget> GetVehicleLevelBarTooltipTutorialTarget() const
    {
        return _vehicleLevelBarTooltipTutorialTarget;
    }

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<MissionRequirementWidget> _vehicleComponentUpgradedRequirementWidget;
    Handle<LocalizedText> _titleText;
    Handle<SceneObject> _descriptionText; // Shown when there is no count to show
    Handle<Transform> _vehicleSaleInfoLevelBarViewRoot;
    Handle<ITooltipTutorialTarget> _vehicleLevelBarTooltipTutorialTarget;
};
}
