/*
 * Takes the game's model through start, save and restart on one temporary folder and checks what a
 * save keeps, drops, converts or refuses. Save writes the records to a preferences slot as zipped
 * JSON, and Restart tears the globals down and sets them up again over the same folder.
 * RestartWithEditedSave changes the player's record in between, which gives old, newer and damaged
 * saves. The player is read when PlayerManager is first used after a restart, and the outcome
 * shows in `_loads` or `_report`.
 */
#include "economy/city/City.h"
#include "economy/city/CityState.h"
#include "economy/core/Ports.h"
#include "economy/core/RefLists.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/JsonSerializer.h"
#include "economy/core/persistence/PersistanceService.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/core/persistence/PrefsPersistanceStorage.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/IMission.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/player/Player.h"
#include "economy/player/awards/EmptyAward.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/items/ItemManager.h"
#include "economy/settings/GameSettings.h"
#include "economy/support/TinyConfig.h"
#include "platform/base/Clock.h"
#include "platform/base/Global.h"
#include "platform/base/MainThread.h"
#include "platform/io/DeviceInfo.h"
#include "platform/io/Preferences.h"
#include "support/ExpectedErrors.h"
#include "support/JsonMutations.h"

#include <gmock/gmock.h>

namespace Autoryn::Economy
{
namespace
{
using Storage = PrefsPersistanceStorage;
using testing::ElementsAre;
using testing::HasSubstr;

// Adds nothing to ItemsAward except a type of its own, which the serializer has no description
// for. A player who holds one therefore cannot be written.
struct UndescribedAward : ItemsAward
{
};

/// Starts, saves and restarts the game's model on one data folder.
class PlayerManagerTest : public TinyConfigTest
{
protected:
    PlayerManagerTest()
    {
        // The old save versions need a skin for every vehicle.
        Json upgrades = _document["car_upgrades"];
        // Edits a copy, so `_document` keeps its own table for the tests that write it out as a
        // downloaded configuration.
        upgrades.Add(Json::Parse(R"({"8": "Coupe", "0": "paint", "1": "Skin", "7": "2"})"));
        _content.Write("config/car_upgrades.json", upgrades.Dump());
        Json levels = _document["car_levels"];
        levels.Items().back().Set("upgrades", "Skin");
        _content.Write("config/car_levels.json", levels.Dump());
        Restart();
    }

    // Must run before the members go, because the handlers set in Restart capture this fixture and
    // write to them.
    ~PlayerManagerTest() override { PlayerManager::Destroy(); }

    void Restart(const char* deviceLanguage = "en")
    {
        // The order matters: the old model goes first, then the work it left in the queue runs,
        // and only then are the globals reset. What follows must be installed anew, since the
        // reset drops it.
        PlayerManager::Destroy();
        MainThread::RunUntilIdle();
        ResetGlobals();
        _content.Attach();
        VirtualClock::Install();
        DataFolder::Set(_data.Path());
        DeviceInfo::Current().Language = deviceLanguage;
        // Keeps the message and the callback instead of showing a sheet. The report stays open
        // until the test calls CloseReport, so the state in between can be checked.
        Ports::Instance().ShowBugReportSheet = [this](const std::string& message, std::function<void(bool)> completed) {
            _report = message;
            _closeReport = completed;
        };
        _loads.clear();
        // Connected before anything asks for the player, or the event of this start would be
        // missed. Detach lets the handler outlive the temporary connection object.
        PlayerManager::PlayerLoaded()
            .Connect([this](const Ref<Player>&, bool isNew) { _loads.push_back(isNew ? "new" : "saved"); })
            .Detach();
        // The storage has to be set before the settings are loaded, as they come out of the same
        // save.
        EntityContainer::Instance().SetPersistanceStorage(MakeRef<Storage>());
        PlayerManager::LoadSettings();
    }

    void CloseReport()
    {
        // Both members are emptied before the callback runs, because the callback may open the
        // next report at once. Clearing them afterwards would wipe that new message and its
        // callback.
        _report.clear();
        std::exchange(_closeReport, {})(false);
    }

    static Ref<Player> GetPlayer() { return PlayerManager::Instance().GetPlayer(); }
    static std::string Slot(const char* name = Storage::SaveSlotName) { return Preferences::Instance().GetString(name); }

    static Json Save()
    {
        // Called for its effect: it makes sure the player has been loaded, so there is something
        // to write.
        GetPlayer();
        EXPECT_TRUE(PlayerManager::WriteSaveRecords());
        EntityContainer::Instance().GetPersistanceService()->CommitChanges();
        MainThread::RunUntilIdle();
        Json records;
        // Reads the records back from the slot instead of the model, so tests look at what the
        // next start will find.
        Storage::TryGetRawSavedFsData(Slot(), "test", records);
        return records;
    }

