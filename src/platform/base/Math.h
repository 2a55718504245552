#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Autoryn
{

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float DegreesToRadians = Pi / 180.0f;
inline constexpr float RadiansToDegrees = 180.0f / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

/// Unlike std::clamp, defined when the bounds are crossed: the lower one is tested first.
template <class T>
constexpr T Clamp(T value, T min, T max)
{
    return value < min ? min : (value > max ? max : value);
}
constexpr float Clamp01(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}
constexpr float Square(float value)
{
    return value * value;
}

constexpr float LerpUnclamped(float from, float to, float t)
{
    return from + (to - from) * t;
}
constexpr float Lerp(float from, float to, float t)
{
    return LerpUnclamped(from, to, Clamp01(t));
}
/// Where `value` lies between the two, in [0, 1]; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value)
{
    return from == to ? 0.0f : Clamp01((value - from) / (to - from));
}
/// Interpolates with zero slope at both ends.
float SmoothStep(float from, float to, float t);

constexpr float SignOrOne(float value)
{
    return value >= 0.0f ? 1.0f : -1.0f;
}
constexpr float SignOrZero(float value)
{
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

/// Equal to within one part in a million.
bool Approximately(float a, float b);
float MoveTowards(float current, float target, float maxDelta);
/// Wraps into [0, length], also for negative values.
float Repeat(float value, float length);
float PingPong(float value, float length);

/// The shortest turn from one angle to another, in (-180, 180] degrees.
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

/// A cheap stand-in for exp(-x), x >= 0.
constexpr float SpringDecay(float x)
{
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

/// One step of a critically damped spring that never overshoots. A step of no time changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed = Infinity);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed = Infinity);

/// Halves go to the even neighbour.
float Round(float value);
double Round(double value);
double Round(double value, int decimals);

/// Conversions that are defined for every input: NaN gives 0 and overflow saturates. `ToInt` truncates.
int ToInt(double value);
std::int64_t ToInt64(double value);
int RoundToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);

/// Smooth, repeatable gradient noise in [0, 1].
float Noise(float x, float y);

} // namespace Autoryn
