#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace Autoryn::Core::MathHelper
{
/// So small that comparisons are exact except near zero.
constexpr float EPS = 1e-9f;

/// Wraps on overflow.
constexpr int Sqr(int i)
{
    return static_cast<int>(static_cast<std::uint32_t>(i) * static_cast<std::uint32_t>(i));
}
constexpr float Sqr(float f)
{
    return f * f;
}

template <std::integral T>
constexpr bool InRange(T x, std::type_identity_t<T> leftBound, std::type_identity_t<T> rightBound)
{
    return leftBound <= x && x <= rightBound;
}

constexpr bool InRange(float x, float leftBound, float rightBound)
{
    return x + EPS >= leftBound && x - EPS <= rightBound;
}

/// Tests the upper bound first, which shows when the bounds are crossed. NaN passes through.
template <class T>
constexpr T Clamp(T value, T min, T max)
{
    if (value > max)
        return max;
    return value < min ? min : value;
}

constexpr float Clamp01(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}

inline bool Equal(float a, float b)
{
    return std::fabs(a - b) < EPS;
}

inline int Compare(float a, float b)
{
    if (Equal(a, b))
        return 0;
    return a < b ? -1 : 1;
}
}
