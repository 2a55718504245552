#pragma once

#include "platform/base/Curve.h"
#include "platform/base/Reflection.h"
#include "platform/base/Vector.h"
#include "platform/render/Texture.h"

namespace Autoryn
{
/// A soft spot of colour in a cube map: a cloud, a lamp, a window.
struct CubeMapSpot
{
    AUTORYN_REFLECTED(CubeMapSpot);

    Vector3 Direction{0.0f, 1.0f, 0.0f};
    float Radius = 20.0f; // Degrees
    Color Tint = Colors::White;
};

/// Surroundings for reflections, painted from a description in "PATH.json".
class CubeMap final : public Texture
{
public:
    AUTORYN_REFLECTED(CubeMap);

    CubeMap();

    Color Sample(const Vector3& direction) const;
    void Bind() const override;
    bool WaitsForDevice() const override { return !_texture; }

private:
    Gradient _elevation; // From straight down at -1 to straight up at 1
    std::vector<CubeMapSpot> _spots;
    mutable GpuName _texture;
};
}
