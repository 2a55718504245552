#include "world/vehicles/camera/CameraMovement.h"

#include "core/Interpolate.h"
#include "economy/city/GameSounds.h"
#include "economy/core/persistence/PlayerManager.h"
#include "platform/base/Describe.h"
#include "platform/physics/Physics.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTime.h"
#include "world/engine/HelperFunctions.h"
#include "world/engine/Layers.h"
#include "world/interface/IMissionHud.h"
#include "world/navigation/NavigationSystem.h"
#include "world/vehicles/SceneSingleton.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraObstacles.h"
#include "world/vehicles/effects/VisualEffects.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
constexpr float CameraNormalizedTangentX = 2.5f;
constexpr float CameraNormalizedTangentY = 0.5f;
constexpr float FullBackShiftSpeed = 15.0f; // Metres per second
constexpr float MaxSpeedMemory = 7.0f;
constexpr float ShortVehicleLength = 3.5f;
// The look ahead and the speed memory shrink with the cube of a vehicle's shortness only up to a car's length: shrunk on
// past it, a 5.5 m truck's view hardly looked ahead, rose or widened with speed, and at 34 km/h it saw 14 m of road beyond
// its cab where a car saw 20 m. Longer vehicles are counted as long as this, and, as the look ahead is taken in their own
// length, see as far beyond their nose as a car does.
constexpr float LongestCarLength = 4.2f;
// Seen as far ahead as a car, a longer vehicle reached past the bottom of the screen with its tail; the view widens until
// the tail is seen this share of the screen's height above its bottom edge.
constexpr float TailHeightOnScreen = 0.05f;
constexpr float ReverseLookCoefficient = 2.0f;
constexpr float RadiusDampTime = 0.4f;
constexpr float TopDownHeight = 43.5f;
constexpr float TopDownZoom = 25.0f;
constexpr float ReturnSeconds = 1.0f;
constexpr float ReversingSpeed = 0.5f; // Metres per second backwards from which the car counts as backing
// A short press of the brake that stopped the car and let it roll back a hand's breadth brought the look behind in, wide
// and tilted, for as long as the car then stood, so that a driver who only meant to stop lost the road ahead. The car
// counts as backing only once it has also gone this many metres backwards since it last drove on.
constexpr float BackingDistance = 0.5f;
// Metres per second forwards from which a car drives on after backing: one that crept on below ReversingSpeed kept the
// look behind it, and the player drove into what the car had backed off.
constexpr float CreepingSpeed = 0.1f;
constexpr float ReverseReturnSeconds = 1.5f; // For the heading's smoothing to come back from backing
// Smoothed over the damping time, the view trailed a car turning at a crawl by 15 to 20 degrees when the player let go of
// the keys, and caught that up over the next second while the car stood: a newcomer who steers in short presses and looks
// between them saw the town turn under his look, and steered for a picture that was no longer the one his press acted on.
// As the car's turn ends the view closes the rest within moments, so that it holds still while he looks.
constexpr float SettleDampTime = 0.08f;    // Seconds in which the heading follows a car that holds its heading
constexpr float SteadyTurnRate = 30.0f;    // Degrees a second of the car's turn from which the usual damping time holds
constexpr float BackLookSwitchRate = 5.0f; // Of the way each second, for the look behind a backing car to come and go
// Driving on at speed the view rose and saw hardly further ahead than when the car stood: 15 m of road above the car at
// 15 m/s, so that a van waiting at a light came into view a second before the car reached it. Driving on, it now widens
// with speed and looks further ahead, and the car keeps its place low on the screen.
constexpr float SpeedWidening = 16.0f;        // Degrees of view added at full speed memory
constexpr float SpeedLookAhead = 0.8f;        // Metres the view looks ahead for each metre that speed raised it
constexpr float BackingSpeedLookAhead = 0.3f; // The same behind a car that backs
// Grown in step with the speed memory, the widening and the look ahead came in only at speed: on a screen held across, at
// town pace the view saw 16 to 18 m of road beyond the nose, and lights, turns and slowing cars came into view within two
// seconds of the car. Across, they come in by the square root of the memory's share instead, most of the way by town
// pace, and a little further, so that 25 to 28 m of road are seen beyond the nose at 20 to 25 km/h with the car where it
// was on the screen. Upright the view already sees far up the road, and keeps the ones above.
constexpr float AcrossSpeedWidening = 21.0f;
constexpr float AcrossSpeedLookAhead = 1.0f;
constexpr float UprightZoomMax = 90.0f; // Degrees of the widest upright view
// Backing, the look behind raised the car to 0.72 of the screen's height and its nose to 0.96, where the instructor stands
// while he steps aside from the car, so that the car backed in under his remark. Backing, the car's middle is kept below
// BackingCarHeight of the screen and its nose below BackingNoseHeight, about where they are while the car stands, and the
// view widens instead until the ground BackingSightBehind metres behind the car's tail is seen BackingSightHeight of the
// screen above its bottom edge.
constexpr float BackingCarHeight = 0.43f;
constexpr float BackingNoseHeight = 0.62f;
constexpr float BackingNoseHoldRate = 4.0f;
constexpr float BackingSightBehind = 3.0f;
constexpr float BackingSightHeight = 0.1f;
// So held, the view saw 3.4 to 3.6 m of road behind a backing car's tail on a screen held across: a car standing two
// lengths behind was seen whole only once the car had backed a length towards it, and one coming up behind in the traffic
// only as it hit. With no remark to keep the car under, the car may rise to BackingCarHeightSilent and its nose to
// BackingNoseHeightSilent, and the view widens until the ground BackingSightLengths of the car's lengths behind its tail is
// seen. When the instructor starts to speak the car goes back down under his remark within 1 / BackingSilenceRate
// seconds, and comes up again as slowly once he is silent.
constexpr float BackingCarHeightSilent = 0.62f;
constexpr float BackingNoseHeightSilent = 0.78f;
constexpr float BackingSightLengths = 2.0f;
constexpr float BackingSilenceRate = 2.0f;
// Tilted and widened as fast as the look behind comes in, the view would move the car a quarter of the screen and widen by
// 15 degrees within a third of a second as the car starts to back, and back as it drives on: without a remark the two
// come and go over 1 / BackingReachRate seconds instead, eased at both ends.
constexpr float BackingReachRate = 1.25f;
// Following the car's heading alone, the view came round behind a car that pointed 20 to 30 degrees off the road within
// half a second, so that the car looked straight and the road seemed to swing, and players drifted across the oncoming
// lane without seeing that the car was off. On a road the view follows the road instead while the car points nearly
// along it, so that a car off its heading looks turned; turned further, as round a corner, the view goes back to
// following the car.
constexpr float RoadHoldAngle = 30.0f;    // Degrees off the road up to which the view follows the road alone
constexpr float RoadReleaseAngle = 50.0f; // From which it follows the car alone
constexpr float RoadHoldReach = 6.0f;     // Metres from a road's centre line up to which the view follows the road alone
constexpr float RoadReleaseReach = 10.0f; // From which it follows the car alone
constexpr float RoadHoldSpeed = 1.0f;     // Metres per second forwards from which the share of the road is taken anew
// Held along the street it left, the view stayed on it until the car was 30 to 50 degrees into a town corner, and then
// swung round in half a second. Near a junction, or where the road turns, the road holds the view only while the car
// points nearly along it, so that the view comes round with the car as it starts to turn, and the new street takes the
// view over once the car has come round onto it.
constexpr float CornerBend = 20.0f;         // Degrees that a road turns at a waypoint for it to count as a corner
constexpr float CornerHoldAngle = 4.0f;     // Degrees off the road up to which the view follows the road alone at a corner
constexpr float CornerReleaseAngle = 14.0f; // From which it follows the car alone there
constexpr float CornerOpenReach = 12.0f;    // Metres from a corner's waypoint within which those angles hold
constexpr float CornerHoldReach = 20.0f;    // From which the angles of a straight road hold
// As the car drove on away from a corner the hold widened again, and a car that had come out of the turn 20 to 40 degrees
// off its new street had the view swing that far round onto the street while it drove straight on: the car seemed to turn
// the other way, and "up the screen" led onto the pavement. The road takes the view from the car only as the car itself
// comes round towards the road, at most RoadComeRoundShare times as far, and, once the car points within RoadSettleAngle
// of the road, over RoadSettleSeconds; it lets the view go back to the car at once.
constexpr float RoadComeRoundShare = 2.0f;
constexpr float RoadComeRoundRate = 3.0f; // Degrees a second under which the car's heading counts as steady
constexpr float RoadSettleAngle = 10.0f;
constexpr float RoadSettleSeconds = 1.0f;
// A car that pointed a little off its street, with the view held on the street, and rolled on straight towards a crossing,
// where the street holds the view only while the car points nearly along it, had the view swing round onto the car: the
// town seemed to turn while the car went straight, and players steered against it. So too where another road came nearest
// or the road fell out of reach. Going back to the car the view turns only as the car itself turns, at most
// RoadComeRoundShare times as far, and, with no road near, also over the settle above.

