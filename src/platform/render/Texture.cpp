#include "platform/render/Texture.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/base/MainThread.h"
#include "platform/base/Residency.h"
#include "platform/io/PngBands.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Graphics.h"
#include "platform/render/Quality.h"
#include "platform/render/detail/Bc1.h"
#include "platform/render/detail/Device.h"
#include "platform/render/detail/Mipmaps.h"
#include "platform/render/detail/PngRows.h"
#include "platform/scene/Resources.h"

#include <GLES2/gl2ext.h>
#include <array>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stop_token>
#include <sys/mman.h>
#include <thread>

namespace Autoryn
{
namespace
{
constexpr int SmallestLimitedSide = 256;
constexpr std::size_t UploadBandBytes = 1 << 20;
constexpr std::size_t ZeroBandBytes = 256 << 10;
constexpr int FramesBeforeTrim = 8;

const ResourceLoader PngLoader(typeid(Texture), {".png"}, [](const ResourceRequest& request) -> Ref<Object> {
    const Ref<TextureImport> found = Resources::Load<TextureImport>(request.Path + ".texture");
    const TextureImport& import = found ? *found : TextureImport();
    Ref<Texture> texture = PixelTexture::Read(request.File, import, Sampling{.Repeat = true, .Mipmaps = import.Mipmaps});
    texture->Name = request.File.stem().string();
    return texture;
});

struct DeviceFormat
{
    GLenum Stored;
    GLenum Given;
};

DeviceFormat FormatOf(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::R8: return {GL_R8, GL_RED};
    case TextureFormat::Rgb8: return {GL_RGB8, GL_RGB};
    case TextureFormat::Rgb565: return {GL_RGB565, GL_RGB};
    // A device that cannot sample the blocks gets their pixels.
    case TextureFormat::Bc1:
        return Device::Current()->SamplesBc1 ? DeviceFormat{GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_RGB}
                                             : DeviceFormat{GL_RGB565, GL_RGB};
    default: return {GL_RGBA8, GL_RGBA};
    }
}

/// Reads a file's next rows in the layout that memory holds: as they are, or in Bc1 encoded 4 rows at a time, so that
/// no more of its pixels than those are ever held. The count is a multiple of 4 unless it reaches the last row.
void ReadRows(PngRows& file, TextureFormat format, std::uint8_t* out, int count)
{
    if (format != TextureFormat::Bc1)
        return file.Read(out, count);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(file.Width()) * 3 * Bc1::BlockSide);
    for (int row = 0; row < count; row += Bc1::BlockSide)
    {
        const int taken = std::min(Bc1::BlockSide, count - row);
        file.Read(rows.data(), taken);
        Bc1::Encode(rows.data(), file.Width(), taken, out);
        out += Bc1::Bytes(file.Width(), taken);
    }
}

/// Gives the bound texture rows of a level in memory's layout, but for rows stored in 5, 6 and 5 bits, which go in that
/// layout: a software device would turn each pixel into it, and takes long to.
void SendRows(GLenum stored, GLenum given, int level, int x, int y, int width, int rows, const std::uint8_t* pixels)
{
    if (stored != GL_RGB565 || given != GL_RGB)
    {
        glTexSubImage2D(GL_TEXTURE_2D, level, x, y, width, rows, given, GL_UNSIGNED_BYTE, pixels);
        return;
    }
    constexpr std::size_t SliceBytes = 64 << 10;
    const int sliceRows = std::clamp(static_cast<int>(SliceBytes / (static_cast<std::size_t>(width) * 2)), 1, rows);
    std::vector<std::uint16_t> packed(static_cast<std::size_t>(width) * static_cast<std::size_t>(sliceRows));
    // To the nearest level, as the device would.
    const auto level5 = [](std::uint8_t value) { return static_cast<std::uint16_t>((value * 31 + 127) / 255); };
    const auto level6 = [](std::uint8_t value) { return static_cast<std::uint16_t>((value * 63 + 127) / 255); };
    for (int done = 0; done < rows; done += sliceRows)
    {
        const int slice = std::min(sliceRows, rows - done);
        const std::uint8_t* from = pixels + static_cast<std::size_t>(done) * static_cast<std::size_t>(width) * 3;
        for (std::size_t i = 0; i < static_cast<std::size_t>(width) * static_cast<std::size_t>(slice); ++i, from += 3)
            packed[i] = static_cast<std::uint16_t>(level5(from[0]) << 11 | level6(from[1]) << 5 | level5(from[2]));
        glTexSubImage2D(GL_TEXTURE_2D, level, x, y + done, width, slice, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, packed.data());
    }
}

