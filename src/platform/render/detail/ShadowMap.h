#pragma once

#include "platform/base/Geometry.h"
#include "platform/render/Texture.h"

namespace Autoryn
{
class Camera;

/// The depth of the shadow casters around a camera's view, as the sun sees them.
class ShadowMap final : public Texture
{
public:
    ShadowMap() : Texture(1, 1) {}

    /// Fits the map to the view and returns the matrix from the world to its clip space.
    Matrix4 Aim(const Camera& camera, const Quaternion& sunRotation);
    void BindAsTarget();
    void Bind() const override;
    /// Frees its memory, for a level without shadows; the next BindAsTarget makes it again.
    void Release();
    /// The width in metres of one of its texels, as last aimed.
    float Texel() const { return _texel; }

private:
    GpuName _texture;
    GpuName _framebuffer;
    float _texel = 0.0f;
};
}
