/*
 * Brings a city in line with the config: its parking places, the distances between them, the
 * expiry time of items lying in the world, and the mission slots of each city state. Places are
 * updated before states, because a slot turns its parking ids into places by searching the current
 * player's city. Slots are created by type from their rows, and each type's update runs the shared
 * UpdateSlot first and then adds the values only it uses.
 */
#include "economy/city/City.h"
#include "economy/city/CityState.h"
#include "economy/config/binding/Reconcile.h"
#include "economy/core/persistence/KeysHolder.h"
#include "economy/core/persistence/PersistanceService.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/generation/MissionSlots.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemQuantityWorldObject.h"

namespace Autoryn::Economy
{
namespace
{
/// The resource is {"from": {"to": metres}}. Without it, slots measure as the crow flies.
ParkingDistanceTable LoadParkingDistances()
{
    ParkingDistanceTable distances;
    IPersistanceStorage& resources = ResourcePersistanceService().PersistanceStorage();
    if (!resources.HasString(KeysHolder::ParkingPlaceDistancesKey))
        return distances;

    const Json table = resources.ReadFsData(KeysHolder::ParkingPlaceDistancesKey);
    // The outer key is the start and the inner one the destination: {"a": {"b": 120}} stores 120
    // for a to b only, so the way back needs an entry of its own.
    for (const JsonMember& from : table.Members())
        for (const JsonMember& to : from.Value.Members())
            distances[{from.Key, to.Key}] = to.Value.AsFloat();
    return distances;
}

/// Ids without a place are dropped.
std::vector<Ref<ParkingPlace>> FindPlaces(const std::vector<std::string>& ids)
{
    // Reads the current player's city, so its places must be up to date before slots are bound.
    // The result follows the order of the ids, and an id given twice yields its place twice.
    const auto& all = CurrentPlayer().GetCity()->ParkingPlaces();
    std::vector<Ref<ParkingPlace>> places;
    for (const std::string& id : ids)
        if (const auto place = std::ranges::find(all, id, &ParkingPlace::Id); place != all.end())
            places.push_back(*place);
    return places;
}

/// Binds what all kinds of slot share, and returns the slot's row; without one it changes nothing.
const SlotInfo* UpdateSlot(AbstractMissionSlot& slot, const Config& config)
{
    const SlotInfo* row = FindRow(config.Slots(), &SlotInfo::slot_id, slot.Id());
    if (!row)
        return nullptr;

    // NaN stands for a slot whose LifeTime hasn't been set; one that has a value keeps it. With a
    // Delay of 60 and an offset of 15 it starts at 45. The offset comes from the row because
    // slot.Offset is assigned only below.
    if (std::isnan(slot.LifeTime))
    {
        slot.UpdateDelay();
        slot.LifeTime = slot.Delay - row->Offset();
    }
    slot.Offset = row->Offset();
    slot.MinDelay = row->MinDelay();
    slot.MaxDelay = row->MaxDelay();
    slot.MissionExpireTime = row->MissionExpireTime();
    slot.MoneyExpression = row->MoneyExpression();
    slot.TimeLimitExpression = row->TimeLimitExpression();
    slot.ExperienceExpression = row->ExperienceExpression();
    slot.SuitcaseConfigurationId = row->SuitcaseConfigurationId();
    slot.RequiredPlayerLevel = row->PlayerLevel();
    slot.StartParkings = FindPlaces(row->StartParkingsIds());
    slot.DestinationParkings = FindPlaces(row->DestinationParkingsIds());
    slot.SlotInfo = *row;
    return row;
}
}

Ref<ParkingPlace> ParkingPlaceInfo::CreateParkingPlace() const
{
    const auto place = MakeRef<ParkingPlace>(Position(), Angle());
    place->SetId(parking_place_id);
    place->SetCargoShift(CargoShift());
    place->SetCargoLength(CargoLength());
    place->SetCargoWidth(CargoWidth());
    return place;
}

Ref<AbstractMissionSlot> SlotInfo::CreateSlot() const
{
    Ref<AbstractMissionSlot> slot;
    switch (MissionType())
    {
    case FreerideMissionType::Taxi: slot = MakeRef<TaxiMissionSlot>(); break;
    case FreerideMissionType::Pizza: slot = MakeRef<PizzaMissionSlot>(); break;
    case FreerideMissionType::Pickup: slot = MakeRef<PickupMissionSlot>(); break;
    case FreerideMissionType::Garbage: slot = MakeRef<GarbageMissionSlot>(); break;
    // Other mission types give no slot, and the city state skips such rows.
    default: return nullptr;
    }
    // UpdateSlot later finds the row again by this id.
    slot->SetId(slot_id);
    return slot;
}

void Config::Update(City& city)
{
    city.SetGlobalVariables(GetGlobalVariables());

    const auto dropped =
        Relist(city.ParkingPlaces(), ParkingPlaces(), &ParkingPlaceInfo::parking_place_id, &ParkingPlaceInfo::CreateParkingPlace);
    ApplyToAll(city.ParkingPlaces(), *this);
    // Retires the places that Relist handed back, after the ones still in the list have been
    // updated.
    std::ranges::for_each(dropped, Retire);
    // Replaces the shared table as a whole, so a missing resource leaves it empty rather than
    // keeping old distances.
    AbstractMissionSlot::ParkingDistances() = LoadParkingDistances();

    city.SetWorldObjectExpireTimeLimit(GetGlobalVariables().WorldObjectExpireTime());
    for (const Ref<ItemQuantityWorldObject>& item : city.ItemQuantityObjects())
        item->SetDetachTimeLimit(city.WorldObjectExpireTimeLimit());
    // Comes last because binding the slots needs the finished list of places.
    ApplyToAll(city.States().Values(), *this);
}

void Config::Update(ParkingPlace& place)
{
    const ParkingPlaceInfo& row = RowOrEmpty(ParkingPlaces(), &ParkingPlaceInfo::parking_place_id, place.Id());
    place.SetCargoShift(row.CargoShift());
    place.SetCargoLength(row.CargoLength());
    place.SetCargoWidth(row.CargoWidth());
    place.SetPosition(row.Position(), row.Angle());
}

void Config::Update(CityState& state)
{
    // Slots are made anew on each update, and nothing is carried over from the old ones here.
    state.MissionSlots().clear();
    // A row needs an id and at least one vehicle kind flag in common with the state, so one row
    // can give a slot in several states.
    for (const SlotInfo& row : Slots())
        if (!row.SlotId().empty() && HasAnyFlag(row.GetVehicleKind(), state.GetVehicleKind()))
            if (const Ref<AbstractMissionSlot> slot = row.CreateSlot())
                state.MissionSlots().push_back(slot);

    for (const Ref<AbstractMissionSlot>& slot : state.MissionSlots())
        InRow("slots", slot->Id(), [&] { slot->ApplyConfig(*this); });
}

void Config::Update(TaxiMissionSlot& slot)
{
    UpdateSlot(slot, *this);
}

void Config::Update(PickupMissionSlot& slot)
{
    if (const SlotInfo* row = UpdateSlot(slot, *this))
    {
        // The minimum may be a formula; its result is fixed here and doesn't change until the slot
        // is bound again.
        slot.MinCargoCount = row->MinCargoCount();
        slot.MaxCargoCount = row->MaxCargoCount();
    }
}

void Config::Update(PizzaMissionSlot& slot)
{
    if (const SlotInfo* row = UpdateSlot(slot, *this))
    {
        slot.MinDeliveryRadiusSqr = row->MinDeliveryRadiusSqr();
        slot.MaxClientCount = row->MaxClientCount();
        slot.PizzaBonus = row->PizzaBonus();
        slot.PizzaSellPrice = row->PizzaSellPrice();
    }
}

void Config::Update(GarbageMissionSlot& slot)
{
    // Takes the text of the cell rather than MinCargoCount(), so the formula stays open and can be
    // evaluated later.
    if (const SlotInfo* row = UpdateSlot(slot, *this))
        slot.RequiredCountExpression = row->min_cargo_count;
}
}
