/*
 * Builds a small configuration in memory and runs a new player's game on it, with numbers that can
 * be worked out by hand. The constructor parses the JSON tables and adds job slots and suitcases
 * as objects; a test may alter `_config` until Begin hands it to the shared container and asks
 * PlayerManager for the player. After that Tick moves time and drains the main thread's queue,
 * while Start ties a mission's finish and fail commands to handlers that execute them. The
 * remaining helpers need the player that Begin loads.
 */
#include "economy/missions/SmallTown.h"

#include "economy/config/ConfigManager.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/awards/IAward.h"
#include "platform/base/Random.h"

namespace Autoryn::Economy
{
namespace
{
// The places differ from the depot in x alone, so a distance is simply that x: a taxi ride to "b"
// pays 2 * 300 = 600. Level 1 of the car and the truck takes 0 cards but that of the limo 30,
// which is why Begin can purchase the first two at once and the school missions ask for a vehicle
// the player lacks.
constexpr char Document[] = R"json({
"system": [{}], "coins": [], "areas": [], "purchases": [], "card_generator": [{"vehicle_probability_factor": "1",
  "vehicle_probability_random_factor": "1", "visual_card_count_factor": "2", "vehicle_count_factor": "1",
  "vehicle_card_count_factor": "5", "vehicle_zero_card_count_factor": "0.1"}],
"global_variables": [{"wo_expire_time": "1000", "garbage_max_count": "6", "freeride_pack_period": "3600", "daily_mission_period": "86400", "experience_round": "value", "money_round": "value",
  "mission_experience_expr": "10", "mission_money_expr": "20", "upgrade_cost_expr": "1", "fortune_wheel_period": "3600",
  "fortune_wheel_max_count": "3", "upgrade_category_probability_expr": "1", "visual_upgrade_probability_expr": "1",
  "long_inactivity_time_expr": "7*86400", "mission_time_to_gems_expr": "seconds/100", "gem_to_coin_conversion": "10",
  "tires_full_restore_time_expr": "600", "tires_restore_gems_expr": "1", "tires_total_burn_time_expr": "60",
  "rate_me_expr": "false", "interstitial_ad_expr": "false"}],
"items": [{"product_name": "Money", "cost": "1"}, {"product_name": "Crystal"}, {"product_name": "Experience"},
  {"product_name": "Suitcase"}, {"product_name": "Star"}, {"product_name": "RepairSmall"}, {"product_name": "RepairMiddle"},
  {"product_name": "RepairLarge"}, {"product_name": "Human", "human_capacity": "1"}, {"product_name": "Pizza", "cost": "5"},
  {"product_name": "Garbage", "capacity": "1"}, {"product_name": "Box", "cost": "10", "capacity": "1"}],
"player_levels": [{"player_level": "0", "experience_count": "100000", "money_limit": "1000000"}],
"cars": [
  {"car_id": "car", "vehicle_kind": "LightWeight", "luxury": "1", "human_capacity": "4", "durability": "100", "cost": "1",
   "probability_expr": "1", "health_restore_time_hours": "1", "repair_gems_cost_expr": "1"},
  {"car_id": "truck", "vehicle_kind": "Pickup", "luxury": "1", "capacity": "3", "durability": "100", "cost": "1",
   "probability_expr": "1", "health_restore_time_hours": "1", "repair_gems_cost_expr": "1"},
  {"car_id": "limo", "vehicle_kind": "LightWeight", "luxury": "2", "human_capacity": "4", "durability": "100", "cost": "1",
   "probability_expr": "1", "health_restore_time_hours": "1", "repair_gems_cost_expr": "1"}],
"car_levels": [
  {"car_id": "car", "level": "1", "cards": "0", "components": "Engine,Brakes", "upgrades": "Skin,Wheels"},
  {"car_id": "car", "level": "2", "cards": "20"},
  {"car_id": "truck", "level": "1", "cards": "0", "components": "Engine"}, {"car_id": "truck", "level": "2", "cards": "4"},
  {"car_id": "limo", "level": "1", "cards": "30"}],
"car_upgrade_levels": [{"car_id": "car", "levels_count": "4", "cards_expr": "5*upgrade_level", "cost_expr": "0", "luxury_expr": "0"},
  {"car_id": "truck", "levels_count": "3", "cards_expr": "upgrade_level", "cost_expr": "0", "luxury_expr": "0"}],
"car_component_parameters": [
  {"component_type": "Engine", "mass": "0", "max_speed": "0", "engine_power": "0", "max_steer_angle": "0", "breaking_force": "0", "durability": "0"},
  {"component_type": "Brakes", "mass": "0", "max_speed": "0", "engine_power": "0", "max_steer_angle": "0", "breaking_force": "0", "durability": "0"}],
"car_upgrades": [{"car_id": "car", "upgrade_id": "paint", "upgrade_type": "Skin", "level": "0", "colors_count": "3"},
  {"car_id": "car", "upgrade_id": "steel", "upgrade_type": "Wheels", "level": "0"},
  {"car_id": "car", "upgrade_id": "alloy", "upgrade_type": "Wheels", "level": "1"}],
"parking_places": [{"parking_place_id": "depot"}, {"parking_place_id": "a", "x": "200"}, {"parking_place_id": "b", "x": "300"},
  {"parking_place_id": "c", "x": "400"}],
"status_messages": [{"message_kind": "MissionTime", "level": "0.5", "message_type": "half"},
  {"message_kind": "MissionTime", "level": "0.1", "message_type": "hurry"}],
"mission_pack_infos": [{"mission_pack_tag": "school"}, {"mission_pack_tag": "daily"}],
"missions": [{"mission_id": "school1", "tag": "school", "required_car": "limo", "vehicle_kind": "LightWeight"},
  {"mission_id": "school2", "tag": "school", "required_car": "limo", "vehicle_kind": "LightWeight"},
  {"mission_id": "daily1", "tag": "daily", "vehicle_kind": "LightWeight"},
  {"mission_id": "daily2", "tag": "daily", "vehicle_kind": "LightWeight", "start_condition": "time_since_parent_finished >= 3600"}]
})json";

