/*
 * Builds and trims the plain triangle lists that graphics draw. Vertices are not shared between
 * triangles, so Cut can take them three at a time and write a new list. PartFor sorts triangles by
 * texture and shading, and RoundedOutline supplies points for shapes that other code fills.
 */
#include "platform/canvas/graphics/CanvasMesh.h"

#include "platform/render/Texture.h"

namespace Autoryn
{
namespace
{
FlatVertex Between(const FlatVertex& from, const FlatVertex& to, float t)
{
    return {Lerp(from.Position, to.Position, t), Lerp(from.Uv, to.Uv, t), Lerp(from.Color.ToColor(), to.Color.ToColor(), t),
            from.Edge};
}
}

void CanvasMeshPart::AddQuad(const Rect& area, const Rect& uv, Color32 color, float edge)
{
    if (area.IsEmpty())
        return;
    // Positions go up with y while uv goes down, so the low corners take uv.YMax(): for a full uv
    // of 0 to 1, low left gets (0, 1).
    const FlatVertex lowLeft{{area.X, area.Y, 0.0f}, {uv.X, uv.YMax()}, color, edge};
    const FlatVertex highLeft{{area.X, area.YMax(), 0.0f}, {uv.X, uv.Y}, color, edge};
    const FlatVertex highRight{{area.XMax(), area.YMax(), 0.0f}, {uv.XMax(), uv.Y}, color, edge};
    const FlatVertex lowRight{{area.XMax(), area.Y, 0.0f}, {uv.XMax(), uv.YMax()}, color, edge};
    Vertices.insert(Vertices.end(), {lowLeft, highLeft, highRight, highRight, lowRight, lowLeft});
}

void CanvasMeshPart::Cut(const Plane& plane)
{
    // Leaves the list untouched when nothing is below the plane; an empty part ends here too.
    if (std::ranges::all_of(Vertices, [&](const FlatVertex& vertex) { return plane.SignedDistance(vertex.Position) >= 0.0f; }))
        return;

    std::vector<FlatVertex> kept;
    for (std::size_t first = 0; first < Vertices.size(); first += 3)
    {
        // One plane leaves at most four corners of a triangle. Heights 3, -1, -1 keep one corner
        // and add two points at t = 3 / 4, which makes one triangle; two kept corners make four
        // points and two triangles.
        std::array<FlatVertex, 4> polygon;
        std::size_t count = 0;
        for (std::size_t corner = 0; corner < 3; ++corner)
        {
            const FlatVertex& from = Vertices[first + corner];
            const FlatVertex& to = Vertices[first + (corner + 1) % 3];
            const float fromHeight = plane.SignedDistance(from.Position);
            const float toHeight = plane.SignedDistance(to.Position);
            if (fromHeight >= 0.0f)
                polygon[count++] = from;
            // Always from the kept end, so that neighbouring triangles get the very same point and leave no crack.
            if (fromHeight >= 0.0f && toHeight < 0.0f)
                polygon[count++] = Between(from, to, fromHeight / (fromHeight - toHeight));
            else if (fromHeight < 0.0f && toHeight >= 0.0f)
                polygon[count++] = Between(to, from, toHeight / (toHeight - fromHeight));
        }
        for (std::size_t i = 2; i < count; ++i)
            kept.insert(kept.end(), {polygon[0], polygon[i - 1], polygon[i]});
    }
    Vertices = std::move(kept);
}

// A new part can move the others in memory, so a reference from an earlier call must not be used
// after one is added. A null texture is a key like any other.
CanvasMeshPart& CanvasMesh::PartFor(const Ref<Texture>& texture, FlatShading shading)
{
    for (CanvasMeshPart& part : _parts)
        if (part.Picture == texture && part.Shading == shading)
            return part;
    return _parts.emplace_back(CanvasMeshPart{texture, shading});
}

std::vector<Vector2> RoundedOutline(const Rect& rect, float radius)
{
    // Decided before the clamp, so a radius above zero gives 44 points even if it is clamped to
    // nothing, and zero gives 4. Callers that pair two outlines by index rely on this.
    const int steps = radius > 0.0f ? 10 : 0;
    radius = Clamp(radius, 0.0f, std::min(rect.Width, rect.Height) * 0.5f);
    // From the middle to the arc centres: a 100 by 40 rectangle with radius 30 is clamped to 20,
    // which leaves (30, 0).
    const Vector2 reach = rect.Size() * 0.5f - radius;
    std::vector<Vector2> outline;
    for (int corner = 0; corner < 4; ++corner)
    {
        const Vector2 center =
            rect.Center() + reach * Vector2(corner < 2 ? 1.0f : -1.0f, corner == 1 || corner == 2 ? 1.0f : -1.0f);
        for (int step = 0; step <= steps; ++step)
        {
            // Corner 0 sweeps from -90 to 0 degrees, corner 1 from 0 to 90, and so on. The max
            // avoids dividing by zero for square corners.
            const float angle = (float(corner - 1) + float(step) / float(std::max(steps, 1))) * Pi * 0.5f;
            outline.push_back(center + Vector2(std::cos(angle), std::sin(angle)) * radius);
        }
    }
    return outline;
}
}