SceneSingleton<CameraMovement> instance;

/// The camera's distance (x) and height (y) for a normalized position: a quadratic curve from low behind to straight above.
Vector2 PositionCurve(float position)
{
    using C = CameraMovement;
    const Vector2 low(C::CameraRadiusMax, C::CameraHeightMin);
    const Vector2 middle(C::CameraRadiusMax * CameraNormalizedTangentX, C::CameraHeightMax * CameraNormalizedTangentY);
    const Vector2 high(C::CameraRadiusMin, C::CameraHeightMax);
    const float t = 0.9f * position + 0.1f;
    return Square(1.0f - t) * low + 2.0f * t * (1.0f - t) * middle + Square(t) * high;
}

std::optional<float> FixedAngleOf(EnumCameraType type)
{
    switch (type)
    {
    case EnumCameraType::ForwardLeft: return 315.0f;
    case EnumCameraType::ForwardRight: return 45.0f;
    case EnumCameraType::Left: return 270.0f;
    case EnumCameraType::Right: return 90.0f;
    case EnumCameraType::Mobile:
    case EnumCameraType::ShiftingTrackPoint: return 180.0f;
    default: return std::nullopt;
    }
}

Vector3 Heading(const Transform& transform)
{
    return Normalized(WithY(transform.Forward(), 0.0f));
}
}

AUTORYN_DESCRIBE(CameraMovement, Component)
{
    using Self = CameraMovement;
    type.Field("CameraType", &Self::CameraType)
        .Field("LookDistance", &Self::LookDistance)
        .Field("FwdLookDistCoef", &Self::_fwdLookDistCoef)
        .Field("CarFwdDampTime", &Self::_carFwdDampTime)
        .Field("DriftCarFwdDampTime", &Self::_driftCarFwdDampTime)
        .Field("ReverseCarFwdDampTime", &Self::_reverseCarFwdDampTime)
        .Field("CarFwdDampTimeMultiplier", &Self::_carFwdDampTimeMultiplier)
        .Field("FullSpeedBackShift", &Self::_fullSpeedBackShift)
        .Field("ShakeCurve", &Self::ShakeCurve)
        .Field("ShakeForceMult", &Self::ShakeForceMult)
        .Field("SmoothLerpCurve", &Self::SmoothLerpCurve)
        .Field("FinishFrameWide", &Self::FinishFrameWide)
        .Field("FinishFrameTall", &Self::FinishFrameTall);
}

Handle<CameraMovement> CameraMovement::Instance()
{
    return instance.Get();
}

Handle<Camera> CameraMovement::GetCamera() const
{
    return GetComponent<Camera>();
}

