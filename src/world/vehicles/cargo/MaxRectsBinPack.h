#pragma once

#include "platform/base/Geometry.h"

#include <vector>

namespace Autoryn::World
{
/// Packs rectangles into a bin by keeping a list of its maximal free rectangles.
class MaxRectsBinPack
{
public:
    enum class FreeRectChoiceHeuristic
    {
        RectBestShortSideFit,
        RectBestLongSideFit,
        RectBestAreaFit,
        RectBottomLeftRule,
        RectContactPointRule
    };

    MaxRectsBinPack(float width, float height, bool rotations) { Init(width, height, rotations); }

    void Init(float width, float height, bool rotations);
    /// A rectangle of height 0 means that there is no room.
    Rect Insert(float width, float height, FreeRectChoiceHeuristic heuristic);
    /// The others stay where they are.
    void Remove(const Rect& rectangle);

private:
    /// Lower is better; the second breaks ties.
    std::pair<float, float> Score(const Rect& free, const Rect& placed, FreeRectChoiceHeuristic heuristic) const;
    float ContactLength(const Rect& placed) const;
    void SplitFreeRectangles(const Rect& used);
    void PruneFreeRectangles();

    Rect _bin;
    bool _allowRotations = false;
    std::vector<Rect> _usedRectangles;
    std::vector<Rect> _freeRectangles;
};
}
