#pragma once

#include "platform/base/Color.h"

#include <initializer_list>
#include <vector>

namespace Autoryn
{

/// In content: [time, value, in slope, out slope].
struct CurveKey
{
    float Time = 0.0f;
    float Value = 0.0f;
    float InSlope = 0.0f;
    float OutSlope = 0.0f; ///< Infinite holds the value until the next key.

    using value_type = float;
    static constexpr int length() { return 4; }
    float& operator[](int i) { return i == 0 ? Time : i == 1 ? Value : i == 2 ? InSlope : OutSlope; }
    const float& operator[](int i) const { return i == 0 ? Time : i == 1 ? Value : i == 2 ? InSlope : OutSlope; }
};

/// Lets reflection read and write a curve or a gradient as the plain list of its keys.
template <class Key>
struct KeyList
{
    std::vector<Key> Keys;

    using value_type = Key;
    std::size_t size() const { return Keys.size(); }
    void clear() { Keys.clear(); }
    Key& emplace_back() { return Keys.emplace_back(); }
    auto begin() const { return Keys.begin(); }
    auto end() const { return Keys.end(); }
};

/// A cubic curve through keys sorted by time; constant outside them, and 0 with none.
struct Curve : KeyList<CurveKey>
{
    Curve() = default;
    Curve(std::vector<CurveKey> keys) : KeyList{std::move(keys)} {}

    static Curve Constant(float value);
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    float Evaluate(float time) const;
    float EndTime() const { return Keys.empty() ? 0.0f : Keys.back().Time; }
};

/// In content: [time, r, g, b, a].
struct GradientKey
{
    float Time = 0.0f;
    Color Value;

    using value_type = float;
    static constexpr int length() { return 5; }
    float& operator[](int i) { return i == 0 ? Time : Value[i - 1]; }
    const float& operator[](int i) const { return i == 0 ? Time : Value[i - 1]; }
};

/// Colours blended between keys sorted by time; white with none.
struct Gradient : KeyList<GradientKey>
{
    Gradient() = default;
    Gradient(std::vector<GradientKey> keys) : KeyList{std::move(keys)} {}

    Color Evaluate(float time) const;
};

} // namespace Autoryn
