#pragma once

#include "economy/garage/VehicleKind.h"
#include "platform/render/Camera.h"

namespace Autoryn::World
{
/// Where the garage camera goes for one upgrade slot.
struct UpgradeRotation
{
    AUTORYN_REFLECTED(UpgradeRotation);

    Economy::UpgradeType UpgradeType = Economy::UpgradeType::None;
    float YRotation = 0.0f; // Yaw, relative to the vehicle's heading
    float XRotation = 0.0f; // Pitch
};

/// Orbits the garage's stage, dragged by the player or turned towards the part being upgraded. It runs in real time.
class CameraGarage : public Component
{
public:
    AUTORYN_REFLECTED(CameraGarage);

    static inline const Vector3 DefaultGaragePosition{0.0f, -1000.0f, 0.0f};
    static inline const Vector3 GarageCameraPosition{0.0f, -999.0f, -10.5f};
    static constexpr float GarageFov = 37.0f; // Vertical on a landscape screen, across on an upright one
    static constexpr float GarageNear = 4.0f;
    static constexpr float CameraNearTop = 7.0f;
    static constexpr float MinXRotation = 0.0f;
    static constexpr float MaxXRotation = 45.0f;
    static constexpr float RotationTime = 0.25f; // Seconds
    static constexpr float MaxSpeed = 200.0f;    // Degrees per second

    /// None when the scene has none.
    static Handle<CameraGarage> Instance();

    Handle<Camera> GetCamera() const { return GetComponent<Camera>(); }
    void SetZoomCamera(float degrees) { GetCamera()->FieldOfView = Clamp(degrees, 20.0f, 40.0f); }
    float ZoomCamera() const { return GetCamera()->FieldOfView; }

    const Handle<Transform>& Target() const { return _target; }
    /// The vehicle on show. Another one resets the camera.
    void SetTarget(const Handle<Transform>& target);
    Economy::UpgradeType GetUpgradeType() const { return _upgradeType; }
    void SetUpgradeType(Economy::UpgradeType type);

    /// `delta` is the pointer's movement since the last drag event, in pixels.
    void OnDrag(const Vector2& delta);
    void UpdateTargetRotation(Economy::UpgradeType type);
    void ForceUpdateRotation();
    void ResetCurrentCamera();

    float DefaultCarRotation = 90.0f; // The yaw at which a vehicle is put on show
    std::vector<UpgradeRotation> UpgradeRotations;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnAfterFrame() override;
    void Place();
    void FollowDrag(float seconds);
    void FollowGoal(float seconds);
    void TurnYaw(float degrees);
    void TurnPitch(float degrees);
    void FitNearClip(float pitch);
    /// GarageFov, widened on an upright screen.
    void FitFieldOfView();

    Economy::UpgradeType _upgradeType = Economy::UpgradeType::None;
    Handle<Transform> _target;
    float _goalYaw = 0.0f;
    float _goalPitch = 0.0f;
    Vector2 _velocity; // Of yaw and pitch, degrees per second
    Vector2 _desiredVelocity;
    bool _freeRotation = false;
};
}
