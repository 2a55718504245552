#pragma once

#include "economy/core/entities/IEntity.h"

#include <deque>
#include <set>

namespace Autoryn::Economy
{
/// The entities of one save: each is queued once, and counts as saved when the save has been flushed.
class EntitySaver
{
public:
    EntitySaver() = default;
    explicit EntitySaver(const Ref<IEntity>& entity) { AddEntity(entity); }

    /// Ignores none, an entity without an id, and one that was added before.
    void AddEntity(const Ref<IEntity>& entity);
    Ref<IEntity> Current() const { return HasNext() ? _entities.front() : nullptr; }
    bool HasNext() const { return !_entities.empty(); }
    /// Drops the current entity and answers whether any remain.
    bool MoveNext();

    bool IsEntitySaved(const std::string& id) const { return IsFlushed && _saved.contains(id); }
    bool IsEntitySaved(const IEntity& entity) const { return IsEntitySaved(entity.Id()); }
    void RemoveEntityFromSaved(const std::string& id);
    void Reset() { *this = EntitySaver(); }

    bool IsFlushed = false;

private:
    std::set<std::string> _saved;
    std::deque<Ref<IEntity>> _entities;
};
}
