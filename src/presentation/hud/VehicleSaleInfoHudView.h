#pragma once

#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Ui
{
class QuantityParameterWidget;
}

namespace Autoryn::Presentation
{
/// The health points of the driven vehicle.
class VehicleSaleInfoHudView final : public AbstractView
{
public:
    AUTORYN_REFLECTED(VehicleSaleInfoHudView);

    /// Counts from the old number to the new one.
    void SetHealthPoints(int oldHealthPoints, int newHealthPoints) const;
    void SetHealthWidgetActive(bool isActive) const;
    void DestroyView(bool) override { AbstractView::DestroyView(true); }

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<QuantityParameterWidget> _healthParameterWidget;
};
}
