#pragma once

#include "platform/base/Enum.h"

namespace Autoryn
{
/// Where content sits in a box. The number is column + 3 * row.
AUTORYN_ENUM(Alignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

/// The share of spare room that goes before the content: to its left on axis 0, above it on axis 1.
constexpr float ShareOf(Alignment alignment, int axis)
{
    return 0.5f * float(axis == 0 ? int(alignment) % 3 : int(alignment) / 3);
}
}
