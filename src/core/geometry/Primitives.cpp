/*
 * Binds the fields of Vector3g and Circle2g for saving and reflection, formats the vectors and
 * rectangles as text, and holds the Rect2g tests that must cope with negative sizes. Overlaps
 * relies on OrderMinMax, while Contains handles a negative axis itself.
 */
#include "core/geometry/Circle2g.h"
#include "core/geometry/Rect2g.h"
#include "platform/base/Describe.h"

#include <fmt/format.h>

namespace Autoryn::Core
{
AUTORYN_DESCRIBE(Vector3g)
{
    // The numbered keys count within one type: "1" is Y here but Z in Circle2g.
    type.Saved("0", "X", &Vector3g::X).Saved("1", "Y", &Vector3g::Y).Saved("2", "Z", &Vector3g::Z);
    type.Field("X", &Vector3g::X).Field("Y", &Vector3g::Y).Field("Z", &Vector3g::Z);
}

AUTORYN_DESCRIBE(Circle2g)
{
    type.Saved("0", "X", &Circle2g::X).Saved("1", "Z", &Circle2g::Z).Saved("2", "R", &Circle2g::R);
    type.Field("X", &Circle2g::X).Field("Z", &Circle2g::Z).Field("R", &Circle2g::R);
}

std::string Vector2g::ToString() const
{
    return fmt::format("{{X:{} Y:{}}}", X, Y);
}

std::string Vector3g::ToString() const
{
    return fmt::format("{{X:{} Y:{} Z:{}}}", X, Y, Z);
}

std::string Vector3g::ToCoordinateString() const
{
    return fmt::format("{:.1f}_{:.1f}_{:.1f}", X, Y, Z);
}

Rect2g Rect2g::OrderMinMax(Rect2g rect)
{
    // With X 5 and width -3 the edges are 5 and 2, so the result starts at 2 with width 3.
    if (rect.MaxX() < rect.MinX())
        rect.Set(rect.MaxX(), rect.Y(), rect.MinX() - rect.MaxX(), rect.Height());
    if (rect.MaxY() < rect.MinY())
        rect.Set(rect.X(), rect.MaxY(), rect.Width(), rect.MinY() - rect.MaxY());
    return rect;
}

bool Rect2g::Contains(Vector3g point, bool allowInverse) const
{
    const auto spans = [allowInverse](float start, float size, float value) {
        // The corner stays inside and the far edge outside: start 5 and size -3 cover values above
        // 2, up to and including 5.
        if (allowInverse && size < 0.0f)
            return start + size < value && value <= start;
        return start <= value && value < start + size;
    };
    return spans(_min.X, _size.X, point.X) && spans(_min.Y, _size.Y, point.Y);
}

bool Rect2g::Overlaps(Rect2g other, bool allowInverse) const
{
    // The inner call leaves allowInverse at false, so this recurses once.
    if (allowInverse)
        return OrderMinMax(*this).Overlaps(OrderMinMax(other));
    return other.MaxX() > MinX() && other.MinX() < MaxX() && other.MaxY() > MinY() && other.MinY() < MaxY();
}

std::string Rect2g::ToString(int decimals) const
{
    return fmt::format("(x:{0:.{4}f}, y:{1:.{4}f}, width:{2:.{4}f}, height:{3:.{4}f})", X(), Y(), Width(), Height(), decimals);
}
}
