#include "platform/render/detail/Bc1.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace Autoryn
{
namespace
{
using Rgb = std::array<int, 3>;

std::vector<std::uint8_t> Pixels(int width, int height, const std::function<Rgb(int x, int y)>& color)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int channel : color(x, y))
                pixels.push_back(static_cast<std::uint8_t>(channel));
    return pixels;
}

/// The largest difference of a channel between the picture and what its blocks decode to.
int Error(const std::vector<std::uint8_t>& pixels, int width, int height)
{
    std::vector<std::uint8_t> blocks(Bc1::Bytes(width, height));
    Bc1::Encode(pixels.data(), width, height, blocks.data());
    std::vector<std::uint8_t> decoded(pixels.size());
    Bc1::Decode(blocks.data(), width, height, decoded.data());
    int error = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        error = std::max(error, std::abs(pixels[i] - decoded[i]));
    return error;
}

TEST(Bc1, ABlockDecodesToNearlyWhatWasEncoded)
{
    const struct
    {
        const char* Name;
        std::function<Rgb(int, int)> Color;
        int MostError;
    } cases[] = {
        // 5 bits round a channel by up to 4, 6 bits by up to 2.
        {"flat",
         [](int, int) {
             return Rgb{37, 150, 201};
         },
         4},
        {"flat in 5, 6 and 5 bits",
         [](int, int) {
             return Rgb{132, 101, 255};
         },
         0},
        {"two colours",
         [](int x, int y) {
             return (x + y) % 2 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
         },
         0},
        {"a ramp on the end colours and their thirds",
         [](int x, int) {
             return Rgb{x * 85, 0, 0};
         },
         0},
        {"a gradient of two channels apart",
         [](int x, int y) {
             return Rgb{100 + 8 * x, 60, 40 + 4 * y};
         },
         10},
        // An axis taken as the box of the colours, from their lows to their highs, misses every one of these.
        {"one channel falling as another rises",
         [](int x, int) {
             return Rgb{x * 85, 128, 255 - x * 85};
         },
         2},
        // Its end with the most blue has the less red, and so is the lower number, which would mean three colours and black.
        {"blue rising further than red falls",
         [](int x, int) {
             return Rgb{200 - x * 40, 128, x * 85};
         },
         2},
        // Both ends round to one colour, beside which the fourth pick means black.
        {"end colours that round to one",
         [](int x, int) {
             return x % 2 ? Rgb{100, 100, 100} : Rgb{101, 101, 101};
         },
         2},
        {"black and white",
         [](int x, int y) {
             return x < 2 && y < 2 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
         },
         0},
    };
    for (const auto& test : cases)
        EXPECT_LE(Error(Pixels(4, 4, test.Color), 4, 4), test.MostError) << test.Name;
}

TEST(Bc1, APictureOfPartBlocksKeepsEveryPixelItHas)
{
    // 6 x 7 needs 2 x 2 blocks, whose parts past the edges must neither be read nor spoil the fit.
    const auto color = [](int x, int y) { return x < 4 && y < 4 ? Rgb{255, 0, 0} : x >= 4 ? Rgb{0, 255, 0} : Rgb{0, 0, 255}; };
    const std::vector<std::uint8_t> pixels = Pixels(6, 7, color);
    ASSERT_EQ(Bc1::Bytes(6, 7), 4 * Bc1::BlockBytes);
    EXPECT_EQ(Error(pixels, 6, 7), 0);

    // A smooth picture, like the town's light, of many blocks.
    const auto smooth = [](int x, int y) { return Rgb{x * 4 + y * 3, 255 - y * 5, 128 + (x - y) / 4}; };
    EXPECT_LE(Error(Pixels(37, 29, smooth), 37, 29), 10);
}
}
}
