#include "world/vehicles/camera/DriftCamera.h"

#include "economy/core/persistence/PlayerManager.h"
#include "platform/base/Describe.h"
#include "platform/base/Random.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "world/engine/objects/Decorations.h"
#include "world/interface/IMissionHud.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"

#include <algorithm>
#include <array>

namespace Autoryn::World
{
using namespace Economy;

namespace
{
constexpr float MoveRate = 5.0f; // Shares of the gap per second
constexpr float TurnRate = 2.0f;
// Seconds to glide into the larger frame for a far place while he speaks, and out of it as slowly as into the silent frame:
// glided into in half a second, the view rose 21 m in that time under the hotel's barrier; in a second, the bay stood cut
// by the top of the screen for longer as the car came into the court.
constexpr float LowerFrameTime = 0.8f;

// Where the framed places are seen, in shares of the screen from its lower left corner: above the steering and the
// pedals, left of the pedals, the buttons and the map, and, while the instructor speaks, below where he steps up to while
// a place would lie under him; while he is silent, up to the mission's counters at the top.
constexpr float FramedLeft = 0.08f;
constexpr float FramedRight = 0.76f;
constexpr float FramedBottom = 0.24f;
constexpr float FramedTop = 0.68f;
constexpr float FramedTopSilent = 0.86f;
// While he speaks, a place far ahead of the car is framed down to the bottom of the screen, between the same sides, with the
// car kept off the steering, which takes the bottom left up to these shares.
constexpr float FramedBottomLow = 0.03f;
constexpr float SteeringRight = 0.35f;
constexpr float SteeringTop = 0.2f;
// Upright, the controls lie below the framed part and the minimap, its buttons and the bars above it, so that it takes
// the screen's whole width; the instructor speaks from just above the controls, up to about 0.39 of the screen, and silent
// the framed part reaches down to the controls and up to the bars.
constexpr float FramedLeftUpright = 0.04f;
constexpr float FramedRightUpright = 0.96f;
constexpr float FramedBottomUpright = 0.40f;
constexpr float FramedBottomUprightSilent = 0.26f;
constexpr float FramedTopUprightSilent = 0.78f;
// Upright, the larger frame for a far place reaches down to the controls, where he speaks from: he steps up out of it, to
// just under the bars, and it ends below him there.
constexpr float FramedTopUprightLowered = 0.63f;

bool IsInstructorSpeaking()
{
    const Handle<IMissionHud> hud = IMissionHud::Current();
    return hud && hud->IsInstructorSpeaking();
}

void InvertCameraMode()
{
    if (const Ref<GameSettings>& settings = PlayerManager::Settings())
        settings->GetCameraSettings()->SetCameraMode(!settings->GetCameraSettings()->CameraMode());
}

Transform& Eye()
{
    return CameraMovement::Instance()->GetTransform();
}

/// Degrees of the way a view faces along the ground, also when it looks straight down.
float HeadingOf(const Quaternion& rotation)
{
    const Vector3 along = rotation * Axis::Forward + rotation * Axis::Up;
    return std::atan2(along.x, along.z) * RadiansToDegrees;
}

/// The rotation turned about the upright to face along `heading` on the ground, its pitch and roll kept. Taken apart into
/// angles, a view turned half round could come back pitched past straight down and rolled over, and given a new heading
/// that way it looked up from under the town.
Quaternion WithHeading(const Quaternion& rotation, float heading)
{
    return AngleAxis(DeltaAngle(HeadingOf(rotation), heading), Axis::Up) * rotation;
}

/// The points that show a parking place whole: its middle, the corners of what is painted or stands on it, and the top of
/// the bob of what hovers over it, so that a bay longer than the car and the arrow above it are seen and the view keeps
/// still while the arrow bobs.
std::vector<Vector3> PlaceOutline(const Transform& place)
{
    std::vector<Vector3> points{place.Position()};
    const SceneObject& object = place.GetObject();
    for (const Handle<HoveringObject>& hovering : object.GetComponentsInChildren<HoveringObject>())
        if (hovering->Target)
            points.push_back(hovering->Target->Position() + hovering->Shift +
                             Normalized(hovering->Shift) * HoveringObject::MaxShiftAnimation);
    for (const Handle<Renderer>& renderer : object.GetComponentsInChildren<Renderer>())
    {
        if (!renderer->IsEnabled() || renderer->GetObject().GetComponentInParent<HoveringObject>())
            continue;
        const Bounds bounds = renderer->WorldBounds();
        for (int corner = 0; corner < 8; ++corner)
            points.emplace_back(corner & 1 ? bounds.Max().x : bounds.Min().x, corner & 2 ? bounds.Max().y : bounds.Min().y,
                                corner & 4 ? bounds.Max().z : bounds.Min().z);
    }
    return points;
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
    _previousFieldOfView =
        std::exchange(_camera->FieldOfView, CameraMovement::UprightFieldOfView(FieldOfView, _camera->Aspect()));
    _silence = IsInstructorSpeaking() ? 0.0f : 1.0f;
    _lowered = 0.0f;
    _silentSince = FrameTime::UnscaledNow() - SilenceBeforeLargerFrame;
    if (const Handle<IDriftCameraHost> host = Scene::Instance().FindComponent<IDriftCameraHost>())
    {
        _parkings = host->MissionParkings();
        host->WhenMissionCloses([self = HandleOf(this)] {
            if (self)
                self->Dispose();
        });
    }
    // Taking over from a chase view that still trailed the car's turn into a car park's lane, the view stood the first
    // lesson's box about 50 degrees across the screen; a car that comes along a place has the view take the place's length.
    if (FollowVehicleRotation)
    {
        Transform& eye = Eye();
        _keptHeading = HeadingOf(eye.Rotation());
        if (const Handle<Vehicle> vehicle = CameraMovement::Instance()->TrackingVehicle())
        {
            const Vector3 car = vehicle->GetTransform().Position();
            const Vector3 ahead = WithY(vehicle->GetTransform().Forward(), 0.0f);
            if (const std::optional<float> along = AlongPlace(WithY(car, 0.0f), std::atan2(ahead.x, ahead.z) * RadiansToDegrees))
            {
                // The view takes that length as it comes on, as it takes its lens, turning about the car so that the car
                // stays where it was on the screen: turned to it at its own pace, it went on turning for seconds by a
                // job's box over a car that had stopped there, and the box swung round the car while the player
                // shuffled in it.
                const Quaternion turn = AngleAxis(DeltaAngle(*_keptHeading, *along), Axis::Up);
                eye.SetPose(car + turn * (eye.Position() - car), turn * eye.Rotation());
                _keptHeading = along;
            }
        }
        TargetRotation = WithHeading(TargetRotation, *_keptHeading);
    }
    // Taking over while he asks for a place far ahead, the view takes the larger frame at once, as it takes his frame: glided
    // into from there, the first lesson's box stood cut by the top of the screen as he asked for it.
    if (_silence < 1.0f && CameraMovement::Instance()->TrackingVehicle())
        _lowered = Frame(0.0f).Partial || Frame(1.0f).Partial ? 1.0f : 0.0f;
}

void DriftCamera::OnDisabled()
{
    _parkings.clear();
    _vehicleWas.reset();
    _keptHeading.reset();
    _holding = false;
    _heldDistance = 0.0f;
    if (!_camera)
        return;
    _camera->SetEnabled(false);
    _camera->FarClip = _previousCullingDistance;
    _camera->FieldOfView = _previousFieldOfView;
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
    if (CameraMovement::Instance()->TrackingVehicle())
        Eye().SetPosition(TargetPosition());
}

// The vehicle and the parking places, whole, are seen inside the framed part of the screen; close together, the view still
// spans LeastViewHeight of ground, so that the way left to go is seen. A place that would take the camera farther than
// FarthestFraming from the vehicle is left out, the nearest places kept first: framing a bay 40 m off took the camera 120 m
// away, past its far clip, and the town vanished; the far clip now also grows with the camera's distance.
DriftCamera::Framing DriftCamera::Frame(float lowered) const
{
    const CameraMovement& game = *CameraMovement::Instance();
    const Transform& eye = game.GetTransform();
    const Vehicle& vehicle = *game.TrackingVehicle();
    const Vector3 car = vehicle.GetTransform().Position();
    std::vector<const Transform*> parkings;
    for (const Handle<Transform>& parking : _parkings)
        if (parking && parking->GetObject().IsActiveInHierarchy())
            parkings.push_back(parking.Get());
    std::ranges::stable_sort(parkings, {}, [&](const Transform* place) { return SqrMagnitude(place->Position() - car); });
    // The car is framed with room for its length, as is a place that has no outline but its middle (a bay is a little
    // longer than the car); a place by its outline, with a little room about it.
    const float carRoom = 0.5f * vehicle.VehiclePhysics()->Length() + 0.5f;
    constexpr float placeRoom = 0.5f;

    const Camera& camera = *game.GetCamera();
    const Vector2 tangent(std::tan(camera.FieldOfView * 0.5f * DegreesToRadians) * Vector2(camera.Aspect(), 1.0f));
    const bool upright = camera.Aspect() < 1.0f;
    // While he speaks, a place that the car's least size leaves framed only in part is framed in a larger part of the
    // screen, where it is seen whole from nearer: upright, one that reaches down to the controls, as once he is silent, and
    // up to below where he steps up to from there; in a landscape, where he stands over the top of the screen, one that
    // reaches down to the screen's bottom between the same sides, so that the view moves only up and down the screen as it
    // comes and goes. `lowered` is how far that larger part is taken.
    const float silence = SmoothStep(0.0f, 1.0f, _silence);
    const float lower = SmoothStep(0.0f, 1.0f, lowered) * (1.0f - silence);
    const float quiet = upright ? Lerp(silence, 1.0f, lower) : silence;
    const float left = upright ? FramedLeftUpright : FramedLeft;
    const float right = upright ? FramedRightUpright : FramedRight;
    const float bottom =
        upright ? Lerp(FramedBottomUpright, FramedBottomUprightSilent, quiet) : Lerp(FramedBottom, FramedBottomLow, lower);
    const float top = upright ? Lerp(Lerp(FramedTop, FramedTopUprightLowered, lower), FramedTopUprightSilent, silence)
                              : Lerp(FramedTop, FramedTopSilent, silence);
    const Vector2 share = Vector2(right - left, top - bottom) * tangent;
    const Vector2 middle = Vector2(left + right - 1.0f, bottom + top - 1.0f) * tangent;
    // The camera stands `distance` in front of the middle of the box, moved so that the middle is seen in the middle of the
    // framed part. A place nearer or farther than the middle is seen larger or smaller, and off-centre with the shift.
    // Points are in the camera's space, the car's first, each with its room.
    std::vector<Vector3> places{eye.InverseTransformPoint(car)};
    std::vector<float> rooms{carRoom};
    const auto framing = [&] {
        Bounds framed(places.front(), {});
        for (const Vector3& place : places)
            framed.Encapsulate(place);
        // The least view is that around the car, which may lie nearer than the middle.
        float distance = std::max(MinimumDistance, 0.5f * LeastViewHeight / tangent.y - (places.front().z - framed.Center.z));
        for (std::size_t i = 0; i < places.size(); ++i)
        {
            const Vector3 offset = places[i] - framed.Center;
            const Vector2 across(std::abs(offset.x - middle.x * offset.z), std::abs(offset.y - middle.y * offset.z));
            const Vector2 needed = (across + rooms[i]) / share - offset.z;
            distance = std::max({distance, needed.x, needed.y});
        }
        return framed.Center - Vector3(middle, 1.0f) * distance;
    };
    // The car's length on the screen from a camera at `at`, in the tangent units of `share`, along the ground as it points.
    const Vector3 ahead = WithY(vehicle.GetTransform().Forward(), 0.0f);
    const float half = 0.5f * vehicle.VehiclePhysics()->Length();
    const Vector3 nose = eye.InverseTransformPoint(car + ahead * half);
    const Vector3 tail = eye.InverseTransformPoint(car - ahead * half);
    const auto carLength = [&](const Vector3& at) {
        const Vector3 front = nose - at;
        const Vector3 back = tail - at;
        return front.z > 0.0f && back.z > 0.0f ? glm::length(Vector2(front) / front.z - Vector2(back) / back.z) : 0.0f;
    };
    // A little smaller while the instructor speaks, when a place that he asks for is framed: with no least size then, a
    // car stopped just inside the hotel's gate, 11 m from the bay, was drawn 43 to 55 px long at 1280x720.
    const float leastLength =
        Lerp(LeastVehicleShareSpeaking, LeastVehicleShare, quiet) * 2.0f * std::min(camera.Aspect(), 1.0f) * tangent.y;
    // The car and the nearest places; a place that would take the car below its least size is framed only in part.
    bool partial = false;
    Vector3 target = framing();
    for (const Transform* parking : parkings)
    {
        const std::size_t kept = places.size();
        const std::vector<Vector3> outline = PlaceOutline(*parking);
        for (const Vector3& point : outline)
        {
            places.push_back(eye.InverseTransformPoint(point));
            rooms.push_back(outline.size() == 1 ? carRoom : placeRoom);
        }
        const Vector3 wider = framing();
        if (Distance(wider, places.front()) > FarthestFraming)
        {
            places.resize(kept);
            rooms.resize(kept);
        }
        else if (carLength(wider) < leastLength)
        {
            // The view goes towards that place only as far as it still shows the car large enough to tell its nose from
            // its tail: framed whole from the far side of the hotel's court, the bay took the car down to about 40 px
            // at 1280x720. A car already smaller than that is not made smaller still. The camera comes in along its line to
            // the car, so that the car stays at the edge of the frame where the whole framing puts it and the place comes in
            // over the far edge by as little as it can: brought in towards where it frames the car alone, the view took the
            // car back up to the middle of the screen and the bay up under the instructor.
            if (carLength(target) >= leastLength)
            {
                float low = 0.0f;
                float high = 1.0f;
                for (int step = 0; step < 12; ++step)
                {
                    const float mid = 0.5f * (low + high);
                    (carLength(Lerp(places.front(), wider, mid)) >= leastLength ? low : high) = mid;
                }
                target = Lerp(places.front(), wider, low);
            }
            partial = true;
            break;
        }
        else
        {
            target = wider;
        }
    }
    // The larger frame reaches down beside the steering at the bottom left: a car framed there is moved right until it
    // clears the steering, as far as the places still fit left of the pedals, and then up over it, as far as they still fit
    // below him. Framed low at the left, a car stopped under the hotel's barrier lay under the end of the steering slider
    // as he spoke.
    if (!upright && lower > 0.0f)
    {
        // The left, right, bottom and top edges of what is framed at point `i`, in shares of the screen.
        const auto seen = [&](std::size_t i) {
            const Vector3 at = places[i] - target;
            const float room = rooms[i] / at.z;
            const Vector2 low = (Vector2(at) / at.z - room) / (2.0f * tangent) + 0.5f;
            const Vector2 high = (Vector2(at) / at.z + room) / (2.0f * tangent) + 0.5f;
            return std::array{low.x, high.x, low.y, high.y};
        };
        const float carDepth = places.front().z - target.z;
        const bool ahead = carDepth > 0.0f && std::ranges::all_of(places, [&](const Vector3& at) { return at.z > target.z; });
        // The same share of a place's depth moves the car by less than the place, which lies farther.
        const auto most = [&](int edge, float limit) {
            float room = 1e9f;
            for (std::size_t i = 0; i < places.size(); ++i)
                room = std::min(room, std::max(0.0f, (limit - seen(i)[edge]) * (places[i].z - target.z) / carDepth));
            return room;
        };
        // Eased in over the last few hundredths of the screen before it, so that the view does not jump as the car nears it.
        const auto nearing = [](float into) { return std::clamp(into / 0.05f, 0.0f, 1.0f); };
        if (ahead)
        {
            const float low = nearing(SteeringTop - seen(0)[2]);
            const float sideways = std::min(std::max(0.0f, SteeringRight - seen(0)[0]), most(1, right));
            target.x -= low * sideways * 2.0f * tangent.x * carDepth;
            const float beside = low * nearing(SteeringRight - seen(0)[0]);
            const float upwards = std::min(std::max(0.0f, SteeringTop - seen(0)[2]), most(3, top));
            target.y -= beside * upwards * 2.0f * tangent.y * carDepth;
        }
    }
    return {eye.TransformPoint(target), partial};
}

void DriftCamera::OnUpdate()
{
    const Handle<Vehicle> vehicle = CameraMovement::Instance()->TrackingVehicle();
    if (!vehicle)
        return;
    // The frame is the one that his bubble leaves the moment the instructor speaks, and glides to the larger one once he
    // has been silent for a while. Glided into as he began, the bay and the car lay under him for a second, and he
    // stepped aside from them, upright over the minimap and the bars.
    const double now = FrameTime::UnscaledNow();
    const bool speaking = IsInstructorSpeaking();
    if (speaking)
        _silentSince = now;
    const float silent = !speaking && now - _silentSince >= SilenceBeforeLargerFrame ? 1.0f : 0.0f;
    const float silence = speaking ? 0.0f : MoveTowards(_silence, silent, FrameTime::UnscaledDelta() / FrameChangeTime);
    // The larger frame for a place far ahead is glided into and out of, as the frame he leaves is: switched at once, the
    // view jumped up and down the screen each time the car came near enough to frame the place whole, and over a pause,
    // when it cannot glide, it was left nearer than either frame holds it. A place too far to be framed at all in the frame
    // that his bubble leaves is far too: left out there, it was left out of the larger frame too, and the hotel's bay stood
    // off the top of the screen over a car stopped under the barrier.
    const float silenceWas = std::exchange(_silence, silence);
    const bool far = silence < 1.0f && (Frame(0.0f).Partial || Frame(1.0f).Partial);
    _silence = silenceWas;
    const float lowered =
        MoveTowards(_lowered, far ? 1.0f : 0.0f, FrameTime::UnscaledDelta() / (far ? LowerFrameTime : FrameChangeTime));
    const Vector3 position = vehicle->GetTransform().Position();
    const std::optional<Vector3> previous = _vehicleWas;
    const bool jumped = previous && Distance(*previous, position) > LongestStep;
    _vehicleWas = position;
    Transform& eye = Eye();
    if (jumped)
    {
        // Put somewhere by the game, the car is cut to, and a view that follows its heading takes that at once too, so
        // that the car stands nose up the screen where it was put: turned slowly from the way the car had come, the bay
        // in front of it came round for seconds under a car already still.
        if (FollowVehicleRotation)
        {
            const Vector3 ahead = WithY(vehicle->GetTransform().Forward(), 0.0f);
            const float heading = std::atan2(ahead.x, ahead.z) * RadiansToDegrees;
            _keptHeading = heading;
            _holding = false;
            TargetRotation = WithHeading(TargetRotation, heading);
            eye.SetRotation(TargetRotation);
        }
        _silence = silence;
        _lowered = lowered;
        eye.SetPosition(TargetPosition());
    }
    else
    {
        // Turned as fast as it eases, a quarter turn swung the town round in half a second as the view took over; at the
        // pace at which it looks down, its heading still came round a quarter turn in a second and a half as the car
        // entered a car park, and the player lost the bay. It comes round to its heading at HeadingTurnRate.
        const float delta = FrameTime::Delta();
        const float heading = HeadingOf(eye.Rotation());
        const float wanted = HeadingOf(TargetRotation);
        const float left = DeltaAngle(heading, wanted);
        const float step = std::min({std::abs(left), HeadingTurnRate * delta, TurnRate * delta * std::abs(left)});
        const Quaternion level = AngleAxis(-heading, Axis::Up) * eye.Rotation();
        const Quaternion levelTarget = AngleAxis(-wanted, Axis::Up) * TargetRotation;
        const float eased = Angle(level, Lerp(level, levelTarget, TurnRate * delta));
        const float turn = std::copysign(step, left);
        const Quaternion turned =
            AngleAxis(heading + turn, Axis::Up) * RotateTowards(level, levelTarget, std::min(eased, FastestTurn * delta));
        // The framing depends on the view's direction and the frame alone, not on where the camera stands: what the turn
        // of the heading and the change of frame move it by is taken at once, and the rest is eased. Eased too, the frame
        // trailed the turn, and a bay on the side that the view swung towards came in under the pedal.
        const Quaternion rotationWas = eye.Rotation();
        const Vector3 before = TargetPosition();
        eye.SetRotation(AngleAxis(turn, Axis::Up) * eye.Rotation());
        _silence = silence;
        _lowered = lowered;
        const Vector3 shift = TargetPosition() - before;
        eye.SetRotation(turned);
        const Vector3 target = HeldBack(TargetPosition(), position);
        // Eased by the share of the gap alone, the view rose from 14 m to 72 m in half a second to frame a far bay as it
        // took over, and the car shrank to a speck just as it met the gate's post; taken at once, what the view's tilting
        // down from the chase view moved it by still lifted it 30 m in half a second. Beyond the car's own move and those
        // shifts the camera goes at most FastestGlide metres a second.
        // A place that the framing takes in or leaves out between the two moves the target by tens of metres: that is
        // glided to, not taken at once, or the view fed on its own jump and ran off under the town.
        // Only a view that keeps up with its frame takes the shift at once. A view still gliding behind it, as while the
        // game stands still for a tip, was shifted on away from where it was going: the bubble's frame fell back to the
        // silent one as he finished, and each remark made over a pause took the camera some 40 m further down, under the
        // town, where the player saw only sky.
        const bool keepsUp = Magnitude(shift) <= LongestStep &&
                             Distance(eye.Position() + shift, target) <= Distance(eye.Position(), target) + 0.01f;
        const Vector3 from = eye.Position() + (keepsUp ? shift : Vector3(0.0f));
        const Vector3 glided = Lerp(from, target, MoveRate * delta);
        const float carMoved = previous ? Distance(*previous, position) : 0.0f;
        const float most = carMoved + FastestGlide * delta;
        // A camera left far from the car, as when the view takes over from a chase view that has not yet caught up with a
        // car put somewhere, catches up as it eases.
        if (Distance(glided, from) <= most || Distance(from, position) > FarthestFraming)
            eye.SetPosition(glided);
        else
        {
            // Held back, the camera tilts down only as far as it still looks at the middle of what it frames: tilted
            // ahead of its rise, it looked at the ground short of the car, and the bay at the top of the screen slid back
            // out over the edge for half a second as the view took over.
            const Vector3 at = from + Normalized(glided - from) * most;
            eye.SetPosition(at);
            const Vector3 forward = turned * Axis::Forward;
            if (forward.y < -0.05f)
            {
                const Vector3 middle = target + forward * ((target.y - position.y) / -forward.y);
                const Vector3 look = Normalized(middle - at);
                const auto pitchOf = [](const Vector3& along) { return std::asin(std::clamp(-along.y, -1.0f, 1.0f)); };
                const float wasPitch = pitchOf(rotationWas * Axis::Forward);
                const float turnedPitch = pitchOf(forward);
                const float pitch = std::clamp(pitchOf(look), std::min(wasPitch, turnedPitch), std::max(wasPitch, turnedPitch));
                eye.SetRotation(AngleAxis((pitch - turnedPitch) * RadiansToDegrees, turned * Axis::Right) * turned);
            }
        }
    }
    _camera->FarClip = std::max(CullingDistance, FarClipShare * Distance(eye.Position(), position));
    UpdateHolding(*vehicle);
    if (FollowVehicleRotation)
    {
        const float moved = previous && !jumped ? Magnitude(WithY(position - *previous, 0.0f)) : 0.0f;
        TargetRotation = WithHeading(TargetRotation, FollowedHeading(*vehicle, eye, moved));
    }
}

// Framed anew at each small move, the view by a job's box came down as the car went forward and rose as it backed, and the
// box grew and shrank from one look to the next. Once the car has stopped by a place the camera keeps at least the distance
// from the car that it had there, moved back along its line to the car so that the car stays where it is on the screen and
// whatever was framed stays inside the frame; it goes farther only as far as the framing asks, and the frame that the
// instructor's speaking leaves is framed anew.
Vector3 DriftCamera::HeldBack(const Vector3& target, const Vector3& car)
{
    const float distance = Distance(target, car);
    // A change of frame, as the instructor begins or ends, still takes the camera where it frames.
    if (!_holding || _silence != _heldSilence || _lowered != _heldLowered)
        _heldDistance = 0.0f;
    _heldSilence = _silence;
    _heldLowered = _lowered;
    if (!_holding)
        return target;
    _heldDistance = std::max(_heldDistance, distance);
    return distance > 0.01f ? car + (target - car) * (_heldDistance / distance) : target;
}

// Whether the vehicle has stopped by a parking place and not yet gone from there; a view with a heading of its own holds its
// distance there too.
void DriftCamera::UpdateHolding(const Vehicle& vehicle)
{
    const Vector3 position = WithY(vehicle.GetTransform().Position(), 0.0f);
    const bool nearPlace = std::ranges::any_of(_parkings, [&](const Handle<Transform>& parking) {
        return parking && parking->GetObject().IsActiveInHierarchy() &&
               Distance(WithY(parking->Position(), 0.0f), position) < HoldNear;
    });
    if (!nearPlace)
        _holding = false;
    else if (!_holding && Magnitude(vehicle.VehiclePhysics()->GetSpeed()) < StillSpeed)
        _holding = true;
}

// Come round to a car a little off the first lesson's lane, the view stood the box across the screen; along the nearest
// place, the view takes that place's length.
std::optional<float> DriftCamera::AlongPlace(const Vector3& ground, float heading) const
{
    const Transform* nearest = nullptr;
    for (const Handle<Transform>& parking : _parkings)
        if (parking && parking->GetObject().IsActiveInHierarchy() &&
            Distance(WithY(parking->Position(), 0.0f), ground) < AlongNear &&
            (!nearest || Distance(WithY(parking->Position(), 0.0f), ground) < Distance(WithY(nearest->Position(), 0.0f), ground)))
            nearest = parking.Get();
    if (!nearest)
        return std::nullopt;
    const Vector3 length = WithY(nearest->Forward(), 0.0f);
    float along = std::atan2(length.x, length.z) * RadiansToDegrees;
    if (std::abs(DeltaAngle(heading, along)) > 90.0f)
        along = DeltaAngle(0.0f, along + 180.0f);
    if (std::abs(DeltaAngle(heading, along)) > AlongSlack)
        return std::nullopt;
    return along;
}

// Turned to the vehicle's heading at once, or to one that the scene gives, the view came round a quarter turn as the car
// entered a car park, where the player looks every few seconds and lost the bay; and a car shown nose down the screen, seen
// from above, could not be told from one shown tail down. Brought round by time, after the car had stayed a little off it
// for a few seconds, it turned 15 to 45 degrees between two looks after each small move in a bay, and the box looked
// tilted one way and then the other; held until the car had gone 10 m on a new way, it left a car that had turned towards
// the bay across the court drawn pointing right, and Up took it across the screen. The view keeps the chase view's heading
// as it takes over and comes round with the car by the metres that the car drives, never while it stands, and holds still
// once the car has stopped by a parking place.
float DriftCamera::FollowedHeading(const Vehicle& vehicle, const Transform& eye, float moved)
{
    const Vector3 ahead = WithY(vehicle.GetTransform().Forward(), 0.0f);
    const float heading = std::atan2(ahead.x, ahead.z) * RadiansToDegrees;
    if (!_keptHeading)
        _keptHeading = HeadingOf(eye.Rotation());
    const Vector3 position = WithY(vehicle.GetTransform().Position(), 0.0f);
    if (!_holding && moved > 0.0f)
    {
        const float wanted = AlongPlace(position, heading).value_or(heading);
        // No faster than the view itself turns: ahead of it, the view went on turning for seconds after the car had
        // stopped by the bay.
        const float left = DeltaAngle(*_keptHeading, wanted);
        const float step = std::min(std::abs(left) * std::min(1.0f, moved / FollowLength), HeadingTurnRate * FrameTime::Delta());
        _keptHeading = DeltaAngle(0.0f, *_keptHeading + std::copysign(step, left));
    }
    return *_keptHeading;
}
}
