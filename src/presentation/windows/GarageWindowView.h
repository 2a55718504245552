#pragma once

#include "control/WindowType.h"
#include "presentation/runtime/LayerNames.h"
#include "ui/kit/controls/SimpleButton.h"

namespace Autoryn::Presentation
{
class VehicleObjectGarageView;

/// The main menu: the selected vehicle with its menus, and five buttons that lead on.
class GarageWindowView final : public AbstractWindowView
{
public:
    AUTORYN_REFLECTED(GarageWindowView);

    NotificationButton& StoreButton() const { return *_storeButton; }
    NotificationButton& CarsButton() const { return *_carsButton; }
    NotificationButton& UpgradeButton() const { return *_upgradeButton; }
    NotificationButton& CustomizeButton() const { return *_customizeButton; }
    NotificationButton& StartButton() const { return *_startButton; }

    void SetViewState(GarageViewState state);
    /// Also turns the garage's camera on it.
    void SetVehicleObjectGarageView(const Handle<VehicleObjectGarageView>& view);
    void SetVehicleSaleInfoGarageView(const Handle<AbstractView>& view);
    void SetVehicleSaleInfoUpgradeMenuViews(const Handle<AbstractView>& view);
    void SetVehicleSaleInfoCustomizeMenuViews(const Handle<AbstractView>& view);
    /// The upgrade button's second badge: upgrades that the cards already held would allow.
    void SetUpgradePossibleUpgradeActive(bool active, std::uint64_t count);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Transform> _vehicleSaleInfoViewsRoot;
    Handle<Transform> _vehicleSaleInfoUpgradeMenuViewRoot;
    Handle<Transform> _vehicleSaleInfoCustomizeMenuViewRoot;
    Handle<NotificationButton> _storeButton;
    Handle<NotificationButton> _carsButton;
    Handle<NotificationButton> _upgradeButton;
    Handle<NotificationButton> _customizeButton;
    Handle<NotificationButton> _startButton;
    Handle<SceneObject> _possibleUpgradeBadge;
    Handle<Label> _possibleUpgradeLabel;
};
}