void CameraMovement::OnCreated()
{
    instance.Set(this);
    GetObject().KeepAcrossScenes();
    if (const Handle<Camera> camera = GetCamera())
        _zoomCamera = camera->FieldOfView;
    // Also while the view from above places the camera, and this is switched off.
    _finishFraming = FrameLoop::Instance().Hook(FramePhase::Layout, [this] {
        FrameFinishedVehicle();
        ShowThroughCover();
    });
}

void CameraMovement::OnEnabled()
{
    GetCamera()->SetEnabled(true);
    _dampedCarFwd = _trackingObject ? Heading(_trackingObject->GetTransform()) : Axis::Forward;
    _gameConnections += GameInfo::GameStatusChanged().Connect(this, &CameraMovement::OnGameStatusChanged);
    _gameConnections += PlayerManager::SettingsLoaded().Connect(this, &CameraMovement::OnSettingsLoaded);

    // Applying the settings snaps the camera; it should glide from where it is instead.
    const Pose pose = CurrentPose();
    OnSettingsLoaded(PlayerManager::Settings());
    GetTransform().SetPose(pose.Position, pose.Rotation);
    StartSmoothReturn(ReturnSeconds);
}

void CameraMovement::OnDisabled()
{
    if (const Handle<Camera> camera = GetCamera())
        camera->SetEnabled(false);
    _gameConnections.Clear();
    _settingsConnections.Clear();
}

void CameraMovement::OnSettingsLoaded(const Ref<GameSettings>& settings)
{
    _settingsConnections.Clear();
    if (!settings)
        return;
    const CameraSettings& camera = *settings->GetCameraSettings();
    _settingsConnections += camera.CameraModeChanged.Connect(this, &CameraMovement::ChangeCameraMode);
    _settingsConnections += camera.CameraTypeChanged.Connect(this, &CameraMovement::ChangeCameraType);
    _settingsConnections +=
        camera.CameraNormalizedPositionChanged.Connect(this, &CameraMovement::OnCameraNormalizedPositionChanged);
    ApplyCameraSettings(camera);
}

void CameraMovement::ApplyCameraSettings(const CameraSettings& settings)
{
    ChangeCameraType(settings.CameraType());
    ChangeCameraMode(settings.CameraMode());
    ChangeCameraNormalizedPosition(settings.CameraNormalizedPosition());
}

void CameraMovement::ChangeCameraType(EnumCameraType type)
{
    SaveFreeMoveCameraParameters();
    CameraType = type;
    ResetCurrentCamera();
}

void CameraMovement::ChangeCameraMode(bool isOrtho)
{
    if (!IsEnabled())
        return;
    if (std::exchange(_isOrtho, isOrtho) != isOrtho)
        GameSounds::Play("CameraSwitch");
    ResetCurrentCamera();
    Snap();
}

void CameraMovement::OnCameraNormalizedPositionChanged(float position)
{
    ChangeCameraNormalizedPosition(position);
    UpdateShiftingTrackPointCamera(0.0f, true);
}

void CameraMovement::OnGameStatusChanged(GameStatus status, GameStatus previous)
{
    if (status == GameStatus::Game && previous == GameStatus::GamePause)
        StartSmoothReturn(ReturnSeconds);
}

void CameraMovement::SaveFreeMoveCameraParameters()
{
    if (CameraType != EnumCameraType::FreeMove)
        return;
    _freeMoveAngleXZ = _angleXZ;
    _freeRadius = _radius;
    _freeHeightCamera = _height;
}

void CameraMovement::SetAngleXZ(float angle)
{
    _angleXZ = std::fmod(Repeat(angle, 360.0f), 360.0f);
}

void CameraMovement::SetTargetVehicleObjectGameView(const Handle<Vehicle>& vehicle, bool resetCamera)
{
    if (_trackingVehicle != vehicle && _silhouette)
        _silhouette->SetEnabled(false);
    _trackingVehicle = vehicle;
    _trackingObject = _trackingVehicle ? _trackingVehicle->VehiclePhysics()->Rigidbody() : nullptr;
    _trackingSize =
        _trackingObject ? HelperFunctions::GetLocalBounds(_trackingObject->GetTransform(), true, true, true).Size() : Vector3();
    if (_trackingVehicle && resetCamera)
    {
        ResetCurrentCamera();
        Snap();
    }
}

// Seen from above, the canopy over the filling station's pumps, or a roof over a bay, hid the car whole, and the player
// steered on without seeing it, or into a pump. From above the car is drawn as a flat silhouette where something stands
// over it; only what lies well in front of it counts, so that the car hides nothing of itself. Drawn in every view, the
// silhouette cost 2,600 triangles and 4 to 5 ms a frame of the software rasteriser's 42 at 1280x720; behind the car the
// view rarely meets a roof, and a wall that it meets pulls it in.
//
// From behind, a shop's awning hid a car on the pavement in front of the shop: the awnings are part of the house, with no
// collider that the obstacle rules could feel, and hang 1.35 m out from the wall. So in the chase view the silhouette is
// also drawn while a wall stands within WallReach of the car's side: up to six short rays a frame, and the silhouette's cost
// only along a house front.
void CameraMovement::ShowThroughCover()
{
    // Switched off with a vehicle still tracked, the game camera has handed over to the view from above or to a cut-scene.
    const bool isFromAbove = _trackingVehicle && (_isOrtho || !IsEnabled());
    const bool isCovered = isFromAbove || (_trackingVehicle && StandsAlongAWall());
    if (isCovered && (!_silhouette || &_silhouette->GetObject() != &_trackingVehicle->GetObject()))
    {
        _silhouette = _trackingVehicle->GetObject().GetOrAddComponent<SilhouetteEffect>();
        _silhouette->SetColor(CoveredVehicleColor);
        _silhouette->SetVisibilty(SilhouetteEffect::VisibiltyType::Blocked);
        _silhouette->SetEnabled(false);
        _coverDepth = -1.0f;
    }
    if (!_silhouette)
        return;
    // An awning hangs close over the roof; a roof or a canopy seen from above stands well clear of the car.
    const float depth = isFromAbove ? CoverDepthFromAbove : CoverDepthAlongAWall;
    if (isCovered && std::exchange(_coverDepth, depth) != depth)
        _silhouette->SetHiddenDepth(depth);
    if (_silhouette->IsEnabled() != isCovered)
        _silhouette->SetEnabled(isCovered);
}

