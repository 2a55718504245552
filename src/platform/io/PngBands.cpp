#include "platform/io/PngBands.h"

#include "platform/base/Error.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#define ZLIB_CONST
#include <zlib.h>

namespace Autoryn
{
namespace
{
constexpr std::array<std::uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
/// Ancillary, private and not safe to copy: a reader that does not know it skips it, and an editor drops it.
constexpr std::string_view BandsChunk = "baND";
constexpr std::size_t HeaderBytes = 13;
constexpr std::size_t LargestChunk = 1u << 30;
constexpr std::size_t IdatBytes = 1u << 20;
constexpr int LargestSide = 1 << 15;

enum Filter : std::uint8_t
{
    None,
    Sub,
    Up,
    Average,
    Paeth,
};

std::uint32_t ReadBig(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

void AppendBig(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift & 0xff));
}

void AppendChunk(std::string& out, std::string_view type, std::string_view data)
{
    AppendBig(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type);
    out.append(data);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(out.size() - start));
    AppendBig(out, static_cast<std::uint32_t>(crc));
}

int ColourType(int channels)
{
    switch (channels)
    {
    case 1: return 0;
    case 3: return 2;
    case 4: return 6;
    default: return -1;
    }
}

int Predict(Filter filter, int left, int up, int upLeft)
{
    switch (filter)
    {
    case Sub: return left;
    case Up: return up;
    case Average: return (left + up) / 2;
    case Paeth:
    {
        const int guess = left + up - upLeft;
        const int toLeft = std::abs(guess - left), toUp = std::abs(guess - up), toUpLeft = std::abs(guess - upLeft);
        return toLeft <= toUp && toLeft <= toUpLeft ? left : toUp <= toUpLeft ? up : upLeft;
    }
    default: return 0;
    }
}

/// Filters a row into `out`, after its filter's byte; `above` is null for a row filtered without the one above.
void FilterRow(Filter filter, const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes, int step, std::uint8_t* out)
{
    out[0] = filter;
    for (std::size_t i = 0; i < bytes; ++i)
    {
        const int left = i >= static_cast<std::size_t>(step) ? row[i - step] : 0;
        const int up = above ? above[i] : 0;
        const int upLeft = above && i >= static_cast<std::size_t>(step) ? above[i - step] : 0;
        out[1 + i] = static_cast<std::uint8_t>(row[i] - Predict(filter, left, up, upLeft));
    }
}

/// The filter whose bytes, read as signed, add up to the least: the usual guess at what packs best.
Filter ChooseFilter(const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes, int step,
                    std::vector<std::uint8_t>& scratch)
{
    Filter best = None;
    std::uint64_t bestSum = UINT64_MAX;
    for (const Filter filter : {None, Sub, Up, Average, Paeth})
    {
        if (!above && filter != None && filter != Sub)
            continue;
        FilterRow(filter, row, above, bytes, step, scratch.data());
        std::uint64_t sum = 0;
        for (std::size_t i = 1; i <= bytes; ++i)
            sum += static_cast<std::uint64_t>(std::abs(static_cast<int>(static_cast<std::int8_t>(scratch[i]))));
        if (sum < bestSum)
        {
            best = filter;
            bestSum = sum;
        }
    }
    return best;
}

