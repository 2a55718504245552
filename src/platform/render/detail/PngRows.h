#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace Autoryn
{
/// Reads a PNG a few rows at a time, so that a large picture can go to the device without ever being whole in memory.
/// Rows come out with 1, 3 or 4 bytes a pixel, whatever the file holds: grey is repeated, alpha added as opaque or
/// dropped, and colour turned grey. Every function throws an error that names the file.
class PngRows
{
public:
    PngRows(const std::filesystem::path& file, int channels);
    PngRows(PngRows&&) noexcept;
    ~PngRows();

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Whether the file itself has alpha, or a transparent colour.
    bool HasAlpha() const;

    /// The next rows, tightly packed, from the top.
    void Read(std::uint8_t* rows, int count);

private:
    struct State;

    [[noreturn]] void Throw() const;

    std::filesystem::path _file;
    std::unique_ptr<State> _state;
    int _width = 0;
    int _height = 0;
    int _channels = 0;
    int _nextRow = 0;
    std::vector<std::uint8_t> _interlaced; // The whole picture, when the file sends it in passes
};
}
