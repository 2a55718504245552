/*
 * Declares the records for rows of the vehicle tables, plain structs that keep their cells as
 * public strings. Readers go through const accessors: plain ids and expressions come back as
 * references to the stored text, while numbers, enums, lists and composed strings are worked out
 * in the source file. A returned reference points into the row, so it must not outlive the row.
 * The Create methods lead from a row to the object made from it.
 */
#pragma once

#include "economy/core/CoreNames.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
class ConversionRule;
class VehicleSaleInfo;
class VehicleUpgrade;
// The stated underlying type lets these enums be declared without their values and still be
// returned by value, so this header needn't include the headers that define them. The definitions
// must use int as well, or they won't compile.
enum class UpgradeType : int;
enum class VehicleComponentType : int;
enum class VehicleKind : int;

/// A row of `cars`: one vehicle model.
struct CarInfo
{
    // Goes together with the AUTORYN_DESCRIBE block in the source file. A string member added
    // below has no column until it is listed there too.
    AUTORYN_REFLECTED(CarInfo);

    const std::string& CarId() const { return car_id; }
    std::int64_t Cost() const;
    float Mass() const;
    float MaxSpeed() const;
    float EnginePower() const;
    float MaxSteerAngle() const;
    float WheelSpringDistance() const;
    float WheelSpringForce() const;
    float WheelSpringDamper() const;
    float BreakingForce() const;
    std::uint64_t Capacity() const;
    std::uint64_t HumanCapacity() const;
    float GasolinePerKilometer() const;
    float HealthRestorePerSecond() const;
    VehicleKind GetVehicleKind() const;
    std::int64_t Luxury() const;
    std::int64_t Accelerate() const;
    std::int64_t Efficiency() const;
    float Durability() const;
    std::string HealthRestoreTimeExpression() const;
    const std::string& RepairGemsCostExpression() const { return repair_gems_cost_expr; }
    const std::string& ProbabilityExpression() const { return probability_expr; }

    Ref<VehicleSaleInfo> CreateSaleInfo() const;

    // Numbers stay text as well, so that the describe block can list pointers to members of one
    // single type. Conversion is left to the accessors above.
    std::string car_id;
    std::string cost;
    std::string mass;
    std::string max_speed;
    std::string engine_power;
    std::string max_steer_angle;
    std::string wheel_spring_distance;
    std::string wheel_spring_force;
    std::string wheel_spring_damper;
    std::string breaking_force;
    std::string capacity;
    std::string human_capacity;
    std::string gasoline_per_kilometer;
    std::string health_restore_per_hour;
    std::string vehicle_kind;
    std::string luxury;
    std::string accelerate;
    std::string efficiency;
    std::string durability;
    std::string health_restore_time_hours;
    std::string repair_gems_cost_expr;
    std::string probability_expr;
};

/// A row of `car_upgrades`. The inherited cells name the vehicle and give what the upgrade adds to its parameters.
struct CarUpgradeInfo : CarInfo
{
    // Repeated although the base has it, because this table describes the inherited members under
    // different keys.
    AUTORYN_REFLECTED(CarUpgradeInfo);

    const std::string& UpgradeId() const { return upgrade_id; }
    std::string CarUpgradeId() const;
    UpgradeType GetUpgradeType() const;
    int Level() const;
    const std::string& CardsExpression() const { return cards_expr; }
    // Not the same as the inherited Cost(): this hands out the cost_expr text, while Cost() parses
    // the cost cell. LuxuryExpression() and Luxury() differ in the same way.
    const std::string& CostExpression() const { return cost_expr; }
    const std::string& LuxuryExpression() const { return luxury_expr; }
    const std::string& UpgradeResourcePath() const { return upgrade_resource_path; }
    int ColorsCount() const;

    Ref<VehicleUpgrade> CreateVehicleUpgrade() const;

    std::string upgrade_id;
    std::string upgrade_type;
    std::string level;
    std::string cards_expr;
    std::string cost_expr;
    std::string luxury_expr;
    std::string upgrade_resource_path;
    std::string colors_count;
};

/// A row of `car_levels`: one level of one vehicle, and what it unlocks.
struct CarLevelInfo
{
    AUTORYN_REFLECTED(CarLevelInfo);

    const std::string& CarId() const { return car_id; }
    int Level() const;
    int Cards() const;
    std::vector<UpgradeType> UpgradeTypes() const;
    std::vector<VehicleComponentType> ComponentTypes() const;
    int StarCount() const;
    std::int64_t Cost() const;
    std::int64_t Luxury() const;

    /// The price of reaching the level.
    Ref<ConversionRule> CreateConversionRule() const;

    std::string car_id;
    std::string level;
    std::string cards;
    // This cell and components each hold a whole list of ids, whereas the other cells of the row
    // hold one value.
    std::string upgrades;
    std::string components;
    std::string star_count;
    std::string cost;
    std::string luxury;
};

/// A row of `car_upgrade_levels`: the level track of one vehicle's components.
struct UpgradeCategoryLevelInfo
{
    AUTORYN_REFLECTED(UpgradeCategoryLevelInfo);

    const std::string& CarId() const { return car_id; }
    int LevelsCount() const;
    const std::string& CardsExpression() const { return cards_expr; }
    const std::string& CostExpression() const { return cost_expr; }
    const std::string& LuxuryExpression() const { return luxury_expr; }

    std::string car_id;
    std::string levels_count;
    std::string cards_expr;
    std::string cost_expr;
    std::string luxury_expr;
};

/// A row of `car_component_parameters`: what a level of one component type adds.
struct CarComponentParameterInfo
{
    AUTORYN_REFLECTED(CarComponentParameterInfo);

    VehicleComponentType ComponentType() const;
    // Returns the cell as an expression in text form, whereas CarInfo::Mass() parses a cell of the
    // same name as a float. The same goes for the accessors that follow, so the two records can't
    // be read alike.
    const std::string& MassExpression() const { return mass; }
    const std::string& MaxSpeedExpression() const { return max_speed; }
    const std::string& EnginePowerExpression() const { return engine_power; }
    const std::string& MaxSteerAngleExpression() const { return max_steer_angle; }
    const std::string& BreakingForceExpression() const { return breaking_force; }
    const std::string& DurabilityExpression() const { return durability; }

    std::string component_type;
    std::string mass;
    std::string max_speed;
    std::string engine_power;
    std::string max_steer_angle;
    std::string breaking_force;
    std::string durability;
};
}
