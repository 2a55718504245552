#pragma once

#include "economy/player/items/ItemType.h"
#include "presentation/runtime/ConfirmDialog.h"

namespace Autoryn::Core
{
class ICommandData;
}

namespace Autoryn::Ui
{
class CommandDataWidget;
class LocalizedText;
}

namespace Autoryn::Presentation
{
class ItemStorageRepairCardView;
class VehicleSaleInfoRepairView;

/// The garage's repair dialog, bound to the player: the selected vehicle's health over the repair cards. It has no confirm
/// button, and closes by itself once the vehicle is whole. Its animation knows the two embedded views as
/// "ItemStorageRepairCardView" and "VehicleSaleInfoRepairView".
class SpeedUpRepairDialogView final : public AbstractConfirmDialogView
{
public:
    AUTORYN_REFLECTED(SpeedUpRepairDialogView);

    void SetVehicleSaleInfoRepairView(const Handle<VehicleSaleInfoRepairView>& view);
    void SetItemStorageRepairCardView(const Handle<ItemStorageRepairCardView>& view);

private:
    Ref<IPresenter> CreatePresenter() override;
    void UpdateItemStorageRepairCardName();

    Handle<Transform> _vehicleSaleInfoRepairViewRoot;
    Handle<Transform> _itemStorageRepairCardViewRoot;
    Handle<VehicleSaleInfoRepairView> _vehicleSaleInfoRepairView;
    Handle<ItemStorageRepairCardView> _itemStorageRepairCardView;
};

/// Asks whether to spend one of an `ItemQuantity` of repair cards on the selected vehicle.
class UseRepairDialogView final : public AbstractConfirmDialogView
{
public:
    AUTORYN_REFLECTED(UseRepairDialogView);

    void SetItemType(ItemType type);
    void SetCanRepair(const Ref<ICommandData>& data);
    void SetItemCapacity(std::int64_t capacity);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<LocalizedText> _descriptionLabel;
    Handle<CommandDataWidget> _repairCommandDataWidget;
};
}
