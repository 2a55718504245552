/*
 * Swings the garage camera round a fixed stage point, following the player's drag or turning to
 * the angles listed for an upgrade slot. OnDrag and UpdateTargetRotation record what is wanted and
 * pick the mode in _freeRotation; Place, run after the frame, carries it out through FollowDrag or
 * FollowGoal and then aims the camera again. Both modes keep their speed in _velocity. Without a
 * target, Place fits the field of view and leaves the pose alone.
 */
#include "world/vehicles/camera/CameraGarage.h"

#include "platform/base/Describe.h"
#include "platform/input/Screen.h"
#include "platform/scene/FrameTime.h"
#include "world/vehicles/SceneSingleton.h"

namespace Autoryn::World
{
namespace
{
constexpr float ReferenceDpi = 72.0f;
constexpr float DragSpeed = 35.0f; // Degrees per second for a pixel at that density

SceneSingleton<CameraGarage> instance;

/// An upright screen keeps the width that a square one shows, so that the car stays whole however narrow the screen is:
/// this is how much taller its view is made.
float Widening(const Camera& camera)
{
    const float aspect = camera.Aspect();
    // An aspect of 0.5 gives 2; zero or less gives 1, which avoids the division.
    return aspect > 0.0f && aspect < 1.0f ? 1.0f / aspect : 1.0f;
}
}

AUTORYN_DESCRIBE(UpgradeRotation)
{
    type.Field("UpgradeType", &UpgradeRotation::UpgradeType)
        .Field("YRotation", &UpgradeRotation::YRotation)
        .Field("XRotation", &UpgradeRotation::XRotation);
}

AUTORYN_DESCRIBE(CameraGarage, Component)
{
    type.Field("DefaultCarRotation", &CameraGarage::DefaultCarRotation)
        .Field("UpgradeRotations", &CameraGarage::UpgradeRotations)
        .Method("OnDrag", &CameraGarage::OnDrag);
}

Handle<CameraGarage> CameraGarage::Instance()
{
    return instance.Get();
}

void CameraGarage::OnCreated()
{
    instance.Set(this);
    GetObject().KeepAcrossScenes();
}

void CameraGarage::OnEnabled()
{
    Camera& camera = *GetCamera();
    camera.SetEnabled(true);
    camera.Orthographic = false;
    camera.Background = Colors::White;
    FitFieldOfView();
    FitNearClip(MinXRotation);
    if (!_target)
    {
        _freeRotation = false;
        _velocity = {};
    }
}

void CameraGarage::OnDisabled()
{
    if (const Handle<Camera> camera = GetCamera())
    {
        camera->SetEnabled(false);
        camera->NearClip = GarageNear;
        camera->Background = Colors::Black;
    }
}

void CameraGarage::SetTarget(const Handle<Transform>& target)
{
    // Setting the same target again keeps the player's current angle.
    if (std::exchange(_target, target) != target)
        ResetCurrentCamera();
}

void CameraGarage::SetUpgradeType(Economy::UpgradeType type)
{
    _upgradeType = type;
    UpdateTargetRotation(type);
}

void CameraGarage::OnDrag(const Vector2& delta)
{
    // At 144 dpi a drag of 10 pixels asks for 10 * 35 * 0.5 = 175 degrees per second. An unknown
    // density, reported as 0, leaves the speed unscaled.
    const Vector2 speed = delta * DragSpeed * (Screen::Dpi() > 0.0f ? ReferenceDpi / Screen::Dpi() : 1.0f);
    _desiredVelocity = {speed.x, -0.5f * speed.y};
    _freeRotation = true;
}

void CameraGarage::UpdateTargetRotation(Economy::UpgradeType type)
{
    if (!_target)
        return;
    _freeRotation = false;
    // Speed left over from a drag would otherwise carry into the smoothed turn.
    _velocity = _desiredVelocity = {};
    const auto entry = std::ranges::find(UpgradeRotations, type, &UpgradeRotation::UpgradeType);
    // A slot with no entry keeps the previous goal, and the camera turns back to that.
    if (entry == UpgradeRotations.end())
        return;
    // Taken once: a vehicle at 90 degrees with a YRotation of 30 gives a goal of 60, which doesn't
    // follow the vehicle if it turns later.
    _goalYaw = _target->LocalEulerAngles().y - entry->YRotation;
    _goalPitch = entry->XRotation;
}

void CameraGarage::ForceUpdateRotation()
{
    if (!_target)
        return;
    _velocity = _desiredVelocity = {};
    TurnYaw(_goalYaw - GetTransform().EulerAngles().y);
    // Pitch comes after yaw because TurnPitch turns about the camera's right axis, which the yaw
    // has just moved.
    TurnPitch(_goalPitch - GetTransform().EulerAngles().x);
    FitNearClip(_goalPitch);
}

void CameraGarage::ResetCurrentCamera()
{
    // The pose comes first, as ForceUpdateRotation turns by the difference from the current
    // angles.
    GetTransform().SetPose(GarageCameraPosition, {});
    UpdateTargetRotation(Economy::UpgradeType::None);
    ForceUpdateRotation();
    Place();
}

void CameraGarage::OnAfterFrame()
{
    Place();
}

void CameraGarage::Place()
{
    GetCamera()->SetEnabled(true);
    FitFieldOfView();
    if (!_target)
        return;
    _freeRotation ? FollowDrag(FrameTime::UnscaledDelta()) : FollowGoal(FrameTime::UnscaledDelta());
    const Vector3 level = Normalized(WithY(GetTransform().Forward(), 0.0f));
    // The aim is one metre above the stage point and 1.5 m towards the camera, so the starting
    // pose looks level.
    GetTransform().LookAt(DefaultGaragePosition + Axis::Up - level * 1.5f);
}

void CameraGarage::FollowDrag(float seconds)
{
    _velocity = LerpUnclamped(_velocity, _desiredVelocity, 0.1f);
    // With no new drag the wanted speed fades by a twentieth each call, and _velocity trails after
    // it to a stop.
    _desiredVelocity = ClampMagnitude(_desiredVelocity, MaxSpeed) * 0.95f;
    if (Magnitude(_desiredVelocity) < 0.1f)
        _desiredVelocity = {};
    TurnYaw(_velocity.x * seconds);

    // Brings the angle to either side of zero: 359 becomes -1 and is turned back by one degree,
    // not clamped to MaxXRotation.
    const float pitch = DeltaAngle(0.0f, GetTransform().EulerAngles().x);
    if (const float allowed = Clamp(pitch, MinXRotation, MaxXRotation); allowed != pitch)
    {
        _velocity.y = 0.0f;
        TurnPitch(allowed - pitch);
        return;
    }
    // The speed runs out towards each limit.
    const float share = pitch / MaxXRotation;
    // At a pitch of 15 the share is a third, which allows speeds from about -67 to 133; at either
    // limit the speed towards it is 0.
    _velocity.y = Clamp(_velocity.y, -MaxSpeed * share, MaxSpeed * (1.0f - share));
    TurnPitch(_velocity.y * seconds);
    FitNearClip(pitch);
}

void CameraGarage::FollowGoal(float seconds)
{
    const Vector3 angles = GetTransform().EulerAngles();
    const float pitch = DeltaAngle(0.0f, angles.x);
    // SmoothDampAngle updates _velocity.y, so it must persist between frames.
    const float nextPitch = SmoothDampAngle(pitch, _goalPitch, _velocity.y, RotationTime, seconds);
    TurnYaw(SmoothDampAngle(angles.y, _goalYaw, _velocity.x, RotationTime, seconds) - angles.y);
    TurnPitch(nextPitch - pitch);
    FitNearClip(nextPitch);
}

void CameraGarage::TurnYaw(float degrees)
{
    GetTransform().RotateAround(DefaultGaragePosition, Axis::Up, degrees);
}

void CameraGarage::TurnPitch(float degrees)
{
    GetTransform().RotateAround(DefaultGaragePosition, GetTransform().Right(), degrees);
}

void CameraGarage::FitNearClip(float pitch)
{
    // A wider view comes nearer, so that the near plane cuts what it would on a landscape screen and the floor stays.
    Camera& camera = *GetCamera();
    camera.NearClip = Lerp(GarageNear, CameraNearTop, pitch / MaxXRotation) / Widening(camera);
}

void CameraGarage::FitFieldOfView()
{
    Camera& camera = *GetCamera();
    // The tangent is scaled, not the angle: at an aspect of 0.5, 37 degrees becomes about 67.6,
    // not 74.
    camera.FieldOfView = 2.0f * std::atan(std::tan(GarageFov * 0.5f * DegreesToRadians) * Widening(camera)) * RadiansToDegrees;
}
}
