#pragma once

#include "economy/garage/VehicleKind.h"
#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Ui
{
class ToggleButton;
}

namespace Autoryn::Presentation
{
class ButtonStrip;

/// The unlocked upgrades of one category, and the switch that leaves the choice among them to chance.
class VehicleUpgradeCategoryListView : public AbstractAnimatorView
{
public:
    AUTORYN_REFLECTED(VehicleUpgradeCategoryListView);

    ButtonStrip& UpgradeButtons() const { return *_upgradeButtons; }
    void ResetScroll();
    void SetIsUseRandom(bool isUseRandom);
    void SetUseRandomToggleTextUpgradeType(UpgradeType type);
    const Event<bool>& UseRandomToggleValueChanged() const;

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<ButtonStrip> _upgradeButtons;
    Handle<ToggleButton> _useRandomButtonToggle;
};

/// Adds the colours of the mounted skin.
class VehicleUpgradeCategorySkinListView final : public VehicleUpgradeCategoryListView
{
public:
    AUTORYN_REFLECTED(VehicleUpgradeCategorySkinListView);
    const Handle<Transform>& VehicleUpgradeColorViewsRoot() const { return _vehicleUpgradeColorViewsRoot; }

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Transform> _vehicleUpgradeColorViewsRoot;
};
}
