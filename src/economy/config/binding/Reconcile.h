#pragma once

#include "economy/config/Cells.h"
#include "economy/config/Config.h"
#include "economy/core/entities/EntityContainer.h"

// Makes lists of entities agree with tables. An entity that a row still matches keeps its identity and its progress.
namespace Autoryn::Economy
{
/// The first row whose cell has the value, or null.
template <class Row, class Cell, class Value>
const Row* FindRow(const std::vector<Row>& rows, Cell cell, const Value& value)
{
    const auto row = std::ranges::find(rows, value, cell);
    return row == rows.end() ? nullptr : &*row;
}

/// The same, but a row of empty cells in place of null.
template <class Row, class Cell, class Value>
const Row& RowOrEmpty(const std::vector<Row>& rows, Cell cell, const Value& value)
{
    static const Row empty;
    const Row* row = FindRow(rows, cell, value);
    return row ? *row : empty;
}

template <class Row, class Predicate>
std::vector<const Row*> RowsWhere(const std::vector<Row>& rows, Predicate predicate)
{
    std::vector<const Row*> found;
    for (const Row& row : rows)
        if (predicate(row))
            found.push_back(&row);
    return found;
}

inline void Retire(const Ref<IEntity>& entity)
{
    if (!entity)
        return;
    entity->Uninitialize();
    entity->Unregister(EntityContainer::Instance());
}

/// Retires the entities that no row matches, then registers and appends one for each row that nothing matches.
template <class T, class Rows, class Matches, class Create>
void UpdateList(std::vector<Ref<T>>& entities, const Rows& rows, Matches matches, Create create)
{
    for (const Ref<T>& entity : std::exchange(entities, {}))
    {
        if (entity && std::ranges::any_of(rows, [&](const auto& row) { return matches(*entity, row); }))
            entities.push_back(entity);
        else
            Retire(entity);
    }
    for (const auto& row : rows)
        if (std::ranges::none_of(entities, [&](const Ref<T>& entity) { return matches(*entity, row); }))
        {
            const Ref<T> created = create(row);
            created->Register(EntityContainer::Instance());
            entities.push_back(created);
        }
}

/// Refills the list in table order from the registry, creating and registering what is not there. Rows without an id are
/// skipped. Returns the entities that are no longer listed, for the caller to retire.
template <class T, class Row, class Create>
std::vector<Ref<T>> Relist(std::vector<Ref<T>>& entities, const std::vector<Row>& rows, std::string Row::*id, Create create)
{
    EntityContainer& container = EntityContainer::Instance();
    std::vector<Ref<T>> unlisted = std::exchange(entities, {});
    for (const Row& row : rows)
    {
        if ((row.*id).empty())
            continue;
        Ref<T> entity = container.GetModelById<T>(row.*id);
        if (!entity)
        {
            entity = std::invoke(create, row);
            entity->Register(container);
        }
        entities.push_back(entity);
        std::erase(unlisted, entity);
    }
    return unlisted;
}

template <class T>
void ApplyToAll(std::vector<Ref<T>> entities, IConfig& config)
{
    for (const Ref<T>& entity : entities)
        entity->ApplyConfig(config);
}
}