void UnfilterRow(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t bytes, int step)
{
    const auto first = static_cast<std::size_t>(std::min<std::size_t>(static_cast<std::size_t>(step), bytes));
    switch (filter)
    {
    case Sub:
        for (std::size_t i = first; i < bytes; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + row[i - step]);
        break;
    case Up:
        for (std::size_t i = 0; i < bytes; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
        break;
    case Average:
        for (std::size_t i = 0; i < first; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + above[i] / 2);
        for (std::size_t i = first; i < bytes; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + (row[i - step] + above[i]) / 2);
        break;
    case Paeth:
        for (std::size_t i = 0; i < first; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
        for (std::size_t i = first; i < bytes; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + Predict(Paeth, row[i - step], above[i], above[i - step]));
        break;
    default: break;
    }
}

/// Reads a chunk's length and type at `at`, and checks that the whole chunk and its check value are in `bytes`.
struct Chunk
{
    std::string_view Type;
    const std::uint8_t* Data = nullptr;
    std::size_t Size = 0;
};

std::optional<Chunk> ChunkAt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    if (bytes.size() < at + 12)
        return std::nullopt;
    const std::size_t size = ReadBig(bytes.data() + at);
    if (size > LargestChunk || bytes.size() - at - 12 < size)
        return std::nullopt;
    const std::uint8_t* type = bytes.data() + at + 4;
    const uLong crc = crc32(0, type, static_cast<uInt>(size + 4));
    if (crc != ReadBig(type + 4 + size))
        return std::nullopt;
    return Chunk{{reinterpret_cast<const char*>(type), 4}, type + 4, size};
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file, std::size_t limit)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (!in)
        return bytes;
    std::error_code error;
    if (const std::uintmax_t size = std::filesystem::file_size(file, error); !error)
        bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(size, limit)));
    std::array<char, 1 << 16> buffer{};
    while (in && bytes.size() < limit)
    {
        in.read(buffer.data(), static_cast<std::streamsize>(std::min(buffer.size(), limit - bytes.size())));
        bytes.insert(bytes.end(), buffer.data(), buffer.data() + in.gcount());
    }
    return bytes;
}
}

std::string PngBands::Write(int width, int height, int channels, std::span<const std::uint8_t> pixels, std::size_t bandBytes)
{
    const int colourType = ColourType(channels);
    if (width <= 0 || height <= 0 || width > LargestSide || height > LargestSide || colourType < 0)
        Fail("A picture of {}x{} and {} channels cannot be written", width, height, channels);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    if (pixels.size() != rowBytes * static_cast<std::size_t>(height))
        Fail("{} bytes are not a picture of {}x{} and {} channels", pixels.size(), width, height, channels);
    int bandRows = static_cast<int>(std::clamp(bandBytes / rowBytes, std::size_t{1}, static_cast<std::size_t>(height)));
    if (bandRows >= 4)
        bandRows -= bandRows % 4;
    const int bands = (height + bandRows - 1) / bandRows;

    std::string out(reinterpret_cast<const char*>(Signature.data()), Signature.size());
    std::string header;
    AppendBig(header, static_cast<std::uint32_t>(width));
    AppendBig(header, static_cast<std::uint32_t>(height));
    header += {8, static_cast<char>(colourType), 0, 0, 0};
    AppendChunk(out, "IHDR", header);

    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, MAX_WBITS, 8, Z_FILTERED) != Z_OK)
        Fail("Cannot start packing a picture");
    std::vector<std::uint8_t> packed;
    std::vector<std::size_t> starts;
    std::vector<std::uint8_t> filtered(rowBytes + 1), scratch(rowBytes + 1);
    const auto deflateAll = [&](const std::uint8_t* data, std::size_t size, int flush) {
        stream.next_in = data;
        stream.avail_in = static_cast<uInt>(size);
        do
        {
            std::array<std::uint8_t, 1 << 16> buffer{};
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            if (deflate(&stream, flush) == Z_STREAM_ERROR)
            {
                deflateEnd(&stream);
                Fail("Cannot pack a picture");
            }
            packed.insert(packed.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
        } while (stream.avail_out == 0 || stream.avail_in > 0);
    };
    for (int row = 0; row < height; ++row)
    {
        const bool bandStarts = row % bandRows == 0;
        if (bandStarts && row > 0)
            deflateAll(nullptr, 0, Z_FULL_FLUSH);
        if (bandStarts)
            starts.push_back(row == 0 ? 2 : packed.size()); // The first after the stream's header
        const std::uint8_t* line = pixels.data() + rowBytes * static_cast<std::size_t>(row);
        const std::uint8_t* above = bandStarts ? nullptr : line - rowBytes;
        FilterRow(ChooseFilter(line, above, rowBytes, channels, scratch), line, above, rowBytes, channels, filtered.data());
        deflateAll(filtered.data(), filtered.size(), Z_NO_FLUSH);
    }
    deflateAll(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);

    if (bands > 1)
    {
        std::string table;
        AppendBig(table, static_cast<std::uint32_t>(bandRows));
        for (const std::size_t start : starts)
            AppendBig(table, static_cast<std::uint32_t>(start));
        AppendChunk(out, BandsChunk, table);
    }
    for (std::size_t at = 0; at < packed.size(); at += IdatBytes)
        AppendChunk(out, "IDAT", {reinterpret_cast<const char*>(packed.data() + at), std::min(IdatBytes, packed.size() - at)});
    AppendChunk(out, "IEND", {});
    return out;
}

