#pragma once

#include "platform/animation/Tween.h"
#include "platform/base/Vector.h"

#include <cstdint>

namespace Autoryn
{
class Transform;

/// Makers of paused tweens: `Tweens::Scale(transform, Vector3(1.0f), 0.5f)->SetEase(Ease::OutBack)->Play();`.
/// Those for a transform start from its pose at the call, and die with it.
namespace Tweens
{
Ref<Tween> Value(float from, float to, float duration, std::function<void(float)> set);
Ref<Tween> Count(std::int64_t from, std::int64_t to, float duration, std::function<void(std::int64_t)> set);

Ref<Tween> Move(Transform& transform, const Vector3& to, float duration);
Ref<Tween> LocalMove(Transform& transform, const Vector3& to, float duration);
Ref<Tween> Scale(Transform& transform, const Vector3& to, float duration);
Ref<Tween> LocalRotate(Transform& transform, const Quaternion& to, float duration);
/// Turns by Euler angles, which may be several full turns.
Ref<Tween> LocalRotateBy(Transform& transform, const Vector3& degrees, float duration);

/// These jump to `from` at once and run back to the pose that the transform had.
Ref<Tween> MoveFrom(Transform& transform, const Vector3& from, float duration);
Ref<Tween> ScaleFrom(Transform& transform, const Vector3& from, float duration);

/// Adds its progress to the world position, so that several of these on one transform sum up.
Ref<Tween> MoveBy(Transform& transform, const Vector3& offset, float duration);

/// Follows a Catmull-Rom curve through the world points at an even speed, sampled `resolution` times between two of them.
Ref<Tween> Path(Transform& transform, std::vector<Vector3> points, float duration, int resolution = 10);
}
}
