/*
 * Carries out vector, quaternion and matrix arithmetic on top of glm. The 2D and 3D overloads
 * share templates in the unnamed namespace, so a change there alters both. No state is kept
 * between calls; damping hands its velocity back through a reference. The rotation functions build
 * on each other: the vector Slerp uses FromToRotation, which uses AngleAxis for a half turn, and
 * LookRotation falls back on FromToRotation when up gives no sideways axis.
 */
#include "platform/base/Vector.h"

namespace Autoryn
{
namespace
{

constexpr float Tiny = 1e-5f;

template <class V>
V Unit(const V& v)
{
    const float length = Magnitude(v);
    return length > Tiny ? v / length : V(0.0f);
}

template <class V>
V Limited(const V& v, float maxLength)
{
    return SqrMagnitude(v) > maxLength * maxLength ? Unit(v) * maxLength : v;
}

template <class V>
V Stepped(const V& current, const V& target, float maxDistance)
{
    const float distance = Distance(current, target);
    // The test for zero matters when maxDistance is negative, which moves away from the target:
    // without it, two equal points would divide zero by zero.
    return distance == 0.0f || distance <= maxDistance ? target : current + (target - current) / distance * maxDistance;
}

// Moves like a damped spring pulled to the target. Velocity carries over between calls, so the
// caller must keep it and pass the same variable each step.
template <class V>
V Damped(const V& current, const V& target, V& velocity, float smoothTime, float deltaTime, float maxSpeed)
{
    if (deltaTime <= 0.0f)
        return current;
    // The floor keeps omega finite and, with an infinite maxSpeed, keeps maxSpeed * smoothTime
    // from being infinity times zero, which is NaN.
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2.0f / smoothTime;
    const float decay = SpringDecay(omega * deltaTime);
    // Shortening the offset is what limits the speed: maxSpeed 10 with smoothTime 0.5 pulls from
    // at most 5 units away.
    const V offset = Limited(current - target, maxSpeed * smoothTime);
    const V push = (velocity + omega * offset) * deltaTime;
    const V result = (current - offset) + (offset + push) * decay;
    velocity = (velocity - omega * push) * decay;
    // A positive dot product means the step passed the target, so it stops there with no velocity
    // left to swing back.
    if (Dot(target - current, result - target) > 0.0f)
    {
        velocity = V(0.0f);
        return target;
    }
    return result;
}

template <class V>
float AngleBetween(const V& from, const V& to)
{
    const float lengths = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN; hence
    // the clamp.
    return lengths < 1e-15f ? 0.0f : std::acos(Clamp(Dot(from, to) / lengths, -1.0f, 1.0f)) * RadiansToDegrees;
}

float ToTurn(float radians)
{
    float degrees = radians * RadiansToDegrees;
    if (degrees < 0.0f)
        degrees += 360.0f;
    // Rounding noise just below zero must not read as almost a whole turn.
    return degrees > 359.9999f ? 0.0f : degrees + 0.0f;
}

} // namespace

float Distance(const Vector2& a, const Vector2& b)
{
    return Magnitude(a - b);
}
float Distance(const Vector3& a, const Vector3& b)
{
    return Magnitude(a - b);
}
Vector2 Normalized(const Vector2& v)
{
    return Unit(v);
}
Vector3 Normalized(const Vector3& v)
{
    return Unit(v);
}
Vector2 ClampMagnitude(const Vector2& v, float maxLength)
{
    return Limited(v, maxLength);
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength)
{
    return Limited(v, maxLength);
}
bool Approximately(const Vector2& a, const Vector2& b)
{
    return SqrMagnitude(a - b) < Tiny * Tiny;
}
bool Approximately(const Vector3& a, const Vector3& b)
{
    return SqrMagnitude(a - b) < Tiny * Tiny;
}
bool IsFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector2 Lerp(const Vector2& from, const Vector2& to, float t)
{
    return LerpUnclamped(from, to, Clamp01(t));
}
Vector3 Lerp(const Vector3& from, const Vector3& to, float t)
{
    return LerpUnclamped(from, to, Clamp01(t));
}
Vector4 Lerp(const Vector4& from, const Vector4& to, float t)
{
    return from + (to - from) * Clamp01(t);
}
Vector2 LerpUnclamped(const Vector2& from, const Vector2& to, float t)
{
    return from + (to - from) * t;
}
Vector3 LerpUnclamped(const Vector3& from, const Vector3& to, float t)
{
    return from + (to - from) * t;
}

Vector3 Slerp(const Vector3& from, const Vector3& to, float t)
{
    const float fromLength = Magnitude(from);
    const float toLength = Magnitude(to);
    if (fromLength < Tiny || toLength < Tiny)
        return Lerp(from, to, t);
    // Turns the unit start vector part of the way, then gives it the blended length: from (2, 0,
    // 0) to (0, 4, 0) at 0.5 is 45 degrees round with length 3.
    return Slerp(Quaternion(), FromToRotation(from, to), t) * (from / fromLength) * Lerp(fromLength, toLength, t);
}

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistance)
{
    return Stepped(current, target, maxDistance);
}
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance)
{
    return Stepped(current, target, maxDistance);
}
Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime, float deltaTime,
                   float maxSpeed)
{
    return Damped(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed)
{
    return Damped(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vector3 Project(const Vector3& v, const Vector3& onto)
{
    const float squared = SqrMagnitude(onto);
    // Dividing by the squared length means onto need not be a unit vector. A zero one projects to
    // zero, so ProjectOnPlane then returns its vector unchanged.
    return squared < std::numeric_limits<float>::min() ? Vector3(0.0f) : onto * (Dot(v, onto) / squared);
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal)
{
    return v - Project(v, normal);
}
Vector3 Reflect(const Vector3& direction, const Vector3& normal)
{
    // The normal must have length 1, as it is not normalized here: (1, -1, 0) off (0, 1, 0) gives
    // (1, 1, 0).
    return direction - 2.0f * Dot(direction, normal) * normal;
}

float Angle(const Vector2& from, const Vector2& to)
{
    return AngleBetween(from, to);
}
float Angle(const Vector3& from, const Vector3& to)
{
    return AngleBetween(from, to);
}
float SignedAngle(const Vector2& from, const Vector2& to)
{
    return Angle(from, to) * SignOrOne(from.x * to.y - from.y * to.x);
}
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    return Angle(from, to) * SignOrOne(Dot(axis, Cross(from, to)));
}

Quaternion FromEuler(float x, float y, float z)
{
    return AngleAxis(y, {0.0f, 1.0f, 0.0f}) * AngleAxis(x, {1.0f, 0.0f, 0.0f}) * AngleAxis(z, {0.0f, 0.0f, 1.0f});
}
Quaternion FromEuler(const Vector3& angles)
{
    return FromEuler(angles.x, angles.y, angles.z);
}

Vector3 ToEuler(const Quaternion& rotation)
{
    const glm::mat3 m = glm::mat3_cast(Normalized(rotation));
    // m[2] is where +z ends up, so level is the cosine of the pitch and cannot be negative. Pitch
    // thus stays within 90 degrees of level: FromEuler(100, 0, 0) comes back as (80, 180, 180).
    const float level = std::hypot(m[2].x, m[2].z);
    const float pitch = ToTurn(std::atan2(-m[2].y, level));
    // Looking straight up or down, yaw and roll are the same turn: report it all as yaw.
    if (level < 1e-4f)
        return {pitch, ToTurn(std::atan2(-m[0].z, m[0].x)), 0.0f};
    return {pitch, ToTurn(std::atan2(m[2].x, m[2].z)), ToTurn(std::atan2(m[0].y, m[1].y))};
}

Quaternion AngleAxis(float angle, const Vector3& axis)
{
    const float length = Magnitude(axis);
    return length > 1e-12f ? glm::angleAxis(angle * DegreesToRadians, axis / length) : Quaternion();
}

void ToAngleAxis(const Quaternion& rotation, float& angle, Vector3& axis)
{
    const Vector3 imaginary(rotation.x, rotation.y, rotation.z);
    const float sine = Magnitude(imaginary);
    angle = 2.0f * std::atan2(sine, rotation.w) * RadiansToDegrees;
    axis = sine > 1e-12f ? imaginary / sine : Axis::Right;
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up)
{
    const Vector3 z = Normalized(forward);
    if (z == Vector3(0.0f))
        return {};
    const Vector3 x = Normalized(Cross(up, z));
    if (x == Vector3(0.0f))
        return FromToRotation(Axis::Forward, z);
    return glm::quat_cast(glm::mat3(x, Cross(z, x), z));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to)
{
    const Vector3 a = Normalized(from);
    const Vector3 b = Normalized(to);
    const float cosine = Dot(a, b);
    // For opposite directions the formula below would give a quaternion of almost zero length. Any
    // axis at right angles to a serves for the half turn; picking the second vector by a.x keeps
    // the cross product away from zero.
    if (cosine < -0.999999f)
        return AngleAxis(180.0f, Cross(a, std::abs(a.x) < 0.9f ? Axis::Right : Axis::Forward));
    const Vector3 axis = Cross(a, b);
    // Normalizing halves the angle: at 90 degrees, w and the axis part are both 1 and become
    // 0.707, the cosine and sine of 45. A zero input gives no rotation.
    return Normalized(Quaternion(1.0f + cosine, axis.x, axis.y, axis.z));
}

Quaternion Inverse(const Quaternion& rotation)
{
    // The conjugate is the inverse only of a unit quaternion.
    return glm::conjugate(rotation);
}
Quaternion Normalized(const Quaternion& rotation)
{
    return glm::normalize(rotation);
}

Quaternion Lerp(const Quaternion& from, const Quaternion& to, float t)
{
    t = Clamp01(t);
    return Normalized(from * (1.0f - t) + to * (t * SignOrOne(glm::dot(from, to))));
}

Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t)
{
    return Normalized(glm::slerp(from, to, Clamp01(t)));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxAngle)
{
    const float angle = Angle(from, to);
    return angle <= maxAngle || angle == 0.0f ? to : Slerp(from, to, maxAngle / angle);
}

float Angle(const Quaternion& a, const Quaternion& b)
{
    const Quaternion turn = Inverse(a) * b;
    // q and -q are the same rotation, so the absolute value folds them together and keeps the
    // result in [0, 180].
    return 2.0f * std::atan2(Magnitude(Vector3(turn.x, turn.y, turn.z)), std::abs(turn.w)) * RadiansToDegrees;
}

Matrix4 Compose(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
{
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vector4(axes[0] * scale.x, 0.0f), Vector4(axes[1] * scale.y, 0.0f), Vector4(axes[2] * scale.z, 0.0f),
            Vector4(position, 1.0f)};
}

Matrix4 Inverse(const Matrix4& matrix)
{
    return glm::inverse(matrix);
}
Vector3 TransformPoint(const Matrix4& matrix, const Vector3& point)
{
    return Vector3(matrix * Vector4(point, 1.0f));
}
Vector3 TransformVector(const Matrix4& matrix, const Vector3& vector)
{
    // A fourth component of 0 leaves the translation out.
    return Vector3(matrix * Vector4(vector, 0.0f));
}

} // namespace Autoryn
