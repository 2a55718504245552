#pragma once

#include "economy/core/GameInfo.h"
#include "economy/settings/GameSettings.h"
#include "platform/base/Curve.h"
#include "platform/physics/Collision.h"
#include "platform/render/Camera.h"

namespace Autoryn::World
{
class SilhouetteEffect;
class Vehicle;

/// The game camera: follows the player's vehicle after every frame. Its obstacle test is CameraObstacles; its shake and
/// mission moves are in CameraMovementRoutines.cpp.
class CameraMovement : public Component
{
public:
    AUTORYN_REFLECTED(CameraMovement);

    // Metres.
    static constexpr float Near = 1.0f;
    static constexpr float Far = 80.0f;
    static constexpr float OthroSize = 10.0f;
    static constexpr float CameraHeightMin = 10.0f;
    static constexpr float CameraHeightMax = 33.5f;
    static constexpr float CameraRadiusMin = 0.0f;
    static constexpr float CameraRadiusMax = 17.85f;
    static constexpr float ZoomCameraMin = 20.0f; // Degrees
    static constexpr float ZoomCameraMax = 40.0f;

    /// None when the scene has none.
    static Handle<CameraMovement> Instance();

    Handle<Camera> GetCamera() const;
    const Handle<Vehicle>& TrackingVehicle() const { return _trackingVehicle; }
    /// Anything but a Vehicle ends the tracking.
    void SetTargetVehicleObjectGameView(const Handle<Vehicle>& vehicle, bool resetCamera);

    /// The orbit angle: 0 is in front of the vehicle, 180 behind it.
    float AngleXZ() const { return _angleXZ; }
    void SetAngleXZ(float angle);
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = Clamp(radius, CameraRadiusMin, CameraRadiusMax); }
    float Height() const { return _height; }
    void SetHeight(float height) { _height = Clamp(height, CameraHeightMin, CameraHeightMax); }
    /// The vertical field of view on a landscape screen. An upright one widens the camera's, see UprightFieldOfView.
    float ZoomCamera() const { return _zoomCamera; }
    void SetZoomCamera(float degrees);
    /// The vertical field of view that sees as much of the sides on a screen of that aspect (width / height) as a
    /// landscape one sees with `degrees`, up to a limit; a square or wider screen keeps it.
    static float UprightFieldOfView(float degrees, float aspect);
    bool IsOrthographic() const { return GetCamera()->Orthographic; }
    /// Looking straight down, still with perspective.
    bool IsIn2DMode() const { return _isOrtho; }

    /// Also cancels every shake, return and finish move.
    void ResetCurrentCamera();
    void ApplyCameraSettings(const Economy::CameraSettings& settings);
    void ChangeCameraType(Economy::EnumCameraType type);
    /// Ignored while the component is disabled.
    void ChangeCameraMode(bool isOrtho);
    /// 0 is low and close, 1 high above.
    void ChangeCameraNormalizedPosition(float position) { _cameraNormalizedPosition = position; }
    void SaveFreeMoveCameraParameters();

    /// Shakes the camera, and may vibrate the device.
    void OnTargetCollision(const Collision& collision);
    /// Glides from the present pose to the computed one.
    void StartSmoothReturn(float seconds);
    void BeginAnimatingMissionStart();
    /// Rises above the vehicle while the game is not being played, and draws it where the dialogs that follow leave it in
    /// sight.
    void OnMissionFinish(bool complete);

    Economy::EnumCameraType CameraType = Economy::EnumCameraType::ShiftingTrackPoint;
    float LookDistance = 2.0f; // Look-ahead of the free-move camera, metres
    Curve ShakeCurve;          // Damps a shake over its duration
    float ShakeForceMult = 1.0f;
    Curve SmoothLerpCurve; // Eases the smooth return
    /// Where the vehicle is drawn while a finished mission's dialogs are up, in shares of the screen from its lower left corner,
    /// on a screen wider than tall and on one taller than wide. Those dialogs stand in the middle, where the view draws the car.
    Vector2 FinishFrameWide{0.1f, 0.5f};
    Vector2 FinishFrameTall{0.5f, 0.2f};
    /// The silhouette of the tracked vehicle where something hides it from the camera.
    Color CoveredVehicleColor = Color::FromRgb(0x3a8dff);
    /// In the chase view the silhouette is also drawn while a wall stands this many metres or less from the car's side, where
    /// a shop's awning can hang over it; felt at this height over the car's middle.
    float WallReach = 2.0f;
    float WallRayHeight = 1.0f;
    /// Metres by which a thing must lie in front of the car to draw it through: from above, and under an awning.
    float CoverDepthFromAbove = 2.5f;
    float CoverDepthAlongAWall = 0.8f;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Pose
    {
        Vector3 Position;
        Quaternion Rotation;
    };

    void OnAfterFrame() override;
    /// Seen from above, or along a house front, shows the tracked vehicle where something hides it.
    void ShowThroughCover();
    bool StandsAlongAWall() const;
    void OnSettingsLoaded(const Ref<Economy::GameSettings>& settings);
    void OnCameraNormalizedPositionChanged(float position);
    void OnGameStatusChanged(Economy::GameStatus status, Economy::GameStatus previous);

