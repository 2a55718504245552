/*
 * Does the arithmetic on vehicle figures and reads, writes and scales single ones by type. All of
 * it goes through ForEachField, which pairs each type with its member: Combine applies an
 * operation to every pair, and the lookups act on the pair whose type matches. A new figure
 * therefore needs its line in ForEachField, or sums drop it to zero and lookups miss it. The
 * display tables are shared by all vehicles and affect only the scaled getters.
 */
#include "economy/garage/VehicleParameters.h"

#include "platform/base/Global.h"
#include "platform/base/Math.h"

#include <cmath>

namespace Autoryn::Economy
{
namespace
{
using Type = VehicleParameterType;

struct DisplayTables
{
    OrderedMap<Type, float> Offsets;
    // Types without an entry use a scale of 1 and an offset of 0. Durability 1.5 is displayed as
    // 150.
    OrderedMap<Type, float> Scales = {{Type::Mass, 1.0f},           {Type::MaxSpeed, 10.0f},       {Type::EnginePower, 0.01f},
                                      {Type::MaxSteerAngle, 10.0f}, {Type::BreakingForce, 100.0f}, {Type::Durability, 100.0f},
                                      {Type::Luxury, 5.0f}};
};

Global<DisplayTables> Display;

/// Calls `visit(type, member pointer)` for each field.
template <class Visit>
void ForEachField(Visit visit)
{
    visit(Type::Mass, &VehicleParameters::Mass);
    visit(Type::MaxSpeed, &VehicleParameters::MaxSpeed);
    visit(Type::EnginePower, &VehicleParameters::EnginePower);
    visit(Type::MaxSteerAngle, &VehicleParameters::MaxSteerAngle);
    visit(Type::WheelSpringDistance, &VehicleParameters::WheelSpringDistance);
    visit(Type::WheelSpringForce, &VehicleParameters::WheelSpringForce);
    visit(Type::WheelSpringDamper, &VehicleParameters::WheelSpringDamper);
    visit(Type::BreakingForce, &VehicleParameters::BreakingForce);
    visit(Type::Capacity, &VehicleParameters::Capacity);
    visit(Type::HumanCapacity, &VehicleParameters::HumanCapacity);
    visit(Type::GasolinePerKilometer, &VehicleParameters::GasolinePerKilometer);
    visit(Type::Luxury, &VehicleParameters::Luxury);
    visit(Type::Efficiency, &VehicleParameters::Efficiency);
    visit(Type::Accelerate, &VehicleParameters::Accelerate);
    visit(Type::Durability, &VehicleParameters::Durability);
}

template <class Operation>
VehicleParameters Combine(const VehicleParameters& a, const VehicleParameters& b, Operation operation)
{
    VehicleParameters result;
    ForEachField([&]<class Value>(Type, Value VehicleParameters::*field) {
        // Brings the result back to the field's own type. For a signed field such as Luxury, 3
        // minus 5 wraps as an unsigned number and becomes -2 here.
        result.*field = static_cast<Value>(operation(a.*field, b.*field));
    });
    return result;
}

/// Signed fields are summed as unsigned ones, where wrapping is defined.
template <class Value>
auto Wrapping(Value value)
{
    return static_cast<std::conditional_t<std::is_integral_v<Value>, uint64_t, Value>>(value);
}
}

OrderedMap<Type, float>& VehicleParameters::OffsetVehicleParams()
{
    return Display->Offsets;
}

OrderedMap<Type, float>& VehicleParameters::ScaleVehicleParams()
{
    return Display->Scales;
}

VehicleParameters VehicleParameters::operator+(const VehicleParameters& other) const
{
    return Combine(*this, other, [](auto a, auto b) { return Wrapping(a) + Wrapping(b); });
}

// Unsigned fields have no negative result: a Capacity of 2 minus 5 wraps to a number just below
// 2^64.
VehicleParameters VehicleParameters::operator-(const VehicleParameters& other) const
{
    return Combine(*this, other, [](auto a, auto b) { return Wrapping(a) - Wrapping(b); });
}

// The result can match neither argument: Mass 1 with Luxury 9 against Mass 4 with Luxury 2 gives
// Mass 4 with Luxury 9.
VehicleParameters VehicleParameters::Max(const VehicleParameters& a, const VehicleParameters& b)
{
    return Combine(a, b, [](auto x, auto y) { return std::max(x, y); });
}

VehicleParameters VehicleParameters::Min(const VehicleParameters& a, const VehicleParameters& b)
{
    return Combine(a, b, [](auto x, auto y) { return std::min(x, y); });
}

int64_t VehicleParameters::GetParameter(Type type) const
{
    int64_t result = 0;
    ForEachField([&]<class Value>(Type fieldType, Value VehicleParameters::*field) {
        if (fieldType != type)
            return;
        // Whole numbers are cast directly, since a detour through float would lose digits above
        // 2^24. A Capacity beyond the int64_t range comes out negative.
        if constexpr (std::is_integral_v<Value>)
            result = static_cast<int64_t>(this->*field);
        else
            result = ToInt64(this->*field);
    });
    return result;
}

// Takes the raw figure, not the displayed one: 3 for MaxSpeed is stored as 3 and displayed as 30
// with the default scale. A negative value for a capacity wraps to a huge one.
void VehicleParameters::SetParameter(Type type, int64_t value)
{
    ForEachField([&]<class Value>(Type fieldType, Value VehicleParameters::*field) {
        if (fieldType == type)
            this->*field = static_cast<Value>(value);
    });
}

float VehicleParameters::GetScaledParameter(Type type) const
{
    float result = 0.0f;
    ForEachField([&]<class Value>(Type fieldType, Value VehicleParameters::*field) {
        if (fieldType != type)
            return;
        // Capacities pass through double, which rounds a huge one differently from a direct conversion.
        const float value =
            std::is_unsigned_v<Value> ? static_cast<float>(static_cast<double>(this->*field)) : static_cast<float>(this->*field);
        // The offset is in raw units and is taken off before scaling: EnginePower 1500 with an
        // offset of 500 and a scale of 0.01 gives 10.
        result = (value - Display->Offsets.GetOr(type, 0.0f)) * Display->Scales.GetOr(type, 1.0f);
    });
    return result;
}

// The custom factor is applied before rounding up: Durability 1.234 scales to 123.4 and gives 124,
// or 62 with a factor of 0.5.
int64_t VehicleParameters::GetCeilScaledParameter(Type type, float customScaleFactor) const
{
    return ToInt64(std::ceil(GetScaledParameter(type) * customScaleFactor));
}
}
