#include "../tools/playtest/Autopilot.h"

#include "platform/base/Error.h"
#include "platform/base/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "playtest/Autopilot.h"
#include "playtest/Driver.h"
#include "playtest/Observer.h"
#include "world/navigation/NavigationSystem.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/cargo/Cargo.h"

namespace Autoryn::Playtest
{
using namespace World;

namespace
{
// Metres
constexpr float LaneOffset = 1.7f;
constexpr float ManoeuvreRange = 16.0f;
constexpr float CargoReach = 4.5f;
constexpr float MinCargoGap = 2.0f;  // From the middle of the car to the load beside it
constexpr float Deceleration = 2.2f; // m/s²
constexpr float MinBend = 0.3f;      // Metres between a link's curve and its chord, below which it is taken as straight

Vector2 Flat(const Vector3& vector)
{
    return {vector.x, vector.z};
}

/// The speed from which one can slow to `then` within the distance.
float SpeedToReach(float then, float distance)
{
    return std::sqrt(then * then + 2.0f * Deceleration * std::max(distance, 0.0f));
}

/// A box that is marked on the ground.
struct Marker
{
    Handle<MeshRenderer> Paint;
    Pose Middle;
    bool IsDirected;

    bool IsShown() const
    {
        return Paint && Paint->IsActiveAndEnabled() &&
               glm::distance(Flat(Paint->GetTransform().Position()), Middle.Position) < 0.1f;
    }
};

std::optional<Marker> NearestMarker(Vector2 point)
{
    const Ref<Mesh> plain = Resources::Require<Mesh>("models/props#prop_marker");
    const Ref<Mesh> directed = Resources::Require<Mesh>("models/props#prop_marker_directed");
    std::optional<Marker> nearest;
    for (const Handle<MeshRenderer>& paint : Scene::Instance().FindComponents<MeshRenderer>())
    {
        if (!paint->IsActiveAndEnabled() || (paint->GetMesh() != plain && paint->GetMesh() != directed))
            continue;
        const Pose middle{Flat(paint->GetTransform().Position()), glm::radians(paint->GetTransform().EulerAngles().y)};
        if (!nearest || glm::distance(middle.Position, point) < glm::distance(nearest->Middle.Position, point))
            nearest = {paint, middle, paint->GetMesh() == directed};
    }
    return nearest;
}

bool IsCargoAt(Vector2 point)
{
    return std::ranges::any_of(Scene::Instance().FindComponents<Cargo>(), [point](const Handle<Cargo>& cargo) {
        return glm::distance(Flat(cargo->GetTransform().Position()), point) < 1.0f;
    });
}

/// Where on a link's curve a point of its chord lies, as the parameter of the nearest of many points.
float ParameterOf(const WaypointLink& link, Vector2 point)
{
    constexpr int Samples = 200;
    float best = 0.0f;
    float nearest = Infinity;
    for (int i = 0; i <= Samples; ++i)
    {
        const float t = static_cast<float>(i) / Samples;
        if (const float distance = glm::distance(Flat(link.GetPointOnLink(t)), point); distance < nearest)
            std::tie(best, nearest) = std::pair(t, distance);
    }
    return best;
}

/// The road's middle from one point of a route to the next, where the link between them bends: many points on its curve.
/// Empty where the road runs straight, or the link is not known.
std::vector<Vector2> BendBetween(const IWaypoint* first, const IWaypoint* second, Vector2 from, Vector2 to, bool isFirst,
                                 bool isLast)
{
    const WaypointLink* link = first && second && first != second ? first->GetDirectedLink(second, true) : nullptr;
    if (!link)
        return {};
    const float begin = isFirst ? ParameterOf(*link, from) : 0.0f;
    const float end = isLast ? ParameterOf(*link, to) : 1.0f;
    if (end <= begin || glm::distance(Flat(link->GetPointOnLink(begin)), from) > 4.0f ||
        glm::distance(Flat(link->GetPointOnLink(end)), to) > 4.0f)
        return {};
    std::vector<Vector2> curve;
    float bend = 0.0f;
    const int steps = std::max(2, static_cast<int>(std::ceil(link->DirectLinkLength * (end - begin) * 2.0f)));
    for (int step = 0; step <= steps; ++step)
    {
        curve.push_back(Flat(link->GetPointOnLink(glm::mix(begin, end, static_cast<float>(step) / steps))));
        const Vector2 chord = to - from;
        const float length = std::max(glm::length(chord), 0.1f);
        bend = std::max(bend, std::abs((curve.back().x - from.x) * chord.y - (curve.back().y - from.y) * chord.x) / length);
    }
    return bend > MinBend ? curve : std::vector<Vector2>();
}
}

/// The route to the target along the right-hand lane, as points a metre apart. Where the road bends, the points follow the
/// curve of its link: a straight line from one waypoint to the next would cut the inside of the bend, where the right-hand
/// lane would then run over the parking strip.
std::vector<Vector2> FindLane(const Vector3& target)
{
    const Transform& vehicle = CurrentPlayerVehicle()->GetTransform();
    const std::optional<Route> route = NavigationSystem::Current()->FindWay(vehicle.Position(), target, vehicle.Rotation());
    if (!route)
        return {};
    const std::vector<Vector3> corners = route->Points();
    // The waypoints of the link that each stretch of the way lies on.
    std::vector<const IWaypoint*> owners{route->Previous[0]};
    owners.insert(owners.end(), route->Waypoints.begin(), route->Waypoints.end());
    owners.push_back(route->Previous[1]);

    std::vector<Vector2> middle;
    // The first and last points lie off the road.
    for (size_t i = 1; i + 2 < corners.size(); ++i)
    {
        const std::vector<Vector2> curve =
            BendBetween(owners[i - 1], owners[i], Flat(corners[i]), Flat(corners[i + 1]), i == 1, i + 3 == corners.size());
        if (curve.empty())
        {
            const float length = glm::distance(Flat(corners[i]), Flat(corners[i + 1]));
            for (float along = 0.0f; along < length - 0.5f; ++along)
                middle.push_back(glm::mix(Flat(corners[i]), Flat(corners[i + 1]), along / length));
            continue;
        }
        float along = 0.0f;
        float total = 0.0f;
        for (size_t j = 0; j + 1 < curve.size(); ++j)
            total += glm::distance(curve[j], curve[j + 1]);
        for (size_t j = 0; j + 1 < curve.size(); ++j)
        {
            const float length = glm::distance(curve[j], curve[j + 1]);
            for (; along < length && total > 0.5f; ++along, total -= 1.0f)
                middle.push_back(glm::mix(curve[j], curve[j + 1], along / std::max(length, 0.001f)));
            along -= length;
        }
    }

    std::vector<Vector2> lane;
    for (size_t i = 0; i < middle.size(); ++i)
    {
        const Vector2 along = middle[std::min(i + 3, middle.size() - 1)] - middle[i - std::min<size_t>(i, 3)];
        if (glm::length(along) > 0.1f)
            lane.push_back(middle[i] + glm::normalize(Vector2(along.y, -along.x)) * LaneOffset);
    }
    return lane;
}

namespace
{
class Trip
{
public:
    Trip(Session& session, const Vector3& target, float pace) : _session(session), _driver(session), _target(target), _pace(pace)
    {
        _driver.SetPace(pace);
    }

