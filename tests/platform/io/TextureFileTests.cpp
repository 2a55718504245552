#include "platform/io/Files.h"
#include "platform/io/TextureFile.h"

#include <gmock/gmock.h>

namespace Autoryn
{
namespace
{
/// Every level of a picture of that size, each byte its level's number.
std::vector<std::string> AllLevels(TextureFormat format, int width, int height)
{
    std::vector<std::string> levels;
    for (int level = 0; level < TextureFile::FullLevelCount(width, height); ++level)
        levels.emplace_back(TextureFile::LevelBytes(format, std::max(width >> level, 1), std::max(height >> level, 1)),
                            static_cast<char>(level));
    return levels;
}

TEST(TextureFile, EachFormatReadsBackWithItsLevelsAndPaddedRows)
{
    const struct
    {
        TextureFormat Format;
        int Width, Height;
        std::size_t FirstLevelBytes;
    } cases[] = {
        {TextureFormat::Rgba8, 5, 3, 5 * 4 * 3}, {TextureFormat::Rgb8, 5, 3, 16 * 3}, // 15 bytes a row, padded to 16
        {TextureFormat::R8, 5, 3, 8 * 3},        {TextureFormat::Rgb565, 5, 3, 12 * 3},
        {TextureFormat::Bc1, 5, 3, 2 * 8}, // Two blocks, the second past the right edge
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(EnumName(test.Format));
        const std::vector<std::string> levels = AllLevels(test.Format, test.Width, test.Height);
        ASSERT_EQ(levels.size(), 3u) << "5 x 3, 2 x 1 and 1 x 1";
        EXPECT_EQ(levels[0].size(), test.FirstLevelBytes);
        const TextureFile file = TextureFile::Parse(TextureFile::Write(test.Format, test.Width, test.Height, levels), "test");
        EXPECT_EQ(file.Format, test.Format);
        EXPECT_EQ(file.Width, test.Width);
        EXPECT_EQ(file.Height, test.Height);
        ASSERT_EQ(file.Levels.size(), levels.size());
        for (std::size_t level = 0; level < levels.size(); ++level)
        {
            const std::span<const std::uint8_t> pixels = file.Pixels(file.Levels[level]);
            EXPECT_EQ(std::string(pixels.begin(), pixels.end()), levels[level]) << "level " << level;
        }
        EXPECT_EQ(file.Levels[1].Width, 2);
        EXPECT_EQ(file.Levels[1].Height, 1);
    }
}

TEST(TextureFile, AHeaderAloneTellsTheSizeFormatAndLevels)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.Path() / "a.ktx";
    WriteFileAtomically(path, TextureFile::Write(TextureFormat::Bc1, 64, 32, AllLevels(TextureFormat::Bc1, 64, 32)));
    const TextureFile header = TextureFile::ReadHeader(path);
    EXPECT_EQ(header.Format, TextureFormat::Bc1);
    EXPECT_EQ(header.Width, 64);
    EXPECT_EQ(header.Height, 32);
    EXPECT_EQ(header.Levels.size(), 7u);
    EXPECT_TRUE(header.Bytes.empty());
    EXPECT_THAT([&] { TextureFile::ReadHeader(folder.Path() / "none.ktx"); },
                testing::ThrowsMessage<std::exception>(testing::HasSubstr("none.ktx")));
}

TEST(TextureFile, ALevelAndThoseBelowItAreReadWithoutTheFinerOnes)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.Path() / "a.ktx";
    const std::vector<std::string> levels = AllLevels(TextureFormat::Rgb8, 7, 5);
    WriteFileAtomically(path, TextureFile::Write(TextureFormat::Rgb8, 7, 5, levels));
    for (const auto& [asked, first] : {std::pair{0, 0}, {1, 1}, {2, 2}, {9, 2}})
    {
        const TextureFile file = TextureFile::Read(path, asked);
        EXPECT_EQ(file.FirstRead, first) << asked;
        ASSERT_EQ(file.Levels.size(), 3u);
        std::size_t held = 0;
        for (int level = 0; level < 3; ++level)
        {
            const std::span<const std::uint8_t> pixels = file.Pixels(file.Levels[static_cast<std::size_t>(level)]);
            EXPECT_EQ(std::string(pixels.begin(), pixels.end()), level < first ? "" : levels[static_cast<std::size_t>(level)])
                << asked << ", level " << level;
            held += level < first ? 0 : 4 + levels[static_cast<std::size_t>(level)].size();
        }
        EXPECT_EQ(file.Bytes.size(), held) << asked << ": only what it keeps is read";
    }
    const std::string whole = ReadFile(path);
    WriteFileAtomically(path, whole.substr(0, whole.size() - 2));
    EXPECT_THAT([&] { TextureFile::Read(path, 1); }, testing::ThrowsMessage<std::exception>(testing::HasSubstr("a.ktx")));
}

TEST(TextureFile, ADamagedFileFailsAndNamesIt)
{
    const std::string good = TextureFile::Write(TextureFormat::Rgba8, 4, 4, AllLevels(TextureFormat::Rgba8, 4, 4));
    const auto changed = [&](std::size_t at, std::uint32_t word) {
        std::string bytes = good;
        std::memcpy(bytes.data() + at, &word, sizeof word);
        return bytes;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"not a texture", "PNG and more"},
        {"other byte order", changed(12, 0x01020304)},
        {"unknown format", changed(28, 0x1234)},
        {"no width", changed(36, 0)},
        {"too large", changed(40, 1 << 20)},
        {"a cube", changed(52, 6)},
        {"more levels than it has", changed(56, 4)},
        {"no levels", changed(56, 0)},
        {"pairs past the end", changed(60, 1 << 30)},
        {"a level of the wrong size", changed(64, 60)},
        {"cut short", good.substr(0, good.size() - 1)},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_THAT([&] { TextureFile::Parse(bytes, "broken.ktx"); },
                    testing::ThrowsMessage<std::exception>(testing::HasSubstr("broken.ktx")))
            << name;

    // Pairs of keys and values, which the game does not use, are skipped.
    std::string keyed = changed(60, 8);
    keyed.insert(64, "key\0val\0", 8);
    EXPECT_EQ(TextureFile::Parse(keyed, "keyed").Levels.size(), 3u);

    EXPECT_ANY_THROW(TextureFile::Write(TextureFormat::Rgba8, 4, 4, std::vector{std::string(63, 0)}));
    EXPECT_ANY_THROW(TextureFile::Write(TextureFormat::Rgba8, 1, 1, AllLevels(TextureFormat::Rgba8, 2, 2)));
}
}
}
