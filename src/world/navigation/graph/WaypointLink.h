#pragma once

#include "world/navigation/graph/Waypoint.h"
#include <array>
#include <memory>
#include <mutex>

namespace Autoryn::World
{
/// A cubic curve between two waypoints. Links are told apart by identity; a link and its inverse last as long as their graph.
class WaypointLink
{
public:
    // Degrees
    static constexpr float AngleTolerance = 15.0f;
    static constexpr float SimilarAngleTolerance = 20.0f;
    static constexpr float BackwardAngleTolerance = 60.0f;

    /// The direct curve runs through FirstOutPoint and SecondInPoint, the inverse through SecondOutPoint and FirstInPoint.
    enum ControlPoint
    {
        FirstInPoint,
        FirstOutPoint,
        SecondInPoint,
        SecondOutPoint
    };

    WaypointLink(const Waypoint& first, const Waypoint& second, bool twoWayLink)
        : First(&first), Second(&second), TwoWayLink(twoWayLink)
    {
    }

    /// `None` unless both ends agree.
    LayoutType GetLayoutType() const;
    bool CanUseFor(WaypointType type) const { return (static_cast<int>(LinkType) & static_cast<int>(type)) != 0; }
    /// The other end; null when `source` is neither.
    const Waypoint* GetNext(const IWaypoint* source) const
    {
        return source == First ? Second : source == Second ? First : nullptr;
    }
    float GetLengthFrom(const IWaypoint* source) const;
    /// The one-way link from `Second` to `First`, made on first use. Any thread may ask.
    const WaypointLink& InverseLink() const;

    // In the world.
    Vector3 GetControlPoint(ControlPoint index) const { return GetOwner(index).Position() + controlPoints[index]; }
    void SetControlPoint(ControlPoint index, const Vector3& point) { controlPoints[index] = point - GetOwner(index).Position(); }
    bool ControlPointActive(ControlPoint index) const { return TwoWayLink || index == FirstOutPoint || index == SecondInPoint; }

    /// On the direct curve, for t from 0 to 1.
    Vector3 GetPointOnLink(float t) const;
    /// Taken a little inside the ends, where a handle of no length would give no direction.
    Vector3 GetFirstDerivativeOnLink(float t) const;
    void RecalculateLength();

    /// The turn at p2 seen from above: 180 straight on, 90 to the right and 270 to the left.
    static float GetAngle(const Vector3& p1, const Vector3& p2, const Vector3& p3);
    static LinkNavigationType GetLinkNavigationTypeByAngle(float angle);
    /// The turn to show to a driver who comes from `previous`; `None` where there is no choice to make.
    LinkNavigationType GetLinkNavigationType(const WaypointLink& previous) const;

    std::string ToString() const;

    const Waypoint* const First;
    const Waypoint* const Second;
    bool TwoWayLink;
    WaypointType LinkType = WaypointType::TrafficAndNavigation;
    LinkNavigationDrawMode DirectNavigationDrawMode = LinkNavigationDrawMode::Auto;
    LinkNavigationDrawMode InverseNavigationDrawMode = LinkNavigationDrawMode::Auto;
    float DirectLinkLength = 0.0f;          // Metres
    float InverseLinkLength = 0.0f;         // 0 on a one-way link
    std::array<Vector3, 4> controlPoints{}; // Offsets from their waypoints

private:
    const Waypoint& GetOwner(ControlPoint index) const { return index <= FirstOutPoint ? *First : *Second; }
    bool JoinsSameWaypoints(const WaypointLink& other) const { return GetNext(other.First) == other.Second; }

    mutable std::once_flag _inverseMade;
    mutable std::unique_ptr<WaypointLink> _inverseLink;
};
}
