// Car parks, yards, squares, footpaths, and the props that the plan places by hand.

#include "baker/town/Town.h"

namespace Autoryn::Baker
{
namespace
{
const Vector2 BaySize(3.2f, 6.0f);
constexpr float HalfOpening = 4.7f; // of a gap in a fence, with room for a gate's posts
// Flat layers lie on top of one another, and these few millimetres keep their order: surface, then
// joints and wear, then bays, then paint. Two layers at the same height would flicker through each
// other.
constexpr float SurfaceLift = KerbHeight + 0.016f;
constexpr float WearLift = KerbHeight + 0.022f;
constexpr float BayLift = KerbHeight + 0.029f;
constexpr float PaintLift = KerbHeight + 0.034f;

// Joins an entrance to the nearest road by a strip that starts just outside the kerb. The heading
// points from the road into the site, and the arrows, the gate and the sign are all turned by it.
void BuildDriveway(Town& town, const Site& site, const Entrance& entrance)
{
    const RoadPoint foot = town.Streets.Nearest(entrance.Position);
    const Road& road = town.Streets.Roads()[foot.RoadIndex];
    const Vector2 kerb = road.Open.At(foot.Along, foot.Side * (road.Owner->HalfWidth() + 0.22f)),
                  middle = (kerb + entrance.Position) * 0.5f;
    const float heading = HeadingOf(entrance.Position - kerb), length = Distance(kerb, entrance.Position);
    town.LayPolygon(Rectangle(middle, {DrivewayWidth, length}, heading), SurfaceLift, town.Kit.GetPaint(site.Surface), "Asphalt");
    town.Plots.Claim(Rectangle(middle, {DrivewayWidth + 2.0f, length}, heading));
    town.Reserved.Claim(Rectangle(middle, {DrivewayWidth + 1.0f, length}, heading));
    // This strip lies along the kerb and reaches 5 m past the driveway on both sides, which keeps
    // the roadside clear next to its mouth.
    town.Reserved.Claim(Rectangle(road.Open.At(foot.Along, foot.Side * KerbsideOffset), {DrivewayWidth + 10.0f, 2.0f}, heading));

    const Vector2 across = RightOf(DirectionOf(heading));
    // The arrow on the right points into the site and the one on the left is turned round to point
    // out. Both lie 2 m inside the entrance.
    for (const float side : {-1.0f, 1.0f})
        town.Stencil({"arrow_ahead", entrance.Position + across * side * 2.0f + DirectionOf(heading) * 2.0f,
                      side > 0.0f ? heading : heading + 180.0f},
                     PaintLift, 0.7f);
    if (entrance.HasGate)
        town.Gates.push_back({town.Layout.OnGround(entrance.Position, KerbHeight), heading});
    else if (!site.Bays.empty())
        town.Place({"sign_parking", entrance.Position + across * (DrivewayWidth * 0.5f + 0.7f) - DirectionOf(heading) * 0.9f,
                    heading + 90.0f});
}

/// Panels in slightly different shades with joints between them, and signs of wear. All of it is flat, for missions to use.
void BuildSurface(Town& town, const Site& site)
{
    const Paint surface = town.Kit.GetPaint(site.Surface);
    const bool isPaved = surface.Material != Finish::Asphalt;
    // A whole number of panels is fitted to the area, so their size varies. An asphalt side of 40
    // m gives 40 / 6.5 = 6.15, thus 6 panels of 6.67 m.
    const Vector2 panels = glm::round(site.Area.Size() / (isPaved ? 8.0f : 6.5f)), size = site.Area.Size() / panels;
    const Paint joint = isPaved ? town.Kit.GetPaint("setts_red") : surface.Shaded(0.86f);
    const float jointWidth = isPaved ? 0.75f : 0.07f;
    for (float x = 0.0f; x < panels.x; x++)
        for (float z = 0.0f; z < panels.y; z++)
        {
            const Rect panel(site.Area.Min() + size * Vector2(x, z), size);
            town.LayPolygon(Rectangle(panel), SurfaceLift, surface.Shaded(town.Dice.Range(0.95f, 1.02f)), "Asphalt");
            // A joint is centred on the lower edge of its panel. The first column and row have
            // none, so joints fall between panels and not on the outer border.
            if (x > 0.0f)
                town.LayPolygon(Rectangle({panel.X, panel.Center().y}, {jointWidth, size.y}), WearLift, joint);
            if (z > 0.0f)
                town.LayPolygon(Rectangle({panel.Center().x, panel.Y}, {size.x, jointWidth}), WearLift, joint);
            if (!isPaved && town.Chance(0.55f))
            {
                // A name that stands here twice is twice as likely: a crack is drawn 2 times in
                // 10, a puddle once.
                static const std::vector<std::string> wear{"crack",      "crack",  "stain",   "stain", "tyre_marks",
                                                           "tyre_marks", "puddle", "manhole", "drain", "leaves"};
                const Vector2 position = panel.Center() + Vector2{town.Dice.Range(-1.0f, 1.0f), town.Dice.Range(-1.0f, 1.0f)};
                town.Stencil({town.Pick(wear), position, town.Dice.Range(0.0f, 360.0f), site.Surface}, WearLift + 0.002f,
                             town.Dice.Range(0.8f, 1.2f));
            }
        }
    // The roundel is turned to be read on the way in from the first entrance. A lot with bays must
    // have an entrance, or `at` throws.
    if (!site.Bays.empty() && site.Surface == "lot")
        town.Stencil({"parking_roundel", site.Hub, HeadingOf(site.Hub - site.Entrances.at(0).Position)}, PaintLift);
}

// Fences the four sides, leaving an opening at the entrances that lie on them. With an entrance 20
// m along a 40 m side, the fence runs from 0 to 15.3 m and from 24.7 to 40 m.
void BuildEdge(Town& town, const Site& site)
{
    const Outline corners = Rectangle(site.Area);
    for (size_t i = 0; i < corners.size(); i++)
    {
        const Vector2 start = corners[i], end = corners[(i + 1) % corners.size()], direction = Normalized(end - start);
        // The set sorts the gaps by their distance from the start, whatever order the plan lists
        // them in. The loop below relies on that, as it moves `from` forward past one gap after
        // another.
        std::set<float> gaps;
        for (const Entrance& entrance : site.Entrances)
            if (Distance(NearestOnSegment(start, end, entrance.Position), entrance.Position) < 0.1f)
                gaps.insert(Distance(start, entrance.Position));
        Vector2 from = start;
        for (const float gap : gaps)
        {
            town.Fence(site.Edge, from, start + direction * (gap - HalfOpening));
            from = start + direction * (gap + HalfOpening);
        }
        town.Fence(site.Edge, from, end);
    }
}

// From and To are the centres of the first and last bay, and the row must run across its heading.
// A distance of 20 m gives 20 / 3.2 = 6.25, so 6 steps of 3.33 m and 7 bays.
void BuildBays(Town& town, const BayRow& row)
{
    const int last = RoundToInt(Distance(row.From, row.To) / BaySize.x);
    const Vector2 step = (row.To - row.From) / static_cast<float>(std::max(last, 1));
    const Paint white = town.Kit.GetPaint("marking");
    // A bay draws just the line on its near side, so one extra round closes the row with a last
    // line and then breaks off.
    for (int i = 0; i <= last + 1; i++)
    {
        const Vector2 centre = row.From + step * static_cast<float>(i);
        town.LayPolygon(Rectangle(centre - step * 0.5f, {0.13f, BaySize.y}, row.Heading), PaintLift, white);
        if (i > last)
            break;
        // The line across the head of the bay is pulled in by 0.07 m, about half its own width, to
        // stay within the bay's length.
        town.LayPolygon(
            Rectangle(centre + DirectionOf(row.Heading) * (BaySize.y * 0.5f - 0.07f), {Magnitude(step), 0.13f}, row.Heading),
            PaintLift, white);
        town.LayPolygon(Rectangle(centre, {Magnitude(step), BaySize.y}, row.Heading), BayLift,
                        town.Kit.GetPaint("setts_blue").Shaded(i % 2 == 0 ? 1.0f : 0.94f));
        town.Stencil({i % 3 == 1 ? "bay_with_arrow" : "bay", centre, row.Heading}, PaintLift);
        if (town.Chance(row.Occupancy))
            town.ParkedCars.push_back({town.Layout.OnGround(centre, SurfaceLift),
                                       row.Heading + (town.Chance(0.25f) ? 180.0f : 0.0f) + town.Dice.Range(-2.0f, 2.0f)});
    }
}
}

void BuildSites(Town& town)
{
    for (const Site& site : town.Layout.Sites)
    {
        BuildSurface(town, site);
        // A negative inset widens the area, so the claim reaches 0.8 m beyond the surface.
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
        // Claims take convex outlines, and a winding path is not convex as a whole, so it is
        // claimed quad by quad.
        for (size_t i = 1; i < left.size(); i++)
            town.Plots.Claim({left[i - 1], right[i - 1], right[i], left[i]});
    }
    for (const Prop& prop : town.Layout.Props)
    {
        // A pedestrian is no model of the library: just the pose is recorded, and no ground is
        // claimed for it.
        if (prop.Model == "pedestrian")
            town.Pedestrians.push_back({town.Layout.OnGround(prop.Position, SurfaceLift), prop.Heading});
        else
            town.Place(prop);
    }
}
}
