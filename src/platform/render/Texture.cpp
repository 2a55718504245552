#include "platform/render/Texture.h"

#include "platform/base/Error.h"
#include "platform/render/Quality.h"
#include "platform/render/detail/Device.h"
#include "platform/scene/Resources.h"

#include <cstring>

namespace Autoryn
{
namespace
{
constexpr int SmallestLimitedSide = 256;

const ResourceLoader PngLoader(typeid(Texture), {".png"}, [](const ResourceRequest& request) -> Ref<Object> {
    Ref<Texture> texture = MakeRef<PixelTexture>(Bitmap::Load(request.File), Sampling{.Repeat = true, .Mipmaps = true});
    texture->Name = request.File.stem().string();
    return texture;
});
}

Texture::Texture(int width, int height) : _width(std::max(width, 1)), _height(std::max(height, 1)) {}

Ref<Texture> Texture::Load(std::string_view path)
{
    if (path.ends_with(".png"))
        path.remove_suffix(4);
    return Resources::Require<Texture>(path);
}

PixelTexture::PixelTexture(int width, int height, TextureFormat format, Sampling sampling)
    : Texture(width, height), _format(format), _sampling(sampling),
      _bytes(static_cast<std::size_t>(_width * _height * BytesPerPixel()))
{
}

PixelTexture::PixelTexture(const Bitmap& bitmap, Sampling sampling)
    : PixelTexture(bitmap.Width, bitmap.Height, TextureFormat::Rgba8, sampling)
{
    Update(0, 0, bitmap.Width, bitmap.Height,
           {reinterpret_cast<const std::uint8_t*>(bitmap.Pixels.data()), bitmap.Pixels.size() * 4});
}

void PixelTexture::Update(int x, int y, int width, int height, std::span<const std::uint8_t> pixels)
{
    if (width <= 0 || height <= 0)
        return;
    const int rowBytes = width * BytesPerPixel();
    if (x < 0 || y < 0 || x + width > _width || y + height > _height || std::ssize(pixels) < rowBytes * height)
        Fail("{}x{} pixels at ({}, {}) do not fit the texture '{}'", width, height, x, y, Name);
    for (int row = 0; row < height; ++row)
        std::memcpy(_bytes.data() + ((y + row) * _width + x) * BytesPerPixel(), pixels.data() + row * rowBytes,
                    static_cast<std::size_t>(rowBytes));
    _firstChangedRow = _endChangedRow == 0 ? y : std::min(_firstChangedRow, y);
    _endChangedRow = std::max(_endChangedRow, y + height);
}

void PixelTexture::Bind() const
{
    const bool isGray = _format == TextureFormat::R8;
    if (_texture)
    {
        glBindTexture(GL_TEXTURE_2D, _texture.Get());
    }
    else
    {
        glBindTexture(GL_TEXTURE_2D, _texture.Create(GpuName::Kind::Texture));
        glTexImage2D(GL_TEXTURE_2D, 0, isGray ? GL_R8 : GL_RGBA8, _width, _height, 0, isGray ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        const GLint filter = _sampling.Smooth ? GL_LINEAR : GL_NEAREST;
        // Blending two mipmaps doubles the cost of a sample in software.
        const GLint mipmapFilter = Device::Current()->IsSoftware ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _sampling.Mipmaps ? mipmapFilter : filter);
        for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
            glTexParameteri(GL_TEXTURE_2D, axis, _sampling.Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        _firstChangedRow = 0;
        _endChangedRow = _height;
        _appliedLimit = 0;
    }

    if (_endChangedRow > 0)
    {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, _firstChangedRow, _width, _endChangedRow - _firstChangedRow,
                        isGray ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, _bytes.data() + _firstChangedRow * _width * BytesPerPixel());
        if (_sampling.Mipmaps)
            glGenerateMipmap(GL_TEXTURE_2D);
        _endChangedRow = 0;
    }

    if (_sampling.Mipmaps && std::min(_width, _height) >= SmallestLimitedSide)
    {
        const int limit = Quality::Current().TextureLimit;
        if (std::exchange(_appliedLimit, limit) != limit)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, limit);
    }
}
}