/// Gives the bound texture's device rows that start at a row, in the layout of ReadRows.
void Send(TextureFormat format, int width, int row, int rows, const std::uint8_t* pixels)
{
    const DeviceFormat stored = FormatOf(format);
    if (format != TextureFormat::Bc1)
        SendRows(stored.Stored, stored.Given, 0, 0, row, width, rows, pixels);
    else if (stored.Stored == GL_COMPRESSED_RGB_S3TC_DXT1_EXT)
        glCompressedTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, width, rows, stored.Stored,
                                  static_cast<GLsizei>(Bc1::Bytes(width, rows)), pixels);
    else
    {
        constexpr int SliceRows = 16 * Bc1::BlockSide;
        std::vector<std::uint8_t> decoded(static_cast<std::size_t>(width) * 3 * std::min(SliceRows, rows));
        for (int done = 0; done < rows; done += SliceRows)
        {
            const int slice = std::min(SliceRows, rows - done);
            Bc1::Decode(pixels + Bc1::Bytes(width, done), width, slice, decoded.data());
            SendRows(stored.Stored, GL_RGB, 0, 0, row + done, width, slice, decoded.data());
        }
    }
}

void NoPixels(void*) {}

/// The textures on the device that may let their copy go when idle.
Global<std::vector<const PixelTexture*>> idleWatched;
/// The frames drawn so far, ended by LetIdleCopiesGo.
Global<long> framesDrawn;
/// Drawn frames until the heap is trimmed; 0 while no trim is due.
Global<int> framesToTrim;

/// The device keeps large pictures on the heap, whose freed pages stay with the process until they are trimmed. A picture
/// that leaves the device is freed only once the device has finished the frames that drew it, and one that has gone to it
/// leaves the buffers that it went through: a trim some frames later gives both back.
void TrimSoon()
{
    *framesToTrim = FramesBeforeTrim;
}

/// Reads a file's bands on a thread of its own, one ahead of the device that takes them.
class BandReader
{
public:
    BandReader(PngRows rows, std::size_t rowBytes, int bandRows)
        : _rows(std::move(rows)), _bandRows(bandRows),
          _bands{std::vector<std::uint8_t>(rowBytes * static_cast<std::size_t>(std::min(bandRows, _rows.Height()))),
                 std::vector<std::uint8_t>(rowBytes * static_cast<std::size_t>(std::min(bandRows, _rows.Height())))},
          _thread([this](std::stop_token stop) { Run(stop); })
    {
    }

    BandReader(const BandReader&) = delete;
    BandReader& operator=(const BandReader&) = delete;

    ~BandReader()
    {
        _thread.request_stop();
        _changed.notify_all();
    }

    /// The next band, which stays valid until the next call. Throws what reading it threw.
    const std::uint8_t* Next()
    {
        std::unique_lock lock(_mutex);
        if (_taken > 0)
            ++_given; // The band before is back
        _changed.notify_all();
        _changed.wait(lock, [this] { return _read > _taken || _error; });
        if (_read <= _taken)
            std::rethrow_exception(_error);
        return _bands[_taken++ % 2].data();
    }

private:
    void Run(std::stop_token stop)
    {
        try
        {
            for (int band = 0, row = 0; row < _rows.Height(); ++band, row += _bandRows)
            {
                {
                    std::unique_lock lock(_mutex);
                    if (!_changed.wait(lock, stop, [&] { return band - _given < 2; }))
                        return;
                }
                _rows.Read(_bands[band % 2].data(), std::min(_bandRows, _rows.Height() - row));
                const std::scoped_lock lock(_mutex);
                ++_read;
                _changed.notify_all();
            }
        }
        catch (...)
        {
            const std::scoped_lock lock(_mutex);
            _error = std::current_exception();
            _changed.notify_all();
        }
    }

