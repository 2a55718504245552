/*
 * Maps the rows of the world tables, such as missions, parking places and mission slots, from text
 * cells to typed values. The accessors convert when they are called and store nothing. Coordinates
 * sit in separate cells and are joined into one vector on reading. A few slot cells are formulas
 * evaluated at the call, so their result belongs to that moment. The binding code copies the
 * values onto live missions, places and slots.
 */
#include "economy/config/WorldRecords.h"

#include "economy/config/Cells.h"
#include "economy/missions/MissionEnums.h"
#include "economy/player/awards/AwardType.h"

namespace Autoryn::Economy
{
using namespace ParseHelper;

AUTORYN_DESCRIBE(MissionInfo)
{
    // A filled procedure_slot_id changes what the row becomes: CreateMission then hands it to
    // MissionPackGenerator instead of building a BaseCampaignMission. The vehicle_kind of the
    // mission and the suitcase_vehicle_kind are independent cells.
    DescribeCells(type, {{"0", "mission_id", &MissionInfo::mission_id},
                         {"1", "required_car", &MissionInfo::required_car},
                         {"2", "vehicle_kind", &MissionInfo::vehicle_kind},
                         {"3", "start_condition", &MissionInfo::start_condition},
                         {"4", "random_vehicle_upgrade", &MissionInfo::random_vehicle_upgrade},
                         {"5", "unlock_objects", &MissionInfo::unlock_objects},
                         {"6", "tag", &MissionInfo::tag},
                         {"7", "experience_expr", &MissionInfo::experience_expr},
                         {"8", "money_expr", &MissionInfo::money_expr},
                         {"9", "suitcase_id", &MissionInfo::suitcase_id},
                         {"a", "suitcase_type", &MissionInfo::suitcase_type},
                         {"b", "suitcase_vehicle_kind", &MissionInfo::suitcase_vehicle_kind},
                         {"c", "x", &MissionInfo::x},
                         {"d", "y", &MissionInfo::y},
                         {"e", "z", &MissionInfo::z},
                         {"f", "rotation_y", &MissionInfo::rotation_y},
                         {"g", "procedure_slot_id", &MissionInfo::procedure_slot_id}});
}

VehicleKind MissionInfo::GetVehicleKind() const
{
    return ParseVehicleKind(vehicle_kind);
}

std::string MissionInfo::StartCondition() const
{
    // A row without a condition gets the expression "true", so whatever parses the result still
    // receives a complete formula and the mission isn't held back.
    return CellOr(start_condition, "true");
}

bool MissionInfo::RandomVehicleUpgrade() const
{
    return ParseBool(random_vehicle_upgrade);
}

std::vector<std::string> MissionInfo::UnlockObjectIds() const
{
    return ParseIdList(unlock_objects);
}

int MissionInfo::SuitcaseConfigurationId() const
{
    // Despite its name the suitcase_id column holds a number, unlike mission_id, which is text.
    return ParseInt(suitcase_id);
}

SuitcaseType MissionInfo::GetSuitcaseType() const
{
    // CampaignMission is handed over as the fallback; the other enum cells in this file pass none.
    return ParseEnumValue<SuitcaseType>(suitcase_type, SuitcaseType::CampaignMission);
}

VehicleKind MissionInfo::SuitcaseVehicleKind() const
{
    return ParseVehicleKind(suitcase_vehicle_kind);
}

Vector3g MissionInfo::Position() const
{
    // The braces fill the vector by position, so the order x, y, z matters here and in the other
    // position accessors.
    return {ParseFloat(x), ParseFloat(y), ParseFloat(z)};
}

float MissionInfo::YAngle() const
{
    return ParseFloat(rotation_y);
}

AUTORYN_DESCRIBE(MissionPackInfo)
{
    DescribeCells(type, {{"0", "mission_pack_tag", &MissionPackInfo::mission_pack_tag},
                         {"1", "x", &MissionPackInfo::x},
                         {"2", "y", &MissionPackInfo::y},
                         {"3", "z", &MissionPackInfo::z}});
}

Vector3g MissionPackInfo::Position() const
{
    return {ParseFloat(x), ParseFloat(y), ParseFloat(z)};
}

AUTORYN_DESCRIBE(ParkingPlaceInfo)
{
    // Two vectors share this row: x, y and z place the parking spot, while shift_x, shift_y and
    // shift_z feed CargoShift(). Rotation has a single cell, so a place is turned by one angle
    // only.
    DescribeCells(type, {{"0", "parking_place_id", &ParkingPlaceInfo::parking_place_id},
                         {"1", "x", &ParkingPlaceInfo::x},
                         {"2", "y", &ParkingPlaceInfo::y},
                         {"3", "z", &ParkingPlaceInfo::z},
                         {"4", "rotation_y", &ParkingPlaceInfo::rotation_y},
                         {"5", "shift_x", &ParkingPlaceInfo::shift_x},
                         {"6", "shift_y", &ParkingPlaceInfo::shift_y},
                         {"7", "shift_z", &ParkingPlaceInfo::shift_z},
                         {"8", "cargo_length", &ParkingPlaceInfo::cargo_length},
                         {"9", "cargo_width", &ParkingPlaceInfo::cargo_width}});
}

Vector3g ParkingPlaceInfo::Position() const
{
    return {ParseFloat(x), ParseFloat(y), ParseFloat(z)};
}

float ParkingPlaceInfo::Angle() const
{
    return ParseFloat(rotation_y);
}

Vector3g ParkingPlaceInfo::CargoShift() const
{
    return {ParseFloat(shift_x), ParseFloat(shift_y), ParseFloat(shift_z)};
}

float ParkingPlaceInfo::CargoLength() const
{
    return ParseFloat(cargo_length);
}

float ParkingPlaceInfo::CargoWidth() const
{
    return ParseFloat(cargo_width);
}

AUTORYN_DESCRIBE(CoinInfo)
{
    DescribeCells(
        type,
        {{"0", "coin_id", &CoinInfo::coin_id}, {"1", "x", &CoinInfo::x}, {"2", "y", &CoinInfo::y}, {"3", "z", &CoinInfo::z}});
}

Vector3g CoinInfo::Position() const
{
    return {ParseFloat(x), ParseFloat(y), ParseFloat(z)};
}

AUTORYN_DESCRIBE(AreaInfo)
{
    DescribeCells(type, {{"0", "area_id", &AreaInfo::area_id},
                         {"1", "x", &AreaInfo::x},
                         {"2", "z", &AreaInfo::z},
                         {"3", "radius", &AreaInfo::radius}});
}

Circle2g AreaInfo::CreateCircle() const
{
    // The table has no y column, so the circle lies in the x-z plane and height plays no part. The
    // values go in by position, with the radius last.
    return {ParseFloat(x), ParseFloat(z), ParseFloat(radius)};
}

AUTORYN_DESCRIBE(SlotInfo)
{
    // Slots of different mission types share this table, so a row has columns that its own type
    // doesn't use: the pizza cells matter to PizzaMissionSlot, while min_cargo_count serves both
    // pickup and garbage slots. Before changing what a column means, check each slot type that
    // reads it in the city binding.
    DescribeCells(type, {{"0", "slot_id", &SlotInfo::slot_id},
                         {"1", "mission_type", &SlotInfo::mission_type},
                         {"2", "start_parkings", &SlotInfo::start_parkings},
                         {"3", "destination_parkings", &SlotInfo::destination_parkings},
                         {"4", "offset", &SlotInfo::offset},
                         {"5", "vehicle_kind", &SlotInfo::vehicle_kind},
                         {"6", "delay_min", &SlotInfo::delay_min},
                         {"7", "delay_max", &SlotInfo::delay_max},
                         {"8", "mission_expire_time", &SlotInfo::mission_expire_time},
                         {"9", "money_expression", &SlotInfo::money_expression},
                         {"a", "exp_expression", &SlotInfo::exp_expression},
                         {"b", "time_expression", &SlotInfo::time_expression},
                         {"c", "min_cargo_count", &SlotInfo::min_cargo_count},
                         {"d", "max_cargo_count", &SlotInfo::max_cargo_count},
                         {"e", "max_price", &SlotInfo::max_price},
                         {"f", "max_client_count", &SlotInfo::max_client_count},
                         {"g", "pizza_sell_price", &SlotInfo::pizza_sell_price},
                         {"h", "time_per_client", &SlotInfo::time_per_client},
                         {"i", "pizza_bonus", &SlotInfo::pizza_bonus},
                         {"j", "min_delivery_radius_sqr", &SlotInfo::min_delivery_radius_sqr},
                         {"k", "player_level", &SlotInfo::player_level},
                         {"l", "suitcase_id", &SlotInfo::suitcase_id}});
}

FreerideMissionType SlotInfo::MissionType() const
{
    return ParseEnumValue<FreerideMissionType>(mission_type);
}

std::vector<std::string> SlotInfo::StartParkingsIds() const
{
    return ParseIdList(start_parkings);
}

std::vector<std::string> SlotInfo::DestinationParkingsIds() const
{
    return ParseIdList(destination_parkings);
}

float SlotInfo::Offset() const
{
    return ParseFloat(offset);
}

VehicleKind SlotInfo::GetVehicleKind() const
{
    return ParseVehicleKind(vehicle_kind);
}

float SlotInfo::MinDelay() const
{
    return ParseFloat(delay_min);
}

float SlotInfo::MaxDelay() const
{
    return ParseFloat(delay_max);
}

float SlotInfo::MissionExpireTime() const
{
    return ParseFloat(mission_expire_time);
}

int SlotInfo::MinCargoCount() const
{
    // The cell is a formula, so it is evaluated first and then made a whole number. A garbage slot
    // bypasses this accessor and takes the raw text as its expression, which means the cell has to
    // suit both uses.
    return ToInt(EvaluateCell(min_cargo_count, "min_cargo_count"));
}

int SlotInfo::MaxCargoCount() const
{
    // Unlike the minimum, this is read as a plain number and not evaluated as a formula.
    return ParseInt(max_cargo_count);
}

float SlotInfo::MaxPrice() const
{
    // Evaluated like min_cargo_count, but the result stays a float.
    return EvaluateCell(max_price, "max_price");
}

int SlotInfo::MaxClientCount() const
{
    return ToInt(EvaluateCell(max_client_count, "max_client_count"));
}

int SlotInfo::PizzaSellPrice() const
{
    return ParseInt(pizza_sell_price);
}

float SlotInfo::TimePerClient() const
{
    return ParseFloat(time_per_client);
}

int SlotInfo::PizzaBonus() const
{
    return ParseInt(pizza_bonus);
}

float SlotInfo::MinDeliveryRadiusSqr() const
{
    // Nothing is squared here, so the table itself has to hold the squared radius: for a radius of
    // 500 the cell reads 250000.
    return ParseFloat(min_delivery_radius_sqr);
}

int SlotInfo::PlayerLevel() const
{
    return ParseInt(player_level);
}

int SlotInfo::SuitcaseConfigurationId() const
{
    return ParseInt(suitcase_id);
}

AUTORYN_DESCRIBE(StatusMessageInfo)
{
    DescribeCells(type, {{"0", "message_kind", &StatusMessageInfo::message_kind},
                         {"1", "level", &StatusMessageInfo::level},
                         {"2", "message_type", &StatusMessageInfo::message_type}});
}

StatusMessageKind StatusMessageInfo::MessageKind() const
{
    return ParseEnumValue<StatusMessageKind>(message_kind);
}

float StatusMessageInfo::Level() const
{
    return ParseFloat(level);
}
}
