/*
 * Evaluates the shipped configuration's formulas in the game states where they are read, and
 * compares its tables with the objects built from them. The fixture's Check methods each cover one
 * area at the player's current state, and the tests move that state: one through every player
 * level, another through every level of each vehicle and component. The checks ask mostly for
 * positive amounts rather than exact ones, so the balance can be retuned without touching them.
 */
#include "economy/builtin/BuiltInGame.h"

#include "economy/city/CityState.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/garage/VehicleUpgrade.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/generation/AbstractMissionSlot.h"
#include "economy/player/PlayerDataInfo.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/awards/AwardUtils.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/player/store/MoneyPurchase.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "support/ExpectedErrors.h"

namespace Autoryn::Economy
{
namespace
{
/// Applying the configuration evaluates the formulas of its bindings; these checks evaluate those that are read later.
class BuiltInFormulas : public BuiltInGame
{
protected:
    void CheckGlobals() const
    {
        const GlobalVariables& globals = _config->GetGlobalVariables();
        // These are all in seconds, and none may be shorter than a minute.
        for (const float seconds : {globals.FreeridePackPeriod(), globals.DailyMissionPeriod(), globals.FortuneWheelPeriod(),
                                    globals.LongInactivityTime(), _player->GetGameStore()->UpdatePeriod(),
                                    _player->GetPlayerDriftInfo()->DynamicTiresFullRestoreTime(),
                                    _player->GetPlayerDriftInfo()->DynamicTiresTotalBurnTime()})
            EXPECT_GE(seconds, 60);
        EXPECT_GT(globals.GemToCoinConversion(), 0);
        EXPECT_GT(globals.WatchAdAfterWheelReward()->Quantity(), 0);
        EXPECT_FALSE(globals.NewPlayerReward().empty());
        OrderedMap<ItemType, Ref<ItemQuantity>> unpaid;
        EXPECT_GT(globals.GetInactiveReward(TimeSpan::FromDays(1), unpaid)->Quantity(), 0);
        EXPECT_GT(_player->GetPlayerDriftInfo()->DynamicTiresRestoreGemsCost(), 0);
        // The condition holds at level 8 alone, not from 8 upwards. The walk through the player
        // levels tests both sides of it.
        EXPECT_EQ(_player->GetPlayerDataInfo()->ShowCondition(), _player->GetLevel() == 8);
        EXPECT_FALSE(ExpressionParser::EvaluateFlag(globals.InterstitialAdExpression()));

        // This formula reads a name that the caller must supply. One second is the smallest whole
        // time, where a price rounded down would first reach 0.
        ParserContext context;
        context.AddConstant("seconds", 1);
        EXPECT_GT(ExpressionParser::EvaluateLong(globals.MissionTimeToGemsExpression(), &context), 0);
    }

    void CheckSuitcases() const
    {
        for (const SuitcaseType type : EnumValues<SuitcaseType>())
        {
            SCOPED_TRACE(EnumName(type));
            const SuitcaseInfo& info = *_config->SuitcaseInfos().GetOr(type);
            for (const int64_t amount :
                 {info.MoneyCountForCard(), info.CrystalCountForCard(), info.RepairCountForCard(), info.VehicleCardCount(),
                  info.UpgradeCardCount(), int64_t{info.FreeCardCount()}, int64_t{info.SingleCardCountCount()}})
                EXPECT_GT(amount, 0);
            // One card of a vehicle gives it away, so suitcases must not reach beyond the vehicles that are owned.
            EXPECT_EQ(info.DeltaVehicle(), 0);
            const Ref<Suitcase> suitcase = MakeRef<SuitcaseAward>(type, VehicleKind::Universal, 0)->CreateSuitcase();
            EXPECT_EQ(suitcase->CardCount(), info.CardCount());
            // With no free card left, the next one has to be paid for, which gives the cost
            // formula something to return.
            suitcase->SetFreeCardCount(0);
            EXPECT_GT(suitcase->CostOfNextPurchasing(), 0);
        }
    }

    void CheckStore() const
    {
        GameStore& store = *_player->GetGameStore();
        for (const auto& offer : store.IAPPurchases())
            EXPECT_GT(offer->IncomingItemCount(), 0) << offer->Id();
        for (const auto& offer : store.MoneyPurchases())
            EXPECT_TRUE(offer->SpeindingItemCount() > 0 && offer->IncomingItemCount() > 0) << offer->Id();
        for (const auto& offer : store.SuitcasePurchases())
            EXPECT_TRUE(offer->SpeindingItemCount() > 0 && offer->GenerateSuitcase(nullptr)->CardCount() > 0) << offer->Id();
        // A card must cost more than 1, a stricter bound than the other offers have.
        for (const auto& offer : store.CardPurchases())
            EXPECT_GT(offer->SpeindingItemCount(), 1) << offer->Name();
    }

