/*
 * Builds paused Tweeners whose functions blend between values caught when the tween is made. Most
 * transform tweens go through Between, which sets the start pose at once, or through On, which
 * ties the tween's life to the transform. MoveBy works from the present position instead, and Path
 * from a table of distances along a sampled curve.
 */
#include "platform/animation/Tweens.h"

#include "platform/scene/Transform.h"

namespace Autoryn
{
namespace
{
/// The tween dies with the transform, so `apply` may hold it by reference.
Ref<Tween> On(Transform& transform, float duration, std::function<void(float)> apply)
{
    return MakeRef<Tweener>(duration, std::move(apply))->SetOwner(&transform);
}

Ref<Tween> Between(Transform& transform, void (Transform::*set)(const Vector3&), Vector3 from, Vector3 to, float duration)
{
    (transform.*set)(from);
    // Unclamped, so that eases such as OutBack can run past the target and return.
    return On(transform, duration, [&transform, set, from, to](float t) { (transform.*set)(LerpUnclamped(from, to, t)); });
}

// Needs at least one point. Two segments at resolution 10 give 21 samples.
std::vector<Vector3> SampleCatmullRom(const std::vector<Vector3>& points, int resolution)
{
    std::vector<Vector3> samples{points.front()};
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        const Vector3 b = points[i];
        const Vector3 c = points[i + 1];
        // The ends lack an outer neighbour, so one is mirrored: for points 0 and 10 the neighbours
        // are -10 and 20, which gives an even, straight run.
        const Vector3 a = i > 0 ? points[i - 1] : 2.0f * b - c;
        const Vector3 d = i + 2 < points.size() ? points[i + 2] : 2.0f * c - b;
        // Starts at 1, because step 0 would repeat the last sample of the segment before.
        for (int step = 1; step <= resolution; ++step)
        {
            const float t = static_cast<float>(step) / static_cast<float>(resolution);
            samples.push_back(b + 0.5f * t * (c - a + t * (2.0f * a - 5.0f * b + 4.0f * c - d + t * (3.0f * (b - c) + d - a))));
        }
    }
    return samples;
}
}

Ref<Tween> Tweens::Value(float from, float to, float duration, std::function<void(float)> set)
{
    return MakeRef<Tweener>(duration, [=](float t) { set(LerpUnclamped(from, to, t)); });
}

Ref<Tween> Tweens::Count(std::int64_t from, std::int64_t to, float duration, std::function<void(std::int64_t)> set)
{
    const double start = static_cast<double>(from);
    const double way = static_cast<double>(to) - start;
    // The ends are passed on as given, because a double cannot hold every 64-bit number beyond
    // 2^53.
    return MakeRef<Tweener>(duration, [=](float t) { set(t == 0.0f ? from : t == 1.0f ? to : ToInt64(Round(start + way * t))); });
}

Ref<Tween> Tweens::Move(Transform& transform, const Vector3& to, float duration)
{
    return Between(transform, &Transform::SetPosition, transform.Position(), to, duration);
}

Ref<Tween> Tweens::LocalMove(Transform& transform, const Vector3& to, float duration)
{
    return Between(transform, &Transform::SetLocalPosition, transform.LocalPosition(), to, duration);
}

Ref<Tween> Tweens::Scale(Transform& transform, const Vector3& to, float duration)
{
    return Between(transform, &Transform::SetLocalScale, transform.LocalScale(), to, duration);
}

Ref<Tween> Tweens::LocalRotate(Transform& transform, const Quaternion& to, float duration)
{
    const Quaternion from = transform.LocalRotation();
    return On(transform, duration, [&transform, from, to](float t) { transform.SetLocalRotation(Slerp(from, to, t)); });
}

Ref<Tween> Tweens::LocalRotateBy(Transform& transform, const Vector3& degrees, float duration)
{
    const Quaternion from = transform.LocalRotation();
    // Scales the angles before making the quaternion, which cannot tell 720 degrees from none: at
    // t = 0.25 they give a half turn.
    return On(transform, duration,
              [&transform, from, degrees](float t) { transform.SetLocalRotation(from * FromEuler(degrees * t)); });
}

Ref<Tween> Tweens::MoveFrom(Transform& transform, const Vector3& from, float duration)
{
    // The present position is read as an argument, before Between moves the transform to `from`.
    return Between(transform, &Transform::SetPosition, from, transform.Position(), duration);
}

Ref<Tween> Tweens::ScaleFrom(Transform& transform, const Vector3& from, float duration)
{
    return Between(transform, &Transform::SetLocalScale, from, transform.LocalScale(), duration);
}

Ref<Tween> Tweens::MoveBy(Transform& transform, const Vector3& offset, float duration)
{
    // Adds only the share gained since the last call: for an offset of 10, going from 0.2 to 0.5
    // adds 3. A falling share takes movement back, so a restarting loop returns instead of
    // travelling on.
    return On(transform, duration, [&transform, offset, applied = 0.0f](float t) mutable {
        transform.SetPosition(transform.Position() + offset * (t - std::exchange(applied, t)));
    });
}

Ref<Tween> Tweens::Path(Transform& transform, std::vector<Vector3> points, float duration, int resolution)
{
    // Putting the present position first also ensures that the sampler has a point when the caller
    // gives none.
    points.insert(points.begin(), transform.Position());
    const std::vector<Vector3> samples = SampleCatmullRom(points, std::max(resolution, 1));
    std::vector<float> distances{0.0f};
    for (std::size_t i = 1; i < samples.size(); ++i)
        distances.push_back(distances.back() + Distance(samples[i - 1], samples[i]));

    return On(transform, duration, [&transform, samples, distances](float t) {
        // An ease that overshoots is held at the ends of the path.
        const float distance = Clamp01(t) * distances.back();
        // Finds the first sample strictly beyond the distance. As the table starts at 0, `next` is
        // at least 1, and the two distances blended below always differ, even where points
        // coincide. For distances 0, 4 and 10, half way is 5, one sixth of the way from the second
        // sample to the third.
        const auto next = static_cast<std::size_t>(std::ranges::upper_bound(distances, distance) - distances.begin());
        if (next == samples.size())
            transform.SetPosition(samples.back());
        else
            transform.SetPosition(
                Lerp(samples[next - 1], samples[next], InverseLerp(distances[next - 1], distances[next], distance)));
    });
}
}
