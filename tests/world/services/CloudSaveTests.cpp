/*
 * Plays one user's game on several pretend devices that share a single object store, and checks
 * what loading, applying and uploading a cloud save do to the local game and the stored copy. A
 * device is a data folder named after it, so starting on the same name again reopens its game,
 * while the store lasts as long as the test. The usual path is to start on a device, load to learn
 * what the cloud holds, save, and wait for the transfers. That wait must precede any direct look
 * at the store's objects, which its server thread also uses.
 */
#include "economy/core/Ports.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/persistence/PersistanceService.h"
#include "economy/core/persistence/PrefsPersistanceStorage.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/items/ItemStorage.h"
#include "economy/support/TinyConfig.h"
#include "platform/base/Global.h"
#include "platform/io/Compression.h"
#include "platform/io/DeviceInfo.h"
#include "platform/io/Preferences.h"
#include "platform/scene/FrameLoop.h"
#include "platform/services/S3ObjectStore.h"
#include "platform/services/Services.h"
#include "platform/support/LoopbackServer.h"
#include "support/ExpectedErrors.h"
#include "world/engine/services/AmazonMobileAnalytics.h"
#include "world/services/SigningStore.h"

#include <gmock/gmock.h>

namespace Autoryn::World
{
namespace
{
using namespace Economy;
using Testing::SigningStore;

// The copy that belongs to StartOn's default user "G:1 2": the colon has become a hyphen, and the
// space stays because the store files objects under the decoded request path.
constexpr char ObjectPath[] = "/qv7k/saves/G-1 2.save";

class CloudSaveTest : public TinyConfigTest
{
protected:
    // Runs before the members are destroyed, so the player is gone while the store and the device
    // folders still exist.
    ~CloudSaveTest() override { PlayerManager::Destroy(); }

    /// Starts the game on one of several devices, each with a data folder of its own.
    void StartOn(const std::string& device, const char* user = "G:1 2", const char* secret = SigningStore::SecretAccessKey)
    {
        // Ends the previous device's game first, then lets its queued main-thread work run out
        // before the globals are reset, so that nothing left over lands in the new game.
        PlayerManager::Destroy();
        MainThread::RunUntilIdle();
        ResetGlobals();
        _content.Attach();
        // Has to come before services.json is written below, since that file goes into the new
        // device's folder.
        DataFolder::Set(_devices.Path() / device);
        const Json store = Json::MakeObject({{"Endpoint", _store.Endpoint() + "/"},
                                             {"Region", "test-1"},
                                             {"AccessKeyId", SigningStore::AccessKeyId},
                                             {"SecretAccessKey", secret}});
        WriteFileAtomically(DataFolder::Path() / "services.json",
                            Json::MakeObject({{"UserId", user}, {"CloudStore", store}}).Dump());
        // Travels with each upload as x-amz-meta-device-id. A load that finds another device's id
        // there reports AnotherDevice, one that finds this id reports Success.
        DeviceInfo::Current().UniqueId = device;
        PlayerMetaInfo::Initialize();
        EntityContainer::Instance().SetPersistanceStorage(MakeRef<PrefsPersistanceStorage>());
        PlayerManager::LoadSettings();
        Cloud().Init();
        // The result is dropped: the call is made so that the player is in place before a test's
        // first step.
        CurrentPlayer();
    }

    static AmazonMobileAnalytics& Cloud() { return AmazonMobileAnalytics::Instance(); }

    // Pumps until the stream has delivered, then returns the latest value. If nothing arrives in
    // time, the expectation fails and value() throws, so a test never goes on with an invented
    // result.
    template <class T>
    static T Await(const Stream<T>& stream)
    {
        std::optional<T> result;
        const Connection subscription = stream.Subscribe([&](const T& value) { result = value; });
        EXPECT_TRUE(Testing::PumpUntil([&] { return result.has_value(); }));
        return result.value();
    }

    static AmazonMobileAnalytics::SaveResult Load() { return Await(Cloud().AuthenticateAndLoad()); }

    // Writes the records, commits them and runs the main-thread work that the commit queues. It
    // does not wait for the upload; FinishTransfers does. A failed ASSERT leaves this helper only,
    // and the calling test goes on.
    static void Save()
    {
        ASSERT_TRUE(PlayerManager::WriteSaveRecords());
        EntityContainer::Instance().GetPersistanceService()->CommitChanges();
        MainThread::RunUntilIdle();
    }

