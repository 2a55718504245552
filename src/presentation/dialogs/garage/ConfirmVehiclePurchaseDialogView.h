#pragma once

#include "presentation/dialogs/purchases/AbstractConfirmPurchaseDialog.h"

namespace Autoryn
{
class Label;
class TextureImage;
}

namespace Autoryn::Ui
{
class CommandDataWidget;
}

namespace Autoryn::Presentation
{
class VehicleObjectPreviewCloneView;

/// Sells a vehicle. The model is the vehicle's card purchase.
class ConfirmVehiclePurchaseDialogView final : public AbstractConfirmPurchaseDialogView
{
public:
    AUTORYN_REFLECTED(ConfirmVehiclePurchaseDialogView);

    void SetCanPurchase(const Ref<ICommandData>& data) override;
    void SetUnlockMissionCount(std::int64_t count);
    /// In place of the missions, for a vehicle that has none of its own: the finished places whose jobs it drives.
    void SetJobPlaceCount(std::int64_t count);
    void SetVehicleObjectPreviewView(const Handle<VehicleObjectPreviewCloneView>& view);
    void SetVehicleSaleInfoLevelBarView(const Handle<AbstractView>& view);
    void SetCarId(const std::string& carId);
    void SetHealthPoints(int healthPoints);
    void SetBonusForLuxury(std::int64_t percent);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Transform> _vehicleSaleInfoLevelBarViewRoot;
    Handle<LocalizedText> _titleText;
    Handle<LocalizedText> _vehicleNameLabel;
    Handle<TextureImage> _carPreviewImage;
    Handle<Label> _healthParameterLabel;
    Handle<Label> _moneyBonusParameterLabel;
    Handle<CommandDataWidget> _buyCommandDataWidget;
};
}
