#include "platform/io/TextureFile.h"

#include "platform/base/Error.h"
#include "platform/io/Files.h"

#include <array>
#include <bit>
#include <cstring>
#include <fstream>

namespace Autoryn
{
namespace
{
constexpr std::array<std::uint8_t, 12> Identifier{0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t SameByteOrder = 0x04030201;
constexpr std::size_t HeaderBytes = 64;
constexpr int LargestSide = 16384;

/// The numbers that the container records for each format, as the device names them: type, size of the type, format,
/// internal format and base internal format. A compressed format has neither type nor format.
struct Numbers
{
    std::uint32_t Type, TypeSize, Format, InternalFormat, BaseInternalFormat;

    bool operator==(const Numbers&) const = default;
};

constexpr std::uint32_t UnsignedByte = 0x1401, UnsignedShort565 = 0x8363;
constexpr std::uint32_t Red = 0x1903, Rgb = 0x1907, Rgba = 0x1908;

Numbers NumbersOf(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::R8: return {UnsignedByte, 1, Red, 0x8229, Red};
    case TextureFormat::Rgb8: return {UnsignedByte, 1, Rgb, 0x8051, Rgb};
    case TextureFormat::Rgb565: return {UnsignedShort565, 2, Rgb, 0x8D62, Rgb};
    case TextureFormat::Bc1: return {0, 1, 0, 0x83F0, Rgb};
    default: return {UnsignedByte, 1, Rgba, 0x8058, Rgba};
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

std::uint32_t Word(std::string_view bytes, std::size_t at)
{
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

void AddWord(std::string& bytes, std::uint32_t word)
{
    bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
}

/// Checks the header and fills in the size, format and the levels' sizes.
TextureFile ParseHeader(std::string_view bytes, std::string_view name)
{
    if (bytes.size() < HeaderBytes || std::memcmp(bytes.data(), Identifier.data(), Identifier.size()) != 0)
        Fail("'{}' is not a texture file", name);
    if (Word(bytes, 12) != SameByteOrder)
        Fail("The texture '{}' is in the other byte order", name);
    const Numbers numbers{Word(bytes, 16), Word(bytes, 20), Word(bytes, 24), Word(bytes, 28), Word(bytes, 32)};
    TextureFile file;
    const std::vector<TextureFormat> formats = EnumValues<TextureFormat>();
    const auto known = std::ranges::find_if(formats, [&](TextureFormat format) { return NumbersOf(format) == numbers; });
    if (known == formats.end())
        Fail("The texture '{}' is in a format that the game does not read", name);
    file.Format = *known;
    const std::uint32_t width = Word(bytes, 36), height = Word(bytes, 40), levels = Word(bytes, 56);
    if (width == 0 || height == 0 || width > LargestSide || height > LargestSide)
        Fail("The texture '{}' is {}x{} pixels", name, width, height);
    file.Width = static_cast<int>(width);
    file.Height = static_cast<int>(height);
    // Neither a volume, an array nor a cube; 0 levels asks the reader to make them, which this one does not.
    if (Word(bytes, 44) != 0 || Word(bytes, 48) != 0 || Word(bytes, 52) != 1 || levels == 0 ||
        levels > static_cast<std::uint32_t>(TextureFile::FullLevelCount(file.Width, file.Height)))
        Fail("The texture '{}' is not a flat picture with its mip levels", name);
    for (int level = 0; level < static_cast<int>(levels); ++level)
        file.Levels.push_back({std::max(file.Width >> level, 1), std::max(file.Height >> level, 1)});
    return file;
}

/// Fills in the levels from FirstRead on, from `bytes` at `at`.
void ReadLevels(TextureFile& file, std::string_view bytes, std::size_t at, std::string_view name)
{
    for (TextureFile::Level& level : std::span(file.Levels).subspan(static_cast<std::size_t>(file.FirstRead)))
    {
        const std::size_t size = at + 4 <= bytes.size() ? Word(bytes, at) : 0;
        if (at + 4 > bytes.size() || size != TextureFile::LevelBytes(file.Format, level.Width, level.Height) ||
            size > bytes.size() - at - 4)
            Fail("The texture '{}' is cut short or damaged", name);
        level.Offset = at + 4;
        level.Size = size;
        at = level.Offset + (size + 3) / 4 * 4;
    }
}
}

std::size_t TextureFile::LevelBytes(TextureFormat format, int width, int height)
{
    if (format == TextureFormat::Bc1)
        return static_cast<std::size_t>((width + 3) / 4) * static_cast<std::size_t>((height + 3) / 4) * 8;
    const std::size_t row = (static_cast<std::size_t>(width) * static_cast<std::size_t>(BytesPerPixel(format)) + 3) / 4 * 4;
    return row * static_cast<std::size_t>(height);
}

int TextureFile::FullLevelCount(int width, int height)
{
    return std::bit_width(static_cast<unsigned>(std::max({width, height, 1})));
}

std::string TextureFile::Write(TextureFormat format, int width, int height, std::span<const std::string> levels)
{
    if (width <= 0 || height <= 0 || levels.empty() || static_cast<int>(levels.size()) > FullLevelCount(width, height))
        Fail("A texture of {}x{} pixels cannot have {} mip levels", width, height, levels.size());
    const Numbers numbers = NumbersOf(format);
    std::string bytes(Identifier.begin(), Identifier.end());
    for (const std::uint32_t word :
         {SameByteOrder, numbers.Type, numbers.TypeSize, numbers.Format, numbers.InternalFormat, numbers.BaseInternalFormat,
          static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0u, 0u, 1u,
          static_cast<std::uint32_t>(levels.size()), 0u})
        AddWord(bytes, word);
    for (std::size_t level = 0; level < levels.size(); ++level)
    {
        const int levelWidth = std::max(width >> level, 1), levelHeight = std::max(height >> level, 1);
        if (levels[level].size() != LevelBytes(format, levelWidth, levelHeight))
            Fail("Mip level {} of a {} texture of {}x{} pixels holds {} bytes", level, format, width, height,
                 levels[level].size());
        // Every level's size is a multiple of 4, so no padding follows it.
        AddWord(bytes, static_cast<std::uint32_t>(levels[level].size()));
        bytes += levels[level];
    }
    return bytes;
}

TextureFile TextureFile::Parse(std::string bytes, std::string_view name)
{
    TextureFile file = ParseHeader(bytes, name);
    ReadLevels(file, bytes, HeaderBytes + Word(bytes, 60),
               name); // Past the pairs of keys and values, which the game does not use
    file.Bytes = std::move(bytes);
    return file;
}

TextureFile TextureFile::Read(const std::filesystem::path& path, int first)
{
    // Levels finer than the device keeps are not read, as most of a file is its full size: for the peak memory of the
    // launch, `tools/figures launch`.
    std::ifstream stream(path, std::ios::binary);
    std::string header(HeaderBytes, '\0');
    if (!stream.read(header.data(), static_cast<std::streamsize>(header.size())))
        return Parse(ReadFile(path), path.string());
    TextureFile file = ParseHeader(header, path.string());
    file.FirstRead = std::clamp(first, 0, static_cast<int>(file.Levels.size()) - 1);
    std::size_t skipped = Word(header, 60);
    for (const Level& level : std::span(file.Levels).first(static_cast<std::size_t>(file.FirstRead)))
        skipped += 4 + LevelBytes(file.Format, level.Width, level.Height);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::string bytes(!error && size > HeaderBytes + skipped ? size - HeaderBytes - skipped : 0, '\0');
    if (!stream.seekg(static_cast<std::streamoff>(HeaderBytes + skipped)) ||
        !stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        bytes.clear();
    ReadLevels(file, bytes, 0, path.string());
    file.Bytes = std::move(bytes);
    return file;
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
