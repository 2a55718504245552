/*
 * Keeps one shared list of the drivers that hold a link at a fork, and grants another link if its
 * curve stays clear of the held ones. `TryTake` gives up the old link before it tests the new one,
 * so a refused driver holds nothing and has to ask again.
 */
#include "world/traffic/JunctionClaim.h"

#include "platform/base/Global.h"
#include <algorithm>

namespace Autoryn::World
{
namespace
{
// Entries are holders, so `_link` is not null in any of them.
Global<std::vector<const JunctionClaim*>> claims;

bool AreInConflict(const WaypointLink& a, const WaypointLink& b)
{
    constexpr int samples = 12;
    constexpr float clearance = 2.8f; // Metres; less than lies between two lanes
    // Links that fork from one waypoint count as free of each other.
    if (a.First == b.First || Distance(a.First->Position(), b.First->Position()) > a.DirectLinkLength + b.DirectLinkLength)
        return false;

    const auto pointOf = [](const WaypointLink& link, int sample) {
        return link.GetPointOnLink(static_cast<float>(sample) / samples);
    };
    // 13 points on either curve, compared pair by pair.
    std::array<Vector3, samples + 1> points;
    for (int i = 0; i <= samples; ++i)
        points[i] = pointOf(a, i);
    for (int i = 0; i <= samples; ++i)
        if (std::ranges::any_of(points, [other = pointOf(b, i)](const Vector3& point) {
                return SqrMagnitude(point - other) < Square(clearance);
            }))
            return true;
    return false;
}
}

bool JunctionClaim::TryTake(const WaypointLink& link)
{
    if (_link == &link)
        return true;
    Release();
    if (link.First->Links().size() < 2)
        return true;
    if (std::ranges::any_of(*claims, [&](const JunctionClaim* other) { return AreInConflict(link, *other->_link); }))
        return false;
    _link = &link;
    claims->push_back(this);
    return true;
}

void JunctionClaim::Release()
{
    if (std::exchange(_link, nullptr) && claims.IfCreated())
        std::erase(*claims, this);
}
}