    void Run()
    {
        const std::optional<Marker> marker = NearestMarker(Flat(_target));
        if (marker && glm::distance(marker->Middle.Position, Flat(_target)) < 5.0f)
            _marker = marker;

        if (DistanceTo(Flat(_target)) > ManoeuvreRange)
            FollowLane();
        if (_marker)
            Park();
        else if (IsCargoAt(Flat(_target)))
            PullUpBesideTarget();
        else
            DriveToPoint(_session, Flat(_target), false, _pace);
    }

private:
    float DistanceTo(Vector2 point) const { return glm::distance(_driver.GetPose().Position, point); }

    Pose LanePose(size_t index) const
    {
        index = std::min(index, _lane.size() - 2);
        const Vector2 along = _lane[index + 1] - _lane[index];
        return {_lane[index], std::atan2(along.x, along.y)};
    }

    /// From the side of the road, or around something that is in the way.
    void JoinLane(size_t at, std::initializer_list<size_t> metresOn)
    {
        std::vector<ManoeuvreGoal> goals;
        for (const size_t metres : metresOn)
            goals.push_back({LanePose(at + metres), false});
        if (const Driver::Manoeuvred result = _driver.Manoeuvre(goals);
            result == Driver::Manoeuvred::Arrived || (result == Driver::Manoeuvred::Strayed && _driver.IsHurried()))
            return;
        // Traffic is in the way, and a search that finds nothing is slow.
        for (const double end = _session.Now() + 3.0; _session.Now() < end;)
            _driver.Step(0.0f, 0.0f);
    }

