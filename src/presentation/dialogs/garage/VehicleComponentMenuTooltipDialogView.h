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
/// The view of a vehicle that lists its components. Each of their buttons is an `ITooltipTarget`.
class IVehicleComponentMenu : public virtual Object
{
public:
    /// Scrolls the button into sight.
    virtual void ShowVehicleComponentMenuButtonView(const Handle<AbstractView>& button) = 0;
};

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