    void CheckMissions() const
    {
        // Campaign missions and generated jobs share this check: each must pay both money and
        // experience before any bonus.
        const auto expectPay = [](const IMission& mission) {
            EXPECT_GT(AwardExtention::GetBaseMoneyAwardQuantity(mission.MissionAward()), 0);
            EXPECT_GT(AwardExtention::GetBaseExperienceAwardQuantity(mission.MissionAward()), 0);
        };
        for (const Ref<IMission>& mission : _player->GetCampaign()->Missions())
        {
            SCOPED_TRACE(mission->Id());
            // The walk through the levels calls this first at level 1, so no campaign mission may
            // have a start condition that a new player fails.
            EXPECT_TRUE(mission->StartCondition()->Evaluate());
            expectPay(*mission);
        }
        for (const Ref<AbstractMissionSlot>& slot : _player->GetCity()->ActiveState()->MissionSlots())
        {
            SCOPED_TRACE(slot->Id());
            // The job is made for the player's present level, so the reward formulas see a new
            // value each time the level rises.
            expectPay(*slot->GenerateMission(nullptr, _player->GetLevel()));
            EXPECT_GE(slot->GetMissionTimeLimit(), 60);
        }
    }

    // Leaves the vehicle at half health, which callers must expect. Damage is needed for the
    // restore time and the repair cost to have something to measure.
    static void CheckVehicle(VehicleSaleInfo& vehicle)
    {
        vehicle.SetHealth(0.5f);
        EXPECT_GT(vehicle.HealthRestoreTime(), 0);
        EXPECT_GT(vehicle.RepairGemsCost(), 0);
        EXPECT_GT(vehicle.CardSelectProbability(), 0);
        EXPECT_GT(vehicle.Durability(), 0);
        // A part that already holds the cards for its next level, as one that the car's next level opens, is dealt none.
        for (const Ref<VehicleComponent>& component : vehicle.Components())
            if (component->Upgradable().PotentialLevelIndex() > component->Upgradable().CurrentLevelIndex())
                EXPECT_EQ(component->CardSelectProbability(), 0);
            else
                EXPECT_GT(component->CardSelectProbability(), 0);
        // Unlike the components above, these upgrades have no exception: each must have a chance
        // of being dealt.
        for (const Ref<VehicleUpgradeCategory>& category : vehicle.UpgrageCategories())
            for (const Ref<VehicleUpgrade>& upgrade : category->Upgrades())
                EXPECT_GT(upgrade->CardSelectProbability(), 0);
    }
};
}

// Compares counts of rows with counts of built objects, so that a row dropped on the way from the
// configuration to the game shows up even when nothing is logged.
TEST_F(BuiltInFormulas, ANewPlayerGetsEveryRow)
{
    EXPECT_EQ(_player->GetLevel(), 1);
    EXPECT_EQ(_garage->SelectedVehicleInfo()->Id(), _config->Cars().front().CarId());
    EXPECT_EQ(_garage->VehiclesSaleInfos().size(), _config->Cars().size());
    EXPECT_EQ(_player->Upgradable().Levels().size(), _config->PlayerLevels().size());
    EXPECT_EQ(_player->GetCampaign()->Missions().size(), _config->Missions().size());
    EXPECT_EQ(_player->GetCampaign()->MissionPacks().size(), _config->MissionPackInfos().size());
    EXPECT_EQ(_player->GetCity()->ParkingPlaces().size(), _config->ParkingPlaces().size());
    EXPECT_EQ(_config->GetItems().size(), _config->Items().size());
    EXPECT_EQ(_config->SuitcaseInfos().size(), EnumValues<SuitcaseType>().size());

    GameStore& store = *_player->GetGameStore();
    // One row of the purchases holds the prices of single cards and becomes no offer in the three
    // lists, so it is added by hand.
    const size_t cardPriceRows = 1;
    EXPECT_EQ(store.IAPPurchases().size() + store.MoneyPurchases().size() + store.SuitcasePurchases().size() + cardPriceRows,
              _config->Purchases().size());

    // The configuration keeps the levels and upgrades of all cars in flat tables. Only the sums
    // over every vehicle can be compared with them, and a row that names no known car would leave
    // a sum short.
    size_t levels = 0;
    size_t upgrades = 0;
    for (const Ref<VehicleSaleInfo>& vehicle : _garage->VehiclesSaleInfos())
    {
        // The selected car is the only one a new player owns.
        EXPECT_EQ(vehicle->IsPurchased(), vehicle == _garage->SelectedVehicleInfo()) << vehicle->Id();
        EXPECT_EQ(vehicle->Components().size(), _config->CarComponentParameters().size()) << vehicle->Id();
        levels += vehicle->Upgradable().Levels().size();
        for (const Ref<VehicleUpgradeCategory>& category : vehicle->UpgrageCategories())
            upgrades += category->Upgrades().size();
    }
    EXPECT_EQ(levels, _config->CarLevels().size());
    EXPECT_EQ(upgrades, _config->CarUpgrades().size());

    const auto& slots = _player->GetCity()->ActiveState()->MissionSlots();
    // Stops here on a mismatch, as the comparisons of each slot's parking places would then say
    // little.
    ASSERT_EQ(slots.size(), _config->Slots().size());
    for (const Ref<AbstractMissionSlot>& slot : slots)
    {
        EXPECT_EQ(slot->StartParkings.size(), slot->SlotInfo->StartParkingsIds().size()) << slot->Id();
        EXPECT_EQ(slot->DestinationParkings.size(), slot->SlotInfo->DestinationParkingsIds().size()) << slot->Id();
    }
}

// All five tables share one set, so an id used by both a car and a mission fails just as one used
// twice among the cars. The second argument of add is a pointer to the member that holds the id,
// since each row type names it differently.
TEST_F(BuiltInFormulas, NoRowHidesAnotherInTheRegistry)
{
    std::set<std::string> ids;
    const auto add = [&](const auto& rows, auto id) {
        for (const auto& row : rows)
            EXPECT_TRUE(ids.insert(row.*id).second) << row.*id << " is used twice";
    };
    add(_config->Cars(), &CarInfo::car_id);
    add(_config->Missions(), &MissionInfo::mission_id);
    add(_config->MissionPackInfos(), &MissionPackInfo::mission_pack_tag);
    add(_config->ParkingPlaces(), &ParkingPlaceInfo::parking_place_id);
    add(_config->Purchases(), &PurchaseInfo::purchase_id);
}

TEST_F(BuiltInFormulas, HoldAtEveryPlayerLevel)
{
    const Testing::ExpectedErrors log; // Also gathers the warnings, such as that of a missing distance
    for (int level = 1; level <= std::ssize(_config->PlayerLevels()); ++level)
    {
        SCOPED_TRACE(fmt::format("level {}", level));
        // GainLevel must move the player by exactly one level. If it skipped or stuck, the rest of
        // the walk would check the wrong levels, so the test ends.
        ASSERT_EQ(_player->GetLevel(), level);
        // Applying again at each level evaluates the binding formulas with that level's values,
        // before the checks read the results.
        ASSERT_TRUE(ConfigHelper::Apply(_config));
        CheckGlobals();
        CheckSuitcases();
        CheckStore();
        CheckMissions();
        CheckVehicle(*_garage->SelectedVehicleInfo());
        // This also runs after the checks of the last level, so trying to go past the top must log
        // nothing either.
        GainLevel();
    }
    // Comparing whole lists rather than counts makes a failure print the lines themselves.
    EXPECT_EQ(log.Errors, std::vector<std::string>());
    EXPECT_EQ(log.Warnings, std::vector<std::string>());
}

// Walks levels 1 to 7, where the dialog must stay closed, and then tries both ways of leaving it
// at level 8. Showing it does not use it up; only the player's answer does.
TEST_F(BuiltInFormulas, TheRatingIsAskedForAtItsLevelUntilThePlayerHasAnswered)
{
    PlayerDataInfo& info = *_player->GetPlayerDataInfo();
    while (_player->GetLevel() < 8)
    {
        EXPECT_FALSE(info.CanShowRateMeDialog()->IsOk()) << "at level " << _player->GetLevel();
        GainLevel();
    }
    ASSERT_TRUE(info.CanShowRateMeDialog()->IsOk());
    info.CanShowRateMeDialog()->Execute(true);
    EXPECT_TRUE(info.CanShowRateMeDialog()->IsOk()) << "Closed without an answer, it comes again";

    info.RateGameDialogIgnore();
    EXPECT_FALSE(info.CanShowRateMeDialog()->IsOk()) << "Rated, or told never to ask again";
}

TEST_F(BuiltInFormulas, HoldAtEveryLevelOfEveryVehicleAndComponent)
{
    // The player reaches the top first, so the money limit that pays for each step below is that
    // of the highest level.
    while (!_player->Upgradable().IsMaxLevel())
        GainLevel();
    for (const Ref<VehicleSaleInfo>& vehicle : _garage->VehiclesSaleInfos())
    {
        SCOPED_TRACE(vehicle->Id());
        _player->Inventory()->Add(ItemType::Money, _player->MoneyLimit());
        // The first car is already owned, and the others are bought with the money just added.
        if (!vehicle->IsPurchased())
            vehicle->GetCardPurchase()->CanPurchase()->Execute(true);
        _garage->SetSelectedVehicleInfo(vehicle);

        // Takes a vehicle or a component from level 1 to its top. With a top level of 5 it checks
        // and raises four times. A failed ASSERT leaves only this lambda, so the test goes on with
        // the next part.
        const auto climb = [&](auto& part) {
            for (int level = 1; level < part.Upgradable().MaxLevel(); ++level)
            {
                ASSERT_EQ(part.Upgradable().CurrentLevelIndex(), level);
                // Read before the raise, because every single level, of the car or of one part,
                // must add to the car's luxury.
                const int64_t luxury = vehicle->Luxury();
                CheckVehicle(*vehicle);
                Raise(part);
                EXPECT_GT(vehicle->Luxury(), luxury);
            }
            EXPECT_TRUE(part.Upgradable().IsMaxLevel());
        };
        // The car climbs before its parts, since its levels are what open the closed ones.
        climb(*vehicle);
        for (const Ref<VehicleComponent>& component : vehicle->Components())
            climb(*component);
        // Each step of climb checks before it raises, so the state with everything at its top is
        // checked only here.
        CheckVehicle(*vehicle);
        CheckSuitcases();
    }
}
}