// A wall is felt at two of three points along one side of the car, a metre or more apart; a post or a tree at one.
bool CameraMovement::StandsAlongAWall() const
{
    const Transform& body = _trackingVehicle->GetTransform();
    const Vector3 right = body.Right(), forward = body.Forward();
    const Vector3 middle = body.Position() + Axis::Up * WallRayHeight;
    const float reach = 0.5f * _trackingSize.x + WallReach;
    const auto feels = [&](const Vector3& from, const Vector3& direction) {
        const std::optional<RayHit> hit = Physics::Raycast({from, direction}, reach, Layers::Get().LayerMaskDefault);
        return hit && std::abs(hit->Normal.y) < 0.3f;
    };
    const Vector3 along = forward * (0.3f * _trackingSize.z);
    return std::ranges::any_of(std::array{right, -right}, [&](const Vector3& side) {
        // A door or a gap between two houses may lie beside one of the three.
        return (feels(middle, side) ? 1 : 0) + (feels(middle + along, side) ? 1 : 0) + (feels(middle - along, side) ? 1 : 0) >= 2;
    });
}

void CameraMovement::ResetCurrentCamera()
{
    for (RoutineHandle& routine : std::exchange(_cameraRoutines, {}))
        routine.Stop();
    _shakeTransformOffset = {};
    _smoothStart.reset();
    _smoothFinish.reset();

    _lastTrailerMultiplier = 1.0f;
    _isReturningFromReverse = false;
    _hasDrivenOnSinceBacking = false;
    _isBacking = false;
    _backedDistance = 0.0f;
    _backingReach = 0.0f;
    _roadShare = 0.0f;
    _lastViewHeading = {};
    _currentDeltaVec = {};
    _currentCameraNormalizedPosition = _cameraNormalizedPosition;
    _heightOffset = 0.0f;
    const bool isFree = CameraType == EnumCameraType::FreeMove;
    SetHeight(isFree ? _freeHeightCamera : _heightDefault);
    SetRadius(isFree ? _freeRadius : _backOffsetDefault);
    SetAngleXZ(isFree ? _freeMoveAngleXZ : FixedAngleOf(CameraType).value_or(_angleXZ));
    if (CameraType == EnumCameraType::ShiftingTrackPoint)
        _shift = 0.0f;

    Camera& camera = *GetCamera();
    camera.Orthographic = false;
    camera.OrthographicSize = OthroSize;
    camera.NearClip = Near;
    camera.FarClip = Far;
}

void CameraMovement::OnAfterFrame()
{
    GetCamera()->SetEnabled(true);
    if (!GameInfo::IsPlaying())
    {
        if (_smoothFinish)
            GetTransform().SetPose(_smoothFinish->Position, _smoothFinish->Rotation);
        return;
    }
    if (!_trackingVehicle)
        return;

    FollowDampTime();
    if (CameraType == EnumCameraType::ShiftingTrackPoint)
        UpdateShiftingTrackPointCamera(FrameTime::SmoothDelta(), true);
    else if (CameraType == EnumCameraType::FreeMove)
        UpdateFreeMoveCamera();
}

// A car that backs with the wheel turned swings its nose round at about 55 degrees a second, and the view swung with it a
// quarter turn in two seconds, while what the car backed into came and went at the screen's edge. Backing, the view follows
// the heading as slowly as on the handbrake, so that the car turns in a steady town; it stays so while the car stands, and
// once the car goes forward again it comes back behind the car over ReverseReturnSeconds rather than in a sudden swing.
// That return goes on through the stops of a car driven on in short presses: brought back at each stop, the slow pace held
// for as long as the player drove so, and the view trailed each later turn by 30 to 40 degrees.
// Driving on, the usual damping time holds while the car turns, and shortens to SettleDampTime as its turn ends.
void CameraMovement::FollowDampTime()
{
    const IVehiclePhysics& physics = *_trackingVehicle->VehiclePhysics();
    const float forwardSpeed =
        _trackingObject ? Dot(_trackingObject->GetTransform().Forward(), _trackingObject->Velocity()) : 0.0f;
    const bool isDrivingOn = forwardSpeed > CreepingSpeed;
    if (isDrivingOn)
        _backedDistance = 0.0f;
    else if (forwardSpeed < 0.0f)
        _backedDistance -= forwardSpeed * FrameTime::Delta();
    _isBacking = forwardSpeed < -ReversingSpeed && _backedDistance > BackingDistance;
    const bool isBacking = _isBacking;
    if (isBacking)
        _isReturningFromReverse = true;
    if (isBacking || !_isReturningFromReverse)
        _hasDrivenOnSinceBacking = false;
    else if (isDrivingOn)
        _hasDrivenOnSinceBacking = true;
    const bool keepsBackingView = isBacking || (_isReturningFromReverse && !_hasDrivenOnSinceBacking);
    const Vector3 heading = _trackingObject ? Heading(_trackingObject->GetTransform()) : _lastHeading;
    const float turnRate =
        FrameTime::Delta() > 0.0f && SqrMagnitude(_lastHeading) > 0.5f ? Angle(_lastHeading, heading) / FrameTime::Delta() : 0.0f;
    const float driving = Lerp(std::min(SettleDampTime, _carFwdDampTime), _carFwdDampTime, turnRate / SteadyTurnRate);
    const float target = physics.Handbrake() ? _driftCarFwdDampTime : (keepsBackingView ? _reverseCarFwdDampTime : driving);
    if (_isReturningFromReverse && isDrivingOn && _currentCarFwdDampTime <= std::max(target, _carFwdDampTime) + 0.01f)
        _isReturningFromReverse = false;
    const float smoothing = _isReturningFromReverse && !isBacking && target < _currentCarFwdDampTime
                                ? ReverseReturnSeconds
                                : FrameTime::Delta() * _carFwdDampTimeMultiplier;
    _currentCarFwdDampTime =
        SmoothDamp(_currentCarFwdDampTime, target, _currentCarFwdDampTimeSpeed, smoothing, FrameTime::Delta());
}