    // The main thread runs before the check on each turn, because an upload may still be queued
    // there; asking Http first could find it idle before the request has even begun.
    static void FinishTransfers()
    {
        EXPECT_TRUE(Testing::PumpUntil([] {
            MainThread::RunUntilIdle();
            return !Http::IsBusy();
        }));
    }

    /// Leaves a good copy from the phone in the store, and returns its player's id.
    std::string UploadFromPhone()
    {
        // The load comes before the save, and NoDataExists confirms that the store was reached and
        // held nothing, so the copy left behind is the phone's own.
        StartOn("phone");
        EXPECT_EQ(Load().LoadResult, CloudLoadResult::NoDataExists);
        Save();
        FinishTransfers();
        return CurrentPlayer().UserId();
    }

    // Unpacks the stored copy, lets the test change its records and packs it again. The store
    // holds raw bytes while the storage helpers work on Base64, hence the conversion on both
    // sides. The upload's headers stay as they were, so a version stated in the metadata has to be
    // changed separately. Without a stored copy, at() throws.
    void EditCloudCopy(FunctionRef<void(Json&)> edit)
    {
        Json records;
        PrefsPersistanceStorage::TryGetRawSavedFsData(ToBase64(_store.Objects.at(ObjectPath).Body), "test", records);
        edit(records);
        _store.Objects[ObjectPath].Body = FromBase64(PrefsPersistanceStorage::Zip(records.Dump()));
    }

