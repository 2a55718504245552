/*
 * Checks that applying a configuration document builds and updates the economy's live objects, and
 * that player progress survives the change. Tests start a player on a tiny document, take another
 * copy of it, edit rows in that copy and hand it to ConfigHelper or straight to the document's
 * Update. Results are then read back through id lookups in a shared entity registry, through the
 * player, or as the serialized save. Player, registry and last accepted document are global state,
 * so a lookup reflects the latest successful apply. The later tests feed in broken documents and
 * check that the error names the faulty place and that the game carries on with sound data.
 */
#include "economy/support/TinyConfig.h"

#include "economy/city/City.h"
#include "economy/city/CityState.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/MissionPack.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/daily/DailyFortuneWheel.h"
#include "economy/missions/generation/AbstractMissionSlot.h"
#include "economy/missions/generation/CardGenerator.h"
#include "economy/player/awards/ComplexAward.h"
#include "economy/player/awards/EmptyAward.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/player/items/ConversionRule.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/player/tutorials/Tutorial.h"
#include "platform/base/Clock.h"
#include "support/ExpectedErrors.h"

#include <gmock/gmock.h>

namespace Autoryn::Economy
{
namespace
{
using testing::ElementsAre;

// Adds readers for the global player and registry, so the helpers that look up models or save the
// player need a started game. They fetch objects anew on each call because an apply may replace
// the object behind an id.
class BindingTest : public TinyConfigTest
{
protected:
    // Keeps the container's order, so ElementsAre on the result checks the sequence as well as the
    // membership. Elements are dereferenced without a check, so the container must hold no null.
    static std::vector<std::string> Ids(const auto& entities)
    {
        std::vector<std::string> ids;
        for (const auto& entity : entities)
            ids.push_back(entity->Id());
        return ids;
    }

    // Looks the mission up by id on each call, so the same expression before and after an apply
    // shows the award of whichever mission object is registered then. The mission's award must be
    // a ComplexAward, whose parts are returned in order.
    static std::vector<Ref<IAward>> AwardParts(std::string_view missionId)
    {
        return As<ComplexAward>(Model<IMission>(missionId)->MissionAward())->Awards();
    }

    // Reads the first quantity of an items award. An award with an empty list makes at(0) throw,
    // which fails the test instead of reading out of bounds.
    static std::int64_t Amount(const Ref<IAward>& award) { return As<ItemsAward>(award)->AwardItems().at(0)->Quantity(); }

