/*
 * Measures objects as boxes, tests boxes and line segments against each other, and holds small
 * stateless helpers for names, colours, hashes and object trees. GetBounds and GetLocalBounds
 * share one walk over the tree and differ just in the matrix they start it with. The box tests
 * take boxes in each object's own space and carry their corners through world space into the
 * other's space. The routine that sets active flags is spread over frames, so it checks its handle
 * again after each wait.
 */
#include "world/engine/HelperFunctions.h"

#include "platform/base/Hash.h"
#include "platform/base/Math.h"
#include "platform/canvas/RectTransform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Scene.h"
#include <limits>

namespace Autoryn::World
{
namespace
{
// Handed down the tree walk unchanged. GetBounds and GetLocalBounds fill it by position, so the
// order of the two fields matters.
struct Measure
{
    bool CollidersOnly;
    bool IncludeTriggers;
};

// A box counts as empty when it has no extent at all. A flat plane of 2 by 0 by 2 has a squared
// size of 8 and is kept.
bool IsEmpty(const Bounds& bounds)
{
    return SqrMagnitude(bounds.Size()) <= std::numeric_limits<float>::denorm_min();
}

/// `placement` leads from the object's own space to the space that is measured in.
Bounds OwnBounds(const Transform& object, const Matrix4& placement, Measure measure)
{
    // An object with a renderer is measured by that alone. Its collider counts when there is no
    // renderer or when just colliders are wanted.
    if (const auto renderer = measure.CollidersOnly ? nullptr : object.GetComponent<Renderer>())
    {
        if (const auto* meshRenderer = As<MeshRenderer>(renderer.Get()); meshRenderer && meshRenderer->GetMesh())
            return meshRenderer->GetMesh()->GetBounds().Transformed(placement);
        // Without a mesh the world box is first carried back into the object's own space, because
        // `placement` starts from there.
        return renderer->WorldBounds().Transformed(placement * object.WorldToLocal());
    }
    if (const auto collider = object.GetComponent<Collider>(); collider && (measure.IncludeTriggers || !collider->IsTrigger()))
        return collider->LocalBounds().Transformed(placement);
    // A box of no size at the object's position, which TreeBounds recognises as empty.
    return Bounds().Transformed(placement);
}

// Builds each child's placement from its local values on top of the parent's, so the root's own
// transform counts just as far as the caller put it into `placement`.
Bounds TreeBounds(const Transform& object, const Matrix4& placement, Measure measure)
{
    Bounds bounds = OwnBounds(object, placement, measure);
    for (const Transform* child : object.Children())
    {
        const Matrix4 local = Compose(child->LocalPosition(), child->LocalRotation(), child->LocalScale());
        const Bounds childBounds = TreeBounds(*child, placement * local, measure);
        if (IsEmpty(childBounds))
            continue;
        // An empty box still has a position, so it is replaced, not extended. With a bare root at
        // 0 and a child's box from 9 to 11, the result is 9 to 11 and not 0 to 11.
        if (IsEmpty(bounds))
            bounds = childBounds;
        else
            bounds.Encapsulate(childBounds);
    }
    return bounds;
}

Bounds MeasureBounds(const Transform& object, const Matrix4& placement, bool includeChildren, Measure measure)
{
    return includeChildren ? TreeBounds(object, placement, measure) : OwnBounds(object, placement, measure);
}

// Each box is in its own object's space. Testing in the other object's space keeps the other box
// aligned with the axes, however either object is turned.
bool HasCornerInside(const Transform& body, const Bounds& bounds, const Transform& other, const Bounds& otherBounds)
{
    return std::ranges::any_of(HelperFunctions::VerticesFromBounds(bounds), [&](const Vector3& corner) {
        return otherBounds.Contains(other.InverseTransformPoint(body.TransformPoint(corner)));
    });
}

/// Whether the ends of the segment are not both on one side of the line.
bool Straddles(const Vector4& segment, const Vector4& line)
{
    // The sign tells on which side of the line a point lies, and 0 means on it. For the line (0,
    // 0, 4, 0) the points (1, -1) and (1, 1) give -4 and 4, whose product of -16 means they
    // straddle it. The product is taken in double so that two tiny values do not underflow to 0
    // and pass as touching.
    const auto side = [&](float x, float y) -> double {
        return (line.z - line.x) * (y - line.y) - (line.w - line.y) * (x - line.x);
    };
    return side(segment.x, segment.y) * side(segment.z, segment.w) <= 0.0;
}
}

Bounds HelperFunctions::GetBounds(const Transform& object, bool collidersOnly, bool includeChild, bool inludeTrigger)
{
    return MeasureBounds(object, object.LocalToWorld(), includeChild, {collidersOnly, inludeTrigger});
}

Bounds HelperFunctions::GetLocalBounds(const Transform& object, bool collidersOnly, bool includeChild, bool inludeTrigger)
{
    // The identity matrix leaves out the object's own position, rotation and scale, while those of
    // its descendants still apply.
    return MeasureBounds(object, Matrix4(1.0f), includeChild, {collidersOnly, inludeTrigger});
}

std::array<Vector3, 8> HelperFunctions::VerticesFromBounds(const Bounds& bounds)
{
    std::array<Vector3, 8> corners = {
        {{1, 1, 1}, {-1, 1, 1}, {1, -1, -1}, {-1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {1, -1, 1}, {-1, -1, 1}}};
    for (Vector3& corner : corners)
        corner = bounds.Center + corner * bounds.Extents;
    return corners;
}

// Both directions are needed: when a small box lies wholly within a large one, just the small one
// has corners inside the other.
bool HelperFunctions::ObjectIntersectObject(const Transform& body1, const Bounds& localBounds1, const Transform& body2,
                                            const Bounds& localBounds2)
{
    return HasCornerInside(body1, localBounds1, body2, localBounds2) || HasCornerInside(body2, localBounds2, body1, localBounds1);
}

bool HelperFunctions::ObjectInsideBoxCollider(const Transform& body, const Bounds& worldBounds, const Bounds& localBounds,
                                              const BoxCollider& collider)
{
    // The overlap of the world boxes is a cheap early exit. The corners then decide: a box is
    // convex, so with all eight inside, the whole body is inside.
    return worldBounds.Intersects(collider.WorldBounds()) &&
           std::ranges::all_of(VerticesFromBounds(localBounds), [&](const Vector3& corner) {
               return collider.LocalBounds().Contains(collider.GetTransform().InverseTransformPoint(body.TransformPoint(corner)));
           });
}

// One test alone treats the other segment as an endless line. (5, -1, 5, 1) straddles the line
// through (0, 0, 1, 0), but not the other way round, so these two do not cross.
bool HelperFunctions::IntersectLine(const Vector4& a, const Vector4& b)
{
    return Straddles(a, b) && Straddles(b, a);
}

Handle<SceneObject> HelperFunctions::Child(const Handle<SceneObject>& origin, std::string_view name)
{
    return origin ? origin->Find(name) : nullptr;
}

Handle<SceneObject> HelperFunctions::FindOrCreate(SceneObject& parent, const std::string& name)
{
    const Handle<SceneObject> found = parent.Find(name);
    return found ? found : SceneObject::Create(name, parent);
}

// The plain name is checked against the whole scene even when a root is given. If "Car" and "Car1"
// are taken, the result is "Car2".
std::string HelperFunctions::GetUniqueName(const std::string& baseName, const Transform* root)
{
    if (!Scene::Instance().FindObject(baseName))
        return baseName;
    for (int number = 1;; ++number)
    {
        std::string name = baseName + std::to_string(number);
        if (root ? !root->Find(name) : !Scene::Instance().FindObject(name))
            return name;
    }
}

bool HelperFunctions::IsSameColliderMaterial(const Handle<Collider>& collider, const Ref<PhysicMaterial>& material)
{
    // A missing collider matches a missing material and nothing else.
    return collider ? collider->Material() == material : !material;
}

// The hue circle has six sectors, each with its own order of the four levels. A hue of 0.5 with
// full saturation and value gives sector 3 and fraction 0, hence p = 0, q = 1, v = 1 and the
// colour (0, 1, 1).
Color HelperFunctions::HSVToRGB(float hue, float saturation, float value)
{
    if (saturation == 0.0f)
        return {value, value, value, 1.0f};

    const int sector = FloorToInt(hue * 6.0f);
    // One sector beyond either end is let through, so a hue of exactly 1, which lands in sector 6,
    // wraps round to red.
    if (sector < -1 || sector > 6)
        return Colors::Black;

    const float fraction = hue * 6.0f - static_cast<float>(sector);
    const float v = Clamp01(value);
    const float p = Clamp01(value * (1.0f - saturation));
    const float q = Clamp01(value * (1.0f - saturation * fraction));
    const float t = Clamp01(value * (1.0f - saturation * (1.0f - fraction)));
    const Color sectors[] = {{v, t, p, 1.0f}, {q, v, p, 1.0f}, {p, v, t, 1.0f},
                             {p, q, v, 1.0f}, {t, p, v, 1.0f}, {v, p, q, 1.0f}};
    // Adding 6 keeps the index from going negative for sector -1, which becomes 5.
    return sectors[(sector + 6) % 6];
}

int HelperFunctions::GetHash(const Vector3& position)
{
    // Unsigned arithmetic makes the products below wrap on overflow, which would be undefined for
    // int. The position (1, 0, 0) gives 10 * 73856093 = 738560930.
    const auto tenths = [](float coordinate) { return static_cast<uint32_t>(ToInt(coordinate * 10.0f)); };
    return static_cast<int>((tenths(position.x) * 73856093u) ^ (tenths(position.y) * 19349663u) ^
                            (tenths(position.z) * 83492791u));
}

int HelperFunctions::GetHash(std::string_view name, const Vector3& position)
{
    return GetHash(position) ^ StableHash(name);
}

// Depends on the current name and position, so the value can change when the object is renamed or
// moved.
int HelperFunctions::GetHash(const SceneObject& object)
{
    return GetHash(object.Name(), object.GetTransform().Position());
}

void HelperFunctions::CopyRectTransformValues(RectTransform& destination, const RectTransform& source)
{
    // The offsets follow from these.
    destination.SetAnchorMax(source.AnchorMax());
    destination.SetAnchorMin(source.AnchorMin());
    destination.SetPivot(source.Pivot());
    destination.SetAnchoredPosition(source.AnchoredPosition());
    destination.SetSizeDelta(source.SizeDelta());
    destination.GetTransform().SetLocalRotation(source.GetTransform().LocalRotation());
    destination.GetTransform().SetLocalScale(source.GetTransform().LocalScale());
}

void HelperFunctions::SetLayerRecursively(Transform& transform, int layer)
{
    transform.GetObject().SetLayerRecursively(layer);
}

// An inactive child gets the flag but is not entered, so inactive objects below it keep theirs.
Routine HelperFunctions::SetActiveForChildsRecursively(Handle<Transform> transform, bool isActive)
{
    // The handle and the child count are read afresh on each pass, since the tree can change
    // during the waits.
    for (int index = 0; transform && index < transform->ChildCount(); ++index)
    {
        Transform& child = transform->Child(index);
        if (child.GetObject().IsActiveSelf())
        {
            Routine descendants = SetActiveForChildsRecursively(&child, isActive);
            co_await descendants;
        }
        else
            child.GetObject().SetActive(isActive);
        co_await Wait::NextFrame();
    }
}

// Adds to `counter` without resetting it, so the caller chooses the starting value.
void HelperFunctions::GetNotActiveForChildsRecursively(const Transform& transform, int64_t& counter)
{
    for (const Transform* child : transform.Children())
    {
        if (child->GetObject().IsActiveSelf())
            GetNotActiveForChildsRecursively(*child, counter);
        else
            ++counter;
    }
}

Routine HelperFunctions::WaitForRealSeconds(float seconds)
{
    // Zero or a negative time ends the routine without waiting for even a frame.
    if (seconds > 0.0f)
        co_await Wait::RealSeconds(seconds);
}
}
