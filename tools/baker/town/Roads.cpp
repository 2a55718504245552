// Carriageways, kerbs, pavements and what is painted on them.

#include "baker/town/Town.h"

namespace Autoryn::Baker
{
namespace
{
// Lays the road surface in three passes that meet edge to edge: the open stretch of each road, the
// junctions between them, and the kerbs, pavements and ground of the blocks. Paint and patches are
// thin bands at small, differing heights above the asphalt, so that overlapping layers do not
// flicker. Each pass also claims the area it covers in town.Plots. Lengths along an arm count from
// its junction, and a negative offset lies to the left of the line.
constexpr float PaintLift = 0.02f;
constexpr float KerbSlope = 0.22f; // kerbs are bevelled, so that any car can mount them
// Measured from the kerb line like the slope, so the flat top is 0.2 m wide.
constexpr float KerbWidth = 0.42f;
// On an avenue of half-width 5.7 this leaves a parking strip 2.25 m wide, with its middle at
// 4.575, close to KerbsideOffset.
constexpr float StripEdge = 3.45f;

// The offset to the right is that of the stripe's middle, not of its edge.
void Stripe(Town& town, const Polyline& line, float from, float to, float right, float width, const Paint& paint,
            float lift = PaintLift)
{
    const Polyline part = line.Between(from, to);
    town.LayBand(part.Beside(right - width * 0.5f), part.Beside(right + width * 0.5f), lift, paint);
}

void Stencil(Town& town, const std::string& model, const Vector2& position, float heading)
{
    town.Stencil({model, position, heading, "asphalt"}, PaintLift);
}

void BuildCarriageway(Town& town, const Road& road)
{
    const Polyline& open = road.Open;
    // A plain street's edge line is also 3.45 m out, as 3.9 - 0.45, so the lanes are equally wide
    // on both kinds of street.
    const float half = road.Owner->HalfWidth(), length = open.Length(), edge = road.Owner->IsAvenue ? StripEdge : half - 0.45f;
    const Paint white = town.Kit.GetPaint("marking"), asphalt = town.Kit.GetPaint("asphalt");
    town.LayBand(open.Beside(-half), open.Beside(half), 0.0f, asphalt, "Asphalt");
    // Claimed piece by piece, so that a bent road takes up its own shape only.
    for (size_t i = 1; i < open.Points().size(); i++)
        town.Plots.Claim({open.Beside(-half)[i - 1], open.Beside(half)[i - 1], open.Beside(half)[i], open.Beside(-half)[i]});

    for (const float side : {-1.0f, 1.0f})
    {
        // Starts 5 m in, clear of the crossing and the stop line at either end.
        Stripe(town, open, 5.0f, length - 5.0f, side * edge, 0.13f, white);
        if (road.Owner->IsAvenue)
            Stripe(town, open, 5.0f, length - 5.0f, side * (half + edge) * 0.5f, half - edge,
                   town.Kit.GetPaint(town.Layout.DistrictAt(open.At(length * 0.5f, side * half)).Strip), 0.008f);
        // Drains start at 7 m on the left and 11 m on the right, so they never face each other
        // across the road.
        for (float along = 9.0f + side * 2.0f; along < length - 6.0f; along += 26.0f)
            Stencil(town, "drain", open.At(along, side * (half - 0.3f)), HeadingOf(open.DirectionAt(along)));
    }

    // A 100 m road gets 14 m of solid line at each end and 72 m between for 12 dashes. Below 34 m
    // there is no room for a dash, so the loop does not run and nothing is divided by zero.
    const float solid = std::min(14.0f, length * 0.5f), dashed = length - 2.0f * solid, dashes = std::floor(dashed / 6.0f);
    const Paint centre = town.Kit.GetPaint(road.Owner->IsAvenue ? "marking_yellow" : "marking");
    Stripe(town, open, 4.5f, solid, 0.0f, 0.2f, centre);
    Stripe(town, open, length - solid, length - 4.5f, 0.0f, 0.2f, centre);
    for (float i = 0.0f; i < dashes; i++)
        Stripe(town, open, solid + dashed * (i + 0.27f) / dashes, solid + dashed * (i + 0.73f) / dashes, 0.0f, 0.2f, centre);

    // Random wear: 40% of the spots get a manhole or crack, 18% a slow-down marking and the other
    // 42% a darker patch. An added draw from town.Dice changes the numbers that later draws get.
    for (float along = 16.0f + town.Dice.Range(0.0f, 20.0f); along < length - 18.0f; along += town.Dice.Range(10.0f, 26.0f))
    {
        // The sign also turns the slow-down marking round, so that it faces the drivers of its own
        // lane.
        const float right = town.Chance(0.5f) ? LaneOffset : -LaneOffset;
        if (town.Chance(0.4f))
            Stencil(town, town.Chance(0.6f) ? "manhole" : "crack", open.At(along, right * 0.7f), town.Dice.Range(0.0f, 90.0f));
        else if (town.Chance(0.3f))
            Stencil(town, "slow_down", open.At(along, right), HeadingOf(open.DirectionAt(along) * right));
        else
            Stripe(town, open, along, along + town.Dice.Range(2.0f, 5.0f), right, town.Dice.Range(1.2f, 2.4f),
                   asphalt.Shaded(0.93f), 0.008f);
    }
}

void BuildJunction(Town& town, const Junction& junction)
{
    // The arms' corners are strung together as they come, so the arms must be in order round the
    // junction.
    Outline outline;
    for (const Arm& arm : junction.Arms)
        outline.insert(outline.end(), arm.Corner.begin(), arm.Corner.end());
    for (size_t i = 0; i < outline.size(); i++)
    {
        // A fan of triangles from the middle, which needs every corner to be in plain sight of it.
        const Outline wedge{junction.Position, outline[i], outline[(i + 1) % outline.size()]};
        town.LayPolygon(wedge, 0.0f, town.Kit.GetPaint("asphalt"), "Asphalt");
        town.Plots.Claim(wedge);
    }
    Stencil(town, junction.HasSignals ? "box_junction" : "manhole", junction.Position,
            HeadingOf(junction.Arms[0].Open.DirectionAt(0)));

    const Paint white = town.Kit.GetPaint("marking");
    // Across a T-junction the street that runs on keeps its centre line, so the side street visibly gives way.
    if (!junction.HasSignals && junction.Arms.size() == 3)
        for (size_t i = 0; i < 3; i++)
        {
            // Taking each arm with the next covers all three pairs, and the pair that shares an
            // owner is the street that runs on.
            const Arm &from = junction.Arms[i], &to = junction.Arms[(i + 1) % 3];
            const Street* street = town.Streets.Roads()[from.RoadIndex].Owner;
            if (street != town.Streets.Roads()[to.RoadIndex].Owner)
                continue;
            const Polyline across(Outline{from.Open.At(0.0f), to.Open.At(0.0f)});
            const Paint centre = town.Kit.GetPaint(street->IsAvenue ? "marking_yellow" : "marking");
            const float dashes = std::floor(across.Length() / 6.0f);
            for (float dash = 0.0f; dash < dashes; dash++)
                Stripe(town, across, across.Length() * (dash + 0.27f) / dashes, across.Length() * (dash + 0.73f) / dashes, 0.0f,
                       0.2f, centre, PaintLift + 0.005f); // above the manhole in the middle
        }
    for (const Arm& arm : junction.Arms)
    {
        // Bars stand 1.1 m apart, evenly about the centre line: a half-width of 5.7 gives ten, and
        // 3.9 gives six.
        const float bars = std::floor(town.Streets.HalfWidth(arm) / 1.1f);
        for (float i = -bars; i < bars; i++)
            Stripe(town, arm.Open, 0.3f, 3.3f, (i + 0.5f) * 1.1f, 0.58f, white);
        // Covers the arriving side only, from 0.1 m off the centre, where the centre line ends, to
        // about 3.5 m.
        Stripe(town, arm.Open, 4.5f, 4.95f, -StripEdge * 0.5f - 0.08f, StripEdge - 0.04f, white);
        if (arm.Open.Length() > 30.0f)
            Stencil(town, junction.HasSignals ? "arrow_ahead_right" : "arrow_ahead", arm.Open.At(11.0f, -LaneOffset),
                    HeadingOf(-arm.Open.DirectionAt(11.0f)));
    }
}

// Builds one closed kerb. The outer edge of the streets is wound the other way, so the same insets
// lead away from the road there too.
void BuildBlock(Town& town, const Outline& kerb)
{
    const Outline top = Inset(kerb, KerbSlope), stone = Inset(kerb, KerbWidth), back = Inset(kerb, PavementWidth);
    const bool isOutside = SignedArea(kerb) < 0.0f;
    const Paint ground = town.Kit.GetPaint(isOutside ? "lawn" : town.Layout.DistrictAt(Extent(kerb).Center()).Ground);
    // The ground also runs under the pavement, so it lies 12 mm lower to keep the two surfaces
    // apart.
    for (const Outline& triangle : Triangulate(isOutside ? WithHole(town.Layout.Land(), stone) : stone))
        town.LayPolygon(triangle, KerbHeight - 0.012f, ground, ground.Material == Finish::Grass ? "Grass" : "Asphalt");

    // Carries the distance from one side to the next, so the paving pattern goes on round the
    // corner instead of starting anew.
    float along = 0.0f;
    for (size_t i = 0; i < kerb.size(); i++)
    {
        const size_t next = (i + 1) % kerb.size();
        // The outer edge passes through several districts, so each side looks up its own, while a
        // block has one throughout.
        const District& district = town.Layout.DistrictAt(isOutside ? (back[i] + back[next]) * 0.5f : Extent(kerb).Center());
        const Paint kerbstone = town.Kit.GetPaint(district.Kerb);
        Mesh edge;
        // The bevel climbs from road level at the kerb line to full height 0.22 m in, shaded
        // darker to stand out from the top.
        edge.AddFacing({FromXZ(kerb[i]), FromXZ(kerb[next]), FromXZ(top[next], KerbHeight), FromXZ(top[i], KerbHeight)}, Axis::Up,
                       kerbstone.Shaded(0.78f));
        edge.AddFacing(Lifted({top[i], top[next], stone[next], stone[i]}, KerbHeight), Axis::Up, kerbstone);
        town.Lay(edge, "Asphalt");

        // The slabs follow the kerb.
        Mesh slabs;
        slabs.AddFacing(Lifted({stone[i], stone[next], back[next], back[i]}, KerbHeight), Axis::Up,
                        town.Kit.GetPaint(district.Pavement));
        const Vector2 direction = Normalized(stone[next] - stone[i]);
        for (Vertex& vertex : slabs.Vertices)
        {
            const Vector2 offset = ToXZ(vertex.Position) - stone[i];
            // One unit of texture is the depth of the slabs, 2.08 m, so across the pavement it
            // runs from 0 at the kerbstone to 1 at the back.
            vertex.Uv = Vector2(along + Dot(offset, direction), Turn(direction, offset)) / (PavementWidth - KerbWidth);
        }
        along += Distance(stone[i], stone[next]);
        town.Lay(slabs, "Asphalt");
        town.Plots.Claim({kerb[i], kerb[next], back[next], back[i]});
    }
}
}

void BuildRoads(Town& town)
{
    for (const Road& road : town.Streets.Roads())
        BuildCarriageway(town, road);
    for (const Junction& junction : town.Streets.Junctions())
        BuildJunction(town, junction);
    for (const Outline& kerb : town.Streets.Kerbs())
        BuildBlock(town, kerb);
}
}