void CameraMovement::UpdateShiftingTrackPointCamera(float deltaTime, bool smooth)
{
    if (!_trackingObject)
        return;
    const float forwardSpeed = Dot(_trackingObject->GetTransform().Forward(), _trackingObject->Velocity());
    const float speedDrive = forwardSpeed * (forwardSpeed >= 0.0f ? 0.16f : 0.32f);
    FollowPositionCurve(deltaTime, smooth);
    FollowHeading(forwardSpeed, speedDrive, deltaTime, smooth);
    const bool isPulledIn = FollowRadius(forwardSpeed, deltaTime, smooth);

    const float lookAhead = (_shift >= 0.0f ? _fwdLookDistCoef : ReverseLookCoefficient) * _trackingSize.z * _shift;
    const Vector3 position = _isOrtho ? CalculateCameraPosition(_dampedCarFwd, TopDownHeight + _heightOffset, 0.0f, 0.0f) +
                                            _dampedCarFwd * (0.5f * std::max(lookAhead, 0.0f))
                                      : CalculateCameraPosition(_dampedCarFwd, _height + _heightOffset, _radius, _angleXZ);
    GetTransform().SetPosition(position + std::exchange(_shakeTransformOffset, {}));

    FollowSpeed(speedDrive, deltaTime, smooth);
    Aim(position, lookAhead);
    KeepFrontInView();
    Push(isPulledIn, deltaTime, smooth);
    KeepTailInView();
    const Handle<IMissionHud> hud = IMissionHud::Current();
    const float silent = hud && hud->IsInstructorSpeaking() ? 0.0f : 1.0f;
    _backingSilence = smooth ? MoveTowards(_backingSilence, silent, BackingSilenceRate * deltaTime) : silent;
    const float backingShare = _shift < 0.0f && _lastTrailerMultiplier > 0.0f ? Clamp01(-_shift / _lastTrailerMultiplier) : 0.0f;
    _backingReach = smooth ? MoveTowards(_backingReach, backingShare, BackingReachRate * deltaTime) : backingShare;
    KeepBackingCarLow();

    if (smooth && _smoothStart)
    {
        const Pose placed = CurrentPose();
        GetTransform().SetPose(Lerp(_smoothStart->Position, placed.Position, _smoothReturnFactor),
                               Lerp(_smoothStart->Rotation, placed.Rotation, _smoothReturnFactor));
    }
}

void CameraMovement::FollowPositionCurve(float deltaTime, bool smooth)
{
    float& position = _currentCameraNormalizedPosition;
    position = smooth ? LerpUnclamped(position, _cameraNormalizedPosition, deltaTime) : _cameraNormalizedPosition;
    const Vector2 place = PositionCurve(position);
    _backOffsetDefault = Clamp(place.x, CameraRadiusMin, CameraRadiusMax);
    _heightDefault = place.y;
    SetHeight(place.y);
}

// The look behind a backing car grew with the distance backed, twice as fast as the car went, so that on the screen the
// car rose as it backed and sank as it drove on again, and seemed to go the other way. It comes in instead as the car
// starts to back, and goes as the car starts to drive on; between the two, while the car stands, the view holds still
// rather than swinging round behind a car that backed with its wheel turned.
void CameraMovement::FollowHeading(float forwardSpeed, float speedDrive, float deltaTime, bool smooth)
{
    const float shortness =
        _trackingVehicle
            ? ShortVehicleLength / std::min(_trackingVehicle->VehiclePhysics()->LengthWithTrailers(), LongestCarLength)
            : 1.0f;
    const float trailerMultiplier = Clamp01(shortness * shortness * shortness);
    const Vector3 heading = Heading(_trackingObject->GetTransform());
    if (smooth)
    {
        _lastTrailerMultiplier = LerpUnclamped(_lastTrailerMultiplier, trailerMultiplier, deltaTime);
        const float switchShare = deltaTime * BackLookSwitchRate;
        if (_isBacking)
            _shift = Lerp(_shift, -_lastTrailerMultiplier, switchShare);
        else if (_shift < 0.0f && forwardSpeed > CreepingSpeed)
            _shift = std::min(Lerp(_shift, 0.0f, switchShare) + speedDrive * deltaTime, 0.0f);
        else if (forwardSpeed < 0.0f)
            _shift = std::max(_shift + speedDrive * deltaTime, std::min(_shift, 0.0f)); // Not yet backing
        else
            _shift += speedDrive * deltaTime;
        _shift = Clamp(_shift, -_lastTrailerMultiplier, _lastTrailerMultiplier);
        const Vector3 target = ViewHeading(heading, forwardSpeed, deltaTime);
        if (_isReturningFromReverse && !_isBacking && forwardSpeed <= CreepingSpeed)
            _dampedCarFwdVelocity = {};
        else
            _dampedCarFwd = SmoothDamp(_dampedCarFwd, target, _dampedCarFwdVelocity, _currentCarFwdDampTime, deltaTime);
    }
    else
    {
        _lastTrailerMultiplier = trailerMultiplier;
        _shift = 0.0f;
        _dampedCarFwd = heading;
        _isReturningFromReverse = false;
        _roadShare = 0.0f;
        _lastHeading = heading;
        _lastViewHeading = heading;
    }
}

