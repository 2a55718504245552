#pragma once

#include "economy/garage/VehicleKind.h"
#include "presentation/garage/GarageWidgets.h"
#include "presentation/runtime/TooltipDialog.h"

namespace Autoryn
{
class Sprite;
}

namespace Autoryn::Ui
{
class LevelStarsWidget;
class LocalizedText;
class NotificationButton;
}

namespace Autoryn::Economy
{
class VehicleComponent;
}

namespace Autoryn::Presentation
{
/// A component's own levels, with the cards that its next step takes: its vehicle's, while it is locked.
CardProgress GetCardProgress(const VehicleComponent& component);

/// One component in the upgrade menu. Its animator sees "IsSelected", "IsLocked", "IsWaitUpgrade" and "IsMaxLevel".
class VehicleComponentMenuButtonView final : public AbstractAnimatorView, public ITooltipTarget
{
public:
    AUTORYN_REFLECTED(VehicleComponentMenuButtonView);

    IButton& SelectButton() const;
    void SetComponentType(VehicleComponentType type);
    void SetIsSelected(bool isSelected);
    void SetLocked(bool isLocked);
    /// While locked, the button names the car and the level of it that opens the component, and its cards are the car's.
    void SetRequiredVehicleLevel(const std::string& carId, int level);
    void SetNewChildCount(int count);
    void SetCardProgress(const CardProgress& progress);

    /// The stars, with the arrow mirrored on the right half of the screen.
    Handle<ITooltipTutorialTarget> GetVehicleComponentLevelBarTooltipTutorialTarget() const;
    Vector3 ScreenPosition() const override;

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<NotificationButton> _selectButton;
    Handle<Image> _iconImage;
    Handle<Transform> _tooltipTarget;
    Handle<LevelStarsWidget> _levelStarsWidget;
    Handle<ProgressBar> _cardProgressBar;
    Handle<Label> _requiredCardLabel;
    Handle<Image> _cardIconImage;
    Handle<LocalizedText> _requiredVehicleLevelText;
    Ref<Sprite> _componentCardSprite; // The icon of the component's own cards, as the button was made with
    Ref<Sprite> _vehicleCardSprite;
};
}
