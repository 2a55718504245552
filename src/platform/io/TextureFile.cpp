#include "platform/io/TextureFile.h"

#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/io/Compression.h"
#include "platform/io/Files.h"

#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <functional>

#define ZLIB_CONST
#include <zlib.h>

namespace Autoryn
{
namespace
{
constexpr std::array<std::uint8_t, 12> Identifier{0xAB, 'K', 'T', 'X', ' ', '2', '0', 0xBB, '\r', '\n', 0x1A, '\n'};
constexpr std::size_t HeaderBytes = 80;
constexpr std::size_t IndexEntryBytes = 24; // Offset, size in the file and size inflated of a level
constexpr int LargestSide = 16384;
constexpr std::uint32_t Deflated = 3; // Each level by itself, in the zlib format

/// How the container names each format, and the bytes of its unit of data.
struct Numbers
{
    std::uint32_t Format, TypeSize;
};

Numbers NumbersOf(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::R8: return {9, 1};
    case TextureFormat::Rgb8: return {23, 1};
    case TextureFormat::Rgb565: return {4, 2};
    case TextureFormat::Bc1: return {131, 1};
    default: return {37, 1};
    }
}

int BytesPerPixel(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::R8: return 1;
    case TextureFormat::Rgb8: return 3;
    case TextureFormat::Rgb565: return 2;
    default: return 4;
    }
}