// The share of the road grows only while the car drives on, and is kept while it stands or backs, so that the view does not
// swing round to a car that stops turned off the road; turned further off, the car takes it back at any speed, as fast as
// it turns. On the handbrake and from above the view follows the car.
Vector3 CameraMovement::ViewHeading(const Vector3& heading, float forwardSpeed, float deltaTime)
{
    const Handle<NavigationSystem> navigation = NavigationSystem::Current();
    const bool followsCar = _isOrtho || !_trackingVehicle || _trackingVehicle->VehiclePhysics()->Handbrake();
    const std::optional<RoadNearby> road =
        navigation && !followsCar ? navigation->RoadNear(_trackingObject->GetTransform().Position(), heading, RoadReleaseReach)
                                  : std::nullopt;
    const std::optional<float> corner =
        road ? navigation->CornerNear(_trackingObject->GetTransform().Position(), CornerHoldReach, CornerBend) : std::nullopt;
    const float open = corner ? Clamp01((CornerHoldReach - *corner) / (CornerHoldReach - CornerOpenReach)) : 0.0f;
    const float holdAngle = Lerp(RoadHoldAngle, CornerHoldAngle, open);
    const float releaseAngle = Lerp(RoadReleaseAngle, CornerReleaseAngle, open);
    const float off = road ? Angle(heading, road->Direction) : 0.0f;
    float share = road ? Clamp01((releaseAngle - off) / (releaseAngle - holdAngle)) *
                             Clamp01((RoadReleaseReach - road->Distance) / (RoadReleaseReach - RoadHoldReach))
                       : 0.0f;
    if (road && off > 0.0f && SqrMagnitude(_lastViewHeading) > 0.5f)
    {
        // Against this road, how far the car came round towards it since the last frame, and how near it the view was.
        const float cameRound = Angle(_lastHeading, road->Direction) - off;
        const float allowed = (cameRound > RoadComeRoundRate * deltaTime ? RoadComeRoundShare * cameRound : 0.0f) +
                              (off < RoadSettleAngle ? RoadSettleAngle * deltaTime / RoadSettleSeconds : 0.0f);
        const float nearest = Angle(_lastViewHeading, road->Direction) - allowed;
        share = std::min(share, Clamp01(1.0f - nearest / off));
    }
    _roadShare = forwardSpeed > RoadHoldSpeed ? share : std::min(_roadShare, share);
    Vector3 view = _roadShare > 0.0f ? Normalized(Lerp(heading, road->Direction, _roadShare)) : heading;
    if (!followsCar && SqrMagnitude(_lastViewHeading) > 0.5f)
    {
        // Coming onto the road is held back above; going back to the car, or over to another road, is held back here.
        const bool nearsRoad =
            road && _roadShare > 0.0f && Angle(view, road->Direction) < Angle(_lastViewHeading, road->Direction);
        const float step = Angle(_lastViewHeading, view);
        // A view held on the street well off a car that still points along it, as one that came up to a junction turned
        // off its lane, goes back to the car only as far as the car turns: closing that gap twice as fast, it swung as far
        // again as the car, and the car seemed to turn against the key. A car turned across the road, as in turning round,
        // is still come round behind.
        const bool isHeldOff = road && off < RoadReleaseAngle && Angle(_lastViewHeading, heading) > CornerReleaseAngle;
        const float comeRound = isHeldOff ? 1.0f : RoadComeRoundShare;
        const float allowed =
            comeRound * Angle(_lastHeading, heading) + (road ? 0.0f : RoadSettleAngle * deltaTime / RoadSettleSeconds);
        if (!nearsRoad && step > allowed)
            view = Normalized(Slerp(_lastViewHeading, view, allowed / step));
    }
    _lastHeading = heading;
    _lastViewHeading = view;
    return view;
}

bool CameraMovement::FollowRadius(float forwardSpeed, float deltaTime, bool smooth)
{
    const std::optional<float> limit = _isOrtho ? std::nullopt : AvoidObstacles(forwardSpeed);
    const float target =
        limit.value_or(_backOffsetDefault + Core::Interpolate::EaseInOutQuad(0.0f, _fullSpeedBackShift,
                                                                             std::max(forwardSpeed, 0.0f), FullBackShiftSpeed));
    SetRadius(smooth ? SmoothDamp(_radius, target, _radiusDampVelocity, RadiusDampTime, deltaTime) : target);
    return limit.has_value();
}

std::optional<float> CameraMovement::AvoidObstacles(float forwardSpeed) const
{
    const Transform& vehicle = _trackingObject->GetTransform();
    const Vector3 roof = vehicle.Position() + Axis::Up * _trackingSize.y;
    const Vector3 half = vehicle.Forward() * (_trackingSize.z * 0.5f - 0.2f);
    // Towards where the camera stands when nothing is in the way, which trails the heading while the car turns or backs:
    // rays cast straight behind the car missed the roof that the camera then stood over.
    const Vector3 toCamera = CalculateCameraPosition(_dampedCarFwd, _height + _heightOffset, _backOffsetDefault, _angleXZ) -
                             vehicle.Position() - Axis::Up * _trackingSize.y;
    // The third ray starts where the vehicle will soon be.
    const Vector3 ahead = roof + half * (2.0f * Clamp(forwardSpeed / 5.0f, -1.5f, 3.0f));

    // A post within the vehicle's length of where a ray starts is looked past.
    const float width = _trackingSize.x;
    const float near = _trackingSize.z;
    CameraObstacles obstacles;
    obstacles.GetClosestHit(roof + half, roof + toCamera, width, near);
    obstacles.GetClosestHit(roof - half, roof + toCamera, width, near);
    obstacles.GetClosestHit(ahead, ahead + toCamera, width, near);
    const std::optional<Vector3> obstacle = obstacles.Obstacle();
    return obstacle ? std::optional(Distance(ToXZ(*obstacle), ToXZ(roof)) - 1.0f) : std::nullopt;
}

