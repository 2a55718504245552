/*
 * Turns a share of time into a share of the way by one formula per ease. Most curves are written
 * once in their slow-starting form, and Out and InOut mirror that form to get the others. Eased
 * deals with both ends first, so the formulas only see shares strictly between 0 and 1.
 */
#include "platform/animation/Ease.h"

#include <cmath>
#include <numbers>

namespace Autoryn
{
namespace
{
constexpr float HalfTurn = std::numbers::pi_v<float>;

float Sine(float t)
{
    return 1.0f - std::cos(t * HalfTurn / 2.0f);
}

template <int Exponent>
float Power(float t)
{
    return std::pow(t, static_cast<float>(Exponent));
}

float Back(float t)
{
    constexpr float overshoot = 1.70158f;
    // Dips to about -0.1 near t = 0.42 before it rises, so callers must accept values outside
    // 0..1.
    return t * t * ((overshoot + 1.0f) * t - overshoot);
}

float Out(float (*in)(float), float t)
{
    return 1.0f - in(1.0f - t);
}

float InOut(float (*in)(float), float t)
{
    // With Power<2>, t = 0.75 gives 1 - 0.5² / 2 = 0.875.
    return t < 0.5f ? in(2.0f * t) / 2.0f : 1.0f - in(2.0f - 2.0f * t) / 2.0f;
}

/// A fall and three ever lower hops.
float Bounce(float t)
{
    // Neighbouring parabolas meet at height 1, for x = 1, 2 and 2.5; changing one constant alone
    // would make the value jump.
    const float x = t * 2.75f;
    const auto hop = [x](float peakAt, float peak) { return (x - peakAt) * (x - peakAt) + peak; };
    return x < 1.0f ? hop(0.0f, 0.0f) : x < 2.0f ? hop(1.5f, 0.75f) : x < 2.5f ? hop(2.25f, 0.9375f) : hop(2.625f, 0.984375f);
}
}

float Eased(Ease ease, float t)
{
    // Written as a negation so that NaN also gives 0.
    if (!(t > 0.0f))
        return 0.0f;
    // OutElastic would end near 1.0005 and Step would stay at 0 without this.
    if (t >= 1.0f)
        return 1.0f;
    switch (ease)
    {
    case Ease::Linear: return t;
    case Ease::InSine: return Sine(t);
    case Ease::OutSine: return Out(Sine, t);
    case Ease::InOutSine: return InOut(Sine, t);
    case Ease::InQuad: return Power<2>(t);
    case Ease::OutQuad: return Out(Power<2>, t);
    case Ease::InOutQuad: return InOut(Power<2>, t);
    case Ease::InCubic: return Power<3>(t);
    case Ease::OutCubic: return Out(Power<3>, t);
    case Ease::InOutCubic: return InOut(Power<3>, t);
    case Ease::InQuart: return Power<4>(t);
    case Ease::OutQuart: return Out(Power<4>, t);
    case Ease::InOutQuart: return InOut(Power<4>, t);
    case Ease::InBack: return Back(t);
    case Ease::OutBack: return Out(Back, t);
    case Ease::InOutBack: return InOut(Back, t);
    case Ease::OutElastic: return std::exp2(-10.0f * t) * std::sin((t - 0.075f) * 2.0f * HalfTurn / 0.3f) + 1.0f;
    case Ease::OutBounce: return Bounce(t);
    case Ease::Step: return 0.0f;
    }
    return t;
}
}
