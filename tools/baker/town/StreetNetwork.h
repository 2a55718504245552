#pragma once

#include "baker/town/Plan.h"

namespace Autoryn::Baker
{
/// The stretch of a street between two junctions.
struct Road
{
    const Street* Owner = nullptr;
    size_t From = 0;
    size_t To = 0;
    Polyline Line; // from the middle of one junction to the middle of the other
    Polyline Open; // without what lies inside the junctions
};

/// A road as seen from one of its junctions.
struct Arm
{
    size_t RoadIndex = 0;
    bool IsForward = true;
    Polyline Open;  // leading away
    Outline Corner; // the kerb from this arm's left edge to the next arm's right edge
};

struct Junction
{
    Vector2 Position;
    std::vector<Arm> Arms; // anticlockwise
    bool HasSignals = false;
};

struct RoadPoint
{
    size_t RoadIndex = 0;
    float Along = 0.0f; // on the road's open part
    float Side = 1.0f;  // 1 on its right, -1 on its left
};

/// Where the plan's streets meet, and the blocks that they enclose. What runs on past a street's last junction is dropped.
class StreetNetwork
{
public:
    explicit StreetNetwork(const Plan& plan);

    const std::vector<Road>& Roads() const { return _roads; }
    const std::vector<Junction>& Junctions() const { return _junctions; }
    /// The kerb round each block, with the block on its left. The one clockwise outline goes round the whole town.
    const std::vector<Outline>& Kerbs() const { return _kerbs; }

    float HalfWidth(const Arm& arm) const { return _roads[arm.RoadIndex].Owner->HalfWidth(); }
    RoadPoint Nearest(const Vector2& point, bool avenuesOnly = false) const;

private:
    void FindJunctions(const Street& a, const Street& b);
    void CutIntoRoads(const Street& street);
    void OpenRoads();
    void ShapeCorners(Junction& junction) const;
    void TraceKerbs();

    std::vector<Road> _roads;
    std::vector<Junction> _junctions;
    std::vector<Outline> _kerbs;
};

/// Where the lines through two points meet, or halfway between the points when they are about parallel.
Vector2 Meeting(const Vector2& a, const Vector2& alongA, const Vector2& b, const Vector2& alongB);
}
