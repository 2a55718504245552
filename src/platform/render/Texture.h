#pragma once

#include "platform/base/Ref.h"
#include "platform/render/GpuName.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Autoryn
{
struct Bitmap;

enum class TextureFormat
{
    Rgba8,
    R8
};

struct Sampling
{
    bool Smooth = true;
    bool Repeat = false;
    bool Mipmaps = false;
};

/// What a shader can sample. It reaches the graphics device when it is first drawn, so it works without one.
class Texture : public virtual Object
{
public:
    /// A PNG under the content folder, with mipmaps; shared between callers. Throws an error that names the file.
    static Ref<Texture> Load(std::string_view path);

    int Width() const { return _width; }
    int Height() const { return _height; }

    /// Binds it to the active texture unit, uploading what has changed. For the renderer.
    virtual void Bind() const = 0;
    /// True when v = 0 is the bottom row of the picture, as in a render texture. DrawFlat allows for it by itself.
    virtual bool IsBottomUp() const { return false; }

    std::string Name;

protected:
    Texture(int width, int height);

    int _width;
    int _height;
};

/// A texture whose pixels come from memory; v = 0 is its first row.
class PixelTexture final : public Texture
{
public:
    /// All zero at first.
    PixelTexture(int width, int height, TextureFormat format = TextureFormat::Rgba8, Sampling sampling = {});
    explicit PixelTexture(const Bitmap& bitmap, Sampling sampling = {});

    /// Replaces a rectangle with tightly packed rows.
    void Update(int x, int y, int width, int height, std::span<const std::uint8_t> pixels);
    std::span<const std::uint8_t> Bytes() const { return _bytes; }

    void Bind() const override;

private:
    int BytesPerPixel() const { return _format == TextureFormat::R8 ? 1 : 4; }

    TextureFormat _format;
    Sampling _sampling;
    std::vector<std::uint8_t> _bytes;
    mutable GpuName _texture;
    mutable int _firstChangedRow = 0;
    mutable int _endChangedRow = 0;
    mutable int _appliedLimit = 0;
};
}
