#pragma once

#include "platform/render/Camera.h"
#include "platform/render/Quality.h"

namespace Autoryn::World
{
/// A developer's free camera: the right mouse button turns it, W, A, S and D move it, Q and E lower and raise it.
class FPSCamera : public Component
{
public:
    AUTORYN_REFLECTED(FPSCamera);

    static constexpr float FarClipPlane = 1000.0f;

    /// Keeps its offset from the player's vehicle.
    bool FollowPosition() const { return _followPosition; }
    void SetFollowPosition(bool follow);
    /// Turns with the player's vehicle.
    bool FollowRotation() const { return _followRotation; }
    void SetFollowRotation(bool follow);
    void UpdateFollowPositionAndRotation();

    float XSensitivity = 2.0f;
    float YSensitivity = 2.0f;
    float MinimumX = -90.0f; // Pitch, degrees
    float MaximumX = 90.0f;
    bool Smooth = true;
    float SmoothTime = 5.0f; // The share of the gap closed per second

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnUpdate() override;
    void Look(const Transform* vehicle);

    bool _followPosition = false;
    bool _followRotation = false;
    Handle<Camera> _camera;
    Vector3 _cameraTargetRot;
    Vector3 _position;
    Vector3 _followShift; // From the vehicle, in the world
    Vector3 _followPos;   // These two in the vehicle's space
    Vector3 _followRot;
    float _farClipPlane = 0.0f;
    QualitySettings _previousQuality;
};
}
