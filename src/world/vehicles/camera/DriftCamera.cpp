#include "world/vehicles/camera/DriftCamera.h"

#include "economy/core/persistence/PlayerManager.h"
#include "platform/base/Describe.h"
#include "platform/base/Random.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Scene.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
constexpr float MoveRate = 5.0f; // Shares of the gap per second
constexpr float TurnRate = 2.0f;

void InvertCameraMode()
{
    if (const Ref<GameSettings>& settings = PlayerManager::Settings())
        settings->GetCameraSettings()->SetCameraMode(!settings->GetCameraSettings()->CameraMode());
}

Transform& Eye()
{
    return CameraMovement::Instance()->GetTransform();
}
}

AUTORYN_DESCRIBE(DriftCamera, Component)
{
    type.Field("TargetRotation", &DriftCamera::TargetRotation)
        .Field("FollowVehicleRotation", &DriftCamera::FollowVehicleRotation)
        .Method("SetInUse", &DriftCamera::SetInUse)
        .Method("RandomizeRotation", &DriftCamera::RandomizeRotation)
        .Method("InstantMoveToTarget", &DriftCamera::InstantMoveToTarget);
}

void DriftCamera::OnCreated()
{
    _cameraModeChanged = PlayerManager::Settings()->GetCameraSettings()->CameraModeChanged.Connect(this, [this] {
        if (_inUse)
            SetEnabled(!IsEnabled());
    });
}

void DriftCamera::OnDestroyed()
{
    _cameraModeChanged.Disconnect();
    if (_inUse)
        InvertCameraMode();
}

void DriftCamera::SetInUse(bool inUse)
{
    if (_inUse == inUse)
        return;
    // The mode is inverted while `_inUse` is off, so that only the player's own presses switch the view.
    if (inUse)
    {
        CameraMovement::Instance()->SetEnabled(false);
        InvertCameraMode();
        _inUse = true;
        SetEnabled(true);
        TargetRotation = Eye().Rotation();
    }
    else
    {
        _inUse = false;
        InvertCameraMode();
        SetEnabled(false);
        CameraMovement::Instance()->SetEnabled(true);
    }
}

void DriftCamera::Dispose()
{
    SetInUse(false);
    DestroyComponent();
}

void DriftCamera::OnEnabled()
{
    CameraMovement::Instance()->SetEnabled(false);
    _camera = CameraMovement::Instance()->GetCamera();
    _camera->SetEnabled(true);
    _previousCullingDistance = std::exchange(_camera->FarClip, CullingDistance);

    if (const Handle<IDriftCameraHost> host = Scene::Instance().FindComponent<IDriftCameraHost>())
    {
        _parkings = host->MissionParkings();
        host->WhenMissionCloses([self = HandleOf(this)] {
            if (self)
                self->Dispose();
        });
    }
}

void DriftCamera::OnDisabled()
{
    _parkings.clear();
    if (!_camera)
        return;
    _camera->SetEnabled(false);
    _camera->FarClip = _previousCullingDistance;
    _camera->GetComponent<CameraMovement>()->SetEnabled(true);
}

void DriftCamera::RandomizeRotation()
{
    const float pitch = Random::Shared().Range(60.0f, 90.0f);
    TargetRotation = FromEuler(pitch, Random::Shared().Range(0.0f, 360.0f), 0.0f);
}

void DriftCamera::InstantMoveToTarget()
{
    Eye().SetRotation(TargetRotation);
    Eye().SetPosition(TargetPosition());
}

Vector3 DriftCamera::TargetPosition() const
{
    const CameraMovement& game = *CameraMovement::Instance();
    const Transform& eye = game.GetTransform();
    Bounds framed; // In the camera's space, starting from the camera itself
    if (game.TrackingVehicle())
        framed.Encapsulate(eye.InverseTransformPoint(game.TrackingVehicle()->GetTransform().Position()));
    for (const Handle<Transform>& parking : _parkings)
        if (parking && parking->GetObject().IsActiveInHierarchy())
            framed.Encapsulate(eye.InverseTransformPoint(parking->Position()));

    const Camera& camera = *game.GetCamera();
    const float halfHeight = std::max(framed.Extents.y, framed.Extents.x / camera.Aspect());
    const float distance = std::max(MinimumDistance, halfHeight / std::tan(camera.FieldOfView * 0.5f * DegreesToRadians));
    return eye.TransformPoint(framed.Center) - eye.Forward() * distance;
}

void DriftCamera::OnUpdate()
{
    const Handle<Vehicle> vehicle = CameraMovement::Instance()->TrackingVehicle();
    if (!vehicle)
        return;
    Transform& eye = Eye();
    eye.SetPose(Lerp(eye.Position(), TargetPosition(), MoveRate * FrameTime::Delta()),
                Lerp(eye.Rotation(), TargetRotation, TurnRate * FrameTime::Delta()));
    if (FollowVehicleRotation)
        TargetRotation = FromEuler(WithY(ToEuler(TargetRotation), vehicle->GetTransform().EulerAngles().y));
}
}