    /// Saves, changes the player's record on disk, and restarts. Returns the changed slot.
    std::string RestartWithEditedSave(FunctionRef<void(Json& player)> edit, const char* deviceLanguage = "en")
    {
        Json records = Save();
        // The edit works on the record in place, so the other records go back as they were saved.
        edit(*records.Find("Player_Json"));
        const std::string slot = Storage::Zip(records.Dump());
        Preferences::Instance().SetString(Storage::SaveSlotName, slot);
        // Writes the preferences to disk, since Restart drops what is held in memory.
        Preferences::Instance().Save();
        Restart(deviceLanguage);
        return slot;
    }

    static void SetMoney(int64_t amount)
    {
        const auto& inventory = GetPlayer()->Inventory();
        // Pays everything away first, so the amount is exact whatever a new player begins with.
        inventory->TryPay(ItemType::Money, inventory->CountOf(ItemType::Money));
        inventory->Add(ItemType::Money, amount);
    }

    static int64_t Money() { return GetPlayer()->Inventory()->CountOf(ItemType::Money); }

    TemporaryFolder _data;
    std::vector<std::string> _loads;
    std::string _report;
    std::function<void(bool)> _closeReport;
};

/// Turns the current record of a player into what that version of the game wrote.
void Downgrade(Json& player, int version)
{
    // "i" is the save version. For versions 2 to 5 this number is all that changes; older ones are
    // also rebuilt below.
    player.Set("i", version);
    if (version > 1)
        return;
    // Card offers refer to components and colours, which did not exist yet.
    player.Find("5")->Set("3", Json::MakeArray());
    for (Json& vehicle : player.Find("4")->Find("0")->Items())
    {
        const auto category = [&](const char* type, Json upgrades, int cards) {
            return Json::MakeObject({{"1", type}, {"2", vehicle["e"]}, {"3", Json::MakeObject({{"2", cards}})}, {"5", upgrades}});
        };
        // Looks up the category by its type, not its position. The skin is then taken from "4", or
        // is the first of the list in "5" when "4" is null.
        const auto skins = std::ranges::find(vehicle["7"].Items(), Json("Skin"), [](const Json& entry) { return entry["1"]; });
        const Json& skin = (*skins)["4"].IsNull() ? (*skins)["5"][0] : (*skins)["4"];
        const Json upgrade =
            Json::MakeObject({{"0", "Skin"}, {"1", false}, {"3", skin["5"]}, {"4", skin["6"]}, {"6", 1}, {"8", skin["a"]}});
        // Two categories of the same type with different counts, 3 and 1, around the skins.
        // EveryOlderVersionLoads finds these counts again as the cards of the engine and the
        // brakes.
        vehicle.Set("7", Json::MakeArray({category("Wheels", {}, 3), category("Skin", Json::MakeArray({upgrade}), 9),
                                          category("Wheels", {}, 1)}));
        if (version == 0)
            vehicle.Remove("f");
    }
    // A list that carries its class is wrapped, and the first step must see through that.
    if (version == 0)
    {
        Json& garage = *player.Find("4");
        const auto wrapped = [](Json list) { return Json::MakeObject({{"$type", "List"}, {"$content", std::move(list)}}); };
        // The inner lists are wrapped before the outer one. Once "0" is wrapped it is an object,
        // and its vehicles could no longer be walked this way.
        for (Json& vehicle : garage.Find("0")->Items())
            vehicle.Set("7", wrapped(vehicle["7"]));
        garage.Set("0", wrapped(garage["0"]));
    }
}

TEST_F(PlayerManagerTest, SaveLoadSaveGivesTheSameDocument)
{
    // Money, music and an attempt count are moved off their starting values, so a save that
    // silently lost one of them would not compare equal by luck.
    SetMoney(321);
    PlayerManager::Settings()->SetMusicEnabled(false);
    PlayerManager::GetCampaign()->Missions().at(0)->SetAttemptCount(2);
    const Json first = Save();
    EXPECT_THAT(_loads, ElementsAre("new"));

    std::vector<std::string> keys;
    for (const JsonMember& record : first.Members())
        keys.push_back(record.Key);
    EXPECT_THAT(keys, ElementsAre("Player_Type", "Player_Json", "PlayerMetaInfo", "GameSettings"));
    EXPECT_EQ(first["Player_Type"].AsString(), "Autoryn.Economy.Existing.Player");
    EXPECT_EQ(first["Player_Json"]["$type"], first["Player_Type"]);
    EXPECT_EQ(first["Player_Json"]["i"].AsInt(), 6);

    Restart();
    EXPECT_EQ(Money(), 321);
    EXPECT_FALSE(PlayerManager::Settings()->MusicEnabled());
    // Compares references: the selected vehicle must be the very object in the garage, not a
    // second copy read from the save.
    EXPECT_THAT(PlayerManager::GetGarage()->VehiclesSaleInfos(), testing::Contains(PlayerManager::SelectedVehicleSaleInfo()));
    EXPECT_THAT(_loads, ElementsAre("saved"));
    EXPECT_EQ(Save().Dump(true), first.Dump(true));
}

// A game saved while a mission has another car out (quit as the mission is read) starts again on the car the player chose,
// under the same key, so a save of an older build reads as before; the save itself leaves the loan as it is.
TEST_F(PlayerManagerTest, ACarLentForAMissionIsSavedAsThePlayersChoice)
{
    Garage& garage = *PlayerManager::GetGarage();
    const std::string chosen = garage.SelectedVehicleInfo()->Id();
    const Ref<VehicleSaleInfo> lent =
        FirstOrNone(garage.VehiclesSaleInfos(), [&](const auto& car) { return car->Id() != chosen; });
    ASSERT_TRUE(lent);
    garage.LendVehicle(lent);
    Save();
    EXPECT_EQ(garage.SelectedVehicleInfo(), lent);
    EXPECT_EQ(garage.ChosenVehicleInfo()->Id(), chosen);

    Restart();
    Garage& restarted = *PlayerManager::GetGarage();
    EXPECT_EQ(restarted.SelectedVehicleInfo()->Id(), chosen);
    EXPECT_TRUE(restarted.SelectedVehicleInfo()->IsSelected());
    // `lent` still belongs to the model before the restart, so only its id is used to find the car
    // in the new garage.
    EXPECT_FALSE(restarted.GetVehicleById(lent->Id())->IsSelected());
}

TEST_F(PlayerManagerTest, APendingAwardStillPaysIntoTheInventoryAfterARestart)
{
    SetMoney(10);
    const ItemQuantities money = {MakeRef<ItemQuantity>(ItemType::Money, 5)};
    GetPlayer()->AddAward(MakeRef<ItemsAward>(AwardType::DailyAward, GetPlayer()->Inventory(), money));
    Save();
    Restart();

    const std::vector<Ref<IAward>> awards = GetPlayer()->Awards();
    awards.at(0)->ApplyAward();
    // 10 + 5 = 15. The award was built on the inventory of the old player, so after loading it
    // must have been tied to that of the new one.
    EXPECT_EQ(Money(), 15);
}

TEST_F(PlayerManagerTest, OnlyMissionsWithProgressAreSavedAndNeverWithTheirAwards)
{
    PlayerManager::GetCampaign()->Missions().at(1)->SetTimeSinceParentOffset(60.0f);
    const Json missions = Save()["Player_Json"]["2"]["0"];
    // A mission without progress leaves a null in its place, so the missions after it keep their
    // index.
    EXPECT_TRUE(missions[0].IsNull());
    EXPECT_TRUE(missions[1].Has("g"));
    EXPECT_FALSE(missions[1].Has("5"));

    Restart();
    EXPECT_EQ(PlayerManager::GetCampaign()->Missions().at(1)->TimeSinceParentOffset(), 60.0f);
}

TEST_F(PlayerManagerTest, WhatEveryStartMakesAnewIsLeftOutOfTheSaveAndDroppedFromOldOnes)
{
    GetPlayer()->Inventory()->Add(ItemType::Pizza, 2); // Bought for tours: they are the player's, like any other items
    RestartWithEditedSave([](Json& player) {
        // The virtual clock does not move by itself, so the time of the save and the time of this
        // check are equal to the second.
        EXPECT_EQ(player["7"].AsString(), DateTime::UtcNow().ToText());
        // An old save with one state that has content and one that is null. Neither kind may come
        // back, since the city makes its single Universal state at the start.
        player.Find("3")->Set("2", Json::Parse(R"({"Pickup": {"1": [], "6": "old"}, "LightWeight": null})"));
        // Older saves wrote every suitcase as null.
        player.Set("9", Json::Parse("[null, null]"));
    });

    EXPECT_TRUE(GetPlayer()->Suitcases().empty());
    EXPECT_EQ(GetPlayer()->Inventory()->CountOf(ItemType::Pizza), 2);
    const auto& states = PlayerManager::GetCity()->States();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states.begin()->first, VehicleKind::Universal);
    EXPECT_TRUE(states.begin()->second);
}

TEST_F(PlayerManagerTest, AHeldSuitcaseIsOpenedWhereItWasLeftAfterARestart)
{
    Player& player = *GetPlayer();
    const Ref<VehicleSaleInfo> vehicle = PlayerManager::SelectedVehicleSaleInfo();
    const int vehicleCards = vehicle->Upgradable().CardsCollected();
    const std::vector<Ref<ICard>> cards = {MakeRef<VehicleCard>(vehicle, CardKind::Common, 3),
                                           MakeRef<ItemsCard>(MakeRef<ItemQuantity>(ItemType::Crystal, 5))};
    auto bought = MakeRef<Suitcase>(AwardType::None, SuitcaseType::Store, cards, 2, 2);
    bought->SetPurchaseId("suitcase2");
    player.AddSuitcase(bought);
    // Applies the crystals at index 1 and leaves the vehicle card at index 0, so the suitcase is
    // saved half used.
    bought->SetSelectedCardIndex(1);
    bought->ApplySelectedCard();
    // What a tutorial lends and takes back as it ends is not kept.
    const Ref<Suitcase> lent = player.CreateSpecialSuitcase(MakeRef<VehicleCard>(vehicle));
    ASSERT_TRUE(lent);
    player.AddSuitcase(lent);
    // Counted after the crystal card was applied. The same count after the restart shows that
    // reading an applied card does not pay it again.
    const int64_t crystals = player.Inventory()->CountOf(ItemType::Crystal);
    Save();
    Restart();

    // Two suitcases were added, so a size of 1 means that the lent one was left out.
    ASSERT_EQ(GetPlayer()->Suitcases().size(), 1u);
    const Ref<Suitcase> kept = GetPlayer()->Suitcases().front();
    EXPECT_EQ(kept->PurchaseId(), "suitcase2");
    EXPECT_EQ(kept->GetSuitcaseType(), SuitcaseType::Store);
    EXPECT_EQ(kept->FreeCardCount(), 2);
    EXPECT_EQ(kept->MaxApplyCardCount(), 2);
    ASSERT_EQ(kept->CardCount(), 2);
    EXPECT_THAT(kept->AppliedCards(), ElementsAre(kept->Cards()[1]));
    EXPECT_EQ(GetPlayer()->Inventory()->CountOf(ItemType::Crystal), crystals);

    // The card left in it grants the cards of the very car in the garage.
    EXPECT_EQ(As<VehicleCard>(kept->Cards()[0])->Vehicle(), PlayerManager::SelectedVehicleSaleInfo());
    kept->SetSelectedCardIndex(0);
    kept->CanApplyCard()->Execute(true);
    EXPECT_EQ(PlayerManager::SelectedVehicleSaleInfo()->Upgradable().CardsCollected(), vehicleCards + 3);
    // Two cards may be applied; one was applied before the restart and one after it, so the limit
    // holds across the save.
    EXPECT_EQ(kept->CanApplyCard()->GetCommandStatus(), CommandStatus::MaxCardApplied);

    // Opened and closed, it is gone from the next start too.
    kept->Use();
    GetPlayer()->RemoveSuitcase(kept);
    Save();
    Restart();
    EXPECT_TRUE(GetPlayer()->Suitcases().empty());
}

TEST_F(PlayerManagerTest, APlayerThatCannotBeWrittenLeavesTheLastSaveInPlace)
{
    SetMoney(50);
    Save();
    SetMoney(70);
    GetPlayer()->AddAward(MakeRef<UndescribedAward>());

    const Testing::ExpectedErrors errors;
    EXPECT_FALSE(PlayerManager::WriteSaveRecords());
    // Commits although the write failed, to show that nothing of the failed attempt was left
    // waiting. The restart must find 50, not 70.
    EntityContainer::Instance().GetPersistanceService()->CommitChanges();
    Restart();
    EXPECT_EQ(Money(), 50);
}

TEST_F(PlayerManagerTest, AnUnreadablePlayerIsReportedAndBackedUpBeforeANewOneStarts)
{
    const Testing::ExpectedErrors errors;
    // The garage is an object in the record; a plain string in its place makes the player
    // unreadable while the rest stays valid JSON.
    const std::string damaged = RestartWithEditedSave([](Json& player) { player.Set("4", "garage"); });
    EXPECT_FALSE(GetPlayer());
    EXPECT_THAT(_report, HasSubstr("could not be read"));
    EXPECT_THAT(_report, HasSubstr((_data.Path() / "backups/Slot1-").string()));
    // With no player loaded nothing may be written, so the damaged slot is still there when the
    // report is closed.
    EXPECT_FALSE(PlayerManager::WriteSaveRecords());

    CloseReport();
    EXPECT_THAT(_loads, ElementsAre("new"));
    EXPECT_THAT(ReadFile(_data.Path() / "journals/bug-reports.jsonl"), HasSubstr("The saved player cannot be read"));
    Save();
    Restart();
    // Checked after the new player has been saved and the game restarted, since that is when the
    // save slot has been overwritten.
    EXPECT_EQ(Slot(Storage::BackupSlotName), damaged);
}

TEST_F(PlayerManagerTest, ADamagedSaveThatHoldsLessThanTheCopiesKeptBeforeIsSaidNotToBeKept)
{
    const Testing::ExpectedErrors errors;
    const std::filesystem::path backups = _data.Path() / "backups";
    std::filesystem::create_directories(backups);
    // Fills the folder up to the limit with copies of 5000 characters, each of a different letter.
    // The backup slot below is just as long, so a save of 10 characters holds less than any of
    // them.
    for (int copy = 0; copy < static_cast<int>(Storage::MaxKeptCopies); ++copy)
        WriteFileAtomically(backups / fmt::format("Slot1-2026-01-0{}-000000.txt", copy + 1), std::string(5000, 'a' + copy));
    Preferences::Instance().SetString(Storage::BackupSlotName, std::string(5000, 'z'));
    Preferences::Instance().SetString(Storage::SaveSlotName, "not a save");
    Preferences::Instance().Save();
    Restart();

    EXPECT_FALSE(GetPlayer());
    EXPECT_THAT(_report, HasSubstr("could not be read"));
    EXPECT_THAT(_report, HasSubstr("was not kept"));
    // Nothing was copied, so the message ends with the folder and not with the name of a file in
    // it.
    EXPECT_THAT(_report, testing::EndsWith(backups.string()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(backups), {}), Storage::MaxKeptCopies);
}

TEST_F(PlayerManagerTest, APartlyDamagedSaveIsSaidAndLoggedBeforeTheGameGoesOnWithTheRest)
{
    SetMoney(321);
    PlayerManager::Settings()->SetMusicEnabled(false);
    const Json records = Save();
    // The settings' text is cut, or it is JSON that is no settings.
    const std::pair<const char*, const char*> damages[] = {{"{\"0\": ", "the record GameSettings cannot be read"},
                                                           {"[1, 2]", "The settings of the save cannot be read"}};
    for (const auto& [damage, logged] : damages)
    {
        SCOPED_TRACE(damage);
        Json texts;
        // The records are turned into texts one by one, so that one of them can be broken without
        // making the whole document unreadable.
        for (const JsonMember& record : records.Members())
            texts.Set(record.Key, record.Value.Dump());
        texts.Set("GameSettings", damage);
        const std::string slot = Storage::Zip(texts.Dump());
        Preferences::Instance().SetString(Storage::SaveSlotName, slot);
        Preferences::Instance().Save();

        const Testing::ExpectedErrors errors;
        Restart();
        EXPECT_TRUE(PlayerManager::Settings()->MusicEnabled()); // Read anew
        EXPECT_FALSE(GetPlayer());
        EXPECT_THAT(_report, HasSubstr("Part of your saved game could not be read"));
        ASSERT_THAT(_report, HasSubstr((_data.Path() / "backups/Slot1-").string()));
        // The message ends with the path of the copy, so the text from the data folder's path
        // onwards is the file name. The copy must equal the damaged slot, not a repaired one.
        EXPECT_EQ(ReadFile(_report.substr(_report.find(_data.Path().string()))), slot);
        EXPECT_TRUE(errors.Contains(logged));
        EXPECT_TRUE(errors.Contains("start anew: GameSettings"));

        CloseReport();
        EXPECT_EQ(_report, "");
        // The damage costs the settings but not the player: closing the report goes on with the
        // saved money and counts as "saved".
        EXPECT_EQ(Money(), 321);
        EXPECT_THAT(_loads, ElementsAre("saved"));
    }
}

TEST_F(PlayerManagerTest, ALoopOrAnEndlessChainOfAwardsIsADamagedSave)
{
    const Testing::ExpectedErrors errors;
    // Makes an award "a<id>" whose only part is a reference to "a<part>". Equal numbers give an
    // award that contains itself.
    const auto award = [](int id, int part) {
        return Json::MakeObject({{"0", Json::MakeArray({Json::MakeObject({{"$ref", fmt::format("a{}", part)}})})},
                                 {"$id", fmt::format("a{}", id)},
                                 {"$type", "Autoryn.Economy.Award.ComplexAward"}});
    };
    const Json loop = Json::MakeArray({award(0, 0)});
    Json chain = loop;
    // Without its part the first award ends the chain. The 999 added below each refer to the one
    // before, so the last is 1000 levels deep without any loop.
    chain.Items()[0].Remove("0");
    for (int id = 1; id < 1000; ++id)
        chain.Add(award(id, id - 1));

    for (const Json& awards : {loop, chain})
    {
        RestartWithEditedSave([&](Json& player) { player.Set("o", awards); });
        ASSERT_FALSE(GetPlayer());
        EXPECT_THAT(_report, HasSubstr("could not be read"));
        CloseReport();
    }
}

TEST_F(PlayerManagerTest, AnyValueInTheSaveEndsInAPlayerOrAReport)
{
    const Testing::ExpectedErrors errors;
    Json records = Save();
    // Puts null, -1 and the largest 32-bit number into the places of the record. The change is
    // made inside `records`, so the callback saves the whole set with one value altered.
    Testing::ForEachMutation(*records.Find("Player_Json"), {Json(), -1, INT32_MAX}, [&](const std::string& place) {
        // Without this GetPlayer would return the player already loaded and the altered save would
        // not be read.
        PlayerManager::Destroy();
        EntityContainer::Instance().GetPersistanceService()->SaveRawFsData(records);
        if (GetPlayer())
        {
            // A bad value may load without trouble and do harm later, so an hour of game time is
            // run on the player.
            EXPECT_NO_THROW(GetPlayer()->UpdateTime(true, 3600.0f)) << place;
            return;
        }
        // Takes the report away while checking it, so that one mutation cannot pass on the message
        // of an earlier one.
        EXPECT_NE(std::exchange(_report, ""), "") << place;
        Restart();
    });
}

TEST_F(PlayerManagerTest, AnyValueInADownloadedConfigurationEndsInAPlayer)
{
    const Testing::ExpectedErrors errors;
    SetMoney(50);
    Save();
    // The numbers are strings here because the configuration tables hold their values as text.
    Testing::ForEachMutation(_document, {Json(), "-1", "2000000000"}, [&](const std::string& place) {
        PlayerManager::Destroy();
        WriteFileAtomically(_data.Path() / "config.json", _document.Dump());
        EXPECT_TRUE(GetPlayer()) << place;
    });
}

TEST_F(PlayerManagerTest, ACountBelowZeroReadsAsNoneWhereverItIsAndIsLoggedOnce)
{
    // Each place holds a count of its own, which the edit below turns negative.
    const Ref<VehicleSaleInfo> vehicle = PlayerManager::GetGarage()->VehiclesSaleInfos().at(0);
    // 234, 235 and 236 mark the three counts: the edit finds them by this range, and the log lines
    // tell which is which.
    GetPlayer()->Inventory()->Add(ItemType::Crystal, 234);
    GetPlayer()->AddAward(MakeRef<ItemsAward>(AwardType::DailyAward, ItemType::Money, 235));
    vehicle->Inventory()->Add(ItemType::Pizza, 236);
    const auto negate = [](Json& player) {
        // A std::function, because the lambda has to call itself to go down through objects and
        // arrays. It turns 234 under the key "1" into -234 wherever it lies and leaves other
        // values alone.
        const std::function<void(Json&)> edit = [&](Json& value) {
            if (const Json* count = value.IsObject() ? value.Find("1") : nullptr;
                count && count->IsNumber() && count->AsLong() >= 234 && count->AsLong() <= 236)
                value.Set("1", -count->AsLong());
            if (value.IsObject())
                for (JsonMember& member : value.Members())
                    edit(member.Value);
            else if (value.IsArray())
                for (Json& item : value.Items())
                    edit(item);
        };
        edit(player);
    };
    const auto expectNone = [](Player& player, const Testing::ExpectedErrors& errors) {
        EXPECT_EQ(player.Inventory()->CountOf(ItemType::Crystal), 0);
        const auto award = As<ItemsAward>(player.Awards().at(0));
        ASSERT_TRUE(award);
        EXPECT_EQ(award->AwardItems().at(0)->Quantity(), 0);
        EXPECT_EQ(player.GetGarage()->VehiclesSaleInfos().at(0)->Inventory()->CountOf(ItemType::Pizza), 0);
        // The amounts differ, so each line can be counted alone. One warning per count is
        // expected, neither none nor a second from a later pass over the same player.
        for (const char* line : {"-234 of Crystal", "-235 of Money", "-236 of Pizza"})
            EXPECT_EQ(std::ranges::count_if(errors.Warnings,
                                            [&](const std::string& warning) { return warning.find(line) != std::string::npos; }),
                      1)
                << line;
    };

    Json record;
    {
        // This scope ends before the next collector is made, so the warnings of the first reading
        // are not counted with those of the second.
        const Testing::ExpectedErrors errors;
        RestartWithEditedSave([&](Json& player) {
            negate(player);
            record = player;
        });
        ASSERT_TRUE(GetPlayer());
        EXPECT_THAT(_loads, ElementsAre("saved"));
        expectNone(*GetPlayer(), errors);
    }

    // A player applied from the cloud's copy is read apart from the slot, and installed as it is.
    const Testing::ExpectedErrors errors;
    Ref<Player> restored;
    ASSERT_TRUE(JsonSerializer::TryDeserialize(record, restored));
    // The record is read before the manager goes, then installed as the player. The collector
    // above covers both steps, so installing must not log the same counts again.
    PlayerManager::Destroy();
    PlayerManager::CreateInstance(restored);
    expectNone(*GetPlayer(), errors);
}

TEST_F(PlayerManagerTest, ANewerSaveIsRefusedAgainAndAgainAndLeftUntouched)
{
    const Testing::ExpectedErrors errors;
    const std::string newer = RestartWithEditedSave([](Json& player) { player.Set("i", 7); });
    EXPECT_FALSE(GetPlayer());
    // Closing this report brings it up again instead of starting a new player, which would
    // overwrite the newer save.
    CloseReport();
    EXPECT_THAT(_report, HasSubstr("higher save version"));
    EXPECT_TRUE(errors.Contains("player.SaveVersion 7 > 6"));
    EXPECT_FALSE(PlayerManager::WriteSaveRecords());
    EXPECT_EQ(Slot(), newer);
}

TEST_F(PlayerManagerTest, ANewerSaveIsRecognisedEvenWhenItCannotBeRead)
{
    const Testing::ExpectedErrors errors;
    const Json records = Save();
    // Beyond 2^31 the version itself cannot be read into the player.
    for (const Json& version : {Json(7), Json(int64_t{1} << 31), Json(int64_t{1} << 40), Json(1e30)})
    {
        SCOPED_TRACE(version.Dump());
        Json edited = records;
        edited.Find("Player_Json")->Set("i", version);
        // The garage is unreadable as well, so the version has to be found without reading the
        // whole player. The newer version must win over the report of a damaged save.
        edited.Find("Player_Json")->Set("4", "a new kind of garage");
        const std::string newer = Storage::Zip(edited.Dump());
        Preferences::Instance().SetString(Storage::SaveSlotName, newer);
        Preferences::Instance().Save();
        Restart();
        EXPECT_FALSE(GetPlayer());
        EXPECT_THAT(_report, HasSubstr("higher save version"));
        EXPECT_TRUE(errors.Contains("player.SaveVersion " + version.Dump() + " > 6"));
        // A newer save is not treated as a damaged one, so it is left in its slot and not moved to
        // the backup.
        EXPECT_FALSE(Preferences::Instance().HasKey(Storage::BackupSlotName));
        EXPECT_FALSE(PlayerManager::WriteSaveRecords());
        EXPECT_EQ(Slot(), newer);
    }
}

TEST_F(PlayerManagerTest, EveryOlderVersionLoads)
{
    for (int version = 5; version >= 0; --version)
    {
        SCOPED_TRACE(version);
        SetMoney(234);
        // The device language is "uk" here, so a locale taken from the device can be told from the
        // saved one.
        RestartWithEditedSave([&](Json& player) { Downgrade(player, version); }, "uk");
        // Saves up to version 4 come out with a tenth of their money: 234 gives 23, with the
        // fraction cut off.
        EXPECT_EQ(Money(), version <= 4 ? 23 : 234);
        // Up to version 2 the locale follows the device, and "uk" gives RU; later saves keep the
        // EN they were written with.
        EXPECT_EQ(PlayerManager::Settings()->Locale(), version <= 2 ? LanguageCode::RU : LanguageCode::EN);
        EXPECT_THAT(_loads, ElementsAre("saved"));
    }

    // The last pass loaded version 0, the longest way through the migrations, and its player is
    // examined from here on.
    const Ref<VehicleSaleInfo> vehicle = PlayerManager::GetGarage()->VehiclesSaleInfos().at(0);
    std::map<VehicleComponentType, int> cards;
    for (const Ref<VehicleComponent>& component : vehicle->Components())
        cards[component->ComponentType()] = component->Upgradable().CardsCollected();
    EXPECT_THAT(cards,
                ElementsAre(testing::Pair(VehicleComponentType::Engine, 3), testing::Pair(VehicleComponentType::Brakes, 1)));

    const auto skins = std::ranges::find(vehicle->UpgrageCategories(), UpgradeType::Skin,
                                         [](const auto& category) { return category->GetUpgradeType(); });
    const auto skin = As<VehicleSkin>((*skins)->Upgrades().at(0));
    EXPECT_FALSE(skin->Colors().at(1)->IsLocked());
    EXPECT_TRUE(skin->Colors().at(2)->IsLocked());
}

TEST_F(PlayerManagerTest, AFailedMigrationStopsThereWithTheSlotBackedUp)
{
    const Testing::ExpectedErrors errors;
    SetMoney(234);
    const std::string old = RestartWithEditedSave([](Json& player) {
        Downgrade(player, 1);
        // Leaves the last vehicle without any category, which the step from this version cannot
        // handle.
        player.Find("4")->Find("0")->Items().back().Set("7", Json::MakeArray());
    });
    // Still 234: the later step that would have cut it to 23 was not reached, so the migrations
    // stopped at the failure.
    EXPECT_EQ(Money(), 234);
    EXPECT_TRUE(errors.Contains("Exception when apply migration"));
    EXPECT_EQ(Slot(Storage::BackupSlotName), old);
}

TEST_F(PlayerManagerTest, AConfigurationThatCannotBeAppliedIsRetriedOnTheOneManager)
{
    const Testing::ExpectedErrors errors;
    // The doubled operator cannot be parsed as an expression, so applying this table fails at each
    // attempt.
    _content.Write("config/car_upgrade_levels.json", R"([{"0": "Hatch", "1": "3", "2": "2 * * 2"}])");
    // Asking for the manager is enough to apply the configuration, so the report is there before a
    // player is requested.
    const PlayerManager* manager = &PlayerManager::Instance();
    EXPECT_THAT(_report, HasSubstr("config apply failed"));
    EXPECT_FALSE(GetPlayer());

    CloseReport();
    EXPECT_THAT(_report, HasSubstr("config apply failed"));
    // The retry after the report reuses the same manager, so a pointer taken earlier remains
    // valid.
    EXPECT_EQ(&PlayerManager::Instance(), manager);
    EXPECT_THAT(_loads, testing::IsEmpty());
}

TEST_F(PlayerManagerTest, ADownloadedConfigurationThatCannotBeAppliedGivesWayToTheBuiltInOne)
{
    const Testing::ExpectedErrors errors;
    SetMoney(50);
    Save();
    // Broken in the same way as the built-in table of the test before, but here there is a sound
    // configuration to fall back on, so no report appears.
    _document.Find("car_upgrade_levels")->Items()[0].Set("2", "2 * * 2");
    WriteFileAtomically(_data.Path() / "config.json", _document.Dump());
    Restart();
    EXPECT_EQ(Money(), 50);
    EXPECT_EQ(_report, "");
    EXPECT_THAT(_loads, ElementsAre("saved"));
    // The file is removed, so the next start does not run into it again.
    EXPECT_FALSE(std::filesystem::exists(_data.Path() / "config.json"));
}

TEST_F(PlayerManagerTest, ItemsAndTheEmptyAwardReadBackAsTheSharedOnes)
{
    // Starts the model, so that the items exist before they are looked up.
    GetPlayer();
    Json money;
    JsonSerializer::TrySerialize(ItemManager::GetItem(ItemType::Money), money);
    EXPECT_EQ(money.Dump(), R"({"Id":"Money","$type":"Autoryn.Economy.Items.Item"})");
    Ref<Item> item;
    // The id is in lower case, while the save writes "Money": the lookup does not depend on case.
    JsonSerializer::TryDeserializeText(R"({"Id":"money"})", item);
    EXPECT_TRUE(item == ItemManager::GetItem(ItemType::Money));

    std::vector<Ref<IAward>> awards = {EmptyAward::Instance(), EmptyAward::Instance()};
    Json record;
    JsonSerializer::TrySerialize(awards, record);
    // The second entry is the same object as the first, yet it is written by its id and not as a
    // "$ref" to the first.
    EXPECT_EQ(record[1].Dump(), R"({"Id":"empty_award","$type":"Autoryn.Economy.Award.EmptyAward"})");
    ASSERT_TRUE(JsonSerializer::TryDeserialize(record, awards));
    EXPECT_TRUE(awards.at(1) == EmptyAward::Instance());
}

TEST_F(PlayerManagerTest, FirstSettingsFollowTheDeviceLanguageWhereThereIsATranslation)
{
    Restart("uk");
    EXPECT_EQ(PlayerManager::Settings()->Locale(), LanguageCode::RU);
    // Nothing was saved after the first start, so this one chooses the language afresh. There is
    // no translation for "ja", which leaves EN.
    Restart("ja");
    EXPECT_EQ(PlayerManager::Settings()->Locale(), LanguageCode::EN);
}
}
}
