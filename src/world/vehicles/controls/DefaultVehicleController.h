#pragma once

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

    Inputs _inputs;
    Handle<IDrivingControls> _uiControl;
    Handle<IVehicle> _vehicle;
    Connections _controlConnections;
    Connections _vehicleConnections;
    bool _controllerEnabled = false;
};
}
