/*
 * Keeps the registry that links each entity id to its model and views. Unregistering raises the
 * event while the entry can still be found, then destroys the views, and erases the entry last.
 * Listeners and views may call back into the registry, so the methods work on held entries and
 * copies.
 */
#include "economy/core/entities/EntityContainer.h"

#include "platform/base/Global.h"
#include "platform/base/Guid.h"

#include <ranges>

namespace Autoryn::Economy
{
namespace
{
Global<EntityContainer> instance;

// Destroying a view re-enters the registry and may take other views with it.
void DestroyViews(std::ranges::range auto&& views)
{
    // The links are weak, so a view already freed along with an earlier one is skipped.
    for (const WeakRef<IView>& link : views)
        if (const Ref<IView> view = link.Lock())
            view->DestroyView(false);
}
}

EntityContainer& EntityContainer::Instance()
{
    return *instance;
}

std::string EntityContainer::GetNextId()
{
    return Guid::New().ToBase64();
}

bool EntityContainer::RegisterModel(const Ref<IEntity>& entity)
{
    if (entity->Id().empty())
        entity->SetId(GetNextId());

    if (const Ref<EntityEntry> entry = GetEntityById(entity->Id()))
    {
        entry->Model = entity;
        return false;
    }
    _entities.emplace(entity->Id(), MakeRef<EntityEntry>(entity));
    Registered.Raise(entity);
    return true;
}

// The id is taken by value, so it stays valid for the final erase whatever callbacks do to the
// entity.
void EntityContainer::UnregisterModel(std::string id)
{
    const Ref<EntityEntry> entry = GetEntityById(id);
    if (!entry)
        return;
    Unregistered.Raise(entry->Model);
    DestroyViews(entry->GetViews());
    // Erasing by key does nothing if a callback has already removed the entry, whereas a stored
    // iterator would be invalid.
    _entities.erase(id);
}

std::vector<std::exception_ptr> EntityContainer::SafeUnregisterAllModels()
{
    std::vector<std::exception_ptr> failures;
    // The loop erases from `_entities`, so it walks a copy, which also keeps the entries alive.
    const auto snapshot = _entities;
    for (const auto& [id, entry] : snapshot)
    {
        try
        {
            UnregisterModel(id);
        }
        catch (...)
        {
            failures.push_back(std::current_exception());
            // The exception left UnregisterModel before its own erase, so the entry is removed
            // here.
            _entities.erase(id);
        }
    }
    return failures;
}

void EntityContainer::DestroyAllViews(const IEntity& entity)
{
    const std::string id = entity.Id();
    const Ref<EntityEntry> entry = GetEntityById(id);
    if (!entry)
        return;
    const auto views = entry->GetViews();
    DestroyViews(views | std::views::reverse);
    *entry = EntityEntry(entry->Model);
}

Ref<EntityEntry> EntityContainer::GetEntityById(std::string_view id) const
{
    const auto found = _entities.find(id);
    return found == _entities.end() ? nullptr : found->second;
}
}
