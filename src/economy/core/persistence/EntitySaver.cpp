/*
 * Keeps the queue of a running save and the ids it has seen, so that an entity reached twice is
 * written once.
 */
#include "economy/core/persistence/EntitySaver.h"

namespace Autoryn::Economy
{
void EntitySaver::AddEntity(const Ref<IEntity>& entity)
{
    if (entity && !entity->Id().empty() && _saved.insert(entity->Id()).second)
        _entities.push_back(entity);
}

bool EntitySaver::MoveNext()
{
    if (HasNext())
        _entities.pop_front();
    return HasNext();
}

void EntitySaver::RemoveEntityFromSaved(const std::string& id)
{
    // Ignored during a save, where forgetting an id would let the same entity be queued again.
    if (IsFlushed)
        _saved.erase(id);
}
}
