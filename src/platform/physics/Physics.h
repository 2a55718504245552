#pragma once

#include "platform/physics/Collider.h"
#include "platform/scene/LayerMask.h"

#include <span>

namespace Autoryn
{
enum class QueryTriggers
{
    Ignore,
    Hit
};

/// Questions to the physics world, and its settings. The world steps itself from the frame loop.
/// A ray misses the collider that it starts in.
class Physics
{
public:
    static constexpr float GravityStrength = 9.81f;

    /// The nearest hit.
    static std::optional<RayHit> Raycast(const Ray& ray, float maxDistance, LayerMask layers = LayerMask::All(),
                                         QueryTriggers triggers = QueryTriggers::Ignore);
    /// The nearest hit of each ray, exactly as `Raycast` finds it, for rays that lie close together, such as a car's wheels':
    /// what lies near them is found once for all.
    static void RaycastEach(std::span<const Ray> rays, std::span<const float> maxDistances,
                            std::span<std::optional<RayHit>> nearest, LayerMask layers = LayerMask::All(),
                            QueryTriggers triggers = QueryTriggers::Ignore);
    /// One hit for each collider, in no order, until the buffer is full. Returns how many were stored.
    static int Raycast(const Ray& ray, std::span<RayHit> hits, float maxDistance, LayerMask layers = LayerMask::All(),
                       QueryTriggers triggers = QueryTriggers::Ignore);
    /// Nearest first.
    static std::vector<RayHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask layers = LayerMask::All(),
                                          QueryTriggers triggers = QueryTriggers::Ignore);

    static bool CheckSphere(const Vector3& center, float radius, LayerMask layers = LayerMask::All(),
                            QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<Handle<Collider>> OverlapSphere(const Vector3& center, float radius, LayerMask layers = LayerMask::All(),
                                                       QueryTriggers triggers = QueryTriggers::Ignore);

    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    /// The matrix starts as "layers.json" gives it.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// The layers that a collider on this one meets.
    static LayerMask LayersMeeting(int layer);

    /// Lets go of what the world still keeps of colliders that are gone, as when a level has been left. Changes nothing
    /// that is reported.
    static void ForgetGone();
};
}
