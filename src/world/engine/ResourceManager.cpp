/*
 * Copies templates given by handle or by name, and both ways end in Place. An object that carries
 * a ResourceLink is swapped for the template at the link's path, and is itself copied only when
 * that fails.
 */
#include "world/engine/ResourceManager.h"

#include "core/KestrovLogger.h"
#include "platform/base/Describe.h"
#include "platform/scene/Resources.h"

namespace Autoryn::World
{
namespace
{
// Stands outside the class because, within it, the name Instantiate finds the static members and
// hides the engine's free function.
Handle<SceneObject> Place(const Handle<SceneObject>& original, std::optional<Vector3> position,
                          std::optional<Quaternion> rotation, ParentLink parent)
{
    // One half of a pose without the other is dropped here.
    return position && rotation ? Instantiate(original, *position, *rotation, parent) : Instantiate(original, {parent});
}
}

AUTORYN_DESCRIBE(ResourceLink, Component)
{
    type.Field("Path", &ResourceLink::_path);
}

AUTORYN_DESCRIBE(ResourceLinkWithTypes, ResourceLink)
{
    type.Field("TypesList", &ResourceLinkWithTypes::_typesList);
}

AUTORYN_DESCRIBE(VehicleResourceLink, ResourceLink)
{
    type.Field("VehicleTypes", &VehicleResourceLink::VehicleTypes)
        .Field("Length", &VehicleResourceLink::Length)
        .Field("Width", &VehicleResourceLink::Width)
        .Field("WheelRadius", &VehicleResourceLink::WheelRadius);
}

bool ResourceLinkWithTypes::HasType(std::string_view name) const
{
    return std::ranges::find(_typesList, name) != _typesList.end();
}

Handle<SceneObject> ResourceManager::Instantiate(const Handle<SceneObject>& original, std::optional<Vector3> position,
                                                 std::optional<Quaternion> rotation, ParentLink parent)
{
    // The original is used unchecked, so it must not be none, unlike in GetPrefab.
    if (const auto link = original->GetComponent<ResourceLink>())
    {
        if (Handle<SceneObject> copy = Instantiate(link->Path(), position, rotation, parent))
            return copy;
        Core::KestrovLogger::Warn("Resource manager: invalid prefab path in ResourceLink - " + original->Name(), original.Get());
    }
    // The defaults make the pose whole before Place sees it, so a position given alone still
    // counts for a template without a link.
    return Place(original, position.value_or(Vector3()), rotation.value_or(Quaternion()), parent);
}

Handle<SceneObject> ResourceManager::Instantiate(std::string_view resourceName, std::optional<Vector3> position,
                                                 std::optional<Quaternion> rotation, ParentLink parent)
{
    const Handle<SceneObject> original = Resources::LoadTemplate(resourceName);
    return original ? Place(original, position, rotation, parent) : nullptr;
}

Handle<SceneObject> ResourceManager::GetPrefab(const Handle<SceneObject>& original)
{
    const Handle<ResourceLink> link = original ? original->GetComponent<ResourceLink>() : nullptr;
    // An original without a link is its own template.
    return link ? Resources::LoadTemplate(link->Path()) : original;
}
}
