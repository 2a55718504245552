/*
 * Joins linked waypoints into one path and turns a distance along it into a point. The constructor
 * sums the straight distances between neighbours and then stores two handles for each stretch;
 * GetPoint uses both, and the approximations sample through it. The waypoints are held by pointer
 * and must outlive the path, while distances and handles are copies that do not follow a moved
 * waypoint.
 */
#include "world/navigation/graph/WaypointPath.h"

#include "core/KestrovLogger.h"
#include "core/geometry/Bezier.h"
#include "platform/base/Error.h"

namespace Autoryn::World
{
namespace
{
std::string TextOf(const Vector3& point)
{
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", point.x, point.y, point.z);
}
}

WaypointPath::WaypointPath(std::vector<const IWaypoint*> waypoints) : _waypoints(std::move(waypoints))
{
    if (_waypoints.empty())
        Fail("A path needs a waypoint");
    for (size_t i = 1; i < _waypoints.size(); ++i)
        _length.push_back(_length.back() + Distance(_waypoints[i - 1]->Position(), _waypoints[i]->Position()));
    CalculateControlPoints();
}

void WaypointPath::CalculateControlPoints()
{
    for (size_t i = 1; i < _waypoints.size(); ++i)
    {
        const WaypointLink* link = _waypoints[i - 1]->GetDirectedLink(_waypoints[i]);
        if (!link)
        {
            Core::KestrovLogger::ErrorFormat("Missed link from {} to {}", TextOf(_waypoints[i - 1]->Position()),
                                             TextOf(_waypoints[i]->Position()));
            Fail("A path needs linked waypoints");
        }
        _controlPoints.push_back(link->GetControlPoint(WaypointLink::FirstOutPoint));
        _controlPoints.push_back(link->GetControlPoint(WaypointLink::SecondInPoint));
    }
}

Vector3 WaypointPath::GetPoint(float length) const
{
    if (!(length > 0.0f))
        return _waypoints.front()->Position();
    if (length >= PathLength())
        return _waypoints.back()->Position();
    // The first sum not below length ends the stretch. With sums 0, 30 and 50, a length of 42
    // gives index 2, the stretch from waypoint 1 to 2.
    const size_t index = std::ranges::lower_bound(_length, length) - _length.begin();
    return _length[index] == length ? _waypoints[index]->Position() : GetIntermediatePoint(length, index);
}

Vector3 WaypointPath::GetIntermediatePoint(float length, size_t index) const
{
    const Vector3& from = _waypoints[index - 1]->Position();
    const Vector3& to = _waypoints[index]->Position();
    // In that example t is 12 / 20 = 0.6, with handles 2 and 3. The height comes from the straight
    // line between the waypoints, so the handles' heights have no effect.
    const float t = InverseLerp(_length[index - 1], _length[index], length);
    return WithY(Core::Bezier::GetPoint(from, _controlPoints[2 * index - 2], _controlPoints[2 * index - 1], to, t),
                 Lerp(from.y, to.y, t));
}

std::vector<Vector3> WaypointPath::ApproximateWithFixedStep(float step) const
{
    if (!(step > 0.0f))
        Fail("A path's step must be positive");
    std::vector<Vector3> points{_waypoints.front()->Position()};
    // A path of 50 with step 20 gives 0, 20, 40 and 50, so the last stretch may be shorter.
    for (float length = step; length < PathLength(); length += step)
        points.push_back(GetPoint(length));
    points.push_back(_waypoints.back()->Position());
    return points;
}

std::vector<Vector3> WaypointPath::Approximate(int pointCount) const
{
    // The extra 0.01 puts the last multiple of the step just past the end, so rounding does not
    // add a point right before it, and it keeps the step positive for a path of length 0.
    return ApproximateWithFixedStep((PathLength() + 0.01f) / static_cast<float>(pointCount));
}
}
