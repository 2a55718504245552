#pragma once

#include "platform/base/Vector.h"
#include "platform/canvas/layout/LayoutSize.h"

#include <array>
#include <optional>
#include <string_view>

namespace Autoryn
{
/// A rectangle in the short notation of templates: "fill [INSETS]" or "[ANCHOR] [X Y] WIDTH HEIGHT".
/// A size is a number, "auto", or a share of the parent with an optional correction: "*", "*-40", "50%-10".
struct RectPlace
{
    static std::optional<RectPlace> Parse(std::string_view text);

    Vector2 AnchorMin{0.0f, 0.0f};
    Vector2 AnchorMax{1.0f, 1.0f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 Position{0.0f, 0.0f};
    Vector2 SizeDelta{0.0f, 0.0f};
    std::array<LayoutSize, 2> Wanted; // Inside a layout group
};
}
