/*
 * Shows the selected vehicle's health as whole points, with a presenter that turns health into
 * points and a view that passes them to a widget.
 */
#include "presentation/hud/VehicleSaleInfoHudView.h"

#include "economy/garage/VehicleSaleInfo.h"
#include "platform/base/Describe.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/widgets/QuantityWidgets.h"

namespace Autoryn::Presentation
{
namespace
{
class VehicleSaleInfoHudPresenter final : public AbstractPresenter<VehicleSaleInfo, VehicleSaleInfoHudView>
{
    using AbstractPresenter::AbstractPresenter;

    void SubscribeEvents() override
    {
        RefreshOn(Model()->Changed);
        // The event gives the new health first, while the view wants the old points first, so the
        // two change places here.
        Listen(Model()->HealthChanged, [this](float health, float oldHealth) {
            SetViewField([&] { View().SetHealthPoints(Model()->GetHealthPoints(oldHealth), Model()->GetHealthPoints(health)); });
        });
    }

    // A full refresh passes the same number twice, so there is nothing to count through: 40 points
    // go in as 40 and 40.
    void SetViewFields() override { View().SetHealthPoints(Model()->GetHealthPoints(), Model()->GetHealthPoints()); }
};
}

AUTORYN_DESCRIBE(VehicleSaleInfoHudView, AbstractView)
{
    type.Field("HealthParameterWidget", &VehicleSaleInfoHudView::_healthParameterWidget);
}

Ref<IPresenter> VehicleSaleInfoHudView::CreatePresenter()
{
    return MakeRef<VehicleSaleInfoHudPresenter>(*this);
}

void VehicleSaleInfoHudView::SetHealthPoints(int oldHealthPoints, int newHealthPoints) const
{
    // The widget is optional, and without it the call does nothing.
    if (_healthParameterWidget)
        _healthParameterWidget->SetContent(oldHealthPoints, newHealthPoints);
}

void VehicleSaleInfoHudView::SetHealthWidgetActive(bool isActive) const
{
    if (_healthParameterWidget)
        _healthParameterWidget->GetObject().SetActive(isActive);
}
}