    float SafeSpeed(size_t at) const
    {
        float speed = SpeedToReach(2.0f, static_cast<float>(_lane.size() - at) - ManoeuvreRange);
        for (size_t ahead = 0; ahead < 40; ++ahead)
            if (const float bend = std::abs(WrapAngle(LanePose(at + ahead + 6).Heading - LanePose(at + ahead).Heading));
                bend > 0.1f)
                speed = std::min(speed, SpeedToReach(std::max(3.5f, std::sqrt(12.0f / bend)), static_cast<float>(ahead) - 3.0f));
        return std::min(speed, _pace);
    }

    void FollowLane()
    {
        _lane = FindLane(_target);
        double lastMoved = _session.Now();
        for (size_t at = 0; _lane.size() > 2 && at + 2 < _lane.size();)
        {
            for (size_t next = at; next < std::min(at + 30, _lane.size()); ++next)
                if (DistanceTo(_lane[next]) < DistanceTo(_lane[at]))
                    at = next;
            if (static_cast<float>(_lane.size() - at) < ManoeuvreRange && DistanceTo(Flat(_target)) < ManoeuvreRange)
                return;
            if (_marker && !_marker->IsShown())
                return;

            const bool isOffLane =
                DistanceTo(_lane[at]) > 4.0f || std::abs(WrapAngle(LanePose(at).Heading - _driver.GetPose().Heading)) > 1.4f;
            if (isOffLane || _session.Now() > lastMoved + 10.0)
            {
                isOffLane ? JoinLane(at, {4, 10, 18}) : JoinLane(at, {18, 24, 29});
                lastMoved = _session.Now();
            }

            const std::optional<float> red = _driver.DistanceToRedLight();
            const float free =
                std::min(_driver.FreeDistance(std::span(_lane).subspan(at, std::min<size_t>(35, _lane.size() - at))) - 3.5f,
                         red.value_or(Infinity) - 3.5f);
            const auto lookAhead = static_cast<size_t>(4.0f + 0.45f * std::abs(_driver.Speed()));
            _driver.Pursue(_lane[std::min(at + lookAhead, _lane.size() - 1)], std::min(SafeSpeed(at), SpeedToReach(0.0f, free)));
            if (std::abs(_driver.Speed()) > 0.5f || red)
                lastMoved = _session.Now();
        }
    }