std::optional<PngBands> PngBands::Open(const std::filesystem::path& file, int channels)
{
    // A file without bands is known from its first two chunks, before the rest is read.
    constexpr std::size_t FirstBytes = Signature.size() + 12 + HeaderBytes + 8;
    std::vector<std::uint8_t> bytes = ReadFile(file, FirstBytes);
    if (bytes.size() < FirstBytes || !std::equal(Signature.begin(), Signature.end(), bytes.begin()))
        return std::nullopt;
    const std::uint8_t* header = bytes.data() + Signature.size();
    if (ReadBig(header) != HeaderBytes || std::memcmp(header + 4, "IHDR", 4) != 0 ||
        std::memcmp(header + 12 + HeaderBytes + 4, BandsChunk.data(), 4) != 0)
        return std::nullopt;

    bytes = ReadFile(file, SIZE_MAX);
    const std::optional<Chunk> found = ChunkAt(bytes, Signature.size());
    if (!found || found->Size != HeaderBytes)
        return std::nullopt;
    PngBands bands;
    bands._file = file;
    bands._width = static_cast<int>(std::min(ReadBig(found->Data), std::uint32_t{LargestSide + 1}));
    bands._height = static_cast<int>(std::min(ReadBig(found->Data + 4), std::uint32_t{LargestSide + 1}));
    bands._channels = channels;
    const std::uint8_t* rest = found->Data + 8;
    // Alpha is dropped, or added as opaque.
    bands._fileChannels = rest[1] == ColourType(3) ? 3 : rest[1] == ColourType(4) ? 4 : rest[1] == ColourType(1) ? 1 : 0;
    const bool cannotTurn = bands._fileChannels != channels && !(bands._fileChannels >= 3 && channels >= 3);
    if (bands._width <= 0 || bands._height <= 0 || bands._width > LargestSide || bands._height > LargestSide || rest[0] != 8 ||
        bands._fileChannels == 0 || cannotTurn || rest[2] != 0 || rest[3] != 0 || rest[4] != 0)
        return std::nullopt;

    bands._packed.reserve(bytes.size());
    std::size_t at = Signature.size() + 12 + HeaderBytes;
    for (std::optional<Chunk> chunk; (chunk = ChunkAt(bytes, at)) && chunk->Type != "IEND"; at += 12 + chunk->Size)
    {
        if (chunk->Type == BandsChunk && bands._starts.empty() && chunk->Size >= 8 && chunk->Size % 4 == 0)
        {
            bands._bandRows = static_cast<int>(ReadBig(chunk->Data));
            for (std::size_t i = 4; i < chunk->Size; i += 4)
                bands._starts.push_back(ReadBig(chunk->Data + i));
        }
        else if (chunk->Type == "IDAT")
            bands._packed.insert(bands._packed.end(), chunk->Data, chunk->Data + chunk->Size);
        // A colour that stands for transparent is the full reader's to turn into alpha.
        else if (chunk->Type == "tRNS")
            return std::nullopt;
    }
    // Every band where the table says, in order and within the stream, and the stream whole to its end.
    const auto count = static_cast<std::size_t>(bands._bandRows);
    if (!ChunkAt(bytes, at) || bands._bandRows <= 0 ||
        bands._starts.size() != (static_cast<std::size_t>(bands._height) + count - 1) / count || bands._starts[0] != 2 ||
        !std::ranges::is_sorted(bands._starts) || bands._starts.back() >= bands._packed.size())
        return std::nullopt;
    // The packing starts afresh after an empty block of stored bytes, whose length and its complement end it.
    constexpr std::array<std::uint8_t, 4> Restart{0x00, 0x00, 0xff, 0xff};
    for (std::size_t band = 1; band < bands._starts.size(); ++band)
        if (const std::size_t start = bands._starts[band];
            start < 6 ||
            !std::equal(Restart.begin(), Restart.end(), bands._packed.begin() + static_cast<std::ptrdiff_t>(start - 4)))
            return std::nullopt;
    return bands;
}

