/*
 * A constexpr value type of three floats with componentwise arithmetic, products, lengths and
 * distances, plus distances that ignore height. The squared forms do the work and the plain ones
 * take their root, so comparisons can skip the root. Its reflected fields are bound in
 * Primitives.cpp, and the constants are defined after the struct, when the type is complete.
 */
#pragma once

#include "platform/base/Reflection.h"

#include <cmath>
#include <string>

namespace Autoryn::Core
{
/// A position or direction in the world, as the model, the saved game and the configuration keep it. Y is height.
struct Vector3g
{
    // Goes with the AUTORYN_DESCRIBE block that names X, Y and Z; a new field needs an entry there
    // to be saved or reflected.
    AUTORYN_REFLECTED(Vector3g);

    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    constexpr Vector3g() = default;
    constexpr Vector3g(float x, float y, float z) : X(x), Y(y), Z(z) {}
    constexpr explicit Vector3g(float value) : X(value), Y(value), Z(value) {}

    /// Forward is -Z here, unlike the engine's.
    static const Vector3g Zero, One, UnitX, UnitY, UnitZ, Up, Down, Right, Left, Forward, Backward;

    // Exact comparison by component: nearly equal positions differ.
    friend constexpr bool operator==(Vector3g, Vector3g) = default;
    friend constexpr Vector3g operator-(Vector3g a) { return {-a.X, -a.Y, -a.Z}; }
    friend constexpr Vector3g operator+(Vector3g a, Vector3g b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
    friend constexpr Vector3g operator-(Vector3g a, Vector3g b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
    friend constexpr Vector3g operator*(Vector3g a, Vector3g b) { return {a.X * b.X, a.Y * b.Y, a.Z * b.Z}; }
    friend constexpr Vector3g operator/(Vector3g a, Vector3g b) { return {a.X / b.X, a.Y / b.Y, a.Z / b.Z}; }
    friend constexpr Vector3g operator*(Vector3g a, float scale) { return a * Vector3g(scale); }
    friend constexpr Vector3g operator*(float scale, Vector3g a) { return a * scale; }
    // One division and three multiplications, so the last bit may differ from dividing each
    // component.
    friend constexpr Vector3g operator/(Vector3g a, float divisor) { return a * (1.0f / divisor); }

    static constexpr float Dot(Vector3g a, Vector3g b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
    static constexpr Vector3g Cross(Vector3g a, Vector3g b)
    {
        // The order of the operands matters: UnitX with UnitY gives UnitZ, and swapping them gives
        // its negative.
        return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
    }
    static constexpr float DistanceSquared(Vector3g a, Vector3g b) { return (a - b).LengthSquared(); }
    static float Distance(Vector3g a, Vector3g b) { return (a - b).Length(); }
    /// A zero vector gives NaN.
    static Vector3g Normalize(Vector3g value) { return value / value.Length(); }
    // The normal must have unit length, or the reflected vector gets the wrong size and direction.
    static constexpr Vector3g Reflect(Vector3g vector, Vector3g normal) { return vector - normal * (2.0f * Dot(vector, normal)); }

    // Distances on the ground plane
    static constexpr float PlaneDistanceSquared(Vector3g a, Vector3g b) { return DistanceSquared({a.X, 0, a.Z}, {b.X, 0, b.Z}); }
    // Height is set to zero on both sides first: (0, 5, 0) and (3, 9, 4) are 5 apart.
    static float PlaneDistance(Vector3g a, Vector3g b) { return std::sqrt(PlaneDistanceSquared(a, b)); }
    static float XZDistance(Vector3g a, Vector3g b) { return PlaneDistance(a, b); }
    static float XZDistance(Vector3g a, float x, float z) { return PlaneDistance(a, {x, 0, z}); }

    // Squaring overflows to infinity long before the components do, from about 1.8e19.
    constexpr float LengthSquared() const { return Dot(*this, *this); }
    float Length() const { return std::sqrt(LengthSquared()); }
    void Normalize() { *this = Normalize(*this); }
    std::string ToString() const;
    /// For example "1.3_0.0_-3.0".
    std::string ToCoordinateString() const;
};

inline constexpr Vector3g Vector3g::Zero(0, 0, 0);
inline constexpr Vector3g Vector3g::One(1, 1, 1);
inline constexpr Vector3g Vector3g::UnitX(1, 0, 0);
inline constexpr Vector3g Vector3g::UnitY(0, 1, 0);
inline constexpr Vector3g Vector3g::UnitZ(0, 0, 1);
inline constexpr Vector3g Vector3g::Up(0, 1, 0);
inline constexpr Vector3g Vector3g::Down(0, -1, 0);
inline constexpr Vector3g Vector3g::Right(1, 0, 0);
inline constexpr Vector3g Vector3g::Left(-1, 0, 0);
// Right cross Up gives Backward, so this set of axes is right-handed.
inline constexpr Vector3g Vector3g::Forward(0, 0, -1);
inline constexpr Vector3g Vector3g::Backward(0, 0, 1);
}
