#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/render/FlatDrawing.h"

#include <vector>

namespace Autoryn
{
/// Triangles that can be drawn in one call.
struct CanvasMeshPart
{
    Ref<Texture> Picture;
    FlatShading Shading = FlatShading::Image;
    std::vector<FlatVertex> Vertices{}; // Three for each triangle
    Rect Area{};                        // On the canvas; known once the mesh is placed

    /// `uv` starts at the picture's top left corner.
    void AddQuad(const Rect& area, const Rect& uv, Color32 color, float edge = 0.5f);
    /// Keeps what is above the plane. Cutting here, not on the graphics device, lets masked and unmasked parts share a call.
    void Cut(const Plane& plane);
};

/// What one graphic draws.
class CanvasMesh
{
public:
    /// The part for that texture and shading, which is added when it is new.
    CanvasMeshPart& PartFor(const Ref<Texture>& texture, FlatShading shading = FlatShading::Image);

    std::vector<CanvasMeshPart>& Parts() { return _parts; }
    const std::vector<CanvasMeshPart>& Parts() const { return _parts; }

private:
    std::vector<CanvasMeshPart> _parts;
};

/// The corners of a rectangle with rounded corners, anticlockwise from its lower right.
/// There are as many for one radius above zero as for another.
std::vector<Vector2> RoundedOutline(const Rect& rect, float radius);
}
