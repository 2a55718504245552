#include "world/vehicles/controls/DefaultVehicleController.h"

#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerDriftInfo.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Scene.h"
#include "world/engine/SoundManager.h"
#include "world/navigation/NavigationSystem.h"
#include "world/traffic/Crossroad.h"
#include "world/vehicles/Surroundings.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"
#include "world/vehicles/physics/WheelVehiclePhysicsWP7.h"
#include "world/vehicles/physics/WheeledVehiclePhysics.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
constexpr float SoundResponse = 0.1f; // Per frame
constexpr float AudibleVolume = 0.1f;
constexpr double ParkingsLookedUpEvery = 1.0; // Unscaled seconds; a mission's places are all there once it opens
constexpr float SignalHeadingCos = 0.7f;      // Of the angle between the car's heading and the way the signal governs
constexpr float SignalLaneSlack = 0.5f;       // Metres past the side of a signal's line within which the car's front is
constexpr float SignalStopped = 0.1f;         // Metres per second
constexpr float TurnFromACrawlSpeed = 2.0f;   // Metres per second; steered from slower, a car turns as it manoeuvres
constexpr float TurnEndsDrivenOn = 0.5f;      // Seconds of picking up speed unsteered after which a car drives on again
constexpr float TurnDrivenOnPickUp = 0.3f;    // Metres per second each second; less, a car rolls on
constexpr float TurnEndsStanding = 0.2f;      // Metres per second; slower and unsteered, a car has ended its turn
constexpr float TurnLastsSeconds = 3.0f;      // Past a crawl this long, a car is being driven, not turned by a press
constexpr float CornerWheelbaseShare = 0.6f;  // Of the car's length
constexpr float CornerSpeedGain = 12.0f;      // How much harder than the engine alone the throttle closes on a corner's speed
constexpr float CornerHeldSeconds = 0.3f;     // Of a corner's press, after which it is let go of as a turn from a crawl is

Global<Handle<IDrivingControls>> currentControls;

void PlayInGame(const std::string& sound)
{
    if (GameInfo::IsInGame())
        GameSounds::Play(sound);
}
}

AUTORYN_REGISTER(DefaultVehicleController, Component);

Handle<IDrivingControls> IDrivingControls::Current()
{
    return *currentControls;
}

void IDrivingControls::SetCurrent(const Handle<IDrivingControls>& controls)
{
    *currentControls = controls;
}

DefaultVehicleController::EngineTone DefaultVehicleController::ToneOf(float enginePower, float speedShare, float throttle)
{
    const float power = std::min(enginePower / 100000.0f, 0.5f);
    const float speedLoad = Clamp(std::pow(std::abs(speedShare), 3.0f) * 0.9f, 0.0f, 0.9f);
    const float load = Clamp01(speedLoad + std::abs(throttle) * 0.1f);

    size_t gear = 0;
    while (gear + 1 < TransmissionTable.size() && load > TransmissionTable[gear])
        ++gear;
    const float top = TransmissionTable[gear];
    const float bottom = gear == 0 ? 0.0f : TransmissionTable[gear - 1];
    return {std::sqrt(std::max(0.0f, static_cast<float>(gear) * 0.1f + power + 0.7f + (load - bottom) / (top - bottom))),
            Clamp01(std::sqrt(0.45f * top + 0.45f * load / top + 0.1f))};
}

void DefaultVehicleController::SetControlledVehicle(const Handle<IVehicle>& vehicle)
{
    _vehicleConnections.Clear();
    _vehicle = vehicle;
    if (_vehicle)
        ListenTo(*_vehicle);
    SoundInit();
}

void DefaultVehicleController::DriveVehicle(IVehicle& vehicle)
{
    vehicle.Steer(_steer);
    vehicle.SetAutoBreaks(_inputs.AutoBreaks);
    vehicle.SetHandbrake(_inputs.Handbrake);
    vehicle.Accelerate(_signalBrakes ? 0.0f : CornerThrottle(_inputs.Acceleration));
}

void DefaultVehicleController::OnUpdate()
{
    Initialize();
    if (!_vehicle)
        return;
    UpdateParkingHolds();
    UpdateSignalStop();
    _steer = _uiControl ? _straightStreet.Steer(_inputs.Steer, *_vehicle, Input::KeyAxis(Key::Left, Key::Right),
                                                Input::TouchCount() > 0 || _parkingHolds)
                        : _inputs.Steer;
    PlaySound();
    DriveVehicle(*_vehicle);
}

