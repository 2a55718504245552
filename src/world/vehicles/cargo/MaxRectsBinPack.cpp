/*
 * Tracks the free space of a bin as rectangles that may overlap, each as large as the used ones
 * allow. Insert tries the corner of each free rectangle, takes the placement with the lowest
 * score, cuts it out of the free rectangles that it overlaps and prunes those that lie inside
 * others. Remove can't undo such cuts, so it starts from the empty bin and cuts out the remaining
 * used rectangles again. The free list thus has to follow each change of the used list.
 */
#include "world/vehicles/cargo/MaxRectsBinPack.h"

namespace Autoryn::World
{
namespace
{
bool LiesInside(const Rect& inner, const Rect& outer)
{
    // Shared edges count, so two equal rectangles lie inside each other.
    return inner.X >= outer.X && inner.Y >= outer.Y && inner.XMax() <= outer.XMax() && inner.YMax() <= outer.YMax();
}

float SharedLength(float startA, float endA, float startB, float endB)
{
    return std::max(0.0f, std::min(endA, endB) - std::max(startA, startB));
}
}

void MaxRectsBinPack::Init(float width, float height, bool rotations)
{
    _bin = {0.0f, 0.0f, width, height};
    _allowRotations = rotations;
    _usedRectangles.clear();
    _freeRectangles = {_bin};
}

Rect MaxRectsBinPack::Insert(float width, float height, FreeRectChoiceHeuristic heuristic)
{
    Rect best;
    std::pair bestScore(Infinity, Infinity);
    const auto consider = [&](const Rect& free, const Rect& placed) {
        if (placed.Width > free.Width || placed.Height > free.Height)
            return;
        // Strictly lower, so the first of equal placements wins, and the unturned one is tried
        // first.
        if (const auto score = Score(free, placed, heuristic); score < bestScore)
        {
            bestScore = score;
            best = placed;
        }
    };
    for (const Rect& free : _freeRectangles)
    {
        consider(free, {free.X, free.Y, width, height});
        if (_allowRotations)
            consider(free, {free.X, free.Y, height, width});
    }
    if (best.Height == 0.0f)
        return best;

    SplitFreeRectangles(best);
    PruneFreeRectangles();
    _usedRectangles.push_back(best);
    return best;
}

void MaxRectsBinPack::Remove(const Rect& rectangle)
{
    // Found by equality, so the caller has to pass back the rectangle that Insert returned.
    if (const auto used = std::ranges::find(_usedRectangles, rectangle); used != _usedRectangles.end())
        _usedRectangles.erase(used);
    _freeRectangles = {_bin};
    // Pruning as it goes keeps the list from multiplying with each rectangle.
    for (const Rect& used : _usedRectangles)
    {
        SplitFreeRectangles(used);
        PruneFreeRectangles();
    }
}

std::pair<float, float> MaxRectsBinPack::Score(const Rect& free, const Rect& placed, FreeRectChoiceHeuristic heuristic) const
{
    const auto [shortSide, longSide] = std::minmax({free.Width - placed.Width, free.Height - placed.Height});
    switch (heuristic)
    {
    case FreeRectChoiceHeuristic::RectBestShortSideFit: return {shortSide, longSide};
    case FreeRectChoiceHeuristic::RectBestLongSideFit: return {longSide, shortSide};
    case FreeRectChoiceHeuristic::RectBottomLeftRule: return {placed.YMax(), placed.X};
    // Negated, since more contact is better but the lowest score wins.
    case FreeRectChoiceHeuristic::RectContactPointRule: return {-ContactLength(placed), 0.0f};
    case FreeRectChoiceHeuristic::RectBestAreaFit: break;
    }
    // The placed area is the same for both ways round, so the smallest free rectangle wins and the
    // tie break chooses the turn. In a free 4 by 3, a 3 by 1 scores (9, 1); turned to 1 by 3 it
    // scores (9, 0) and is taken.
    return {free.Width * free.Height - placed.Width * placed.Height, shortSide};
}

float MaxRectsBinPack::ContactLength(const Rect& placed) const
{
    float length = 0.0f;
    if (placed.X == 0.0f || placed.XMax() == _bin.Width)
        length += placed.Height;
    if (placed.Y == 0.0f || placed.YMax() == _bin.Height)
        length += placed.Width;
    for (const Rect& used : _usedRectangles)
    {
        if (used.X == placed.XMax() || used.XMax() == placed.X)
            length += SharedLength(used.Y, used.YMax(), placed.Y, placed.YMax());
        if (used.Y == placed.YMax() || used.YMax() == placed.Y)
            length += SharedLength(used.X, used.XMax(), placed.X, placed.XMax());
    }
    return length;
}

void MaxRectsBinPack::SplitFreeRectangles(const Rect& used)
{
    std::vector<Rect> pieces;
    // Each piece keeps the full width or height of the free rectangle, so pieces overlap. A 1 by 1
    // in the corner of a free 4 by 4 leaves a 4 by 3 and a 3 by 4. They are collected apart
    // because the list can't grow while it is being filtered.
    std::erase_if(_freeRectangles, [&](const Rect& free) {
        if (used.X >= free.XMax() || used.XMax() <= free.X || used.Y >= free.YMax() || used.YMax() <= free.Y)
            return false;
        if (used.Y > free.Y)
            pieces.emplace_back(free.X, free.Y, free.Width, used.Y - free.Y);
        if (used.YMax() < free.YMax())
            pieces.emplace_back(free.X, used.YMax(), free.Width, free.YMax() - used.YMax());
        if (used.X > free.X)
            pieces.emplace_back(free.X, free.Y, used.X - free.X, free.Height);
        if (used.XMax() < free.XMax())
            pieces.emplace_back(used.XMax(), free.Y, free.XMax() - used.XMax(), free.Height);
        return true;
    });
    _freeRectangles.insert(_freeRectangles.end(), pieces.begin(), pieces.end());
}

void MaxRectsBinPack::PruneFreeRectangles()
{
    auto& free = _freeRectangles;
    for (auto first = free.begin(); first != free.end();)
    {
        auto second = first + 1;
        // Stops early when the first lies inside the second, and the first is then erased. Of two
        // equal rectangles, therefore, one stays.
        while (second != free.end() && !LiesInside(*first, *second))
            second = LiesInside(*second, *first) ? free.erase(second) : second + 1;
        first = second == free.end() ? first + 1 : free.erase(first);
    }
}
}