// Jobs differ in id, type, vehicle kind and pay. Equal minimum and maximum cargo leave nothing to
// chance in the count, and the longest taxi ride, 2 * 400 = 800, stays below the `max_price` of
// 1000.
SlotInfo Slot(std::string id, std::string type, std::string kind)
{
    return {.slot_id = id,
            .mission_type = type,
            .start_parkings = "depot",
            .destination_parkings = "a,b,c",
            .vehicle_kind = kind,
            .money_expression = type == "Taxi" ? "2*distance" : "250",
            .exp_expression = "100",
            .time_expression = "60",
            .min_cargo_count = "4",
            .max_cargo_count = "4",
            .max_price = "1000",
            .max_client_count = "3"};
}

// Fills the expressions with constants, so what a suitcase holds does not depend on the player's
// level or progress. A field that is set neither here nor in the two loops keeps the default of
// SuitcaseInfo.
Ref<SuitcaseInfo> StandardSuitcase(std::string type)
{
    const auto info = MakeRef<SuitcaseInfo>();
    info->suitcase_type = std::move(type);
    info->slots = "randomcard";
    info->card_count_expr = "3";
    info->max_vehicle_cards_percent = "100";
    // Pointers to the members let one loop give the same text to many fields; a list of the
    // strings themselves would change copies.
    for (std::string* cell :
         {&info->free_card_count_expr, &info->delta_vehicle_expr, &info->delta_vehicle_upgrades_expr, &info->crystal_expr,
          &info->money_expr, &info->repair_expr, &info->vehicle_card_count_expr, &info->upgrade_card_count_expr})
        *cell = "1";
    for (std::string* cell : {&info->delta_upgrade, &info->delta_visual_upgrade, &info->upgrade_potential_level,
                              &info->visual_upgrade_potential_level, &info->min_vehicle_cards_percent, &info->unique_cards_only})
        *cell = "0";
    return info;
}
}

// `_clock` and `_game` are declared before `_config`, so the virtual clock is already installed
// while the configuration is parsed.
SmallTown::SmallTown() : _config(ConfigManager::LoadConfigFromJson(Document))
{
    // Two jobs for each of the two vehicle kinds, so that Job can meet a different one as the
    // number of passed jobs grows.
    _config->slots = {Slot("slot_taxi_1_1", "Taxi", "LightWeight"), Slot("slot_pizza_1", "Pizza", "LightWeight"),
                      Slot("slot_pickup_1_1", "Pickup", "Pickup"), Slot("slot_garbage_1", "Garbage", "Pickup")};
    // The list has to exist before anything is pushed into it. One suitcase is then made for each
    // value of the enum, so a new type is covered without a change here.
    _config->suitcases.emplace();
    for (const SuitcaseType type : EnumValues<SuitcaseType>())
        _config->suitcases->push_back(StandardSuitcase(EnumName(type)));
}