    static Json SavedPlayer()
    {
        Json saved;
        // Snapshots are compared as text, so the serializer is reset before each one to keep an
        // earlier call from influencing the next result.
        JsonSerializer::Reset();
        EXPECT_TRUE(JsonSerializer::TrySerialize(Ref<Player>(&CurrentPlayer()), saved));
        return saved;
    }
};

TEST_F(BindingTest, PlayerAndCity)
{
    Player& player = Start();
    EXPECT_EQ(player.GetLevel(), 1);
    EXPECT_EQ(player.MoneyLimit(), 5000);
    EXPECT_EQ(player.FortuneWheel()->AvailableCount(), 3);
    EXPECT_EQ(CardGenerator::Settings().AllProbabilities.at(CardType::Money), 99);
    EXPECT_EQ(CardGenerator::Settings().AllProbabilities.at(CardType::Crystal), 9);

    const auto& slots = player.GetCity()->ActiveState()->MissionSlots();
    // ASSERT rather than EXPECT, because the next lines index slots[0] and must not run on an
    // empty list.
    ASSERT_THAT(Ids(slots), ElementsAre("cabs"));
    EXPECT_THAT(Ids(slots[0]->StartParkings), ElementsAre("west"));
    EXPECT_EQ(slots[0]->LifeTime, -30);
    EXPECT_EQ(Model<ParkingPlace>("east")->Angle(), 90);

    // The stub carries just a type and a completed flag, like progress held without its full
    // tutorial. The apply must put a real suitcase tutorial in its place and carry the flag over,
    // which the cast and IsCompleted() check together.
    player.Tutorials()[TutorialType::BuyVehicleTutorial] = MakeRef<TutorialStub>(TutorialType::BuyVehicleTutorial, true);
    ConfigHelper::Apply(Document());
    EXPECT_TRUE(As<ITutorialWithSuitcase>(player.GetTutorial(TutorialType::BuyVehicleTutorial))->IsCompleted());
}

TEST_F(BindingTest, VehiclesAndTheirParts)
{
    const auto hatch = Start().GetGarage()->SelectedVehicleInfo();
    EXPECT_TRUE(hatch->IsPurchased());
    // The hatch is the selected car and counts as purchased from the start, while the other
    // configured car must not be.
    EXPECT_FALSE(Model<VehicleSaleInfo>("Coupe")->IsPurchased());
    EXPECT_EQ(hatch->Upgradable().NextLevel()->Requirements->InputCount(ItemType::Money), 300);
    EXPECT_THAT(Ids(hatch->Components()), ElementsAre("Hatch_component_Brakes", "Hatch_component_Engine"));
    EXPECT_THAT(Ids(hatch->UpgrageCategories()), ElementsAre("Hatch_category_Skin", "Hatch_category_Wheels"));
    EXPECT_FALSE(hatch->Components()[0]->IsLocked());
    EXPECT_TRUE(hatch->Components()[1]->IsLocked());
    // The third-color lookup must lead back to the registered skin itself, not to a separate copy
    // of it.
    EXPECT_TRUE(Model<VehicleUpgradeColor>("Hatch_paint_color_3")->GetVehicleSkin() == Model("Hatch_paint"));

    // Levels are indexed from 0, so at(2) is the third one, and at() throws if the document yields
    // fewer levels.
    const UpgradeCategoryLevel& top = hatch->Components()[1]->Upgradable().Levels().at(2);
    EXPECT_EQ(top.RequiredCards, 5);
    EXPECT_EQ(top.Requirements->InputCount(ItemType::Money), 40);
    EXPECT_EQ(top.LevelParams.MaxSpeed, 42); // From the fastest car of all
    EXPECT_EQ(top.Luxury(), 1);              // Second by luxury
    EXPECT_EQ(Document()->GetUpgradeCardCount(Document()->CarUpgrades()[1]), 3);
}

TEST_F(BindingTest, UpgradesAreOrderedByTheLevelsOfTheDocumentBeingApplied)
{
    Start();
    const auto wheels = Model<VehicleUpgradeCategory>("Hatch_category_Wheels");
    ASSERT_THAT(Ids(wheels->Upgrades()), ElementsAre("Hatch_steel", "Hatch_alloy"));

    // Raising the front row to level 5 must move steel behind alloy. An ordering that used levels
    // left on the upgrades by the previous apply would still put steel first. The category
    // reference is taken before the apply and must show the new order too.
    const auto config = Document();
    config->car_upgrades->front().level = "5";
    ConfigHelper::Apply(config);
    EXPECT_THAT(Ids(wheels->Upgrades()), ElementsAre("Hatch_alloy", "Hatch_steel"));
}

TEST_F(BindingTest, StoreOffersAndCardPrices)
{
    GameStore& store = *Start().GetGameStore();
    EXPECT_EQ(store.IAPPurchases().at(0)->Name(), "iap_purchase_gems5");
    // A lookup of an id with no registered object gives an empty reference, so this states that
    // the document creates nothing under that id.
    EXPECT_FALSE(Model("unused"));

    const auto config = Document();
    // Pairs a card with the price its offer must get. The last entry has no card at all and must
    // still be priced, at 1, instead of failing.
    const std::pair<Ref<ICard>, std::int64_t> prices[] = {
        {MakeRef<VehicleCard>(Model<VehicleSaleInfo>("Hatch")), 10},
        {MakeRef<VehicleCard>(Model<VehicleSaleInfo>("Coupe")), 17},
        {MakeRef<VehicleUpgradeCard>(Model<VehicleComponent>("Hatch_component_Brakes")), 77},
        {MakeRef<VehicleUpgradeCard>(Model<VehicleComponent>("Hatch_component_Engine")), 40},
        {nullptr, 1}};
    for (const auto& [card, price] : prices)
    {
        const auto offer = MakeRef<CardPurchase>(card);
        // Update fills a free-standing offer directly from the document, so the prices can be
        // checked without placing these offers in the store.
        config->Update(*offer);
        EXPECT_EQ(offer->SpeindingItemCount(), price) << offer->Name();
    }

    config->purchases->at(1).purchase_type = "IAP";
    // The braces replace the whole row, so fields not named here fall back to their defaults and
    // keep nothing of the old row.
    config->purchases->at(3) = {.purchase_id = "card_purchase_base", .purchase_type = "Card", .spending_expr = "cost*2"};
    ConfigHelper::Apply(config);
    EXPECT_TRUE(store.MoneyPurchases().empty());
    EXPECT_TRUE(Model<ItemsIAPGamePurchase>("coins"));
    // The new base formula doubles the cost: the Coupe card was priced at 17 above, and 17*2 gives
    // 34.
    EXPECT_EQ(Model<VehicleSaleInfo>("Coupe")->GetCardPurchase()->SpeindingItemCount(), 34);
}

// Update matches quantities by item type. Money is in both rules, so its object and its amount of
// 5 stay, not the configured 9. Crystal is missing from the configured rule, so it leaves both the
// list and the registry. Experience is new, so the configured object itself is taken in and
// registered. The configured rule has no results, so the star goes too.
TEST_F(BindingTest, ARuleFollowsTheConfiguredOneByItemType)
{
    const auto money = MakeRef<ItemQuantity>(ItemType::Money, 5);
    const auto crystals = MakeRef<ItemQuantity>(ItemType::Crystal, 2);
    const auto rule =
        MakeRef<ConversionRule>(ItemQuantities{money, crystals}, ItemQuantities{MakeRef<ItemQuantity>(ItemType::Star, 1)});
    rule->Register(EntityContainer::Instance());
    // Proves the crystals were registered to begin with; without it, the later check that they are
    // gone could pass for the wrong reason.
    ASSERT_TRUE(Model(crystals->Id()));
    const auto experience = MakeRef<ItemQuantity>(ItemType::Experience, 3);
    const auto configured = MakeRef<ConversionRule>(ItemQuantities{MakeRef<ItemQuantity>(ItemType::Money, 9), experience});

    Document()->Update(*rule, *configured);
    EXPECT_EQ(rule->ItemsForConversion(), (ItemQuantities{money, experience}));
    EXPECT_EQ(money->Quantity(), 5);
    EXPECT_TRUE(rule->ResultItems().empty());
    EXPECT_FALSE(Model(crystals->Id()));
    EXPECT_TRUE(Model(experience->Id()) == experience);
}

TEST_F(BindingTest, MissionsFormPacksAndTheirAwardsFollowProgress)
{
    EXPECT_THAT(Ids(Start().GetCampaign()->MissionPacks()), ElementsAre("story", "jobs"));
    EXPECT_THAT(Ids(Model<MissionPack>("story")->Missions()), ElementsAre("first", "second", "third"));
    EXPECT_EQ(Model<MissionPack>("story")->GetVehicleKind(), VehicleKind::LightWeight);
    EXPECT_TRUE(Model<IMission>("third")->ParentMission() == Model("second"));
    EXPECT_EQ(Amount(AwardParts("third").at(1)), 12);
    EXPECT_EQ(As<StoreSuitcasePurchaseAward>(AwardParts("third").at(2))->StoreSuitcasePurchaseId(), "case");
    EXPECT_EQ(AwardParts("second").size(), 2u);
    // The upgrade is locked here and open at the end of the test, once two missions are complete
    // and the document has been applied again.
    EXPECT_TRUE(Model<ILockable>("Hatch_alloy")->IsLocked());

    // Progress is written directly into the missions instead of being played. Both a count and a
    // finish time are set, and the apply below then works out awards and locks from them.
    for (const char* id : {"first", "second"})
    {
        Model<IMission>(id)->SetCompleteCount(2);
        Model<IMission>(id)->SetFinishedTime(DateTime::UtcNow());
    }
    Model<BaseCampaignMission>("first")->CoinTaken()["coin"] = 5;
    ConfigHelper::Apply(Document());
    // An apply builds new mission objects, so these lookups reach different instances from those
    // changed above. The count and the taken coin must have been copied across.
    EXPECT_EQ(Model<IMission>("first")->CompleteCount(), 2);
    EXPECT_TRUE(Model<BaseCampaignMission>("first")->CoinTaken().contains("coin"));
    // With progress in place, the last part of the first mission's award becomes an empty one, and
    // that of the second becomes a daily mission suitcase.
    EXPECT_TRUE(Is<EmptyAward>(AwardParts("first").back()));
    EXPECT_EQ(As<SuitcaseAward>(AwardParts("second").back())->GetSuitcaseType(), SuitcaseType::DailyMission);
    EXPECT_FALSE(Model<ILockable>("Hatch_alloy")->IsLocked());
}

TEST_F(BindingTest, ApplyingTellsListenersAndClosesWhatWasLeftRunning)
{
    // Declared before the connections, so they are destroyed after them; the listeners write to
    // these vectors by reference.
    std::vector<Ref<Config>> previous;
    std::vector<Ref<Config>> applied;
    // Connected before Start() so that the very first apply is recorded. This event passes the
    // document being replaced, which is null the first time, while the other passes the new one.
    const Connection before = ConfigHelper::ConfigBeforeApply().Connect(
        [&](const Ref<Player>&, const Ref<Config>& config) { previous.push_back(config); });
    const Connection after =
        ConfigHelper::ConfigApplied().Connect([&](const Ref<Player>&, const Ref<Config>& config) { applied.push_back(config); });
    Player& player = Start();
    const Ref<Config> first = ConfigHelper::LastSuccessConfig();
    EXPECT_EQ(previous, std::vector<Ref<Config>>{nullptr});
    EXPECT_EQ(applied, std::vector{first});
    // A null document is refused with false, and the count below shows that listeners are not told
    // of it as applied.
    EXPECT_FALSE(ConfigHelper::Apply(nullptr));
    EXPECT_EQ(applied.size(), 1u);

    const auto hatch = player.GetGarage()->SelectedVehicleInfo();
    const auto mission = Model<AbstractMission>("first");
    // Sets up three things an apply has to close: a running mission, a passenger in the car, and
    // an item lying in the city that belongs to the car.
    mission->Start(hatch, 0);
    ASSERT_TRUE(hatch->Add(ItemType::Human, 1));
    const auto bag = MakeRef<ItemQuantityWorldObject>(MakeRef<ItemQuantity>(ItemType::Pizza, 1));
    bag->SetOwner(hatch);
    player.GetCity()->AddItemQuantityWorldObject(bag);

    const auto next = Document();
    ConfigHelper::Apply(next);
    EXPECT_EQ(previous.back(), first);
    EXPECT_EQ(applied.back(), next);
    // This is the mission object held since before the apply, which must end as failed. The next
    // line looks the id up again and expects the attempt to be counted on the current object.
    EXPECT_EQ(mission->GetMissionState(), MissionState::Failed);
    EXPECT_EQ(Model<IMission>("first")->AttemptCount(), 1);
    EXPECT_EQ(hatch->CountOf(ItemType::Human), 0);
    EXPECT_TRUE(player.GetCity()->GetItemsByOwner(hatch).empty());
}

TEST_F(BindingTest, ApplyingTwiceChangesAndLeaksNothing)
{
    const auto clock = VirtualClock::Install(); // The record holds the time it was made
    Start();
    const Json before = SavedPlayer();
    const std::size_t registered = EntityContainer::Instance().Count();
    // Weak references do not keep their targets alive, and the temporary strong ones end with this
    // statement. If a target still exists after the apply, something has kept hold of an object
    // that was replaced.
    const WeakRef<Object> replaced[] = {Model("first"), Model("ride"), Model("story"), Model<IMission>("first")->MissionAward()};

    ConfigHelper::Apply(Document());
    // Lets work queued for the main thread finish first, so that the save, the registry count and
    // the weak references are examined in a settled state.
    MainThread::RunUntilIdle();
    EXPECT_EQ(SavedPlayer().Dump(), before.Dump());
    EXPECT_EQ(EntityContainer::Instance().Count(), registered);
    EXPECT_FALSE(Model<AbstractMission>("first")->WasShowed());
    // The streamed text is evaluated only when the expectation fails, that is when the object is
    // still alive, so the dereference does not touch an expired one.
    for (const auto& object : replaced)
        EXPECT_FALSE(object) << ClassName(*object);
}

TEST_F(BindingTest, AddedAndDroppedRowsKeepOtherProgress)
{
    Player& player = Start();
    const auto engine = Model<VehicleComponent>("Hatch_component_Engine");
    engine->Upgradable().AddCards(3);
    Model<VehicleSaleInfo>("Hatch")->Add(ItemType::Human, 1);

    auto config = Document();
    // Renaming the second row drops the Coupe and adds a Van in one step. Erasing the second
    // upgrade row removes the alloy wheels. Color ids count from 0, so a count of 2 leaves no
    // color_2.
    config->cars->at(1).car_id = "Van";
    config->car_upgrades->erase(config->car_upgrades->begin() + 1);
    config->car_upgrades->back().colors_count = "2";
    // A row with nothing but an id is enough for the place to join the slot's start parkings,
    // after the existing one.
    config->parking_places->push_back({.parking_place_id = "nowhere"});
    ConfigHelper::Apply(config);

    EXPECT_THAT(Ids(player.GetGarage()->VehiclesSaleInfos()), ElementsAre("Hatch", "Van"));
    for (const char* id : {"Coupe", "Coupe_component_Engine", "Hatch_alloy", "Hatch_paint_color_2"})
        EXPECT_FALSE(Model(id)) << id;
    // Unlike missions, a component whose rows remain is updated in place: it is the same object,
    // and its 3 cards are still there.
    EXPECT_TRUE(Model("Hatch_component_Engine") == engine);
    EXPECT_EQ(engine->Upgradable().CardsCollected(), 3);
    // The passenger is cleared even though the car stays, since an apply ends whatever was under
    // way.
    EXPECT_EQ(Model<VehicleSaleInfo>("Hatch")->CountOf(ItemType::Human), 0);
    EXPECT_THAT(Ids(player.GetCity()->ActiveState()->MissionSlots()[0]->StartParkings), ElementsAre("west", "nowhere"));

    // A new copy without the earlier edits, so the Coupe is back. Its first row, the selected
    // Hatch, is then removed, and the selection must move to a car that still exists.
    config = Document();
    config->cars->erase(config->cars->begin());
    ConfigHelper::Apply(config);
    EXPECT_EQ(player.GetGarage()->SelectedVehicleInfo()->Id(), "Coupe");
}

TEST_F(BindingTest, RowsDroppedAndAddedBackLeaveTheRestOfTheSaveAsItWas)
{
    const auto clock = VirtualClock::Install();
    Player& player = Start();
    Model<VehicleComponent>("Hatch_component_Engine")->Upgradable().AddCards(3);
    player.Inventory()->Add(ItemType::Crystal, 7);
    player.GetTutorial(TutorialType::MapTutorial)->SetIsCompleted(true);
    Model<IMission>("first")->SetCompleteCount(2);
    Model<IMission>("first")->SetFinishedTime(DateTime::UtcNow());
    // Applied once before the snapshot, so that whatever follows from the new progress, such as
    // changed awards, is already in it. Otherwise the final comparison would show those changes as
    // well as any damage from the dropped rows.
    ConfigHelper::Apply(Document());
    const Json before = SavedPlayer();

    // What a dropped row made is made afresh when the row comes back, so those rows held no progress.
    auto config = Document();
    // Copies the Coupe's complete row and changes just the id, so the Van has valid values in its
    // other fields and the Coupe itself stays.
    config->cars->push_back(config->cars->at(1));
    config->cars->back().car_id = "Van";
    config->car_upgrades->erase(config->car_upgrades->begin() + 1);
    config->car_upgrades->back().colors_count = "2";
    config->parking_places->push_back({.parking_place_id = "nowhere"});
    config->missions->pop_back();
    ConfigHelper::Apply(config);
    // These two confirm that the edited document really took effect. Had it been ignored, the
    // comparison after the return to the plain document would prove nothing.
    ASSERT_TRUE(Model("Van"));
    ASSERT_FALSE(Model("Hatch_alloy"));
    ConfigHelper::Apply(Document());
    EXPECT_EQ(SavedPlayer().Dump(), before.Dump());
    EXPECT_EQ(player.GetCampaign()->Missions().size(), 4u);
}

TEST_F(BindingTest, FaultyDocumentIsNamedAndDiscardedAndTheSaveSurvives)
{
    Start().Inventory()->Add(ItemType::Crystal, 123);
    const auto good = Document();
    // Version 4 marks the good document, so the loop can tell that it is still the last accepted
    // one after each rejection.
    good->system->front().config_version = "4";
    ASSERT_TRUE(ConfigHelper::ApplyDownloaded(good));
    ASSERT_TRUE(PlayerManager::WriteSaveRecords());
    // Read back instead of assuming 123, as the player may own crystals from the start.
    const std::int64_t crystals = CurrentPlayer().Inventory()->CountOf(ItemType::Crystal);
    // Reads the stored record afresh on each call, so it shows what is in storage and not what the
    // live player holds.
    const auto savedRecord = [] {
        return EntityContainer::Instance().GetPersistanceService()->LoadRawFsDataByEntityId(PlayerManager::PlayerID).Dump();
    };
    const std::string record = savedRecord();
    // Makes sure the record contains the inventory item, so that comparing records later can
    // reveal a lost save.
    ASSERT_NE(record.find("Crystal"), std::string::npos);

    // Each entry pairs an edit that spoils one place with text the error must contain. The lambdas
    // capture nothing, so they convert to plain function pointers. Slot formulas are tried with
    // sample values: "distance*100000" gives 50000000, so the distance used is 500, and "100 -
    // distance" comes out at -400. The expected text stops at the minus sign, so it does not
    // depend on that sample.
    const std::pair<void (*)(Config&), const char*> faults[] = {
        {[](Config& c) { c.car_upgrade_levels->front().cost_expr = "2*"; },
         R"(table "car_upgrade_levels", row "Hatch", field "cost_expr")"},
        {[](Config& c) { c.car_component_parameters->pop_back(); },
         R"(table "car_component_parameters", row "Brakes", field "component_type")"},
        {[](Config& c) { c.missions->at(1).start_condition = "level>"; },
         R"(table "missions", row "second", field "start_condition")"},
        {[](Config& c) { c.missions->at(1).money_expr = "gold"; }, R"(table "missions", row "second", field "money_expr")"},
        {[](Config& c) { c.global_variables->front().fortune_wheel_period = ""; },
         R"(table "global_variables", row "1", field "fortune_wheel_period")"},
        {[](Config& c) { c.cars->back().repair_gems_cost_expr = "2*"; },
         R"(table "cars", row "Coupe", field "repair_gems_cost_expr")"},
        {[](Config& c) { std::ranges::find(*c.purchases, "case", &PurchaseInfo::purchase_id)->spending_expr = "gold"; },
         R"(table "purchases", row "case", field "spending_expr")"},
        {[](Config& c) { c.global_variables->front().gem_to_coin_conversion = "2*"; },
         R"(table "global_variables", row "1", field "gem_to_coin_conversion")"},
        {[](Config& c) { c.global_variables->front().daily_mission_period = "2*"; },
         R"(table "global_variables", row "1", field "daily_mission_period")"},
        {[](Config& c) { c.global_variables->front().visual_upgrade_probability_expr = "gold"; },
         R"(table "global_variables", row "1", field "visual_upgrade_probability_expr")"},
        {[](Config& c) { c.global_variables->front().tires_restore_gems_expr = "("; },
         R"(table "global_variables", row "1", field "tires_restore_gems_expr")"},
        {[](Config& c) { c.car_upgrade_levels->front().levels_count = "2000000000"; },
         R"(table "car_upgrade_levels", row "Hatch", field "levels_count")"},
        {[](Config& c) { c.cars.reset(); }, R"(no table "cars")"},
        // Play reads these long after the document was taken: the settings and analytics, the store's cards, every award.
        {[](Config& c) { c.system.reset(); }, R"(no table "system")"},
        {[](Config& c) { c.suitcases->front()->configuration_id = "5"; },
         R"(table "suitcases" has no row for the store's suitcase, of type "Store")"},
        {[](Config& c) { c.global_variables->front().money_round = ""; },
         R"(table "global_variables", row "1", field "money_round")"},
        {[](Config& c) { c.global_variables->front().experience_round = "value*"; },
         R"(table "global_variables", row "1", field "experience_round")"},
        // A job evaluates these only as it is offered, with what the offer knows.
        {[](Config& c) { c.slots->front().money_expression = "distance*"; },
         R"(table "slots", row "cabs", field "money_expression")"},
        {[](Config& c) { c.slots->front().money_expression = "100 - distance"; },
         R"(table "slots", row "cabs", field "money_expression": gives -)"},
        {[](Config& c) { c.slots->front().exp_expression = "items_count"; },
         R"(table "slots", row "cabs", field "exp_expression")"},
        {[](Config& c) { c.slots->front().exp_expression = ""; }, R"(table "slots", row "cabs", field "exp_expression")"},
        {[](Config& c) { c.slots->front().time_expression = "distance/mission_complete_count"; },
         R"(table "slots", row "cabs", field "time_expression")"},
        // No count or price comes near what a formula can still count exactly.
        {[](Config& c) { c.slots->front().money_expression = "distance*100000"; },
         R"(table "slots", row "cabs", field "money_expression": "distance*100000" gives 50000000, beyond)"},
        {[](Config& c) { c.cars->back().repair_gems_cost_expr = "20000000"; },
         R"(table "cars", row "Coupe", field "repair_gems_cost_expr": "20000000" gives 20000000, beyond)"},
        {[](Config& c) { std::ranges::find(*c.purchases, "coins", &PurchaseInfo::purchase_id)->incoming_expr = "20000000"; },
         R"(table "purchases", row "coins", field "incoming_expr")"},
        {[](Config& c) { c.suitcases->front()->money_expr = "20000000"; },
         R"(field "money_expr": "20000000" gives 20000000, beyond)"},
        {[](Config& c) { c.car_upgrade_levels->front().cost_expr = "20000000"; },
         R"(table "car_upgrade_levels", row "Hatch", field "cost_expr")"},
        {[](Config& c) { c.global_variables->front().tires_restore_gems_expr = "20000000"; },
         R"(table "global_variables", row "1", field "tires_restore_gems_expr")"}};
    for (const auto& [spoil, message] : faults)
    {
        // A new document for each fault, so that faults do not add up and the error found belongs
        // to this edit alone.
        const auto bad = Document();
        spoil(*bad);
        {
            // The inner block limits error collection to the one rejected apply; the collector is
            // gone before the state checks below.
            const Testing::ExpectedErrors errors;
            EXPECT_FALSE(ConfigHelper::ApplyDownloaded(bad));
            EXPECT_TRUE(errors.Contains(message)) << message << " not in " << testing::PrintToString(errors.Errors);
        }
        // A rejection must leave three things as they were: the stored record, the live inventory
        // and the last accepted document.
        EXPECT_EQ(savedRecord(), record) << message;
        EXPECT_EQ(CurrentPlayer().Inventory()->CountOf(ItemType::Crystal), crystals);
        EXPECT_EQ(ConfigHelper::LastSuccessConfig()->GetConfigInfo().ConfigVersion(), 4);
    }
}

TEST_F(BindingTest, ARewardMapThatDoesNotReadGivesTheDefaultRewardsAndIsNamed)
{
    Start();
    const auto document = Document();
    // Bare numbers are not accepted as amounts, which must be formula texts. The next line gives
    // its amount as the text "7", so that map reads well and must not be reported.
    document->global_variables->front().new_player_reward = R"({"Money": 7, "Crystal": 3})";
    document->global_variables->front().inactive_reward = R"({"Money": "7"})";
    const Testing::ExpectedErrors errors;
    // Unlike the faults in the previous test, an unreadable reward map does not reject the
    // document; it is reported and the default rewards are used.
    EXPECT_TRUE(ConfigHelper::ApplyDownloaded(document));
    EXPECT_TRUE(errors.Contains(R"(field "new_player_reward": not an object of item names and formula texts)"));
    EXPECT_FALSE(errors.Contains("inactive_reward"));
    // The matched error no longer counts, so zero means that nothing else was reported.
    EXPECT_EQ(errors.Count(), 0u);
    // The default reward of 500 shows that the 7 from the unreadable map was not used.
    EXPECT_EQ(document->GetGlobalVariables().NewPlayerReward().at(0)->Quantity(), 500);
}

TEST_F(BindingTest, FaultyCachedDocumentDoesNotBlockTheStart)
{
    const std::pair<void (*)(Config&), const char*> faults[] = {
        {[](Config& c) { c.slots.reset(); }, R"(no table "slots")"},
        {[](Config& c) { c.system.reset(); }, R"(no table "system")"},
        {[](Config& c) { c.suitcases->clear(); }, R"(no row for the store's suitcase)"},
        // As an earlier version kept it: every mission paid the level's cap.
        {[](Config& c) { c.global_variables->front().mission_money_expr = "100/0"; },
         R"(field "mission_money_expr": "100/0" gives inf)"}};
    for (const auto& [spoil, message] : faults)
    {
        // The spoiled document is written to the cache before Start(), so the start finds it there
        // as if kept from an earlier run.
        const auto& cache = ConfigManager::ConfigContainer();
        cache->Data = Document();
        spoil(*cache->Data);
        cache->Save();

        const Testing::ExpectedErrors errors;
        // The start must succeed with a playable level 1 despite the bad cache, while the error
        // still names the fault. In the last case the division by zero yields infinity, which is
        // reported as a bad result.
        EXPECT_EQ(Start().GetLevel(), 1);
        EXPECT_TRUE(errors.Contains(message)) << message;
        // The faulty file must be removed, or the next start would meet it again.
        EXPECT_FALSE(std::filesystem::exists(cache->FullPath));
        // Ends the player so that the next fault goes through a full start instead of meeting a
        // game already running.
        PlayerManager::Destroy();
    }
}
}
}
