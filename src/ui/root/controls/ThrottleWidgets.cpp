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
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/physics/IVehiclePhysics.h"

#include <limits>

namespace Autoryn::Ui
{
namespace
{
constexpr float KeyBite = 0.3f;           // The throttle that a key gives as soon as it is pressed
constexpr float KeyRampSeconds = 1.0f;    // From that to all the way down
constexpr float KeyReleaseSeconds = 0.5f; // For the foot to come all the way up again
constexpr float KeyReverseGain = 2.0f;    // A car pulls backwards with half the force, towards half the speed
constexpr float KeyCreepSpeed = 1.5f;     // Metres per second that a key asks of a car as soon as it is pressed
constexpr float KeyCreepSeconds = 0.3f;   // Held this long, it asks for more
constexpr float KeyBackCreepSeconds = 1.0f;
constexpr float KeyParkPickUp = 2.0f;       // Metres per second each second by which the speed asked for rises after that
constexpr float KeyParkSeconds = 1.0f;      // Held this long, it rises at KeyPickUp
constexpr float KeyParkLetGo = 0.55f;       // Seconds past that in which a press from a standstill, let go, stops the car
constexpr float KeyLetGoPickUp = 3.0f;      // Metres per second each second, at most, by which the speed asked rises then
constexpr float KeyPickUp = 0.25f;          // Of the top speed that way, each second, by which the speed asked for rises
constexpr float KeySpeedGain = 12.0f;       // How much harder than the engine alone the throttle closes on that speed
constexpr float KeyLeastThrottle = 0.02f;   // A held key never brakes: the car rolls free over what it asks for
constexpr float KeyCoastSlowing = 1.2f;     // Metres per second each second by which a car let go of slows at road speeds
constexpr float KeyCoastRoadSpeed = 7.0f;   // Metres per second; slower, it slows harder, as in a low gear
constexpr float KeyCoastLeast = 3.0f;       // Metres per second; slower, or backing, a car let go of stops at once to park
constexpr float KeyCoastParkSpeed = 5.0f;   // Metres per second; let go of under this after a press from a standstill,
constexpr float KeyCoastTownSpeed = 8.0f;   // a car is braked to a stop at KeyCoastParkSlowing, and less up to this,
constexpr float KeyCoastParkSeconds = 1.0f; // and less over this past the moment in which it stops at once
constexpr float KeyCoastParkSlowing = 7.0f;
constexpr float KeyCoastSeconds = 1.0f; // Let go of this long, a car slows harder and harder, as a foot off the pedal asks
constexpr float KeyCoastFirming = 1.5f; // Times KeyCoastSlowing, each second after that
// In a street, away from the parking places:
constexpr float KeyStreetCoastLeast = 2.8f;   // Metres per second; let go of slower, or backing, a car stops at once
constexpr float KeyStreetCoastBehind = 0.5f;  // Metres per second; a car rolling on faster than it is asked is braked
constexpr float KeyStreetCoastEnd = 1.5f;     // Metres per second; rolled on down to this, a car let go of stops
constexpr float KeyStreetCoastFirming = 1.7f; // Times KeyCoastSlowing, by the square of the seconds past KeyCoastSeconds
// Metres per second; a car rolling on slower than that under what it is asked, as braked by something other than its coast,
// stops once it is slower than KeyStreetCoastLeast, as if it had been let go of there
constexpr float KeyStreetCoastBraked = 0.5f;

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
    _coast.reset();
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

// A car let go of rolls on under a part throttle of its own, which is not the player's foot: the pedal is drawn at rest
// as soon as the arrow is up, as it is when a finger lifts, so that it never reads as still pressed.
void AbstractThrottleControlWidget::OnUpdate()
{
    PollThrottleKeys();
    PollHandbrakeKeys();
    if (_coast && !_isThrottleKeyHeld && !_isSliderPointerDown)
        Buttons().Pedal->ShowNormalizedValue(RestPosition());
}

// Keys write only while they are held, and once let go while the car they drove rolls on (see CoastOrStop), and give way
// to a finger on the same control. With the parking holds, a press from a standstill let go of before it has left the
// parking pace (see KeyThrottle) stops the car at once, as one does to park; in a street it is let go of like any other.
// Without a car, a held arrow asks for KeyBite at once and for the whole throttle after KeyRampSeconds; Down asks for more
// of it, so that a press backs a car about as far as the same press of Up drives it on. Let go, the pedal is at rest at
// once, but the foot comes up more slowly, so a key pressed again soon after goes on from where it was.
void AbstractThrottleControlWidget::PollThrottleKeys()
{
    const float direction = Input::KeyAxis(Key::Down, Key::Up);
    const bool isHeld = direction != 0.0f;
    const bool wasHeld = std::exchange(_isThrottleKeyHeld, isHeld);
    const float delta = FrameTime::UnscaledDelta();
    const bool isTurned = _keyTravel * direction <= 0.0f;
    if (!isHeld)
        _keyTravel = MoveTowards(_keyTravel, 0.0f, delta / KeyReleaseSeconds);
    else
        // A change of direction starts from rest.
        _keyTravel = MoveTowards(isTurned ? 0.0f : _keyTravel, direction, delta / KeyRampSeconds);

    const Handle<World::Vehicle> vehicle = World::CurrentPlayerVehicle();
    const World::IVehiclePhysics* physics = vehicle ? vehicle->VehiclePhysics().Get() : nullptr;
    if (isHeld && physics)
    {
        const float speed = physics->GetDirSpeed() * direction;
        if (!wasHeld || isTurned)
            _keyAsk = {std::max(speed, 0.0f), 0.0f};
        else
            _keyAsk.Seconds += delta;
    }
    if (isHeld || _isSliderPointerDown || !physics)
        _coast.reset();
    else if (wasHeld && !(_parkingHolds && _keyAsk.FromSpeed < KeyCreepSpeed && _keyAsk.Seconds <= KeyParkSeconds + KeyParkLetGo))
    {
        // A press from a standstill held a little past the parking hold is most likely a parker's too: the car is braked
        // gently to a stop, the more gently and then not at all the nearer it was let go to a town speed, so that what it
        // rolls on grows with the speed it had rather than by a car's length the moment the hold is a little too long.
        const float speed = physics->GetDirSpeed();
        const bool fromStandstill = _parkingHolds && _keyAsk.FromSpeed < KeyCreepSpeed;
        const float bySpeed = (KeyCoastTownSpeed - speed) / (KeyCoastTownSpeed - KeyCoastParkSpeed);
        const float bySeconds = 1.0f - (_keyAsk.Seconds - KeyParkSeconds - KeyParkLetGo) / KeyCoastParkSeconds;
        const float firmness = fromStandstill ? Clamp(std::min(bySpeed, bySeconds), 0.0f, 1.0f) : 0.0f;
        if (_parkingHolds || speed >= KeyStreetCoastLeast)
            _coast = Coast{.Speed = speed, .Course = speed, .Firmness = firmness, .BrakedTo = speed};
    }

    if (!(isHeld || wasHeld || _coast) || _isSliderPointerDown)
        return;
    if (!isHeld && physics)
        CoastOrStop(*physics);
    else if (!isHeld)
        SetSliderNormalizedValue(RestPosition());
    else if (physics)
    {
        const bool backwards = direction < 0.0f;
        const float top = physics->MaxSpeed() * (backwards ? 0.5f : 1.0f);
        SetSliderNormalizedValue(
            SliderValueFor(direction * KeyThrottle(_keyAsk, physics->GetDirSpeed() * direction, top, backwards)));
    }
    else
    {
        const float throttle = Lerp(KeyBite, 1.0f, std::abs(_keyTravel)) * (direction < 0.0f ? KeyReverseGain : 1.0f);
        SetSliderNormalizedValue(SliderValueFor(direction * std::min(throttle, 1.0f)));
    }
}

// A pedal's throttle asks the engine for a share of the top speed, and at a standstill the engine answers a part throttle
// so weakly that a tap of an arrow moved a car a few centimetres, and a press turned it ever faster as it picked up speed.
// With a car, an arrow asks instead for a speed: walking pace at once, and more after KeyCreepSeconds. A car pulls away
// backwards with half the force, and walking pace is held longer there, so that a car backed with the wheel turned
// swings round steadily rather than ever faster. Up to KeyParkSeconds the speed asked rises only at a parking pace, so that
// the holds of half a second to a second and a half with which a car is parked move it a little further each, rather than
// from a few metres to across the car park; held on, it rises as fast as a car pulls away in town. In the moment after
// that in which a car let go of still stops at once (KeyParkLetGo), it rises no faster for a quick car than for a slow
// one, as such a car was going so much faster when let go that it rolled on past its bay: a hold of 1.5 s from a stop
// left the quickest car at 20 km/h, and it rolled on 1.7 m once let go.
// A press starts from the speed that the car already has that way, as if it had been held from a standstill to there.
float AbstractThrottleControlWidget::KeyThrottle(const KeyAsk& ask, float speed, float topSpeed, bool backwards)
{
    if (!(topSpeed > 0.0f))
        return 1.0f;
    const float pickUp = KeyPickUp * topSpeed;
    const float creepSeconds = backwards ? KeyBackCreepSeconds : KeyCreepSeconds;
    // The stretches of a press from a standstill, each with the seconds it lasts and the metres per second each second by
    // which the speed asked rises in it.
    struct Stretch
    {
        float Seconds;
        float PickUp;
    };
    const Stretch stretches[] = {{creepSeconds, 0.0f},
                                 {std::max(KeyParkSeconds - creepSeconds, 0.0f), KeyParkPickUp},
                                 {KeyParkLetGo, std::min(pickUp, KeyLetGoPickUp)},
                                 {std::numeric_limits<float>::infinity(), pickUp}};
    // The time that a press from a standstill takes to ask for a speed, and what it asks after a time.
    const auto timeFor = [&](float asked) {
        float seconds = 0.0f, reached = KeyCreepSpeed;
        for (const Stretch& stretch : stretches)
        {
            if (asked <= reached)
                break;
            const float gained = stretch.PickUp * stretch.Seconds;
            if (asked <= reached + gained)
                return seconds + (asked - reached) / stretch.PickUp;
            seconds += stretch.Seconds, reached += gained;
        }
        return seconds;
    };
    const auto askedAfter = [&](float seconds) {
        float asked = KeyCreepSpeed;
        for (const Stretch& stretch : stretches)
        {
            const float within = std::min(seconds, stretch.Seconds);
            asked += stretch.PickUp * within;
            if ((seconds -= within) <= 0.0f)
                break;
        }
        return asked;
    };
    return ThrottleForSpeed(askedAfter(timeFor(ask.FromSpeed) + ask.Seconds), speed, topSpeed);
}

float AbstractThrottleControlWidget::ThrottleForSpeed(float asked, float speed, float topSpeed)
{
    return Clamp((speed + KeySpeedGain * (asked - speed)) / topSpeed, KeyLeastThrottle, 1.0f);
}

// With the pedal at rest the engine brakes a car to a standstill: let go of at 30 km/h, a car was at 13 km/h 0.3 s later
// and standing after 0.6 s, so that a player could only floor it or stop it, and not keep to a speed under a limit. Let go
// of, an arrow instead asks for a speed that falls by KeyCoastSlowing each second at road speeds, never above what the car
// still makes, and gives the pedal back to rest once that is a walking pace. Let go of for longer than a tap, the speed
// asked falls faster and faster, as a driver who lets go to slow for what stops ahead means it to: a car or a truck let go
// of at 37 km/h was still at 25 km/h three seconds later.
// With the parking holds the speed asked falls faster below road speeds, as in a low gear, and a car stops at once under
// KeyCoastLeast, or backing, to park. In a street it falls less and less below road speeds, as a rolling car's does, and a
// car rolling on faster than it is asked is braked: slowing harder there, a car let go of at 20 km/h was at 3 km/h within
// a second, so that one driven on in holds with gaps between them crawled. A car slowed there by more than its coast, as
// the instructor brakes one to a walking pace where it is to turn, stops once it is under KeyStreetCoastLeast, as one let
// go of there does: it rolled on at that pace another 2 m into the junction while its driver read the call.
void AbstractThrottleControlWidget::CoastOrStop(const World::IVehiclePhysics& physics)
{
    const float speed = physics.GetDirSpeed();
    if (_coast)
    {
        const float past = std::max(_coast->Seconds - KeyCoastSeconds, 0.0f);
        const auto slowingAt = [&](float asked) {
            return _parkingHolds ? KeyCoastSlowing * (1.0f + KeyCoastFirming * past) *
                                       std::max(KeyCoastRoadSpeed / std::max(asked, KeyCoastLeast), 1.0f)
                                 : KeyCoastSlowing * (1.0f + KeyStreetCoastFirming * Square(past)) *
                                       std::min(asked / KeyCoastRoadSpeed, 1.0f);
        };
        _coast->Course -= slowingAt(_coast->Course) * FrameTime::Delta();
        _coast->Speed = std::min(_coast->Speed - slowingAt(_coast->Speed) * FrameTime::Delta(), speed);
        _coast->BrakedTo -= KeyCoastParkSlowing * _coast->Firmness * FrameTime::Delta();
        _coast->Seconds += FrameTime::Delta();
    }
    const float least = _parkingHolds ? KeyCoastLeast : KeyStreetCoastEnd;
    const bool braked = _coast && !_parkingHolds && speed < KeyStreetCoastLeast && speed < _coast->Course - KeyStreetCoastBraked;
    if (!_coast || _coast->Speed < least || braked || !(physics.MaxSpeed() > 0.0f))
    {
        _coast.reset();
        SetSliderNormalizedValue(RestPosition());
        return;
    }
    // Braked to a stop, the pedal is at rest, where the engine brakes, for as long as the car is faster than it is asked.
    if ((_coast->Firmness > 0.0f && speed > _coast->BrakedTo) || (!_parkingHolds && speed > _coast->Speed + KeyStreetCoastBehind))
        SetSliderNormalizedValue(RestPosition());
    else
        SetSliderNormalizedValue(SliderValueFor(ThrottleForSpeed(_coast->Speed, speed, physics.MaxSpeed())));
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
