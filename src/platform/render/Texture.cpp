/*
 * Gives textures their copy on the graphics device, from a .ktx file, from pixels in memory, or
 * from a refill callback. The paths meet in Bind, which makes a missing copy, sends what Update
 * left waiting, and then limits the mip levels sampled; Prefetch can have a worker read a file
 * ahead of it. The const methods change mutable state, as a file's copy can go and be made again.
 * Fill and SendChanges act on the texture bound to the active unit, so CreateOnDevice or Bind must
 * bind it first.
 */
#include "platform/render/Texture.h"

#include "platform/base/Error.h"
#include "platform/base/MainThread.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Graphics.h"
#include "platform/render/Quality.h"
#include "platform/render/detail/Device.h"
#include "platform/scene/Resources.h"

#include <GLES2/gl2ext.h>
#include <cstring>

namespace Autoryn
{
namespace
{
// A texture whose shorter side is below this ignores the quality level's TextureLimit: 512x128
// samples all its levels, 512x256 is limited.
constexpr int SmallestLimitedSide = 256;

// Read replaces Mipmaps by what the file's header says, so the choice made here is Repeat.
const ResourceLoader TextureLoader(typeid(Texture), {".ktx"}, [](const ResourceRequest& request) -> Ref<Object> {
    Ref<Texture> texture = PixelTexture::Read(request.File, Sampling{.Repeat = true});
    texture->Name = request.File.stem().string();
    return texture;
});

struct DeviceFormat
{
    GLenum Stored;
    GLenum Given; // 0 for compressed blocks
    GLenum Type;
};

DeviceFormat FormatOf(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case TextureFormat::Rgb8: return {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE};
    case TextureFormat::Rgb565: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case TextureFormat::Bc1: return {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 0};
    default: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    }
}
}

// glTexStorage2D rejects a side of 0. Buffers must therefore be sized by _width and _height, not
// by the arguments.
Texture::Texture(int width, int height) : _width(std::max(width, 1)), _height(std::max(height, 1)) {}

Ref<Texture> Texture::Load(std::string_view path)
{
    if (path.ends_with(".ktx"))
        path.remove_suffix(4);
    return Resources::Require<Texture>(path);
}

PixelTexture::PixelTexture(int width, int height, TextureFormat format, Sampling sampling, bool inMemory)
    : Texture(width, height), _format(format), _sampling(sampling)
{
    // Channels() would count 4 bytes for a pixel of Rgb565 or Bc1, so neither may have its pixels
    // in memory.
    if (inMemory && format != TextureFormat::Rgba8 && format != TextureFormat::R8 && format != TextureFormat::Rgb8)
        Fail("Only a file can give a texture in {}", format);
}

PixelTexture::PixelTexture(int width, int height, TextureFormat format, Sampling sampling)
    : PixelTexture(width, height, format, sampling, true)
{
    _pixels.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * static_cast<std::size_t>(Channels()));
    _endChangedRow = _height;
}

PixelTexture::PixelTexture(const Bitmap& bitmap, Sampling sampling)
    : PixelTexture(bitmap.Width, bitmap.Height, TextureFormat::Rgba8, sampling)
{
    Update(0, 0, bitmap.Width, bitmap.Height,
           {reinterpret_cast<const std::uint8_t*>(bitmap.Pixels.data()), bitmap.Pixels.size() * 4});
}

PixelTexture::PixelTexture(int width, int height, TextureFormat format, Sampling sampling,
                           std::function<void(PutRectangle)> refill)
    : PixelTexture(width, height, format, sampling, true)
{
    _refill = std::move(refill);
}

// Its bytes go once the device has them, for the peak memory of the launch and ride (`tools/figures launch`, `drive`).
Ref<PixelTexture> PixelTexture::Read(const std::filesystem::path& file, Sampling sampling)
{
    const TextureFile header = TextureFile::ReadHeader(file);
    sampling.Mipmaps = header.Levels.size() > 1;
    Ref<PixelTexture> texture(
        std::shared_ptr<PixelTexture>(new PixelTexture(header.Width, header.Height, header.Format, sampling, false)));
    texture->_file = file;
    texture->_levelCount = static_cast<int>(header.Levels.size());
    // Its file gives the device's copy again, so it keeps no pixels of its own and its copy may go: for the peak memory
    // of the ride, `tools/figures drive`.
    PixelTexture* self = texture.Get();
    // The callback holds a plain pointer, because a Ref would keep the texture alive for as long
    // as it stays registered.
    texture->_resident = Residency::Register({.LetGo = [self] { return self->LetGo(); }});
    return texture;
}

bool PixelTexture::LetGo() const
{
    const bool held = static_cast<bool>(_texture);
    _texture.Reset();
    return held;
}

int PixelTexture::FinestLevelToStore() const
{
    // Clamped to the file's last level: level 12 asked of 9 levels gives 8.
    return _file.empty() ? 0 : std::min(_finestLevel, _levelCount - 1);
}