    /// On the road, within reach of something that lies at its side. The place by the middle of the road may be taken
    /// by traffic, so the lane nearer the load is tried as well, and then both again once the traffic has moved on.
    void PullUpBesideTarget()
    {
        const Transform& vehicle = CurrentPlayerVehicle()->GetTransform();
        // The navigator shows no way to a load that lies just beside the car, which then stands on the road by it.
        const std::optional<Route> route = NavigationSystem::Current()->FindWay(vehicle.Position(), _target, vehicle.Rotation());
        const Vector2 roadMiddle = route && route->Points().size() >= 2 ? Flat(route->Points().at(route->Points().size() - 2))
                                                                        : Flat(vehicle.Position());
        const Vector2 toRoad = glm::normalize(roadMiddle - Flat(_target));
        const float heading = std::atan2(toRoad.y, -toRoad.x);
        const Vector2 place = Flat(_target) + toRoad * CargoReach;
        const Vector2 nearLane =
            Flat(_target) + toRoad * std::max(glm::distance(roadMiddle, Flat(_target)) - LaneOffset, MinCargoGap);
        const std::vector<std::vector<ManoeuvreGoal>> choices{
            {{{place, heading}, false}, {{place, heading + Pi}, false}},
            {{_driver.AxlePoseFor({nearLane, heading}), false}, {_driver.AxlePoseFor({nearLane, heading + Pi}), false}}};
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            for (const std::vector<ManoeuvreGoal>& goals : choices)
                if (_driver.Manoeuvre(goals) == Driver::Manoeuvred::Arrived)
                {
                    _driver.Stop();
                    return;
                }
            for (const double end = _session.Now() + 3.0; _session.Now() < end;)
                _driver.Step(0.0f, 0.0f);
        }
        Fail("it could not pull up beside ({}, {}); the car is {:.1f} m away", _target.x, _target.z, DistanceTo(Flat(_target)));
    }

    void Park()
    {
        std::vector<ManoeuvreGoal> goals{{_driver.AxlePoseFor(_marker->Middle)}};
        if (!_marker->IsDirected)
            goals.push_back({_driver.AxlePoseFor({_marker->Middle.Position, _marker->Middle.Heading + Pi})});
        for (int attempt = 0; attempt < 6 && _marker->IsShown(); ++attempt)
        {
            // Loading or unloading takes a moment once the car stands in the box. A car that strayed is not there, and one
            // in a hurry tries again sooner.
            const double wait = _driver.Manoeuvre(goals) == Driver::Manoeuvred::Strayed && _driver.IsHurried() ? 0.5 : 2.5;
            for (const double end = _session.Now() + wait; _session.Now() < end && _marker->IsShown();)
                _driver.Step(0.0f, 0.0f);
        }
        if (_marker->IsShown())
            Fail("it could not park at ({}, {}); the car is {:.2f} m away", _target.x, _target.z,
                 DistanceTo(goals.front().At.Position));
    }

    Session& _session;
    Driver _driver;
    Vector3 _target;
    float _pace;
    std::optional<Marker> _marker;
    std::vector<Vector2> _lane;
};

std::optional<Vector3> CurrentTarget()
{
    if (const std::optional<Vector3> target = NavigationSystem::NavigatorTarget())
        return target;
    const Handle<Vehicle> vehicle = CurrentPlayerVehicle();
    const std::optional<Marker> marker = vehicle ? NearestMarker(Flat(vehicle->GetTransform().Position())) : std::nullopt;
    return marker ? std::optional(marker->Paint->GetTransform().Position()) : std::nullopt;
}

void UntilInterrupted(const std::function<void()>& drive)
{
    try
    {
        drive();
    }
    catch (const Driver::Interrupted&)
    {
        Log::Info("Autopilot: interrupted");
    }
}
}

void DriveToTarget(Session& session, float pace)
{
    session.Wait(0.3f); // A new target is chosen by a search that takes a few frames
    if (!session.WaitUntil([] { return CurrentTarget().has_value(); }, 10.0f))
        Fail("there is nowhere to drive to");
    UntilInterrupted([&] { Trip(session, *CurrentTarget(), pace).Run(); });
}

