/*
 * Shows a vehicle's health as current points over the maximum. The presenter writes the maximum at
 * every refresh but sends the points separately, so that a change seen on screen can start from
 * the old number, while binding and activation set the new one at once.
 */
#include "presentation/repair/VehicleSaleInfoRepairView.h"

#include "economy/garage/VehicleSaleInfo.h"
#include "platform/base/Describe.h"
#include "platform/base/Format.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/widgets/QuantityWidgets.h"

namespace Autoryn::Presentation
{
namespace
{
class VehicleSaleInfoRepairPresenter final : public AbstractPresenter<VehicleSaleInfo, VehicleSaleInfoRepairView>
{
    using AbstractPresenter::AbstractPresenter;

    void Initialize() override { SetHealthPoints(true); }

    void SubscribeEvents() override
    {
        RefreshOn(Model()->Changed, Model()->ParamsChanged);
        Follow(Model()->HealthChanged, [this] { SetHealthPoints(false); });
    }

    void SetViewFields() override { View().SetVehicleParams(Model()->VehicleParams()); }

    void OnIsActiveChanged(bool isActive) override
    {
        AbstractPresenter::OnIsActiveChanged(isActive);
        // SetViewFields writes only the maximum, so a refresh alone would not bring back points
        // that Follow dropped while the view was hidden.
        if (isActive)
            SetHealthPoints(true);
    }

    void SetHealthPoints(bool immediate) { View().SetHealthPoints(Model()->GetHealthPoints(), immediate); }
};
}

AUTORYN_DESCRIBE(VehicleSaleInfoRepairView, AbstractView)
{
    type.Field("HealthParameterWidget", &VehicleSaleInfoRepairView::_healthParameterWidget);
}

void VehicleSaleInfoRepairView::SetVehicleParams(const VehicleParameters& params)
{
    SetMaxValue(params.GetCeilScaledParameter(VehicleParameterType::Durability));
}

void VehicleSaleInfoRepairView::SetHealthPoints(int points, bool immediate)
{
    // Going from 40 to 65 points, an immediate update passes 65 and 65, any other passes 40 and
    // 65.
    _healthParameterWidget->SetContent(immediate ? points : _healthParameterWidget->CurrentValue(), points);
}

Ref<IPresenter> VehicleSaleInfoRepairView::CreatePresenter()
{
    return MakeRef<VehicleSaleInfoRepairPresenter>(*this);
}

void VehicleSaleInfoRepairView::OnCreated()
{
    AbstractView::OnCreated();
    // Gives the widget a formatter before any model is bound; SetVehicleParams replaces it.
    SetMaxValue(0);
}

void VehicleSaleInfoRepairView::SetMaxValue(std::int64_t maxValue)
{
    _healthParameterWidget->SetCurrentValueFormatterFunc(
        [maxValue](std::int64_t points) { return Format("{0}<style=ClightBlue>/{1}</style>", points, maxValue); });
}
}
