/*
 * Evaluates cubic curves from the weighted sums of their four points, and measures them by adding
 * up the magnitude of the first derivative.
 */
#include "core/geometry/Bezier.h"

namespace Autoryn::Core::Bezier
{
Vector3 GetPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t)
{
    t = Clamp01(t);
    const float u = 1.0f - t;
    const Vector3 point = u * (u * u) * p0 + t * (u * (3.0f * u)) * p1 + t * (t * (3.0f * u)) * p2 + t * (t * t) * p3;
    // Replaces the cubic height: it is p1.y at t = 0 and p2.y at t = 1, and the heights of p0 and
    // p3 do not count.
    return WithY(point, p1.y * u + p2.y * t);
}

Vector3 GetFirstDerivative(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t)
{
    t = Clamp01(t);
    const float u = 1.0f - t;
    return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

float GetLength(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    constexpr float step = 1.0f / IntegrateSteps;
    float sum = 0.0f;
    for (int i = 0; i <= IntegrateSteps; ++i)
    {
        // Inner samples weigh 4 and 2 in turn, which needs an even number of steps.
        const float innerWeight = i % 2 == 1 ? 4.0f : 2.0f;
        const float weight = i == 0 || i == IntegrateSteps ? 1.0f : innerWeight;
        sum += weight * Magnitude(GetFirstDerivative(p0, p1, p2, p3, static_cast<float>(i) * step));
    }
    return sum * step / 3.0f;
}
}