    PngRows _rows;
    int _bandRows;
    std::array<std::vector<std::uint8_t>, 2> _bands;
    std::mutex _mutex;
    std::condition_variable_any _changed;
    int _read = 0;  // Bands filled
    int _taken = 0; // Bands handed to the device
    int _given = 0; // Bands handed back, whose buffer may be filled again
    std::exception_ptr _error;
    std::jthread _thread; // Last, so that it stops before the rest goes
};

/// The threads that read one picture's bands: one for each core, up to eight.
int ReadingThreads()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

/// Reads the bands of a file that has them on several threads at once, in the layout that memory holds, a few bands ahead
/// of the device that takes them in turn.
class ParallelBandReader
{
public:
    ParallelBandReader(PngBands bands, TextureFormat format)
        : _bands(std::move(bands)), _format(format), _bandBytes(BandBytes(0)), _threadCount(ReadingThreads()),
          _slots(std::min(_threadCount + 2, _bands.Count())), _memory(_bandBytes * static_cast<std::size_t>(_slots)),
          _readyBands(static_cast<std::size_t>(_slots), -1)
    {
        for (int thread = 0; thread < std::min(_threadCount, _bands.Count()); ++thread)
            _threads.emplace_back([this](std::stop_token stop) { Run(stop); });
    }

    ParallelBandReader(const ParallelBandReader&) = delete;
    ParallelBandReader& operator=(const ParallelBandReader&) = delete;

    ~ParallelBandReader()
    {
        for (std::jthread& thread : _threads)
            thread.request_stop();
        _changed.notify_all();
    }

    /// What a band takes in memory's layout.
    std::size_t BandBytes(int band) const
    {
        const int rows = std::min(_bands.BandRows(), _bands.Height() - band * _bands.BandRows());
        return _format == TextureFormat::Bc1 ? Bc1::Bytes(_bands.Width(), rows)
                                             : static_cast<std::size_t>(_bands.Width()) *
                                                   static_cast<std::size_t>(_bands.Channels()) * static_cast<std::size_t>(rows);
    }

    /// The next band, which stays valid until the next call. Throws what reading any band threw.
    const std::uint8_t* Next()
    {
        std::unique_lock lock(_mutex);
        _released = _taken; // The band before is back
        _changed.notify_all();
        const int slot = _taken % _slots;
        _changed.wait(lock, [&] { return _readyBands[static_cast<std::size_t>(slot)] == _taken || _error; });
        if (_error)
            std::rethrow_exception(_error);
        ++_taken;
        return _memory.data() + _bandBytes * static_cast<std::size_t>(slot);
    }

private:
    void Run(std::stop_token stop)
    {
        std::vector<std::uint8_t> rows;
        if (_format == TextureFormat::Bc1)
            rows.resize(static_cast<std::size_t>(_bands.Width()) * 3 * static_cast<std::size_t>(_bands.BandRows()));
        try
        {
            for (;;)
            {
                int band = 0;
                {
                    std::unique_lock lock(_mutex);
                    if (!_changed.wait(lock, stop, [&] { return _next < _bands.Count() && _next < _released + _slots; }))
                        return;
                    band = _next++;
                }
                const int slot = band % _slots;
                std::uint8_t* out = _memory.data() + _bandBytes * static_cast<std::size_t>(slot);
                if (rows.empty())
                    _bands.Unpack(band, out);
                else
                {
                    _bands.Unpack(band, rows.data());
                    Bc1::Encode(rows.data(), _bands.Width(),
                                std::min(_bands.BandRows(), _bands.Height() - band * _bands.BandRows()), out);
                }
                const std::scoped_lock lock(_mutex);
                _readyBands[static_cast<std::size_t>(slot)] = band;
                _changed.notify_all();
            }
        }
        catch (...)
        {
            const std::scoped_lock lock(_mutex);
            if (!_error)
                _error = std::current_exception();
            _changed.notify_all();
        }
    }

