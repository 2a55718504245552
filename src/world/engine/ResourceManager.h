#pragma once

#include "platform/scene/Transform.h"
#include "world/vehicles/VehicleType.h"

namespace Autoryn::World
{
/// On a light stand-in template, names the real one, which is loaded only when a copy is wanted.
class ResourceLink : public Component
{
public:
    AUTORYN_REFLECTED(ResourceLink);

    const std::string& Path() const { return _path; }
    void SetPath(std::string path) { _path = std::move(path); }

private:
    std::string _path;
};

/// Also lists the types that the real template serves.
class ResourceLinkWithTypes final : public ResourceLink
{
public:
    AUTORYN_REFLECTED(ResourceLinkWithTypes);

    bool HasType(std::string_view name) const;

private:
    std::vector<std::string> _typesList;
};

/// Also tells what traffic and parking places need to know to choose a vehicle.
class VehicleResourceLink final : public ResourceLink
{
public:
    AUTORYN_REFLECTED(VehicleResourceLink);

    std::vector<VehicleTypeEnum> VehicleTypes;
    float Length = 0.0f; // Metres
    float Width = 0.0f;
    float WheelRadius = 0.0f;
};

/// Makes the game's copies of templates, following their resource links. A pose counts only when it is whole. Without
/// one, the copy of a linked template keeps that template's local pose, and any other stands at the world's origin.
class ResourceManager
{
public:
    static Handle<SceneObject> Instantiate(const Handle<SceneObject>& original, std::optional<Vector3> position = {},
                                           std::optional<Quaternion> rotation = {}, ParentLink parent = {});
    /// None when there is no such template.
    static Handle<SceneObject> Instantiate(std::string_view resourceName, std::optional<Vector3> position = {},
                                           std::optional<Quaternion> rotation = {}, ParentLink parent = {});
    /// The component on the copy's root, or none.
    template <class T>
    static Handle<T> Instantiate(const Handle<SceneObject>& original, std::optional<Vector3> position = {},
                                 std::optional<Quaternion> rotation = {}, ParentLink parent = {})
    {
        return Instantiate(original, position, rotation, parent)->template GetComponent<T>();
    }

    /// The template that a copy would be made from; none when its link is broken.
    static Handle<SceneObject> GetPrefab(const Handle<SceneObject>& original);
};
}