std::filesystem::path PixelTexture::DeviceFile() const
{
    // For Bc1 this needs a current device. Where that lacks the blocks, "wall.ktx" becomes
    // "wall.uncompressed.ktx".
    if (_format != TextureFormat::Bc1 || Device::Current()->SamplesBc1)
        return _file;
    return std::filesystem::path(_file).replace_extension(".uncompressed.ktx");
}

void PixelTexture::Prefetch() const
{
    // Without drawing, nothing would take what is read.
    if (_texture || _reading.valid() || _file.empty() || !Graphics::IsDrawing())
        return;
    // The path and level are copied here, so the worker touches no member of the texture. An error
    // while reading stays in the future until TakeRead throws it.
    auto read = std::make_shared<std::packaged_task<TextureFile()>>(
        [file = DeviceFile(), first = FinestLevelToStore()] { return TextureFile::Read(file, first); });
    _reading = read->get_future();
    // What was read goes to the device as soon as the main thread has it, unless a draw took it first.
    Workers::Run(
        [read] {
            (*read)();
            return true;
        },
        [self = WeakRef<const PixelTexture>(this)](bool) {
            // The texture may have died during the read, as the callback holds it weakly.
            const Ref<const PixelTexture> texture = self.Lock();
            if (!texture || !texture->_reading.valid())
                return;
            if (texture->_texture || !Device::Current())
                texture->_reading = {};
            else
            {
                // It counts as drawn now, so that it goes in its time if nothing draws it after all.
                texture->_resident.Drawn();
                texture->UploadFile(texture->TakeRead());
            }
        });
}

TextureFile PixelTexture::TakeRead() const
{
    if (!_reading.valid())
        return TextureFile::Read(DeviceFile(), FinestLevelToStore());
    // Moved out before get, which waits for the worker and may throw: _reading is then empty
    // either way, and the next attempt reads the file anew.
    std::future<TextureFile> reading = std::move(_reading);
    return reading.get();
}

void PixelTexture::Update(int x, int y, int width, int height, std::span<const std::uint8_t> pixels)
{
    if (!_file.empty())
        Fail("The texture '{}' comes from a file, whose pixels cannot be replaced", Name);
    if (width <= 0 || height <= 0)
        return;
    CheckFits(x, y, width, height, pixels.size());
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(Channels());
    if (_refill)
    {
        // With no device to take it, the next device's copy has it from the refill.
        if (!Device::Current())
            _needsRefill = true;
        else
            _unsent.push_back(
                {x, y, width, height, {pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes) * height}});
        return;
    }
    // The rectangle's rows are packed, but the texture's lie _width pixels apart: in Rgba8 and 8
    // wide, a rectangle at (2, 3) starts at byte (3 * 8 + 2) * 4 = 104.
    for (int row = 0; row < height; ++row)
        std::memcpy(
            &_pixels[(static_cast<std::size_t>(y + row) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) *
                     static_cast<std::size_t>(Channels())],
            pixels.data() + static_cast<std::size_t>(row) * rowBytes, rowBytes);
    // An end of 0 means that no row waits. Otherwise the range grows to cover both: rows 2 to 4
    // and then 6 to 7 give first 2 and end 8, and row 5 is sent again unchanged.
    _firstChangedRow = _endChangedRow == 0 ? y : std::min(_firstChangedRow, y);
    _endChangedRow = std::max(_endChangedRow, y + height);
}

void PixelTexture::CheckFits(int x, int y, int width, int height, std::size_t bytes) const
{
    // A right edge equal to the width still fits, as 12 + 4 in 16. Surplus bytes pass, missing
    // ones do not.
    if (x < 0 || y < 0 || x + width > _width || y + height > _height ||
        bytes < static_cast<std::size_t>(width) * static_cast<std::size_t>(Channels()) * static_cast<std::size_t>(height))
        Fail("{}x{} pixels at ({}, {}) do not fit the texture '{}'", width, height, x, y, Name);
}

void PixelTexture::CreateOnDevice(int width, int height, int levels, std::uint32_t stored) const
{
    glBindTexture(GL_TEXTURE_2D, _texture.Create(GpuName::Kind::Texture));
    // This storage has a fixed size and level count, so another finest level needs a new texture.
    // Its contents are undefined until they are filled.
    glTexStorage2D(GL_TEXTURE_2D, levels, stored, width, height);
    const GLint filter = _sampling.Smooth ? GL_LINEAR : GL_NEAREST;
    // Blending two mip levels doubles the cost of a sample in software.
    const GLint mipmapFilter = Device::Current()->IsSoftware ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _sampling.Mipmaps ? mipmapFilter : filter);
    for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, axis, _sampling.Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    // A new texture has no minimum level set, so Bind must find a difference and set it again.
    _appliedLimit = 0;
}

