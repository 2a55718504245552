/*
 * Declares the rows of the economy tables as plain structs that keep each cell as the text it was
 * read as. Typed accessors stand over the text fields, so a number, flag or enum is derived from
 * its cell instead of being stored beside it. Other accessors hand a formula out as text and leave
 * its evaluation to the caller. Suitcase rows also carry references set at run time, which makes
 * them stateful where the other rows hold cells alone.
 */
#pragma once

#include "economy/core/CoreNames.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
class ICard;
class IGamePurchase;
// The fixed underlying type lets these enums be returned by value here without their enumerators.
// Their definitions must keep `int`, or the declarations no longer match.
enum class ItemKind : int;
enum class ItemType : int;
enum class PurchaseType : int;
enum class SuitcaseType : int;
enum class VehicleKind : int;

/// A row of `items`.
struct ItemInfo
{
    // Pairs with an AUTORYN_DESCRIBE block that ties cell names to members, as the one for
    // GlobalVariables does. A new cell needs a std::string field here and an entry there.
    AUTORYN_REFLECTED(ItemInfo);

    ItemType GetItemType() const;
    // Unsigned, so a difference must be checked before subtracting: 3 - 5 gives
    // 18446744073709551614, not -2. Comparing it with a signed balance converts the balance to
    // unsigned too.
    std::uint64_t Cost() const;
    ItemKind GetItemKind() const;
    std::uint64_t ItemLevel() const;
    std::uint64_t Capacity() const;
    std::uint64_t HumanCapacity() const;

    std::string product_name;
    std::string cost;
    std::string kind;
    std::string level;
    std::string capacity;
    std::string human_capacity;
};

/// A row of `purchases`: one offer of the store.
struct PurchaseInfo
{
    AUTORYN_REFLECTED(PurchaseInfo);

    const std::string& PurchaseId() const { return purchase_id; }
    PurchaseType GetPurchaseType() const;
    // The expression accessors return references into the row. They stay valid only while the row
    // lives and show any later change of the field.
    const std::string& SpendingExpression() const { return spending_expr; }
    const std::string& IncomingExpression() const { return incoming_expr; }
    const std::string& MinDistinctCountExpression() const { return min_distinct_count_expr; }
    const std::string& MaxDistinctCountExpression() const { return max_distinct_count_expr; }
    const std::string& MoneyExpression() const { return money_expr; }
    const std::string& RepairCardCountExpression() const { return repair_count_expr; }
    ItemType RepairCardType() const;

    Ref<IGamePurchase> CreatePurchase() const;

    std::string purchase_id;
    std::string purchase_type;
    std::string spending_expr;
    std::string incoming_expr;
    std::string min_distinct_count_expr;
    std::string max_distinct_count_expr;
    std::string money_expr;
    std::string repair_count_expr;
    std::string repair_card_type;
};

/// A row of `player_levels`.
struct PlayerLevelInfo
{
    AUTORYN_REFLECTED(PlayerLevelInfo);

    int PlayerLevel() const;
    std::int64_t Experience() const;
    // An int like SuitcaseInfo::ConfigurationId, although the field of this row is called
    // `suitcase_id`.
    int SuitcaseConfigurationId() const;
    SuitcaseType GetSuitcaseType() const;
    bool IsEmptySuitcase() const;
    VehicleKind SuitcaseVehicleKind() const;
    std::int64_t MoneyLimit() const;

    std::string player_level;
    std::string experience_count;
    std::string suitcase_id;
    std::string suitcase_type;
    std::string suitcase_vehicle_kind;
    std::string money_limit;
};

/// The row of `card_generator`.
struct CardGeneratorInfo
{
    AUTORYN_REFLECTED(CardGeneratorInfo);

    float VehicleProbabilityFactor() const;
    float VehicleProbabilityRandomFactor() const;
    float VisualCardCountFactor() const;
    float VehicleCountFactor() const;
    float VehicleCardCountFactor() const;
    float VehicleZeroCardCountFactor() const;

    std::string vehicle_probability_factor;
    std::string vehicle_probability_random_factor;
    std::string visual_card_count_factor;
    std::string vehicle_count_factor;
    std::string vehicle_card_count_factor;
    std::string vehicle_zero_card_count_factor;
};

/// A row of `suitcases`. Its counts and flags are formulas, evaluated at every read. Id 0 marks a standard suitcase.
struct SuitcaseInfo : virtual Object
{
    AUTORYN_REFLECTED(SuitcaseInfo);

    SuitcaseType GetSuitcaseType() const;
    int ConfigurationId() const;
    int CardCount() const;
    int FreeCardCount() const;
    int SingleCardCountCount() const;
    int DeltaVehicle() const;
    int DeltaVehicleUpgrades() const;
    int DeltaUpgrade() const;
    int DeltaVisualUpgrade() const;
    // A flag despite the word level in its name; the same goes for the visual counterpart.
    bool UpgradePotentialLevel() const;
    bool VisualUpgradePotentialLevel() const;
    int MinVehicleCardsPercent() const;
    int MaxVehicleCardsPercent() const;
    // Returned by value, so each call hands out a separate vector. Keep the result when looping
    // over the slots.
    std::vector<std::string> SlotsSplited() const;
    // The three amounts for a single card are the ones evaluated without Context, so their
    // formulas can't rely on names that only Context defines.
    std::int64_t CrystalCountForCard() const;
    std::int64_t MoneyCountForCard() const;
    std::int64_t RepairCountForCard() const;
    std::int64_t VehicleCardCount() const;
    std::int64_t UpgradeCardCount() const;
    bool UniqueCardsOnly() const;

    // Set at run time
    Ref<const ParserContext> Context;  // For all formulas but the amounts of single cards
    Ref<ICard> SpecificCardToGenerate; // Goes into the next suitcase made from this row

    std::string suitcase_type;
    std::string configuration_id;
    std::string card_count_expr;
    std::string free_card_count_expr;
    std::string single_card_count_expr;
    std::string delta_vehicle_expr;
    std::string delta_vehicle_upgrades_expr;
    // The `_expr` suffix is no guide in this struct: deltas and flags without it are formulas as
    // well.
    std::string delta_upgrade;
    std::string delta_visual_upgrade;
    std::string upgrade_potential_level;
    std::string visual_upgrade_potential_level;
    std::string min_vehicle_cards_percent;
    std::string max_vehicle_cards_percent;
    std::string slots;
    std::string crystal_expr;
    std::string money_expr;
    std::string repair_expr;
    std::string vehicle_card_count_expr;
    std::string upgrade_card_count_expr;
    std::string unique_cards_only;
};
}
