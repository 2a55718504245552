#pragma once

#include "platform/base/FunctionRef.h"
#include "platform/base/Reflection.h"
#include "platform/base/Residency.h"
#include "platform/io/TextureFile.h"
#include "platform/render/GpuName.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <span>
#include <string>
#include <vector>

namespace Autoryn
{
struct Bitmap;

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
    /// A texture file under the content folder, as the baker writes it; shared between callers. Throws an error that names
    /// the file.
    static Ref<Texture> Load(std::string_view path);

    int Width() const { return _width; }
    int Height() const { return _height; }

    /// Binds it to the active texture unit, uploading what has changed. For the renderer.
    virtual void Bind() const = 0;
    /// Whether the next Bind changes what the device samples: it has pixels that the device lacks.
    virtual bool WaitsForDevice() const { return false; }
    /// Starts reading, on a worker, what its first draw will need, for a texture that is about to be drawn: it is uploaded
    /// on the main thread once it has been read. Does nothing while nothing is drawn.
    virtual void Prefetch() const {}
    /// For a texture from a file: once it has not been drawn for that many frames, the device's copy goes, and the file
    /// is read again when it is drawn next. 0, the default, keeps the copy while the texture lives. May be changed at any
    /// time, counting the frames already idle.
    virtual void SetIdleFramesKept(int frames) { (void)frames; }
    /// For a texture from a file that the last `frames` frames did not draw: its device's copy goes now, and the file is
    /// read again when it is drawn next. Returns whether it went.
    virtual bool LetGoIfUndrawn(int frames) const
    {
        (void)frames;
        return false;
    }
    /// Whether the device's copy went for want of drawing, and has not come back: a Prefetch brings it back ahead of its
    /// next draw.
    virtual bool WasLetGo() const { return false; }
    /// True when v = 0 is the bottom row of the picture, as in a render texture. DrawFlat allows for it by itself.
    virtual bool IsBottomUp() const { return false; }
    /// For a texture from a file with mip levels that is never drawn larger than its level `level` would fill: the device
    /// keeps that level and those below it, and none above, which it would not sample. A device's copy made for another
    /// level is made anew when it is next drawn. 0, the default, keeps them all.
    virtual void SetFinestLevel(int level) { (void)level; }

    std::string Name;

protected:
    Texture(int width, int height);

    int _width;
    int _height;
};

/// A texture whose pixels come from memory or from a file; v = 0 is its first row.
class PixelTexture final : public Texture
{
public:
    /// All zero at first, in Rgba8, R8 or Rgb8.
    PixelTexture(int width, int height, TextureFormat format = TextureFormat::Rgba8, Sampling sampling = {});
    explicit PixelTexture(const Bitmap& bitmap, Sampling sampling = {});
    /// Hands the device a rectangle of tightly packed rows.
    using PutRectangle = FunctionRef<void(int x, int y, int width, int height, std::span<const std::uint8_t> pixels)>;
    /// Its pixels live on the device alone: all zero at first, and each rectangle replaced is held only until the next
    /// Bind sends it. A device that takes it anew, as the window of another launch, starts from zero and gets every
    /// rectangle again from `refill`. In Rgba8, R8 or Rgb8.
    PixelTexture(int width, int height, TextureFormat format, Sampling sampling, std::function<void(PutRectangle)> refill);
    PixelTexture(const PixelTexture&) = delete;
    PixelTexture& operator=(const PixelTexture&) = delete;
    /// A texture file, with mipmaps when it has mip levels. Its header is read now, and the rest, from the finest level
    /// that the device keeps, when it is first drawn or prefetched; it is freed once the device has it, and read again when
    /// another device needs it. Throws an error that names the file when it is missing or is not a texture; damage further in is
    /// thrown when it is drawn.
    static Ref<PixelTexture> Read(const std::filesystem::path& file, Sampling sampling);

    /// Replaces a rectangle with tightly packed rows. Not for a texture from a file.
    void Update(int x, int y, int width, int height, std::span<const std::uint8_t> pixels);
    TextureFormat Format() const { return _format; }
    /// Whether memory holds its pixels: one from a file holds them only while they are read ahead of the device; one from
    /// memory always; one on the device alone, the rectangles that have not gone yet.
    bool HoldsPixels() const { return !_pixels.empty() || _reading.valid() || !_unsent.empty(); }
    /// Whether the device of the open window holds its pixels.
    bool IsOnDevice() const { return static_cast<bool>(_texture); }

    void Bind() const override;
    bool WaitsForDevice() const override { return !_texture || _endChangedRow > 0 || !_unsent.empty(); }
    void Prefetch() const override;
    void SetIdleFramesKept(int frames) override { _resident.Keep(frames); }
    bool LetGoIfUndrawn(int frames) const override { return _resident.LetGoIfUndrawn(frames); }
    bool WasLetGo() const override { return _resident.WasLetGo() && !_texture; }
    void SetFinestLevel(int level) override { _finestLevel = std::max(level, 0); }
    /// The first level of the picture that the device's copy holds, as its own first; 0 without a copy.
    int FinestLevelOnDevice() const { return _texture ? _finestOnDevice : 0; }

private:
    /// A rectangle of a texture on the device alone, on its way there.
    struct Unsent
    {
        int X, Y, Width, Height;
        std::vector<std::uint8_t> Rows;
    };

    PixelTexture(int width, int height, TextureFormat format, Sampling sampling, bool inMemory);
    /// Bytes of a pixel in memory.
    int Channels() const { return _format == TextureFormat::R8 ? 1 : _format == TextureFormat::Rgb8 ? 3 : 4; }
    /// The file that this device takes: in Bc1, its uncompressed form where the device cannot sample the blocks.
    std::filesystem::path DeviceFile() const;
    /// What the last prefetch read, waiting for it, or else the file read now.
    TextureFile TakeRead() const;
    /// The first level that a copy made now would hold: the one asked for, for a picture from a file.
    int FinestLevelToStore() const;
    /// Makes the device's copy with room for that many levels, and binds it.
    void CreateOnDevice(int width, int height, int levels, std::uint32_t stored) const;
    void UploadFile(const TextureFile& file) const;
    /// For a texture on the device alone, into a device's copy that was just made: zeros, and then what it must hold.
    void Fill() const;
    void SendChanges() const;
    /// Lets go of the device's copy of a texture from a file; returns whether there was one.
    bool LetGo() const;
    void CheckFits(int x, int y, int width, int height, std::size_t bytes) const;

    TextureFormat _format;
    Sampling _sampling;
    std::filesystem::path _file;               // Empty for pixels that only memory has
    std::vector<std::uint8_t> _pixels;         // Only for pixels that only memory has
    std::function<void(PutRectangle)> _refill; // Only for one on the device alone
    mutable std::vector<Unsent> _unsent;
    mutable bool _needsRefill = false; // A device had its rectangles before, or one came while there was none
    mutable std::future<TextureFile> _reading;
    mutable GpuName _texture;
    mutable int _firstChangedRow = 0;
    mutable int _endChangedRow = 0;
    mutable int _appliedLimit = 0;
    int _levelCount = 1; // In the file
    int _finestLevel = 0;
    mutable int _finestOnDevice = 0;
    mutable Residency::Handle _resident; // Only for one from a file, whose copy can be made again
};
}
