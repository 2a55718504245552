#pragma once

#include "platform/base/Color.h"
#include "platform/base/Vector.h"

#include <cstdint>
#include <span>

namespace Autoryn
{
class Texture;

struct FlatVertex
{
    Vector3 Position;
    Vector2 Uv; // v = 0 is the top row of the picture, also of a render texture
    Color32 Color;
    float Edge = 0.5f; // The distance at which a distance field's shape ends
};

enum class FlatShading
{
    Image,        // The texture times the colour
    Gray,         // The texture's luminance times the colour
    DistanceField // The colour, where the texture's red is above Edge
};

/// Draws alpha-blended triangles, from both sides, into the current target. No texture means white.
/// Call it from Graphics::Overlay or Graphics::AfterTransparent. Does nothing with no graphics device.
void DrawFlat(std::span<const FlatVertex> vertices, std::span<const std::uint32_t> indices, const Texture* texture,
              FlatShading shading, const Matrix4& toClip, bool depthTest = false);
}
