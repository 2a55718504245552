/*
 * Describes a command's answer in terms of required items or an unsuitable vehicle.
 * AbstractCommand compares answers with Equals before replacing its cached one, so a field missing
 * from the comparison would keep a stale answer and raise no event.
 */
#include "economy/core/commands/ItemCommandData.h"

namespace Autoryn::Economy
{
ItemQuantityCommandData::ItemQuantityCommandData(CommandStatus status, Economy::ItemType itemType, std::int64_t delta,
                                                 std::int64_t total)
    : CommandData(status), ItemType(itemType), Delta(delta), Total(total)
{
}

// Without a separate total, the whole requirement counts as missing and Current gives 0.
ItemQuantityCommandData::ItemQuantityCommandData(CommandStatus status, Economy::ItemType itemType, std::int64_t delta)
    : ItemQuantityCommandData(status, itemType, delta, delta)
{
}

// A delta of 30 with a total of 100 gives NotEnoughItems and a Current of 70; a delta of 0 gives
// RequiredOk.
ItemQuantityCommandData::ItemQuantityCommandData(Economy::ItemType itemType, std::int64_t delta, std::int64_t total)
    : ItemQuantityCommandData(delta <= 0 ? CommandStatus::RequiredOk : CommandStatus::NotEnoughItems, itemType, delta, total)
{
}

bool ItemQuantityCommandData::Equals(const ICommandData& other) const
{
    // Data of another type is unequal even when its status matches.
    const auto* same = As<ItemQuantityCommandData>(&other);
    return same && CommandData::Equals(other) && same->ItemType == ItemType && same->Delta == Delta && same->Total == Total;
}

IncorrectVehicleCommandData::IncorrectVehicleCommandData(VehicleKind currentVehicleKind, VehicleKind requiredVehicleKind)
    : CommandData(CommandStatus::IncorrectVehicle), CurrentVehicleKind(currentVehicleKind),
      RequiredVehicleKind(requiredVehicleKind)
{
}

bool IncorrectVehicleCommandData::Equals(const ICommandData& other) const
{
    const auto* same = As<IncorrectVehicleCommandData>(&other);
    return same && CommandData::Equals(other) && same->CurrentVehicleKind == CurrentVehicleKind &&
           same->RequiredVehicleKind == RequiredVehicleKind;
}
}
