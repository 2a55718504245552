#pragma once

#include "core/geometry/Vector2g.h"
#include "core/geometry/Vector3g.h"

namespace Autoryn::Core
{
/// An axis-aligned rectangle by its minimum corner and its size, which may be negative.
class Rect2g
{
public:
    constexpr Rect2g() = default;
    constexpr Rect2g(float x, float y, float width, float height) : _min(x, y), _size(width, height) {}
    constexpr Rect2g(Vector2g position, Vector2g size) : _min(position), _size(size) {}

    static constexpr Rect2g MinMaxRect2g(float xMin, float yMin, float xMax, float yMax)
    {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    /// The same edges with a size that is not negative.
    static Rect2g OrderMinMax(Rect2g rect);

    friend constexpr bool operator==(const Rect2g&, const Rect2g&) = default;

    float X() const { return _min.X; }
    float Y() const { return _min.Y; }
    float Width() const { return _size.X; }
    float Height() const { return _size.Y; }
    float MinX() const { return _min.X; }
    float MinY() const { return _min.Y; }
    float MaxX() const { return Max().X; }
    float MaxY() const { return Max().Y; }
    Vector2g Position() const { return _min; }
    Vector2g Size() const { return _size; }
    Vector2g Min() const { return _min; }
    Vector2g Max() const { return _min + _size; }
    Vector2g Center() const { return _min + _size * 0.5f; }

    void Set(float x, float y, float width, float height) { *this = {x, y, width, height}; }

    // These keep the size.
    void SetX(float x) { _min.X = x; }
    void SetY(float y) { _min.Y = y; }
    void SetPosition(Vector2g position) { _min = position; }
    void SetCenter(Vector2g center) { _min = center - _size * 0.5f; }

    // These keep the opposite edge.
    void SetMinX(float x) { Set(x, Y(), MaxX() - x, Height()); }
    void SetMinY(float y) { Set(X(), y, Width(), MaxY() - y); }
    void SetMin(Vector2g min) { *this = {min, Max() - min}; }
    void SetMaxX(float x) { _size.X = x - _min.X; }
    void SetMaxY(float y) { _size.Y = y - _min.Y; }
    void SetMax(Vector2g max) { _size = max - _min; }
    void SetWidth(float width) { _size.X = width; }
    void SetHeight(float height) { _size.Y = height; }
    void SetSize(Vector2g size) { _size = size; }

    /// The minimum edges are inside and the maximum edges outside.
    bool Contains(Vector2g point) const { return Contains(Vector3g(point.X, point.Y, 0)); }
    /// Tests X and Y. With `allowInverse` an axis of negative size reaches back from the corner.
    bool Contains(Vector3g point, bool allowInverse = false) const;
    /// Rectangles that only share an edge do not overlap.
    bool Overlaps(Rect2g other, bool allowInverse = false) const;

    std::string ToString(int decimals = 2) const;

private:
    Vector2g _min;
    Vector2g _size;
};
}
