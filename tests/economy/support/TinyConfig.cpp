/*
 * Supplies the configuration and the player that economy tests run on. The document is one JSON
 * text with one member per table; the constructor parses it and writes each table out as its own
 * content file. The parsed form stays in the fixture, so a test can take a copy, change it and
 * apply it. The files are written in the constructor, before a test body can call Start, which
 * then sets up storage, settings and player in that order.
 */
#include "economy/support/TinyConfig.h"

namespace Autoryn::Economy
{
namespace
{
// The raw string needs its own delimiter, because formulas such as "100*(mission_level+1)" end in
// a bracket and a quote, which would close a plain one. Backslashes reach the JSON parser
// unchanged, so the card probabilities are a JSON text inside a string. Numbers and formulas are
// written as strings too. Some rows are uneven on purpose for lookups: Hatch's level 2 stands
// before level 1, "Pizza" and "pizza" differ in case alone, and "nowhere" and "nothing" match no
// id in the tables. Tests depend on these values, so add rows rather than change them.
constexpr std::string_view Tables = R"json({
"system": [{"config_name": "Beta", "config_version": "3"}],
"global_variables": [{
    "upgrade_cost_expr": "vehicle_luxury*2", "upgrade_cards_expr": "upgrade_level+vehicle_index",
    "mission_experience_expr": "10+mission_pack_index", "mission_money_expr": "100*(mission_level+1)",
    "experience_round": "value", "green_light_reward": "2", "money_round": "value", "freeride_pack_period": "3600", "daily_mission_period": "3600",
    "fortune_wheel_period": "3600", "fortune_wheel_max_count": "3", "long_inactivity_time_expr": "86400",
    "upgrade_category_probability_expr": "1", "visual_upgrade_probability_expr": "1", "gem_to_coin_conversion": "100",
    "mission_time_to_gems_expr": "1", "rate_me_expr": "false", "interstitial_ad_expr": "false",
    "tires_full_restore_time_expr": "600", "tires_restore_gems_expr": "1", "tires_total_burn_time_expr": "60",
    "campaign_pack_suitcase_id": "case", "freeride_pack_suitcase_id": "case", "all_card_probabilities": "{\"Money\": 99}"}],
"card_generator": [{"0": "1", "1": "1", "2": "2", "3": "1", "4": "5", "5": "0.1"}],
"items": [{"0": "Money"}, {"0": "Crystal"}, {"0": "Suitcase"}, {"0": "Star"}, {"0": "Experience"}, {"0": "Cards"},
    {"0": "Repair_Small", "4": "10"}, {"0": "RepairMiddle", "4": "30"}, {"0": "RepairLarge", "4": "100"}, {"0": "Human", "5": "1"},
    {"0": "Pizza", "1": "7"}, {"0": "pizza", "1": "50"}, {"0": "Unheard"}],
"player_levels": [{"0": "1", "1": "0", "5": "5000"}, {"0": "2", "1": "100"}],
"cars": [
    {"car_id": "Hatch", "cost": "10000", "mass": "1499.9", "max_speed": "120", "luxury": "20", "durability": "100", "capacity": "5",
     "human_capacity": "4", "health_restore_time_hours": "1", "repair_gems_cost_expr": "1", "probability_expr": "1"},
    {"car_id": "Coupe", "cost": "17", "mass": "900", "max_speed": "200", "luxury": "10", "durability": "100",
     "health_restore_time_hours": "1", "repair_gems_cost_expr": "1", "probability_expr": "1"}],
"car_levels": [
    {"car_id": "Hatch", "level": "2", "cards": "4", "components": "Engine", "cost": "300", "star_count": "2"},
    {"car_id": "Hatch", "level": "1", "cards": "0", "components": "Brakes", "upgrades": "Wheels;Skin", "star_count": "1"},
    {"car_id": "Coupe", "level": "1", "cards": "5", "components": "Engine"}],
"car_upgrade_levels": [
    {"0": "Hatch", "1": "3", "2": "upgrade_level*2.9", "3": "upgrade_level*vehicle_luxury", "4": "vehicle_index"},
    {"0": "Coupe", "1": "1", "2": "0", "3": "0", "4": "0"}],
"car_component_parameters": [
    {"0": "Engine", "1": "0", "2": "base_max_speed/10*upgrade_level+vehicle_level_upgrade_unlock", "3": "0", "4": "0", "5": "0", "6": "0"},
    {"0": "Brakes", "1": "0", "2": "0", "3": "0", "4": "0", "5": "1", "6": "0"}],
"car_upgrades": [
    {"8": "Hatch", "0": "steel", "1": "Wheels", "4": "77"}, {"8": "Hatch", "0": "alloy", "1": "Wheels", "2": "2"},
    {"8": "Hatch", "0": "paint", "1": "Skin", "7": "4"}],
"parking_places": [{"0": "west", "1": "-200"}, {"0": "east", "1": "200", "4": "90"}],
"slots": [{"0": "cabs", "1": "Taxi", "2": "west;nowhere", "3": "east", "4": "30", "8": "1000", "9": "distance", "a": "5", "b": "100"},
    {"0": "deals", "1": "Contract"}],
"missions": [
    {"mission_id": "first", "tag": "story", "vehicle_kind": "Universal", "unlock_objects": "Hatch_alloy; west; nothing"},
    {"mission_id": "second", "tag": "story", "start_condition": "level>=2 and time_since_finished>=60", "experience_expr": "0"},
    {"mission_id": "ride", "tag": "jobs", "procedure_slot_id": "cabs"},
    {"mission_id": "third", "tag": "story", "suitcase_type": "Store"}],
"purchases": [{"0": "shop.gems5", "1": "IAP", "3": "50"}, {"0": "coins", "1": "Money", "2": "5", "3": "500"},
    {"0": "case", "2": "10", "3": "8", "4": "1", "5": "3", "6": "0", "7": "0"}, {"0": "unused", "1": "Card"}],
"suitcases": [{"0": "Store", "2": "3", "3": "3", "4": "1", "5": "1", "6": "1", "7": "1", "8": "1", "9": "0", "a": "0", "b": "0",
    "c": "100", "e": "1", "f": "1", "g": "1", "h": "1", "i": "1", "j": "0"}],
"mission_pack_infos": [{"0": "story", "1": "7"}],
"coins": [], "areas": [], "status_messages": []
})json";
}

// The content folder is declared before the document, so it is already constructed when the body
// writes into it.
TinyConfigTest::TinyConfigTest() : _document(Json::Parse(Tables))
{
    // The member name becomes the file name: "cars" is written to config/cars.json and holds just
    // that array. Empty tables such as "coins" get a file as well, so a reader finds an empty list
    // and not a missing file.
    for (const JsonMember& table : _document.Members())
        _content.Write("config/" + table.Key + ".json", table.Value.Dump());
}

Player& TinyConfigTest::Start()
{
    // A new memory storage on each call keeps one test's saved progress from reaching the next. It
    // goes in before the player is asked for, so that the player is loaded from it.
    EntityContainer::Instance().SetPersistanceStorage(MakeRef<MemoryPersistanceStorage>());
    PlayerManager::LoadSettings();
    return CurrentPlayer();
}
}
