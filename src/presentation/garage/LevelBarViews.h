#pragma once

#include "presentation/runtime/LayerNames.h"
#include "ui/kit/views/AbstractView.h"

namespace Autoryn::Ui
{
class VehicleLevelPropgressBarWidget;
}

namespace Autoryn::Presentation
{
/// How far a vehicle has grown: its stars, and the upgraded levels of its components out of all that there are.
/// Each place has a class of its own, so that it gets its own view and look. The animator sees "IsWaitInternalUpgrade".
class AbstractVehicleSaleInfoLevelBarView : public AbstractAnimatorView
{
public:
    AUTORYN_REFLECTED(AbstractVehicleSaleInfoLevelBarView);

    Handle<ITooltipTutorialTarget> GetVehicleLevelBarTooltipTutorialTarget() const;
    void SetLevel(int level, int maxLevel);
    /// Whether the vehicle, and any of its components, has the cards for its next level.
    virtual void SetIsWaitUpgrade(bool vehicleWaits, bool componentWaits);
    void SetMaxUpgradeComponentCount(int count);
    void SetCurrentUpgradeComponentCount(int count, float progress, bool immediate);
    /// Previews a change beside the bar's fill.
    void SetDelta(int count, float progress);

protected:
    Handle<VehicleLevelPropgressBarWidget> _vehicleLevelPropgressBarWidget;

private:
    Ref<IPresenter> CreatePresenter() override;
};

class VehicleSaleInfoLevelBarView final : public AbstractVehicleSaleInfoLevelBarView
{
};

class VehicleSaleInfoLevelBarGarageMenuView final : public AbstractVehicleSaleInfoLevelBarView
{
};

class VehicleSaleInfoLevelBarTopPanelView final : public AbstractVehicleSaleInfoLevelBarView
{
};

/// Previews what the selected mission still requires.
class VehicleSaleInfoLevelBarRequirementView final : public AbstractVehicleSaleInfoLevelBarView
{
public:
    void SetIsWaitUpgrade(bool, bool) override { AbstractVehicleSaleInfoLevelBarView::SetIsWaitUpgrade(false, false); }

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnCreated() override;
};

/// Previews the upgrade of the selected component.
class VehicleSaleInfoLevelBarUpgradeView final : public AbstractVehicleSaleInfoLevelBarView
{
    Ref<IPresenter> CreatePresenter() override;
};
}
