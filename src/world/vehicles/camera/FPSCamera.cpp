/*
 * Steers a free camera towards a goal pose that the mouse and keys change, and can carry that goal
 * along with the player's vehicle. The goal position and angles are kept apart from the transform,
 * which glides after them or takes them at once. Each update applies the vehicle offsets measured
 * earlier, adds the input, moves the transform and measures the offsets afresh. Enabling also
 * changes the shared shadow settings and the camera's far clip.
 */
#include "world/vehicles/camera/FPSCamera.h"

#include "platform/base/Describe.h"
#include "platform/input/Input.h"
#include "platform/scene/FrameTime.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::World
{
namespace
{
constexpr float ShadowDistance = 500.0f;
constexpr int ShadowMapSize = 4096;
constexpr float AxisPerPixel = 0.1f;
constexpr float MetresPerFrame = 0.1f;

const Transform* PlayerVehicleTransform()
{
    const Handle<Vehicle> vehicle = CurrentPlayerVehicle();
    return vehicle ? &vehicle->GetTransform() : nullptr;
}

/// With the pitch from -180 to 180, so that looking up survives its clamp.
Vector3 SignedAngles(const Quaternion& rotation)
{
    // A pitch of 350 becomes -10; left at 350, it would be clamped to 90 with the default limits.
    const Vector3 angles = ToEuler(rotation);
    return {DeltaAngle(0.0f, angles.x), angles.y, angles.z};
}
}

AUTORYN_DESCRIBE(FPSCamera, Component)
{
    type.Field("XSensitivity", &FPSCamera::XSensitivity)
        .Field("YSensitivity", &FPSCamera::YSensitivity)
        .Field("MinimumX", &FPSCamera::MinimumX)
        .Field("MaximumX", &FPSCamera::MaximumX)
        .Field("Smooth", &FPSCamera::Smooth)
        .Field("SmoothTime", &FPSCamera::SmoothTime)
        .Property("FollowPosition", &FPSCamera::FollowPosition, &FPSCamera::SetFollowPosition)
        .Property("FollowRotation", &FPSCamera::FollowRotation, &FPSCamera::SetFollowRotation);
}

void FPSCamera::SetFollowPosition(bool follow)
{
    // Measuring at once makes following start from the present place instead of an offset left
    // from earlier.
    _followPosition = follow;
    UpdateFollowPositionAndRotation();
}

void FPSCamera::SetFollowRotation(bool follow)
{
    _followRotation = follow;
    UpdateFollowPositionAndRotation();
}

void FPSCamera::UpdateFollowPositionAndRotation()
{
    // While disabled or without a vehicle, the old offsets stay; enabling measures them again.
    const Transform* vehicle = IsActiveAndEnabled() ? PlayerVehicleTransform() : nullptr;
    if (!vehicle)
        return;
    if (_followPosition)
    {
        // Measured from the goal, not from the transform, which may still lag behind it while
        // smoothing.
        _followPos = vehicle->InverseTransformPoint(_position);
        _followShift = _position - vehicle->Position();
    }
    if (_followRotation)
        _followRot = vehicle->InverseTransformDirection(GetTransform().Forward());
}

void FPSCamera::OnEnabled()
{
    QualitySettings& quality = Quality::Current();
    _previousQuality = quality;
    quality.ShadowDistance = ShadowDistance;
    quality.ShadowMapSize = ShadowMapSize;
    quality.StableShadows = false;

    _camera = GetComponent<Camera>();
    _cameraTargetRot = SignedAngles(GetTransform().Rotation());
    _position = GetTransform().Position();
    _farClipPlane = std::exchange(_camera->FarClip, FarClipPlane);
    // Needs the goal position set above, since the offsets are taken from it.
    UpdateFollowPositionAndRotation();
    _camera->SetEnabled(true);
}

void FPSCamera::OnDisabled()
{
    QualitySettings& quality = Quality::Current();
    quality.ShadowDistance = _previousQuality.ShadowDistance;
    quality.ShadowMapSize = _previousQuality.ShadowMapSize;
    quality.StableShadows = true;
    if (_camera)
        _camera->FarClip = _farClipPlane;
}

void FPSCamera::Look(const Transform* vehicle)
{
    if (_followRotation && vehicle)
        _cameraTargetRot = SignedAngles(FromToRotation(Axis::Forward, vehicle->TransformDirection(_followRot)));
    else
        _cameraTargetRot.z = 0.0f;
    const Vector2 mouse = Input::MouseDelta() * AxisPerPixel;
    _cameraTargetRot.y += mouse.x * XSensitivity;
    _cameraTargetRot.x = Clamp(_cameraTargetRot.x - mouse.y * YSensitivity, MinimumX, MaximumX);
}

void FPSCamera::OnUpdate()
{
    const Transform* vehicle = PlayerVehicleTransform();
    if (Input::IsHeld(Key::MouseRight))
        Look(vehicle);
    // Must precede the keys: the offsets date from the last measurement, so this adds what the
    // vehicle has moved since. With rotation followed, the goal also swings round the vehicle as
    // it turns; otherwise it only shifts.
    if (_followPosition && vehicle)
        _position = _followRotation ? vehicle->TransformPoint(_followPos) : vehicle->Position() + _followShift;

    Transform& eye = GetTransform();
    _position += (eye.Forward() * Input::KeyAxis(Key::S, Key::W) + eye.Right() * Input::KeyAxis(Key::A, Key::D) +
                  Axis::Up * Input::KeyAxis(Key::Q, Key::E)) *
                 MetresPerFrame;
    const Quaternion rotation = FromEuler(_cameraTargetRot);
    if (Smooth)
    {
        // At a SmoothTime of 5 and a frame of 0.02 s the share is 0.1, a tenth of the remaining
        // gap.
        const float share = SmoothTime * FrameTime::Delta();
        eye.SetPose(Lerp(eye.Position(), _position, share), Slerp(eye.Rotation(), rotation, share));
    }
    else
    {
        eye.SetLocalRotation(rotation);
        eye.SetPosition(_position);
    }
    // Takes this frame's key movement into the offsets; without it, the next frame would put the
    // goal back.
    UpdateFollowPositionAndRotation();
}
}
