/*
 * Writes small textures with known contents, reads them back whole, by header alone or from a
 * chosen level down, and damages single fields to see that each damage is refused. AllLevels makes
 * the contents, and At and Changed read and patch numbers at byte offsets of the file. Those
 * offsets follow the KTX 2 layout: a header, then from byte 80 an index with 24 bytes for each
 * level, then the format's description and the packed levels.
 */
#include "platform/io/Compression.h"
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
    // Halving rounds down and stops at 1: 5 x 3 is followed by 2 x 1 and 1 x 1, where the shift
    // alone would give a height of 0.
    for (int level = 0; level < TextureFile::FullLevelCount(width, height); ++level)
        levels.emplace_back(TextureFile::LevelBytes(format, std::max(width >> level, 1), std::max(height >> level, 1)),
                            static_cast<char>(level));
    return levels;
}

// Copies the bytes because the offset need not be aligned for Word. Nothing checks the range, so
// the caller must ensure that the whole word lies inside. The result is in the machine's byte
// order, which has to be little-endian to match the file.
template <typename Word>
Word At(std::string_view bytes, std::size_t at)
{
    Word word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

// Takes its own copy of the bytes, so one good file can serve many cases. The type of word decides
// how many bytes are overwritten, which is why the cases below spell it out.
template <typename Word>
std::string Changed(std::string bytes, std::size_t at, Word word)
{
    std::memcpy(bytes.data() + at, &word, sizeof word);
    return bytes;
}

TEST(TextureFile, EachFormatReadsBackWithItsLevelsAndTheDescriptionOfItsFormat)
{
    const struct
    {
        TextureFormat Format;
        int Width, Height;
        std::size_t FirstLevelBytes, BlockBytes;
    } cases[] = {
        {TextureFormat::Rgba8, 5, 3, 5 * 4 * 3, 4}, {TextureFormat::Rgb8, 5, 3, 5 * 3 * 3, 3}, // Rows are not padded
        {TextureFormat::R8, 5, 3, 5 * 3, 1},        {TextureFormat::Rgb565, 5, 3, 5 * 2 * 3, 2},
        {TextureFormat::Bc1, 5, 3, 2 * 8, 8}, // Two blocks, the second past the right edge
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(EnumName(test.Format));
        const std::vector<std::string> levels = AllLevels(test.Format, test.Width, test.Height);
        ASSERT_EQ(levels.size(), 3u) << "5 x 3, 2 x 1 and 1 x 1";
        // For Bc1, 5 x 3 pixels need two blocks of 4 x 4 at 8 bytes each, so 16 bytes.
        EXPECT_EQ(levels[0].size(), test.FirstLevelBytes);
        const std::string bytes = TextureFile::Write(test.Format, test.Width, test.Height, levels);
        const TextureFile file = TextureFile::Parse(bytes, "test");
        EXPECT_EQ(file.Format, test.Format);
        EXPECT_EQ(file.Width, test.Width);
        EXPECT_EQ(file.Height, test.Height);
        ASSERT_EQ(file.Levels.size(), levels.size());
        for (std::size_t level = 0; level < levels.size(); ++level)
        {
            const std::span<const std::uint8_t> pixels = file.Pixels(file.Levels[level]);
            EXPECT_EQ(std::string(pixels.begin(), pixels.end()), levels[level]) << "level " << level;
            // The third number of a level's entry is its size when inflated; for level 1 it lies
            // at 80 + 24 + 16 = 120.
            EXPECT_EQ(At<std::uint64_t>(bytes, 80 + 24 * level + 16), levels[level].size()) << "level " << level;
        }
        EXPECT_EQ(file.Levels[1].Width, 2);
        EXPECT_EQ(file.Levels[1].Height, 1);

        // The description that tools read: its sizes agree, and its samples fill the block.
        const auto descriptorAt = At<std::uint32_t>(bytes, 48), descriptorBytes = At<std::uint32_t>(bytes, 52);
        ASSERT_LE(descriptorAt + descriptorBytes, bytes.size());
        EXPECT_EQ(At<std::uint32_t>(bytes, descriptorAt), descriptorBytes);
        // The upper half of this word holds the size of the block, which is the whole description
        // without the 4 bytes of its leading total.
        EXPECT_EQ(At<std::uint32_t>(bytes, descriptorAt + 8) >> 16, descriptorBytes - 4);
        EXPECT_EQ(At<std::uint8_t>(bytes, descriptorAt + 20), test.BlockBytes);
        std::uint32_t bits = 0;
        // Samples of 16 bytes follow the 4 bytes of the total and a block header of 24. Each
        // stores its bit count less one, hence the + 1: Rgb565 holds 4, 5 and 4, which add up to 5
        // + 6 + 5 = 16 bits, or 2 bytes.
        for (std::size_t sample = descriptorAt + 28; sample < descriptorAt + descriptorBytes; sample += 16)
            bits += (At<std::uint32_t>(bytes, sample) >> 16 & 0xFF) + 1;
        EXPECT_EQ(bits, 8 * test.BlockBytes);
    }
}

TEST(TextureFile, EachLevelIsDeflated)
{
    const std::vector<std::string> levels = AllLevels(TextureFormat::Rgba8, 256, 256);
    std::size_t held = 0;
    for (const std::string& level : levels)
        held += level.size();
    const std::string bytes = TextureFile::Write(TextureFormat::Rgba8, 256, 256, levels);
    // The levels come to 349524 bytes, so the file must stay below 6990. Each level repeats a
    // single byte and packs down to very little.
    EXPECT_LT(bytes.size(), held / 50);
    // Parse keeps the levels inflated, so its bytes add up to the full size again.
    EXPECT_EQ(TextureFile::Parse(bytes, "flat").Bytes.size(), held);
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
    // The longer side decides: 64, 32, 16, 8, 4, 2 and 1.
    EXPECT_EQ(header.Levels.size(), 7u);
    // The levels are described, but no pixels are held.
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
    // 7 x 5 has the levels 0 to 2, so asking for 9 gives the last one.
    for (const auto& [asked, first] : {std::pair{0, 0}, {1, 1}, {2, 2}, {9, 2}})
    {
        const TextureFile file = TextureFile::Read(path, asked);
        EXPECT_EQ(file.FirstRead, first) << asked;
        ASSERT_EQ(file.Levels.size(), 3u);
        std::size_t held = 0;
        for (int level = 0; level < 3; ++level)
        {
            const std::span<const std::uint8_t> pixels = file.Pixels(file.Levels[static_cast<std::size_t>(level)]);
            // Levels above the first one read keep their place in the list but have no pixels.
            EXPECT_EQ(std::string(pixels.begin(), pixels.end()), level < first ? "" : levels[static_cast<std::size_t>(level)])
                << asked << ", level " << level;
            held += level < first ? 0 : levels[static_cast<std::size_t>(level)].size();
        }
        // From level 0 that is 105 + 18 + 3 = 126 bytes, from level 1 only 21.
        EXPECT_EQ(file.Bytes.size(), held) << asked << ": only what it keeps is read";
    }
    const std::string whole = ReadFile(path);
    // Levels are stored from the smallest up, so cutting the end harms level 0 alone: reading from
    // 0 fails and from 1 still works.
    WriteFileAtomically(path, whole.substr(0, whole.size() - 2));
    EXPECT_THAT([&] { TextureFile::Read(path, 0); }, testing::ThrowsMessage<std::exception>(testing::HasSubstr("a.ktx")));
    EXPECT_EQ(TextureFile::Read(path, 1).FirstRead, 1) << "the finest level, which it does not read, is last in the file";
}

TEST(TextureFile, ADamagedFileFailsAndNamesIt)
{
    const std::string good = TextureFile::Write(TextureFormat::Rgba8, 4, 4, AllLevels(TextureFormat::Rgba8, 4, 4));
    // The index holds an offset, a size in the file and a size inflated for each level, from the full size down.
    const auto entry = [](std::size_t level, std::size_t field) { return 80 + 24 * level + 8 * field; };
    // Each case changes one thing in a good file of 4 x 4 pixels with three levels. Level 0
    // inflates to 4 * 4 * 4 = 64 bytes, so 65 is one too many, and four levels are one more than
    // the size allows. An offset of 80 would place a level on the index itself.
    const std::pair<const char*, std::string> cases[] = {
        {"not a texture", "PNG and more"},
        {"the older container", Changed<std::uint8_t>(good, 5, '1')},
        {"unknown format", Changed<std::uint32_t>(good, 12, 0x1234)},
        {"a format of another unit", Changed<std::uint32_t>(good, 16, 2)},
        {"no width", Changed<std::uint32_t>(good, 20, 0)},
        {"too large", Changed<std::uint32_t>(good, 24, 1 << 20)},
        {"a cube", Changed<std::uint32_t>(good, 36, 6)},
        {"more levels than it has", Changed<std::uint32_t>(good, 40, 4)},
        {"no levels", Changed<std::uint32_t>(good, 40, 0)},
        {"packed otherwise", Changed<std::uint32_t>(good, 44, 2)},
        {"an index cut short", good.substr(0, entry(2, 1))},
        {"a level past the end", Changed<std::uint64_t>(good, entry(0, 0), good.size())},
        {"a level over the index", Changed<std::uint64_t>(good, entry(1, 0), 80)},
        {"a level longer than the file", Changed<std::uint64_t>(good, entry(0, 1), 1000)},
        {"an empty level", Changed<std::uint64_t>(good, entry(2, 1), 0)},
        {"a level that claims more than it is", Changed<std::uint64_t>(good, entry(0, 2), 65)},
        {"a level that lies of its size", Changed<std::uint64_t>(good, entry(0, 2), 1ull << 40)},
        {"a level read from the wrong place", Changed<std::uint64_t>(good, entry(0, 0), At<std::uint64_t>(good, entry(1, 0)))},
        {"cut short", good.substr(0, good.size() - 1)},
    };
    // The name handed to Parse must appear in the message, as the bytes alone do not tell which
    // file is broken.
    for (const auto& [name, bytes] : cases)
        EXPECT_THAT([&] { TextureFile::Parse(bytes, "broken.ktx"); },
                    testing::ThrowsMessage<std::exception>(testing::HasSubstr("broken.ktx")))
            << name;

    // A level that inflates to fewer or more bytes than its index and its size say: the last one of a single pixel.
    const std::string pixel = TextureFile::Write(TextureFormat::Rgba8, 1, 1, AllLevels(TextureFormat::Rgba8, 1, 1));
    for (const std::string inflated : {"abc", "abcde"})
    {
        const std::string packed = Compress(inflated, Packing::Zlib);
        // Keeps everything before the level, appends the new stream and corrects its packed size
        // in the index. The inflated size still says 4, so the stream's own length of 3 or 5 is
        // all that is wrong.
        const std::string bytes =
            Changed<std::uint64_t>(pixel.substr(0, At<std::uint64_t>(pixel, entry(0, 0))) + packed, entry(0, 1), packed.size());
        EXPECT_THAT([&] { TextureFile::Parse(bytes, "wrong.ktx"); },
                    testing::ThrowsMessage<std::exception>(testing::HasSubstr("wrong.ktx")))
            << inflated;
    }

    // Writing checks its input too: 63 bytes are one short of the 64 that level 0 needs.
    EXPECT_ANY_THROW(TextureFile::Write(TextureFormat::Rgba8, 4, 4, std::vector{std::string(63, 0)}));
    // The levels of a 2 x 2 picture, 16 and 4 bytes, do not fit one of 1 x 1, which has a single
    // level of 4.
    EXPECT_ANY_THROW(TextureFile::Write(TextureFormat::Rgba8, 1, 1, AllLevels(TextureFormat::Rgba8, 2, 2)));
}
}
}
