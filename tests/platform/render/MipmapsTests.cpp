/*
 * Checks how pictures are halved into smaller levels, first for a single pair of rows and then for
 * a stream that takes rows in runs and hands finished bands to a callback. The streamed levels are
 * compared with levels made whole, one from the other, by the same row function, so the second
 * part tests the order and bookkeeping of the stream while the first tests the arithmetic. A
 * recorder collects the bands and notes gaps in their order.
 */
#include "platform/render/detail/Mipmaps.h"

#include <bit>
#include <gmock/gmock.h>
#include <map>
#include <string>
#include <vector>

namespace Autoryn
{
namespace
{
using Rows = std::vector<std::uint8_t>;

TEST(Mipmaps, ARowPairHalvesIntoTheRoundedAverageOfEachTwoByTwo)
{
    // The expected values show that halves round up, as 15.5 to 16 for one pixel over two rows,
    // and lesser fractions down, as (0 + 255 + 255 + 255) / 4 = 191.25 to 191 for alpha.
    const struct
    {
        const char* Case;
        int Width;
        int Channels;
        Rows Top;
        Rows Bottom;
        Rows Halved;
    } cases[] = {
        // 4 wide: (0 + 1 + 2 + 4) / 4 = 1.75 rounds up, (10 + 11 + 12 + 13) / 4 = 11.5 rounds up, 255s stay.
        {"4 wide, one channel", 4, 1, {0, 1, 10, 11}, {2, 4, 12, 13}, {2, 12}},
        {"exact averages", 4, 1, {100, 200, 0, 0}, {100, 200, 255, 255}, {150, 128}},
        // An odd last column has no partner and is left out, as the device's box filter leaves it.
        {"odd width", 5, 1, {8, 8, 4, 0, 255}, {8, 8, 0, 0, 255}, {8, 1}},
        {"one pixel wide", 1, 1, {10}, {21}, {16}},
        {"one pixel, both rows the same", 1, 1, {7}, {7}, {7}},
        {"three wide", 3, 1, {1, 3, 200}, {5, 7, 200}, {4}},
        // Channels are averaged apart, alpha as the rest.
        {"two channels", 2, 2, {0, 255, 4, 0}, {8, 255, 0, 1}, {3, 128}},
        {"RGB", 2, 3, {255, 0, 10, 255, 0, 20}, {255, 0, 30, 255, 4, 40}, {255, 1, 25}},
        {"RGBA",
         3,
         4,
         {0, 0, 0, 0, 255, 255, 255, 255, 9, 9, 9, 9},
         {0, 0, 0, 255, 255, 255, 255, 255, 9, 9, 9, 9},
         {128, 128, 128, 191}},
        {"RGBA one pixel wide", 1, 4, {1, 2, 3, 4}, {3, 4, 5, 6}, {2, 3, 4, 5}},
    };
    for (const auto& test : cases)
    {
        // One byte more than the result needs, holding a mark that must still be there afterwards;
        // it is taken off before the rows are compared.
        Rows halved(test.Halved.size() + 1, 77);
        Mipmaps::HalveRows(test.Top.data(), test.Bottom.data(), test.Width, test.Channels, halved.data());
        EXPECT_EQ(halved.back(), 77) << test.Case << ": written past the row";
        halved.pop_back();
        EXPECT_EQ(halved, test.Halved) << test.Case;
    }
}

/// Each level as the stream handed it on, in the order of its rows, with the bands it came in.
struct Levels
{
    std::map<int, Rows> Pixels;
    std::map<int, int> Widths;
    std::map<int, int> NextRow;
    std::map<int, int> Bands;
    std::vector<std::string> Faults;

