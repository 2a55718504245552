/*
 * Takes an entity and its owned children through registration, and guards its initialization hooks
 * with a flag. Children are collected afresh for each pass.
 */
#include "economy/core/entities/AbstractEntity.h"

#include "economy/core/entities/EntityContainer.h"

namespace Autoryn::Economy
{
void EntityList::Initialize() const
{
    for (const auto& entity : _entities)
        entity->Initialize();
}

void EntityList::Uninitialize() const
{
    for (const auto& entity : _entities)
        entity->Uninitialize();
}

void AbstractEntity::Register(EntityContainer& container)
{
    const Ref<IEntity> self(this);
    // Comes first because it assigns a missing id, so listeners of the event below can look the
    // entity up.
    container.RegisterModel(self);
    Registered.Raise(self);
    for (const auto& child : Children())
        child->Register(container);
}

void AbstractEntity::Unregister(EntityContainer& container)
{
    const Ref<IEntity> self(this); // The registry may be the only holder
    for (const auto& child : Children())
        child->Unregister(container);
    container.UnregisterModel(*this);
    Unregistered.Raise(self);
}

bool AbstractEntity::Initialize()
{
    // The flag changes before the hook runs, so a nested call returns false instead of repeating
    // it.
    if (std::exchange(_initialized, true))
        return false;
    OnInitialize();
    return true;
}

bool AbstractEntity::Uninitialize()
{
    if (!std::exchange(_initialized, false))
        return false;
    // Dropped first, so events raised during OnUninitialize no longer reach these handlers.
    _connections.Clear();
    OnUninitialize();
    return true;
}

EntityList AbstractEntity::Children() const
{
    EntityList children;
    CollectChildren(children);
    return children;
}
}
