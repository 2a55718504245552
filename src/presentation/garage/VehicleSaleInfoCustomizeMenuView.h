#pragma once

#include "control/WindowType.h"
#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Presentation
{
class ButtonStrip;

/// A vehicle's looks: the row of its categories, or the list of one of them. The animator gets the state's name as a trigger.
class VehicleSaleInfoCustomizeMenuView final : public AbstractAnimatorView
{
public:
    AUTORYN_REFLECTED(VehicleSaleInfoCustomizeMenuView);

    ButtonStrip& CategoryButtons() const { return *_categoryButtons; }
    void ResetUpgradeMenuScroll();
    void ShowCustomizeVehicleUpgradeCategoryButtonView(const Handle<AbstractView>& button);
    void SetViewState(CustomizeMenuViewState state);
    /// Which of the lists is shown is up to the garage's machine.
    void AddListView(const Handle<AbstractView>& list);

    void DestroyView(bool) override { AbstractAnimatorView::DestroyView(true); }

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<ButtonStrip> _categoryButtons;
    Handle<Transform> _vehicleUpgradeCategoryListViewsRoot;
};
}
