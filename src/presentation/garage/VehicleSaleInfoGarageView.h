#pragma once

#include "economy/garage/VehicleParameters.h"
#include "presentation/garage/GarageWidgets.h"

namespace Autoryn::Ui
{
class BarVehicleParameterWidget;
class SimpleButton;
}

namespace Autoryn::Presentation
{
/// The selected vehicle's parameters, measured against the whole garage, and its repair.
/// The animator sees "IsBroken" and "IsLocked".
class VehicleSaleInfoGarageView final : public AbstractAnimatorView
{
public:
    AUTORYN_REFLECTED(VehicleSaleInfoGarageView);

    IButton& SpeedUpRepairButton() const;
    void SetLocked(bool isLocked);
    void SetRepairState(bool isBroken, float totalSeconds, float remainingSeconds);
    void SetIsVehicleParamsVisible(bool visible);
    /// The lowest and the highest of all vehicles, between which the bars are drawn.
    void SetGarageVehicleParams(const VehicleParameters& min, const VehicleParameters& max);
    /// The figures count from the old values to the new.
    void SetVehicleParams(const VehicleParameters& oldParams, const VehicleParameters& newParams);
    void SetVehicleUpgradeParameters(const VehicleParameters& current, const VehicleParameters& upgraded, bool immediate);

    void DestroyView(bool) override { AbstractAnimatorView::DestroyView(true); }

private:
    Ref<IPresenter> CreatePresenter() override;
    /// Makes the bars that are missing, and hides those that are left over.
    void ForEachBar(FunctionRef<void(BarVehicleParameterWidget&, VehicleParameterType)> fill);

    Handle<SimpleButton> _speedUpRepairButton;
    Handle<RepairProgressWidget> _repairProgressWidget;
    Handle<CanvasGroup> _parametersPanel;
    Handle<BarVehicleParameterWidget> _parameterBarPrefab;
    std::vector<Handle<BarVehicleParameterWidget>> _bars;
    VehicleParameters _minGarageVehicleParameters;
    VehicleParameters _maxGarageVehicleParameters;
};
}
