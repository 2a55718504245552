#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Autoryn
{
/// A PNG whose rows are packed in bands that each unpack alone, so that several threads can read one large picture at
/// once. Any reader of PNG reads it as it reads every other. A chunk of its own, before the pixels, tells how many rows a
/// band has and where each starts among the packed bytes; the packing starts afresh at each band, and the first row of a
/// band is never filtered against the row above it. An editor drops that chunk when it changes the pixels, as the PNG
/// rules ask of a chunk that it does not know and that is not safe to copy, so a picture saved again is read row by row.
class PngBands
{
public:
    /// A picture of 8 bits a channel, of 1, 3 or 4 channels, tightly packed rows from the top, in bands of about
    /// `bandBytes` of pixels each, whole multiples of 4 rows where a band has as many. Throws for pixels of another size.
    static std::string Write(int width, int height, int channels, std::span<const std::uint8_t> pixels,
                             std::size_t bandBytes = DefaultBandBytes);

    /// The bands of a file that has them, 8 bits a channel and not interlaced, to be read with that many channels: as in the
    /// file, or RGB with its alpha dropped or added as opaque. Nothing for any other file, which only a full reader of PNG
    /// can read, such as one with a transparent colour, or for one that is damaged. Reads all of a file that has bands.
    static std::optional<PngBands> Open(const std::filesystem::path& file, int channels);

    int Width() const { return _width; }
    int Height() const { return _height; }
    int Channels() const { return _channels; }
    int BandRows() const { return _bandRows; }
    int Count() const { return static_cast<int>(_starts.size()); }
    /// The rows of a band, from `band * BandRows()`, tightly packed. Any thread may call it, and several at once. Throws an
    /// error that names the file when the band is damaged.
    void Unpack(int band, std::uint8_t* rows) const;

    static constexpr std::size_t DefaultBandBytes = 512 << 10;

private:
    PngBands() = default;

    std::filesystem::path _file;
    std::vector<std::uint8_t> _packed; // The packed stream, from all the pixel chunks
    std::vector<std::size_t> _starts;  // Of each band, in the stream
    int _width = 0;
    int _height = 0;
    int _channels = 0;     // Of the rows unpacked
    int _fileChannels = 0; // Of the rows in the file
    int _bandRows = 0;
};
}
