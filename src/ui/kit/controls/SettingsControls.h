#pragma once

#include "platform/canvas/controls/Dropdown.h"
#include "ui/kit/controls/SimpleButton.h"

namespace Autoryn
{
class Slider;
class Toggle;
}

namespace Autoryn::Ui
{
class TooltipWidget;

/// A switch with a title and a text for each of its states.
class ToggleButton final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(ToggleButton);

    Toggle& GetToggle() const { return *_toggle; }
    const Handle<LocalizedText>& LocalizedTextTitle() const { return _localizedText; }
    const Handle<LocalizedText>& LocalizedTextOn() const { return _localizedTextOn; }
    const Handle<LocalizedText>& LocalizedTextOff() const { return _localizedTextOff; }

private:
    void OnEnabled() override;
    void UpdateAnimator();

    Handle<Toggle> _toggle;
    Handle<LocalizedText> _localizedText;
    Handle<LocalizedText> _localizedTextOn;
    Handle<LocalizedText> _localizedTextOff;
};

/// Puts every toggle below it into the group on its object.
class ToggleGroupRoot final : public Component
{
    void OnCreated() override { OnChildrenChanged(); }
    void OnChildrenChanged() override;
};

class DropDownButton final : public BaseWidget, public IActivatable
{
public:
    AUTORYN_REFLECTED(DropDownButton);

    int Value() const { return _dropdown->Value(); }
    void SetValue(int index) { _dropdown->SetValue(index); }
    void SetValues(const std::vector<std::string>& values);
    bool IsActive() const override { return GetObject().IsActiveSelf(); }
    void SetActive(bool active) override { GetObject().SetActive(active); }

    // How a value is shown; by default as it is, without a picture.
    std::function<std::string(const std::string&)> TextFunc;
    std::function<Ref<Sprite>(const std::string&)> SpriteFunc;
    Event<int> ValueChanged;

private:
    void OnEnabled() override;
    void OnUpdate() override;

    Handle<Dropdown> _dropdown;
};

/// The handle of a slider, with a tooltip and arrows that hint at the ways in which it can still move.
class SliderButton final : public SimpleButton, public IDragHandler
{
public:
    AUTORYN_REFLECTED(SliderButton);

    const Handle<LocalizedText>& ValueText() const { return _valueText; }
    const Handle<TooltipWidget>& GetTooltipWidget() const { return _tooltipWidget; }

    void OnBeginDrag(PointerEvent&) override { SetDragging(true); }
    void OnEndDrag(PointerEvent&) override { SetDragging(false); }
    void OnDrag(PointerEvent& event) override;

private:
    void OnEnabled() override;
    void OnAfterFrame() override;
    void SetDragging(bool dragging);
    void UpdateArrows();

    Handle<Slider> _slider;
    Handle<TooltipWidget> _tooltipWidget;
    std::string _draggingParameterName = "IsDragging";
    Handle<SceneObject> _leftArrowRoot;
    Handle<SceneObject> _rightArrowRoot;
    Handle<LocalizedText> _valueText;
};

/// The parts of one slider row of the settings.
class SettingsSlider final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(SettingsSlider);

    Slider& GetSlider() const { return *_slider; }
    SliderButton& HandleButton() const { return *_handleButton; }
    const Handle<LocalizedText>& MinText() const { return _minText; }
    const Handle<LocalizedText>& MaxText() const { return _maxText; }

private:
    Handle<Slider> _slider;
    Handle<SliderButton> _handleButton;
    Handle<LocalizedText> _minText;
    Handle<LocalizedText> _maxText;
};
}
