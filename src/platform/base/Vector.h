#pragma once

// Space is left-handed: x right, y up, z forward. A positive yaw turns +z towards +x. Angles are in degrees.

#include "platform/base/Math.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Autoryn
{

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
/// No rotation by default. `q * v` turns a vector; `a * b` applies b first.
using Quaternion = glm::quat;
/// The identity by default. Column-major: `m[3]` is the translation.
using Matrix4 = glm::mat4;

namespace Axis
{
inline const Vector3 Right{1.0f, 0.0f, 0.0f};
inline const Vector3 Left{-1.0f, 0.0f, 0.0f};
inline const Vector3 Up{0.0f, 1.0f, 0.0f};
inline const Vector3 Down{0.0f, -1.0f, 0.0f};
inline const Vector3 Forward{0.0f, 0.0f, 1.0f};
inline const Vector3 Back{0.0f, 0.0f, -1.0f};
} // namespace Axis

inline float Dot(const Vector2& a, const Vector2& b)
{
    return a.x * b.x + a.y * b.y;
}
inline float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float SqrMagnitude(const Vector2& v)
{
    return Dot(v, v);
}
inline float SqrMagnitude(const Vector3& v)
{
    return Dot(v, v);
}
inline float Magnitude(const Vector2& v)
{
    return std::sqrt(Dot(v, v));
}
inline float Magnitude(const Vector3& v)
{
    return std::sqrt(Dot(v, v));
}
float Distance(const Vector2& a, const Vector2& b);
float Distance(const Vector3& a, const Vector3& b);

/// A vector too short to have a direction gives zero.
Vector2 Normalized(const Vector2& v);
Vector3 Normalized(const Vector3& v);
Vector2 ClampMagnitude(const Vector2& v, float maxLength);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
/// Less than 0.00001 apart. `==` is exact.
bool Approximately(const Vector2& a, const Vector2& b);
bool Approximately(const Vector3& a, const Vector3& b);
bool IsFinite(const Vector3& v);

/// The ground-plane part of a vector, and back.
inline Vector2 ToXZ(const Vector3& v)
{
    return {v.x, v.z};
}
inline Vector3 FromXZ(const Vector2& v, float y = 0.0f)
{
    return {v.x, y, v.y};
}
inline Vector3 WithY(const Vector3& v, float y)
{
    return {v.x, y, v.z};
}

Vector2 Lerp(const Vector2& from, const Vector2& to, float t);
Vector3 Lerp(const Vector3& from, const Vector3& to, float t);
Vector4 Lerp(const Vector4& from, const Vector4& to, float t);
Vector2 LerpUnclamped(const Vector2& from, const Vector2& to, float t);
Vector3 LerpUnclamped(const Vector3& from, const Vector3& to, float t);
/// Turns the direction evenly and interpolates the length.
Vector3 Slerp(const Vector3& from, const Vector3& to, float t);
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistance);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = Infinity);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = Infinity);

Vector3 Project(const Vector3& v, const Vector3& onto);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
Vector3 Reflect(const Vector3& direction, const Vector3& normal);

/// In [0, 180]; 0 when either vector is zero.
float Angle(const Vector2& from, const Vector2& to);
float Angle(const Vector3& from, const Vector3& to);
/// Positive when the turn goes from +x towards +y.
float SignedAngle(const Vector2& from, const Vector2& to);
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

/// Applies z, then x, then y.
Quaternion FromEuler(float x, float y, float z);
Quaternion FromEuler(const Vector3& angles);
/// Each angle in [0, 360).
Vector3 ToEuler(const Quaternion& rotation);
Quaternion AngleAxis(float angle, const Vector3& axis);
void ToAngleAxis(const Quaternion& rotation, float& angle, Vector3& axis);
/// Turns +z to `forward`; no rotation when that is zero.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Axis::Up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Inverse(const Quaternion& rotation);
Quaternion Normalized(const Quaternion& rotation);
/// Both go the short way round.
Quaternion Lerp(const Quaternion& from, const Quaternion& to, float t);
Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxAngle);
float Angle(const Quaternion& a, const Quaternion& b);

/// Scales, then turns, then moves.
Matrix4 Compose(const Vector3& position, const Quaternion& rotation, const Vector3& scale = Vector3(1.0f));
Matrix4 Inverse(const Matrix4& matrix);
/// For matrices without perspective.
Vector3 TransformPoint(const Matrix4& matrix, const Vector3& point);
Vector3 TransformVector(const Matrix4& matrix, const Vector3& vector);

} // namespace Autoryn
