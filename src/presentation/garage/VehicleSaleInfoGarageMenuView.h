/*
 * Declares a vehicle card that only displays: its presenter pushes values in through the setters
 * and listens to the select button for clicks. The card keeps handles to its widgets and no copy
 * of the vehicle's values.
 */
#pragma once

#include "presentation/garage/GarageWidgets.h"

namespace Autoryn
{
class TextureImage;
}

namespace Autoryn::Ui
{
class LocalizedText;
class NotificationButton;
}

namespace Autoryn::Presentation
{
class VehicleObjectPreviewView;

/// A vehicle's card in the cars window. Its animator sees "IsLocked", "IsBroken", "IsWaitUpgrade", "IsMaxLevel",
/// "IsWaitInternalUpgrade" and "CanPurchase".
class VehicleSaleInfoGarageMenuView final : public AbstractAnimatorView
{
public:
    AUTORYN_REFLECTED(VehicleSaleInfoGarageMenuView);

    IButton& SelectButton() const;
    void SetCarId(const std::string& carId);
    void SetVehicleObjectPreviewView(const Handle<VehicleObjectPreviewView>& view);
    // Any view will do here, as it is only attached below _vehicleSaleInfoLevelBarViewRoot.
    void SetVehicleSaleInfoLevelBarView(const Handle<AbstractView>& view);
    void SetIsLocked(bool isLocked);
    void SetIsNew(bool isNew);
    void SetNewCount(int count);
    void SetBonusForLuxury(std::int64_t percent);
    void SetHealthPoints(int points);
    void SetRepairState(bool isBroken, float totalSeconds, float remainingSeconds);
    // The level and its maximum are in stars; the card counts are those of the vehicle's next
    // level.
    void SetCardProgress(const CardProgress& progress);
    // Concerns upgrades inside the vehicle, whereas its own readiness comes through
    // SetCardProgress.
    void SetUpgradePossibleUpgradeActive(bool active);
    // The result must not be null, as it is read at once.
    void SetCanPurchaseCommandData(const Ref<ICommandData>& data);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<TextureImage> _carPreviewImage;
    Handle<NotificationButton> _selectButton;
    Handle<LocalizedText> _requirementsLabel;
    Handle<RepairProgressWidget> _repairProgressWidget;
    Handle<ProgressBar> _lockedProgressBar;
    Handle<Label> _lockedProgressLabel;
    Handle<Label> _healthParameterLabel;
    Handle<Label> _moneyBonusParameterLabel;
    Handle<SceneObject> _newIconImage;
    Handle<Transform> _vehicleSaleInfoLevelBarViewRoot;
};
}
