/*
 * Turns the text cells of the item, purchase, player level, card generator and suitcase tables
 * into typed values. The records keep the raw texts, and each accessor parses its cell anew on
 * every call, so a bad cell shows up when it is read, not when the document is loaded. Items,
 * levels and generator factors are plain numbers or names. Most suitcase cells are formulas,
 * evaluated through the helpers of Cells.h, and many of those see the constants in the suitcase's
 * Context.
 */
#include "economy/config/EconomyRecords.h"

#include "economy/config/Cells.h"
#include "economy/player/awards/AwardType.h"
#include "economy/player/items/ItemType.h"
#include "economy/player/store/PurchaseType.h"
#include "platform/base/Strings.h"

namespace Autoryn::Economy
{
using namespace ParseHelper;

namespace
{
// Lowers the case before splitting, so ids match whatever their case in the document. Empty parts
// are dropped: "a,,B" gives the two words "a" and "b", each then passed through ParseId in place.
// An empty cell gives an empty list.
std::vector<std::string> ParseIdWords(std::string_view text)
{
    std::vector<std::string> words = Split(ToLower(text), ',', SplitMode::SkipEmpty);
    std::ranges::transform(words, words.begin(), ParseId);
    return words;
}
}

// The short key and the name are both part of the document format. Renumbering or renaming one
// makes existing documents lose that cell, so a new cell needs a key that is still free in its
// record.
AUTORYN_DESCRIBE(ItemInfo)
{
    DescribeCells(type, {{"0", "product_name", &ItemInfo::product_name},
                         {"1", "cost", &ItemInfo::cost},
                         {"2", "kind", &ItemInfo::kind},
                         {"3", "level", &ItemInfo::level},
                         {"4", "capacity", &ItemInfo::capacity},
                         {"5", "human_capacity", &ItemInfo::human_capacity}});
}

// Config::GetItems and Config::GetItemCosts skip the row when this gives None.
ItemType ItemInfo::GetItemType() const
{
    return ParseEnumValue<ItemType>(product_name);
}

// Read as a plain number, not as a formula, so a price that depends on the player's state cannot
// be written here.
std::uint64_t ItemInfo::Cost() const
{
    return static_cast<std::uint64_t>(ParseLong(cost));
}

ItemKind ItemInfo::GetItemKind() const
{
    return ParseEnumValue<ItemKind>(kind);
}

std::uint64_t ItemInfo::ItemLevel() const
{
    return static_cast<std::uint64_t>(ParseLong(level));
}

std::uint64_t ItemInfo::Capacity() const
{
    return static_cast<std::uint64_t>(ParseLong(capacity));
}

std::uint64_t ItemInfo::HumanCapacity() const
{
    return static_cast<std::uint64_t>(ParseLong(human_capacity));
}

// The columns ending in _expr hold formula texts. This record has accessors here only for its two
// enum cells.
AUTORYN_DESCRIBE(PurchaseInfo)
{
    DescribeCells(type, {{"0", "purchase_id", &PurchaseInfo::purchase_id},
                         {"1", "purchase_type", &PurchaseInfo::purchase_type},
                         {"2", "spending_expr", &PurchaseInfo::spending_expr},
                         {"3", "incoming_expr", &PurchaseInfo::incoming_expr},
                         {"4", "min_distinct_count_expr", &PurchaseInfo::min_distinct_count_expr},
                         {"5", "max_distinct_count_expr", &PurchaseInfo::max_distinct_count_expr},
                         {"6", "money_expr", &PurchaseInfo::money_expr},
                         {"7", "repair_count_expr", &PurchaseInfo::repair_count_expr},
                         {"8", "repair_card_type", &PurchaseInfo::repair_card_type}});
}

// Passes Suitcase as the fallback, so a row can leave the type out when it sells a suitcase.
PurchaseType PurchaseInfo::GetPurchaseType() const
{
    return ParseEnumValue<PurchaseType>(purchase_type, PurchaseType::Suitcase);
}

ItemType PurchaseInfo::RepairCardType() const
{
    return ParseEnumValue<ItemType>(repair_card_type);
}

AUTORYN_DESCRIBE(PlayerLevelInfo)
{
    DescribeCells(type, {{"0", "player_level", &PlayerLevelInfo::player_level},
                         {"1", "experience_count", &PlayerLevelInfo::experience_count},
                         {"2", "suitcase_id", &PlayerLevelInfo::suitcase_id},
                         {"3", "suitcase_type", &PlayerLevelInfo::suitcase_type},
                         {"4", "suitcase_vehicle_kind", &PlayerLevelInfo::suitcase_vehicle_kind},
                         {"5", "money_limit", &PlayerLevelInfo::money_limit}});
}

int PlayerLevelInfo::PlayerLevel() const
{
    return ParseInt(player_level);
}

std::int64_t PlayerLevelInfo::Experience() const
{
    return ParseLong(experience_count);
}

int PlayerLevelInfo::SuitcaseConfigurationId() const
{
    return ParseInt(suitcase_id);
}

// The fallback PlayerLevelUp makes a cell left empty look like a chosen type; IsEmptySuitcase
// tells the two apart.
SuitcaseType PlayerLevelInfo::GetSuitcaseType() const
{
    return ParseEnumValue<SuitcaseType>(suitcase_type, SuitcaseType::PlayerLevelUp);
}

// Tests the raw text and not the parsed type, because parsing supplies a fallback and would hide
// that nothing was written.
bool PlayerLevelInfo::IsEmptySuitcase() const
{
    return suitcase_type.empty();
}

// An empty cell becomes LightWeight here, not None, as ParseVehicleKind treats it before any enum
// parsing.
VehicleKind PlayerLevelInfo::SuitcaseVehicleKind() const
{
    return ParseVehicleKind(suitcase_vehicle_kind);
}

// The fallback is the largest 64-bit value, so a level without a limit compares like any other and
// needs no special case. Adding to the result could overflow.
std::int64_t PlayerLevelInfo::MoneyLimit() const
{
    return ParseLong(money_limit, std::numeric_limits<std::int64_t>::max());
}

// All six cells are plain factors read by ParseFloat. They take no context, so their values are
// the same for every player and stay fixed for the document.
AUTORYN_DESCRIBE(CardGeneratorInfo)
{
    DescribeCells(type, {{"0", "vehicle_probability_factor", &CardGeneratorInfo::vehicle_probability_factor},
                         {"1", "vehicle_probability_random_factor", &CardGeneratorInfo::vehicle_probability_random_factor},
                         {"2", "visual_card_count_factor", &CardGeneratorInfo::visual_card_count_factor},
                         {"3", "vehicle_count_factor", &CardGeneratorInfo::vehicle_count_factor},
                         {"4", "vehicle_card_count_factor", &CardGeneratorInfo::vehicle_card_count_factor},
                         {"5", "vehicle_zero_card_count_factor", &CardGeneratorInfo::vehicle_zero_card_count_factor}});
}

float CardGeneratorInfo::VehicleProbabilityFactor() const
{
    return ParseFloat(vehicle_probability_factor);
}

float CardGeneratorInfo::VehicleProbabilityRandomFactor() const
{
    return ParseFloat(vehicle_probability_random_factor);
}

float CardGeneratorInfo::VisualCardCountFactor() const
{
    return ParseFloat(visual_card_count_factor);
}

float CardGeneratorInfo::VehicleCountFactor() const
{
    return ParseFloat(vehicle_count_factor);
}

float CardGeneratorInfo::VehicleCardCountFactor() const
{
    return ParseFloat(vehicle_card_count_factor);
}

float CardGeneratorInfo::VehicleZeroCardCountFactor() const
{
    return ParseFloat(vehicle_zero_card_count_factor);
}

// After the digits run out, the short keys go on with letters, "a" to "j". They are text keys, not
// hexadecimal numbers.
AUTORYN_DESCRIBE(SuitcaseInfo)
{
    DescribeCells(type, {{"0", "suitcase_type", &SuitcaseInfo::suitcase_type},
                         {"1", "configuration_id", &SuitcaseInfo::configuration_id},
                         {"2", "card_count_expr", &SuitcaseInfo::card_count_expr},
                         {"3", "free_card_count_expr", &SuitcaseInfo::free_card_count_expr},
                         {"4", "single_card_count_expr", &SuitcaseInfo::single_card_count_expr},
                         {"5", "delta_vehicle_expr", &SuitcaseInfo::delta_vehicle_expr},
                         {"6", "delta_vehicle_upgrades_expr", &SuitcaseInfo::delta_vehicle_upgrades_expr},
                         {"7", "delta_upgrade", &SuitcaseInfo::delta_upgrade},
                         {"8", "delta_visual_upgrade", &SuitcaseInfo::delta_visual_upgrade},
                         {"9", "upgrade_potential_level", &SuitcaseInfo::upgrade_potential_level},
                         {"a", "visual_upgrade_potential_level", &SuitcaseInfo::visual_upgrade_potential_level},
                         {"b", "min_vehicle_cards_percent", &SuitcaseInfo::min_vehicle_cards_percent},
                         {"c", "max_vehicle_cards_percent", &SuitcaseInfo::max_vehicle_cards_percent},
                         {"d", "slots", &SuitcaseInfo::slots},
                         {"e", "crystal_expr", &SuitcaseInfo::crystal_expr},
                         {"f", "money_expr", &SuitcaseInfo::money_expr},
                         {"g", "repair_expr", &SuitcaseInfo::repair_expr},
                         {"h", "vehicle_card_count_expr", &SuitcaseInfo::vehicle_card_count_expr},
                         {"i", "upgrade_card_count_expr", &SuitcaseInfo::upgrade_card_count_expr},
                         {"j", "unique_cards_only", &SuitcaseInfo::unique_cards_only}});
}

// A row without a type counts as FreerideMission. With configuration id 0 it would thus become the
// standard suitcase of that type in Config::SuitcaseInfos.
SuitcaseType SuitcaseInfo::GetSuitcaseType() const
{
    return ParseEnumValue<SuitcaseType>(suitcase_type, SuitcaseType::FreerideMission);
}

// Zero marks the standard suitcase of its type; other ids are reached through
// Config::GetSuitcaseInfoById.
int SuitcaseInfo::ConfigurationId() const
{
    return ParseInt(configuration_id);
}

// The formula is evaluated on each call with the constants that Context holds at that moment, so
// the same row can give another count once they change. Set them before asking. The result goes
// through the bounds of an amount, and an error names the cell.
int SuitcaseInfo::CardCount() const
{
    return static_cast<int>(AmountCell(card_count_expr, "card_count_expr", Context.Get()));
}

int SuitcaseInfo::FreeCardCount() const
{
    return static_cast<int>(AmountCell(free_card_count_expr, "free_card_count_expr", Context.Get()));
}

int SuitcaseInfo::SingleCardCountCount() const
{
    return static_cast<int>(AmountCell(single_card_count_expr, "single_card_count_expr", Context.Get()));
}

// A delta, unlike a count, goes through EvaluateCell, which adds no amount check, so a formula may
// give a value below zero. An empty cell still throws: write 0 for no shift.
int SuitcaseInfo::DeltaVehicle() const
{
    return ToInt(EvaluateCell(delta_vehicle_expr, "delta_vehicle_expr", Context.Get()));
}

int SuitcaseInfo::DeltaVehicleUpgrades() const
{
    return ToInt(EvaluateCell(delta_vehicle_upgrades_expr, "delta_vehicle_upgrades_expr", Context.Get()));
}

int SuitcaseInfo::DeltaUpgrade() const
{
    return ToInt(EvaluateCell(delta_upgrade, "delta_upgrade", Context.Get()));
}

int SuitcaseInfo::DeltaVisualUpgrade() const
{
    return ToInt(EvaluateCell(delta_visual_upgrade, "delta_visual_upgrade", Context.Get()));
}

// The flag is a formula too. Its result is first made a whole number, and any number but 0 means
// true: 1 and -1 both switch it on. An empty cell throws and does not mean false.
bool SuitcaseInfo::UpgradePotentialLevel() const
{
    return ToInt(EvaluateCell(upgrade_potential_level, "upgrade_potential_level", Context.Get())) != 0;
}

bool SuitcaseInfo::VisualUpgradePotentialLevel() const
{
    return ToInt(EvaluateCell(visual_upgrade_potential_level, "visual_upgrade_potential_level", Context.Get())) != 0;
}

// The percentage is a formula like the counts, so it can follow the constants in Context. It is
// returned in whole percent, not as a fraction.
int SuitcaseInfo::MinVehicleCardsPercent() const
{
    return ToInt(EvaluateCell(min_vehicle_cards_percent, "min_vehicle_cards_percent", Context.Get()));
}

int SuitcaseInfo::MaxVehicleCardsPercent() const
{
    return ToInt(EvaluateCell(max_vehicle_cards_percent, "max_vehicle_cards_percent", Context.Get()));
}

// The ids come back in lower case, so compare them with lower-case ids. A cell without ids gives
// an empty list and does not throw.
std::vector<std::string> SuitcaseInfo::SlotsSplited() const
{
    return ParseIdWords(slots);
}

// Evaluated without Context, as are the four amounts that follow: constants set for the suitcase
// are unknown to these formulas. Each must stand on its own, and the result does not change with
// the player.
std::int64_t SuitcaseInfo::CrystalCountForCard() const
{
    return AmountCell(crystal_expr, "crystal_expr");
}

std::int64_t SuitcaseInfo::MoneyCountForCard() const
{
    return AmountCell(money_expr, "money_expr");
}

std::int64_t SuitcaseInfo::RepairCountForCard() const
{
    return AmountCell(repair_expr, "repair_expr");
}

// Stays 64 bits wide, as the other amounts without Context do, whereas CardCount and its kin
// narrow theirs to int.
std::int64_t SuitcaseInfo::VehicleCardCount() const
{
    return AmountCell(vehicle_card_count_expr, "vehicle_card_count_expr");
}

std::int64_t SuitcaseInfo::UpgradeCardCount() const
{
    return AmountCell(upgrade_card_count_expr, "upgrade_card_count_expr");
}

// Takes Context again, unlike the amounts just above, so the rule can depend on the same constants
// as the card counts.
bool SuitcaseInfo::UniqueCardsOnly() const
{
    return ToInt(EvaluateCell(unique_cards_only, "unique_cards_only", Context.Get())) != 0;
}
}
