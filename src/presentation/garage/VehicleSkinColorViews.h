#pragma once

#include "platform/base/Color.h"
#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Ui
{
class ColorButton;
}

namespace Autoryn::Presentation
{
/// A swatch that selects one colour of a skin.
class AbstractVehicleSkinColorView : public AbstractView
{
public:
    AUTORYN_REFLECTED(AbstractVehicleSkinColorView);

    IButton& SelectButton() const;
    void SetColor(const Color& color);
    void SetIsSelected(bool isSelected);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<ColorButton> _selectButton;
    Handle<SceneObject> _selectedMark;
};

/// The colour that the skin comes in.
class VehicleSkinDefaultColorView final : public AbstractVehicleSkinColorView
{
};

class VehicleSkinCustomColorView final : public AbstractVehicleSkinColorView
{
};

/// The swatches of a skin's unlocked colours, shown while the skin is mounted.
class VehicleUpgradeColorView final : public AbstractView
{
public:
    AUTORYN_REFLECTED(VehicleUpgradeColorView);
    void SetVehicleSkinColorViews(const std::vector<Handle<AbstractVehicleSkinColorView>>& views);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Transform> _colorButtonsRoot;
};
}