    PngBands _bands;
    TextureFormat _format;
    std::size_t _bandBytes;
    int _threadCount;
    int _slots;
    std::vector<std::uint8_t> _memory; // A band's room in each slot
    std::vector<int> _readyBands;      // The band that each slot holds, once it is read
    std::mutex _mutex;
    std::condition_variable_any _changed;
    int _next = 0;     // Bands given to a thread to read
    int _taken = 0;    // Bands handed to the device
    int _released = 0; // Bands handed back, whose slot may be filled again
    std::exception_ptr _error;
    std::vector<std::jthread> _threads; // Last, so that they stop before the rest goes
};

/// The bands of a file, when they can be read into a texture of that size, format and channels in bands of their own.
std::optional<PngBands> OpenBands(const std::filesystem::path& file, TextureFormat format, int channels, int width, int height)
{
    std::optional<PngBands> bands = PngBands::Open(file, channels);
    if (bands && bands->Count() > 1 && bands->Width() == width && bands->Height() == height &&
        (format != TextureFormat::Bc1 || bands->BandRows() % Bc1::BlockSide == 0))
        return bands;
    return std::nullopt;
}

/// Reads a whole file in memory's layout, on several threads when it has bands, and a few rows at a time when not.
void ReadWhole(const std::filesystem::path& file, TextureFormat format, int channels, int width, int height, std::uint8_t* out)
{
    if (const std::optional<PngBands> bands = OpenBands(file, format, channels, width, height))
    {
        // Each thread unpacks whole bands into their place.
        std::atomic<int> next = 0;
        std::exception_ptr error;
        std::mutex errorLock;
        const auto unpack = [&] {
            std::vector<std::uint8_t> rows;
            if (format == TextureFormat::Bc1)
                rows.resize(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(bands->BandRows()));
            try
            {
                for (int band = next++; band < bands->Count(); band = next++)
                {
                    const int first = band * bands->BandRows();
                    if (rows.empty())
                        bands->Unpack(band, out + static_cast<std::size_t>(first) * static_cast<std::size_t>(width) *
                                                      static_cast<std::size_t>(channels));
                    else
                    {
                        bands->Unpack(band, rows.data());
                        Bc1::Encode(rows.data(), width, std::min(bands->BandRows(), height - first),
                                    out + Bc1::Bytes(width, first));
                    }
                }
            }
            catch (...)
            {
                const std::scoped_lock lock(errorLock);
                error = std::current_exception();
            }
        };
        {
            std::vector<std::jthread> threads;
            const int count = std::min(ReadingThreads(), bands->Count());
            for (int thread = 1; thread < count; ++thread)
                threads.emplace_back(unpack);
            unpack();
        }
        if (error)
            std::rethrow_exception(error);
        return;
    }
    PngRows rows(file, channels);
    if (rows.Width() != width || rows.Height() != height)
        Fail("The image '{}' is no longer {}x{}", file.string(), width, height);
    ReadRows(rows, format, out, height);
}

// A whole picture read ahead of its upload is mapped by itself, so that freeing it gives the memory back at once instead of
// leaving a hole in the heap.
constexpr std::size_t MappedHeader = 64;

void Unmap(void* pixels)
{
    if (!pixels)
        return;
    std::uint8_t* start = static_cast<std::uint8_t*>(pixels) - MappedHeader;
    std::size_t size = 0;
    std::memcpy(&size, start, sizeof size);
    munmap(start, size);
}

std::uint8_t* Map(std::size_t size)
{
    size += MappedHeader;
    void* start = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        throw std::bad_alloc();
    std::memcpy(start, &size, sizeof size);
    return static_cast<std::uint8_t*>(start) + MappedHeader;
}
}

AUTORYN_DESCRIBE(TextureImport)
{
    type.Field("Format", &TextureImport::Format).Field("Mipmaps", &TextureImport::Mipmaps);
}

