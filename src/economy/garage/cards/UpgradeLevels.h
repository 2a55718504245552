#pragma once

#include "economy/garage/VehicleParameters.h"
#include "platform/base/Ref.h"

namespace Autoryn::Economy
{
class ConversionRule;

/// One step of a level track.
struct UpgradeLevel
{
    int RequiredCards = 0; // Consumed by this step alone

    /// Turns the count into a running total.
    void Accumulate(const UpgradeLevel& previous) { RequiredCards += previous.RequiredCards; }
};

struct VehicleSaleInfoLevel : UpgradeLevel
{
    VehicleSaleInfoLevel() = default;
    VehicleSaleInfoLevel(int requiredCards, int starCount, int64_t luxury, Ref<ConversionRule> requirements)
        : UpgradeLevel{requiredCards}, StarCount(starCount), Luxury(luxury), Requirements(std::move(requirements))
    {
    }

    int StarCount = 0;
    int64_t Luxury = 0;
    Ref<ConversionRule> Requirements; // The price
};

/// A level of a vehicle component.
struct UpgradeCategoryLevel : UpgradeLevel
{
    UpgradeCategoryLevel() = default;
    UpgradeCategoryLevel(int requiredCards, const VehicleParameters& levelParams, Ref<ConversionRule> requirements)
        : UpgradeLevel{requiredCards}, LevelParams(levelParams), Requirements(std::move(requirements))
    {
    }

    int64_t Luxury() const { return LevelParams.Luxury; }

    VehicleParameters LevelParams;    // What the component adds to its vehicle at this level
    Ref<ConversionRule> Requirements; // The price
};
}
