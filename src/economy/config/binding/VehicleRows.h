/*
 * Gathers a vehicle row's figures into one VehicleParameters value, keeping no state. Upgrade rows
 * pass through it too, and their caller then clears the luxury.
 */
#pragma once

#include "economy/config/VehicleRecords.h"
#include "economy/garage/VehicleParameters.h"

namespace Autoryn::Economy
{
/// Of a vehicle, or what an upgrade adds to one.
inline VehicleParameters ParametersOf(const CarInfo& row)
{
    // Designated initializers must follow the order in which the members are declared. A member
    // left out here would silently get its default.
    return {.Mass = row.Mass(),
            .MaxSpeed = row.MaxSpeed(),
            .EnginePower = row.EnginePower(),
            .MaxSteerAngle = row.MaxSteerAngle(),
            .WheelSpringDistance = row.WheelSpringDistance(),
            .WheelSpringForce = row.WheelSpringForce(),
            .WheelSpringDamper = row.WheelSpringDamper(),
            .BreakingForce = row.BreakingForce(),
            .Capacity = row.Capacity(),
            .HumanCapacity = row.HumanCapacity(),
            .GasolinePerKilometer = row.GasolinePerKilometer(),
            .Luxury = row.Luxury(),
            .Efficiency = row.Efficiency(),
            .Accelerate = row.Accelerate(),
            .Durability = row.Durability()};
}
}
