#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"
#include <optional>

namespace Autoryn
{
class Collider;
class RigidBody;
}

namespace Autoryn::World
{
class FreezingObject;

/// Stands in a chunk where a heavier object belongs, and makes a copy of that template, as its child, when it is enabled.
class PrefabReference : public Component
{
public:
    AUTORYN_REFLECTED(PrefabReference);

    /// Forgets which templates have been prepared. Unloading a location calls it.
    static void ClearPrefabReferencesCache();

    /// The template that the next copy is made from.
    virtual Handle<SceneObject> ReferenceObject() { return Reference; }
    Vector3 ReferencePosition() const;

    const Handle<SceneObject>& InstanceObject() const { return _instance; }
    bool IsInstanceSpawned() const { return _instance && !_instance->IsDoomed(); }
    std::vector<Handle<RigidBody>> InstanceRigidbody() const;
    std::vector<Handle<Collider>> InstanceColliders() const;

    /// Whether the copy stays where it is, so that its shadow can be baked.
    bool IsLightmapped() const;
    // What the template holds, or else the one that it links to.
    virtual bool IsReferenceDynamic() const;
    bool IsReferenceColliders() const;
    bool IsReferenceMesh() const;

    virtual void SpawnPrefab();
    virtual void DestroyPrefab();
    /// Settles the copy's bodies. False without a copy.
    bool Sleep() const;
    /// Half the diagonal of the template's colliders.
    virtual float CalculateActivateRadius() const;

    Handle<SceneObject> Reference;
    bool IncludeColliders = true; // Without them the copy is only a decoration
    float ActivateRadius = 2.5f;  // Metres

protected:
    void OnEnabled() override { SpawnPrefab(); }
    virtual bool IsPhysical() const { return IncludeColliders; }

private:
    Handle<SceneObject> MakeCopy();

    Handle<SceneObject> _instance;
    mutable std::optional<bool> _isReferenceDynamic;
    mutable std::optional<bool> _isReferenceColliders;
};

/// A placeholder that stays empty while a no-spawn marker overlaps its footprint.
class DynamicPrefabReference : public PrefabReference
{
public:
    using Footprint = std::vector<Vector3>; // A convex polygon

    /// The outline of a box on the world's ground plane.
    static Footprint ExtractLocalPointsFromCollider(const Transform& boxTransform, const Bounds& box);
    /// The same on the xz plane of the target.
    static Footprint ExtractPointsFromCollider(const Transform& boxTransform, const Bounds& box, const Transform& target);
    /// Whether two outlines on one plane cross or one holds a corner of the other.
    static bool Overlap(const Footprint& first, const Footprint& second);

    void SpawnPrefab() override;
    void ExtractPointsFromReference();

    bool IsCloseToNonSpawnPoint() const;
    bool IsCloseToNonSpawnPoint(const FreezingObject& marker) const;
    bool Intersects(const FreezingObject& marker) const;
    // Destroy the copy if any marker, or that one, is in its way.
    void CheckSpawnPoints();
    void CheckSpawnPoints(const FreezingObject& marker);

private:
    Footprint _points;
};
}
