#pragma once

#include "core/commands/CommandData.h"
#include "presentation/runtime/ConfirmDialog.h"

namespace Autoryn::Ui
{
class CommandDataWidget;
}

namespace Autoryn::Presentation
{
/// The ways back into a mission in which the vehicle has broken down. The model is the garage.
class VehicleBrokenDialogView final : public AbstractDialogView
{
public:
    AUTORYN_REFLECTED(VehicleBrokenDialogView);

    IButton& BackButton() const { return *_backButton; }
    IButton& GarageButton() const { return *_garageButton; }
    IButton& RepairButton() const { return *_repairButton; }
    IButton& BlockRepairButton() const { return *_blockRepairButton; }
    IButton& RestartButton() const { return *_restartButton; }

    void SetVehicleSaleInfoRepairView(const Handle<AbstractView>& view);
    void SetItemStorageRepairCardView(const Handle<AbstractView>& view);
    void SetCanRepair(const Ref<ICommandData>& data);
    void SetIsBrokenForGui(bool isBrokenForGui);

private:
    Ref<IPresenter> CreatePresenter() override;
    /// Gives the view the name by which the animator knows it.
    void Embed(const Handle<Transform>& root, const Handle<AbstractView>& view, const std::string& name);

    Handle<Transform> _vehicleSaleInfoRepairViewRoot;
    Handle<Transform> _itemStorageRepairCardViewRoot;
    Handle<IButton> _backButton;
    Handle<IButton> _garageButton;
    Handle<IButton> _repairButton;
    Handle<IButton> _blockRepairButton;
    Handle<IButton> _restartButton;
    Handle<CommandDataWidget> _canRepairCommandDataWidget;
};
}