// The holds with which the keys park a car stop it the moment a short press from a standstill is let go, and brake one
// let go of at a parking pace firmly. In a street that made a driver who pressed, let go to look and pressed again crawl:
// a press of Up of 1.2 to 2 s moved a car 3 to 6 m. So they are kept only near a parking place of the mission that is in
// use, and wherever nothing says where the parking places are.
void DefaultVehicleController::UpdateParkingHolds()
{
    if (!_uiControl)
        return;
    const double now = FrameTime::UnscaledNow();
    if (!_parkingsHost || !(now < _parkingsFoundAt + ParkingsLookedUpEvery))
    {
        _parkingsFoundAt = now;
        _parkingsHost = Scene::Instance().FindComponent<IDriftCameraHost>();
        _parkings = _parkingsHost ? _parkingsHost->MissionParkings() : std::vector<Handle<Transform>>{};
    }
    const Vector3 car = WithY(_vehicle->CachedPosition(), 0.0f);
    const bool nearPlace = std::ranges::any_of(_parkings, [&](const Handle<Transform>& parking) {
        return parking && parking->GetObject().IsActiveInHierarchy() &&
               Distance(WithY(parking->Position(), 0.0f), car) < ParkingHoldsNear;
    });
    const bool turning = IsTurningFromACrawl();
    _parkingHolds = nearPlace || turning;
    _uiControl->SetParkingHolds(!_parkingsHost || _parkingHolds);
}

// At a junction a driver pulls away from the stop line with the wheel turned, lets go to look and turns on. In a street a
// press let go of rolls on, and one that turned a car from a standstill rolled it on straight: a press of 1.5 s turned a
// car 30 to 40 degrees over 3 m and it ran on 8 m at that angle, across the corner onto the pavement or over the middle
// of the street it turned into. A turn begun from a crawl keeps the parking holds until the car stands again or is driven
// on, straight or for longer than a press, so that each press is let go of where it turned the car, and the next goes on
// round from there. So does a corner that the keys were held to take at its pace for longer than a touch (see
// CornerThrottle): let go of, it rolled on across the street turned into.
bool DefaultVehicleController::IsTurningFromACrawl()
{
    const float speed = std::abs(_vehicle->CachedDirSpeed());
    const bool steered = std::abs(_inputs.Steer) > 0.01f;
    _pastCrawlSeconds = speed < TurnFromACrawlSpeed ? 0.0f : _pastCrawlSeconds + FrameTime::Delta();
    if (_pastCrawlSeconds > TurnLastsSeconds)
        _turningFromACrawl = false;
    else if (steered)
    {
        _turningFromACrawl = _turningFromACrawl || speed < TurnFromACrawlSpeed || _cornerSeconds > CornerHeldSeconds;
        _drivenOnSeconds = 0.0f;
    }
    else if (_turningFromACrawl)
    {
        // Picking up speed rather than rolling on.
        const bool drivenOn = speed > _lastSpeed + TurnDrivenOnPickUp * FrameTime::Delta();
        _drivenOnSeconds = drivenOn ? _drivenOnSeconds + FrameTime::Delta() : 0.0f;
        if (speed < TurnEndsStanding || _drivenOnSeconds > TurnEndsDrivenOn)
            _turningFromACrawl = false;
    }
    _lastSpeed = speed;
    return _turningFromACrawl;
}

