#pragma once

/// Easing curves from `start` over a total change of `distance`. Time stops at the duration, which must be positive.
namespace Autoryn::Core::Interpolate
{
/// A negative time extrapolates below the start.
constexpr float Linear(float start, float distance, float elapsedTime, float duration)
{
    return distance * ((elapsedTime > duration ? duration : elapsedTime) / duration) + start;
}

constexpr float EaseInOutQuad(float start, float distance, float elapsedTime, float duration)
{
    const float halves = elapsedTime > duration ? 2.0f : elapsedTime / (duration / 2.0f);
    if (halves < 1.0f)
        return distance / 2.0f * halves * halves + start;
    const float second = halves - 1.0f;
    return -distance / 2.0f * (second * (second - 2.0f) - 1.0f) + start;
}
}
