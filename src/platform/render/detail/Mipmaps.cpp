/*
 * Builds the smaller levels of a picture while its rows stream through. Add gives each row to Take
 * for the first level, and a row made there goes straight on to the level below, so one incoming
 * row can ripple through several levels. Flush sends a band that is full, and Finish sends the
 * remainders. Rows are paired by their count alone, so they must come in order.
 */
#include "platform/render/detail/Mipmaps.h"

#include "platform/base/Error.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace Autoryn::Mipmaps
{
namespace
{
/// A level small enough is filled whole before it goes, rather than in bands of a row or two.
constexpr std::size_t WholeLevelBytes = 64 << 10;

std::size_t RowBytes(int width, int channels)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
}
}

void HalveRows(const std::uint8_t* top, const std::uint8_t* bottom, int width, int channels, std::uint8_t* out)
{
    // With a width of 5 this makes two pixels, from columns 0 and 1 and columns 2 and 3; column 4
    // is left out.
    const int halved = std::max(width / 2, 1);
    // Along a side of one pixel both of a pair are that pixel.
    const int second = width > 1 ? channels : 0;
    for (int x = 0; x < halved; ++x)
    {
        const std::size_t left = static_cast<std::size_t>(x) * static_cast<std::size_t>(width > 1 ? 2 * channels : 0);
        for (int channel = 0; channel < channels; ++channel)
        {
            const std::size_t at = left + static_cast<std::size_t>(channel);
            // The 2 added below rounds to nearest: 1, 2, 2 and 2 sum to 7, and (7 + 2) / 4 is 2,
            // where plain division would give 1.
            const int sum = top[at] + top[at + second] + bottom[at] + bottom[at + second];
            out[static_cast<std::size_t>(x * channels + channel)] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    }
}

int LevelsBelow(int width, int height)
{
    // The longer side decides: 300 x 200 needs 9 bits and has 8 levels below it, while 1 x 1 has
    // none.
    return std::bit_width(static_cast<unsigned>(std::max({width, height, 1}))) - 1;
}

Stream::Stream(int width, int height, int channels, int bandRows, Send send)
    : _width(width), _height(height), _channels(channels), _send(std::move(send))
{
    const int below = LevelsBelow(width, height);
    _levels.resize(static_cast<std::size_t>(below));
    for (int index = 0; index < below; ++index)
    {
        Level& level = _levels[static_cast<std::size_t>(index)];
        level.Width = std::max(width >> (index + 1), 1);
        level.Height = std::max(height >> (index + 1), 1);
        const std::size_t rowBytes = RowBytes(level.Width, channels);
        // A row of the level above, waiting for its partner.
        level.Waiting.resize(RowBytes(std::max(width >> index, 1), channels));
        // For a level 128 pixels wide with 4 channels, a row is 512 bytes and 128 rows fit. The
        // clamp then keeps the band between one row and the level's height.
        const int whole = static_cast<int>(WholeLevelBytes / rowBytes);
        level.BandCapacity = std::clamp(std::max(bandRows >> (index + 1), whole), 1, level.Height);
        level.Band.resize(rowBytes * static_cast<std::size_t>(level.BandCapacity));
    }
}

void Stream::Add(const std::uint8_t* rows, int count)
{
    if (count < 0 || _received + count > _height)
        Fail("{} rows go past the {} of the picture", _received + count, _height);
    const std::size_t rowBytes = RowBytes(_width, _channels);
    for (int row = 0; row < count; ++row)
        Take(0, rows + static_cast<std::size_t>(row) * rowBytes);
    _received += count;
}

void Stream::Take(std::size_t index, const std::uint8_t* row)
{
    if (index == _levels.size())
        return;
    Level& level = _levels[index];
    const int aboveWidth = index == 0 ? _width : _levels[index - 1].Width;
    const int aboveHeight = index == 0 ? _height : _levels[index - 1].Height;
    const int taken = level.Received++;
    const std::uint8_t* top = row;
    // A level above that is one row high skips the pairing, and the row is averaged with itself.
    if (aboveHeight > 1)
    {
        // An odd last row has no partner.
        if (taken >= 2 * level.Height)
            return;
        if (taken % 2 == 0)
        {
            // Copied because the caller's rows, or the band above, may be overwritten before the
            // partner comes.
            std::memcpy(level.Waiting.data(), row, level.Waiting.size());
            return;
        }
        top = level.Waiting.data();
    }
    std::uint8_t* made = level.Band.data() + RowBytes(level.Width, _channels) * static_cast<std::size_t>(level.BandRows++);
    HalveRows(top, row, aboveWidth, _channels, made);
    // `made` points into this level's band, which takes no further row until the call returns; the
    // level below copies what it must keep.
    Take(index + 1, made);
    if (level.BandRows == level.BandCapacity)
        Flush(index);
}

void Stream::Flush(std::size_t index)
{
    Level& level = _levels[index];
    // Finish meets this when a level's last row also filled its band.
    if (level.BandRows == 0)
        return;
    _send(static_cast<int>(index) + 1, level.BandFirst, level.Width, level.BandRows, level.Band.data());
    level.BandFirst += std::exchange(level.BandRows, 0);
}

void Stream::Finish()
{
    if (_received != _height)
        Fail("The mipmaps of {} rows were finished after {}", _height, _received);
    for (std::size_t index = 0; index < _levels.size(); ++index)
        Flush(index);
}
}
