#pragma once

#include "platform/render/Texture.h"

namespace Autoryn
{
/// A texture that cameras and full-screen passes draw into.
class RenderTexture final : public Texture
{
public:
    /// With `depthBits` above 0 it has a depth and stencil buffer. `antiAliasing` counts samples in a pixel.
    RenderTexture(int width, int height, int depthBits = 0, int antiAliasing = 1);

    /// Lends a target from a pool, with undefined contents. Dropping the last Ref gives it back.
    static Ref<RenderTexture> Temporary(int width, int height, int antiAliasing = 1);
    /// Drops from the pool the targets that the residency unit let go, as nobody borrowed them for a while. Called once a
    /// frame, before the residency unit ends it.
    static void TrimTemporaries();

    int AntiAliasing() const { return _antiAliasing; }
    bool HasDepth() const { return _hasDepth; }

    /// Drawing into it creates it too.
    void Create() { _isCreated = true; }
    bool IsCreated() const { return _isCreated; }
    /// Frees its memory and loses the picture.
    void Release();
    void Resize(int width, int height);

    /// Empty with no graphics device.
    Bitmap ReadPixels() const;

    /// Sends drawing here. It tests against the depth of `depthFrom` when given, which must match in size and samples.
    void BindAsTarget(const RenderTexture* depthFrom = nullptr);
    void Bind() const override;
    bool IsBottomUp() const override { return true; }

private:
    void Allocate() const;
    void Resolve() const;

    bool _hasDepth;
    int _antiAliasing;
    bool _isCreated = false;
    bool _borrowsDepth = false;
    mutable bool _needsResolve = false;
    mutable GpuName _texture;
    mutable GpuName _framebuffer;
    mutable GpuName _depth;
    mutable GpuName _sampledColor; // These two only with anti-aliasing
    mutable GpuName _sampledFramebuffer;
};
}
