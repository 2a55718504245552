#pragma once

#include "economy/core/entities/EntityEntry.h"

#include <exception>
#include <map>

namespace Autoryn::Economy
{
class IPersistanceStorage;
class PersistanceService;

/// The registry of entities by id. Views find their model here, and unregistering a model destroys its views.
class EntityContainer
{
public:
    static EntityContainer& Instance();

    /// A new random id: 24 characters of Base64.
    static std::string GetNextId();

    /// Gives the entity an id if it has none. When the id is taken, the entity takes over that entry with its views, no
    /// event is raised, and the answer is false.
    bool RegisterModel(const Ref<IEntity>& entity);

    /// Goes by id: it removes the entry also when a later entity has taken it over.
    void UnregisterModel(const IEntity& entity) { UnregisterModel(entity.Id()); }
    void UnregisterModel(std::string id);

    /// Empties the registry whatever listeners and views throw, and returns what they threw.
    std::vector<std::exception_ptr> SafeUnregisterAllModels();

    /// Destroys the views, last first. The model stays registered.
    void DestroyAllViews(const IEntity& entity);

    bool HasEntity(std::string_view id) const { return _entities.contains(id); }
    std::size_t Count() const { return _entities.size(); }
    Ref<EntityEntry> GetEntityById(std::string_view id) const;

    /// Empty when the id is not registered or the model is not a T.
    template <class T = IEntity>
    Ref<T> GetModelById(std::string_view id) const
    {
        const Ref<EntityEntry> entry = GetEntityById(id);
        return entry ? As<T>(entry->Model) : nullptr;
    }

    template <class T>
    bool TryGetModelById(std::string_view id, Ref<T>& result) const
    {
        result = GetModelById<T>(id);
        return static_cast<bool>(result);
    }

    template <class T>
    WeakRef<T> GetViewById(std::string_view id) const
    {
        const Ref<EntityEntry> entry = GetEntityById(id);
        return entry ? entry->GetView<T>() : nullptr;
    }

    template <class T>
    std::vector<WeakRef<T>> GetViews() const
    {
        std::vector<WeakRef<T>> views;
        for (const auto& [id, entry] : _entities)
            for (WeakRef<T>& view : entry->template GetViews<T>())
                views.push_back(std::move(view));
        return views;
    }

    /// Attaches the pair to the model and returns the model; attaches nothing when the model is not a T.
    template <class T>
    Ref<T> GetAndSetById(std::string_view modelId, WeakRef<IView> view, WeakRef<IEntityPresenter> presenter)
    {
        Ref<T> model = GetModelById<T>(modelId);
        if (model)
            GetEntityById(modelId)->Add(std::move(presenter), std::move(view));
        return model;
    }

    /// Detaches the view with its presenter.
    template <class T>
    void RemoveById(std::string_view modelId, const IView* view)
    {
        if (GetModelById<T>(modelId))
            GetEntityById(modelId)->Remove(view);
    }

    /// The service of the saved game; empty until a storage has been set.
    const Ref<PersistanceService>& GetPersistanceService() const { return _persistanceService; }
    void SetPersistanceStorage(Ref<IPersistanceStorage> storage);

    /// Loads and registers the entity. Empty, with a warning logged, when the saved game has no readable one.
    Ref<IEntity> LoadEntity(const std::string& id);
    Ref<IEntity> GetOrLoadEntity(const std::string& id);
    /// False when there is no service or the entity could not be written.
    bool SaveEntity(const Ref<IEntity>& entity);
    /// Writes the player and commits the storage at once, on the calling thread.
    void SaveAllEntities();

    Event<Ref<IEntity>> Registered;
    Event<Ref<IEntity>> Unregistered;

private:
    std::map<std::string, Ref<EntityEntry>, std::less<>> _entities;
    Ref<PersistanceService> _persistanceService;
};
}
