/*
 * Implements the loading and saving half of EntityContainer over a PersistanceService. Loaded
 * entities are registered in the container, and a full save starts at the player and works through
 * the queue of the shared EntitySaver before committing once. Both paths use the global state of
 * JsonSerializer, so they reset it before they begin.
 */
#include "economy/core/entities/EntityContainer.h"

#include "core/KestrovLogger.h"
#include "economy/core/persistence/EntitySaver.h"
#include "economy/core/persistence/PersistanceService.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/Player.h"
#include "platform/base/Error.h"
#include "platform/base/Global.h"

#include <chrono>

namespace Autoryn::Economy
{
void EntityContainer::SetPersistanceStorage(Ref<IPersistanceStorage> storage)
{
    _persistanceService = MakeRef<PersistanceService>(std::move(storage));
}

Ref<IEntity> EntityContainer::LoadEntity(const std::string& id)
{
    if (!_persistanceService)
        return nullptr;
    // The serializer merges the results of successive reads, so earlier ones are cleared for the
    // messages below to concern this entity alone.
    JsonSerializer::WarnOrFailed() = {};
    const ScopeExit resetResult([] { JsonSerializer::WarnOrFailed() = {}; });

    Ref<IEntity> entity;
    if (_persistanceService->TryLoad(id, entity))
        RegisterModel(entity);
    else if (const SerialResult& result = JsonSerializer::WarnOrFailed(); result.Succeeded() && !result.Warnings.empty())
        KestrovLogger::WarnFormat("Entity {} not loaded, warnings:\n{}", id, result.Messages());
    else
        KestrovLogger::WarnFormat("Entity {} not found, stackTrace:\nEntityContainer::LoadEntity", id);
    return entity;
}

Ref<IEntity> EntityContainer::GetOrLoadEntity(const std::string& id)
{
    if (id.empty())
        Fail("An entity cannot be loaded without an id");
    if (!HasEntity(id))
        LoadEntity(id);
    // LoadEntity has registered what it loaded, so both cases are answered from the container.
    return GetModelById(id);
}

bool EntityContainer::SaveEntity(const Ref<IEntity>& entity)
{
    return _persistanceService && _persistanceService->Save(entity);
}

void EntityContainer::SaveAllEntities()
{
    const auto start = std::chrono::steady_clock::now();
    KestrovLogger::Log("Saving all entities : Start");

    const Ref<Player> player = PlayerManager::Instance().GetPlayer();
    EntitySaver& saver = JsonSerializer::Saver();
    saver.Reset();
    saver.AddEntity(player);
    do
    {
        // An absent player is never queued, so the first HasNext fails. Entities added to the
        // saver while another is being written are reached by later turns.
        if (!saver.HasNext() || !SaveEntity(saver.Current()))
            Fail("The player could not be written, so nothing is saved");
    } while (saver.MoveNext());
    // Until this is set, IsEntitySaved answers false even for entities already written.
    saver.IsFlushed = true;
    _persistanceService->CommitChanges();

    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    KestrovLogger::LogFormat("Saving all entities : Done. {0} milliseconds.", elapsed.count());
}
}
