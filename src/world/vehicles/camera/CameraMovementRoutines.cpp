#include "economy/core/persistence/PlayerManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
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
constexpr float FinishRise = 15.0f;     // Metres
constexpr float FinishFrameRate = 1.5f; // Shares of the screen a second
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
    _framesFinish = false;
    _isFinishShown = false;
}

void CameraMovement::OnMissionFinish(bool /*complete*/)
{
    _framesFinish = true;
    RunCameraRoutine(SmoothFinish(FinishSeconds, CurrentPose()));
}

// The finish turns the view to the place where the car stood, and the view from above frames the car too: either drew it in
// the middle of the screen, where "Well driven!", the reward and "Once more?" stand, and the player saw an empty street round
// the dialog. The picture is shifted as a lens is, so that the view looks from where it is, and the car stands beside the
// dialog across and below it upright.
void CameraMovement::FrameFinishedVehicle()
{
    const Handle<Camera> camera = GetCamera();
    if (!camera)
        return;
    // The finish's dialogs stop the game; once it is played on after them, the finish is over.
    if (!GameInfo::IsInGame() || (GameInfo::IsPlaying() && _isFinishShown))
        _framesFinish = false;
    if (!_framesFinish || GameInfo::IsPlaying() || !_trackingObject)
    {
        _isFinishShown = _framesFinish && _isFinishShown;
        camera->LensShift = Vector2(0.0f); // Played again, the car is driven in the middle at once
        return;
    }
    _isFinishShown = true;
    const Vector3 seen = camera->WorldToViewportPoint(_trackingObject->Position());
    if (seen.z <= 0.0f)
        return;
    const Vector2 frame = camera->Aspect() >= 1.0f ? FinishFrameWide : FinishFrameTall;
    const Vector2 wanted = frame - (Vector2(seen) - camera->LensShift);
    const Vector2 left = wanted - camera->LensShift;
    const float step = FinishFrameRate * FrameTime::UnscaledDelta();
    camera->LensShift = Magnitude(left) <= step ? wanted : camera->LensShift + left * (step / Magnitude(left));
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
