#pragma once

#include "platform/render/FlatDrawing.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Autoryn
{
/// Pixels of a target, counted from its lower left corner; the right and top edges are left out.
struct PixelArea
{
    int Left = 0;
    int Bottom = 0;
    int Right = 0;
    int Top = 0;

    bool IsEmpty() const { return Right <= Left || Top <= Bottom; }
    bool Overlaps(const PixelArea& other) const
    {
        return Left < other.Right && other.Left < Right && Bottom < other.Top && other.Bottom < Top;
    }
    PixelArea Union(const PixelArea& other) const;
    long long Pixels() const { return IsEmpty() ? 0 : static_cast<long long>(Right - Left) * (Top - Bottom); }
    bool operator==(const PixelArea&) const = default;
};

/// A few triangles of a call, and where they fall: two frames whose pieces match, in order, over a pixel drew the same
/// there.
struct FlatPiece
{
    std::uint64_t Fingerprint = 0;
    PixelArea Area;
    bool operator==(const FlatPiece&) const = default;
};

/// A call of DrawFlat, copied so that it can be drawn after all of them are known.
struct FlatCall
{
    std::vector<FlatVertex> Vertices;
    std::vector<std::uint32_t> Indices;
    const Texture* Picture = nullptr; // Held by whoever drew it, until the frame is drawn
    FlatShading Shading = FlatShading::Image;
    Matrix4 ToClip{1.0f};
    bool DepthTest = false;
    PixelArea Area; // Of all its pieces
};

/// What DrawFlat is asked to draw while it is kept: the calls, and their pieces in the order in which they are drawn.
struct FlatCapture
{
    int Width = 0; // Of the target
    int Height = 0;
    std::vector<FlatCall> Calls; // Only the first CallCount are in use; the rest keep their memory
    std::size_t CallCount = 0;
    std::vector<FlatPiece> Pieces;
    bool DrewOtherwise = false; // Something else reached the device, which only drawing it all again shows

    void Clear()
    {
        CallCount = 0;
        Pieces.clear();
        DrewOtherwise = false;
    }
    std::span<const FlatCall> Used() const { return std::span(Calls).first(CallCount); }
};

/// Draws a kept call, only within those areas, into the current target.
void DrawFlatCall(const FlatCall& call, std::span<const PixelArea> within);

/// Where the pieces of the two frames differ, as at most `limit` areas that do not overlap: any pixel outside them is
/// covered by the same pieces, in the same order, in both.
std::vector<PixelArea> ChangedAreas(std::span<const FlatPiece> before, std::span<const FlatPiece> now, std::size_t limit);
}
