/*
 * Collects the town's geometry and occupied ground, and runs the bake from the plan to the written
 * output. Flat things go through Lay, which cuts them at cell borders and bends them over the
 * terrain; upright things go through Stand, which puts a model whole into one cell and gathers its
 * shadow casters, colliders, lamps and objects. Place and Fence build on Stand and also claim
 * ground in Plots. The stages run one after another because they share these claims and one seeded
 * Dice, so an additional draw in one stage changes the chance results of those after it.
 */
#include "baker/town/Town.h"

#include "baker/Bakery.h"
#include "baker/Steps.h"
#include "baker/kit/Raster.h"

namespace Autoryn::Baker
{
namespace
{
constexpr float SquaresPerMetre = 2.0f;

/// How many metres a finish's texture covers; 0 for one without.
float TileSize(Finish finish)
{
    static const std::map<Finish, float> sizes{
        {Finish::Asphalt, 8.0f}, {Finish::Paving, 2.4f}, {Finish::Cobbles, 2.0f}, {Finish::Grass, 16.0f}};
    return sizes.contains(finish) ? sizes.at(finish) : 0.0f;
}

// Blends height, texture coordinates and colour by the point's share of the second and third
// corner, seen from above. The rest, such as the normal, comes from the first corner. The triangle
// needs some area in plan, as the shares are divided by it.
Vertex Interpolated(std::span<const Vertex, 3> triangle, const Vector2& point)
{
    const Vector2 a = ToXZ(triangle[0].Position), ab = ToXZ(triangle[1].Position) - a, ac = ToXZ(triangle[2].Position) - a;
    const float v = Turn(point - a, ac) / Turn(ab, ac), w = Turn(ab, point - a) / Turn(ab, ac);
    const auto blend = [&](auto get) {
        return get(triangle[0]) + (get(triangle[1]) - get(triangle[0])) * v + (get(triangle[2]) - get(triangle[0])) * w;
    };
    Vertex vertex = triangle[0];
    vertex.Position = FromXZ(point, blend([](const Vertex& x) { return x.Position.y; }));
    vertex.Uv = blend([](const Vertex& x) { return x.Uv; });
    vertex.Surface.Rgb = blend([](const Vertex& x) { return x.Surface.Rgb; });
    vertex.Surface.Alpha = Clamp01(blend([](const Vertex& x) { return x.Surface.Alpha; }));
    return vertex;
}
}

Occupancy::Occupancy(const Rect& area)
    : _area(area), _width(CeilToInt(area.Width * SquaresPerMetre)), _height(CeilToInt(area.Height * SquaresPerMetre)),
      _taken(static_cast<size_t>(_width) * _height)
{
}

// Splits the outline into a fan of triangles round its first point, which covers the right ground
// just for convex outlines. A visitor must not mind meeting a square twice where two triangles
// touch.
void Occupancy::Visit(const Outline& outline, const std::function<void(size_t)>& visit) const
{
    const auto at = [&](size_t i) { return (outline[i] - _area.Min()) * SquaresPerMetre; };
    for (size_t i = 2; i < outline.size(); i++)
        ForEachPixel({at(0), at(i - 1), at(i)}, _width, _height, [&](int x, int y, const Vector3&) { visit(y * _width + x); });
}

void Occupancy::Claim(const Outline& outline)
{
    Visit(outline, [&](size_t square) { _taken[square] = true; });
}

// Squares keep no count of claims, so a release frees the ground however often it was claimed.
void Occupancy::Release(const Outline& outline)
{
    Visit(outline, [&](size_t square) { _taken[square] = false; });
}

bool Occupancy::IsFree(const Outline& outline) const
{
    // Squares exist just within the area, so the corners are tested separately. For a convex
    // outline in a rectangle that is enough.
    bool free = std::ranges::all_of(outline, [&](const Vector2& point) { return _area.Contains(point); });
    Visit(outline, [&](size_t square) { free = free && !_taken[square]; });
    return free;
}

// Keeps references to the plan and the library, which must outlive the town.
Town::Town(const Plan& plan, const Library& library)
    : Layout(plan), Kit(library), Streets(plan), Plots(plan.Area), Reserved(plan.Area), Clearways(plan.Area)
{
    for (const Rect& way : plan.Clearways)
        Clearways.Claim(Rectangle(way));
    for (const int axis : {0, 1})
        for (float line = plan.Area.Min()[axis]; line <= plan.Area.Max()[axis]; line += Cell::Size)
            _cuts[axis].push_back(line);
    // Cuts at the profile's points keep a laid piece from spanning a change in the ground's slope.
    // They are added behind the grid lines, hence the sorting.
    for (const Vector2& point : plan.Profile)
        _cuts[0].push_back(point.x);
    std::ranges::sort(_cuts[0]);

    // Takes the whole area and then frees the land, short of its outermost metre, so that what is
    // not land counts as taken. The land is split into triangles because Release needs convex
    // outlines.
    Plots.Claim(Rectangle(plan.Area));
    for (const Outline& triangle : Triangulate(Inset(Anticlockwise(plan.Land()), 1.0f)))
        Plots.Release(triangle);
}

// Creates the cell when it is first asked for. A point 50 m and 5 m from the area's lowest corner
// falls into cell (1, 0), since 50 / 40 is rounded down.
Cell& Town::CellAt(const Vector2& point)
{
    const Vector2 cell = (point - Layout.Area.Min()) / Cell::Size;
    return Cells[{FloorToInt(cell.x), FloorToInt(cell.y)}];
}

void Town::Lay(const Mesh& mesh, const std::string& material)
{
    for (size_t i = 0; i < mesh.TriangleCount(); i++)
    {
        const auto triangle = mesh.Triangle(i);
        const float tile = TileSize(triangle[0].Surface.Material);
        // A triangle with one texture coordinate at all corners has no mapping of its own. It gets
        // one from its place in the town, so the pattern runs on across neighbouring polygons:
        // with tiles of 8 m, x = 20 gives 2.5.
        const bool mapByPosition = tile > 0.0f && triangle[0].Uv == triangle[1].Uv && triangle[0].Uv == triangle[2].Uv;
        for (const Outline& column :
             Slice({ToXZ(triangle[0].Position), ToXZ(triangle[1].Position), ToXZ(triangle[2].Position)}, 0, _cuts[0]))
            for (const Outline& piece : Slice(column, 1, _cuts[1]))
            {
                const Vector2 centre = Extent(piece).Center();
                // The two samples lie 1 m apart in x, so their difference is the slope along x.
                // Where the ground rises by 0.1 per metre, an upward normal becomes (-0.1, 1, 0)
                // before it is normalized.
                const float slope = Layout.HeightAt(centre + 0.5f) - Layout.HeightAt(centre - 0.5f);
                Mesh laid;
                for (size_t last = 2; last < piece.size(); last++)
                    for (const Vector2& point : {piece[0], piece[last - 1], piece[last]})
                    {
                        Vertex& vertex = laid.Vertices.emplace_back(Interpolated(triangle, point));
                        vertex.Position.y += Layout.HeightAt(point);
                        vertex.Normal = Normalized(vertex.Normal - Axis::Right * slope);
                        if (mapByPosition)
                            vertex.Uv = point / tile;
                    }
                // The centre picks the cell, because corners may lie right on the border between
                // two.
                CellAt(centre).Ground.Append(laid);
                if (!material.empty())
                    CellAt(centre).Floors[material].Append(laid);
            }
    }
}

void Town::LayPolygon(const Outline& convex, float lift, const Paint& paint, const std::string& material)
{
    Mesh mesh;
    mesh.AddFacing(Lifted(convex, lift), Axis::Up, paint);
    Lay(mesh, material);
}

void Town::LayBand(const Outline& left, const Outline& right, float lift, const Paint& paint, const std::string& material)
{
    for (size_t i = 1; i < left.size(); i++)
        LayPolygon({left[i - 1], right[i - 1], right[i], left[i]}, lift, paint, material);
}

void Town::Stencil(const Prop& prop, float lift, float scale)
{
    Mesh mesh;
    // The scale leaves the height alone, so a stencil keeps its place among the layers. It is laid
    // without a material and thus adds no collider.
    mesh.Append(Kit.GetModel(prop.Model).Body, Placed(FromXZ(prop.Position, lift), prop.Heading, {scale, 1.0f, scale}));
    if (!prop.Tint.empty())
        mesh.Tint(Kit.GetPaint(prop.Tint));
    Lay(mesh);
}

void Town::Stand(const Model& model, const Matrix4& matrix)
{
    Cell& cell = CellAt(ToXZ(matrix[3]));
    cell.Body.Append(model.Body, matrix);
    cell.Trim.Append(model.Trim, matrix);
    const Mesh whole = model.Whole();
    for (size_t i = 0; i < whole.TriangleCount(); i++)
    {
        const auto corner = [&](size_t index) {
            // Subtracting the height of the model's origin leaves the height above its own ground,
            // whatever the terrain.
            return TransformPoint(matrix, whole.Triangle(i)[index].Position) - Axis::Up * matrix[3].y;
        };
        Casters.push_back({corner(0), corner(1), corner(2)});
    }

    Mesh cube;
    cube.AddBox({}, Vector3(1.0f), {});
    cube.Ground(1.0f, 1.0f);
    for (const Solid& solid : model.Solids)
        cell.Obstacles[solid.Material].Append(cube, matrix * solid.Box);
    for (const Vector3& lamp : model.Lamps)
        Lamps.push_back(TransformPoint(matrix, lamp));
    for (const Vector3& halo : model.Halos)
        Halos.push_back(TransformPoint(matrix, halo));
    for (const auto& [path, place] : model.Objects)
    {
        const Matrix4 placed = matrix * place;
        // A pose keeps position and heading, so scale and tilt of the matrix are not passed on to
        // the object.
        Objects.emplace_back(path, Pose{Vector3(placed[3]), HeadingOf(ToXZ(Vector3(placed[2])))});
    }
}

Outline Town::Footprint(const Prop& prop, float scale) const
{
    const Bounds bounds = Kit.GetModel(prop.Model).Whole().GetBounds();
    const Vector3 centre = TransformPoint(Placed(FromXZ(prop.Position), prop.Heading), bounds.Center * scale);
    // A side counts as at least 1 m, so that a thin post still covers some squares.
    return Rectangle(ToXZ(centre), glm::max(ToXZ(bounds.Size()) * scale, 1.0f), prop.Heading);
}

void Town::Place(const Prop& prop, float scale, const std::optional<Vector2>& claimedAt)
{
    // Works on a tinted copy, as the library's model is shared. An empty tint costs one draw from
    // Dice.
    Model model = Kit.GetModel(prop.Model).Tinted(Kit.GetPaint(prop.Tint.empty() ? Pick(Layout.Tints) : prop.Tint));
    model.Body.Ground(1.2f, 0.8f);
    model.Trim.Ground(0.5f, 0.85f);
    // Off the land, a model such as a boat sits at sea level instead of on the ground, and its
    // solids are kept out of Buildings.
    const bool afloat = !Contains(Layout.Land(), prop.Position);
    const Matrix4 matrix = Placed(afloat ? FromXZ(prop.Position, Layout.SeaLevel) : Layout.OnGround(prop.Position, KerbHeight),
                                  prop.Heading, Vector3(scale));
    Stand(model, matrix);
    Plots.Claim(Footprint({prop.Model, claimedAt.value_or(prop.Position), prop.Heading}, scale));
    if (afloat)
        return;

    for (const Solid& solid : model.Solids)
    {
        Outline base;
        for (const Vector2& corner : Rectangle({}, Vector2(1.0f)))
            base.push_back(ToXZ(TransformPoint(matrix * solid.Box, FromXZ(corner))));
        // Just large solids count as buildings for the map: a base of 10 by 7 m is recorded, one
        // of 8 by 7 m is not.
        if (std::abs(SignedArea(base)) > 60.0f && solid.Material != "Water")
            Buildings.push_back(base);
    }
}

void Town::Fence(const std::string& name, const Vector2& from, const Vector2& to)
{
    const float length = Distance(from, to);
    if (length < 0.3f)
        return;
    Model model = Kit.GetModel(name);
    model.Body.Ground(0.8f, 0.8f);
    model.Trim.Ground(0.8f, 0.8f);
    // The first solid's x axis gives the length of one piece, so the model must have a solid. A
    // run of 15.3 m with pieces of 2.5 m gives 6 pieces, stretched to 2.55 m.
    const float piece = model.Solids.at(0).Box[0].x, count = std::max(Round(length / piece), 1.0f);
    for (float i = 0.0f; i < count; i++)
    {
        const Vector3 start = Layout.OnGround(Lerp(from, to, i / count), KerbHeight),
                      end = Layout.OnGround(Lerp(from, to, (i + 1.0f) / count), KerbHeight);
        Matrix4 matrix = Placed((start + end) * 0.5f, HeadingOf(to - from) - 90.0f);
        // Replacing just the x axis stretches the piece and tilts it along the slope, while its
        // posts stay vertical.
        matrix[0] = Vector4((end - start) / piece, 0.0f);
        Stand(model, matrix);
    }
    Plots.Claim(Rectangle((from + to) * 0.5f, {1.0f, length}, HeadingOf(to - from)));
}

void BakeTown(Bakery& bakery)
{
    const Library library(bakery);
    const Plan plan(bakery);
    Town town(plan, library);
    for (const auto build : {BuildRoads, BuildSites, BuildBorders, BuildKerbside, BuildHouses, ScatterProps})
        build(town);
    const std::array writers{WriteLightmap, WriteChunks, WriteRoadData, WriteMap};
    // The writers run at the same time. They take the town as const, and share the one bakery.
    ParallelFor(writers.size(), [&](size_t index) { writers[index](town, bakery); });
}
}
