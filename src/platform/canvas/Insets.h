#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Autoryn
{
/// Distances from the four edges of a rectangle. As text: "all", "sides top-and-bottom" or "left top right bottom".
struct Insets
{
    static std::optional<Insets> FromText(std::string_view text);
    std::string ToText() const;

    /// On axis 0 the left inset, on axis 1 the top one.
    float Start(int axis) const { return axis == 0 ? Left : Top; }
    float Sum(int axis) const { return axis == 0 ? Left + Right : Top + Bottom; }
    bool operator==(const Insets&) const = default;

    float Left = 0.0f;
    float Top = 0.0f;
    float Right = 0.0f;
    float Bottom = 0.0f;
};
}
