#pragma once

#include "world/traffic/JunctionClaim.h"
#include "world/traffic/TrafficWay.h"
#include "world/traffic/sensing/AITriggerCollider.h"
#include "world/traffic/sensing/CollisionDetector.h"
#include "world/vehicles/controls/IVehicleController.h"

namespace Autoryn::World
{
/// How a car closes on one kind of obstacle. Each fraction is a distance in metres at `IdealSpeed`, which shrinks towards
/// `MinDistance` as the car slows.
struct LimitsInfo
{
    static constexpr float MinDistance = 1.0f;
    static constexpr float IdealSpeed = 6.0f; // m/s
    static constexpr float MinK = 0.2f;

    /// Throws for a reason that has no limits.
    static LimitsInfo Of(StopReason reason);

    /// The most throttle allowed, from -1 up, at a forward speed in m/s.
    float GetDistanceBasedAcceleration(float distance, float speed) const;

    float AccelerationFraction;  // Beyond it the car may speed up
    float StopFraction;          // Within it the car brakes
    float DeccelerationFraction; // Within it the car brakes fully
};

/// Drives one traffic car: steers at a target that it pushes along its way, and looks ahead with a box and a fan of rays.
class TrafficAI final : public Component, public IVehicleController
{
public:
    static constexpr float RaycastSideLength = 12.0f;
    static constexpr float SteerMultiplier = 10.0f;
    static constexpr float MaxSteerDelta = 0.25f;   // In one step
    static constexpr float WheelMinRotation = 0.2f; // More steering than this lowers the speed limit
    static constexpr float MaxSpeedLimit = 40.0f;   // km/h
    static constexpr float MinSpeedLimit = 10.0f;
    static constexpr float BrakingDistance = 20.0f;
    static constexpr float SpeedLimitAccelerationMultiplier = 0.05f;
    static constexpr float DistanceToNextTarger = 0.2f; // How far the target moves at a time
    static constexpr int StageCount = 3;                // The places ahead that the box visits, one in each step
    static constexpr float StageOffset = 2.5f;
    static constexpr float HeldSpeed = 1.0f;    // m/s; slower than this, a car with the player ahead counts as held up by them
    static constexpr float HeldSpellEnd = 3.0f; // Seconds with the player out of its way that end a car's being held up
    static constexpr float PlayerLookAhead =
        6.0f; // Seconds of the player's way that a car keeps out of when it enters a junction

    /// The flag does not stop the driving. It cannot be switched on while something solid is close to the car.
    bool IsControllerEnabled() const override { return _isControllerEnabled; }
    void SetControllerEnabled(bool enabled) override;
    Handle<IVehicle> ControlledVehicle() const override { return _controlledVehicle; }
    void SetControlledVehicle(const Handle<IVehicle>& vehicle) override;
    /// One step for the controlled car.
    void DriveVehicle(IVehicle& vehicle) override;

    const std::optional<TrafficWay>& Way() const { return _way; }
    void SetWay(std::optional<TrafficWay> way);

    /// After a collision the car stands for up to three seconds.
    bool IsVehicleCrashed() const;
    void SetVehicleCrashed(bool crashed);

    /// Forgets having seen that car.
    void RemoveVehicle(const IVehicle& vehicle);

    /// How long the car has stood with the player's vehicle, or its trailer, in its way, and no signal or junction holding it:
    /// a car cannot reverse or drive round, so it would wait for as long as the player stays. Moving up in between does not
    /// start the count again; only the player keeping out of its way for a while does.
    float HeldByPlayerTime() const { return _heldByPlayerTime; }
    /// Whether the car has come to a stand for the player and waits for the player to leave its way before it goes on.
    bool IsWaitingForPlayer() const { return _isWaitingForPlayer; }

private:
    void OnPhysicsStep() override;
    IVehiclePhysics& CarPhysics() const { return *_controlledVehicle->VehiclePhysics(); }
    RigidBody& Body() const { return *CarPhysics().Rigidbody(); }

    void PreparePredictionBox();
    void RecordStage();
    void MovePredictionBox();
    void UpdateObstacleDistances();
    void UpdateHeldByPlayer();
    bool IsPlayerWaitingAtASignal() const;
    bool IsPlayerComingAcross(const WaypointLink& link) const;

    void AdvanceTarget();
    float GetSpeedLimit() const;
    float GetAcceleration();
    void DriveCar(float acceleration, const Vector3& destination);

    Handle<IVehicle> _controlledVehicle;
    Connection _collisionEntered;
    bool _isControllerEnabled = true;
    std::optional<TrafficWay> _way;
    JunctionClaim _junctionClaim;
    double _vehicleCrashStayTime = 0.0; // The game time until which it stands

    Handle<AITriggerCollider> _trafficPredictionObject; // None for anything but a ray-cast car, which then senses nothing
    std::array<TrafficCollisionInfo, StageCount> _collisionInfos;
    std::array<bool, StageCount> _playerInStage{}; // Whether the box met the player's vehicle there
    float _heldByPlayerTime = 0.0f;                // Seconds
    float _playerAwayTime = 0.0f;                  // Seconds since the player was last in the box
    bool _isWaitingForPlayer = false;
    int _currentStage = 0; // Where the box goes next
    CollisionDetector _collisionDetector;
    ObstacleDistances _obstacleDistance;

    Vector3 _currentTarger;
    Vector3 _nextTarget;
    float _nextDirProjection = 0.0f; // 1 when the way runs straight ahead, 0 when across
    float _lastSteer = 0.0f;
    float _lastSpeed = 0.0f; // km/h
    float _lastAcceleration = 0.0f;
    float _deltaSpeedLimit = 0.0f; // The km/h still to gain
};
}