Texture::Texture(int width, int height) : _width(std::max(width, 1)), _height(std::max(height, 1)) {}

Ref<Texture> Texture::Load(std::string_view path)
{
    if (path.ends_with(".png"))
        path.remove_suffix(4);
    return Resources::Require<Texture>(path);
}

PixelTexture::PixelTexture(int width, int height, TextureFormat format, Sampling sampling)
    : PixelTexture(width, height, format, sampling, Pixels(nullptr, NoPixels))
{
    if (format == TextureFormat::Bc1)
        Fail("Only a file can give a texture in {}", format);
    const std::size_t size = Bytes(_height);
    _pixels = Pixels(static_cast<std::uint8_t*>(std::calloc(size, 1)), std::free);
    if (!_pixels)
        throw std::bad_alloc();
}

PixelTexture::PixelTexture(int width, int height, TextureFormat format, Sampling sampling,
                           std::function<void(PutRectangle)> refill)
    : PixelTexture(width, height, format, sampling, Pixels(nullptr, NoPixels))
{
    if (format == TextureFormat::Bc1)
        Fail("Only a file can give a texture in {}", format);
    _refill = std::move(refill);
}

PixelTexture::PixelTexture(const Bitmap& bitmap, Sampling sampling)
    : PixelTexture(bitmap.Width, bitmap.Height, TextureFormat::Rgba8, sampling)
{
    Update(0, 0, bitmap.Width, bitmap.Height,
           {reinterpret_cast<const std::uint8_t*>(bitmap.Pixels.data()), bitmap.Pixels.size() * 4});
}

PixelTexture::PixelTexture(int width, int height, TextureFormat format, Sampling sampling, Pixels pixels)
    : Texture(width, height), _format(format), _sampling(sampling), _pixels(std::move(pixels))
{
}

Ref<PixelTexture> PixelTexture::Read(const std::filesystem::path& file, const TextureImport& import, Sampling sampling)
{
    const PngRows header(file, 4);
    const TextureFormat format = import.Format ? *import.Format : header.HasAlpha() ? TextureFormat::Rgba8 : TextureFormat::Rgb8;
    if (format == TextureFormat::Bc1 && sampling.Mipmaps)
        Fail("The image '{}' asks for mipmaps in {}, which has none", file.string(), format);
    Ref<PixelTexture> texture(std::shared_ptr<PixelTexture>(
        new PixelTexture(header.Width(), header.Height(), format, sampling, Pixels(nullptr, NoPixels))));
    texture->_file = file;
    return texture;
}

PixelTexture::~PixelTexture()
{
    if (std::vector<const PixelTexture*>* watched = idleWatched.IfCreated())
        std::erase(*watched, this);
}

void PixelTexture::SetIdleFramesKept(int frames)
{
    _idleFramesKept = std::max(frames, 0);
    Watch();
}

void PixelTexture::Watch() const
{
    if (_idleFramesKept > 0 && CanLetGo() && std::ranges::find(*idleWatched, this) == idleWatched->end())
        idleWatched->push_back(this);
}

void PixelTexture::LetIdleCopiesGo()
{
    ++*framesDrawn;
    std::erase_if(*idleWatched, [](const PixelTexture* texture) {
        // One that no longer comes from its file, or lost its copy with its window, is no longer watched.
        if (!texture->CanLetGo() || texture->_idleFramesKept == 0)
            return true;
        if (++texture->_idleFrames <= texture->_idleFramesKept)
            return false;
        texture->_texture.Reset();
        texture->_wasLetGo = true;
        TrimSoon();
        return true;
    });
    if (*framesToTrim > 0 && --*framesToTrim == 0)
        Workers::Post([] { Residency::TrimNow(); });
}

bool PixelTexture::LetGoIfUndrawn(int frames) const
{
    // The frame that is being drawn has not ended yet, so a texture bound in it is not idle.
    if (!CanLetGo() || *framesDrawn - _boundInFrame <= std::max(frames, 0))
        return false;
    _texture.Reset();
    _wasLetGo = true;
    TrimSoon();
    return true;
}

