/*
 * Binds one vehicle to its place in the top panel. The presenter pushes name, health, bonus and
 * level bar into the view, and the view forwards them to its widgets. Health and bonus are set at
 * once on initialization and activation, and without the immediate flag when the model reports a
 * change. The vehicle's selection decides whether the view is active at all.
 */
#include "presentation/bars/VehicleSaleInfoTopPanelView.h"

#include "economy/garage/VehicleSaleInfo.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "presentation/garage/LevelBarViews.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/widgets/QuantityWidgets.h"

namespace Autoryn::Presentation
{
namespace
{
class VehicleSaleInfoTopPanelPresenter final : public AbstractPresenter<VehicleSaleInfo, VehicleSaleInfoTopPanelView>
{
    using AbstractPresenter::AbstractPresenter;

    void SetHealth(bool immediate) { View().SetHealthPoints(Model()->GetHealthPoints(), immediate); }
    // The bonus becomes a whole number here, so no fraction of a percent reaches the widget.
    void SetBonus(bool immediate) { View().SetBonusForLuxury(ToInt64(Model()->BonusForLuxery()), immediate); }

    void Initialize() override
    {
        SetHealth(true);
        SetBonus(true);
    }

    void SubscribeEvents() override
    {
        Follow(Model()->HealthChanged, [this] { SetHealth(false); });
        Follow(Model()->ParamsChanged, [this] { SetBonus(false); });
        // This is what brings a hidden view back when its vehicle is selected, so it has to be
        // heard while the view is inactive too.
        Listen(Model()->SelectionChanged, [this] { View().SetActive(Model()->IsSelected()); });
    }

    void SetViewFields() override
    {
        View().SetCarId(Model()->Id());
        View().SetVehicleSaleInfoLevelBarView(_vehicleSaleInfoLevelBarView.View());
        // Comes last, so that the name and the level bar are in place before the view is shown.
        View().SetActive(Model()->IsSelected());
    }

    void OnIsActiveChanged(bool isActive) override
    {
        AbstractPresenter::OnIsActiveChanged(isActive);
        // Initialize only writes the two values and subscribes to nothing, so running it again on
        // each activation adds no second handler.
        if (isActive)
            Initialize();
    }

    // The model is asked for through a function when the cache needs it, which binds the level bar
    // to the same vehicle as this presenter.
    ViewCache<VehicleSaleInfoLevelBarTopPanelView> _vehicleSaleInfoLevelBarView{this, [this] { return Model(); }};
};
}

AUTORYN_DESCRIBE(VehicleSaleInfoTopPanelView, AbstractAnimatorView)
{
    using Self = VehicleSaleInfoTopPanelView;
    type.Field("VehicleNameText", &Self::_vehicleNameText).Field("HealthParameterWidget", &Self::_healthParameterWidget);
    type.Field("MoneyBonusParameterWidget", &Self::_moneyBonusParameterWidget);
    type.Field("VehicleSaleInfoLevelBarViewRoot", &Self::_vehicleSaleInfoLevelBarViewRoot);
}

void VehicleSaleInfoTopPanelView::SetCarId(std::string_view carId)
{
    _vehicleNameText->SetSourceString(GarageKeyBuilder::BuildVehicleNameKey(carId));
}

void VehicleSaleInfoTopPanelView::SetHealthPoints(std::int64_t healthPoints, bool immediate)
{
    _healthParameterWidget->ShowValue(healthPoints, immediate);
}

void VehicleSaleInfoTopPanelView::SetBonusForLuxury(std::int64_t bonus, bool immediate)
{
    _moneyBonusParameterWidget->ShowValue(bonus, immediate);
}

void VehicleSaleInfoTopPanelView::SetVehicleSaleInfoLevelBarView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_vehicleSaleInfoLevelBarViewRoot, view);
}

Handle<ITooltipTutorialTarget> VehicleSaleInfoTopPanelView::GetVehicleLevelBarTooltipTutorialTarget() const
{
    // The bar arrives as a plain AbstractView and is not kept in a field, so it is looked up below
    // its root. The result is null while no level bar is there, and callers must allow for that.
    const auto bar = _vehicleSaleInfoLevelBarViewRoot->GetComponentInChildren<VehicleSaleInfoLevelBarTopPanelView>();
    return bar ? bar->GetVehicleLevelBarTooltipTutorialTarget() : nullptr;
}

Ref<IPresenter> VehicleSaleInfoTopPanelView::CreatePresenter()
{
    return MakeRef<VehicleSaleInfoTopPanelPresenter>(*this);
}

void VehicleSaleInfoTopPanelView::OnCreated()
{
    // Installed before the base class goes on, so that whatever it sets off finds the formatter in
    // place. A bonus of 15 reads "15%".
    _moneyBonusParameterWidget->SetCurrentValueFormatterFunc([](std::int64_t bonus) { return fmt::format("{}%", bonus); });
    AbstractAnimatorView::OnCreated();
}
}