void PngBands::Unpack(int band, std::uint8_t* rows) const
{
    if (band < 0 || band >= Count())
        Fail("The image '{}' has no band {}", _file.string(), band);
    const int first = band * _bandRows;
    const int count = std::min(_bandRows, _height - first);
    const std::size_t rowBytes = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_channels);
    const std::size_t fileRowBytes = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_fileChannels);
    const std::size_t start = _starts[static_cast<std::size_t>(band)];
    const std::size_t end = band + 1 < Count() ? _starts[static_cast<std::size_t>(band) + 1] : _packed.size();
    // Rows of the file's own channels are filtered against each other, and unfiltered here before they are turned.
    std::vector<std::uint8_t> fileRows(_fileChannels == _channels ? 0 : 2 * fileRowBytes);

    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        Fail("Cannot unpack the image '{}'", _file.string());
    const struct End
    {
        z_stream& Stream;
        ~End() { inflateEnd(&Stream); }
    } ending{stream};
    stream.next_in = _packed.data() + start;
    stream.avail_in = static_cast<uInt>(end - start);
    std::uint8_t filter = 0;
    for (int row = 0; row < count; ++row)
    {
        std::uint8_t* out = rows + rowBytes * static_cast<std::size_t>(row);
        std::uint8_t* line = fileRows.empty() ? out : fileRows.data() + fileRowBytes * static_cast<std::size_t>(row % 2);
        const std::uint8_t* above = row == 0           ? nullptr
                                    : fileRows.empty() ? out - rowBytes
                                                       : fileRows.data() + fileRowBytes * ((row + 1) % 2);
        // Each row's filter, then its bytes.
        for (auto [to, size] : {std::pair{&filter, std::size_t{1}}, std::pair{line, fileRowBytes}})
        {
            stream.next_out = to;
            stream.avail_out = static_cast<uInt>(size);
            while (stream.avail_out > 0)
            {
                const int status = inflate(&stream, Z_SYNC_FLUSH);
                if ((status != Z_OK && status != Z_STREAM_END) || (status == Z_STREAM_END && stream.avail_out > 0) ||
                    (status == Z_OK && stream.avail_in == 0 && stream.avail_out > 0))
                    Fail("The image '{}' is damaged in its rows {} to {}", _file.string(), first, first + count);
            }
        }
        if (filter > Paeth || (!above && filter != None && filter != Sub))
            Fail("The image '{}' has a row {} that cannot be read", _file.string(), first + row);
        UnfilterRow(filter, line, above, fileRowBytes, _fileChannels);
        if (line != out)
            for (int x = 0; x < _width; ++x)
            {
                std::memcpy(out + x * _channels, line + x * _fileChannels, 3);
                if (_channels == 4)
                    out[x * 4 + 3] = 0xff;
            }
    }
}
}
