/*
 * A constexpr value type of two floats with componentwise arithmetic, on which lengths, distances
 * and reflection are built. Operators return new values, and only the member Normalize changes its
 * object. The named constants are declared in the struct and defined below it, once the type is
 * complete.
 */
#pragma once

#include <cmath>
#include <string>

namespace Autoryn::Core
{
/// A point or direction in a plane, as the model keeps it.
struct Vector2g
{
    float X = 0.0f;
    float Y = 0.0f;

    constexpr Vector2g() = default;
    constexpr Vector2g(float x, float y) : X(x), Y(y) {}
    // Explicit, so that a bare float does not turn into a vector unnoticed.
    constexpr explicit Vector2g(float value) : X(value), Y(value) {}

    static const Vector2g Zero, One, UnitX, UnitY, Up, Down, Right, Left;

    // Compares exactly, without tolerance, so results of rounding may differ and a NaN equals
    // nothing.
    friend constexpr bool operator==(Vector2g, Vector2g) = default;
    friend constexpr Vector2g operator-(Vector2g a) { return {-a.X, -a.Y}; }
    friend constexpr Vector2g operator+(Vector2g a, Vector2g b) { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr Vector2g operator-(Vector2g a, Vector2g b) { return {a.X - b.X, a.Y - b.Y}; }
    friend constexpr Vector2g operator*(Vector2g a, Vector2g b) { return {a.X * b.X, a.Y * b.Y}; }
    friend constexpr Vector2g operator/(Vector2g a, Vector2g b) { return {a.X / b.X, a.Y / b.Y}; }
    friend constexpr Vector2g operator*(Vector2g a, float scale) { return a * Vector2g(scale); }
    friend constexpr Vector2g operator*(float scale, Vector2g a) { return a * scale; }
    // Multiplies by the reciprocal, so dividing a zero component by zero gives 0 times infinity,
    // which is NaN.
    friend constexpr Vector2g operator/(Vector2g a, float divisor) { return a * (1.0f / divisor); }

    static constexpr float Dot(Vector2g a, Vector2g b) { return a.X * b.X + a.Y * b.Y; }
    static constexpr float DistanceSquared(Vector2g a, Vector2g b) { return (a - b).LengthSquared(); }
    static float Distance(Vector2g a, Vector2g b) { return (a - b).Length(); }
    /// A zero vector gives NaN.
    static Vector2g Normalize(Vector2g value) { return value / value.Length(); }
    // The normal must have unit length. (1, -1) against (0, 1) has a dot product of -1 and becomes
    // (1, 1).
    static constexpr Vector2g Reflect(Vector2g vector, Vector2g normal) { return vector - normal * (2.0f * Dot(vector, normal)); }

    constexpr float LengthSquared() const { return Dot(*this, *this); }
    float Length() const { return std::sqrt(LengthSquared()); }
    void Normalize() { *this = Normalize(*this); }
    std::string ToString() const;
};

// Inline lets many source files include these definitions without clashing at link time.
inline constexpr Vector2g Vector2g::Zero(0, 0);
inline constexpr Vector2g Vector2g::One(1, 1);
inline constexpr Vector2g Vector2g::UnitX(1, 0);
inline constexpr Vector2g Vector2g::UnitY(0, 1);
inline constexpr Vector2g Vector2g::Up(0, 1);
inline constexpr Vector2g Vector2g::Down(0, -1);
inline constexpr Vector2g Vector2g::Right(1, 0);
inline constexpr Vector2g Vector2g::Left(-1, 0);
}
