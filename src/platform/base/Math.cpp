/*
 * Supplies scalar maths for easing, angles in degrees, springs, rounding and noise. The angle
 * functions find the short way round with DeltaAngle, which rests on Repeat, and then work like
 * their plain counterparts. Integer conversions end in Saturate. No state is kept here: SmoothDamp
 * leaves its velocity with the caller, who passes the same variable to each step.
 */
#include "platform/base/Math.h"

namespace Autoryn
{
namespace
{

template <class Integer>
Integer Saturate(double value)
{
    using Limits = std::numeric_limits<Integer>;
    if (std::isnan(value))
        return 0;
    // The 64-bit maximum becomes 2^63 as a double, one too many for the cast, so equality must
    // saturate as well.
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    if (value <= static_cast<double>(Limits::min()))
        return Limits::min();
    return static_cast<Integer>(value);
}

// The hash picks one of four diagonal gradients for a cell corner; the result is its dot product
// with the offset from that corner.
float LatticeSlope(int cellX, int cellY, float x, float y)
{
    std::uint32_t hash = static_cast<std::uint32_t>(cellX) * 374761393u + static_cast<std::uint32_t>(cellY) * 668265263u;
    hash = (hash ^ (hash >> 13)) * 1274126177u;
    hash ^= hash >> 16;
    return ((hash & 1u) ? x : -x) + ((hash & 2u) ? y : -y);
}

} // namespace

float SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3.0f - 2.0f * t));
}

bool Approximately(float a, float b)
{
    // The lower limit keeps the tolerance above zero; without it, 0 and 0 would fail the strict
    // comparison.
    const float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::min());
    return std::abs(b - a) < tolerance;
}

float MoveTowards(float current, float target, float maxDelta)
{
    return std::abs(target - current) <= maxDelta ? target : current + SignOrOne(target - current) * maxDelta;
}

float Repeat(float value, float length)
{
    // For -30 and length 360 the floor is -1, which gives 330. The clamp catches rounding at the
    // ends.
    return length > 0.0f ? Clamp(value - std::floor(value / length) * length, 0.0f, length) : 0.0f;
}

float PingPong(float value, float length)
{
    return length - std::abs(Repeat(value, length * 2.0f) - length);
}

float DeltaAngle(float from, float to)
{
    // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it is 340, which becomes
    // -20.
    const float delta = Repeat(to - from, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float LerpAngle(float from, float to, float t)
{
    return from + DeltaAngle(from, to) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta)
{
    const float delta = DeltaAngle(current, target);
    return std::abs(delta) < maxDelta ? target : MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed)
{
    if (deltaTime <= 0.0f)
        return current;
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2.0f / smoothTime;
    const float decay = SpringDecay(omega * deltaTime);
    // Limiting the offset caps the speed: the spring then pulls towards a nearer point, current -
    // offset.
    const float offset = Clamp(current - target, -maxSpeed * smoothTime, maxSpeed * smoothTime);
    const float push = (velocity + omega * offset) * deltaTime;
    const float result = (current - offset) + (offset + push) * decay;
    velocity = (velocity - omega * push) * decay;
    // True when the step has passed the target: from 0 towards 10, a result of 11 makes both sides
    // true. It then lands on the target and stops.
    if ((target > current) == (result > target))
    {
        velocity = 0.0f;
        return target;
    }
    return result;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed)
{
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

float Round(float value)
{
    return std::nearbyint(value);
}
double Round(double value)
{
    return std::nearbyint(value);
}

double Round(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Doubles this large have no fraction left to round, and scaling them could overflow.
    return std::abs(value) < 1e16 ? Round(value * scale) / scale : value;
}

int ToInt(double value)
{
    return Saturate<int>(value);
}
std::int64_t ToInt64(double value)
{
    return Saturate<std::int64_t>(value);
}
int RoundToInt(double value)
{
    return ToInt(Round(value));
}
int FloorToInt(double value)
{
    return ToInt(std::floor(value));
}
int CeilToInt(double value)
{
    return ToInt(std::ceil(value));
}

float Noise(float x, float y)
{
    constexpr float Period = 65536.0f;
    // Wrapping keeps the cell numbers within int and leaves the float enough precision for a
    // fraction.
    x = Repeat(x, Period);
    y = Repeat(y, Period);
    const int cellX = FloorToInt(x);
    const int cellY = FloorToInt(y);
    x -= static_cast<float>(cellX);
    y -= static_cast<float>(cellY);
    const float low = SmoothStep(LatticeSlope(cellX, cellY, x, y), LatticeSlope(cellX + 1, cellY, x - 1.0f, y), x);
    const float high =
        SmoothStep(LatticeSlope(cellX, cellY + 1, x, y - 1.0f), LatticeSlope(cellX + 1, cellY + 1, x - 1.0f, y - 1.0f), x);
    // At a lattice point the blended slope is 0, so the noise there is 0.5.
    return Clamp01(0.5f + 0.5f * SmoothStep(low, high, y));
}

} // namespace Autoryn
