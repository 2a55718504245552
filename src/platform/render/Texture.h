#pragma once

#include "platform/base/Enum.h"
#include "platform/base/FunctionRef.h"
#include "platform/base/Reflection.h"
#include "platform/render/GpuName.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Autoryn
{
struct Bitmap;
class PngRows;

/// How the device stores a texture's pixels. Rgb8 reads alpha as 1; Rgb565 keeps 5, 6 and 5 bits of each. Bc1 is RGB in
/// 4 bits a pixel: each block of 4 x 4 has two colours of 5, 6 and 5 bits, and for each pixel one of four steps from the
/// one to the other. It suits smooth pictures, comes only from a file, and has no mipmaps.
AUTORYN_ENUM(TextureFormat, Rgba8, R8, Rgb8, Rgb565, Bc1);

struct Sampling
{
    bool Smooth = true;
    bool Repeat = false;
    bool Mipmaps = false;
};

/// A PNG's own settings, from the optional "NAME.texture.json" beside it. By default a file with an alpha channel is Rgba8 and
/// one without it Rgb8, and both have mipmaps.
struct TextureImport : virtual Object
{
    AUTORYN_REFLECTED(TextureImport);

    std::optional<TextureFormat> Format; // Stored so; a file's values that the format cannot hold are rounded
    bool Mipmaps = true;                 // False for a texture that is only ever sampled at its full size
};

/// What a shader can sample. It reaches the graphics device when it is first drawn, so it works without one.
class Texture : public virtual Object
{
public:
    /// A PNG under the content folder, with mipmaps unless its settings leave them out; shared between callers. Throws an
    /// error that names the file.
    static Ref<Texture> Load(std::string_view path);

    int Width() const { return _width; }
    int Height() const { return _height; }

    /// Binds it to the active texture unit, uploading what has changed. For the renderer.
    virtual void Bind() const = 0;
    /// Starts reading, on a worker, what its first draw will need, for a texture that is about to be drawn: the read pixels
    /// are held until then. Does nothing while nothing is drawn.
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
    /// For a texture from a file with mipmaps that is never drawn larger than its level `level` would fill: the device
    /// keeps that level and those below it, and none above, which it would not sample. A device's copy made for another
    /// level is made anew when it is next drawn. 0, the default, keeps them all.
    virtual void SetFinestLevel(int level) { (void)level; }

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
    /// All zero at first. Not in Bc1.
    PixelTexture(int width, int height, TextureFormat format = TextureFormat::Rgba8, Sampling sampling = {});
    explicit PixelTexture(const Bitmap& bitmap, Sampling sampling = {});
    /// Hands the device a rectangle of tightly packed rows.
    using PutRectangle = FunctionRef<void(int x, int y, int width, int height, std::span<const std::uint8_t> pixels)>;
    /// Its pixels live on the device alone: all zero at first, and each rectangle replaced is held only until the next
    /// Bind sends it. A device that takes it anew, as the window of another launch, starts from zero and gets every
    /// rectangle again from `refill`. Not in Bc1.
    PixelTexture(int width, int height, TextureFormat format, Sampling sampling, std::function<void(PutRectangle)> refill);
    ~PixelTexture() override;
    PixelTexture(const PixelTexture&) = delete;
    PixelTexture& operator=(const PixelTexture&) = delete;
    /// A PNG. Its pixels are read when it is first drawn and freed once the device has them; they are read again when
    /// another device needs them or a rectangle is replaced. Throws an error that names the file when it is missing or is
    /// not an image, or asks for mipmaps in Bc1; damage further in is logged when it is drawn.
    static Ref<PixelTexture> Read(const std::filesystem::path& file, const TextureImport& import, Sampling sampling);

    /// Replaces a rectangle with tightly packed rows. Not in Bc1.
    void Update(int x, int y, int width, int height, std::span<const std::uint8_t> pixels);
    TextureFormat Format() const { return _format; }
    /// Whether memory holds its pixels: one from a file holds them only while they go to the device, from a prefetch until
    /// then, or once it is changed; one on the device alone, the rectangles that have not gone yet.
    bool HoldsPixels() const { return _pixels != nullptr || _prefetched.valid() || !_unsent.empty(); }
    /// Whether the device of the open window holds its pixels.
    bool IsOnDevice() const { return static_cast<bool>(_texture); }

    void Bind() const override;
    void Prefetch() const override;
    void SetIdleFramesKept(int frames) override;
    bool LetGoIfUndrawn(int frames) const override;
    bool WasLetGo() const override { return _wasLetGo && !_texture; }
    void SetFinestLevel(int level) override;
    /// The first level of the picture that the device's copy holds, as its own first; 0 without a copy.
    int FinestLevelOnDevice() const { return _texture ? _finestOnDevice : 0; }
    /// Lets go of the device's copies of the textures that have been idle for longer than they keep them, and trims the heap
    /// a few frames after a texture has left the device or come to it from its file. Once a frame.
    static void LetIdleCopiesGo();

private:
    using Pixels = std::unique_ptr<std::uint8_t[], void (*)(void*)>;
    /// A rectangle of a texture on the device alone, on its way there.
    struct Unsent
    {
        int X, Y, Width, Height;
        std::vector<std::uint8_t> Rows;
    };
    /// What a worker read, or why it could not: the error is thrown again on the thread that takes it.
    struct ReadAhead
    {
        Pixels Read;
        std::string Error;
    };

    PixelTexture(int width, int height, TextureFormat format, Sampling sampling, Pixels pixels);
    /// Of a pixel read from the file: 3 for each RGB format.
    int Channels() const;
    /// Of the first so many rows, in the layout that memory holds and the device takes: the file's pixels, or in Bc1 the
    /// blocks that cover them.
    std::size_t Bytes(int rows) const;
    /// Whether the device has a copy that the file can give again.
    bool CanLetGo() const;
    /// The first level that a copy made now would hold: the one asked for, for a picture that its file gives whole.
    int FinestLevelToStore() const;
    /// Puts it among the textures that LetIdleCopiesGo looks at, when it may let its copy go.
    void Watch() const;
    PngRows OpenFile() const;
    /// What a prefetch read, waiting for it; none when there was none.
    Pixels TakePrefetched() const;
    void ReadAgain() const;
    void Upload() const;
    /// For a texture on the device alone, into a device's copy that was just made: zeros, and then what it must hold.
    void Fill() const;
    void CheckFits(int x, int y, int width, int height, std::size_t bytes) const;

    TextureFormat _format;
    Sampling _sampling;
    std::filesystem::path _file; // Empty for pixels that only memory has
    mutable Pixels _pixels;
    std::function<void(PutRectangle)> _refill; // Only for one on the device alone
    mutable std::vector<Unsent> _unsent;
    mutable bool _needsRefill = false; // A device had its rectangles before, or one came while there was none
    mutable std::future<ReadAhead> _prefetched;
    mutable GpuName _texture;
    mutable int _firstChangedRow = 0;
    mutable int _endChangedRow = 0;
    mutable int _appliedLimit = 0;
    int _finestLevel = 0;
    mutable int _finestOnDevice = 0;
    int _idleFramesKept = 0;        // 0 keeps the device's copy
    mutable int _idleFrames = 0;    // Frames drawn without it since it was last bound; -1 until the frame that bound it ends
    mutable long _boundInFrame = 0; // The drawn frame, counted by LetIdleCopiesGo, that bound it last
    mutable bool _wasLetGo = false;
};
}
