/*
 * Paints a small cube map on the processor, from a gradient over elevation with soft spots laid on
 * top, and uploads it at the first bind. Bind asks Sample for the colour at the centre of each
 * texel and keeps the texture's name, so later binds only bind it again.
 */
#include "platform/render/CubeMap.h"

#include "platform/base/Describe.h"
#include "platform/render/detail/Device.h"

namespace Autoryn
{
namespace
{
constexpr int FaceSize = 32;

/// The direction of a point of a face, in the device's order of faces; s and t run from -1 to 1.
Vector3 FaceDirection(int face, float s, float t)
{
    const Vector3 directions[] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t}, {s, -1, -t}, {s, -t, 1}, {-s, -t, -1}};
    return Normalized(directions[face]);
}
}

AUTORYN_DESCRIBE(CubeMapSpot)
{
    type.Field("Direction", &CubeMapSpot::Direction).Field("Radius", &CubeMapSpot::Radius).Field("Color", &CubeMapSpot::Tint);
}

AUTORYN_DESCRIBE(CubeMap)
{
    type.Field("Elevation", &CubeMap::_elevation).Field("Spots", &CubeMap::_spots);
}

CubeMap::CubeMap() : Texture(FaceSize, FaceSize) {}

Color CubeMap::Sample(const Vector3& direction) const
{
    Color color = _elevation.Evaluate(Normalized(direction).y);
    for (const CubeMapSpot& spot : _spots)
    {
        // With a radius of 20 degrees, nearness is 0 at 20 degrees from the spot's middle, 0.5 at
        // 15 and 1 from 10 inwards. Later spots paint over earlier ones.
        const float nearness = InverseLerp(spot.Radius, spot.Radius * 0.5f, Angle(direction, spot.Direction));
        color = Lerp(color, spot.Tint, SmoothStep(0.0f, spot.Tint.A, nearness));
    }
    return color.WithAlpha(1.0f);
}

void CubeMap::Bind() const
{
    if (_texture)
    {
        glBindTexture(GL_TEXTURE_CUBE_MAP, _texture.Get());
        return;
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, _texture.Create(GpuName::Kind::Texture));
    // Only level 0 is uploaded, and the device's default filter would want mipmaps.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Texel centres: 0 gives -0.96875 and 31 gives 0.96875.
    const auto coordinate = [](int texel) { return (static_cast<float>(texel) + 0.5f) / FaceSize * 2.0f - 1.0f; };
    for (int face = 0; face < 6; ++face)
    {
        std::vector<Color32> pixels;
        for (int y = 0; y < FaceSize; ++y)
            for (int x = 0; x < FaceSize; ++x)
                pixels.emplace_back(Sample(FaceDirection(face, coordinate(x), coordinate(y))));
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), 0, GL_RGBA8, FaceSize, FaceSize, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
    }
}
}
