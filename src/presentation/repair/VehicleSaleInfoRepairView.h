/*
 * Declares a health view with two separate inputs: the maximum, taken from the vehicle's
 * parameters, and the current points, with a flag to set them at once instead of starting from the
 * shown value.
 */
#pragma once

#include "economy/garage/VehicleParameters.h"
#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Ui
{
class QuantityParameterWidget;
}

namespace Autoryn::Presentation
{
/// A vehicle's health, as points out of its maximum.
class VehicleSaleInfoRepairView final : public AbstractView
{
public:
    AUTORYN_REFLECTED(VehicleSaleInfoRepairView);

    void SetVehicleParams(const VehicleParameters& params);
    void SetHealthPoints(int points, bool immediate);

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnCreated() override;
    void SetMaxValue(std::int64_t maxValue);

    Handle<QuantityParameterWidget> _healthParameterWidget;
};
}
