/*
 * Maps rows of the vehicle tables onto structs of strings and turns that text into numbers, enums
 * and lists on demand. Each describe block pairs a short cell key and a column name with the
 * member that belongs to them. The accessors parse the text anew on each call and cache nothing,
 * so a changed cell shows up in the next call. Formula cells are not evaluated here and leave as
 * text. What a blank or malformed cell yields is decided by the parsing helpers, not by the
 * accessors.
 */
#include "economy/config/VehicleRecords.h"

#include "economy/config/Cells.h"
#include "economy/garage/VehicleKind.h"

namespace Autoryn::Economy
{
using namespace ParseHelper;

AUTORYN_DESCRIBE(CarInfo)
{
    // The one-character keys run from 0 to 9 and then on through the letters, so these 22 columns
    // end at "l". CarUpgradeInfo lists the same members again under keys of its own, so a column
    // added to or removed from CarInfo has to be considered in both blocks.
    DescribeCells(type, {{"0", "car_id", &CarInfo::car_id},
                         {"1", "cost", &CarInfo::cost},
                         {"2", "mass", &CarInfo::mass},
                         {"3", "max_speed", &CarInfo::max_speed},
                         {"4", "engine_power", &CarInfo::engine_power},
                         {"5", "max_steer_angle", &CarInfo::max_steer_angle},
                         {"6", "wheel_spring_distance", &CarInfo::wheel_spring_distance},
                         {"7", "wheel_spring_force", &CarInfo::wheel_spring_force},
                         {"8", "wheel_spring_damper", &CarInfo::wheel_spring_damper},
                         {"9", "breaking_force", &CarInfo::breaking_force},
                         {"a", "capacity", &CarInfo::capacity},
                         {"b", "human_capacity", &CarInfo::human_capacity},
                         {"c", "gasoline_per_kilometer", &CarInfo::gasoline_per_kilometer},
                         {"d", "health_restore_per_hour", &CarInfo::health_restore_per_hour},
                         {"e", "vehicle_kind", &CarInfo::vehicle_kind},
                         {"f", "luxury", &CarInfo::luxury},
                         {"g", "accelerate", &CarInfo::accelerate},
                         {"h", "efficiency", &CarInfo::efficiency},
                         {"i", "durability", &CarInfo::durability},
                         {"j", "health_restore_time_hours", &CarInfo::health_restore_time_hours},
                         {"k", "repair_gems_cost_expr", &CarInfo::repair_gems_cost_expr},
                         {"l", "probability_expr", &CarInfo::probability_expr}});
}

std::int64_t CarInfo::Cost() const
{
    return ParseLong(cost);
}

float CarInfo::Mass() const
{
    return ParseFloat(mass);
}

float CarInfo::MaxSpeed() const
{
    return ParseFloat(max_speed);
}

float CarInfo::EnginePower() const
{
    return ParseFloat(engine_power);
}

float CarInfo::MaxSteerAngle() const
{
    return ParseFloat(max_steer_angle);
}

float CarInfo::WheelSpringDistance() const
{
    return ParseFloat(wheel_spring_distance);
}

float CarInfo::WheelSpringForce() const
{
    return ParseFloat(wheel_spring_force);
}

float CarInfo::WheelSpringDamper() const
{
    return ParseFloat(wheel_spring_damper);
}

float CarInfo::BreakingForce() const
{
    return ParseFloat(breaking_force);
}

std::uint64_t CarInfo::Capacity() const
{
    // The cell is read as a signed number and then converted, so it has to hold zero or more; -1
    // would come out as 18446744073709551615. HumanCapacity() has the same precondition.
    return static_cast<std::uint64_t>(ParseLong(capacity));
}

std::uint64_t CarInfo::HumanCapacity() const
{
    return static_cast<std::uint64_t>(ParseLong(human_capacity));
}

float CarInfo::GasolinePerKilometer() const
{
    return ParseFloat(gasoline_per_kilometer);
}

float CarInfo::HealthRestorePerSecond() const
{
    // The cell gives the amount per hour and an hour has 3600 seconds, so a cell of 7200 yields 2
    // per second. The accessor is therefore not in the unit of the column it reads.
    return ParseFloat(health_restore_per_hour) / 3600.0f;
}

VehicleKind CarInfo::GetVehicleKind() const
{
    return ParseVehicleKind(vehicle_kind);
}

std::int64_t CarInfo::Luxury() const
{
    return ParseLong(luxury);
}

std::int64_t CarInfo::Accelerate() const
{
    return ParseLong(accelerate);
}

std::int64_t CarInfo::Efficiency() const
{
    return ParseLong(efficiency);
}

float CarInfo::Durability() const
{
    // Read as a float, while the luxury, accelerate and efficiency cells next to it are whole
    // numbers.
    return ParseFloat(durability);
}

std::string CarInfo::HealthRestoreTimeExpression() const
{
    // The brackets make the whole cell scale from hours to seconds even if it is a formula: "1+2"
    // becomes "(1+2)*60*60", which is 10800, whereas without them 1+2*60*60 would be 7201. The
    // result is text that still has to be evaluated, and an empty cell would give "()*60*60".
    return "(" + health_restore_time_hours + ")*60*60";
}

AUTORYN_DESCRIBE(CarUpgradeInfo)
{
    // Eight cells of its own come first and the 22 inherited from CarInfo follow, which makes 30
    // keys from "0" to "t". The inherited members sit under other keys than in CarInfo: car_id is
    // "8" here but "0" there, so the two layouts can't stand in for each other. Likewise cost_expr
    // and luxury_expr are columns apart from the inherited cost and luxury.
    DescribeCells(type, {{"0", "upgrade_id", &CarUpgradeInfo::upgrade_id},
                         {"1", "upgrade_type", &CarUpgradeInfo::upgrade_type},
                         {"2", "level", &CarUpgradeInfo::level},
                         {"3", "cards_expr", &CarUpgradeInfo::cards_expr},
                         {"4", "cost_expr", &CarUpgradeInfo::cost_expr},
                         {"5", "luxury_expr", &CarUpgradeInfo::luxury_expr},
                         {"6", "upgrade_resource_path", &CarUpgradeInfo::upgrade_resource_path},
                         {"7", "colors_count", &CarUpgradeInfo::colors_count},
                         {"8", "car_id", &CarUpgradeInfo::car_id},
                         {"9", "cost", &CarUpgradeInfo::cost},
                         {"a", "mass", &CarUpgradeInfo::mass},
                         {"b", "max_speed", &CarUpgradeInfo::max_speed},
                         {"c", "engine_power", &CarUpgradeInfo::engine_power},
                         {"d", "max_steer_angle", &CarUpgradeInfo::max_steer_angle},
                         {"e", "wheel_spring_distance", &CarUpgradeInfo::wheel_spring_distance},
                         {"f", "wheel_spring_force", &CarUpgradeInfo::wheel_spring_force},
                         {"g", "wheel_spring_damper", &CarUpgradeInfo::wheel_spring_damper},
                         {"h", "breaking_force", &CarUpgradeInfo::breaking_force},
                         {"i", "capacity", &CarUpgradeInfo::capacity},
                         {"j", "human_capacity", &CarUpgradeInfo::human_capacity},
                         {"k", "gasoline_per_kilometer", &CarUpgradeInfo::gasoline_per_kilometer},
                         {"l", "health_restore_per_hour", &CarUpgradeInfo::health_restore_per_hour},
                         {"m", "vehicle_kind", &CarUpgradeInfo::vehicle_kind},
                         {"n", "luxury", &CarUpgradeInfo::luxury},
                         {"o", "accelerate", &CarUpgradeInfo::accelerate},
                         {"p", "efficiency", &CarUpgradeInfo::efficiency},
                         {"q", "durability", &CarUpgradeInfo::durability},
                         {"r", "health_restore_time_hours", &CarUpgradeInfo::health_restore_time_hours},
                         {"s", "repair_gems_cost_expr", &CarUpgradeInfo::repair_gems_cost_expr},
                         {"t", "probability_expr", &CarUpgradeInfo::probability_expr}});
}

std::string CarUpgradeInfo::CarUpgradeId() const
{
    // Puts the vehicle first, so car "van" with upgrade "wheels" gives "van_wheels". Anything that
    // builds the same id elsewhere has to keep this order and the underscore.
    return car_id + "_" + upgrade_id;
}

UpgradeType CarUpgradeInfo::GetUpgradeType() const
{
    return ParseEnumValue<UpgradeType>(upgrade_type);
}

int CarUpgradeInfo::Level() const
{
    return ParseInt(level);
}

int CarUpgradeInfo::ColorsCount() const
{
    // The 1 is the fallback handed to ParseInt; the other ParseInt calls in this file pass none.
    return ParseInt(colors_count, 1);
}

AUTORYN_DESCRIBE(CarLevelInfo)
{
    DescribeCells(type, {{"0", "car_id", &CarLevelInfo::car_id},
                         {"1", "level", &CarLevelInfo::level},
                         {"2", "cards", &CarLevelInfo::cards},
                         {"3", "upgrades", &CarLevelInfo::upgrades},
                         {"4", "components", &CarLevelInfo::components},
                         {"5", "star_count", &CarLevelInfo::star_count},
                         {"6", "cost", &CarLevelInfo::cost},
                         {"7", "luxury", &CarLevelInfo::luxury}});
}

int CarLevelInfo::Level() const
{
    return ParseInt(level);
}

int CarLevelInfo::Cards() const
{
    return ParseInt(cards);
}

std::vector<UpgradeType> CarLevelInfo::UpgradeTypes() const
{
    // Works in two steps: ParseIdList splits the single cell into ids, and ParseEnumValueList
    // turns those ids into enum values. ComponentTypes() does the same with its own cell and enum.
    return ParseEnumValueList<UpgradeType>(ParseIdList(upgrades));
}

std::vector<VehicleComponentType> CarLevelInfo::ComponentTypes() const
{
    return ParseEnumValueList<VehicleComponentType>(ParseIdList(components));
}

int CarLevelInfo::StarCount() const
{
    return ParseInt(star_count);
}

std::int64_t CarLevelInfo::Cost() const
{
    return ParseLong(cost);
}

std::int64_t CarLevelInfo::Luxury() const
{
    return ParseLong(luxury);
}

AUTORYN_DESCRIBE(UpgradeCategoryLevelInfo)
{
    DescribeCells(type, {{"0", "car_id", &UpgradeCategoryLevelInfo::car_id},
                         {"1", "levels_count", &UpgradeCategoryLevelInfo::levels_count},
                         {"2", "cards_expr", &UpgradeCategoryLevelInfo::cards_expr},
                         {"3", "cost_expr", &UpgradeCategoryLevelInfo::cost_expr},
                         {"4", "luxury_expr", &UpgradeCategoryLevelInfo::luxury_expr}});
}

int UpgradeCategoryLevelInfo::LevelsCount() const
{
    return ParseInt(levels_count);
}

AUTORYN_DESCRIBE(CarComponentParameterInfo)
{
    // The cells under keys 1 to 6 hold expressions, although their column names lack the _expr
    // suffix used in other tables. That is why component_type is the only one with a parsing
    // accessor below.
    DescribeCells(type, {{"0", "component_type", &CarComponentParameterInfo::component_type},
                         {"1", "mass", &CarComponentParameterInfo::mass},
                         {"2", "max_speed", &CarComponentParameterInfo::max_speed},
                         {"3", "engine_power", &CarComponentParameterInfo::engine_power},
                         {"4", "max_steer_angle", &CarComponentParameterInfo::max_steer_angle},
                         {"5", "breaking_force", &CarComponentParameterInfo::breaking_force},
                         {"6", "durability", &CarComponentParameterInfo::durability}});
}

VehicleComponentType CarComponentParameterInfo::ComponentType() const
{
    return ParseEnumValue<VehicleComponentType>(component_type);
}
}
