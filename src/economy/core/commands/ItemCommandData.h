#pragma once

#include "economy/core/CoreNames.h"

#include <cstdint>

namespace Autoryn::Economy
{
enum class ItemType : int;
enum class VehicleKind : int;

/// A requirement of items, and how far the player is from meeting it.
class ItemQuantityCommandData : public CommandData
{
public:
    ItemQuantityCommandData(CommandStatus status, Economy::ItemType itemType, std::int64_t delta, std::int64_t total);
    ItemQuantityCommandData(CommandStatus status, Economy::ItemType itemType, std::int64_t delta);
    /// RequiredOk when nothing is missing, else NotEnoughItems.
    ItemQuantityCommandData(Economy::ItemType itemType, std::int64_t delta, std::int64_t total);

    std::int64_t Current() const { return Total - Delta; }
    bool Equals(const ICommandData& other) const override;

    const Economy::ItemType ItemType;
    const std::int64_t Delta; // How many are missing
    const std::int64_t Total; // How many are required
};

class IncorrectVehicleCommandData : public CommandData
{
public:
    IncorrectVehicleCommandData(VehicleKind currentVehicleKind, VehicleKind requiredVehicleKind);

    bool Equals(const ICommandData& other) const override;

    const VehicleKind CurrentVehicleKind;
    const VehicleKind RequiredVehicleKind;
};
}