void PixelTexture::SetFinestLevel(int level)
{
    _finestLevel = std::max(level, 0);
}

int PixelTexture::FinestLevelToStore() const
{
    // A picture changed in memory goes to the device a part at a time, into its full size.
    if (_file.empty() || !_sampling.Mipmaps)
        return 0;
    return std::min(_finestLevel, Mipmaps::LevelsBelow(_width, _height));
}

bool PixelTexture::CanLetGo() const
{
    return !_file.empty() && _texture;
}

int PixelTexture::Channels() const
{
    switch (_format)
    {
    case TextureFormat::R8: return 1;
    case TextureFormat::Rgba8: return 4;
    default: return 3;
    }
}

std::size_t PixelTexture::Bytes(int rows) const
{
    if (_format == TextureFormat::Bc1)
        return Bc1::Bytes(_width, rows);
    return static_cast<std::size_t>(_width) * static_cast<std::size_t>(Channels()) * static_cast<std::size_t>(rows);
}

PngRows PixelTexture::OpenFile() const
{
    PngRows rows(_file, Channels());
    if (rows.Width() != _width || rows.Height() != _height)
        Fail("The image '{}' is no longer {}x{}", _file.string(), _width, _height);
    return rows;
}

void PixelTexture::Prefetch() const
{
    // Without drawing, nothing would take what is read.
    if (_texture || _pixels || _prefetched.valid() || _file.empty() || !Graphics::IsDrawing())
        return;
    auto promise = std::make_shared<std::promise<ReadAhead>>();
    _prefetched = promise->get_future();
    Workers::Post([promise, file = _file, format = _format, channels = Channels(), bytes = Bytes(_height), width = _width,
                   height = _height] {
        ReadAhead ahead{Pixels(nullptr, NoPixels), {}};
        try
        {
            ahead.Read = Pixels(Map(bytes), Unmap);
            ReadWhole(file, format, channels, width, height, ahead.Read.get());
        }
        catch (const std::exception& error)
        {
            ahead = {Pixels(nullptr, NoPixels), error.what()};
        }
        promise->set_value(std::move(ahead));
    });
}

PixelTexture::Pixels PixelTexture::TakePrefetched() const
{
    if (!_prefetched.valid())
        return Pixels(nullptr, NoPixels);
    ReadAhead ahead = _prefetched.get();
    if (!ahead.Error.empty())
        Fail("{}", ahead.Error);
    return std::move(ahead.Read);
}

void PixelTexture::ReadAgain() const
{
    if (_pixels)
        return;
    if (Pixels prefetched = TakePrefetched())
    {
        _pixels = std::move(prefetched);
        return;
    }
    Pixels pixels(static_cast<std::uint8_t*>(std::malloc(Bytes(_height))), std::free);
    if (!pixels)
        throw std::bad_alloc();
    ReadWhole(_file, _format, Channels(), _width, _height, pixels.get());
    _pixels = std::move(pixels);
}

void PixelTexture::Update(int x, int y, int width, int height, std::span<const std::uint8_t> pixels)
{
    if (_format == TextureFormat::Bc1)
        Fail("The texture '{}' is in {}, whose pixels cannot be replaced", Name, _format);
    if (width <= 0 || height <= 0)
        return;
    CheckFits(x, y, width, height, pixels.size());
    const int rowBytes = width * Channels();
    if (_refill)
    {
        // With no device to take it, the next device's copy has it from the refill.
        if (!Device::Current())
            _needsRefill = true;
        else
            _unsent.push_back({x, y, width, height, {pixels.begin(), pixels.begin() + rowBytes * height}});
        return;
    }
    ReadAgain();
    // The file no longer holds what the texture shows, and a copy without its full size cannot take a part of it.
    _file.clear();
    if (_texture && _finestOnDevice > 0)
        _texture.Reset();
    for (int row = 0; row < height; ++row)
        std::memcpy(_pixels.get() + (static_cast<std::size_t>(y + row) * _width + x) * Channels(), pixels.data() + row * rowBytes,
                    static_cast<std::size_t>(rowBytes));
    _firstChangedRow = _endChangedRow == 0 ? y : std::min(_firstChangedRow, y);
    _endChangedRow = std::max(_endChangedRow, y + height);
}