void DriveToPoint(Session& session, Vector2 point, bool reverse, float pace)
{
    UntilInterrupted([&] {
        Driver driver(session);
        const auto left = [&] {
            return glm::distance(driver.GetPose().Moved(reverse ? 0.0f : driver.Shape().Front / 2.0f).Position, point) - 1.0f;
        };
        std::vector<Vector2> way;
        for (double end = session.Now() + 20.0 + left(); left() > 0.0f;)
        {
            if (session.Now() > end)
                Fail("it is stuck {:.1f} m short of the point", left());
            const Pose pose = driver.GetPose();
            const bool isAhead = glm::dot(glm::normalize(point - pose.Position), pose.Forward()) > 0.9f;
            float speed = std::min(isAhead ? pace : 3.0f, SpeedToReach(1.0f, left()));

            // Backing out, as a player would, it lets what comes along the way behind go by first; the wait is not counted.
            way.clear();
            const float length = glm::distance(pose.Position, point);
            for (float along = 0.0f; reverse && along < length + 1.0f; ++along)
                way.push_back(glm::mix(pose.Position, point, std::min(along / std::max(length, 0.1f), 1.0f)));
            if (const float free = driver.FreeDistance(way, true, true) - 2.0f; free < 0.5f)
            {
                speed = 0.0f;
                end += FrameTime::Delta();
            }
            else if (free < left())
                speed = std::min(speed, SpeedToReach(0.0f, free));
            driver.Pursue(point, reverse ? -speed : speed);
        }
        driver.Stop();
    });
}

void DriveThrough(Session& session, std::span<const Vector2> points, float pace)
{
    UntilInterrupted([&] {
        Driver driver(session);
        for (size_t i = 0; i < points.size(); ++i)
        {
            const auto offset = [&] { return points[i] - driver.GetPose().Position; };
            const Vector2 leg = glm::normalize(offset());
            const float bend = i + 1 < points.size()
                                   ? std::acos(Clamp(glm::dot(leg, glm::normalize(points[i + 1] - points[i])), -1.0f, 1.0f))
                                   : 0.0f;
            const float cornerSpeed = std::max(4.0f, 7.0f / std::max(bend, 0.1f));
            for (const double end = session.Now() + 20.0 + glm::length(offset());
                 glm::dot(offset(), leg) > driver.Shape().Front - 1.0f;)
            {
                if (session.Now() > end)
                    Fail("it is stuck short of ({}, {})", points[i].x, points[i].y);
                // Aiming at a spot nearby on the way there turns the car early, so that it arrives straight.
                const float left = glm::length(offset());
                const Vector2 aim = driver.GetPose().Position + offset() * std::min(1.0f, (4.0f + 0.6f * driver.Speed()) / left);
                driver.Pursue(aim, std::min(pace, SpeedToReach(cornerSpeed, left - 3.0f)));
            }
        }
    });
}

void DriftIntoBox(Session& session, float pace)
{
    constexpr int MaxTries = 6;
    session.Wait(0.5f);
    UntilInterrupted([&] {
        Driver driver(session);
        const Pose line = driver.GetPose();
        const std::optional<Marker> box = NearestMarker(line.Position);
        if (!box)
            Fail("there is no box to drift into");

        // Where to pull the handbrake: a guess at first, then moved by what the last try missed by.
        Vector2 pull = box->Middle.Position - line.Forward() * 12.0f - line.Right() * 4.0f;
        for (int attempt = 0; attempt < MaxTries && box->IsShown(); ++attempt)
        {
            const auto left = [&] { return glm::dot(pull - driver.GetPose().Position, line.Forward()); };
            while (left() > 0.0f)
                driver.Pursue(pull + line.Forward() * (10.0f - left()), pace);

            const Vector2 end = driver.HandbrakeTurn();
            Log::Info("Autopilot: the drift ended ({:.1f}, {:.1f}) from the box", end.x - box->Middle.Position.x,
                      end.y - box->Middle.Position.y);
            pull += box->Middle.Position - end;
            session.Wait(2.0f);
            if (const auto restart = FindControl("RestartButton");
                restart && glm::distance(driver.GetPose().Position, line.Position) > 5.0f)
                session.Tap(restart->Point);
            session.Wait(1.0f);
            driver.Stop();
        }
        if (box->IsShown())
            Fail("it missed the box {} times", MaxTries);
    });
}
}
