/*
 * Ties the platform's toggle, dropdown and slider to the widgets around them. Control events are
 * connected in `OnEnabled` and kept in `_whileEnabled`; from there a change of value goes on to an
 * animator, to the arrows or to the widget's own event. Input goes the other way, as drags and the
 * Escape key are passed to the control, which holds the value.
 */
#include "ui/kit/controls/SettingsControls.h"

#include "platform/base/Describe.h"
#include "platform/canvas/controls/Slider.h"
#include "platform/canvas/controls/Toggle.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/input/Input.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/widgets/TooltipWidget.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(ToggleButton, BaseWidget)
{
    type.Field("Toggle", &ToggleButton::_toggle).Field("LocalizedText", &ToggleButton::_localizedText);
    type.Field("LocalizedTextOn", &ToggleButton::_localizedTextOn).Field("LocalizedTextOff", &ToggleButton::_localizedTextOff);
}

AUTORYN_REGISTER(ToggleGroupRoot, Component);

AUTORYN_DESCRIBE(DropDownButton, BaseWidget)
{
    type.Field("Dropdown", &DropDownButton::_dropdown);
}

AUTORYN_DESCRIBE(SliderButton, SimpleButton)
{
    type.Field("Slider", &SliderButton::_slider).Field("TooltipWidget", &SliderButton::_tooltipWidget);
    type.Field("DraggingParameterName", &SliderButton::_draggingParameterName).Field("ValueText", &SliderButton::_valueText);
    type.Field("LeftArrowRoot", &SliderButton::_leftArrowRoot).Field("RightArrowRoot", &SliderButton::_rightArrowRoot);
}

AUTORYN_DESCRIBE(SettingsSlider, BaseWidget)
{
    type.Field("Slider", &SettingsSlider::_slider).Field("HandleButton", &SettingsSlider::_handleButton);
    type.Field("MinText", &SettingsSlider::_minText).Field("MaxText", &SettingsSlider::_maxText);
}

void ToggleButton::OnEnabled()
{
    BaseWidget::OnEnabled();
    // Without a toggle nothing is connected, so `UpdateAnimator` can use `_toggle` unchecked.
    if (!_toggle)
        return;
    _whileEnabled += _toggle->ValueChanged.Connect(this, &ToggleButton::UpdateAnimator);
    // The event only tells of changes from here on, so the present state is shown once by hand.
    UpdateAnimator();
}

void ToggleButton::UpdateAnimator()
{
    // The animator is the one on the toggle's object, which need not be this widget's.
    if (const auto animator = _toggle->GetComponent<Animator>())
        animator->SetBool("IsOn", _toggle->IsOn());
}

void ToggleGroupRoot::OnChildrenChanged()
{
    // Also runs from `OnCreated`, so toggles that are there from the start join the same group as
    // later ones.
    const Handle<ToggleGroup> group = GetObject().GetOrAddComponent<ToggleGroup>();
    UiTools::ForEachComponentInChildren<Toggle>(*this, [&](Toggle& toggle) { toggle.SetGroup(group); });
}

void DropDownButton::SetValues(const std::vector<std::string>& values)
{
    std::vector<Dropdown::Option> options;
    // Options keep the order of `values`: with "a" and "b", index 1 stands for "b". Without a
    // `SpriteFunc` an option has no picture.
    for (const std::string& value : values)
        options.push_back({TextFunc ? TextFunc(value) : value, SpriteFunc ? SpriteFunc(value) : nullptr});
    _dropdown->SetOptions(std::move(options));
}

void DropDownButton::OnEnabled()
{
    BaseWidget::OnEnabled();
    _whileEnabled += _dropdown->ValueChanged.Connect([this](int value) { ValueChanged.Raise(value); });
}

void DropDownButton::OnUpdate()
{
    if (_dropdown->IsExpanded() && Input::WasPressed(Key::Escape))
        _dropdown->Hide();
}

void SliderButton::OnDrag(PointerEvent& event)
{
    _slider->OnDrag(event);
}

void SliderButton::OnEnabled()
{
    SimpleButton::OnEnabled();
    _whileEnabled += _slider->ValueChanged.Connect(this, &SliderButton::UpdateArrows);
    UpdateArrows();
}

void SliderButton::OnAfterFrame()
{
    // The base raises `ButtonPressed` from here; without this call a held handle would no longer
    // report it.
    SimpleButton::OnAfterFrame();
    if (_tooltipWidget && _tooltipWidget->IsActiveAndEnabled())
        _tooltipWidget->UpdatePosition();
}

void SliderButton::SetDragging(bool dragging)
{
    if (const auto animator = GetComponent<Animator>())
        animator->SetBool(_draggingParameterName, dragging);
}

void SliderButton::UpdateArrows()
{
    // With a range of 0 to 10, a value of 0 shows only the right arrow, 4 both and 10 only the
    // left. If both ends are equal, neither shows.
    UiTools::SetActive(_leftArrowRoot, _slider->MinValue() < _slider->Value());
    UiTools::SetActive(_rightArrowRoot, _slider->Value() < _slider->MaxValue());
}
}
