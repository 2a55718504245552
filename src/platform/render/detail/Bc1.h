#pragma once

#include <cstddef>
#include <cstdint>

/// The device's 4 x 4 blocks of 8 bytes, 4 bits a pixel: two colours of 5, 6 and 5 bits, then 2 bits for each pixel, row by
/// row from the lowest bits, that pick the first, the second, or a third of the way and two thirds of the way from the
/// first to the second. While the first colour, read as a number, is not above the second, the last two picks are halfway
/// and black instead.
namespace Autoryn::Bc1
{
constexpr int BlockSide = 4;
constexpr std::size_t BlockBytes = 8;

/// Of the blocks that cover so many rows of the width.
constexpr std::size_t Bytes(int width, int rows)
{
    return static_cast<std::size_t>((width + BlockSide - 1) / BlockSide) *
           static_cast<std::size_t>((rows + BlockSide - 1) / BlockSide) * BlockBytes;
}

/// Encodes tightly packed rows of 3 bytes a pixel into a row of blocks for each 4 of them, fitting each block's two colours
/// to its pixels. A block that reaches past the last column or row fills the rest with the nearest pixels.
void Encode(const std::uint8_t* rgb, int width, int rows, std::uint8_t* blocks);
/// The pixels, 3 bytes each, that the blocks stand for, as the device reads them to within a level of a channel.
void Decode(const std::uint8_t* blocks, int width, int rows, std::uint8_t* rgb);
}
