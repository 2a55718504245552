#pragma once

#include "world/vehicles/camera/DriftCamera.h"
#include "world/vehicles/controls/IDrivingControls.h"
#include "world/vehicles/controls/IVehicleController.h"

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

    Inputs _inputs;
    Handle<IDrivingControls> _uiControl;
    Handle<IVehicle> _vehicle;
    Connections _controlConnections;
    Connections _vehicleConnections;
    Handle<IDriftCameraHost> _parkingsHost;
    std::vector<Handle<Transform>> _parkings;
    double _parkingsFoundAt = -1.0e9; // In unscaled seconds
    bool _controllerEnabled = false;
};
}
