#pragma once

#include "world/navigation/graph/WaypointLink.h"

namespace Autoryn::World
{
/// A driver's right of way through a junction: first come, first served. Cars cannot reverse, so two that entered on crossing
/// links could block each other for good.
class JunctionClaim
{
public:
    JunctionClaim() = default;
    JunctionClaim(const JunctionClaim&) = delete;
    ~JunctionClaim() { Release(); }

    /// Whether the driver may go on along the link. One that starts at a fork is held until another is asked for, and is refused
    /// while a link from another lane that crosses or joins it is held.
    bool TryTake(const WaypointLink& link);
    void Release();
    bool Holds(const WaypointLink& link) const { return _link == &link; }

private:
    const WaypointLink* _link = nullptr;
};
}
