#pragma once

#include "platform/base/Enum.h"
#include "platform/base/OrderedMap.h"

#include <cstdint>

namespace Autoryn::Economy
{
AUTORYN_ENUM(VehicleParameterType, Mass, MaxSpeed, EnginePower, MaxSteerAngle, WheelSpringDistance, WheelSpringForce,
             WheelSpringDamper, BreakingForce, Capacity, HumanCapacity, GasolinePerKilometer, Luxury, Efficiency, Accelerate,
             Durability);

/// A vehicle's driving and economic figures, or what a part adds to them. Each consumer gives a field its unit.
struct VehicleParameters
{
    float Mass = 0.0f;
    float MaxSpeed = 0.0f;
    float EnginePower = 0.0f;
    float MaxSteerAngle = 0.0f;
    float WheelSpringDistance = 0.0f;
    float WheelSpringForce = 0.0f;
    float WheelSpringDamper = 0.0f;
    float BreakingForce = 0.0f;
    uint64_t Capacity = 0;
    uint64_t HumanCapacity = 0;
    float GasolinePerKilometer = 0.0f;
    int64_t Luxury = 0;
    int64_t Efficiency = 0;
    int64_t Accelerate = 0;
    float Durability = 0.0f;

    /// A displayed figure is (value - offset) x scale. The scale table's keys are the parameters that tooltips list, in order.
    static OrderedMap<VehicleParameterType, float>& OffsetVehicleParams();
    static OrderedMap<VehicleParameterType, float>& ScaleVehicleParams();

    /// Field by field; whole numbers wrap around.
    VehicleParameters operator+(const VehicleParameters& other) const;
    VehicleParameters operator-(const VehicleParameters& other) const;
    VehicleParameters& operator+=(const VehicleParameters& other) { return *this = *this + other; }
    static VehicleParameters Max(const VehicleParameters& a, const VehicleParameters& b);
    static VehicleParameters Min(const VehicleParameters& a, const VehicleParameters& b);
    bool operator==(const VehicleParameters&) const = default;

    /// Truncated towards zero. An unknown type reads as zero and is not written.
    int64_t GetParameter(VehicleParameterType type) const;
    void SetParameter(VehicleParameterType type, int64_t value);
    float GetScaledParameter(VehicleParameterType type) const;
    int64_t GetCeilScaledParameter(VehicleParameterType type, float customScaleFactor = 1.0f) const;
};
}
