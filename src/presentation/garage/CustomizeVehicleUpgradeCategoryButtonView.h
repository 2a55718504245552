#pragma once

#include "economy/garage/VehicleKind.h"
#include "presentation/runtime/LayerNames.h"

namespace Autoryn
{
class Image;
}

namespace Autoryn::Ui
{
class NotificationButton;
}

namespace Autoryn::Presentation
{
/// Opens the list of one category of looks, and shows what is mounted in it. The animator sees "IsLocked".
class CustomizeVehicleUpgradeCategoryButtonView final : public AbstractAnimatorView
{
public:
    AUTORYN_REFLECTED(CustomizeVehicleUpgradeCategoryButtonView);

    IButton& SelectButton() const;
    /// The upgrade's id is empty when nothing is mounted.
    void SetUpgrade(const std::string& carId, const std::string& upgradeId, UpgradeType type);
    void SetNewChildCount(int count);
    void SetIsUseRandom(bool isUseRandom);
    void SetLocked(bool isLocked);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<NotificationButton> _selectButton;
    Handle<Image> _iconImage;
    Handle<SceneObject> _isUseRandomImage;
};
}
