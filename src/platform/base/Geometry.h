#pragma once

#include "platform/base/Vector.h"

#include <array>
#include <optional>

namespace Autoryn
{

/// A rectangle from its lowest corner.
struct Rect
{
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : X(x), Y(y), Width(width), Height(height) {}
    Rect(const Vector2& position, const Vector2& size) : Rect(position.x, position.y, size.x, size.y) {}
    static Rect FromMinMax(const Vector2& min, const Vector2& max) { return {min, max - min}; }

    constexpr float XMax() const { return X + Width; }
    constexpr float YMax() const { return Y + Height; }
    Vector2 Min() const { return {X, Y}; }
    Vector2 Max() const { return {XMax(), YMax()}; }
    Vector2 Size() const { return {Width, Height}; }
    Vector2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    constexpr bool IsEmpty() const { return Width <= 0.0f || Height <= 0.0f; }

    /// The low edges belong to the rectangle, the high ones do not.
    bool Contains(const Vector2& point) const;
    bool Overlaps(const Rect& other) const;
    Rect Intersection(const Rect& other) const;
    constexpr bool operator==(const Rect&) const = default;

    // Lets reflection treat a rectangle as a tuple of floats.
    using value_type = float;
    static constexpr int length() { return 4; }
    constexpr float& operator[](int i) { return i == 0 ? X : i == 1 ? Y : i == 2 ? Width : Height; }
    constexpr const float& operator[](int i) const { return i == 0 ? X : i == 1 ? Y : i == 2 ? Width : Height; }
};

struct Ray
{
    Vector3 Origin;
    Vector3 Direction{0.0f, 0.0f, 1.0f}; ///< Of unit length.

    Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction) : Origin(origin), Direction(Normalized(direction)) {}
    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

/// An axis-aligned box.
struct Bounds
{
    Vector3 Center;
    Vector3 Extents; ///< Half of the size.

    Bounds() = default;
    Bounds(const Vector3& center, const Vector3& size) : Center(center), Extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5f, max - min}; }

    Vector3 Min() const { return Center - Extents; }
    Vector3 Max() const { return Center + Extents; }
    Vector3 Size() const { return Extents * 2.0f; }

    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    /// Adds `amount` to the size along each axis.
    void Expand(float amount) { Extents += amount * 0.5f; }
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;
    /// The distance at which the ray enters; 0 from inside.
    std::optional<float> Raycast(const Ray& ray) const;
    /// The smallest box that holds this one after the transformation.
    Bounds Transformed(const Matrix4& matrix) const;
    bool operator==(const Bounds&) const = default;

    // Lets reflection treat a box as a tuple of floats: the centre, then the extents.
    using value_type = float;
    static constexpr int length() { return 6; }
    float& operator[](int i) { return i < 3 ? Center[i] : Extents[i - 3]; }
    const float& operator[](int i) const { return i < 3 ? Center[i] : Extents[i - 3]; }
};

/// The points p with Dot(Normal, p) + Offset = 0.
struct Plane
{
    Vector3 Normal{0.0f, 1.0f, 0.0f};
    float Offset = 0.0f;

    Plane() = default;
    Plane(const Vector3& normal, float offset) : Normal(Normalized(normal)), Offset(offset) {}
    Plane(const Vector3& normal, const Vector3& point) : Normal(Normalized(normal)), Offset(-Dot(Normal, point)) {}
    /// Faces the side from which the points run clockwise.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c) : Plane(Cross(b - a, c - a), a) {}

    /// Positive on the side that the normal points to.
    float SignedDistance(const Vector3& point) const { return Dot(Normal, point) + Offset; }
    bool IsAbove(const Vector3& point) const { return SignedDistance(point) > 0.0f; }
    Vector3 ClosestPoint(const Vector3& point) const { return point - Normal * SignedDistance(point); }
    /// Empty when the ray is parallel or points away.
    std::optional<float> Raycast(const Ray& ray) const;
};

/// What a camera sees: the left, right, bottom, top, near and far planes, facing inwards.
struct Frustum
{
    std::array<Plane, 6> Planes;

    static Frustum FromMatrix(const Matrix4& viewProjection);
    bool Contains(const Vector3& point) const;
    /// May be true for a box that lies just outside a corner.
    bool Intersects(const Bounds& bounds) const;
};

} // namespace Autoryn
