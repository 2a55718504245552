/*
 * Builds a vehicle's meshes from a profile of cross-sections and a list of patches for its two
 * ends. The constructor reads the measurements first, since At and the builders depend on them;
 * then it makes the right half of shell and cabin, and maps, mirrors and smooths it into Body.
 * Lamps, grilles and seams are thrown onto the shell that was kept unmirrored, and extras are hung
 * on by named places. Lamps that can glow also get meshes of their own. Throughout, x points
 * right, y up from the ground and z to the front.
 */
#include "baker/vehicles/Coachwork.h"

#include "platform/base/Error.h"

namespace Autoryn::Baker
{
namespace
{
// Space between the tyre and the arch. BuildShell, Section and Flares derive the arch from this
// and the wheel's radius, so their edges fit together.
constexpr float ArchGap = 0.075f;
constexpr int ArchSteps = 7;
constexpr float Shoulder = 0.13f; // from the body's side in to the foot of the cabin
// How much higher the body's top is along the middle than at the belt.
constexpr float Crown = 0.05f;

// Finds where a line first meets the mesh, and lifts that point along the triangle's normal.
// Without a hit, the result is empty.
std::optional<Vector3> Cast(const Mesh& mesh, const Vector3& origin, const Vector3& direction, float lift)
{
    std::optional<Vector3> hit;
    float nearest = Infinity;
    for (size_t i = 0; i < mesh.TriangleCount(); i++)
    {
        const auto triangle = mesh.Triangle(i);
        const Vector3 ab = triangle[1].Position - triangle[0].Position, ac = triangle[2].Position - triangle[0].Position;
        const Vector3 offset = origin - triangle[0].Position, p = Cross(direction, ac), q = Cross(offset, ab);
        const float determinant = Dot(ab, p), u = Dot(offset, p) / determinant, v = Dot(direction, q) / determinant,
                    distance = Dot(ac, q) / determinant;
        // A positive determinant means that the triangle faces the ray, so back faces and
        // triangles seen edge-on are passed over; the quotients above are meaningless for the
        // latter. The slack in `u` and `v` keeps a ray from slipping through the seam between two
        // triangles.
        if (determinant > 1e-9f && u >= -1e-4f && v >= -1e-4f && u + v <= 1.0001f && distance < nearest)
        {
            nearest = distance;
            hit = origin + direction * distance + triangle[0].Normal * lift;
        }
    }
    return hit;
}

// Blends the corners: `u` runs from the first to the second, `v` from that edge to the opposite
// one.
Vector3 Within(const Ring& quad, float u, float v)
{
    return Lerp(Lerp(quad[0], quad[1], u), Lerp(quad[3], quad[2], u), v);
}

/// Throws a quad along a direction onto the shell. A corner that would miss is drawn in towards `inside`.
Mesh Patch(const Mesh& shell, const Ring& quad, const Vector3& direction, const Vector3& inside, float lift, int divisions,
           const Paint& paint)
{
    // Cells are about 6 by 4 cm, up to the given number. A quad 0.2 m long and 0.1 m high gets 4
    // columns and 3 rows, or 2 and 2 when `divisions` is 2.
    const int columns = Clamp(CeilToInt(Distance(quad[0], quad[1]) / 0.06f), 1, divisions),
              rows = Clamp(CeilToInt(Distance(quad[0], quad[3]) / 0.04f), 1, divisions);
    const auto at = [&](int column, int row) {
        const Vector3 origin = Within(quad, static_cast<float>(column) / static_cast<float>(columns),
                                      static_cast<float>(row) / static_cast<float>(rows));
        // Moves the origin towards `inside` by 2% at a time and takes the first hit, so a patch
        // that reaches past the body's outline ends close to it.
        for (float pull = 0.0f; pull < 1.0f; pull += 0.02f)
            if (const std::optional<Vector3> hit = Cast(shell, Lerp(origin, inside, pull), direction, lift))
                return *hit;
        Fail("A lamp or grille misses the body");
    };
    Mesh patch;
    for (int column = 0; column < columns; column++)
        for (int row = 0; row < rows; row++)
            patch.AddFacing({at(column, row), at(column + 1, row), at(column + 1, row + 1), at(column, row + 1)}, -direction,
                            paint);
    patch.Smooth(50.0f);
    return patch;
}

/// A wall of the cabin, bottom edge first, with panes between the given shares of its length.
void AddGlazed(Mesh& mesh, const Ring& quad, const Outline& panes, const Paint& frame, const Paint& glass)
{
    // Walls lean inwards as they rise, so the step from the top edge down to the middle points
    // outwards. AddFacing uses it to choose the side that is seen.
    const Vector3 outward = WithY(Within(quad, 0.5f, 0.5f) - Within(quad, 0.5f, 1.0f), 0.3f);
    const auto add = [&](float u0, float u1, float v0, float v1, const Paint& paint) {
        mesh.AddFacing({Within(quad, u0, v0), Within(quad, u1, v0), Within(quad, u1, v1), Within(quad, u0, v1)}, outward, paint);
    };
    // The share of the wall that is finished, so panes must come in order and must not overlap.
    // Panes at 0.1 to 0.45 and 0.5 to 0.9 leave frame from 0 to 0.1, a post from 0.45 to 0.5 and
    // frame from 0.9 to 1. Without panes, the last call fills the whole wall.
    float done = 0.0f;
    for (const Vector2& pane : panes)
    {
        add(done, pane.x, 0.0f, 1.0f, frame);
        add(pane.x, pane.y, 0.0f, 0.1f, frame);
        add(pane.x, pane.y, 0.94f, 1.0f, frame);
        // Remembered before the glass is added, so that the shading below touches the new vertices
        // and not the frames.
        const size_t first = mesh.Vertices.size();
        add(pane.x, pane.y, 0.1f, 0.94f, glass);
        for (Vertex& vertex : std::span(mesh.Vertices).subspan(first))
            vertex.Surface.Rgb *= Lerp(0.8f, 1.5f, InverseLerp(quad[0].y, quad[3].y, vertex.Position.y));
        done = pane.y;
    }
    add(done, 1.0f, 0.0f, 1.0f, frame);
}
}

Coachwork::Coachwork(const Library& library, const JsonValue& profile, const JsonValue& faces, Detail detail)
    : _library(library), _detail(detail)
{
    // A station is [z, half width, floor, belt]. At searches them by z, so they must be listed
    // from rear to front, and it needs at least two.
    for (const JsonValue& station : profile.at("body"))
        _stations.push_back({station.at(0), station.at(1), station.at(2), station.at(3)});
    const JsonValue &wheels = profile.at("wheels"), &cabin = profile.at("cabin");
    _stockWheel = wheels.value("stock", "wheels_stock");
    WheelRadius = wheels.at("radius");
    WheelWidth = wheels.at("width");
    Axles = ToVector2(wheels.at("axles"));
    Greenhouse = {ToVector2(cabin.at("base")), ToVector2(cabin.at("roof")), cabin.at("height"), cabin.at("halfWidth")};
    if (profile.contains("bed"))
        Bed = ToVector3(profile["bed"]);

    // The plain right half is kept apart, because patches are cast onto it after Body has been
    // mirrored and smoothed.
    const Mesh shell = BuildShell();
    Mesh top = BuildCabin(cabin);
    Body = shell;
    // The skin is mapped while polygons still have their own normals. Smoothing blends these, and
    // a polygon could then be torn between two bands of the picture.
    MapSkin(Body, false);
    MapSkin(top, true);
    Body.Append(top);
    Body.Mirror();
    Body.Smooth(33.0f);

    // Whatever is added from here on mirrors itself first, as Body already has both halves.
    AddFace(shell, faces.at(profile.at("front")), 1.0f);
    AddFace(shell, faces.at(profile.at("rear")), -1.0f);
    AddSideDetails(shell, cabin);
    if (detail == Detail::Near)
        Body.Append(Flares(0.02f, 0.04f, library.GetPaint(profile.value("arches", "coat*0.85"))));
    for (const float axle : {Axles.x, Axles.y})
    {
        // Closes the view through the arches.
        const float reach = WheelRadius + ArchGap, floor = At(axle).Floor,
                    top = std::min({WheelRadius + reach, At(axle - reach).Belt, At(axle + reach).Belt});
        Body.AddBox({0.0f, floor, axle}, {2.0f * (HalfWidth() - WheelWidth - 0.06f), top - floor, 2.0f * reach},
                    library.GetPaint("black"));
    }
    for (const JsonValue& extra : profile.value("extras", JsonValue::array()))
        Body.Append(library.GetModel(extra.at(0).get<std::string>()).Whole(), Mount(extra.at(1).get<std::string>()));
}

Coachwork::Station Coachwork::At(float z) const
{
    // The search leaves out the first and the last station, so `next` has a neighbour before it
    // and is itself valid, even for a `z` beyond the ends. With stations at -2, 0 and 2, a `z` of
    // 1 lies halfway between the last two.
    const auto next = std::ranges::upper_bound(_stations.begin() + 1, _stations.end() - 1, z, {}, &Station::Z);
    const Station &a = next[-1], &b = *next;
    const float t = InverseLerp(a.Z, b.Z, z);
    return {z, Lerp(a.HalfWidth, b.HalfWidth, t), Lerp(a.Floor, b.Floor, t), Lerp(a.Belt, b.Belt, t)};
}

/// The right half of a cut, from the middle of the underside round to the middle of the top.
Ring Coachwork::Section(float z, bool inBed) const
{
    const Station station = At(z);
    const float w = station.HalfWidth, belt = station.Belt, depth = belt - station.Floor;
    float low = station.Floor;
    // Within an arch, the lower edge follows a circle round the wheel's centre. For a radius of
    // 0.33 m it is at 0.735 m above the axle, and at 0.682 m when 0.2 m away from it. The limit on
    // `squared` leaves the arch's very ends at the normal floor.
    for (const float axle : {Axles.x, Axles.y})
        if (const float squared = Square(WheelRadius + ArchGap) - Square(z - axle); squared > 0.001f)
            low = std::max(low, WheelRadius + std::sqrt(squared));
    // Sections must have the same eight points in the same order, as BuildShell joins them by
    // index. The small additions to `low` keep the points rising where an arch pushes past their
    // usual heights. In an arch the second point also moves out to the full width, which makes the
    // edge flush with the side.
    Ring ring{{0.0f, low, z},
              {low > station.Floor ? w : w - 0.05f, low, z},
              {w, std::max(low + 0.004f, station.Floor + depth * 0.18f), z},
              {w, std::max(low + 0.012f, belt - depth * 0.3f), z},
              {w - 0.04f, std::max(low + 0.03f, belt - depth * 0.09f), z},
              {w - Shoulder, belt, z}};
    if (inBed)
        ring.insert(ring.end(), {{w - Shoulder - 0.01f, Bed->z, z}, {0.0f, Bed->z, z}});
    else
        ring.insert(ring.end(), {{w * 0.45f, belt + Crown * 0.75f, z}, {0.0f, belt + Crown, z}});
    return ring;
}

/// The right half.
Mesh Coachwork::BuildShell() const
{
    // A set, so that cuts from different sources end up sorted and equal ones merge.
    std::set<float> cuts;
    for (const Station& station : _stations)
        cuts.insert(station.Z);
    for (const float axle : {Axles.x, Axles.y})
        for (int i = 0; i <= ArchSteps; i++)
            cuts.insert(axle + (WheelRadius + ArchGap) * std::cos(Pi * static_cast<float>(i) / ArchSteps));
    if (Bed)
        cuts.insert({Bed->x - 0.01f, Bed->x, Bed->y, Bed->y + 0.01f});

    const Paint coat = _library.GetPaint("coat"), plastic = _library.GetPaint("plastic");
    const auto inBed = [&](float z) { return Bed && z >= Bed->x && z <= Bed->y; };
    Mesh shell;
    for (auto from = cuts.begin(), to = std::next(from); to != cuts.end(); ++from, ++to)
    {
        const Ring back = Section(*from, inBed(*from)), ahead = Section(*to, inBed(*to));
        for (size_t i = 0; i + 1 < back.size(); i++)
        {
            // Strips 5 and 6 are the bed's side and floor. One section in the bed is enough, which
            // also covers the short end walls.
            const bool isLiner = i >= 5 && (inBed(*from) || inBed(*to));
            shell.AddPolygon({back[i], back[i + 1], ahead[i + 1], ahead[i]}, i <= 1    ? plastic
                                                                             : isLiner ? plastic.Shaded(i == 6 ? 1.7f : 1.3f)
                                                                                       : coat);
        }
    }
    // Closes the two open ends. The cap is split at the height of the third point, so the plastic
    // along the bottom runs on round the vehicle.
    for (const float end : {Rear(), Front()})
    {
        const Ring ring = Section(end, false);
        const Vector3 sill(0.0f, ring[2].y, end), outward = Axis::Forward * SignOrOne(end);
        shell.AddFacing({ring[0], ring[1], ring[2], sill}, outward, plastic);
        shell.AddFacing({sill, ring[2], ring[3], ring[4], ring[5], ring[6], ring[7]}, outward, coat);
    }
    // Darkens the body towards the ground, with full brightness at five sixths of the belt's
    // height amidships.
    for (Vertex& vertex : shell.Vertices)
        vertex.Surface.Rgb *= Lerp(0.8f, 1.0f, vertex.Position.y / At(0.0f).Belt * 1.2f);
    return shell;
}

/// The right half. Its rings run from the middle of the rear window round to the middle of the windscreen.
Mesh Coachwork::BuildCabin(const JsonValue& cabin) const
{
    // Six points give five walls: half the rear window, rear corner, side, front corner and half
    // the windscreen. The middle points bulge beyond the corners, so the glass is slightly bowed.
    const auto ring = [&](const Vector2& span, float halfWidth, float bulge, const std::function<float(float)>& height) {
        Ring points{{0.0f, 0.0f, span.x - bulge * 0.5f}, {halfWidth - 0.07f, 0.0f, span.x}, {halfWidth, 0.0f, span.x + 0.09f},
                    {halfWidth, 0.0f, span.y - 0.09f},   {halfWidth - 0.05f, 0.0f, span.y}, {0.0f, 0.0f, span.y + bulge}};
        for (Vector3& point : points)
            point.y = height(point.z);
        return points;
    };
    // Takes the narrower end of the cabin's foot, as the body may taper, and sets it in by the
    // shoulder less 2 cm.
    const float height = Greenhouse.Height,
                halfWidth = std::min(At(Greenhouse.Base.x + 0.1f).HalfWidth, At(Greenhouse.Base.y).HalfWidth) - Shoulder + 0.02f;
    // The foot starts 15 mm below the belt, so it sinks into the shell and leaves no slit.
    const Ring base = ring(Greenhouse.Base, halfWidth, 0.13f, [&](float z) { return At(z).Belt - 0.015f; });
    const Ring eaves = ring(Greenhouse.Roof, Greenhouse.RoofHalfWidth, 0.07f, [&](float) { return height - 0.06f; });
    const Ring roof =
        ring(Greenhouse.Roof + Vector2(0.13f, -0.17f), Greenhouse.RoofHalfWidth - 0.11f, 0.04f, [&](float) { return height; });

    Outline sidePanes;
    for (const JsonValue& pane : cabin.at("windows"))
        sidePanes.push_back(ToVector2(pane));
    const Outline whole{{0.0f, 1.0f}};
    // One entry for each wall, in the order of the ring. The corners have no panes and become
    // solid posts.
    const std::array<Outline, 5> panes{
        cabin.value("rearWindow", true) ? Outline{{0.0f, 0.94f}} : Outline(), {}, sidePanes, {}, whole};
    const Paint coat = _library.GetPaint("coat");
    Mesh mesh;
    for (size_t i = 0; i < panes.size(); i++)
    {
        AddGlazed(mesh, {base[i], base[i + 1], eaves[i + 1], eaves[i]}, panes[i], coat.Shaded(0.94f), _library.GetPaint("glass"));
        mesh.AddFacing({eaves[i], eaves[i + 1], roof[i + 1], roof[i]}, Axis::Up, coat);
    }
    mesh.AddFacing(roof, Axis::Up, coat);
    return mesh;
}

/// A patch is [colour, left, bottom, right, top, slant, role]: across in half widths, up from the floor to the belt at that end.
void Coachwork::AddFace(const Mesh& shell, const JsonValue& patches, float end)
{
    // Measured a little inside the end, and used for the whole face, so a patch's shares mean the
    // same across it.
    const Station near = At(end > 0.0f ? Front() - 0.3f : Rear() + 0.15f);
    const auto at = [&](float u, float v) {
        // The rays start 10 m out. Keeping x just above 0 puts them onto the right half rather
        // than along its open edge, and the unclamped height lets a patch reach below the floor or
        // above the belt.
        return Vector3(std::max(u * near.HalfWidth, 0.0005f), LerpUnclamped(near.Floor, near.Belt, v), end * 10.0f);
    };
    Mesh surface = shell; // each patch lies on those before it
    for (const JsonValue& patch : patches)
    {
        const float left = patch.at(1), bottom = patch.at(2), right = patch.at(3), top = patch.at(4),
                    slant = patch.size() > 5 ? patch[5].get<float>() : 0.0f;
        // The slant raises the lower right corner and lowers the upper left one. From 0.5 to 0.7
        // with a slant of 0.05, the left edge spans 0.5 to 0.65 and the right edge 0.55 to 0.7.
        const Ring quad{at(left, bottom), at(right, bottom + slant), at(right, top), at(left, top - slant)};
        const auto thrown = [&](float above, const std::string& colour) {
            Mesh mesh = Patch(surface, quad, Axis::Back * end, at(0.3f, 0.5f), above, _detail == Detail::Near ? 5 : 2,
                              _library.GetPaint(colour));
            mesh.Mirror();
            return mesh;
        };
        // With at most two divisions, a patch follows a curved body less closely, so it is lifted
        // twice as far to stay clear of it.
        const Mesh mesh = thrown(_detail == Detail::Near ? 0.011f : 0.022f, patch.at(0));
        const std::string role = patch.size() > 6 ? patch[6] : "";
        // The glowing copy is thrown before this patch joins `surface`. Its 3 cm thus count from
        // what lies beneath, leaving it 19 mm above the lamp near by and 8 mm in the other case.
        if (role == "head")
            HeadLamps.Append(thrown(0.03f, "fff6d8"));
        else if (role == "stop")
            StopLamps.Append(thrown(0.03f, "ff3b2b"));
        else if (role == "reverse")
            ReverseLamps.Append(thrown(0.03f, "ffffff"));
        Body.Append(mesh);
        surface.Append(mesh);
    }
}

/// Door seams and handles below the side windows, and the mirrors.
void Coachwork::AddSideDetails(const Mesh& shell, const JsonValue& cabin)
{
    Mesh details;
    const auto add = [&](float z0, float z1, float y0, float y1, const char* colour) {
        // Thrown from the right towards the middle. Corners that miss are drawn in to a point just
        // under the belt, where there is body to hit.
        details.Append(Patch(shell, {{10.0f, y0, z0}, {10.0f, y0, z1}, {10.0f, y1, z1}, {10.0f, y1, z0}}, Axis::Left,
                             {10.0f, At(z0).Belt - 0.08f, z0}, 0.009f, 6, _library.GetPaint(colour)));
    };
    // Seams and handles are left out of the coarser detail, while the mirrors are kept.
    const std::vector<float> seams = _detail == Detail::Near ? cabin.at("doors").get<std::vector<float>>() : std::vector<float>();
    for (size_t i = 0; i < seams.size(); i++)
    {
        const float z = seams[i], belt = At(z).Belt;
        // The third point of the section rises over a wheel, so a seam that meets an arch stops
        // above its edge.
        add(z - 0.007f, z + 0.007f, Section(z, false)[2].y + 0.02f, belt - 0.03f, "coat*0.5");
        // The handle sits just ahead of the seam at its door's rear. The last seam, the front edge
        // of the foremost door, gets none: seams at -0.9, 0.1 and 1.1 give two handles.
        if (i + 1 < seams.size())
            add(z + 0.1f, z + 0.28f, belt - 0.16f, belt - 0.12f, "plastic");
    }
    const Station foot = At(Greenhouse.Base.y - 0.3f);
    details.Append(_library.GetModel("wing_mirror").Body, Placed({foot.HalfWidth - 0.06f, foot.Belt, foot.Z}));
    details.Mirror();
    Body.Append(details);
}

/// A skin's picture has four bands, each with the vehicle's rear at the left. From the top: the cabin's side, the body's side,
/// the body from above and the cabin from above. The last two run from the centre line down to the edge.
void Coachwork::MapSkin(Mesh& mesh, bool isCabin) const
{
    for (Vertex& vertex : mesh.Vertices)
    {
        if (!vertex.Surface.IsCoat)
            continue;
        const Vector3& p = vertex.Position;
        const float u = Lerp(0.01f, 0.99f, InverseLerp(Rear(), Front(), p.z)), across = std::abs(p.x) / HalfWidth();
        // Surfaces that face sideways use the side bands and the others those from above, which
        // includes the front and rear. A point halfway out on the body's top gets 0.645. The
        // cabin's side uses a single height of the picture, so its pattern changes just along the
        // vehicle.
        if (std::abs(vertex.Normal.x) > 0.6f)
            vertex.Uv = {u, isCabin ? 0.07f : Lerp(0.45f, 0.17f, InverseLerp(At(0.0f).Floor, At(p.z).Belt, p.y))};
        else
            vertex.Uv = {u, isCabin ? Lerp(0.79f, 0.98f, across) : Lerp(0.55f, 0.74f, across)};
    }
}

// Front right, front left, rear right, rear left. The outer face of a wheel stands 25 mm beyond
// the body's side there, whatever the wheel's width.
std::array<Vector3, 4> Coachwork::WheelCentres() const
{
    const auto at = [&](float side, float axle) {
        return Vector3(side * (At(axle).HalfWidth + 0.025f - WheelWidth * 0.5f), WheelRadius, axle);
    };
    return {at(1.0f, Axles.y), at(-1.0f, Axles.y), at(1.0f, Axles.x), at(-1.0f, Axles.x)};
}

// The name "wheels_stock" stands for the profile's own choice. Scaling by radius and width calls
// for a model of unit size with its axle along z, and the shift of half a width for an origin in
// its outer face.
Mesh Coachwork::Wheel(std::string_view model, float side) const
{
    Mesh wheel;
    wheel.Append(_library.GetModel(model == "wheels_stock" ? _stockWheel : model).Body,
                 Placed(Axis::Right * side * WheelWidth * 0.5f, side * 90.0f, {WheelRadius, WheelRadius, WheelWidth}));
    return wheel;
}

Mesh Coachwork::WithWheels(std::string_view model) const
{
    // A copy, so Body stays without wheels.
    Mesh whole = Body;
    for (const Vector3& centre : WheelCentres())
        whole.Append(Wheel(model, SignOrOne(centre.x)), Placed(centre));
    return whole;
}

Mesh Coachwork::Flares(float reach, float thickness, const Paint& paint) const
{
    Mesh flares;
    for (const float axle : {Axles.x, Axles.y})
    {
        // A point on the arch at the given step, moved outwards from the axle by `extra` and
        // sideways by `out`. The limit below the belt keeps a flare from standing above a low
        // wing.
        const auto at = [&](int step, float extra, float out) {
            const float angle = Pi * static_cast<float>(step) / ArchSteps, radius = WheelRadius + ArchGap + extra,
                        z = axle + radius * std::cos(angle);
            return Vector3(At(z).HalfWidth + out, std::min(WheelRadius + radius * std::sin(angle), At(z).Belt - 0.06f), z);
        };
        for (int i = 0; i < ArchSteps; i++)
        {
            // The first strip faces sideways and starts 1 cm inside the arch's edge. The second
            // leads from its outer rim back to 5 cm within the body, so no gap shows behind the
            // flare.
            flares.AddFacing({at(i, -0.01f, reach), at(i + 1, -0.01f, reach), at(i + 1, thickness * 0.6f, reach),
                              at(i, thickness * 0.6f, reach)},
                             Axis::Right, paint);
            flares.AddFacing({at(i, thickness * 0.6f, reach), at(i + 1, thickness * 0.6f, reach), at(i + 1, thickness, -0.05f),
                              at(i, thickness, -0.05f)},
                             at(i, 1.0f, 0.0f) - at(i, 0.0f, 0.0f), paint);
        }
    }
    flares.Mirror();
    flares.Smooth(40.0f);
    return flares;
}

Matrix4 Coachwork::Mount(std::string_view place) const
{
    // Extras are modelled for a half width of 0.9 m, or 0.6 m on the roof, and are scaled across
    // to fit. A body with a half width of 0.81 m narrows them to 0.9.
    const Vector3 wide(HalfWidth() / 0.9f, 1.0f, 1.0f), onRoof(Greenhouse.RoofHalfWidth / 0.6f, 1.0f, 1.0f);
    if (place == "origin")
        return Placed({});
    if (place == "front")
        return Placed({0.0f, At(Front()).Floor, Front()}, 0.0f, wide);
    if (place == "rear")
        return Placed({0.0f, At(Rear()).Floor, Rear()}, 180.0f, wide);
    if (place == "roof")
        return Placed({0.0f, Greenhouse.Height, (Greenhouse.Roof.x + Greenhouse.Roof.y) * 0.5f - 0.08f}, 0.0f,
                      onRoof * Vector3(1.0f, 1.0f, std::min((Greenhouse.Roof.y - Greenhouse.Roof.x) / 1.5f, 1.0f)));
    if (place == "brow")
        return Placed({0.0f, Greenhouse.Height - 0.02f, Greenhouse.Roof.y - 0.1f}, 0.0f, onRoof);
    if (place == "sills")
        return Placed({0.0f, At(0.0f).Floor, (Axles.x + Axles.y) * 0.5f}, 0.0f,
                      wide * Vector3(1.0f, 1.0f, (Axles.y - Axles.x - 2.0f * WheelRadius - 0.25f) / 2.0f));
    if (place == "bonnet")
    {
        // Just short of halfway from the windscreen's foot to the nose. The belt's fall over 0.4 m
        // gives the pitch, so a scoop lies along the bonnet.
        const float z = Lerp(Greenhouse.Base.y + 0.13f, Front() - 0.25f, 0.45f),
                    slope = (At(z - 0.2f).Belt - At(z + 0.2f).Belt) / 0.4f;
        return Compose({0.0f, At(z).Belt + Crown * 0.7f, z}, FromEuler(std::atan(slope) * RadiansToDegrees, 0.0f, 0.0f), wide);
    }
    if (place == "tail")
    {
        // A hatchback has no boot lid, and carries its spoiler on the roof.
        if (Greenhouse.Base.x - Rear() < 0.3f)
            return Placed({0.0f, Greenhouse.Height - 0.05f, Greenhouse.Roof.x + 0.05f}, 0.0f, onRoof * 0.78f);
        return Placed({0.0f, At(Rear() + 0.22f).Belt + 0.02f, Rear() + 0.22f}, 0.0f, wide);
    }
    // Without a bed, this place falls through to Fail, as an unknown name does.
    if (place == "bed" && Bed)
        return Placed({0.0f, At(Bed->y).Belt, Bed->y}, 0.0f, wide * Vector3(1.0f, 1.0f, (Bed->y - Bed->x) / 2.0f));
    Fail("The vehicle has no place \"{}\"", place);
}
}
