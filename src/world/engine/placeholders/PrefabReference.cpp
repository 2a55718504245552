/*
 * Makes, prepares and removes the copy that a placeholder stands for. The base class creates the
 * copy at the placeholder's pose, sets its colliders and bodies to suit IsPhysical, and puts
 * physical ones to sleep. The dynamic kind first works out the ground outline of what it would
 * place and gives up if an enabled marker is too close or overlaps it. The same test can later
 * remove a copy when markers change. Outlines are convex hulls in the XZ plane, and the overlap
 * test relies on that.
 */
#include "world/engine/placeholders/PrefabReference.h"

#include "core/KestrovLogger.h"
#include "core/geometry/Math3d.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "world/engine/HelperFunctions.h"
#include "world/engine/ResourceManager.h"
#include "world/engine/objects/PhysicsProps.h"
#include "world/engine/placeholders/FreezingObject.h"
#include <unordered_set>

namespace Autoryn::World
{
using namespace Core;

namespace
{
constexpr float MinimumDrag = 0.5f;

// Originals whose bodies have already been set to interpolate, so that the work is done once for
// each.
Global<std::unordered_set<Handle<SceneObject>>> preparedTemplates;

template <class T>
std::vector<Handle<T>> AllIn(const Handle<SceneObject>& object)
{
    return object ? object->GetComponentsInChildren<T>(Search::IncludeInactive) : std::vector<Handle<T>>();
}

template <class T>
bool HoldsOrLinksTo(const Handle<SceneObject>& original)
{
    // Looks at the object itself first, and at the prefab behind it only if that finds nothing.
    return !AllIn<T>(original).empty() || !AllIn<T>(ResourceManager::GetPrefab(original)).empty();
}

bool AnyCornerInside(const DynamicPrefabReference::Footprint& corners, const DynamicPrefabReference::Footprint& polygon)
{
    return std::ranges::any_of(corners, [&](const Vector3& corner) { return Math3d::IsInsideConvexHullXZ(corner, polygon); });
}
}

AUTORYN_DESCRIBE(PrefabReference, Component)
{
    type.Field("Reference", &PrefabReference::Reference)
        .Field("IncludeColliders", &PrefabReference::IncludeColliders)
        .Field("ActivateRadius", &PrefabReference::ActivateRadius);
}

AUTORYN_REGISTER(DynamicPrefabReference, PrefabReference);

void PrefabReference::ClearPrefabReferencesCache()
{
    preparedTemplates->clear();
}

Vector3 PrefabReference::ReferencePosition() const
{
    return GetTransform().Position();
}

std::vector<Handle<RigidBody>> PrefabReference::InstanceRigidbody() const
{
    return AllIn<RigidBody>(_instance);
}

std::vector<Handle<Collider>> PrefabReference::InstanceColliders() const
{
    return AllIn<Collider>(_instance);
}

bool PrefabReference::IsLightmapped() const
{
    // False only for a reference that includes colliders and has rigid bodies, none of them
    // breakable.
    return !IncludeColliders || !AllIn<BreakableRigidbody>(Reference).empty() || AllIn<RigidBody>(Reference).empty();
}

bool PrefabReference::IsReferenceDynamic() const
{
    // The answer is kept once there is a Reference, and a later change of Reference does not alter
    // it. Without one the answer is false but not kept, so the question stays open.
    if (!_isReferenceDynamic && Reference)
        _isReferenceDynamic = HoldsOrLinksTo<RigidBody>(Reference);
    return _isReferenceDynamic.value_or(false);
}

bool PrefabReference::IsReferenceColliders() const
{
    if (!_isReferenceColliders && Reference)
        _isReferenceColliders = HoldsOrLinksTo<Collider>(Reference);
    return _isReferenceColliders.value_or(false);
}

bool PrefabReference::IsReferenceMesh() const
{
    return HoldsOrLinksTo<MeshRenderer>(Reference);
}

void PrefabReference::SpawnPrefab()
{
    if (!Reference)
        KestrovLogger::Warn("Reference == null", this);
    else if (!IsInstanceSpawned())
        _instance = MakeCopy();
    if (!IsInstanceSpawned())
        return;

    // This also runs for a copy that already exists, which brings its settings back in line. A
    // copy that comes inactive gets them before it is switched on.
    for (const Handle<Collider>& collider : InstanceColliders())
        collider->SetEnabled(IsPhysical());
    for (const Handle<RigidBody>& body : InstanceRigidbody())
        body->SetKinematic(!IsPhysical());
    _instance->SetActive(true);
    if (IsPhysical())
        Sleep();
}

Handle<SceneObject> PrefabReference::MakeCopy()
{
    const Handle<SceneObject> original = ReferenceObject();
    if (!original)
        return nullptr;
    // The insertion succeeds only the first time an original is seen. The setting goes on the
    // original before it is copied, so this copy and later ones inherit it.
    if (preparedTemplates->insert(original).second)
        for (const Handle<RigidBody>& body : AllIn<RigidBody>(original))
            if (body->GetObject().IsActiveSelf())
                body->SetInterpolate(true);
    return ResourceManager::Instantiate(original, ReferencePosition(), GetTransform().Rotation(), this);
}

void PrefabReference::DestroyPrefab()
{
    // The handle is cleared first, so the placeholder no longer refers to the copy while it is
    // being destroyed; a second call does nothing.
    if (const Handle<SceneObject> copy = std::exchange(_instance, nullptr))
        copy->Destroy();
}

bool PrefabReference::Sleep() const
{
    for (const Handle<RigidBody>& body : InstanceRigidbody())
    {
        // Raises low drag but leaves higher values alone: 0.1 becomes 0.5, and 2 stays 2.
        body->SetDrag(std::max(body->Drag(), MinimumDrag));
        body->SetAngularDrag(std::max(body->AngularDrag(), MinimumDrag));
        body->SetKinematic(false);
        body->SetDetectCollisions(true);
        // Sleep comes last, so that the changes above cannot wake the body again.
        body->Sleep();
    }
    // True for any spawned copy, even one with no bodies to put to sleep.
    return IsInstanceSpawned();
}

float PrefabReference::CalculateActivateRadius() const
{
    const Handle<SceneObject> original = ResourceManager::GetPrefab(Reference);
    // Half the diagonal of the bounding box: half sizes of 2, 1 and 2 metres give 3. Without a
    // prefab it is zero.
    return original ? Magnitude(HelperFunctions::GetLocalBounds(original->GetTransform(), true, true, false).Extents) : 0.0f;
}

DynamicPrefabReference::Footprint DynamicPrefabReference::ExtractLocalPointsFromCollider(const Transform& boxTransform,
                                                                                         const Bounds& box)
{
    Footprint corners;
    // The corners are carried out of the box's own space, so the hull returned is in world space.
    for (const Vector3& corner : HelperFunctions::VerticesFromBounds(box))
        corners.push_back(boxTransform.TransformPoint(corner));
    return Math3d::ConvexHullXZ(std::move(corners));
}

DynamicPrefabReference::Footprint DynamicPrefabReference::ExtractPointsFromCollider(const Transform& boxTransform,
                                                                                    const Bounds& box, const Transform& target)
{
    Footprint points = ExtractLocalPointsFromCollider(boxTransform, box);
    // Dropping the height in the target's space can change the outline if the target is tilted, so
    // the hull is built again.
    for (Vector3& point : points)
        point = WithY(target.InverseTransformPoint(point), 0.0f);
    return Math3d::ConvexHullXZ(std::move(points));
}

void DynamicPrefabReference::SpawnPrefab()
{
    if (IsInstanceSpawned() || !Reference)
        return;
    // The marker test compares against _points, so the outline has to be current before it runs.
    ExtractPointsFromReference();
    if (!IsCloseToNonSpawnPoint())
        PrefabReference::SpawnPrefab();
}

void DynamicPrefabReference::ExtractPointsFromReference()
{
    // A live copy is measured in preference to the prefab. With neither, the previous outline
    // stays.
    const Handle<SceneObject> source = IsInstanceSpawned() ? InstanceObject() : ResourceManager::GetPrefab(ReferenceObject());
    if (!source)
        return;
    const Transform& transform = source->GetTransform();
    // The outline is in the source's own space. As copies are made at the placeholder's pose, it
    // can be compared directly with markers brought into the placeholder's space.
    _points = ExtractPointsFromCollider(transform, HelperFunctions::GetLocalBounds(transform, true, true, false), transform);
}

bool DynamicPrefabReference::IsCloseToNonSpawnPoint() const
{
    return std::ranges::any_of(FreezingObject::FreezingObjects(), [this](const Handle<FreezingObject>& marker) {
        return marker && IsCloseToNonSpawnPoint(*marker);
    });
}

bool DynamicPrefabReference::IsCloseToNonSpawnPoint(const FreezingObject& marker) const
{
    const float distance = Magnitude(ReferencePosition() - marker.GetTransform().Position());
    // For a marker with a box the distance is a cheap first test before the outlines: with an
    // ActivateRadius of 3, a box marker 6 metres away is passed over.
    if (SqrMagnitude(marker.Bounds.Size()) > 0.0f)
        return distance < 2.0f * ActivateRadius && Intersects(marker);
    // A marker without a box works as a circle: a Radius of 2.5 and an ActivateRadius of 3 block
    // anything nearer than 5.5 metres.
    return distance < marker.Radius + ActivateRadius;
}

bool DynamicPrefabReference::Intersects(const FreezingObject& marker) const
{
    return Overlap(_points, ExtractPointsFromCollider(marker.GetTransform(), marker.Bounds, GetTransform()));
}

bool DynamicPrefabReference::Overlap(const Footprint& first, const Footprint& second)
{
    if (first.empty() || second.empty())
        return false;
    // Each edge of one outline is tried against each of the other; the remainder joins the last
    // corner back to the first.
    for (size_t i = 0; i < first.size(); ++i)
        for (size_t j = 0; j < second.size(); ++j)
            if (Math3d::AreLineSegmentsCrossing(first[i], first[(i + 1) % first.size()], second[j],
                                                second[(j + 1) % second.size()]))
                return true;
    // No edges cross when one outline lies wholly within the other, and either may be the larger,
    // so corners are tested both ways.
    return AnyCornerInside(second, first) || AnyCornerInside(first, second);
}

void DynamicPrefabReference::CheckSpawnPoints()
{
    // Uses the outline taken at the spawn attempt. DestroyPrefab is virtual, so a derived place
    // also does its own tidying.
    if (IsInstanceSpawned() && IsCloseToNonSpawnPoint())
        DestroyPrefab();
}

void DynamicPrefabReference::CheckSpawnPoints(const FreezingObject& marker)
{
    // Tests just the given marker, which spares going through the whole list.
    if (IsInstanceSpawned() && IsCloseToNonSpawnPoint(marker))
        DestroyPrefab();
}
}
