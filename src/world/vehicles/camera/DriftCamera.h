#pragma once

#include "platform/render/Camera.h"

#include <optional>

namespace Autoryn::World
{
class Vehicle;

/// What a drift camera needs of the mission that is running. A component of the scene provides it.
class IDriftCameraHost : public virtual Object
{
public:
    /// The mission's parking placeholders, inactive ones included.
    virtual std::vector<Handle<Transform>> MissionParkings() const = 0;
    /// Runs the action when the mission closes.
    virtual void WhenMissionCloses(std::function<void()> action) = 0;
};

/// Takes over the game camera and frames the vehicle and the mission's parking places from steeply above, clear of the
/// driving controls. While it is in
/// use, the camera-mode button switches between it and the game camera. A template adds it disabled.
class DriftCamera : public Component
{
public:
    AUTORYN_REFLECTED(DriftCamera);

    static constexpr float CullingDistance = 100.0f;
    static constexpr float MinimumDistance = 10.0f;
    static constexpr float LeastViewHeight = 20.0f; // Metres of ground from the bottom to the top of the view
    /// Degrees from the bottom to the top of a landscape view; the game camera's narrower one would film from far above.
    static constexpr float FieldOfView = 35.0f;
    /// Metres that the vehicle may go in one frame and still be followed; farther, it was put somewhere, and the view jumps
    /// with it rather than lose it while it catches up.
    static constexpr float LongestStep = 4.0f;
    /// Metres a second that the camera glides at most, beyond what the vehicle itself moves, towards where it frames the
    /// vehicle and the places: a second or two from the chase view up to a frame of a bay some 25 m off.
    static constexpr float FastestGlide = 30.0f;
    /// Metres from the vehicle that the camera may stand at to frame the parking places too.
    static constexpr float FarthestFraming = 90.0f;
    /// The vehicle's length on the screen, in shares of the screen's shorter side, that framing a parking place may take it
    /// down to at least while the instructor is silent.
    static constexpr float LeastVehicleShare = 0.11f;
    /// The same while he speaks, when the place that he asks for is framed as far as that leaves the car this large.
    static constexpr float LeastVehicleShareSpeaking = 0.105f;
    /// The far clip in distances from the camera to the vehicle, at least: past it the town vanished from the view.
    static constexpr float FarClipShare = 2.0f;
    /// Degrees a second that the view turns at most towards `TargetRotation`.
    static constexpr float FastestTurn = 40.0f;
    /// Degrees a second that its heading turns at most towards that of `TargetRotation`, slowly enough for the player to
    /// follow where the car and the bay go on the screen.
    static constexpr float HeadingTurnRate = 15.0f;
    /// Following the vehicle's heading, the view comes round behind the vehicle only as the vehicle moves, by the share of
    /// the angle between them that the metres driven make of `FollowLength`, so that a car driven about a court or a car
    /// park keeps its nose up the screen and the view turns no faster than the car itself. Once the vehicle has come to a
    /// stop within `HoldNear` metres of a parking place, slower than `StillSpeed` metres a second, the view keeps its
    /// heading whatever the vehicle does until it leaves there: shuffles and turns in a bay leave it still.
    static constexpr float FollowLength = 2.5f;
    static constexpr float HoldNear = 12.0f;
    static constexpr float StillSpeed = 0.5f;
    /// Driven within `AlongNear` metres of a parking place and within `AlongSlack` degrees of its length either way, the
    /// vehicle has the view come round to the place's length rather than its own heading: the box stands up the screen,
    /// and the car is drawn as far off it as it is.
    static constexpr float AlongNear = 25.0f;
    static constexpr float AlongSlack = 30.0f;
    /// Seconds that the instructor must stay silent before the view frames the larger part of the screen that his bubble
    /// leaves, and that it takes to glide from one frame to the other: the frame switched with each remark, and the view
    /// zoomed in and out between one remark and the next.
    static constexpr double SilenceBeforeLargerFrame = 1.0;
    static constexpr float FrameChangeTime = 1.5f;

    /// Whether it is in use, which is not the same as showing: see IsEnabled for that.
    bool Enabled() const { return _inUse; }
    void SetInUse(bool inUse);

    void RandomizeRotation();
    void InstantMoveToTarget();
    /// Hands the camera back and removes the component.
    void Dispose();

    Quaternion TargetRotation;
    bool FollowVehicleRotation = false;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void OnUpdate() override;
    struct Framing
    {
        Vector3 Target;
        bool Partial = false; // A place is framed only in part, to keep the vehicle large enough
    };
    /// Where the camera frames the vehicle and the places, with the larger frame for a far place taken `lowered` of the way.
    Framing Frame(float lowered) const;
    Vector3 TargetPosition() const { return Frame(_lowered).Target; }
    void UpdateHolding(const Vehicle& vehicle);
    /// The heading that the view turns to while it follows the vehicle's.
    float FollowedHeading(const Vehicle& vehicle, const Transform& eye, float moved);
    /// The heading along the nearest parking place's length, if the vehicle at `ground` going along `heading` comes along it.
    std::optional<float> AlongPlace(const Vector3& ground, float heading) const;
    /// `target`, moved back from `car` along the line between them to the distance that the view keeps while it holds.
    Vector3 HeldBack(const Vector3& target, const Vector3& car);

    bool _inUse = false;
    Handle<Camera> _camera;
    float _previousCullingDistance = 0.0f;
    float _previousFieldOfView = 0.0f;
    std::vector<Handle<Transform>> _parkings;
    std::optional<Vector3> _vehicleWas; // Where the vehicle was in the last frame
    std::optional<float> _keptHeading;  // Degrees, with `FollowVehicleRotation`
    bool _holding = false;              // Stopped by a parking place, and not yet gone from there
    float _heldDistance = 0.0f;         // Metres from the car that the camera keeps at least while it holds
    float _heldSilence = 0.0f;          // `_silence` when that distance was taken
    float _heldLowered = 0.0f;          // `_lowered` when that distance was taken
    float _silence = 0.0f;              // 0 while the instructor speaks, 1 once the silent frame is taken
    float _lowered = 0.0f;              // 1 once the larger frame for a far place is taken while he speaks
    double _silentSince = 0.0;
    Connection _cameraModeChanged;
};
}