template <typename Word>
Word Read(std::string_view bytes, std::size_t at)
{
    Word word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

template <typename Word>
void Add(std::string& bytes, Word word)
{
    bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
}

/// The description of the format that tools read: one block of the basic kind, with a sample for each channel from the
/// lowest bit, unsigned and normalised, in linear light.
std::string Descriptor(TextureFormat format)
{
    struct Sample
    {
        std::uint32_t Offset, Bits, Channel;
    };
    std::vector<Sample> samples;
    switch (format)
    {
    case TextureFormat::R8: samples = {{0, 8, 0}}; break;
    case TextureFormat::Rgb8: samples = {{0, 8, 0}, {8, 8, 1}, {16, 8, 2}}; break;
    case TextureFormat::Rgb565: samples = {{0, 5, 2}, {5, 6, 1}, {11, 5, 0}}; break;
    case TextureFormat::Bc1: samples = {{0, 64, 0}}; break;
    default: samples = {{0, 8, 0}, {8, 8, 1}, {16, 8, 2}, {24, 8, 15}};
    }
    const bool blocks = format == TextureFormat::Bc1;
    const auto blockBytes = static_cast<std::uint32_t>(blocks ? 8 : BytesPerPixel(format));
    std::string bytes;
    Add<std::uint32_t>(bytes, static_cast<std::uint32_t>(4 + 24 + 16 * samples.size()));
    Add<std::uint32_t>(bytes, 0); // The basic kind, from no vendor
    Add<std::uint32_t>(bytes, 2 | static_cast<std::uint32_t>(24 + 16 * samples.size()) << 16);
    Add<std::uint32_t>(bytes, (blocks ? 128u : 1u) | 1u << 8 | 1u << 16); // Colour model, primaries, transfer
    Add<std::uint32_t>(bytes, blocks ? 3u | 3u << 8 : 0u);                // Block of 4 x 4, less one
    Add<std::uint32_t>(bytes, blockBytes);
    Add<std::uint32_t>(bytes, 0);
    for (const Sample& sample : samples)
    {
        Add<std::uint32_t>(bytes, sample.Offset | (sample.Bits - 1) << 16 | sample.Channel << 24);
        Add<std::uint32_t>(bytes, 0);
        Add<std::uint32_t>(bytes, 0);
        Add<std::uint32_t>(bytes, sample.Bits >= 32 ? 0xFFFFFFFFu : (1u << sample.Bits) - 1);
    }
    return bytes;
}

/// Checks the header and fills in the size, format and the levels' sizes.
TextureFile ParseHeader(std::string_view bytes, std::string_view name)
{
    if (bytes.size() < HeaderBytes || std::memcmp(bytes.data(), Identifier.data(), Identifier.size()) != 0)
        Fail("'{}' is not a texture file", name);
    const std::uint32_t format = Read<std::uint32_t>(bytes, 12), typeSize = Read<std::uint32_t>(bytes, 16);
    TextureFile file;
    const std::vector<TextureFormat> formats = EnumValues<TextureFormat>();
    const auto known = std::ranges::find_if(
        formats, [&](TextureFormat each) { return NumbersOf(each).Format == format && NumbersOf(each).TypeSize == typeSize; });
    if (known == formats.end())
        Fail("The texture '{}' is in a format that the game does not read", name);
    file.Format = *known;
    const auto width = Read<std::uint32_t>(bytes, 20), height = Read<std::uint32_t>(bytes, 24);
    if (width == 0 || height == 0 || width > LargestSide || height > LargestSide)
        Fail("The texture '{}' is {}x{} pixels", name, width, height);
    file.Width = static_cast<int>(width);
    file.Height = static_cast<int>(height);
    const auto levels = Read<std::uint32_t>(bytes, 40), scheme = Read<std::uint32_t>(bytes, 44);
    // Neither a volume, an array nor a cube; 0 levels asks the reader to make them, which this one does not.
    if (Read<std::uint32_t>(bytes, 28) != 0 || Read<std::uint32_t>(bytes, 32) != 0 || Read<std::uint32_t>(bytes, 36) != 1 ||
        levels == 0 || levels > static_cast<std::uint32_t>(TextureFile::FullLevelCount(file.Width, file.Height)))
        Fail("The texture '{}' is not a flat picture with its mip levels", name);
    if (scheme != Deflated)
        Fail("The texture '{}' is packed in a way that the game does not read", name);
    for (int level = 0; level < static_cast<int>(levels); ++level)
        file.Levels.push_back({std::max(file.Width >> level, 1), std::max(file.Height >> level, 1)});
    return file;
}

/// Inflates a level straight into its place, which it must fill exactly.
void Inflate(std::string_view packed, std::span<char> level, std::size_t number, std::string_view name)
{
    z_stream stream = {};
    stream.next_in = reinterpret_cast<const Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(level.data());
    stream.avail_out = static_cast<uInt>(level.size());
    if (inflateInit(&stream) != Z_OK)
        Fail("Cannot start inflating the texture '{}'", name);
    const ScopeExit end([&] { inflateEnd(&stream); });
    const int status = inflate(&stream, Z_FINISH);
    if (status != Z_STREAM_END || stream.avail_out != 0)
        Fail("Mip level {} of the texture '{}' is damaged or does not hold {} bytes", number, name, level.size());
}

/// Gives `size` bytes from `at`, or fewer where the source ends.
using Fetch = std::function<std::string(std::uint64_t at, std::size_t size)>;

/// Fills in the levels from `first` on, each inflated on its own, after checking what the index says of it.
TextureFile ReadLevels(const Fetch& fetch, int first, std::string_view name)
{
    TextureFile file = ParseHeader(fetch(0, HeaderBytes), name);
    file.FirstRead = std::clamp(first, 0, static_cast<int>(file.Levels.size()) - 1);
    const std::string index = fetch(HeaderBytes, IndexEntryBytes * file.Levels.size());
    if (index.size() != IndexEntryBytes * file.Levels.size())
        Fail("The texture '{}' is cut short or damaged", name);
    const std::uint64_t dataStart = HeaderBytes + index.size();
    std::size_t held = 0;
    for (TextureFile::Level& level : std::span(file.Levels).subspan(static_cast<std::size_t>(file.FirstRead)))
    {
        level.Offset = held;
        level.Size = TextureFile::LevelBytes(file.Format, level.Width, level.Height);
        held += level.Size;
    }
    file.Bytes.resize(held);
    for (std::size_t level = static_cast<std::size_t>(file.FirstRead); level < file.Levels.size(); ++level)
    {
        const TextureFile::Level& each = file.Levels[level];
        const auto at = Read<std::uint64_t>(index, IndexEntryBytes * level);
        const auto stored = Read<std::uint64_t>(index, IndexEntryBytes * level + 8);
        const auto inflated = Read<std::uint64_t>(index, IndexEntryBytes * level + 16);
        // A level's stored size is bounded by what deflating it could make, so that a lying index reads no more.
        if (at < dataStart || inflated != each.Size || stored == 0 || stored > each.Size + each.Size / 8 + 1024)
            Fail("The texture '{}' is cut short or damaged", name);
        const std::string packed = fetch(at, static_cast<std::size_t>(stored));
        if (packed.size() != stored)
            Fail("The texture '{}' is cut short or damaged", name);
        Inflate(packed, std::span(file.Bytes).subspan(each.Offset, each.Size), level, name);
    }
    return file;
}
}

