/*
 * Gives the geometry of a link's direct curve and decides which turn to show a driver who enters
 * it. Curve queries run from First to Second, so the other direction is asked through InverseLink,
 * which makes a turned copy once and keeps it. GetLinkNavigationType measures the turn with
 * GetAngle, sorts it by angle and then weighs it against the other exits of First.
 */
#include "world/navigation/graph/WaypointLink.h"

#include "core/geometry/Bezier.h"
#include "core/geometry/Math3d.h"
#include <fmt/format.h>

namespace Autoryn::World
{
using namespace Core;

LayoutType WaypointLink::GetLayoutType() const
{
    return First->GetLayoutType() == Second->GetLayoutType() ? First->GetLayoutType() : LayoutType::None;
}

float WaypointLink::GetLengthFrom(const IWaypoint* source) const
{
    return source == First ? DirectLinkLength : source == Second ? InverseLinkLength : Infinity;
}

const WaypointLink& WaypointLink::InverseLink() const
{
    // The copy is a snapshot: later changes to this link's lengths, draw modes or handles do not
    // reach it, so they have to be set before the first call.
    std::call_once(_inverseMade, [this] {
        _inverseLink = std::make_unique<WaypointLink>(*Second, *First, false);
        _inverseLink->DirectLinkLength = InverseLinkLength;
        _inverseLink->DirectNavigationDrawMode = InverseNavigationDrawMode;
        // The copy's First is this link's Second. Offsets are relative to their waypoint, so they
        // carry over unchanged.
        _inverseLink->controlPoints[FirstOutPoint] = controlPoints[SecondOutPoint];
        _inverseLink->controlPoints[SecondInPoint] = controlPoints[FirstInPoint];
    });
    return *_inverseLink;
}

Vector3 WaypointLink::GetPointOnLink(float t) const
{
    return Bezier::GetPoint(First->Position(), GetControlPoint(FirstOutPoint), GetControlPoint(SecondInPoint), Second->Position(),
                            t);
}

Vector3 WaypointLink::GetFirstDerivativeOnLink(float t) const
{
    return Bezier::GetFirstDerivative(First->Position(), GetControlPoint(FirstOutPoint), GetControlPoint(SecondInPoint),
                                      Second->Position(), Clamp(t, 0.05f, 0.95f));
}

void WaypointLink::RecalculateLength()
{
    const Vector3& first = First->Position();
    const Vector3& second = Second->Position();
    DirectLinkLength = Bezier::GetLength(first, GetControlPoint(FirstOutPoint), GetControlPoint(SecondInPoint), second);
    // Measured on its own curve, since the inverse has handles of its own and may differ in
    // length.
    InverseLinkLength =
        TwoWayLink ? Bezier::GetLength(second, GetControlPoint(SecondOutPoint), GetControlPoint(FirstInPoint), first) : 0.0f;
}

float WaypointLink::GetAngle(const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    return Math3d::CounterClockwiseAngle(ToXZ(p1 - p2), ToXZ(p3 - p2)) * 180.0f / Pi;
}

LinkNavigationType WaypointLink::GetLinkNavigationTypeByAngle(float angle)
{
    if (std::abs(180.0f - angle) < SimilarAngleTolerance)
        return LinkNavigationType::Forward;
    if (std::abs(270.0f - angle) < AngleTolerance)
        return LinkNavigationType::Left180;
    // Straight back is both 0 and 360, so both sides are tested: 350 is 10 away and counts as
    // Backward.
    if (angle < BackwardAngleTolerance || 360.0f - angle < BackwardAngleTolerance)
        return LinkNavigationType::Backward;
    return angle < 180.0f ? LinkNavigationType::Right90 : LinkNavigationType::Left90;
}

LinkNavigationType WaypointLink::GetLinkNavigationType(const WaypointLink& previous) const
{
    using enum LinkNavigationType;
    if (DirectNavigationDrawMode == LinkNavigationDrawMode::Never)
        return None;

    // Just before the end of previous, so the angle follows the curve's last bit and not the line
    // between its waypoints. For a length of 10, t is 0.985. This needs previous to end at First.
    const Vector3 behind = previous.GetPointOnLink((previous.DirectLinkLength - 0.15f) / previous.DirectLinkLength);
    const float angle = GetAngle(behind, First->Position(), Second->Position());
    const LinkNavigationType type = GetLinkNavigationTypeByAngle(angle);
    if (DirectNavigationDrawMode == LinkNavigationDrawMode::Always ||
        (type != Forward && First->GetLayoutType() == LayoutType::Courtyart))
        return type;

    const auto isPlain = [](LinkNavigationType turn) { return turn == Forward || turn == Left90 || turn == Right90; };
    float smallestDifference = Infinity;
    bool hasPlainAlternative = false;
    for (const WaypointLink* alternative : First->Links())
    {
        // Compared by ends and not by identity, because this link or previous may be a turned
        // copy, which is in no waypoint's list.
        if (JoinsSameWaypoints(*alternative) || previous.JoinsSameWaypoints(*alternative))
            continue;
        const Waypoint* exit = alternative->GetNext(First);
        const bool isDriveway = Second->GetLayoutType() == LayoutType::Road && exit->GetLayoutType() == LayoutType::Courtyart;
        // Two kinds of exit do not count as a choice: a courtyard exit while the way leads on to a
        // road waypoint, and an exit that previous.First links to directly.
        if (isDriveway || previous.First->GetLink(exit))
            continue;
        const float exitAngle = GetAngle(behind, First->Position(), exit->Position());
        smallestDifference = std::min(smallestDifference, std::abs(angle - exitAngle));
        hasPlainAlternative |= isPlain(GetLinkNavigationTypeByAngle(exitAngle));
    }

    if (smallestDifference == Infinity)
        return None;
    // Going straight on at 180 with one other exit at 30 gives None: the exit is 150 away and
    // itself Backward. An exit at 90 is plain, so Forward is shown.
    return smallestDifference < SimilarAngleTolerance || hasPlainAlternative || !isPlain(type) ? type : None;
}

std::string WaypointLink::ToString() const
{
    return fmt::format("{0} {2} {1}", First->ToString(), Second->ToString(), TwoWayLink ? "<->" : " ->");
}
}
