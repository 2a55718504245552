/*
 * Declares the window that shows vehicles by kind, and the plain struct in which the presenter
 * hands it each group's counts and cards.
 */
#pragma once

#include "economy/garage/VehicleKind.h"
#include "presentation/runtime/LayerNames.h"

namespace Autoryn
{
class ScrollArea;
}

namespace Autoryn::Ui
{
class VehicleGroupWidget;
}

namespace Autoryn::Presentation
{
struct VehicleGroupData
{
    Economy::VehicleKind VehicleKind{};
    int UnlockedCount = 0; // Those that the player owns
    int TotalCount = 0;
    // One card for each vehicle counted in TotalCount, in garage order.
    std::vector<Handle<AbstractView>> VehicleSaleInfoGarageMenuViews;
};

/// Every vehicle as a card, in a row for each kind.
class CarsWindowView final : public AbstractWindowView
{
public:
    AUTORYN_REFLECTED(CarsWindowView);

    void SetVehicleGroups(const std::vector<VehicleGroupData>& groups);
    void ResetScroll();

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<VehicleGroupWidget> _vehicleGroupWidgetPrefab;
    Handle<ScrollArea> _vehicleGroupScrollRect;
    Handle<Transform> _vehicleGroupWidgetsRoot;
    // A pool in which entry i shows group i; entries beyond the current number of groups are
    // inactive.
    std::vector<Handle<VehicleGroupWidget>> _groupWidgets;
};
}
