/*
 * Declares the button for one visual upgrade; its setters are driven by the presenter that
 * CreatePresenter makes, and it reports presses through EnableButton without acting on them
 * itself.
 */
#pragma once

#include "economy/garage/VehicleKind.h"
#include "presentation/runtime/LayerNames.h"

namespace Autoryn
{
class Image;
class Label;
}

namespace Autoryn::Ui
{
class NotificationButton;
}

namespace Autoryn::Presentation
{
/// Mounts one visual upgrade. The animator sees "IsEnabled" and "IsLocked".
class VehicleUpgradeButtonView final : public AbstractAnimatorView
{
public:
    AUTORYN_REFLECTED(VehicleUpgradeButtonView);

    IButton& EnableButton() const;
    // Both ids go into the name and the icon, so they are set together with the type.
    void SetUpgrade(const std::string& carId, const std::string& upgradeId, UpgradeType type);
    void SetLuxury(std::int64_t luxury);
    void SetState(bool isMounted, bool isLocked);
    void SetNotificationActive(bool active);
    void SetIsUseRandom(bool isUseRandom);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<NotificationButton> _enableButton;
    Handle<Image> _iconImage;
    Handle<Label> _luxuryParameterLabel;
    Handle<SceneObject> _isUseRandomImage;
};
}
