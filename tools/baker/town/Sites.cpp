// Car parks, yards, squares, footpaths, and the props that the plan places by hand.

#include "baker/town/Town.h"

namespace Autoryn::Baker
{
namespace
{
const Vector2 BaySize(3.2f, 6.0f);
constexpr float SurfaceLift = KerbHeight + 0.016f;
constexpr float PaintLift = KerbHeight + 0.034f;

void BuildDriveway(Town& town, const Site& site, const Entrance& entrance)
{
    const RoadPoint foot = town.Streets.Nearest(entrance.Position);
    const Road& road = town.Streets.Roads()[foot.RoadIndex];
    const Vector2 kerb = road.Open.At(foot.Along, foot.Side * (road.Owner->HalfWidth() + 0.22f)), middle = (kerb + entrance.Position) * 0.5f;
    const float heading = HeadingOf(entrance.Position - kerb), length = Distance(kerb, entrance.Position);
    town.LayPolygon(Rectangle(middle, {DrivewayWidth, length}, heading), SurfaceLift, town.Kit.GetPaint(site.Surface), "Asphalt");
    town.Plots.Claim(Rectangle(middle, {DrivewayWidth + 2.0f, length}, heading));
    town.Reserved.Claim(Rectangle(middle, {DrivewayWidth + 1.0f, length}, heading));
    town.Reserved.Claim(Rectangle(road.Open.At(foot.Along, foot.Side * KerbsideOffset), {DrivewayWidth + 10.0f, 2.0f}, heading));

    const Vector2 across = RightOf(DirectionOf(heading));
    for (const float side : {-1.0f, 1.0f})
    {
        Mesh arrow;
        arrow.Append(town.Kit.GetModel("arrow_ahead").Body, Placed(FromXZ(entrance.Position + across * side * 2.0f + DirectionOf(heading) * 2.0f, PaintLift), side > 0.0f ? heading : heading + 180.0f, Vector3(0.7f)));
        town.Lay(arrow);
    }
    if (entrance.HasGate)
        town.Gates.push_back({town.Layout.OnGround(entrance.Position, KerbHeight), heading});
    else if (!site.Bays.empty())
        town.Place({"sign_parking", entrance.Position + across * (DrivewayWidth * 0.5f + 0.7f) - DirectionOf(heading) * 0.9f, heading + 90.0f});
}

void BuildEdge(Town& town, const Site& site)
{
    const Outline corners = Rectangle(site.Area);
    for (size_t i = 0; i < corners.size(); i++)
    {
        const Vector2 start = corners[i], end = corners[(i + 1) % corners.size()], direction = Normalized(end - start);
        std::set<float> gaps;
        for (const Entrance& entrance : site.Entrances)
            if (Distance(NearestOnSegment(start, end, entrance.Position), entrance.Position) < 0.1f)
                gaps.insert(Distance(start, entrance.Position));
        Vector2 from = start;
        for (const float gap : gaps)
        {
            town.Fence(site.Edge, from, start + direction * (gap - DrivewayWidth * 0.5f - 0.3f));
            from = start + direction * (gap + DrivewayWidth * 0.5f + 0.3f);
        }
        town.Fence(site.Edge, from, end);
    }
}

void BuildBays(Town& town, const BayRow& row)
{
    const int last = RoundToInt(Distance(row.From, row.To) / BaySize.x);
    const Vector2 step = (row.To - row.From) / static_cast<float>(std::max(last, 1));
    const Paint white = town.Kit.GetPaint("marking");
    for (int i = 0; i <= last + 1; i++)
    {
        const Vector2 centre = row.From + step * static_cast<float>(i);
        town.LayPolygon(Rectangle(centre - step * 0.5f, {0.13f, BaySize.y}, row.Heading), PaintLift, white);
        if (i > last)
            break;
        town.LayPolygon(Rectangle(centre + DirectionOf(row.Heading) * (BaySize.y * 0.5f - 0.07f), {Magnitude(step), 0.13f}, row.Heading), PaintLift, white);
        if (town.Chance(row.Occupancy))
            town.ParkedCars.push_back({town.Layout.OnGround(centre, SurfaceLift), row.Heading + (town.Chance(0.25f) ? 180.0f : 0.0f) + town.Dice.Range(-2.0f, 2.0f)});
    }
}
}

void BuildSites(Town& town)
{
    for (const Site& site : town.Layout.Sites)
    {
        town.LayPolygon(Rectangle(site.Area), SurfaceLift, town.Kit.GetPaint(site.Surface), "Asphalt");
        town.Plots.Claim(Inset(Rectangle(site.Area), -0.8f));
        for (const Entrance& entrance : site.Entrances)
            BuildDriveway(town, site, entrance);
        if (!site.Edge.empty())
            BuildEdge(town, site);
        for (const BayRow& row : site.Bays)
            BuildBays(town, row);
    }
    for (const Footpath& path : town.Layout.Footpaths)
    {
        const Outline left = path.Line.Beside(-path.Width * 0.5f), right = path.Line.Beside(path.Width * 0.5f);
        town.LayBand(left, right, KerbHeight - 0.005f, town.Kit.GetPaint(path.Surface), "Asphalt");
        for (size_t i = 1; i < left.size(); i++)
            town.Plots.Claim({left[i - 1], right[i - 1], right[i], left[i]});
    }
    for (const Prop& prop : town.Layout.Props)
    {
        if (prop.Model == "pedestrian")
            town.Pedestrians.push_back({town.Layout.OnGround(prop.Position, SurfaceLift), prop.Heading});
        else
            town.Place(prop);
    }
}
}
