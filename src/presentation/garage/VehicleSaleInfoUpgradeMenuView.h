#pragma once

#include "presentation/dialogs/garage/VehicleComponentMenuTooltipDialogView.h"
#include "presentation/garage/GarageWidgets.h"

namespace Autoryn::Ui
{
class SimpleButton;
}

namespace Autoryn::Presentation
{
class ButtonStrip;

AUTORYN_ENUM(VehicleSaleInfoUpgradeMenuViewState, None, Selected);

/// A vehicle's components, and the button that upgrades the selected one.
/// The animator gets the state's name as a trigger, and sees "IsWaitUpgrade", "IsMaxLevel" and "IsTutorialMessage" (the
/// instructor's box is up).
class VehicleSaleInfoUpgradeMenuView final : public AbstractAnimatorView, public IVehicleComponentMenu
{
public:
    AUTORYN_REFLECTED(VehicleSaleInfoUpgradeMenuView);

    IButton& UpgradeSelectedComponentButton() const;
    ButtonStrip& ComponentButtons() const { return *_componentButtons; }
    void ResetUpgradeMenuScroll();
    void ShowVehicleComponentMenuButtonView(const Handle<AbstractView>& button) override;

    void SetViewState(VehicleSaleInfoUpgradeMenuViewState state);
    void SetSelectedComponentProgress(const CardProgress& progress);
    void SetCanUpgradeSelectedComponentCommandData(const Ref<ICommandData>& data);
    void SetTutorialMessageShown(bool shown);

    void DestroyView(bool) override { AbstractAnimatorView::DestroyView(true); }

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<ButtonStrip> _componentButtons;
    Handle<SimpleButton> _upgradeSelectedComponentButton;
};
}
