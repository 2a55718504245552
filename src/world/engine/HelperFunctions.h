#pragma once

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Transform.h"
#include <array>

namespace Autoryn
{
class BoxCollider;
class Collider;
class PhysicMaterial;
class RectTransform;
}

namespace Autoryn::World
{
namespace HelperFunctions
{
/// Guards developer shortcuts that no option can switch on. For the developer panel and keys see DeveloperOptions::IsEnabled.
constexpr bool IsDebugMode()
{
    return false;
}

/// The world box of the renderers, or else the colliders, inactive ones too. With nothing to measure it is an empty box at the
/// object's position.
Bounds GetBounds(const Transform& object, bool collidersOnly, bool includeChild, bool inludeTrigger);
/// The same box as if the object stood unturned and unscaled at the origin. Nothing is moved, so it also works on a template.
Bounds GetLocalBounds(const Transform& object, bool collidersOnly, bool includeChild, bool inludeTrigger);

/// In the order +++, -++, +--, ---, ++-, -+-, +-+, --+.
std::array<Vector3, 8> VerticesFromBounds(const Bounds& bounds);
/// Whether a corner of either box lies inside the other.
bool ObjectIntersectObject(const Transform& body1, const Bounds& localBounds1, const Transform& body2,
                           const Bounds& localBounds2);
bool ObjectInsideBoxCollider(const Transform& body, const Bounds& worldBounds, const Bounds& localBounds,
                             const BoxCollider& collider);
/// Each segment is (x1, y1, x2, y2). Touching and collinear segments count as crossing.
bool IntersectLine(const Vector4& a, const Vector4& b);

Handle<SceneObject> Child(const Handle<SceneObject>& origin, std::string_view name);
Handle<SceneObject> FindOrCreate(SceneObject& parent, const std::string& name);
/// `root` may be null; the numbered candidates are then looked for in the whole scene.
std::string GetUniqueName(const std::string& baseName, const Transform* root);

template <class T>
Handle<T> GetOrCreateComponent(SceneObject& object)
{
    return object.GetOrAddComponent<T>();
}

/// Appends the first T of the parent and of each descendant.
template <class T>
void GetComponentsInChilds(const Transform& parent, std::vector<Handle<T>>& found)
{
    if (Handle<T> own = parent.GetComponent<T>())
        found.push_back(std::move(own));
    for (const Transform* child : parent.Children())
        GetComponentsInChilds(*child, found);
}

bool IsSameColliderMaterial(const Handle<Collider>& collider, const Ref<PhysicMaterial>& material);
/// All three from 0 to 1.
Color HSVToRGB(float hue, float saturation, float value);

// Positions count in whole tenths.
int GetHash(const Vector3& position);
int GetHash(std::string_view name, const Vector3& position);
int GetHash(const SceneObject& object);

void CopyRectTransformValues(RectTransform& destination, const RectTransform& source);
void SetLayerRecursively(Transform& transform, int layer);
/// Reaches one child a frame. It enters the active children, and sets the flag only of the inactive ones.
Routine SetActiveForChildsRecursively(Handle<Transform> transform, bool isActive);
/// Counts the objects that the routine above would set.
void GetNotActiveForChildsRecursively(const Transform& transform, int64_t& counter);
Routine WaitForRealSeconds(float seconds);
}
}
