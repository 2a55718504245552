/*
 * Runs the persistence service and the entity registry against a storage kept in memory, which
 * tests can alter between a save and a load. The storage logs existence checks and reads
 * separately, so a test can also show that a record was never touched.
 */
#include "core/StringHelper.h"
#include "economy/city/CityState.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/PersistanceService.h"
#include "economy/player/PlayerDataInfo.h"

#include <gtest/gtest.h>

namespace Autoryn::Economy
{
namespace
{
/// Records in memory, noting every key that is asked for.
struct SpyStorage final : IPersistanceStorage
{
    bool HasString(std::string_view key) override
    {
        Asked.emplace_back(key);
        return Records.Has(key);
    }
    Json ReadFsData(std::string_view key) override
    {
        Read.emplace_back(key);
        return Records[key];
    }
    void WriteFsData(std::string_view key, Json value, bool) override { Records.Set(key, std::move(value)); }
    bool SaveRawFsData(const Json&) override { return false; }
    void DeleteAll() override { Records = Json::MakeObject(); }
    void SaveAll() override {}

    Json Records = Json::MakeObject();
    std::vector<std::string> Asked;
    std::vector<std::string> Read;
};

TEST(PersistanceService, AnEntityWithoutItsTypeRecordIsNotReadAtAll)
{
    const auto storage = MakeRef<SpyStorage>();
    PersistanceService service(storage);
    const auto info = MakeRef<PlayerDataInfo>();
    info->SetId("info");
    ASSERT_TRUE(service.Save(info));
    // The type is stored beside the entity under its id plus "_Type", as the full class name.
    EXPECT_EQ(storage->Records["info_Type"].AsString(), "Autoryn.Economy.Existing.PlayerDataInfo");

    Ref<IEntity> loaded;
    EXPECT_TRUE(service.TryLoad("info", loaded));
    EXPECT_TRUE(Is<PlayerDataInfo>(loaded.Get()));

    storage->Records.Remove("info_Type");
    // The successful load above has left its reads in the log, so they are cleared to make the
    // last check speak for the second load alone.
    storage->Read.clear();
    EXPECT_FALSE(service.TryLoad("info", loaded));
    // The reference still held the entity from the first load, so this shows that a failed load
    // empties it.
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(storage->Read.empty());
}

TEST(PersistanceService, OnlyTheTypeTagLosesItsAssemblyQualifiers)
{
    using Core::StringHelper::RemoveAssemblyInfo;
    EXPECT_EQ(RemoveAssemblyInfo("List`1[[Item, Assembly-Game, Version=1.0]]"), "List`1[[Item]]");
    EXPECT_EQ(RemoveAssemblyInfo("Item, Assembly-Game"), "Item");
    EXPECT_EQ(RemoveAssemblyInfo("Item"), "Item");

    const auto storage = MakeRef<SpyStorage>();
    PersistanceService service(storage);
    // The id itself looks like an assembly qualifier, so shortening it like a type name would lose
    // the match.
    const std::string id = "info, Assembly-Game]";
    const auto info = MakeRef<PlayerDataInfo>();
    info->SetId(id);
    ASSERT_TRUE(service.Save(info));
    // Replaces the saved type with a qualified one, which must be shortened before the class can
    // be found.
    storage->Records.Set(id + "_Type", Json("Autoryn.Economy.Existing.PlayerDataInfo, Assembly-Game"));

    Ref<IEntity> loaded;
    ASSERT_TRUE(service.TryLoad(id, loaded));
    EXPECT_EQ(loaded->Id(), id);
}

TEST(PersistanceService, ARecordThatReadsAsNoObjectIsNotLoaded)
{
    const auto storage = MakeRef<SpyStorage>();
    PersistanceService service(storage);
    // City states are made anew at each start, so the serializer drops any that it reads.
    storage->WriteFsData("state", Json::MakeObject(), false);
    storage->WriteFsData("null", Json(), false);
    // Covers an object that yields no entity, a stored null and a key with no record.
    for (const char* key : {"state", "null", "absent"})
    {
        Ref<CityState> state;
        EXPECT_FALSE(service.TryLoad(key, state)) << key;
    }

    int number = 5;
    EXPECT_FALSE(service.TryLoad("absent", number));
    // A failed load leaves a plain value as it was.
    EXPECT_EQ(number, 5);
}

TEST(PersistanceService, TheRegistryAsksTheStorageOnlyForWhatItLacks)
{
    EntityContainer registry;
    // With no storage set, loading reports failure.
    EXPECT_FALSE(registry.LoadEntity("info"));

    const auto storage = MakeRef<SpyStorage>();
    registry.SetPersistanceStorage(storage);
    const auto info = MakeRef<PlayerDataInfo>();
    info->SetId("info");
    registry.RegisterModel(info);
    EXPECT_TRUE(registry.GetOrLoadEntity("info") == info);
    // The registered entity is returned itself, without even an existence check.
    EXPECT_TRUE(storage->Asked.empty());
}
}
}
