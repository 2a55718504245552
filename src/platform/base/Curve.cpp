/*
 * Builds simple keyframe curves and samples curves and gradients at a given time. Both samplers
 * look for the first key later than that time and blend it with the key before it. The search
 * relies on keys already sorted by time, and nothing here sorts them.
 */
#include "platform/base/Curve.h"

#include "platform/base/Math.h"

namespace Autoryn
{

Curve Curve::Constant(float value)
{
    return {std::vector<CurveKey>{{0.0f, value, 0.0f, 0.0f}}};
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue)
{
    if (startTime == endTime)
        return Constant(startValue);
    const float slope = (endValue - startValue) / (endTime - startTime);
    return {std::vector<CurveKey>{{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}}};
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue)
{
    return {std::vector<CurveKey>{{startTime, startValue, 0.0f, 0.0f}, {endTime, endValue, 0.0f, 0.0f}}};
}

float Curve::Evaluate(float time) const
{
    if (Keys.empty())
        return 0.0f;
    // The search is strict, so `next` is later than `time` and the key before it is not. Among
    // keys that share a time the last one wins, and `span` below cannot be zero.
    const auto next = std::ranges::upper_bound(Keys, time, {}, &CurveKey::Time);
    if (next == Keys.begin())
        return next->Value;
    const CurveKey& from = *(next - 1);
    if (next == Keys.end() || std::isinf(from.OutSlope) || std::isinf(next->InSlope))
        return from.Value;
    const float span = next->Time - from.Time;
    const float t = (time - from.Time) / span;
    const float rest = 1.0f - t;
    // The slope term vanishes at both keys. For `Linear(0, 0, 1, 1)` at 0.25 it adds 0.25 * 0.75 *
    // (0.75 - 0.25) = 0.09375.
    return SmoothStep(from.Value, next->Value, t) + span * t * rest * (rest * from.OutSlope - t * next->InSlope);
}

Color Gradient::Evaluate(float time) const
{
    if (Keys.empty())
        return Colors::White;
    const auto next = std::ranges::upper_bound(Keys, time, {}, &GradientKey::Time);
    if (next == Keys.begin())
        return next->Value;
    const GradientKey& from = *(next - 1);
    return next == Keys.end() ? from.Value : Lerp(from.Value, next->Value, InverseLerp(from.Time, next->Time, time));
}

} // namespace Autoryn