    TemporaryFolder _devices;
    SigningStore _store;
};

TEST_F(CloudSaveTest, AGameMovesFromOneDeviceToAnother)
{
    const std::string playerId = UploadFromPhone();
    const SigningStore::Entry& entry = _store.Objects.at(ObjectPath);
    // The upload is the same packed text as the local slot, only decoded from Base64.
    EXPECT_EQ(ToBase64(entry.Body), Preferences::Instance().GetString("Slot1"));
    EXPECT_EQ(entry.Headers.at("x-amz-meta-device-id"), "phone");
    EXPECT_EQ(entry.Headers.at("x-amz-meta-save-version"), "6");
    EXPECT_EQ(entry.Headers.at("x-amz-meta-player-id"), playerId);
    EXPECT_FALSE(entry.Headers.contains("x-amz-acl"));
    // The phone finds its own device id on the copy, so this is Success and not AnotherDevice.
    EXPECT_EQ(Load().LoadResult, CloudLoadResult::Success);

    StartOn("tablet");
    // Gives the tablet a game of its own, so that the applied copy has a different player to
    // replace.
    Save();
    ASSERT_NE(CurrentPlayer().UserId(), playerId);
    const auto result = Load();
    EXPECT_EQ(result.LoadResult, CloudLoadResult::AnotherDevice);
    EXPECT_EQ(result.Data.MetaInfo.MetaInfoType, PlayerMetaInfoType::Cloud);
    EXPECT_EQ(result.Data.MetaInfo.PlayerUniqueId, playerId);
    EXPECT_EQ(Cloud().ApplySave(result.Data.RawSaveData), CloudLoadResult::Success);
    EXPECT_EQ(CurrentPlayer().UserId(), playerId);

    // Saves the applied game and restarts from the tablet's folder, to show that it was kept on
    // disk. The upload now bears the tablet's id, which is why the last load reports Success.
    Save();
    FinishTransfers();
    StartOn("tablet");
    EXPECT_EQ(CurrentPlayer().UserId(), playerId);
    EXPECT_EQ(Load().LoadResult, CloudLoadResult::Success);
}

TEST_F(CloudSaveTest, ACountBelowZeroInAnAppliedCopyReadsAsNone)
{
    StartOn("phone");
    EXPECT_EQ(Load().LoadResult, CloudLoadResult::NoDataExists);
    // The amounts 234 and 235 serve as markers: the edit below finds the two records by these
    // values, without knowing where in the save they lie.
    CurrentPlayer().Inventory()->Add(ItemType::Crystal, 234);
    CurrentPlayer().AddAward(MakeRef<ItemsAward>(AwardType::DailyAward, ItemType::Money, 235));
    Save();
    FinishTransfers();
    EditCloudCopy([](Json& records) {
        // A std::function, as the lambda has to call itself by name. It walks objects and arrays
        // to any depth and flips a matching "1" member: 234 becomes -234, which no longer matches
        // and so is not flipped back.
        const std::function<void(Json&)> negate = [&](Json& value) {
            if (const Json* count = value.IsObject() ? value.Find("1") : nullptr;
                count && count->IsNumber() && (count->AsLong() == 234 || count->AsLong() == 235))
                value.Set("1", -count->AsLong());
            if (value.IsObject())
                for (JsonMember& member : value.Members())
                    negate(member.Value);
            else if (value.IsArray())
                for (Json& item : value.Items())
                    negate(item);
        };
        negate(*records.Find("Player_Json"));
    });

    StartOn("tablet");
    Save();
    const auto result = Load();
    ASSERT_EQ(result.LoadResult, CloudLoadResult::AnotherDevice);
    // Collects what is logged from here on. Applying still succeeds: -234 is read as 0 and the
    // original number is named in an error.
    const Testing::ExpectedErrors errors;
    EXPECT_EQ(Cloud().ApplySave(result.Data.RawSaveData), CloudLoadResult::Success);
    EXPECT_EQ(CurrentPlayer().Inventory()->CountOf(ItemType::Crystal), 0);
    const auto award = As<ItemsAward>(CurrentPlayer().Awards().at(0));
    ASSERT_TRUE(award);
    EXPECT_EQ(award->AwardItems().at(0)->Quantity(), 0);
    EXPECT_TRUE(errors.Contains("The save holds -234 of Crystal"));
    EXPECT_TRUE(errors.Contains("The save holds -235 of Money"));
}

TEST_F(CloudSaveTest, AStoreReachedWithoutTlsIsWarnedOfOnceWithoutItsSecret)
{
    const Testing::ExpectedErrors errors;
    StartOn("phone");
    Load();
    Save();
    FinishTransfers();
    // The load and the upload both reach the store, yet one warning is expected. The ASSERT also
    // guards the index below.
    ASSERT_EQ(errors.Warnings.size(), 1u) << testing::PrintToString(errors.Warnings);
    EXPECT_THAT(errors.Warnings[0], testing::HasSubstr(_store.Endpoint() + "/ is reached over plain HTTP"));
    EXPECT_FALSE(errors.Contains(SigningStore::SecretAccessKey));
}

TEST_F(CloudSaveTest, ASaveUnderWayWhenACopyIsAppliedNeitherLandsNorUploads)
{
    const std::string playerId = UploadFromPhone();
    const std::string phoneCopy = _store.Objects.at(ObjectPath).Body;
    StartOn("tablet");
    Save();
    const std::string tabletSlot = Preferences::Instance().GetString("Slot1");
    const auto result = Load();
    ASSERT_EQ(result.LoadResult, CloudLoadResult::AnotherDevice);

    // The tablet's game has been encoded, and its write and upload are waiting for the main thread.
    ASSERT_TRUE(PlayerManager::WriteSaveRecords());
    Workers::Post([service = EntityContainer::Instance().GetPersistanceService()] { service->CommitChanges(); });
    // Waits for the encoding but does not run the main thread, so the apply below falls between
    // the encoding of the old game and its write.
    Workers::WaitUntilIdle();
    EXPECT_EQ(Cloud().ApplySave(result.Data.RawSaveData), CloudLoadResult::Success);
    FinishTransfers();
    EXPECT_EQ(_store.Objects.at(ObjectPath).Body, phoneCopy);
    // The slot still holds the tablet's earlier save: the pending write was dropped, and applying
    // a copy does not write the slot by itself. The next Save does, as the restart below shows.
    EXPECT_EQ(Preferences::Instance().GetString("Slot1"), tabletSlot);

    Save();
    FinishTransfers();
    StartOn("tablet");
    EXPECT_EQ(CurrentPlayer().UserId(), playerId);
}

TEST_F(CloudSaveTest, TheLastOfSeveralQuickSavesIsTheOneThatStays)
{
    UploadFromPhone();
    // The three saves are requested without waiting in between, so a slow earlier upload must not
    // overwrite a later one.
    for (const char* text : {"first", "second", "third"})
        Cloud().SavePlayer(ToBase64(text));
    FinishTransfers();
    EXPECT_EQ(_store.Objects.at(ObjectPath).Body, "third");
}

TEST_F(CloudSaveTest, AFailedSignInTurnsTheCloudOff)
{
    // An empty user id is what makes the sign-in fail here.
    StartOn("phone", "");
    EXPECT_EQ(Load().LoadResult, CloudLoadResult::NotAuthenticated);
    // The default "absent" tells a missing key from an empty one: the entry has to exist and be
    // empty.
    EXPECT_EQ(Preferences::Instance().GetString("SavePlayer", "absent"), "");
    // News of a connection must not turn uploads back on after the failed sign-in.
    Cloud().SetHasInternetConnection(true);
    Save();
    FinishTransfers();
    EXPECT_TRUE(_store.Objects.empty());
}

TEST_F(CloudSaveTest, AFailedReadNeverLeadsToAnUploadOverTheGoodCopy)
{
    UploadFromPhone();
    const std::string good = _store.Objects.at(ObjectPath).Body;
    const Testing::ExpectedErrors errors;
    for (const auto fault : {SigningStore::Fault::Cut, SigningStore::Fault::Portal, SigningStore::Fault::ServerError})
    {
        // The fault affects reads only. The store would still accept an upload, so an unchanged
        // body shows that none was sent.
        _store.ReadFault = fault;
        StartOn("tablet");
        Cloud().SetHasInternetConnection(true);
        // The portal's page arrives whole and with a success status, so it counts as a save that
        // cannot be read. A cut body and a server error count as nothing loaded.
        EXPECT_EQ(Load().LoadResult,
                  fault == SigningStore::Fault::Portal ? CloudLoadResult::SaveCorrupted : CloudLoadResult::DataNotLoaded);
        Save();
        FinishTransfers();
        EXPECT_EQ(_store.Objects.at(ObjectPath).Body, good);
    }

    // ReadFault is still ServerError from the last turn, but the store checks the signature before
    // it looks at the fault, so the answer is 403 and not 500.
    StartOn("tablet", "G:1 2", "wrong-secret");
    EXPECT_EQ(Load().LoadResult, CloudLoadResult::DataNotLoaded);
    EXPECT_TRUE(errors.Contains("403 SignatureDoesNotMatch"));
    EXPECT_FALSE(errors.Contains("wrong-secret"));
}

TEST_F(CloudSaveTest, ARefusedKeyIsSaidOnScreenOnceASession)
{
    UploadFromPhone();
    const Testing::ExpectedErrors errors;
    StartOn("tablet", "G:1 2", "wrong-secret");
    // Two refused reads must leave one warning in the queue, so the second pop below comes back
    // empty.
    for (int read = 0; read < 2; ++read)
        EXPECT_EQ(Load().LoadResult, CloudLoadResult::DataNotLoaded);
    GameEventQueue& events = GameEventSystem::Instance().EventQueue();
    const Ref<WarningMessageEvent> warning = events.PopEvent<WarningMessageEvent>();
    ASSERT_TRUE(warning);
    EXPECT_THAT(warning->Message, testing::HasSubstr("refused the key in services.json"));
    EXPECT_FALSE(events.PopEvent<WarningMessageEvent>());

    StartOn("phone"); // A store that is only out of reach is no refusal
    _store.ReadFault = SigningStore::Fault::ServerError;
    EXPECT_EQ(Load().LoadResult, CloudLoadResult::DataNotLoaded);
    // Asks for the queue anew, because StartOn has reset the globals since events was bound.
    EXPECT_FALSE(GameEventSystem::Instance().EventQueue().PopEvent<WarningMessageEvent>());
}

TEST_F(CloudSaveTest, AnUnusableCopyIsRefusedAndLeavesTheLocalGameAlone)
{
    // One way to spoil the stored copy. Result is what Load reports; applying the copy is expected
    // to end in SaveCorrupted in each case, even where loading succeeds.
    struct Case
    {
        const char* Name;
        std::function<void(Json&)> Edit;
        CloudLoadResult Result;
        // "6" is the version that this game writes on its own uploads, so by default the metadata
        // gives no hint of trouble.
        const char* MetadataVersion = "6";
    };
    const Case cases[] = {
        {"no object", [](Json& records) { records = 7; }, CloudLoadResult::SaveCorrupted},
        {"no player", [](Json& records) { records.Remove("Player_Json"); }, CloudLoadResult::SaveCorrupted},
        {"newer",
         [](Json& records) {
             PlayerMetaInfo summary;
             summary.SaveVersion = 7;
             JsonSerializer::TrySerialize(summary, *records.Find("PlayerMetaInfo"));
             records.Find("Player_Json")->Set("i", 7);
         },
         CloudLoadResult::HigherSaveVersion},
        // A newer game that kept an older summary: the highest version that any part states counts.
        {"newer in the metadata and the player's record only", [](Json& records) { records.Find("Player_Json")->Set("i", 99); },
         CloudLoadResult::HigherSaveVersion, "99"},
        {"newer beyond 2^31",
         [](Json& records) {
             // The lower 32 bits of 2^32 are all zero, so a version narrowed to 32 bits would read
             // as 0 and pass for an old save. The shift needs the 64-bit operand.
             records.Find("PlayerMetaInfo")->Set("0", int64_t{1} << 32);
             records.Find("Player_Json")->Set("i", int64_t{1} << 32);
         },
         CloudLoadResult::HigherSaveVersion},
        // Without a summary it reads well, but the step from version 1 finds a car without skins.
        {"cannot be migrated",
         [](Json& records) {
             records.Remove("PlayerMetaInfo");
             records.Find("Player_Json")->Set("i", 1);
         },
         CloudLoadResult::Success},
    };

    UploadFromPhone();
    const SigningStore::Entry good = _store.Objects.at(ObjectPath);
    StartOn("tablet");
    Save();
    // Kept as an address, so the check below catches a player that was replaced even by an equal
    // one.
    const Player* local = &CurrentPlayer();
    const Json record = EntityContainer::Instance().GetPersistanceService()->LoadRawFsDataByEntityId("Player");
    const Testing::ExpectedErrors errors;
    for (const Case& unusable : cases)
    {
        SCOPED_TRACE(unusable.Name);
        // Starts each case from the good copy, since the previous one ends with an edited copy or
        // with "next" in its place.
        _store.Objects[ObjectPath] = good;
        EditCloudCopy(unusable.Edit);
        _store.Objects[ObjectPath].Headers["x-amz-meta-save-version"] = unusable.MetadataVersion;
        const auto result = Load();
        EXPECT_EQ(result.LoadResult, unusable.Result);
        EXPECT_EQ(Cloud().ApplySave(result.Data.RawSaveData), CloudLoadResult::SaveCorrupted);
        EXPECT_EQ(&CurrentPlayer(), local);
        EXPECT_EQ(EntityContainer::Instance().GetPersistanceService()->LoadRawFsDataByEntityId("Player"), record);

        // A broken copy is replaced by the next save; a newer game's is not.
        Cloud().SavePlayer(ToBase64("next"));
        FinishTransfers();
        // Compares two truths: for "no object" the body is "next" and the result is not
        // HigherSaveVersion, so both sides are true; for "newer" both are false.
        EXPECT_EQ(_store.Objects.at(ObjectPath).Body == "next", unusable.Result != CloudLoadResult::HigherSaveVersion);
    }
    _store.Objects[ObjectPath].Body = "<html>garbage</html>";
    EXPECT_EQ(Load().LoadResult, CloudLoadResult::SaveCorrupted);
}

TEST_F(CloudSaveTest, TheMigrationTestAppliesEveryStoredSaveInTurnAndUploadsNone)
{
    const std::string playerId = UploadFromPhone();
    const SigningStore::Entry good = _store.Objects.at(ObjectPath);
    EditCloudCopy([](Json& records) {
        records.Remove("PlayerMetaInfo");
        records.Find("Player_Json")->Set("i", 1);
    });
    // Files the spoiled version 1 copy under another user's key and then puts the good one back.
    // G-1 sorts before G-9, so the good save is applied first and the spoiled one is number 2 of
    // 2.
    _store.Objects["/qv7k/saves/G-9.save"] = _store.Objects.at(ObjectPath);
    _store.Objects[ObjectPath] = good;
    StartOn("tablet");
    Save();

    const Testing::ExpectedErrors errors;
    Cloud().RunMigrationTest();
    EXPECT_TRUE(Testing::PumpUntil([&] {
        // The run advances with the frames, so each turn of the wait plays one.
        FrameLoop::Instance().RunFrame(0.1f);
        return errors.Contains("Save 2/2 saves/G-9.save applied with errors SaveCorrupted");
    }));
    // The second save failed to apply, so the player from the first one is still current.
    EXPECT_EQ(CurrentPlayer().UserId(), playerId);
    Save();
    FinishTransfers();
    EXPECT_EQ(_store.Objects.at(ObjectPath).Body, good.Body) << "Another player's game must not reach this user's copy";
}

TEST_F(CloudSaveTest, KeysAreListedAcrossPages)
{
    StartOn("phone");
    // The store lists one key a page, so the three matches take three requests and the fourth key
    // falls outside the prefix. The ampersand must be unescaped from the XML and encoded again in
    // the next start-after; a bare one would cut the key to "saves/G-a" and bring the same page
    // back.
    for (const char* key : {"saves/G-a&b.save", "saves/G-c.save", "saves/G-d.save", "saves/other.save"})
        _store.Objects[std::string("/qv7k/") + key];
    EXPECT_THAT(Await(Services::Instance().ObjectStore->ListKeys("qv7k", "saves/G-")),
                testing::ElementsAre("saves/G-a&b.save", "saves/G-c.save", "saves/G-d.save"));
}
}
}