// Up held on into a junction and the arrow pressed with it there, the keys went on gathering speed through the corner: a
// car came in at 22 to 32 km/h and was at 40 to 46 km/h by the end of a press of 1.5 to 2 s; it slid wide and ended over
// the street turned into or on the far corner's pavement. A driver turning there lifts his foot and takes the corner at a
// walking pace or a little more, so with an arrow and Up held together and the wheel turned in further than the tyres hold
// at that speed, the car gathers no speed past CornerSpeed, and one that is faster is slowed to it. Up alone, a finger
// on the controls, a turn within the tyres' grip or away from the streets' corners, a car on the handbrake, which its
// driver means to slide, and a car already at road speed when it is steered keep the throttle that they ask.
float DefaultVehicleController::CornerThrottle(float throttle)
{
    const IVehiclePhysics& physics = *_vehicle->VehiclePhysics();
    const float speed = physics.GetDirSpeed();
    const bool keysTurn = _uiControl && Input::TouchCount() == 0 && Input::IsHeld(Key::Up) &&
                          Input::KeyAxis(Key::Left, Key::Right) != 0.0f && throttle > 0.0f && speed > 0.0f &&
                          !_inputs.Handbrake && !physics.Handbrake();
    if (!keysTurn)
    {
        _cornerSpeed.reset();
        _cornerSeconds = 0.0f;
        return throttle;
    }
    if (!_cornerSpeed)
    {
        // What the wheels as turned ask of the tyres at this speed.
        const auto* wheeled = dynamic_cast<const WheeledVehiclePhysics*>(&physics);
        const float lock = wheeled ? wheeled->GetEffectiveWheelAngle(physics.BaseMaxSteerAngle()) : physics.BaseMaxSteerAngle();
        const float across = Square(speed) * std::tan(std::abs(_steer) * lock * DegreesToRadians) /
                             (CornerWheelbaseShare * std::max(physics.Length(), 1.0f));
        if (across < CornerGrip || speed > CornerEntryMost || !IsAtACorner())
            return throttle;
        _cornerSpeed = std::max(speed, CornerSpeed);
    }
    _cornerSpeed = std::max(*_cornerSpeed - CornerSlowing * FrameTime::Delta(), CornerSpeed);
    _cornerSeconds += FrameTime::Delta();
    // A throttle under the speed only pulls the car back gently; the pedal at rest brakes it, as much as it is over.
    if (speed > *_cornerSpeed || !(physics.MaxSpeed() > 0.0f))
        return 0.0f;
    return std::min(throttle, Clamp((speed + CornerSpeedGain * (*_cornerSpeed - speed)) / physics.MaxSpeed(), 0.0f, 1.0f));
}

bool DefaultVehicleController::IsAtACorner() const
{
    const Handle<NavigationSystem> navigation = NavigationSystem::Current();
    return navigation && navigation->CornerNear(_vehicle->VehiclePhysics()->GetTransform().Position(), CornerReach, CornerBend);
}

// Let go of, the arrows roll a car on in a street, so that a driver who lets go to look about need not press again at once:
// let go one or two lengths short of a red light, a car rolled on over its line, and a pickup let go of after a press of
// 1.2 to 2.5 s from the line rolled 6 to 18 m on, over the crossing. A car let go of there is brought to a stop short of
// the line as a driver who lets go before a red light means it to be: it rolls on as before until it would need
// SignalStopBraking to stop, and is held to that from then on, with the pedal at rest whenever it is faster. One let go
// of too near the line to stop without braking harder than SignalStopHardest goes on through, as over an amber light.
// Neither a key held nor a finger on the controls is overruled, and a light that turns green lets the car roll on.
void DefaultVehicleController::UpdateSignalStop()
{
    _signalBrakes = false;
    const bool isKeyHeld = Input::IsHeld(Key::Up) || Input::IsHeld(Key::Down);
    if (std::exchange(_isThrottleKeyHeld, isKeyHeld) && !isKeyHeld)
        _keysLetGo = true;
    if (isKeyHeld || Input::TouchCount() > 0)
        _keysLetGo = false;
    const float speed = _vehicle->VehiclePhysics()->GetDirSpeed();
    const std::optional<float> ahead =
        _keysLetGo && _inputs.Acceleration >= 0.0f && speed > SignalStopped ? SignalAhead() : std::nullopt;
    if (!ahead)
    {
        _isStoppingAtSignal = false;
        return;
    }
    const float room = *ahead - SignalStopShort;
    const float needed = room > 0.0f ? Square(speed) / (2.0f * room) : std::numeric_limits<float>::infinity();
    if (!_isStoppingAtSignal && needed > SignalStopHardest)
        return;
    if (needed >= SignalStopBraking)
        _isStoppingAtSignal = _signalBrakes = true;
}

