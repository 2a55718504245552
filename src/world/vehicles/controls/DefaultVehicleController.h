#pragma once

#include "world/vehicles/camera/DriftCamera.h"
#include "world/vehicles/controls/IDrivingControls.h"
#include "world/vehicles/controls/IVehicleController.h"
#include "world/vehicles/controls/StraightStreetSteering.h"

namespace Autoryn::World
{
/// Drives the player's vehicle from the on-screen controls, makes its sounds and answers its events.
class DefaultVehicleController final : public Component, public IVehicleController
{
public:
    /// The upper ends of the engine sound's gears, as a share of full load.
    static constexpr std::array TransmissionTable{0.4f, 0.7f, 0.9f, 1.0f};

    struct EngineTone
    {
        float Pitch;
        float Volume;
    };
    /// The pitch climbs within each gear and drops at each change.
    static EngineTone ToneOf(float enginePower, float speedShare, float throttle);

    /// Metres from an active parking place of the mission within which the controls keep their parking holds: a car park
    /// from just inside its way in, 21 m from the bay in the second lesson, while the street beside it stays a street.
    static constexpr float ParkingHoldsNear = 22.0f;

    /// A car let go of on the arrows with a signal ahead of it that is not green, in its lane and for its way, is brought
    /// to a stop with its front this many metres short of the signal's line, as a driver who lets go there means to stop.
    static constexpr float SignalStopShort = 1.0f;
    /// It rolls on until it would need this braking to stop there, in metres per second each second, and is braked from
    /// then on to keep to it.
    static constexpr float SignalStopBraking = 3.0f;
    /// A car that would need harder braking than this when it is let go of goes on through, as over an amber light.
    static constexpr float SignalStopHardest = 6.0f;
    static constexpr float SignalSeenFrom = 40.0f; // Metres from its front to the line

    /// A corner turned by the keys with Up held on, tighter than the car can take at its speed, is taken at the pace of a
    /// driver who turns: the car is let pick up speed up to CornerSpeed in it, and one that comes in faster is slowed to
    /// that by CornerSlowing, as a foot coming off the pedal slows it. A turn that asks less of the tyres than CornerGrip,
    /// and a car steered from faster than CornerEntryMost, on a road's bend or weaving, or away from a corner are left
    /// alone.
    static constexpr float CornerSpeed = 4.5f;      // Metres per second, 16 km/h
    static constexpr float CornerSlowing = 6.0f;    // Metres per second each second
    static constexpr float CornerEntryMost = 12.0f; // Metres per second, 43 km/h
    static constexpr float CornerGrip = 6.0f;       // Metres per second each second, across the car
    static constexpr float CornerReach = 16.0f;     // Metres to the nearest junction, bend or way off the road
    static constexpr float CornerBend = 20.0f;      // Degrees that a road turns at a waypoint for it to count as a bend

    bool IsControllerEnabled() const override { return _controllerEnabled; }
    void SetControllerEnabled(bool enabled) override { _controllerEnabled = enabled; }
    Handle<IVehicle> ControlledVehicle() const override { return _vehicle; }
    void SetControlledVehicle(const Handle<IVehicle>& vehicle) override;
    void DriveVehicle(IVehicle& vehicle) override;

protected:
    void OnEnabled() override { Initialize(); }
    void OnDisabled() override { Unitialize(); }
    void OnUpdate() override;

private:
    struct Inputs
    {
        float Steer = 0.0f;
        float Acceleration = 0.0f;
        bool AutoBreaks = true;
        bool Handbrake = false;
    };

    void Initialize();
    void Unitialize();
    void ListenTo(IVehicle& vehicle);
    void SoundInit() const;
    void PlaySound() const;
    void UpdateParkingHolds();
    void UpdateSignalStop();
    /// Metres from the car's front to the line of the nearest signal ahead that is not green and governs its way.
    std::optional<float> SignalAhead() const;
    bool IsTurningFromACrawl();
    /// The throttle to give while the keys turn the car round a corner with Up held.
    float CornerThrottle(float throttle);
    bool IsAtACorner() const;

    Inputs _inputs;
    StraightStreetSteering _straightStreet;
    float _steer = 0.0f;        // Given to the car this frame
    bool _parkingHolds = false; // Near a place of the mission, or in a turn from a crawl
    Handle<IDrivingControls> _uiControl;
    Handle<IVehicle> _vehicle;
    Connections _controlConnections;
    Connections _vehicleConnections;
    Handle<IDriftCameraHost> _parkingsHost;
    std::vector<Handle<Transform>> _parkings;
    double _parkingsFoundAt = -1.0e9; // In unscaled seconds
    bool _isThrottleKeyHeld = false;
    bool _keysLetGo = false;          // The arrows drove last, and are up: the car rolls on under their coast
    bool _isStoppingAtSignal = false; // Braked since it was let go of, to stop short of a signal
    bool _signalBrakes = false;       // This frame
    bool _turningFromACrawl = false;
    float _drivenOnSeconds = 0.0f; // Picking up speed unsteered, in a turn from a crawl
    float _lastSpeed = 0.0f;
    float _pastCrawlSeconds = 0.0f;
    std::optional<float> _cornerSpeed; // Allowed while the keys turn the car with Up held; none otherwise
    float _cornerSeconds = 0.0f;       // Held to that
    bool _controllerEnabled = false;
};
}
