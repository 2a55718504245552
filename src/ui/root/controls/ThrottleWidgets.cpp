#include "ui/root/controls/ThrottleWidgets.h"

#include "platform/base/Describe.h"
#include "platform/canvas/controls/Slider.h"
#include "platform/canvas/events/PointerRelay.h"
#include "platform/canvas/layout/LayoutGroup.h"
#include "platform/input/Input.h"
#include "platform/scene/FrameTime.h"
#include "ui/kit/base/TooltipTutorialTargetWidget.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/root/controls/TwoThrottleSlider.h"

namespace Autoryn::Ui
{
namespace
{
constexpr float KeyBite = 0.3f;           // The throttle that a key gives as soon as it is pressed
constexpr float KeyRampSeconds = 1.0f;    // From that to all the way down
constexpr float KeyReleaseSeconds = 0.5f; // For the foot to come all the way up again
constexpr float KeyReverseGain = 2.0f;    // A car pulls backwards with half the force, towards half the speed

/// From -1 to 1 over a slider's travel, and 0 within the dead zone around its rest.
float TravelFrom(float rest, float deadZone, float value)
{
    return value > rest ? InverseLerp(rest + deadZone, 1.0f, value) : -InverseLerp(rest - deadZone, 0.0f, value);
}
}

AUTORYN_DESCRIBE(ThrottleButtonsWidget)
{
    using Self = ThrottleButtonsWidget;
    type.Field("Root", &Self::Root)
        .Field("Pedal", &Self::Pedal)
        .Field("HandBrakeButton", &Self::HandBrakeButton)
        .Field("TwoButtons", &Self::TwoButtons);
}

AUTORYN_DESCRIBE(AbstractThrottleControlWidget, AbstractControlWidget)
{
    using Self = AbstractThrottleControlWidget;
    type.Field("Compact", &Self::_compactButtonsWidget).Field("Full", &Self::_fullButtonsWidget);
}

AUTORYN_REGISTER(ThrottleAutoWidget, AbstractThrottleControlWidget);
AUTORYN_REGISTER(ThrottleForwardBackwardWidget, AbstractThrottleControlWidget);
AUTORYN_REGISTER(ThrottleManualWidget, AbstractThrottleControlWidget);

void AbstractThrottleControlWidget::SetThrottleValue(float value)
{
    value = Clamp(value, -1.0f, 1.0f);
    if (std::exchange(_throttleValue, value) != value)
        ThrottleValueChanged.Raise(value);
}

void AbstractThrottleControlWidget::SetAutoBreaksValue(bool on)
{
    if (std::exchange(_autoBreaksValue, on) != on)
        AutoBreaksValueChanged.Raise(on);
}

void AbstractThrottleControlWidget::SetHandbrakeValue(bool pulled)
{
    if (std::exchange(_handbrakeValue, pulled) != pulled)
        HandbrakeValueChanged.Raise(pulled);
}

bool AbstractThrottleControlWidget::HandbrakeEnabled() const
{
    return Buttons().HandBrakeButton->IsActive();
}

void AbstractThrottleControlWidget::SetHandbrakeEnabled(bool enabled)
{
    for (const ThrottleButtonsWidget* buttons : {&_compactButtonsWidget, &_fullButtonsWidget})
        if (buttons->HandBrakeButton)
            buttons->HandBrakeButton->SetActive(enabled);
    if (const Handle<LinearLayout> row = _compactButtonsWidget.Root->GetComponent<LinearLayout>())
        row->SetExpandsWidth(!enabled);
    if (!enabled)
        SetHandbrakeValue(false);
}

void AbstractThrottleControlWidget::ResetValues()
{
    SetSliderNormalizedValue(RestPosition());
    SetHandbrakeValue(false);
}

void AbstractThrottleControlWidget::Release()
{
    _isSliderPointerDown = false;
    _isThrottleKeyHeld = false;
    _keyTravel = 0.0f;
    _isHandbrakeKeyHeld = false;
    if (Buttons().TwoButtons)
        Buttons().TwoButtons->ForgetPointers();
    ResetValues();
}

const ThrottleButtonsWidget& AbstractThrottleControlWidget::Buttons() const
{
    return _buttonsState == ThrottleButtonsState::Full ? _fullButtonsWidget : _compactButtonsWidget;
}

void AbstractThrottleControlWidget::SetThrottleForwardBackwardButtonsState(ThrottleButtonsState state)
{
    if (state != _buttonsState && _fullButtonsWidget.Root)
    {
        Release();
        Buttons().Root->SetActive(false);
        _buttonsState = state;
        Buttons().Root->SetActive(true);
        ListenToButtons();
    }
    SetSliderNormalizedValue(RestPosition());
}

void AbstractThrottleControlWidget::OnCreated()
{
    AbstractControlWidget::OnCreated();
    ListenToButtons();
    SetSliderNormalizedValue(RestPosition());
}

void AbstractThrottleControlWidget::ListenToButtons()
{
    const ThrottleButtonsWidget& buttons = Buttons();
    _buttonConnections.Clear();
    _buttonConnections += buttons.HandBrakeButton->ButtonDowned.Connect([this] { SetHandbrakeValue(true); });
    _buttonConnections += buttons.HandBrakeButton->ButtonUped.Connect([this] { SetHandbrakeValue(false); });
    _buttonConnections +=
        buttons.Pedal->ValueChanged.Connect([this] { SetThrottleValue(MapSliderValueToThrottleValue(SliderNormalizedValue())); });

    SceneObject& held = buttons.TwoButtons ? buttons.TwoButtons->GetObject() : buttons.Pedal->GetObject();
    const Handle<PointerRelay> pointers = held.GetOrAddComponent<PointerRelay>();
    _buttonConnections += pointers->Down.Connect([this] { _isSliderPointerDown = true; });
    _buttonConnections += pointers->Up.Connect([this] {
        _isSliderPointerDown = false;
        if (SpringsBack())
            SetSliderNormalizedValue(RestPosition());
    });
}

float AbstractThrottleControlWidget::SliderNormalizedValue() const
{
    return Buttons().Pedal->NormalizedValue();
}

void AbstractThrottleControlWidget::SetSliderNormalizedValue(float value) const
{
    Buttons().Pedal->SetNormalizedValue(value);
}

bool AbstractThrottleControlWidget::IsHandbrakePointerDown() const
{
    return Buttons().HandBrakeButton->IsPointerDown();
}

float AbstractThrottleControlWidget::MapSliderValueToThrottleValue(float normalizedValue) const
{
    return Lerp(-1.0f, 1.0f, normalizedValue);
}

std::vector<Handle<ITooltipTutorialTarget>> AbstractThrottleControlWidget::GetTooltipTutorialTargets()
{
    if (const Handle<TwoThrottleSlider>& pair = Buttons().TwoButtons)
        return {pair->BackwardButton().GetTooltipTutorialTarget(), pair->ForwardButton().GetTooltipTutorialTarget()};
    return {Buttons().Pedal->GetObject().GetOrAddComponent<TooltipTutorialTargetWidget>()};
}

std::vector<Handle<ITooltipTutorialTarget>> AbstractThrottleControlWidget::GetHandbrakeTooltipTutorialTargets() const
{
    return {Buttons().HandBrakeButton->GetTooltipTutorialTarget()};
}

void AbstractThrottleControlWidget::OnUpdate()
{
    PollThrottleKeys();
    PollHandbrakeKeys();
}

// Keys write only while they are held and once when they are let go, and give way to a finger on the same control.
// A held arrow asks for KeyBite at once and for the whole throttle after KeyRampSeconds; Down asks for more of it, so
// that a press backs a car about as far as the same press of Up drives it on. Let go, the pedal is at rest at once,
// but the foot comes up more slowly, so a key pressed again soon after goes on from where it was.
void AbstractThrottleControlWidget::PollThrottleKeys()
{
    const float direction = Input::KeyAxis(Key::Down, Key::Up);
    const bool isHeld = direction != 0.0f;
    const bool wasHeld = std::exchange(_isThrottleKeyHeld, isHeld);
    const float delta = FrameTime::UnscaledDelta();
    if (!isHeld)
        _keyTravel = MoveTowards(_keyTravel, 0.0f, delta / KeyReleaseSeconds);
    else
        // A change of direction starts from rest.
        _keyTravel = MoveTowards(_keyTravel * direction > 0.0f ? _keyTravel : 0.0f, direction, delta / KeyRampSeconds);

    if (!(isHeld || wasHeld) || _isSliderPointerDown)
        return;
    if (!isHeld)
        SetSliderNormalizedValue(RestPosition());
    else
    {
        const float throttle = Lerp(KeyBite, 1.0f, std::abs(_keyTravel)) * (direction < 0.0f ? KeyReverseGain : 1.0f);
        SetSliderNormalizedValue(SliderValueFor(direction * std::min(throttle, 1.0f)));
    }
}

// The pedals map their travel to the throttle in different curves; a key asks every one of them for the same throttle.
float AbstractThrottleControlWidget::SliderValueFor(float throttle) const
{
    const float rest = RestPosition();
    const float end = throttle > 0.0f ? 1.0f : 0.0f;
    if (std::abs(throttle) >= 1.0f)
        return end;
    // The mapping grows monotonically from the edge of the dead zone to the end of the travel.
    float near = throttle > 0.0f ? rest + DeadZone() : rest - DeadZone();
    float far = end;
    for (int step = 0; step < 24; ++step)
    {
        const float middle = 0.5f * (near + far);
        (std::abs(MapSliderValueToThrottleValue(middle)) < std::abs(throttle) ? near : far) = middle;
    }
    return far;
}

void AbstractThrottleControlWidget::PollHandbrakeKeys()
{
    const bool isHeld = HandbrakeEnabled() && (Input::IsHeld(Key::LeftCtrl) || Input::IsHeld(Key::RightCtrl));
    const bool wasHeld = std::exchange(_isHandbrakeKeyHeld, isHeld);
    if ((isHeld || wasHeld) && !IsHandbrakePointerDown())
        SetHandbrakeValue(isHeld);
}

float ThrottleAutoWidget::MapSliderValueToThrottleValue(float normalizedValue) const
{
    const float travel = TravelFrom(PedalIdlePercent, IdleDeadZone, normalizedValue);
    return 0.3f * travel + 0.7f * travel * std::abs(travel);
}

float ThrottleManualWidget::MapSliderValueToThrottleValue(float normalizedValue) const
{
    return TravelFrom(RestPosition(), 0.1f, normalizedValue);
}
}