void PixelTexture::CheckFits(int x, int y, int width, int height, std::size_t bytes) const
{
    if (x < 0 || y < 0 || x + width > _width || y + height > _height ||
        bytes < static_cast<std::size_t>(width) * static_cast<std::size_t>(Channels()) * static_cast<std::size_t>(height))
        Fail("{}x{} pixels at ({}, {}) do not fit the texture '{}'", width, height, x, y, Name);
}

void PixelTexture::Fill() const
{
    // Some devices start with whatever their memory held, and a smooth sample at the edge of a rectangle reads beyond it.
    const GLenum given = FormatOf(_format).Given;
    const int bandRows = std::clamp(static_cast<int>(ZeroBandBytes / Bytes(1)), 1, _height);
    const std::vector<std::uint8_t> zeros(Bytes(bandRows));
    for (int row = 0; row < _height; row += bandRows)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, _width, std::min(bandRows, _height - row), given, GL_UNSIGNED_BYTE,
                        zeros.data());
    // What waits was meant for this copy, unless an earlier one took rectangles that it lacks.
    if (std::exchange(_needsRefill, true))
    {
        std::vector<Unsent>().swap(_unsent);
        _refill([&](int x, int y, int width, int height, std::span<const std::uint8_t> pixels) {
            if (width <= 0 || height <= 0)
                return;
            CheckFits(x, y, width, height, pixels.size());
            glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, given, GL_UNSIGNED_BYTE, pixels.data());
        });
    }
    if (_sampling.Mipmaps && _unsent.empty())
        glGenerateMipmap(GL_TEXTURE_2D);
}

void PixelTexture::Upload() const
{
    const DeviceFormat format = FormatOf(_format);
    glBindTexture(GL_TEXTURE_2D, _texture.Create(GpuName::Kind::Texture));
    // Storage of a fixed size with room for every mipmap kept, so that making them does not move the picture.
    _finestOnDevice = FinestLevelToStore();
    const int width = std::max(_width >> _finestOnDevice, 1);
    const int height = std::max(_height >> _finestOnDevice, 1);
    const int levels = _sampling.Mipmaps ? std::bit_width(static_cast<unsigned>(std::max(width, height))) : 1;
    glTexStorage2D(GL_TEXTURE_2D, levels, format.Stored, width, height);
    const GLint filter = _sampling.Smooth ? GL_LINEAR : GL_NEAREST;
    // Blending two mipmaps doubles the cost of a sample in software.
    const GLint mipmapFilter = Device::Current()->IsSoftware ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _sampling.Mipmaps ? mipmapFilter : filter);
    for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, axis, _sampling.Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    _appliedLimit = 0;
    _wasLetGo = false;
    if (_refill)
        Fill();
    else
    {
        _firstChangedRow = 0;
        _endChangedRow = _height;
    }
    Watch();
}

