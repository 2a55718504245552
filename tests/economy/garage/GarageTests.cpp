/*
 * Checks card tracks, vehicle figures and the garage's rules on buying, lending, upgrading,
 * repairing, cargo and looks. The first tests build their tracks and parameter sets by hand; the
 * rest stand on a fixture that starts a player and holds two vehicles, the Hatch and the Coupe. A
 * typical test puts cards or money in place, asks a method for a command, executes it, and then
 * reads the models and the signals or queued events they raised. Tests that need other data edit a
 * configuration document, apply it and go on with the vehicles already in hand.
 */
#include "economy/garage/Garage.h"

#include "economy/city/City.h"
#include "economy/config/Config.h"
#include "economy/core/RefLists.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/SelectionEvents.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/IMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/player/items/ConversionRule.h"
#include "economy/player/items/ItemManager.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/support/TinyConfig.h"

namespace Autoryn::Economy
{
namespace
{
// Turns a command's result into one string, so that a single comparison checks the refusal and its
// amounts. Item data takes the place of the status name: a price of 300 with 100 in hand reads
// "Money lacks 200 of 300".
std::string Answer(const Ref<CommandResult>& result)
{
    if (const auto items = As<ItemQuantityCommandData>(result->GetCommandData()))
        return fmt::format("{} lacks {} of {}", items->ItemType, items->Delta, items->Total);
    return EnumName(result->GetCommandStatus());
}

// Levels are counted from one, so index 0 means that none is taken. The potential level is the one
// reached if the cards in hand were spent on every level they cover.
TEST(CardUpgradable, CardsReachFurtherThanTheLevelsTaken)
{
    CardUpgradable<UpgradeLevel> track;
    track.SetLevels({{0}, {10}, {20}, {50}});
    EXPECT_EQ(track.GetFirstLevelZeroFreeIndex(), 1);
    EXPECT_EQ(track.PreviousLevel(), nullptr);
    track.Upgrade();
    EXPECT_ANY_THROW(track.Upgrade());
    // 25 cards cover the 10 of level 2 but not the further 20 of level 3. The cards still wanted
    // for the whole track are 10 + 20 + 50 - 25 = 55.
    track.AddCards(25);
    EXPECT_EQ(track.PotentialLevelIndex(), 2);
    EXPECT_EQ(track.CardsRemain(), 55);

    std::string log;
    Connections watch;
    watch += track.CardsCollectedChanged.Connect([&](int cards) { log += fmt::format("cards {};", cards); });
    watch += track.LevelChanged.Connect([&](int level) { log += fmt::format("level {};", level); });
    watch += track.PotentialLevelChanged.Connect([&] { log += "potential;"; });
    // Taking level 2 spends 10 of the 25 cards, and the cards are told before the level. The
    // potential level was already 2, so its signal stays silent.
    track.Upgrade();
    EXPECT_EQ(log, "cards 15;level 2;");

    // New levels leave the potential level behind until the next level is taken.
    track.SetLevels({{0}, {10}, {5}, {50}});
    track.Upgrade();
    EXPECT_EQ(track.PotentialLevelIndex(), 3);
    EXPECT_EQ(log, "cards 15;level 2;cards 10;level 3;");

    // The track still holds 10 cards, so the sum is past what a 32-bit int can hold. Wrapped to a
    // negative count, it would pull the potential level down.
    track.AddCards(INT32_MAX);
    EXPECT_EQ(track.PotentialLevelIndex(), 4);
    track.SetLevels({{1}});
    EXPECT_EQ(track.CurrentLevelIndex(), 1);
    EXPECT_EQ(track.NextLevel(), nullptr);
}

TEST(CardUpgradable, ANegativeCountFromADamagedSaveLeavesTheNextLevelOutOfReach)
{
    CardUpgradable<UpgradeLevel> track;
    track.SetLevels({{3}, {5}});
    // The plain difference 3 - INT32_MIN is 2^31 + 3, which does not fit an int32_t and could wrap
    // to a negative need that looks affordable. The answer stops at INT32_MAX instead.
    track.SetCardsCollected(INT32_MIN);
    EXPECT_EQ(track.RemainToNextLevel(), INT32_MAX);
    EXPECT_FALSE(track.CanUpgrade());
    EXPECT_EQ(track.PotentialLevelIndex(), 0);
}

TEST(VehicleParameters, DisplayFiguresAreReckonedInSinglePrecisionAndListedInTableOrder)
{
    using enum VehicleParameterType;
    std::vector<VehicleParameterType> listed;
    for (const auto& [type, scale] : VehicleParameters::ScaleVehicleParams())
        listed.push_back(type);
    EXPECT_EQ(listed, (std::vector{Mass, MaxSpeed, EnginePower, MaxSteerAngle, BreakingForce, Durability, Luxury}));

    // 0.8f is a little above 0.8, so the exact product is about 96.0000014. In float that rounds
    // to 96 before the ceiling is taken. The scale table is shared and changed in place, which is
    // how the new entry reaches the parameters.
    VehicleParameters::ScaleVehicleParams().insert_or_assign(MaxSteerAngle, 120.0f);
    const VehicleParameters params{.MaxSteerAngle = 0.8f};
    EXPECT_EQ(params.GetCeilScaledParameter(MaxSteerAngle), 96) << "in double precision 0.8 x 120 rises to 97";
}

TEST(VehicleParameters, LookupsTruncateAndDisplayRoundsUp)
{
    using enum VehicleParameterType;
    VehicleParameters params{.MaxSpeed = 12.34f, .WheelSpringForce = -2.7f, .Capacity = 3};
    // A lookup cuts 12.34 to 12, while the display figure is scaled first and then rounded up.
    // WheelSpringForce has no entry in the scale table, so it is rounded as it is, and up from
    // -2.7 means -2.
    EXPECT_EQ(params.GetParameter(MaxSpeed), 12);
    EXPECT_EQ(params.GetCeilScaledParameter(MaxSpeed), 124);
    EXPECT_EQ(params.GetCeilScaledParameter(WheelSpringForce), -2);
    EXPECT_EQ((params - VehicleParameters{.Capacity = 5}).Capacity, UINT64_MAX - 1);
    // By way of double this rounds down to 2^63; converted directly it would round up to 2^63 + 2^40.
    EXPECT_EQ((VehicleParameters{.Capacity = (1ULL << 63) + (1ULL << 39) + 1}).GetScaledParameter(Capacity), 0x1p63f);

    // Giving each parameter its own enum number and comparing with a list in field order shows
    // that the enum and the fields keep the same order.
    for (const auto type : EnumValues<VehicleParameterType>())
        params.SetParameter(type, static_cast<int>(type));
    EXPECT_EQ(params, (VehicleParameters{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

class GarageTest : public TinyConfigTest
{
protected:
    // Start must run first: the initialisers below take the inventory and garage from its player
    // and look up models by id, and members are initialised in the order they are declared.
    Player& _player = Start();
    ItemStorage<ItemQuantity>& _inventory = *_player.Inventory();
    Garage& _garage = *_player.GetGarage();
    Ref<VehicleSaleInfo> _hatch = Model<VehicleSaleInfo>("Hatch");
    Ref<VehicleSaleInfo> _coupe = Model<VehicleSaleInfo>("Coupe");
    Ref<VehicleComponent> _brakes = Model<VehicleComponent>("Hatch_component_Brakes");
    Ref<VehicleComponent> _engine = Model<VehicleComponent>("Hatch_component_Engine");
};

TEST_F(GarageTest, CardsBuyAVehicleWithItsFreeLevels)
{
    const auto level = [](int cards, int64_t cost) {
        return VehicleSaleInfoLevel(cards, 1, 0, ConversionRule::MoneyPrice(cost));
    };
    // Levels 2 and 3 cost neither cards nor money, so they come with the vehicle and the start
    // level is 3. Four cards are one short of the 5 that level 1 needs.
    _coupe->Upgradable().SetLevels({level(5, 0), level(0, 0), level(0, 0), level(10, 500)});
    EXPECT_EQ(_coupe->VehicleStartLevel(), 3);
    MakeRef<VehicleCard>(_coupe, 4)->Apply();
    EXPECT_FALSE(_garage.HasVehicle("coupe"));

    _inventory.Add(ItemType::Money, 17);
    // The bought card is the fifth and completes level 1. The vehicle's id is "Coupe", so finding
    // it as "coupe" shows that case does not matter.
    _coupe->GetCardPurchase()->CanPurchase()->Execute(true);
    EXPECT_TRUE(_garage.HasVehicle("coupe"));
    EXPECT_TRUE(_coupe->IsNew());
    EXPECT_EQ(_coupe->Upgradable().CurrentLevelIndex(), 3);
    EXPECT_FALSE(_coupe->Components().at(0)->IsLocked());
    EXPECT_EQ(GameEventSystem::Instance().EventQueue().PopEvent<SelectVehicleControlEvent>()->Vehicle, _coupe);
}

TEST_F(GarageTest, ABoughtCardTurnsTheMissionMenuToThePackOfItsVehicle)
{
    const auto config = Document();
    for (MissionInfo& row : *config->missions)
        if (row.mission_id == "ride")
            row.required_car = "Coupe";
    ConfigHelper::Apply(config);
    const Ref<City> city = _player.GetCity();
    // The packs are looked up only after the configuration is applied, because applying builds
    // them anew and an earlier handle would be out of use.
    const auto story =
        FirstOrNone(city->GetMissionPacks(), [](const auto& pack) { return pack->GetRequiredVehicleId().empty(); });
    _inventory.Add(ItemType::Money, 1000);

    // The Coupe has a pack of its own; the Hatch has none, and the menu stays where it was.
    GameEventQueue& events = GameEventSystem::Instance().EventQueue();
    for (const auto& [vehicle, mission] : {std::pair(_coupe, "ride"), std::pair(_hatch, "first")})
    {
        // Each round starts from the story pack; otherwise the Hatch round would begin on the
        // Coupe's pack and could not show that the menu stays put.
        city->SetSelectedMissionPack(story);
        vehicle->GetCardPurchase()->CanPurchase()->Execute(true);
        EXPECT_EQ(events.PopEvent<SelectVehicleControlEvent>()->Vehicle, vehicle);
        EXPECT_EQ(events.PopEvent<MissionSelectedControlEvent>()->Mission, Model<IMission>(mission)) << vehicle->Id();
        EXPECT_EQ(city->GetSelectedMissionPack()->GetRequiredVehicleId(), vehicle == _coupe ? "Coupe" : "");
    }
}

TEST_F(GarageTest, TheCarsBadgeCountsOtherVehiclesWithNewsOrWaitingMissions)
{
    _garage.SetSelectedVehicleInfo(_coupe);
    EXPECT_EQ(_garage.GetNewCarsCount(false), 0);
    EXPECT_EQ(_garage.GetNewCarsCount(true), 1) << "the first mission waits for the Hatch";
    _hatch->Upgradable().AddCards(4); // Its next level would unlock the engine
    EXPECT_EQ(_garage.GetNewCarsCount(false), 1);
    EXPECT_EQ(_garage.GetGarageNotificationCount(), 1);

    // The selected vehicle counts only through its own badge.
    _garage.SetSelectedVehicleInfo(_hatch);
    EXPECT_EQ(_garage.GetNewCarsCount(true), 0);
    // Once selected, the Hatch leaves the count of other cars, yet this total stays 1 because its
    // own badge is added here.
    EXPECT_EQ(_garage.GetGarageNotificationCount(), 1);

    EXPECT_EQ(_hatch->VehicleOrientiedMissionCount(), 1);
    Model<IMission>("first")->SetIsShowed(true);
    EXPECT_EQ(_hatch->VehicleOrientiedMissionCount(), 0);
}

// A mission's car is lent over the player's choice, which stays laid aside however often the car is lent, and comes back
// when it is given back or lent itself; the player's own choice ends a loan.
TEST_F(GarageTest, ALentCarLeavesThePlayersChoiceToComeBack)
{
    _garage.SetSelectedVehicleInfo(_hatch);
    std::vector<std::string> changes;
    const auto follow = _garage.VehicleInfoSelectionChanged.Connect(
        [&](const Ref<VehicleSaleInfo>& now, const Ref<VehicleSaleInfo>&) { changes.push_back(now->Id()); });
    _garage.LendVehicle(_coupe);
    // A second loan of the same car must not lay the Coupe aside as if the player had chosen it.
    _garage.LendVehicle(_coupe);
    EXPECT_EQ(_garage.SelectedVehicleInfo(), _coupe);
    EXPECT_EQ(_garage.ChosenVehicleInfo(), _hatch);
    _garage.GiveBackLentVehicle();
    EXPECT_EQ(_garage.SelectedVehicleInfo(), _hatch);
    _garage.GiveBackLentVehicle();

    _garage.LendVehicle(_coupe);
    _garage.LendVehicle(_hatch);
    EXPECT_EQ(_garage.SelectedVehicleInfo(), _hatch) << "lending the chosen car gives it back";
    EXPECT_EQ(_garage.ChosenVehicleInfo(), _hatch);

    _garage.LendVehicle(_coupe);
    _garage.SetSelectedVehicleInfo(_coupe);
    _garage.GiveBackLentVehicle();
    EXPECT_EQ(_garage.SelectedVehicleInfo(), _coupe) << "chosen while lent, it is the player's own";
    // A change is told only when the selected vehicle really differs: the repeated loan, the
    // second give-back, the choice of the Coupe already on loan and the give-back after it add no
    // entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"Coupe", "Hatch", "Coupe", "Hatch", "Coupe"}));
    EXPECT_ANY_THROW(_garage.LendVehicle(nullptr));
}

TEST_F(GarageTest, ComponentLevelsAreTotalledByTheKindsOfTheirVehicle)
{
    const auto totals = [&] {
        return std::tuple(_garage.TotalLightweightComponentUpgraded(), _garage.TotalPickupComponentUpgraded(),
                          _garage.TotalAnyComponentUpgraded());
    };
    const auto takeBrakesLevel = [&] {
        _brakes->Upgradable().AddCards(_brakes->Upgradable().RemainToNextLevel());
        _inventory.Add(ItemType::Money, 100);
        _brakes->Upgrade();
    };
    EXPECT_EQ(totals(), std::tuple(1, 0, 1)); // The Hatch is light

    // A vehicle of both kinds counts twice in the whole; one of neither leaves the kinds' totals as they were.
    _hatch->SetVehicleKind(VehicleKind::LightWeight | VehicleKind::Pickup);
    // The brakes go to level 2 and are the only component with a level, so each kind's total
    // becomes 2. The pickup total jumps from 0 to 2 because it takes the whole level, not the
    // step.
    takeBrakesLevel();
    EXPECT_EQ(totals(), std::tuple(2, 2, 4));
    _hatch->SetVehicleKind(VehicleKind::Wagon);
    takeBrakesLevel();
    EXPECT_EQ(_brakes->Upgradable().CurrentLevelIndex(), 3);
    EXPECT_EQ(totals(), std::tuple(2, 2, 4));
}

TEST_F(GarageTest, ALevelNeedsCardsThenMoneyAndUnlocksItsComponent)
{
    EXPECT_EQ(Answer(_garage.CanUpgradeSelectedVehicle()), "Cards lacks 4 of 4");
    EXPECT_EQ(Answer(_engine->CanUpgrade()), "VehicleUpgradeCategoryIsLocked");
    _hatch->Upgradable().AddCards(4);
    _inventory.Add(ItemType::Money, 100);
    EXPECT_EQ(Answer(_garage.CanUpgradeSelectedVehicle()), "Money lacks 200 of 300");
    // The badge goes by cards alone and shows although 200 money is missing. Upgrade then changes
    // nothing, so the star count stays 1.
    EXPECT_EQ(_hatch->NewCount(), 1);
    _hatch->Upgrade();
    EXPECT_EQ(_hatch->VehicleStarCount(), 1);

    _inventory.Add(ItemType::Money, 500);
    const auto upgrade = _garage.CanUpgradeSelectedVehicle();
    // One command executed twice pays once: 600 money less 300 leaves 300. The second run finds
    // the last level already taken.
    upgrade->Execute(true);
    upgrade->Execute(true);
    EXPECT_EQ(Answer(_garage.CanUpgradeSelectedVehicle()), "MaxLevelReached");
    EXPECT_EQ(_inventory.CountOf(ItemType::Money), 300);
    EXPECT_EQ(_engine->Upgradable().CurrentLevelIndex(), 1);
    EXPECT_FLOAT_EQ(_hatch->VehicleParams().MaxSpeed, 122);
    EXPECT_EQ(_garage.TotalAnyComponentUpgraded(), 2);
}

TEST_F(GarageTest, AComponentUnlockedByALevelIsSeenUnlessNoLaterLevelNeedsCards)
{
    auto levels = _hatch->Upgradable().Levels();
    // The Hatch has two levels of its own. This third one asks for 6 cards, so after level 2 there
    // is still a level that needs cards, and that makes the engine count as seen.
    levels.emplace_back(6, 3, 0, ConversionRule::MoneyPrice(0));
    _hatch->Upgradable().SetLevels(levels);
    _hatch->Upgradable().AddCards(4);
    _inventory.Add(ItemType::Money, 300);
    _hatch->Upgrade();
    EXPECT_FALSE(_engine->IsLocked());
    EXPECT_TRUE(_engine->IsShowed());

    // The Coupe's one level is its last.
    MakeRef<VehicleCard>(_coupe, 5)->Apply();
    const auto coupeEngine = Model<VehicleComponent>("Coupe_component_Engine");
    EXPECT_FALSE(coupeEngine->IsLocked());
    EXPECT_FALSE(coupeEngine->IsShowed());
}

TEST_F(GarageTest, TheSelectedComponentsCommandFollowsTheSelection)
{
    EXPECT_EQ(Answer(_hatch->CanUpgradeSelectedComponent()), "VehicleComponentNotSelected");
    _engine->SetIsSelected(true);
    int switches = 0;
    const Connection watch = _hatch->SelectedComponentChanged.Connect([&] { ++switches; });
    _brakes->SetIsSelected(true);
    EXPECT_EQ(switches, 1);
    EXPECT_FALSE(_engine->IsSelected());

    _brakes->Upgradable().AddCards(7);
    _inventory.Add(ItemType::Money, 30);
    const auto upgrade = _hatch->CanUpgradeSelectedComponent();
    // The first run pays 20 of the 30 money for level 2. The second run and the direct Upgrade
    // find only 10 against the 40 of level 3 and change nothing, although the cards would do.
    upgrade->Execute(true);
    upgrade->Execute(true);
    _brakes->Upgrade();
    EXPECT_EQ(_brakes->Upgradable().CurrentLevelIndex(), 2);
    EXPECT_EQ(Answer(_hatch->CanUpgradeSelectedComponent()), "Money lacks 30 of 40");
}

TEST_F(GarageTest, UnlockingGivesTheFirstComponentLevelEvenUnpaid)
{
    // The level asks for 3 cards and 50 money and the player has neither. Unlocking still grants
    // it, and the cards stay at 0 instead of falling to -3.
    _engine->Upgradable().SetLevels({UpgradeCategoryLevel(3, {}, ConversionRule::MoneyPrice(50))});
    EXPECT_TRUE(_engine->Unlock());
    EXPECT_EQ(_engine->Upgradable().CurrentLevelIndex(), 1);
    EXPECT_EQ(_engine->Upgradable().CardsCollected(), 0);
}

TEST_F(GarageTest, AnswersFollowSelectionUnlockAndPurchase)
{
    EXPECT_EQ(Answer(_garage.CanStartFreeride()), "Ok");
    _garage.SetSelectedVehicleInfo(_coupe);
    EXPECT_EQ(Answer(_garage.CanStartFreeride()), "VehicleNotPurchased");
    // A locked vehicle is refused as locked first; only after Unlock does the answer turn to the
    // missing purchase.
    EXPECT_EQ(Answer(_garage.CanUpgradeSelectedVehicle()), "VehicleIsLocked");
    _coupe->Unlock();
    EXPECT_EQ(Answer(_garage.CanUpgradeSelectedVehicle()), "VehicleNotPurchased");
    EXPECT_EQ(Answer(_garage.CanRepairSelectedVehicle()), "VehicleNotPurchased");
    _coupe->Purchase();
    EXPECT_EQ(Answer(_garage.CanRepairSelectedVehicle()), "VehicleIsAlreadyRepair");

    int notices = 0;
    const Connection watch = _garage.SelectedVehicleIsBrokenChanged.Connect([&] { ++notices; });
    _hatch->SetHealth(0);
    EXPECT_EQ(notices, 0);
    _coupe->SetHealth(0);
    EXPECT_EQ(Answer(_garage.CanStartFreeride()), "VehicleIsBroken");
    EXPECT_EQ(Answer(_garage.CanRepairSelectedVehicle()), "Crystal lacks 1 of 1");
}

TEST_F(GarageTest, HealthTellsWhenItFallsBelowFullAndWhenItBreaksOrMends)
{
    std::string log;
    Connections watch;
    watch += _hatch->VehicleBrokenChange.Connect([&] { log += _hatch->IsBroken() ? "broken;" : "mended;"; });
    watch += _hatch->VehicleBrokenForGuiChange.Connect([&] { log += _hatch->IsBrokenForGui() ? "damaged;" : "whole;"; });
    watch += _hatch->HealthChanged.Connect([&](float health, float old) { log += fmt::format("{} from {};", health, old); });
    watch += _hatch->VehicleRestoreCardApplied.Connect([&](float health) { log += fmt::format("restored {};", health); });
    // Each step starts from the health that the step before left. The broken and damaged flags are
    // told before the health itself, and a repair's own signal comes last.
    const std::pair<std::function<void()>, std::string> steps[] = {
        {[&] { _hatch->SetHealth(1.5f); }, ""},
        {[&] { _hatch->SetHealth(0.75f); }, "damaged;0.75 from 1;"},
        {[&] { _hatch->SetHealth(0.75f + 1e-10f); }, ""},
        {[&] { _hatch->DamageReceived(50); }, "0.25 from 0.75;"},
        {[&] { _hatch->SetHealth(-0.2f); }, "broken;0 from 0.25;"},
        {[&] { _hatch->RepairOn(25); }, "mended;0.25 from 0;restored 25;"},
        {[&] { _hatch->RepairTotal(); }, "whole;1 from 0.25;restored 0.75;"},
    };
    // Health is a share kept within 0 and 1, so 1.5 is still full and -0.2 becomes 0. Adding 1e-10
    // is lost in a float at 0.75. With a durability of 100, damage of 50 points takes 0.75 down to
    // 0.25. The restored signal carries points after RepairOn, 25, but the share after
    // RepairTotal, 0.75.
    for (const auto& [step, heard] : steps)
    {
        log.clear();
        step();
        EXPECT_EQ(log, heard);
    }
}

TEST_F(GarageTest, HealthReturnsWithTimeExceptOnAMissionOrForCrystals)
{
    _hatch->DamageReceived(75);
    EXPECT_FLOAT_EQ(_hatch->BrokenRemainTime(), 2700);
    _hatch->AddActiveMission(Model<IMission>("first"));
    // Missing 0.75 takes 2700 seconds to return, so 900 seconds are worth 0.25. On a mission they
    // restore nothing and the points stay at a quarter; afterwards the same step lifts health from
    // 0.25 to 0.5.
    _garage.UpdateTime(900);
    EXPECT_EQ(_hatch->GetHealthPoints(), 2500);
    _hatch->RemoveActiveMission(Model<IMission>("first"));
    _garage.UpdateTime(900);
    EXPECT_FLOAT_EQ(_hatch->Health(), 0.5f);

    // Infinity times a step of zero seconds is not a number, and health has to come through that
    // step unchanged.
    _hatch->SetHealthRestorePerSecond(std::numeric_limits<float>::infinity());
    _garage.UpdateTime(0);
    EXPECT_FLOAT_EQ(_hatch->Health(), 0.5f);

    _hatch->DamageReceived(1000);
    _hatch->BuyRepair();
    EXPECT_TRUE(_hatch->IsBroken());
    _inventory.Add(ItemType::Crystal, 2);
    const auto repair = _hatch->CanRepair();
    repair->Execute(true);
    repair->Execute(true);
    EXPECT_FALSE(_hatch->IsBrokenForGui());
    EXPECT_EQ(_inventory.CountOf(ItemType::Crystal), 1);
}

TEST_F(GarageTest, CargoStaysWithinTheCapacity)
{
    ItemManager::SetItems({{ItemType::Box, MakeRef<Item>(ItemType::Box, ItemKind::Goods, 0, 2)}});
    int64_t reported = 0;
    const Connection watch = _hatch->ItemRemoved.Connect([&](const Ref<ItemQuantity>& item) { reported = item->Quantity(); });
    EXPECT_TRUE(_hatch->Add(ItemType::Box, 2));
    EXPECT_FALSE(_hatch->Add(ItemType::Box, 1));
    EXPECT_FALSE(_hatch->Remove(ItemType::Box, 3));
    // The argument comes straight from the inventory being emptied, and the signal must still
    // report the 2 taken out, not the 0 left.
    EXPECT_TRUE(_hatch->Remove(*_hatch->Inventory()->GetItemQuantity(ItemType::Box)));
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(_hatch->GoodsCapacity(), 0u);
}

TEST_F(GarageTest, LooseCargoExpiresOnlyAwayFromThePlayer)
{
    const auto bag = MakeRef<ItemQuantityWorldObject>(MakeRef<ItemQuantity>(ItemType::Pizza, 1));
    bag->SetDetachTimeLimit(60);
    // With the Hatch at 14 the first 50 seconds do not count; at 16 the next 50 do, which leaves
    // 60 - 50 = 10.
    _hatch->SetPosition({14, 0, 0});
    bag->UpdateTime(50);
    _hatch->SetPosition({16, 0, 0});
    bag->UpdateTime(50);
    EXPECT_FLOAT_EQ(bag->ExpireRemainTime(), 10);

    bag->SetOwner(_hatch);
    bag->UpdateTime(50);
    // Being let go starts the limit afresh at 60, not at the 10 that were left before the bag had
    // an owner.
    bag->SetOwner(nullptr);
    EXPECT_FLOAT_EQ(bag->ExpireRemainTime(), 60);
}

TEST_F(GarageTest, LuxuryBonusIsThePerCentAboveTheLowest)
{
    EXPECT_EQ(_player.BonusForLuxury(), 0); // The lowest luxury is zero

    const auto config = Document();
    // The Hatch has 249 + 1 for its brakes = 250 at level 1, and 398 + 2 with the engine = 400 at
    // level 2. Against the Coupe's 200 that is 25 and then 100 per cent more.
    for (CarLevelInfo& row : *config->car_levels)
        row.luxury = row.car_id == "Coupe" ? "200" : row.level == "1" ? "249" : "398";
    ConfigHelper::Apply(config);
    EXPECT_EQ(_player.BonusForLuxury(), 25); // Each of its unlocked components adds one

    _hatch->Upgradable().AddCards(4);
    _inventory.Add(ItemType::Money, 300);
    _hatch->Upgrade();
    EXPECT_EQ(_player.BonusForLuxury(), 100);
    _garage.SetSelectedVehicleInfo(_coupe);
    EXPECT_EQ(_player.BonusForLuxury(), 0);
}

TEST_F(GarageTest, BoundsTakeOneUpgradePerSlotAndEveryLastComponentLevel)
{
    // Steel and alloy share the wheels slot and the paint has its own. The upper bound takes the
    // better wheels and the paint, 5 + 1; the lower bound takes the weaker wheels and the paint, 3
    // + 1.
    Model<VehicleUpgrade>("Hatch_steel")->SetUpgradeParams({.MaxSpeed = 3});
    Model<VehicleUpgrade>("Hatch_alloy")->SetUpgradeParams({.MaxSpeed = 5});
    Model<VehicleUpgrade>("Hatch_paint")->SetUpgradeParams({.MaxSpeed = 1});
    _hatch->CalculateAndSetMaxVehicleParams();
    _garage.CalculateAndSetMaxVehiclesParameters();
    EXPECT_FLOAT_EQ(_hatch->MaxVehicleParams().MaxSpeed, 120 + 42 + 5 + 1);
    EXPECT_FLOAT_EQ(_garage.MinGarageVehicleParams().MaxSpeed, 120 + 3 + 1);
    EXPECT_FLOAT_EQ(_garage.MinGarageVehicleParams().Mass, 900);
}

TEST_F(GarageTest, LuxuryComesFromLevelsAndALockedComponentGivesNothingElse)
{
    // The 500 luxury of the steel wheels must not appear in any sum below, while their 3 of speed
    // does.
    Model<VehicleUpgrade>("Hatch_steel")->SetUpgradeParams({.MaxSpeed = 3, .Luxury = 500});
    _engine->Upgradable().SetLevels({UpgradeCategoryLevel(0, {.MaxSpeed = 7, .Luxury = 30}, ConversionRule::MoneyPrice(0)),
                                     UpgradeCategoryLevel(0, {.MaxSpeed = 50}, ConversionRule::MoneyPrice(0))});
    const auto figures = [&] {
        _hatch->CalculateVehicleParams();
        return std::pair(_hatch->VehicleParams().MaxSpeed, _hatch->VehicleParams().Luxury);
    };
    EXPECT_EQ(figures(), std::pair(120.0f + 3, int64_t{0 + 1})); // The car's first level and the brakes' level

    // A save may hold a level of a component that is still locked.
    _engine->Upgradable().SetCurrentLevelIndex(1);
    EXPECT_EQ(figures(), std::pair(120.0f + 3, int64_t{1 + 30}));
    // Unlock keeps the level already held. Had it also taken the free second level, its 50 of
    // speed would show in the figures.
    EXPECT_TRUE(_engine->Unlock());
    EXPECT_EQ(_engine->Upgradable().CurrentLevelIndex(), 1);
    EXPECT_EQ(figures(), std::pair(120.0f + 3 + 7, int64_t{1 + 30}));
}

TEST_F(GarageTest, NewFiguresRefreshHealthPointsAndCargoSpace)
{
    std::string log;
    Connections watch;
    watch += _hatch->HealthChanged.Connect([&](float health, float old) { log += fmt::format("health {} {};", health, old); });
    watch += _hatch->ParamsChanged.Connect([&](const VehicleParameters& old) { log += fmt::format("was {};", old.Durability); });
    watch += _hatch->Inventory()->Changed.Connect([&] { log += "cargo;"; });
    const auto recompute = [&](const VehicleParameters& gain) {
        log.clear();
        _hatch->SetStoreVehicleParams(_hatch->StoreVehicleParams() + gain);
        _hatch->CalculateVehicleParams();
        return log;
    };
    // More durability means more health points at the same share, so health is told as 1 from 1.
    // More capacity refreshes the cargo, more mass tells only the parameters, and a recount
    // without a change is silent.
    EXPECT_EQ(recompute({.Durability = 1}), "health 1 1;was 100;");
    EXPECT_EQ(recompute({.Capacity = 1}), "was 101;cargo;");
    EXPECT_EQ(recompute({.Mass = 1}), "was 101;");
    EXPECT_EQ(recompute({}), "");
}

TEST_F(GarageTest, OneUpgradeIsMountedAndUnseenLooksComeFirst)
{
    const auto wheels = Model<VehicleUpgradeCategory>("Hatch_category_Wheels");
    const auto steel = Model<VehicleUpgrade>("Hatch_steel");
    const auto alloy = Model<VehicleUpgrade>("Hatch_alloy");
    // Every look is the player's to choose, until they leave it to chance: one that a card gives waits for them, and neither
    // comes nor goes on its own from one drive to the next.
    EXPECT_FALSE(wheels->IsUseRandom());
    EXPECT_FALSE(Model<VehicleUpgradeCategory>("Hatch_category_Skin")->IsUseRandom());
    EXPECT_FALSE(Model<VehicleSkin>("Hatch_paint")->IsUseRandom());
    Random random(1);
    MakeRef<VisualUpgradeCard>(alloy)->Apply();
    EXPECT_EQ(_hatch->NewCount(), 1);
    for (int drive = 0; drive < 2; ++drive)
    {
        EXPECT_FALSE(wheels->ChooseRandom(random));
        EXPECT_EQ(wheels->EnabledUpgrade(), steel);
    }
    wheels->SetIsUseRandom(true);
    EXPECT_EQ(_hatch->NewCount(), 0);
    // The unseen alloy goes first, and the next choice avoids the look already mounted. With two
    // upgrades that leaves one candidate each time, so the result does not hang on the seed.
    EXPECT_TRUE(wheels->ChooseRandom(random));
    EXPECT_EQ(wheels->EnabledUpgrade(), alloy);
    EXPECT_TRUE(wheels->ChooseRandom(random));
    EXPECT_EQ(wheels->EnabledUpgrade(), steel) << "left to chance, a look changes at every drive";
    wheels->SetIsUseRandom(false);

    int switches = 0;
    const Connection watch = wheels->EnabledUpgradeChanged.Connect([&] { ++switches; });
    alloy->SetIsEnabled(true);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(wheels->EnabledUpgrade(), alloy);
    EXPECT_FALSE(steel->IsEnabled());

    const auto paint = Model<VehicleSkin>("Hatch_paint");
    // Colour 3 is unlocked before colour 2, yet the choices below come as 2 and then 3: unseen
    // colours are taken by index, not by when they were gained.
    paint->Colors()[3]->Unlock();
    paint->Colors()[2]->Unlock();
    EXPECT_FALSE(paint->IsShowed());
    EXPECT_FALSE(paint->ChooseRandom(random));
    paint->SetIsUseRandom(true);
    for (const int expected : {2, 3})
    {
        EXPECT_TRUE(paint->ChooseRandom(random));
        EXPECT_EQ(paint->SelectedColorIndex(), expected);
    }
    EXPECT_TRUE(paint->IsShowed());

    // A new configuration takes both away.
    const auto config = Document();
    // The paint has to be the last upgrade row for this to reach it. With two colours left, index
    // 3 no longer exists and falls back to 0; without the alloy, the slot falls back to the steel.
    config->car_upgrades->back().colors_count = "2";
    std::erase_if(*config->car_upgrades, [](const CarUpgradeInfo& row) { return row.upgrade_id == "alloy"; });
    ConfigHelper::Apply(config);
    EXPECT_EQ(wheels->EnabledUpgrade(), steel);
    EXPECT_EQ(paint->SelectedColorIndex(), 0);
}

TEST_F(GarageTest, CardsMergeOnlyWithTheirLike)
{
    const auto money = [](int64_t count) { return MakeRef<ItemsCard>(MakeRef<ItemQuantity>(ItemType::Money, count)); };
    // Neighbours share a card class but differ in item, vehicle, component or colour, so among the
    // 64 pairs only a card with itself may merge.
    const std::vector<Ref<ICard>> cards = {money(100),
                                           MakeRef<ItemsCard>(MakeRef<ItemQuantity>(ItemType::Crystal, 1)),
                                           MakeRef<VehicleCard>(_hatch),
                                           MakeRef<VehicleCard>(_coupe),
                                           MakeRef<VehicleUpgradeCard>(_brakes),
                                           MakeRef<VehicleUpgradeCard>(_engine),
                                           MakeRef<SkinColorCard>(Model<VehicleUpgradeColor>("Hatch_paint_color_0")),
                                           MakeRef<SkinColorCard>(Model<VehicleUpgradeColor>("Hatch_paint_color_1"))};
    for (const auto& card : cards)
        for (const auto& other : cards)
            EXPECT_EQ(card->CanMerge(other), card == other);

    cards[0]->Merge(money(250));
    EXPECT_EQ(As<ItemsCard>(cards[0])->GetItemQuantity()->Quantity(), 350);
    EXPECT_EQ(cards[0]->Count(), 1);
}

TEST_F(GarageTest, ASkinSeenBeforeANewColourIsSeenAgain)
{
    const auto paint = Model<VehicleSkin>("Hatch_paint");
    paint->SetIsUseRandom(false);
    paint->SetIsShowed(true);
    // A newly unlocked colour takes back the seen mark and counts as one piece of news.
    paint->Colors()[2]->Unlock();
    EXPECT_FALSE(paint->IsShowed());
    EXPECT_EQ(paint->NewCount(), 1);

    // The customise screen marks it seen; lists that point at unseen looks wait for the word.
    std::vector<bool> heard;
    const Connection watch = paint->IsShowedChanged.Connect([&](bool showed) { heard.push_back(showed); });
    paint->SetIsShowed(true);
    EXPECT_TRUE(paint->IsShowed());
    EXPECT_EQ(paint->NewCount(), 0);
    EXPECT_EQ(heard, std::vector{true});
}

}
}
