#include "economy/core/persistence/PlayerManager.h"
#include "platform/input/Input.h"
#include "platform/scene/FrameTime.h"
#include "world/vehicles/MaterialsDamage.h"
#include "world/vehicles/camera/CameraMovement.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
constexpr float MinShakeKnock = 0.1f; // Metres per second
constexpr float ShakeSeconds = 1.0f;
constexpr float FinishSeconds = 10.0f;
constexpr float FinishRise = 15.0f; // Metres
}

void CameraMovement::RunCameraRoutine(Routine routine)
{
    std::erase_if(_cameraRoutines, [](const RoutineHandle& running) { return !running; });
    _cameraRoutines.push_back(StartRoutine(std::move(routine)));
}

void CameraMovement::OnTargetCollision(const Collision& collision)
{
    if (!_trackingObject || !GameInfo::IsPlaying())
        return;
    const float multiplier = collision.Other ? MaterialsDamage::MultiplierOf(collision.Other->Material()) : 1.0f;
    const Vector3 knock = collision.Impulse / _trackingObject->Mass() * SignOrZero(multiplier);
    const float strength = Magnitude(knock);
    if (strength < MinShakeKnock)
        return;

    // Strong knocks grow slowly and light ones shrink.
    const float length = strength > 1.0f ? std::sqrt(strength) : Square(strength);
    const bool hitAnotherBody = collision.OtherBody && collision.OtherBody != _trackingObject;
    const Ref<GameSettings>& settings = PlayerManager::Settings();
    if (settings && settings->VibroEnabled())
        Input::Vibrate();
    RunCameraRoutine(Shake(ShakeSeconds, Normalized(knock) * length * (hitAnotherBody ? ShakeForceMult : -ShakeForceMult)));
}

Routine CameraMovement::Shake(float duration, Vector3 force)
{
    for (float elapsed = 0.0f; elapsed < duration;)
    {
        if (!GameInfo::IsPlaying())
            co_await Wait::NextFrame();
        elapsed += FrameTime::SmoothDelta();
        // Only a placement uses the offset up. It must not pile up over a pause, to throw the camera away afterwards.
        if (GameInfo::IsPlaying() && IsEnabled())
            _shakeTransformOffset += force * (ShakeCurve.Keys.empty() ? 1.0f : ShakeCurve.Evaluate(Clamp01(elapsed / duration)));
        co_await Wait::NextFrame();
    }
}

void CameraMovement::StartSmoothReturn(float seconds)
{
    RunCameraRoutine(SmoothReturn(seconds, CurrentPose()));
}

Routine CameraMovement::SmoothReturn(float duration, Pose start)
{
    _smoothStart = start;
    for (float elapsed = 0.0f; elapsed < duration && GameInfo::IsPlaying();)
    {
        elapsed += FrameTime::SmoothDelta();
        const float share = Clamp01(elapsed / duration);
        _smoothReturnFactor = SmoothLerpCurve.Keys.empty() ? share : SmoothLerpCurve.Evaluate(share);
        co_await Wait::NextFrame();
    }
    _smoothStart.reset();
}

void CameraMovement::BeginAnimatingMissionStart()
{
    SaveFreeMoveCameraParameters();
    ResetCurrentCamera();
    Snap();
}

void CameraMovement::OnMissionFinish(bool /*complete*/)
{
    RunCameraRoutine(SmoothFinish(FinishSeconds, CurrentPose()));
}

Routine CameraMovement::SmoothFinish(float duration, Pose start)
{
    if (!_trackingObject)
        co_return;
    const Vector3 vehicle = _trackingObject->Position();
    const Vector3 forward = _trackingObject->GetTransform().Forward();
    _smoothFinish = start;
    for (float elapsed = 0.0f; elapsed < duration && GameInfo::IsInGame();)
    {
        if (!_trackingObject)
            co_return; // The camera stays where it has got to
        elapsed += FrameTime::UnscaledDelta();
        const float share = Clamp01(elapsed / duration);
        const Vector3 position = start.Position + Axis::Up * (FinishRise * share);
        _smoothFinish = Pose{position, Lerp(start.Rotation, LookRotation(vehicle - position, forward), share)};
        co_await Wait::NextFrame();
    }
    _smoothFinish.reset();
}
}