void CameraMovement::FollowSpeed(float speedDrive, float deltaTime, bool smooth)
{
    float& memory = _dampedSpeedMagnitude;
    if (smooth)
    {
        memory += Clamp(deltaTime, 0.0f, 0.01666f) * (speedDrive - 0.7f * SignOrZero(memory) * std::sqrt(std::abs(memory)));
        memory = Clamp(memory, -MaxSpeedMemory * _lastTrailerMultiplier, MaxSpeedMemory * _lastTrailerMultiplier);
    }
    else
    {
        memory = 0.0f;
    }

    const float speed = std::min(std::abs(memory), MaxSpeedMemory);
    _heightOffset = _isOrtho ? 0.0f : speed;
    const float share = std::max(memory, 0.0f) / MaxSpeedMemory;
    const float widening = IsAcross() ? AcrossSpeedWidening * std::sqrt(share) : SpeedWidening * share;
    SetZoomCamera(_isOrtho ? Core::Interpolate::Linear(TopDownZoom, 10.0f, speed, MaxSpeedMemory)
                           : 33.3f - 10.0f * (1.0f - 4.0f * Square(_currentCameraNormalizedPosition - 0.5f)) + widening);
}

bool CameraMovement::IsAcross() const
{
    return !(GetCamera()->Aspect() < 1.0f);
}

void CameraMovement::SetZoomCamera(float degrees)
{
    _zoomCamera = Clamp(degrees, ZoomCameraMin, ZoomCameraMax);
    Camera& camera = *GetCamera();
    camera.FieldOfView = UprightFieldOfView(_zoomCamera, camera.Aspect());
}

float CameraMovement::UprightFieldOfView(float degrees, float aspect)
{
    if (!(aspect > 0.0f) || aspect >= 1.0f)
        return degrees;
    // Widened by the square of the height over the width, so that a 9:16 screen sees as far to the sides as a 16:9 one,
    // and nothing changes at the square.
    const float widening = 1.0f / Square(aspect);
    const float widened = 2.0f * std::atan(std::tan(degrees * 0.5f * DegreesToRadians) * widening) * RadiansToDegrees;
    return std::max(degrees, std::min(widened, UprightZoomMax));
}

void CameraMovement::Aim(const Vector3& position, float lookAhead)
{
    if (_isOrtho)
    {
        // Here the normalized position turns the view instead of moving it.
        const Vector3 up = FromEuler(0.0f, _currentCameraNormalizedPosition * 360.0f - 155.0f, 0.0f) * Axis::Forward;
        GetTransform().SetRotation(LookRotation(Axis::Down, up));
        return;
    }
    // Metres that the speed memory takes the look point on, or back while backing.
    const float speedLook = !(_dampedSpeedMagnitude > 0.0f) ? -BackingSpeedLookAhead * _heightOffset
                            : IsAcross() ? AcrossSpeedLookAhead * MaxSpeedMemory * std::sqrt(_heightOffset / MaxSpeedMemory)
                                         : SpeedLookAhead * _heightOffset;
    const float ahead = std::max(lookAhead + speedLook, -_radius);
    const Vector3 look = _trackingObject->GetTransform().Position() + _dampedCarFwd * ahead;
    GetTransform().SetRotation(LookRotation(look - position, _dampedCarFwd + Axis::Up));
}

void CameraMovement::KeepFrontInView()
{
    Transform& eye = GetTransform();
    const Vector3 front =
        _trackingObject->GetTransform().Position() + _dampedCarFwd * (_trackingSize.z * 0.5f) + Axis::Up * _trackingSize.y;
    const Vector3 topEdge = GetCamera()->ViewportToWorldPoint({0.5f, 1.0f, 1.0f});
    const float beyondEdge = Angle(front - eye.Position(), Axis::Down) - Angle(topEdge - eye.Position(), Axis::Down);
    if (beyondEdge > 0.0f)
        eye.Rotate({-beyondEdge, 0.0f, 0.0f});
}

void CameraMovement::KeepTailInView()
{
    if (_isOrtho || _trackingSize.z <= LongestCarLength)
        return;
    const Transform& vehicle = _trackingObject->GetTransform();
    const Vector3 tail = GetTransform().InverseTransformPoint(vehicle.Position() - vehicle.Forward() * (0.5f * _trackingSize.z));
    if (!(tail.z > 0.0f))
        return;
    // The tangent of half the view's height that shows the tail at its height on the screen.
    const float needed = -tail.y / tail.z / (1.0f - 2.0f * TailHeightOnScreen);
    Camera& camera = *GetCamera();
    if (needed <= std::tan(camera.FieldOfView * 0.5f * DegreesToRadians))
        return;
    // An upright view is wider than the zoom by the square of the height over the width.
    const float aspect = camera.Aspect();
    const float narrowing = aspect > 0.0f && aspect < 1.0f ? Square(aspect) : 1.0f;
    SetZoomCamera(std::max(_zoomCamera, 2.0f * std::atan(needed * narrowing) * RadiansToDegrees));
    // Widened as far as it goes, the view tilts down the rest of the way.
    const float shown = std::tan(camera.FieldOfView * 0.5f * DegreesToRadians) * (1.0f - 2.0f * TailHeightOnScreen);
    if (const float missing = std::atan(-tail.y / tail.z) - std::atan(shown); missing > 0.0f)
        GetTransform().Rotate({missing * RadiansToDegrees, 0.0f, 0.0f});
}

