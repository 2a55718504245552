#pragma once

#include "economy/garage/VehicleParameters.h"
#include "presentation/runtime/TooltipDialog.h"

namespace Autoryn
{
class Label;
}

namespace Autoryn::Ui
{
class LevelStarsWidget;
}

namespace Autoryn::Presentation
{
/// Points at a component's button, and tells what its next level needs and adds.
/// The window's animator sees "IsLocked", "IsMaxLevel" and "IsWaitUpgrade".
class VehicleComponentMenuTooltipDialogView final : public AbstractTooltipDialogView
{
public:
    AUTORYN_REFLECTED(VehicleComponentMenuTooltipDialogView);

    void SetLevelState(bool isLocked, bool isMaxLevel, bool hasAllCards);
    void SetCards(int collected, int required);
    void SetRequiredVehicleLevel(int level, int maxLevel);
    /// Lists the parameters that grow.
    void SetVehicleParameters(const VehicleParameters& current, const VehicleParameters& upgraded);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Label> _requiredCardsLabel;
    Handle<LevelStarsWidget> _requiredVehicleLevelWidget;
    Handle<Transform> _vehicleUpgradeParametersRoot;
    Handle<SceneObject> _vehicleParameterRowPrefab; // With the children "Icon", "Name" and "Value"
    std::vector<Handle<SceneObject>> _rows;
};
}
