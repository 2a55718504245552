#pragma once

#include "core/commands/CommandData.h"
#include "economy/garage/VehicleKind.h"
#include "presentation/runtime/ConfirmDialog.h"

namespace Autoryn::Ui
{
class CommandDataWidget;
class LocalizedText;
class SwitchCardWidget;
}

namespace Autoryn::Presentation
{
AUTORYN_ENUM(ConfirmCategoryUpgradeDialogViewTrigger, Upgrade);

/// Upgrades a component, or the vehicle while the component is locked, and stays open. What changes during the state "Upgrade"
/// of the animator's second layer is shown when that state calls `DoUpgradeFinished`.
class ConfirmCategoryUpgradeDialogView final : public AbstractConfirmDialogView
{
public:
    AUTORYN_REFLECTED(ConfirmCategoryUpgradeDialogView);

    void SetTrigger(ConfirmCategoryUpgradeDialogViewTrigger trigger);
    void SetCardView(const Handle<AbstractView>& view);
    void SetVehicleSaleInfoLevelBarView(const Handle<AbstractView>& view);
    void SetComponentType(VehicleComponentType type);

    // These show at the end of the frame.
    void SetCanUpgrade(Ref<ICommandData> data);
    void SetIsLocked(bool isLocked);
    void SetIsMaxLevel(bool isMaxLevel);
    /// Since the player opened it: the next level that cannot be had yet is then no failure, and the dialog says so.
    /// Whether a level was raised since the dialog opened, and whether the part was locked then, so that the vehicle's was.
    void SetHasUpgraded(bool hasUpgraded, bool wasLocked);

    bool IsInUpgrade() const;

    Event<> UpgradeFinished;

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnAfterFrame() override;
    void DoUpgradeFinished();
    void ApplyChanges();
    bool IsOutOfReach() const;
    bool IsNextLevelOutOfReach() const;

    Handle<SwitchCardWidget> _switchCardWidget;
    Handle<Transform> _vehicleSaleInfoLevelBarViewRoot;
    Handle<CommandDataWidget> _upgradeCommandDataWidget;
    Handle<LocalizedText> _descriptionTextLabel;

    Ref<ICommandData> _canUpgrade;
    bool _isLocked = false;
    bool _isMaxLevel = false;
    bool _hasChanges = false;
    bool _hasUpgraded = false;
    bool _wasLocked = false;
};
}