void SmallTown::Begin()
{
    // Seeded before the player and the city are made, so that random draws during their creation
    // repeat from run to run.
    SeedSource::SetSeed(1);
    GameInfo::Initialize(_game);
    GameSounds::SetPlayer(_game);
    // Comes after GameInfo has been given the game, because SetStatus makes GameInfo recompute.
    SetStatus(GameStatus::Game);
    // The container is filled by hand and marked as loaded before the first GetPlayer, so that the
    // player is built on this configuration. Changes that a test makes to `_config` belong before
    // this point.
    ConfigManager::ConfigDefaultContainer()->Data = _config;
    ConfigManager::ConfigDefaultContainer()->DataLoaded = true;
    // Eight pieces at x = 0, 50 and so on up to 350, which is more than the `garbage_max_count` of
    // 6 in the document. They are in place before the city is first asked for.
    for (int i = 0; i < 8; ++i)
        City::GarbageInfos().emplace_back(ItemType::Garbage, 1, Vector3g(50.0f * static_cast<float>(i), 0, 100));

    _player = PlayerManager::Instance().GetPlayer();
    _city = _player->GetCity();
    _player->GetGarage()->GetVehicleById("truck")->Purchase();
    _player->GetGarage()->GetVehicleById("car")->Purchase();
    // Added after the two purchases, so nothing they cost is taken out of this 1000.
    _player->Inventory()->Add(ItemType::Money, 1000);
}

void SmallTown::SetStatus(GameStatus status)
{
    // The status has to be written before the recompute, or GameInfo would still work from the old
    // one.
    _game->CurrentStatus = status;
    GameInfo::Recompute();
}

void SmallTown::Tick(float seconds)
{
    // The clock goes first, so code that reads the time during the update sees the new one. The
    // queue is drained last, so commands queued by the update have run when Tick returns. The
    // whole span is a single update: Tick(60) is one step of 60 s, not many frames.
    _clock->AdvanceSeconds(seconds);
    _player->UpdateTime(false, seconds);
    MainThread::RunUntilIdle();
}

Ref<VehicleSaleInfo> SmallTown::Select(std::string_view vehicleId)
{
    const Ref<VehicleSaleInfo> vehicle = _player->GetGarage()->GetVehicleById(vehicleId);
    _player->GetGarage()->SetSelectedVehicleInfo(vehicle);
    return vehicle;
}

int64_t SmallTown::CollectMoney()
{
    // The sum is the difference of two counts, so awards of other items are applied too but do not
    // show in the result. With 1000 before and a pending award of 250 it returns 250.
    const int64_t before = Count(ItemType::Money);
    // Walks a copy, because RemoveAward changes the player's own list during the loop.
    for (const Ref<IAward>& award : std::vector(_player->Awards()))
    {
        award->ApplyAward();
        _player->RemoveAward(award);
    }
    return Count(ItemType::Money) - before;
}

void SmallTown::Start(const Ref<IMission>& mission, bool finishWhenDue)
{
    // Execute(false) leaves the work to the queue that Tick drains, whereas the start below passes
    // true to run at once.
    const auto queue = [](const Ref<CommandResult>& result) { result->Execute(false); };
    // Without this connection the test has to finish the mission itself; a failure is still
    // executed when it is due.
    if (finishWhenDue)
        _connections += mission->CanFinishChanged.Connect(queue);
    _connections += mission->CanFailChanged.Connect(queue);
    // A command reports changes only once it has been asked.
    mission->CanFinish();
    mission->CanFail();
    // A failed assertion leaves this helper but not the test that called it, so the lines after
    // Start still run, with a mission that has not started.
    ASSERT_TRUE(mission->CanStart()->IsOk()) << mission->CanStart()->GetCommandData()->ToString();
    mission->CanStart()->Execute(true);
}
}
