#pragma once

#include "platform/base/Vector.h"

/// The cubic curves of roads, from p0 to p3 with the control points p1 and p2. `t` is clamped to [0, 1].
namespace Autoryn::Core::Bezier
{
constexpr int IntegrateSteps = 2000;

/// The height runs straight from p1's to p2's, so that a road does not bulge.
Vector3 GetPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);
Vector3 GetFirstDerivative(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);
/// By Simpson's rule.
float GetLength(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3);
}