    void Snap() { UpdateShiftingTrackPointCamera(0.0f, false); }
    /// The time in which the heading follows, by what the vehicle is doing.
    void FollowDampTime();
    void UpdateShiftingTrackPointCamera(float deltaTime, bool smooth);
    void FollowPositionCurve(float deltaTime, bool smooth);
    void FollowHeading(float forwardSpeed, float speedDrive, float deltaTime, bool smooth);
    /// Where the view should look: the car's heading, or on a road towards the road's direction.
    Vector3 ViewHeading(const Vector3& heading, float forwardSpeed, float deltaTime);
    /// True when an obstacle pulls the camera in.
    bool FollowRadius(float forwardSpeed, float deltaTime, bool smooth);
    /// The radius that an obstacle leaves, if there is one.
    std::optional<float> AvoidObstacles(float forwardSpeed) const;
    void FollowSpeed(float speedDrive, float deltaTime, bool smooth);
    /// The screen is held across, or square.
    bool IsAcross() const;
    void Aim(const Vector3& position, float lookAhead);
    void KeepFrontInView();
    void KeepTailInView();
    /// Backing, keeps the car low on the screen and widens the view to show the ground behind it.
    void KeepBackingCarLow();
    void Push(bool isPulledIn, float deltaTime, bool smooth);
    void UpdateFreeMoveCamera();
    Vector3 CalculateCameraPosition(const Vector3& carForward, float height, float radius, float angle) const;

    Pose CurrentPose() const;
    void RunCameraRoutine(Routine routine);
    Routine Shake(float duration, Vector3 force);
    Routine SmoothReturn(float duration, Pose start);
    Routine SmoothFinish(float duration, Pose start);
    /// After every other placement of the frame, by any view: shifts the picture so that a finished mission's vehicle stands
    /// where its dialogs leave it in sight, and back once it is played again.
    void FrameFinishedVehicle();

    float _fwdLookDistCoef = 1.0f;          // Look-ahead in vehicle lengths
    float _carFwdDampTime = 0.7f;           // Seconds in which the heading follows
    float _driftCarFwdDampTime = 2.0f;      // The same on the handbrake
    float _reverseCarFwdDampTime = 2.0f;    // The same while backing
    float _carFwdDampTimeMultiplier = 2.0f; // Frames in which one of those gives way to the other
    float _fullSpeedBackShift = 7.0f;       // Metres that the camera falls back at speed

    Handle<Vehicle> _trackingVehicle;
    Handle<SilhouetteEffect> _silhouette; // Of the tracked vehicle, or the one tracked last
    float _coverDepth = -1.0f;            // The silhouette's, while it is drawn
    Handle<RigidBody> _trackingObject;
    Vector3 _trackingSize; // In the vehicle's own space

    bool _isOrtho = false;
    float _cameraNormalizedPosition = 0.0f;
    float _currentCameraNormalizedPosition = 0.0f;
    float _backOffsetDefault = 10.5f;
    float _heightDefault = 13.5f;
    float _angleXZ = 180.0f;
    float _radius = 0.0f;
    float _radiusDampVelocity = 0.0f;
    float _height = 0.0f;
    float _heightOffset = 0.0f; // Grows with speed
    float _zoomCamera = 33.0f;
    float _freeMoveAngleXZ = 180.0f;
    float _freeRadius = 0.0f;
    float _freeHeightCamera = _heightDefault;

    Vector3 _dampedCarFwd; // Shorter than 1 while it turns
    Vector3 _dampedCarFwdVelocity;
    float _currentCarFwdDampTime = 0.7f;
    float _currentCarFwdDampTimeSpeed = 0.0f;
    bool _isReturningFromReverse = false;  // From backing until the view is behind a car that drives on again
    bool _hasDrivenOnSinceBacking = false; // In that return, the car has gone forwards since it last backed
    bool _isBacking = false;               // Faster than a creep backwards, and for long enough to mean it
    float _backedDistance = 0.0f;          // Metres backwards since the car last drove on
    float _backingSilence = 1.0f;          // 1 while no remark stands over the screen, 0 while one does; glides between
    float _backingReach = 0.0f;            // How far the look behind a backing car has come in, without a remark
    float _roadShare = 0.0f;               // Of the road's direction in the view's, 0 to 1
    Vector3 _lastHeading;                  // The car's in the last frame
    Vector3 _lastViewHeading;              // Where the view was to look in the last frame; none after a reset
    float _lastTrailerMultiplier = 1.0f;   // Below 1 for a long vehicle, which gets less look-ahead
    float _shift = 0.0f;
    float _dampedSpeedMagnitude = 0.0f;
    Vector3 _currentDeltaVec;

    std::vector<RoutineHandle> _cameraRoutines;
    Vector3 _shakeTransformOffset; // For the next placement only
    std::optional<Pose> _smoothStart;
    float _smoothReturnFactor = 1.0f;
    std::optional<Pose> _smoothFinish;
    bool _framesFinish = false;  // From a mission's finish until the next start, or play after its dialogs; a switch of
                                 // view, as the view from above hands back at the finish, leaves it
    bool _isFinishShown = false; // The game has stood still since the finish
    Connection _finishFraming;

    Connections _gameConnections;
    Connections _settingsConnections;
};
}