void PixelTexture::Bind() const
{
    _idleFrames = -1;
    _boundInFrame = *framesDrawn;
    // A copy made for another level is made anew; one that is not drawn keeps its level until it goes.
    if (_texture && FinestLevelToStore() != _finestOnDevice)
    {
        _texture.Reset();
        TrimSoon();
    }
    if (_texture)
        glBindTexture(GL_TEXTURE_2D, _texture.Get());
    else
        Upload();

    if (const int firstRow = _firstChangedRow, endRow = std::exchange(_endChangedRow, 0); endRow > 0)
    {
        // In bands, as the device may turn each into its own layout through a copy of its size. What comes from a file
        // is read a band at a time, and never held whole. A band of blocks is as high as one of the pixels they encode,
        // in whole blocks.
        const int unit = _format == TextureFormat::Bc1 ? Bc1::BlockSide : 1;
        const std::size_t rowBytes = static_cast<std::size_t>(_width) * static_cast<std::size_t>(Channels());
        int bandRows = std::max(static_cast<int>(UploadBandBytes / rowBytes) / unit, 1) * unit;
        // The reader's bands of pixels are encoded here, while it reads the next.
        std::vector<std::uint8_t> blocks;
        // A prefetch read the file whole; its pixels go once the device has them, as the file still holds them.
        Pixels prefetched = _pixels ? Pixels(nullptr, NoPixels) : TakePrefetched();
        const std::uint8_t* held = prefetched ? prefetched.get() : _pixels.get();
        // A file of several bands is read on while the device takes each, in two half bands, the one read and the one taken.
        std::optional<PngRows> file;
        std::vector<std::uint8_t> band;
        std::optional<BandReader> reader;
        // A file packed in bands that unpack alone is read on several threads at once, in its own bands.
        std::optional<ParallelBandReader> parallel;
        if (!held && firstRow == 0 && endRow == _height)
            if (std::optional<PngBands> bands = OpenBands(_file, _format, Channels(), _width, _height))
            {
                bandRows = bands->BandRows();
                parallel.emplace(std::move(*bands), _format);
            }
        if (!held && !parallel && _height > bandRows)
        {
            bandRows = std::max(bandRows / 2 / unit, 1) * unit;
            reader.emplace(OpenFile(), rowBytes, bandRows);
            if (_format == TextureFormat::Bc1)
                blocks.resize(Bytes(bandRows));
        }
        else if (!held && !parallel)
        {
            file.emplace(OpenFile());
            band.resize(Bytes(_height));
        }
        // Every row going out makes the mipmaps on the way, which a software device would take long to make itself. A
        // part of the picture leaves them to the device. Levels finer than the copy's first are made and not sent.
        std::optional<Mipmaps::Stream> mipmaps;
        const int finest = _finestOnDevice;
        if (_sampling.Mipmaps && firstRow == 0 && endRow == _height)
            mipmaps.emplace(
                _width, _height, Channels(), bandRows,
                [device = FormatOf(_format), finest](int level, int row, int width, int rows, const std::uint8_t* pixels) {
                    if (level >= finest)
                        SendRows(device.Stored, device.Given, level - finest, 0, row, width, rows, pixels);
                });
        for (int row = firstRow; row < endRow; row += bandRows)
        {
            const int rows = std::min(bandRows, endRow - row);
            const std::uint8_t* pixels = held ? held + Bytes(row) : nullptr;
            if (parallel)
                pixels = parallel->Next();
            else if (reader)
            {
                pixels = reader->Next();
                if (!blocks.empty())
                {
                    Bc1::Encode(pixels, _width, rows, blocks.data());
                    pixels = blocks.data();
                }
            }
            else if (file)
            {
                ReadRows(*file, _format, band.data(), rows);
                pixels = band.data();
            }
            if (finest == 0)
                Send(_format, _width, row, rows, pixels);
            if (mipmaps)
                mipmaps->Add(pixels, rows);
        }
        if (mipmaps)
            mipmaps->Finish();
        else if (_sampling.Mipmaps)
            glGenerateMipmap(GL_TEXTURE_2D);
        if (!_file.empty())
            TrimSoon();
    }
    if (!_unsent.empty())
    {
        const GLenum given = FormatOf(_format).Given;
        for (const Unsent& unsent : _unsent)
            glTexSubImage2D(GL_TEXTURE_2D, 0, unsent.X, unsent.Y, unsent.Width, unsent.Height, given, GL_UNSIGNED_BYTE,
                            unsent.Rows.data());
        std::vector<Unsent>().swap(_unsent);
        if (_sampling.Mipmaps)
            glGenerateMipmap(GL_TEXTURE_2D);
    }

    if (_sampling.Mipmaps && std::min(_width, _height) >= SmallestLimitedSide)
    {
        const int limit = std::max(Quality::Current().TextureLimit - _finestOnDevice, 0);
        if (std::exchange(_appliedLimit, limit) != limit)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, limit);
    }
}
}
