// What lies round the town (hills, beach, quays and the sea) and what grows between its buildings.

#include "baker/town/Town.h"
#include "platform/base/Error.h"

namespace Autoryn::Baker
{
namespace
{
// Height of the sand at its foot by the wall, from which it falls evenly to the waterline.
constexpr float BeachTop = 1.2f; // above the sea
constexpr float SeaReach = 80.0f;

/// Adds geometry that is already in its place, each triangle to its own cell.
void StandInPlace(Town& town, const Mesh& mesh)
{
    // A triangle is never split: it goes whole to the cell under its centre, even where its
    // corners reach into the next one.
    for (size_t i = 0; i < mesh.TriangleCount(); i++)
    {
        const auto triangle = mesh.Triangle(i);
        const Vector3 centre = (triangle[0].Position + triangle[1].Position + triangle[2].Position) / 3.0f;
        std::ranges::copy(triangle, std::back_inserter(town.CellAt(ToXZ(centre)).Ground.Vertices));
    }
}

// Both ends are included, and the step is an upper limit: 10 m at a step of 4 gives ceil(2.5) = 3
// parts, so four points 3.33 m apart. The ends must differ, since a count of zero would divide by
// zero.
Outline Divided(const Vector2& from, const Vector2& to, float step)
{
    const float count = std::ceil(Distance(from, to) / step);
    Outline points;
    for (float i = 0.0f; i <= count; i++)
        points.push_back(Lerp(from, to, i / count));
    return points;
}

/// Rows of facets that climb away to the right of the line, and sink into the sea at both its ends.
void BuildHills(Town& town, const Polyline& foot)
{
    // Each pair is the distance out from the foot and the rise there, so six rows make five strips
    // of facets.
    const std::array<Vector2, 6> profile{{{0, 0}, {7, 2.5f}, {16, 5}, {28, 9}, {44, 14}, {70, 18}}};
    std::vector<Ring> rows;
    for (const Vector2& step : profile)
    {
        Ring& row = rows.emplace_back();
        // The rows are stitched together by index below, so this relies on every row having one
        // point for each point of the foot.
        const Outline points = foot.Beside(step.x);
        for (size_t i = 0; i < points.size(); i++)
        {
            const float fromEnd = std::min(foot.DistanceOfPoint(i), foot.Length() - foot.DistanceOfPoint(i));
            // Noise makes the ridge uneven: at 0.5 the factor is 0.45 + 0.55 = 1, which leaves the
            // profile's own rise.
            const float rise = step.y * (0.45f + 1.1f * Noise(points[i].x * 0.031f, points[i].y * 0.031f));
            const float height = town.Layout.HeightAt(points[i]) + rise;
            // The first row keeps the height of the ground, so that the hills join the land
            // without a gap. The others start half a metre under the sea at either end of the line
            // and reach their full height 45 m along it; 22.5 m along they are halfway.
            row.push_back(
                FromXZ(points[i], step.x == 0.0f ? height : Lerp(town.Layout.SeaLevel - 0.5f, height, fromEnd / 45.0f)));
        }
    }
    Mesh hills;
    for (size_t row = 1; row < rows.size(); row++)
        for (size_t i = 1; i < rows[row].size(); i++)
        {
            const Ring &low = rows[row - 1], &high = rows[row];
            // Both triangles share the diagonal from the lower left to the upper right corner, so
            // together they cover the quad exactly.
            for (const Ring& facet : {Ring{low[i - 1], low[i], high[i]}, Ring{low[i - 1], high[i], high[i - 1]}})
            {
                const Vector3 centre = (facet[0] + facet[1] + facet[2]) / 3.0f;
                // Judged by the facet's centre, so the low ends of the hills turn to bare rock
                // where they meet the water, and nothing is planted there.
                const bool onShore = centre.y < town.Layout.SeaLevel + 1.2f;
                hills.AddFacing(facet, Axis::Up,
                                town.Kit.GetPaint(onShore ? "rock" : "hill").Shaded(town.Dice.Range(0.92f, 1.04f)));
                // Only the two strips nearest the town, up to 16 m from the foot, are planted. Of
                // what is planted a fifth is rocks, 0.8 * 0.6 = 48% pines and the remaining 32%
                // small trees. Each is sunk by 0.3 m, so that its base does not hang free on the
                // slope.
                if (!onShore && row < 3 && town.Chance(0.4f))
                    town.Stand(
                        town.Kit.GetModel(town.Chance(0.2f)   ? "rocks"
                                          : town.Chance(0.6f) ? "tree_pine"
                                                              : "tree_small")
                            .Tinted({}),
                        Placed(centre - Axis::Up * 0.3f, town.Dice.Range(0.0f, 360.0f), Vector3(town.Dice.Range(0.9f, 1.4f))));
            }
        }
    StandInPlace(town, hills);
}

// The wall runs from kerb height down to half a metre under the sea, so its lower edge never
// shows. It faces right of the direction of travel, so the borders must be listed with the land on
// their left.
void BuildSeaWall(Town& town, const Vector2& from, const Vector2& to)
{
    const Outline points = Divided(from, to, 4.0f);
    Mesh wall;
    for (size_t i = 1; i < points.size(); i++)
    {
        const Vector3 a = town.Layout.OnGround(points[i - 1], KerbHeight), b = town.Layout.OnGround(points[i], KerbHeight);
        const float bed = town.Layout.SeaLevel - 0.5f;
        wall.AddFacing({a, b, WithY(b, bed), WithY(a, bed)}, FromXZ(RightOf(to - from)),
                       town.Kit.GetPaint("stone").Shaded(town.Dice.Range(0.8f, 0.92f)));
    }
    StandInPlace(town, wall);
}

void BuildBeach(Town& town, const Vector2& from, const Vector2& to)
{
    struct Band
    {
        float Out; // as a share of the beach's width
        const char* Colour;
    };
    // Neighbouring entries bound one strip, so six entries make five strips. The last share is
    // over 1, which carries the foam a little past the beach's nominal edge.
    const std::array<Band, 6> bands{
        {{0.0f, "sand*0.92"}, {0.15f, "sand"}, {0.78f, "sand"}, {0.93f, "sand*0.84"}, {0.95f, "foam"}, {1.02f, "foam"}}};
    const Vector2 out = RightOf(Normalized(to - from));
    // The sea lies to the right of the border, as for the sea wall.
    const auto at = [&](const Vector2& foot, float share) {
        // The wave depends on the foot alone, so neighbouring strips get the very same corners and
        // no cracks open. As it is multiplied by the share, the sand's edge at the wall stays
        // straight while the waterline wanders.
        const float wave = 1.8f * (Noise(foot.x * 0.07f, foot.y * 0.07f) - 0.5f) + std::sin((foot.x + foot.y) * 0.55f) * 0.35f;
        // The sand lies 0.04 m above the sea even at its outer edge, as the maximum stops the
        // slope from dipping under it: at share 0.5 it is 0.04 + 1.2 * 0.5 = 0.64 m up, and at
        // 1.02 still 0.04 m.
        return FromXZ(foot + out * share * (BeachWidth + wave),
                      town.Layout.SeaLevel + 0.04f + BeachTop * std::max(1.0f - share, 0.0f));
    };
    const Outline feet = Divided(from, to, 3.0f);
    Mesh sand;
    for (size_t i = 1; i < feet.size(); i++)
        for (size_t band = 1; band < bands.size(); band++)
        {
            // Marks where this quad's vertices begin, so that only they are painted below.
            const size_t first = sand.Vertices.size();
            const Vector3 a = at(feet[i - 1], bands[band - 1].Out), b = at(feet[i], bands[band - 1].Out);
            sand.AddFacing({a, b, at(feet[i], bands[band].Out), at(feet[i - 1], bands[band].Out)}, Axis::Up, {});
            // Vertices are told apart by position, not by index, so the order in which they were
            // added does not matter. Those at a or b take the colour of the inner edge and the
            // others that of the outer one, which lets the colours blend across the strip.
            for (Vertex& vertex : std::span(sand.Vertices).subspan(first))
                vertex.Surface = town.Kit.GetPaint(bands[vertex.Position == a || vertex.Position == b ? band - 1 : band].Colour);
        }
    StandInPlace(town, sand);

    // Names are repeated to make them more likely: three of the seven entries are sets and two are
    // towels.
    const std::vector<std::string> things{"beach_set",    "beach_set", "beach_set", "beach_towels",
                                          "beach_towels", "beach_hut", "dinghy"};
    // Leaves the ends of the beach bare and tries every second foot, at most 6 m apart. The sum on
    // the left avoids subtracting from an unsigned size, which would wrap round for a very short
    // beach.
    for (size_t i = 2; i + 2 < feet.size(); i += 2)
        if (town.Chance(0.8f))
            town.Stand(town.Kit.GetModel(town.Pick(things)).Tinted(town.Kit.GetPaint(town.Pick(town.Layout.Tints))),
                       Placed(at(feet[i], town.Dice.Range(0.24f, 0.5f)), HeadingOf(out) + town.Dice.Range(-20.0f, 20.0f)));
}

/// The camera sees little beside the car, so things are planted thickly by the streets and sites and thinly elsewhere.
float Prominence(const Town& town, const Vector2& point)
{
    // The 8 m taken off the distance to the street's middle leave roughly the distance from its
    // edge.
    const RoadPoint foot = town.Streets.Nearest(point);
    float distance = Distance(town.Streets.Roads()[foot.RoadIndex].Open.At(foot.Along), point) - 8.0f;
    // Clamping the point to the site's area gives the nearest point of it, so anywhere inside a
    // site the distance is zero.
    for (const Site& site : town.Layout.Sites)
        distance = std::min(distance, Distance(glm::clamp(point, site.Area.Min(), site.Area.Max()), point));
    // The chance falls from 1 at 6 m to 0.07 at 16 m; at 11 m it is 0.535.
    return Lerp(1.0f, 0.07f, (distance - 6.0f) / 10.0f);
}

// Lays flat squares along the town's side of greatest x and paints them by their distance from the
// shore.
void BuildSea(Town& town)
{
    const Outline land = town.Layout.Land();
    const auto paintAt = [&](const Vector2& point) {
        float depth = Infinity;
        for (size_t i = 0; i < land.size(); i++)
        {
            const float distance = Distance(NearestOnSegment(land[i], land[(i + 1) % land.size()], point), point);
            // Not a true depth but a measure for the colour. Off a beach it starts at the sand's
            // outer edge, while along other borders it starts at 14, so the water by a quay is
            // already 14 / 22 = 64% of the way to the open sea's colour. The index works for both
            // lists because corner i of the land is where border i starts.
            depth = std::min(depth, town.Layout.Borders[i].Kind == "beach" ? distance - BeachWidth : distance + 14.0f);
        }
        Paint paint = town.Kit.GetPaint("sea");
        paint.Rgb = Lerp(town.Kit.GetPaint("shallows").Rgb, paint.Rgb, depth / 22.0f);
        return paint;
    };
    const float step = 10.0f;
    const Rect& area = town.Layout.Area;
    Mesh sea;
    for (float x = area.XMax() - 200.0f; x < area.XMax() + SeaReach; x += step)
        for (float z = area.Y - SeaReach; z < area.YMax() + SeaReach; z += step)
        {
            const Outline square = Rectangle(Rect(x, z, step, step));
            // A square is left out only if all its corners are on land, so those that cross the
            // shore stay and run on beneath it, leaving no gap.
            if (!std::ranges::all_of(square, [&](const Vector2& corner) { return Contains(land, corner); }))
                sea.AddFacing(Lifted(square, town.Layout.SeaLevel), Axis::Up, {});
        }
    // The colour follows from the position alone, so squares that share a corner agree on it and
    // no seams show.
    for (Vertex& vertex : sea.Vertices)
        vertex.Surface = paintAt(ToXZ(vertex.Position));
    StandInPlace(town, sea);
}
}

void BuildBorders(Town& town)
{
    static const std::map<std::string, std::string> fences{
        {"hills", "field_wall"}, {"quay", "quay_edge"}, {"pier", "railing"}, {"beach", "railing"}};
    const std::vector<Border>& borders = town.Layout.Borders;
    Outline hillFoot;
    for (size_t i = 0; i < borders.size(); i++)
    {
        // A border stores only its start and ends where the next begins; the last one closes the
        // ring.
        const Vector2 from = borders[i].From, to = borders[(i + 1) % borders.size()].From;
        // The table of fences doubles as the list of known kinds, so a new kind needs an entry
        // there.
        if (!fences.contains(borders[i].Kind))
            Fail("Unknown kind of border \"{}\"", borders[i].Kind);
        const Vector2 inward = RightOf(Normalized(from - to)) * 0.3f;
        town.Fence(fences.at(borders[i].Kind), from + inward, to + inward);
        // All stretches of hills are gathered into one line, so they must follow one another in
        // the list; the hills can be built only after the loop, once that line is complete.
        if (borders[i].Kind == "hills")
            std::ranges::copy(Divided(from, to, 12.0f), std::back_inserter(hillFoot));
        else
            BuildSeaWall(town, from, to);
        if (borders[i].Kind == "beach")
            BuildBeach(town, from, to);
    }
    BuildHills(town, Polyline(hillFoot));
    BuildSea(town);
}

void ScatterProps(Town& town)
{
    for (const District& district : town.Layout.Districts)
        for (const auto& [model, density] : district.Scatter)
            for (int i = RoundToInt(district.Area.Width * district.Area.Height * density / 10000.0f); i > 0; i--)
            {
                // The braces fix the order of the two throws, x before z; in a call with
                // parentheses it would be unspecified, and the town could differ between
                // compilers.
                const Vector2 position =
                    district.Area.Min() + district.Area.Size() * Vector2{town.Dice.Value(), town.Dice.Value()};
                const bool grows = model.starts_with("tree") || model.starts_with("bush") || model.starts_with("flowers");
                const Prop prop{model, position,
                                grows ? town.Dice.Range(0.0f, 360.0f) : 90.0f * static_cast<float>(town.Dice.Next(4))};
                const float scale = grows ? town.Dice.Range(0.85f, 1.25f) : 1.0f;
                // Where districts overlap, only the one that the point resolves to plants there;
                // the test compares addresses, so the loop must hold the district by reference.
                // What grows may crowd its neighbours a little, with a footprint at 0.8 of its
                // size, while other things need level ground and some room to spare.
                if (&town.Layout.DistrictAt(position) == &district && town.Chance(Prominence(town, position)) &&
                    (grows || town.Layout.IsFlat(position, 6.0f)) &&
                    town.Plots.IsFree(town.Footprint(prop, grows ? scale * 0.8f : 1.15f)))
                    town.Place(prop, scale);
            }
}
}