std::size_t TextureFile::LevelBytes(TextureFormat format, int width, int height)
{
    if (format == TextureFormat::Bc1)
        return static_cast<std::size_t>((width + 3) / 4) * static_cast<std::size_t>((height + 3) / 4) * 8;
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(BytesPerPixel(format));
}

int TextureFile::FullLevelCount(int width, int height)
{
    return std::bit_width(static_cast<unsigned>(std::max({width, height, 1})));
}

std::string TextureFile::Write(TextureFormat format, int width, int height, std::span<const std::string> levels)
{
    if (width <= 0 || height <= 0 || levels.empty() || static_cast<int>(levels.size()) > FullLevelCount(width, height))
        Fail("A texture of {}x{} pixels cannot have {} mip levels", width, height, levels.size());
    std::vector<std::string> packed(levels.size());
    for (std::size_t level = 0; level < levels.size(); ++level)
    {
        const int levelWidth = std::max(width >> level, 1), levelHeight = std::max(height >> level, 1);
        if (levels[level].size() != LevelBytes(format, levelWidth, levelHeight))
            Fail("Mip level {} of a {} texture of {}x{} pixels holds {} bytes", level, format, width, height,
                 levels[level].size());
        packed[level] = Compress(levels[level], Packing::Zlib, 6);
    }
    const std::string descriptor = Descriptor(format);
    const std::size_t descriptorAt = HeaderBytes + IndexEntryBytes * levels.size();
    std::string bytes(Identifier.begin(), Identifier.end());
    const Numbers numbers = NumbersOf(format);
    for (const std::uint32_t word :
         {numbers.Format, numbers.TypeSize, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0u, 0u, 1u,
          static_cast<std::uint32_t>(levels.size()), Deflated, static_cast<std::uint32_t>(descriptorAt),
          static_cast<std::uint32_t>(descriptor.size()), 0u, 0u})
        Add(bytes, word);
    Add<std::uint64_t>(bytes, 0); // No global data
    Add<std::uint64_t>(bytes, 0);
    // The smallest level comes first in the file, so that a reader that keeps only the coarse ones stops early.
    std::uint64_t at = descriptorAt + descriptor.size();
    std::vector<std::uint64_t> offsets(levels.size());
    for (std::size_t level = levels.size(); level-- > 0;)
        offsets[level] = std::exchange(at, at + packed[level].size());
    for (std::size_t level = 0; level < levels.size(); ++level)
        for (const std::uint64_t word :
             {offsets[level], std::uint64_t{packed[level].size()}, std::uint64_t{levels[level].size()}})
            Add(bytes, word);
    bytes += descriptor;
    for (std::size_t level = levels.size(); level-- > 0;)
        bytes += packed[level];
    return bytes;
}

TextureFile TextureFile::Parse(std::string bytes, std::string_view name)
{
    return ReadLevels(
        [&](std::uint64_t at, std::size_t size) { return at < bytes.size() ? bytes.substr(at, size) : std::string(); }, 0, name);
}

TextureFile TextureFile::Read(const std::filesystem::path& path, int first)
{
    // Levels finer than the device keeps are not read, as most of a file is its full size: for the peak memory of the
    // launch, `tools/figures launch`. Each level is inflated here, on the worker that reads it.
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        Fail("The texture '{}' is missing", path.string());
    return ReadLevels(
        [&](std::uint64_t at, std::size_t size) {
            std::string bytes(size, '\0');
            stream.clear();
            if (!stream.seekg(static_cast<std::streamoff>(at)))
                return std::string();
            stream.read(bytes.data(), static_cast<std::streamsize>(size));
            bytes.resize(static_cast<std::size_t>(stream.gcount()));
            return bytes;
        },
        first, path.string());
}

TextureFile TextureFile::ReadHeader(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::string bytes(HeaderBytes, '\0');
    if (!stream || !stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        bytes.clear();
    if (!stream && !std::filesystem::exists(file))
        Fail("The texture '{}' is missing", file.string());
    return ParseHeader(bytes, file.string());
}
}
