/*
 * Writes small pictures as PNG files made of separately compressed bands and reads them back along
 * two paths. PngRows reads the file's rows in order, while PngBands opens it through its table of
 * bands and unpacks them in whatever order, and on whatever thread, they are asked for. The first
 * test holds both paths to the same pixels. The second builds files from which PngBands::Open must
 * return nothing, and puts two of them through PngRows.
 */
#include "platform/io/Files.h"
#include "platform/io/PngBands.h"
#include "platform/render/detail/PngRows.h"

#include <gmock/gmock.h>
#include <stb/stb_image_write.h>
#include <thread>
#include <zlib.h>

namespace Autoryn
{
namespace
{
/// Smooth where a filter helps, with noise where it does not.
std::vector<std::uint8_t> Picture(int width, int height, int channels)
{
    std::vector<std::uint8_t> pixels;
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < channels; ++channel)
            {
                // The noise advances for smooth samples too, and unsigned overflow wraps, so a
                // given size gives the same picture on each run.
                noise = noise * 1664525u + 1013904223u;
                pixels.push_back(static_cast<std::uint8_t>(x > width / 2 ? noise >> 24 : x * 3 + y * 5 + channel * 40));
            }
    return pixels;
}

TEST(PngBands, EveryReaderReadsTheSamePixelsAndTheBandsUnpackAloneOnAnyThread)
{
    const struct
    {
        int Width, Height, Channels;
        std::size_t BandBytes;
        int BandRows;
    } tests[] = {
        {64, 70, 3, 1000, 4}, // Whole blocks of 4 rows, and a short band at the end
        {5, 9, 1, 7, 1},      // Rows wider than a band's bytes
        {33, 40, 4, 400, 3},  // Fewer than 4 rows in a band
    };
    TemporaryFolder folder;
    for (const auto& test : tests)
    {
        SCOPED_TRACE(testing::Message() << test.Width << "x" << test.Height << "x" << test.Channels);
        const std::vector<std::uint8_t> pixels = Picture(test.Width, test.Height, test.Channels);
        const std::filesystem::path file = folder.Path() / "banded.png";
        WriteFileAtomically(file, PngBands::Write(test.Width, test.Height, test.Channels, pixels, test.BandBytes));

        PngRows rows(file, test.Channels);
        std::vector<std::uint8_t> read(pixels.size());
        rows.Read(read.data(), test.Height);
        EXPECT_EQ(read, pixels);

        const std::optional<PngBands> bands = PngBands::Open(file, test.Channels);
        ASSERT_TRUE(bands);
        EXPECT_EQ(bands->BandRows(), test.BandRows);
        // Rounded up for a short last band: (70 + 4 - 1) / 4 is 18 bands, the last of 2 rows.
        EXPECT_EQ(bands->Count(), (test.Height + test.BandRows - 1) / test.BandRows);
        std::vector<std::uint8_t> unpacked(pixels.size());
        const std::size_t bandBytes = static_cast<std::size_t>(test.Width * test.Channels * test.BandRows);
        {
            // The threads are joined when this vector goes at the end of the block, so the
            // comparison sees finished pixels. They write to separate parts of the buffer, and the
            // last band is asked for first.
            std::vector<std::jthread> threads;
            for (int band = bands->Count() - 1; band >= 0; --band)
                threads.emplace_back([&, band] { bands->Unpack(band, unpacked.data() + bandBytes * band); });
        }
        EXPECT_EQ(unpacked, pixels);

        // Alpha is dropped; grey is left to the full reader.
        const std::optional<PngBands> opaque = PngBands::Open(file, 3);
        if (test.Channels == 1)
            EXPECT_FALSE(opaque);
        else if (test.Channels == 4)
        {
            ASSERT_TRUE(opaque);
            // Three bytes of every four remain, so bands of 33 * 4 * 3 = 396 bytes start 297 bytes
            // apart here.
            std::vector<std::uint8_t> rgb(pixels.size() / 4 * 3), expected;
            for (int band = 0; band < opaque->Count(); ++band)
                opaque->Unpack(band, rgb.data() + bandBytes / 4 * 3 * band);
            for (std::size_t i = 0; i < pixels.size(); ++i)
                if (i % 4 != 3)
                    expected.push_back(pixels[i]);
            EXPECT_EQ(rgb, expected);
        }
    }
}

TEST(PngBands, AFileWithoutBandsCutShortOrWithATransparentColourIsLeftToTheFullReader)
{
    TemporaryFolder folder;
    const std::vector<std::uint8_t> pixels = Picture(16, 16, 3);
    const std::filesystem::path single = folder.Path() / "single.png", plain = folder.Path() / "plain.png",
                                cut = folder.Path() / "cut.png";
    WriteFileAtomically(single, PngBands::Write(16, 16, 3, pixels));
    ASSERT_TRUE(stbi_write_png(plain.c_str(), 16, 16, 3, pixels.data(), 16 * 3));
    const std::string banded = PngBands::Write(16, 16, 3, pixels, 100);
    // Takes off the 12 bytes of the closing chunk and 8 more before them.
    WriteFileAtomically(cut, banded.substr(0, banded.size() - 20));
    // A transparent colour, which the full reader turns into alpha, in a chunk after the bands'.
    const std::filesystem::path keyed = folder.Path() / "keyed.png";
    // The size is given because the text holds zero bytes. The chunk's 6 bytes of data are three
    // 16-bit samples, the colour of the first pixel: 0, 40, 80.
    std::string chunk("\0\0\0\6tRNS", 8);
    for (int channel = 0; channel < 3; ++channel)
        chunk += {0, static_cast<char>(pixels[channel])};
    // The check value covers the type and the data but not the length, hence the 4 bytes skipped.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), static_cast<uInt>(chunk.size() - 4));
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<char>(crc >> shift & 0xff));
    // The four bytes before a chunk's type are its length, so the new chunk goes in ahead of
    // those.
    WriteFileAtomically(keyed, std::string(banded).insert(banded.find("IDAT") - 4, chunk));
    std::vector<std::uint8_t> rgba(16 * 16 * 4);
    PngRows(keyed, 4).Read(rgba.data(), 16);
    EXPECT_EQ(rgba[3], 0);
    // A table whose second band starts a byte late, with its check value made good.
    const std::filesystem::path misplaced = folder.Path() / "misplaced.png";
    std::string moved = banded;
    const std::size_t table = moved.find("baND");
    ++moved[table + 4 + 4 + 4 + 3];
    const std::size_t tableBytes = static_cast<std::uint8_t>(moved[table - 1]);
    const uLong tableCrc = crc32(0, reinterpret_cast<const Bytef*>(moved.data() + table), static_cast<uInt>(tableBytes + 4));
    for (int i = 0; i < 4; ++i)
        moved[table + 4 + tableBytes + i] = static_cast<char>(tableCrc >> (24 - 8 * i) & 0xff);
    WriteFileAtomically(misplaced, moved);
    // The full reader must take this file without an exception; its pixels are not compared.
    PngRows(misplaced, 3).Read(rgba.data(), 16);
    for (const auto& file : {single, plain, cut, keyed, misplaced, folder.Path() / "missing.png"})
        EXPECT_FALSE(PngBands::Open(file, file == keyed ? 4 : 3)) << file;
    // The 768 bytes match neither 16 * 16 * 2 = 512 nor 16 * 15 * 3 = 720.
    EXPECT_THAT([&] { PngBands::Write(16, 16, 2, pixels); }, testing::Throws<std::exception>());
    EXPECT_THAT([&] { PngBands::Write(16, 15, 3, pixels); }, testing::Throws<std::exception>());
}
}
}
