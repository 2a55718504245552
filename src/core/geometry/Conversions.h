/*
 * Converts rectangles and vectors between the two families of types by copying the components in
 * order, without scaling or swapping axes. ToVector3g is chosen by its argument: a Vector3 keeps
 * its three components, and a Vector2 gets 0 as the third.
 */
#pragma once

#include "core/geometry/Rect2g.h"
#include "platform/base/Geometry.h"
#include "platform/base/Vector.h"

// Between the model's value types and the engine's.
namespace Autoryn::Core
{
inline Rect ToRect(const Rect2g& rect)
{
    return {rect.X(), rect.Y(), rect.Width(), rect.Height()};
}

inline Rect2g ToRect2g(const Rect& rect)
{
    return {rect.X, rect.Y, rect.Width, rect.Height};
}

inline Vector2 ToVector2(Vector2g v)
{
    return {v.X, v.Y};
}

inline Vector2g ToVector2g(const Vector2& v)
{
    return {v.x, v.y};
}

inline Vector3 ToVector3(Vector3g v)
{
    return {v.X, v.Y, v.Z};
}

inline Vector3g ToVector3g(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

/// The second component becomes the height.
inline Vector3g ToVector3g(const Vector2& v)
{
    return {v.x, v.y, 0.0f};
}
}
