#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

/// A picture's mipmaps, made from the rows of its full size as they go to the device, so that it never needs the whole
/// picture at once. Each level halves the one above it, max(1, floor(side / 2)) on each side: a pixel is the rounded
/// average of each 8-bit channel of the 2 x 2 above it, and an odd last row or column is left out, as the device's own
/// box filter does. Along a side of one pixel the pair is that pixel twice.
namespace Autoryn::Mipmaps
{
/// One row of the next level, max(1, width / 2) pixels, from a pair of tightly packed rows of `width` pixels.
void HalveRows(const std::uint8_t* top, const std::uint8_t* bottom, int width, int channels, std::uint8_t* out);

/// The levels below the first, counted as the device counts them, that a picture of the size has.
int LevelsBelow(int width, int height);

/// Takes the rows of the full size from the top, in runs of any length, and hands each level's rows on in bands: `send`
/// gets the level (from 1), its first row, the rows' count and their pixels, which stay valid only during the call. It
/// holds, for each level, the row that waits for its partner and the band being filled; a band holds about as many rows
/// as `bandRows` of the full size make.
class Stream
{
public:
    using Send = std::function<void(int level, int row, int width, int rows, const std::uint8_t* pixels)>;

    Stream(int width, int height, int channels, int bandRows, Send send);
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    void Add(const std::uint8_t* rows, int count);
    /// Hands on what the bands still hold. Every row of the full size must have come by then.
    void Finish();

private:
    struct Level
    {
        int Width = 0;
        int Height = 0;
        int Received = 0; // Rows of the level above taken so far
        std::vector<std::uint8_t> Waiting;
        std::vector<std::uint8_t> Band;
        int BandFirst = 0;
        int BandRows = 0;
        int BandCapacity = 0;
    };

    /// A row of the level above `level`: levels[level - 1], or the full size for level 1.
    void Take(std::size_t level, const std::uint8_t* row);
    void Flush(std::size_t level);

    int _width;
    int _height;
    int _channels;
    int _received = 0;
    std::vector<Level> _levels; // From level 1
    Send _send;
};
}
