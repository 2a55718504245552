/*
 * Declares an animated view whose setters are filled by its own presenter, and which can also hand
 * out the tutorial target that lies inside its level bar.
 */
#pragma once

#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Ui
{
class LocalizedText;
class QuantityParameterWidget;
}

namespace Autoryn::Presentation
{
/// The selected vehicle in the top panel: its name, level, health and luxury bonus.
class VehicleSaleInfoTopPanelView final : public AbstractAnimatorView
{
public:
    AUTORYN_REFLECTED(VehicleSaleInfoTopPanelView);

    void SetCarId(std::string_view carId);
    void SetHealthPoints(std::int64_t healthPoints, bool immediate);
    /// In percent.
    void SetBonusForLuxury(std::int64_t bonus, bool immediate);
    void SetVehicleSaleInfoLevelBarView(const Handle<AbstractView>& view);
    Handle<ITooltipTutorialTarget> GetVehicleLevelBarTooltipTutorialTarget() const;
    // The argument has no effect, as the base class is given true in either case.
    void DestroyView(bool) override { AbstractAnimatorView::DestroyView(true); }

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnCreated() override;

    Handle<LocalizedText> _vehicleNameText;
    Handle<QuantityParameterWidget> _healthParameterWidget;
    Handle<QuantityParameterWidget> _moneyBonusParameterWidget;
    // Parent of the level bar, and also where the tutorial target is searched for, so the bar must
    // stay beneath it.
    Handle<Transform> _vehicleSaleInfoLevelBarViewRoot;
};
}
