/*
 * Stores an entity as a class record and a data record, and rebuilds it by looking up the class
 * first and reading the data with it. It also provides the shared service over the built-in
 * resources.
 */
#include "economy/core/persistence/PersistanceService.h"

#include "core/StringHelper.h"
#include "economy/core/entities/IEntity.h"
#include "platform/base/Global.h"

namespace Autoryn::Economy
{
namespace
{
// Gives the service a default constructor, which PersistanceService itself lacks.
struct BuiltInService
{
    PersistanceService Service{MakeRef<ResourcePersistanceStorage>()};
};

Global<BuiltInService> builtIn;
}

bool PersistanceService::Save(const Ref<IEntity>& entity)
{
    // Serialized before anything is written, so a failure leaves both earlier records in place.
    Json record;
    if (!JsonSerializer::TrySerialize(entity, record))
        return false;
    _storage->WriteFsData(entity->Id() + TypeKey(), TypeOf(*entity)->FullName, false);
    _storage->WriteFsData(entity->Id() + JsonKey(), std::move(record), false);
    return true;
}

Ref<IEntity> PersistanceService::Load(const std::string& entityId) const
{
    Ref<IEntity> entity;
    JsonSerializer::TryDeserialize(LoadRawFsDataByEntityId(entityId), ValueTypeOf<Ref<IEntity>>(), &entity,
                                   LoadEntityType(entityId));
    return entity;
}

bool PersistanceService::TryLoad(const std::string& entityId, Ref<IEntity>& entity) const
{
    // Only the class record decides whether the entity exists. Unlike the TryLoad for plain
    // values, this one overwrites `entity` with null when there is nothing to load.
    entity = _storage->HasString(entityId + TypeKey()) ? Load(entityId) : nullptr;
    return static_cast<bool>(entity);
}

const TypeInfo* PersistanceService::LoadEntityType(const std::string& entityId) const
{
    return TypeInfo::Find(Core::StringHelper::RemoveAssemblyInfo(Load<std::string>(entityId + TypeKey())));
}

PersistanceService& ResourcePersistanceService()
{
    return builtIn->Service;
}
}