std::optional<float> DefaultVehicleController::SignalAhead() const
{
    const IVehiclePhysics& physics = *_vehicle->VehiclePhysics();
    const Transform& body = physics.GetTransform();
    const Bounds bounds = physics.LocalBounds();
    const Vector3 front = body.TransformPoint(bounds.Center + Vector3(0.0f, 0.0f, bounds.Extents.z));
    const Vector3 heading = Normalized(WithY(body.Forward(), 0.0f));
    std::optional<float> nearest;
    for (const Handle<TrafficLight>& light : TrafficLight::TrafficLights())
    {
        if (!light || light->State() == TrafficLightState::Green || !light->TrafficLightCollider)
            continue;
        const Collider& zone = *light->TrafficLightCollider;
        const Transform& at = zone.GetTransform();
        const Vector3 along = Normalized(WithY(at.Forward(), 0.0f));
        const Bounds line = zone.LocalBounds();
        const Vector3 local = at.InverseTransformPoint(front);
        if (Dot(along, heading) < SignalHeadingCos || std::abs(local.x - line.Center.x) > line.Extents.x + SignalLaneSlack)
            continue;
        const Vector3 start = at.TransformPoint({local.x, line.Center.y, line.Min().z});
        const float metres = Dot(WithY(start - front, 0.0f), along);
        if (metres >= 0.0f && metres <= SignalSeenFrom && (!nearest || metres < *nearest))
            nearest = metres;
    }
    return nearest;
}

void DefaultVehicleController::Initialize()
{
    if (_uiControl || !IDrivingControls::Current())
        return;
    _uiControl = IDrivingControls::Current();
    _inputs = {};
    _controlConnections.Clear();
    _controlConnections += _uiControl->VehicleSteerChanged.Connect([this](float value) { _inputs.Steer = value; });
    _controlConnections += _uiControl->VehicleAccelerateChanged.Connect([this](float value) { _inputs.Acceleration = value; });
    _controlConnections += _uiControl->VehicleAutoBreaksChanged.Connect([this](bool value) { _inputs.AutoBreaks = value; });
    _controlConnections += _uiControl->VehicleHandbrakeChanged.Connect([this](bool value) { _inputs.Handbrake = value; });
}

void DefaultVehicleController::Unitialize()
{
    _controlConnections.Clear();
    _uiControl = nullptr;
    _parkingsHost = nullptr;
    _parkings.clear();
    if (const Handle<SoundManager> sounds = SoundManager::Instance())
        sounds->StopTiresSkidSound();
}

void DefaultVehicleController::ListenTo(IVehicle& vehicle)
{
    _vehicleConnections += vehicle.CollisionEntered.Connect([](const Collision& collision) {
        if (const Handle<CameraMovement> camera = CameraMovement::Instance())
            camera->OnTargetCollision(collision);
    });
    _vehicleConnections += vehicle.Stuck.Connect(&vehicle, &IVehicle::Restore);
    _vehicleConnections +=
        vehicle.Moved.Connect([](const Handle<Vehicle>& moved) { Surroundings::MakeRoomForPlayer(moved->GetObject()); });
    _vehicleConnections +=
        vehicle.TiresBurned.Connect([](float seconds) { CurrentPlayer().GetPlayerDriftInfo()->BurnTires(seconds); });
    _vehicleConnections += vehicle.VehiclePhysics()->TrailerAttached.Connect([] { PlayInGame("OnTrailer"); });
    _vehicleConnections += vehicle.VehiclePhysics()->TrailerDetached.Connect([] { PlayInGame("OffTrailer"); });
}

void DefaultVehicleController::SoundInit() const
{
    const Handle<SoundManager> sounds = SoundManager::Instance();
    if (!sounds)
        return;
    AudioSource& engine = *sounds->EngineSource;
    engine.Stop();
    engine.SetClip(_vehicle ? _vehicle->EngineSoundClip() : nullptr);
    engine.Volume = 0.0f;
    engine.Mute = !GameInfo::IsPlaying();
    if (engine.Clip())
        engine.Play();
    sounds->StopTiresSkidSound();
}

void DefaultVehicleController::PlaySound() const
{
    const Handle<SoundManager> sounds = SoundManager::Instance();
    const auto physics = As<WheelVehiclePhysicsWP7>(_vehicle->VehiclePhysics());
    if (!sounds || !physics)
        return;

    const bool playing = GameInfo::IsPlaying();
    const EngineTone tone = ToneOf(physics->EnginePower(), physics->GetDirSpeed() / physics->MaxSpeed(), _inputs.Acceleration);
    AudioSource& engine = *sounds->EngineSource;
    sounds->SetEnginePitch(Lerp(sounds->EnginePitch(), tone.Pitch, SoundResponse));
    engine.Volume = Lerp(engine.Volume, playing ? tone.Volume : 0.0f, SoundResponse);
    engine.Mute = !playing && engine.Volume < AudibleVolume;

    if (playing && physics->IsAnyWheelInDrift())
        sounds->PlayTiresSkidSound();
    else
        sounds->StopTiresSkidSound();
}
}
