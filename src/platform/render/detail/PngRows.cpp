/*
 * Decodes a PNG through libpng, in order, into rows of a chosen number of channels. The
 * constructor opens the file and lets Start read the header and choose the conversions; Read then
 * hands out rows and keeps count of them. A libpng error jumps back into whichever small function
 * made the call, which returns false, and Throw turns that into an exception with the message that
 * OnError stored.
 */
#include "platform/render/detail/PngRows.h"

#include "platform/base/Error.h"

#include <cstdio>
#include <cstring>
#include <png.h>

namespace Autoryn
{
namespace
{
constexpr int LargestSide = 1 << 15;

// libpng leaves a failing call by a long jump: the functions that take it hold nothing that needs destroying.

void OnError(png_structp png, png_const_charp message)
{
    char* text = static_cast<char*>(png_get_error_ptr(png));
    // The 256 must match the size of State::Error, which is handed to libpng as its error pointer.
    std::snprintf(text, 256, "%s", message);
    // libpng requires that an error handler does not return.
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

struct Header
{
    int Width = 0;
    int Height = 0;
    int Passes = 1;
    bool HasAlpha = false;
    std::size_t RowBytes = 0;
};

bool Start(png_structp png, png_infop info, std::FILE* file, int channels, Header& header)
{
    // Set anew in each function that calls libpng this way, since a jump into a function that has
    // already returned is undefined.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    const bool isColour = type & PNG_COLOR_MASK_COLOR;
    header.HasAlpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // Capped at one past the limit: a huge width cannot turn negative in the cast, and the
    // constructor still refuses it.
    header.Width = static_cast<int>(std::min(png_get_image_width(png, info), png_uint_32(LargestSide + 1)));
    header.Height = static_cast<int>(std::min(png_get_image_height(png, info), png_uint_32(LargestSide + 1)));

    // Palettes become RGB, grey of fewer than 8 bits becomes 8, and a transparent colour becomes
    // an alpha channel. That last is why HasAlpha also looks for tRNS, and why alpha may need
    // stripping below.
    png_set_expand(png);
    png_set_strip_16(png);
    if (channels == 1 && isColour)
        png_set_rgb_to_gray_fixed(png, 1, -1, -1);
    if (channels > 1 && !isColour)
        png_set_gray_to_rgb(png);
    if (channels == 4 && !header.HasAlpha)
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    if (channels < 4 && header.HasAlpha)
        png_set_strip_alpha(png);
    // Must come before png_read_update_info, after which the row size reflects the conversions. It
    // gives 1 for a plain file and 7 for an interlaced one.
    header.Passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header.RowBytes = png_get_rowbytes(png, info);
    return true;
}

bool ReadRows(png_structp png, std::uint8_t* rows, int count, std::size_t rowBytes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int row = 0; row < count; ++row)
        png_read_row(png, rows + static_cast<std::size_t>(row) * rowBytes, nullptr);
    return true;
}

bool ReadWhole(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}
}

// Owns what the reader opened, so that a constructor that throws half way closes it too.
struct PngRows::State
{
    State() = default;
    // libpng holds the address of Error, so a State must not be copied. It lives on the heap,
    // which lets a PngRows move without disturbing that address.
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State()
    {
        if (Png)
            png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
        if (File)
            std::fclose(File);
    }

    std::FILE* File = nullptr;
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    Header Found;
    char Error[256] = {};
};

PngRows::PngRows(const std::filesystem::path& file, int channels)
    : _file(file), _state(std::make_unique<State>()), _channels(channels)
{
    State& state = *_state;
    state.File = std::fopen(file.c_str(), "rb");
    if (state.File)
        state.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state.Error, OnError, OnWarning);
    if (state.Png)
        state.Info = png_create_info_struct(state.Png);
    // Info stays null if any step before it failed, so one test covers a missing file and both
    // allocations.
    if (!state.Info || !Start(state.Png, state.Info, state.File, channels, state.Found))
        Throw();
    _width = state.Found.Width;
    _height = state.Found.Height;
    // The sides are checked before the product below is formed; at most 32768 * 4, it fits an int.
    if (_width <= 0 || _height <= 0 || _width > LargestSide || _height > LargestSide ||
        state.Found.RowBytes != static_cast<std::size_t>(_width * channels))
    {
        std::snprintf(state.Error, sizeof state.Error, "it has a size or a layout that cannot be drawn");
        Throw();
    }
}

// Defaulted here rather than in the header, because the unique_ptr needs the complete State to
// destroy it.
PngRows::PngRows(PngRows&&) noexcept = default;

PngRows::~PngRows() = default;

bool PngRows::HasAlpha() const
{
    return _state->Found.HasAlpha;
}

void PngRows::Read(std::uint8_t* rows, int count)
{
    const std::size_t rowBytes = static_cast<std::size_t>(_width * _channels);
    if (count <= 0 || _nextRow + count > _height)
        Autoryn::Fail("The image '{}' has no rows {} to {}", _file.string(), _nextRow, _nextRow + count);
    if (_state->Found.Passes == 1)
    {
        if (!ReadRows(_state->Png, rows, count, rowBytes))
            Throw();
    }
    else
    {
        // Each pass fills in more of every row.
        if (_interlaced.empty())
        {
            _interlaced.resize(rowBytes * static_cast<std::size_t>(_height));
            std::vector<png_bytep> pointers;
            for (int row = 0; row < _height; ++row)
                pointers.push_back(_interlaced.data() + static_cast<std::size_t>(row) * rowBytes);
            if (!ReadWhole(_state->Png, pointers.data()))
                Throw();
        }
        std::memcpy(rows, _interlaced.data() + static_cast<std::size_t>(_nextRow) * rowBytes,
                    rowBytes * static_cast<std::size_t>(count));
    }
    // Reached only when the rows were delivered, as a failure throws before it.
    _nextRow += count;
}

void PngRows::Throw() const
{
    // Error is empty when libpng reported nothing, as when the file could not be opened.
    Autoryn::Fail("Cannot read the image '{}': {}", _file.string(),
                  _state->Error[0] ? _state->Error : "it is missing or damaged");
}
}