void PixelTexture::UploadFile(const TextureFile& file) const
{
    // The file may have been replaced since Read took its header, on which Width(), Height() and
    // the filters rest.
    if (file.Width != _width || file.Height != _height || (file.Levels.size() > 1) != _sampling.Mipmaps)
        Fail("The texture '{}' is no longer {}x{} with the same mip levels", _file.string(), _width, _height);
    // The device keeps the finest level asked for and those below it; a device without the blocks gets their pixels.
    _finestOnDevice = std::max(FinestLevelToStore(), file.FirstRead);
    // Level _finestOnDevice of the picture becomes level 0 of the copy: 1024x1024 with 11 levels,
    // stored from level 2, gives 9 levels that start at 256x256. If a prefetch began at a coarser
    // level than is wanted now, the copy starts there, and the next Bind sees the mismatch and
    // makes it anew.
    const std::span levels = std::span(file.Levels).subspan(static_cast<std::size_t>(_finestOnDevice));
    // Taken from the file just read, as the uncompressed file for a Bc1 texture need not match
    // _format.
    const DeviceFormat device = FormatOf(file.Format);
    CreateOnDevice(levels.front().Width, levels.front().Height, static_cast<int>(levels.size()), device.Stored);
    for (std::size_t index = 0; index < levels.size(); ++index)
    {
        const TextureFile::Level& level = levels[index];
        const GLint at = static_cast<GLint>(index);
        if (device.Given == 0)
            glCompressedTexSubImage2D(GL_TEXTURE_2D, at, 0, 0, level.Width, level.Height, device.Stored,
                                      static_cast<GLsizei>(level.Size), file.Pixels(level).data());
        else
            glTexSubImage2D(GL_TEXTURE_2D, at, 0, 0, level.Width, level.Height, device.Given, device.Type,
                            file.Pixels(level).data());
    }
    // The file's bytes leave the heap as they came.
    Residency::TrimSoon();
}

// The first copy gets zeros here, and its rectangles wait in _unsent for SendChanges. A later copy
// finds _needsRefill set and gets them from _refill, since those already sent are no longer in
// memory. Update sets the flag too, when it drops a rectangle for want of a device.
void PixelTexture::Fill() const
{
    // Some devices start with whatever their memory held, and a smooth sample at the edge of a rectangle reads beyond it.
    const GLenum given = FormatOf(_format).Given;
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) *
                                          static_cast<std::size_t>(Channels()));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _width, _height, given, GL_UNSIGNED_BYTE, zeros.data());
    // What waits was meant for this copy, unless an earlier one took rectangles that it lacks.
    if (std::exchange(_needsRefill, true))
    {
        // Swapping with an empty vector frees the memory, which clear() would keep.
        std::vector<Unsent>().swap(_unsent);
        _refill([&](int x, int y, int width, int height, std::span<const std::uint8_t> pixels) {
            if (width <= 0 || height <= 0)
                return;
            CheckFits(x, y, width, height, pixels.size());
            glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, given, GL_UNSIGNED_BYTE, pixels.data());
        });
    }
    if (_sampling.Mipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
}

void PixelTexture::SendChanges() const
{
    const DeviceFormat device = FormatOf(_format);
    bool changed = false;
    // The exchange marks the rows as sent. They go at full width, so that they lie in one piece in
    // _pixels.
    if (const int first = _firstChangedRow, end = std::exchange(_endChangedRow, 0); end > 0)
    {
        const std::size_t rowBytes = static_cast<std::size_t>(_width) * static_cast<std::size_t>(Channels());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, _width, end - first, device.Given, device.Type,
                        _pixels.data() + static_cast<std::size_t>(first) * rowBytes);
        changed = true;
    }
    // In the order of the Update calls, so that where two rectangles overlap the later one stays.
    for (const Unsent& unsent : _unsent)
        glTexSubImage2D(GL_TEXTURE_2D, 0, unsent.X, unsent.Y, unsent.Width, unsent.Height, device.Given, device.Type,
                        unsent.Rows.data());
    changed |= !_unsent.empty();
    std::vector<Unsent>().swap(_unsent);
    // A texture from a file has no changes here, so the levels it came with are kept.
    if (changed && _sampling.Mipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
}

void PixelTexture::Bind() const
{
    _resident.Drawn();
    // A copy made for another level is made anew; one that is not drawn keeps its level until it goes.
    if (_texture && FinestLevelToStore() != _finestOnDevice)
        LetGo();
    if (_texture)
        glBindTexture(GL_TEXTURE_2D, _texture.Get());
    else if (!_file.empty())
        UploadFile(TakeRead());
    else
    {
        const int levels = _sampling.Mipmaps ? TextureFile::FullLevelCount(_width, _height) : 1;
        CreateOnDevice(_width, _height, levels, FormatOf(_format).Stored);
        // Without a refill, all rows are marked as changed, and SendChanges below uploads the
        // whole of _pixels into the new copy.
        if (_refill)
            Fill();
        else
            _firstChangedRow = 0, _endChangedRow = _height;
    }
    SendChanges();

    if (_sampling.Mipmaps && std::min(_width, _height) >= SmallestLimitedSide)
    {
        // TextureLimit counts levels of the picture, GL those of the copy: with a limit of 2, a
        // copy that begins at level 1 gets a minimum of 1, and one that begins at level 3 gets 0.
        const int limit = std::max(Quality::Current().TextureLimit - _finestOnDevice, 0);
        if (std::exchange(_appliedLimit, limit) != limit)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, limit);
    }
}
}