void CameraMovement::KeepBackingCarLow()
{
    if (_isOrtho || !(_lastTrailerMultiplier > 0.0f))
        return;
    // As much as the look behind has come in, so that the two come and go together; the nose is held down sooner, as the
    // look behind raised it from the start.
    const float share = _shift < 0.0f ? Clamp01(-_shift / _lastTrailerMultiplier) : 0.0f;
    const float hold = Clamp01(BackingNoseHoldRate * share);
    // How far the wider look of a backing car with no remark over it has come in.
    const float reach = SmoothStep(0.0f, 1.0f, _backingReach) * _backingSilence;
    if (!(share > 0.0f) && !(reach > 0.0f))
        return;
    Transform& eye = GetTransform();
    Camera& camera = *GetCamera();
    const Transform& vehicle = _trackingObject->GetTransform();
    const float halfLength = 0.5f * _trackingSize.z;
    const float halfView = std::tan(camera.FieldOfView * 0.5f * DegreesToRadians);
    // Radians that a point is seen above the view's middle.
    const auto pitch = [&](const Vector3& point) {
        const Vector3 seen = eye.InverseTransformPoint(point);
        return seen.z > 0.0f ? std::optional(std::atan(seen.y / seen.z)) : std::nullopt;
    };
    // Radians that the view turns a height on the screen from its middle, with half the view's height this tangent.
    const auto offMiddle = [](float height, float halfTangent) { return std::atan(halfTangent * (2.0f * height - 1.0f)); };
    const Vector3 nose = vehicle.Position() + vehicle.Forward() * halfLength + Axis::Up * _trackingSize.y;
    const float noseHeight = Lerp(BackingNoseHeight, BackingNoseHeightSilent, reach);
    const float carHeight = Lerp(BackingCarHeight, BackingCarHeightSilent, reach);
    const auto highest = [&] {
        const std::optional<float> nosePitch = pitch(nose);
        const std::optional<float> carPitch = pitch(vehicle.Position());
        return std::max(nosePitch ? *nosePitch - offMiddle(noseHeight, halfView) : 0.0f,
                        carPitch ? *carPitch - offMiddle(carHeight, halfView) : 0.0f);
    };
    if (const float above = highest(); above > 0.0f)
        eye.Rotate({-above * hold * RadiansToDegrees, 0.0f, 0.0f});

    const float sight = Lerp(BackingSightBehind, BackingSightLengths * _trackingSize.z, reach);
    const std::optional<float> groundPitch = pitch(vehicle.Position() - WithY(vehicle.Forward(), 0.0f) * (halfLength + sight));
    if (!groundPitch)
        return;
    // Without a remark the view tilts down towards that ground as far as the car may rise, and widens for the rest. A
    // wider view draws the car nearer its middle again and leaves room to tilt further: the least widening that does both
    // is sought, between the present view and the widest.
    float tilt = 0.0f;
    const std::optional<float> nosePitch = pitch(nose);
    const std::optional<float> carPitch = pitch(vehicle.Position());
    if (reach > 0.0f && nosePitch && carPitch)
    {
        // The tilt for a view of that half height's tangent, and whether the ground is then seen within the car's limits.
        const auto tiltFor = [&](float halfTangent) {
            const float toLimits =
                std::min(offMiddle(noseHeight, halfTangent) - *nosePitch, offMiddle(carHeight, halfTangent) - *carPitch);
            const float toGround = offMiddle(BackingSightHeight, halfTangent) - *groundPitch;
            return std::pair(std::min(toLimits, toGround), toGround <= toLimits);
        };
        const float widest =
            std::max(halfView, std::tan(UprightFieldOfView(ZoomCameraMax, camera.Aspect()) * 0.5f * DegreesToRadians));
        float halfTangent = halfView;
        if (!tiltFor(halfView).second)
        {
            float low = halfView;
            float high = widest;
            if (tiltFor(widest).second)
                for (int step = 0; step < 16; ++step)
                    (tiltFor(0.5f * (low + high)).second ? high : low) = 0.5f * (low + high);
            halfTangent = high;
        }
        tilt = std::max(tiltFor(halfTangent).first, 0.0f);
    }
    if (tilt > 0.0f)
        eye.Rotate({tilt * reach * RadiansToDegrees, 0.0f, 0.0f});
    // The tangent of half the view's height that shows that ground at its height on the screen once the view has tilted.
    const float needed = -std::tan(*groundPitch + tilt) / (1.0f - 2.0f * BackingSightHeight);
    if (needed <= halfView)
        return;
    const float aspect = camera.Aspect();
    const float narrowing = aspect > 0.0f && aspect < 1.0f ? Square(aspect) : 1.0f;
    const float wider = std::max(_zoomCamera, 2.0f * std::atan(needed * narrowing) * RadiansToDegrees);
    SetZoomCamera(Lerp(_zoomCamera, wider, std::max(share, reach)));
}

void CameraMovement::Push(bool isPulledIn, float deltaTime, bool smooth)
{
    Transform& eye = GetTransform();
    const float strength = isPulledIn || _isOrtho ? 0.0f : 0.5f * std::sqrt(Clamp01(1.0f - _currentCameraNormalizedPosition));
    const Vector3 push = (eye.Forward() * 5.0f + eye.Up() * 3.0f) * strength;
    _currentDeltaVec = smooth ? LerpUnclamped(_currentDeltaVec, push, deltaTime) : push;
    eye.SetPosition(eye.Position() + _currentDeltaVec);
}

void CameraMovement::UpdateFreeMoveCamera()
{
    if (!_trackingObject)
        return;
    const Vector3 vehicle = _trackingObject->GetTransform().Position();
    const Vector3 forward = _trackingObject->GetTransform().Forward();
    const Vector3 position = CalculateCameraPosition(forward, _height + _heightOffset, _radius, _angleXZ);
    GetTransform().SetPosition(position);
    GetTransform().LookAt(vehicle + forward * (Dot(Normalized(vehicle - position), forward) * LookDistance));
}

Vector3 CameraMovement::CalculateCameraPosition(const Vector3& carForward, float height, float radius, float angle) const
{
    return _trackingObject->GetTransform().Position() + WithY(AngleAxis(angle, Axis::Up) * carForward * radius, height);
}

CameraMovement::Pose CameraMovement::CurrentPose() const
{
    return {GetTransform().Position(), GetTransform().Rotation()};
}
}