    // The returned callback keeps a pointer to this object, so the object must stay in place for
    // as long as the stream sends. Pixels are copied during the call.
    Mipmaps::Stream::Send Sink(int channels)
    {
        return [this, channels](int level, int row, int width, int rows, const std::uint8_t* pixels) {
            // A level not seen before has 0 here, the default of the map, so its first band must
            // begin at row 0, and each later one where the last ended.
            if (row != NextRow[level])
                Faults.push_back("level " + std::to_string(level) + " went on at row " + std::to_string(row));
            if (Widths.contains(level) && Widths[level] != width)
                Faults.push_back("level " + std::to_string(level) + " changed its width");
            Widths[level] = width;
            NextRow[level] = row + rows;
            ++Bands[level];
            Pixels[level].insert(Pixels[level].end(), pixels, pixels + static_cast<std::ptrdiff_t>(width * rows * channels));
        };
    }
};

/// The level below, made whole from the whole level above.
Rows Halve(const Rows& above, int width, int height, int channels)
{
    const int halvedWidth = std::max(width / 2, 1), halvedHeight = std::max(height / 2, 1);
    const std::size_t rowBytes = static_cast<std::size_t>(width * channels);
    Rows halved(static_cast<std::size_t>(halvedWidth * halvedHeight * channels));
    for (int y = 0; y < halvedHeight; ++y)
    {
        // A level one row high is paired with itself, so only its columns are averaged. With an
        // odd height the last row is left out: 5 rows give 2, made from rows 0 to 3.
        const std::uint8_t* top = above.data() + rowBytes * static_cast<std::size_t>(height > 1 ? 2 * y : 0);
        const std::uint8_t* bottom = height > 1 ? top + rowBytes : top;
        Mipmaps::HalveRows(top, bottom, width, channels, halved.data() + static_cast<std::size_t>(y * halvedWidth * channels));
    }
    return halved;
}

TEST(Mipmaps, RowsSentInAnyRunsGiveEveryLevelOfTheDevicesSizes)
{
    const struct
    {
        int Width;
        int Height;
        int Channels;
        int BandRows;
        // For example, {3, 2} feeds a picture of 9 rows as 3, 2, 2 and 2, so runs need not match
        // the bands or the pairs of rows.
        std::vector<int> Runs; // Rows a time, the last repeated
    } cases[] = {
        {4, 4, 1, 4, {4}}, {7, 5, 3, 2, {1}},      {1, 9, 4, 1, {3, 2}},      {9, 1, 2, 1, {1}},
        {1, 1, 4, 1, {1}}, {300, 257, 3, 16, {5}}, {2048, 1100, 4, 64, {64}}, {6, 33, 3, 4, {7, 1}},
    };
    for (const auto& test : cases)
    {
        const std::string name =
            std::to_string(test.Width) + "x" + std::to_string(test.Height) + "x" + std::to_string(test.Channels);
        Rows full(static_cast<std::size_t>(test.Width * test.Height * test.Channels));
        // A pattern without an obvious repeat, so that a row, column or channel out of place
        // changes the averages.
        for (std::size_t i = 0; i < full.size(); ++i)
            full[i] = static_cast<std::uint8_t>((i * 7919 + i / 13 * 31) % 251);

        Levels levels;
        Mipmaps::Stream stream(test.Width, test.Height, test.Channels, test.BandRows, levels.Sink(test.Channels));
        const std::size_t rowBytes = static_cast<std::size_t>(test.Width * test.Channels);
        for (int row = 0, run = 0; row < test.Height; ++run)
        {
            // The last run is cut to the rows that remain: 257 rows by fives end with a run of 2.
            const int count = std::min(test.Runs[std::min<std::size_t>(run, test.Runs.size() - 1)], test.Height - row);
            stream.Add(full.data() + rowBytes * static_cast<std::size_t>(row), count);
            row += count;
        }
        stream.Finish();
        EXPECT_THAT(levels.Faults, testing::IsEmpty()) << name;

        const int below = Mipmaps::LevelsBelow(test.Width, test.Height);
        // The longer side decides the number of levels: 300 has 9 bits, so 8 levels follow, 150,
        // 75, 37, 18, 9, 4, 2 and 1. A picture of 1 x 1 has none.
        EXPECT_EQ(below + 1, std::bit_width(static_cast<unsigned>(std::max(test.Width, test.Height)))) << name;
        // Has to come before the loop, which reads the map with [] and would add an entry for a
        // missing level.
        EXPECT_EQ(static_cast<int>(levels.Pixels.size()), below) << name;
        Rows above = full;
        for (int level = 1, width = test.Width, height = test.Height; level <= below; ++level)
        {
            above = Halve(above, width, height, test.Channels);
            width = std::max(width / 2, 1);
            height = std::max(height / 2, 1);
            EXPECT_EQ(levels.Widths[level], width) << name << " level " << level;
            // The row after the last band must equal the height, so no level may end early or run
            // on.
            EXPECT_EQ(levels.NextRow[level], height) << name << " level " << level;
            EXPECT_TRUE(levels.Pixels[level] == above) << name << " level " << level;
        }
    }
}

TEST(Mipmaps, LargeLevelsGoInBandsAndSmallOnesWhole)
{
    // 2048 x 1024 in 4 bytes, bands of 64 rows: level 1 of 8 KB rows in bands of 32 rows, level 4 (64 rows of 512 bytes) whole.
    Levels levels;
    Mipmaps::Stream stream(2048, 1024, 4, 64, levels.Sink(4));
    const Rows band(2048 * 4 * 64, 9);
    for (int row = 0; row < 1024; row += 64)
        stream.Add(band.data(), 64);
    stream.Finish();
    // Each 64 rows sent in make 32 rows of level 1, which must leave as one band, 16 in all.
    EXPECT_EQ(levels.Bands[1], 512 / 32);
    EXPECT_EQ(levels.Bands[4], 1);
    EXPECT_EQ(levels.Bands[11], 1);
    // Level 11 is the single last pixel. An even picture keeps its value through all the
    // averaging, so all four channels are still 9.
    EXPECT_EQ(levels.Pixels[11], (Rows{9, 9, 9, 9}));
}

TEST(Mipmaps, RowsPastThePictureOrTooFewAreFaults)
{
    Levels levels;
    const Rows rows(4 * 3, 0);
    Mipmaps::Stream stream(4, 3, 1, 1, levels.Sink(1));
    // The buffer holds just the three rows of the picture, so the call must be refused before a
    // fourth is read. The refused call must also count no rows, or the two rows added next would
    // be too many.
    EXPECT_ANY_THROW(stream.Add(rows.data(), 4));
    stream.Add(rows.data(), 2);
    // Two of three rows have arrived, and finishing must report the shortfall instead of sending
    // incomplete levels.
    EXPECT_ANY_THROW(stream.Finish());
}
}
}
