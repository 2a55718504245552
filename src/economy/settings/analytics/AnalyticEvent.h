/*
 * Models analytics events as a name and an ordered list of typed key-value pairs. A templated
 * constructor reduces a C++ value to one of four forms, and the form can be read back from the
 * variant's index. PaymentEvent also keeps the purchase details as fields, which a platform
 * reaches by casting the event.
 */
#pragma once

#include "platform/base/Decimal.h"
#include "platform/base/Enum.h"

#include <string>
#include <variant>

namespace Autoryn::Economy
{
AUTORYN_ENUM(AnalyticParameterType, Boolean, Int64, Double, String);

/// The alternatives are in the order of AnalyticParameterType.
using AnalyticValue = std::variant<bool, int64_t, double, std::string>;

struct AnalyticParameter
{
    /// Any integer is an Int64, any real number a Double, and an enum its name.
    template <class T>
    AnalyticParameter(std::string key, const T& value) : Key(std::move(key))
    {
        // Bool must be tested before the integers, because it counts as an integral type and true
        // would become the Int64 1. An AnalyticValue is taken over with its form unchanged.
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, AnalyticValue>)
            Value = value;
        else if constexpr (std::is_integral_v<T>)
            Value = static_cast<int64_t>(value);
        else if constexpr (std::is_floating_point_v<T>)
            Value = static_cast<double>(value);
        else if constexpr (std::is_enum_v<T>)
            Value = EnumName(value);
        else
            Value = std::string(value);
    }

    // A value of 2.5 is held as alternative 2, which is Double.
    AnalyticParameterType ParameterType() const { return static_cast<AnalyticParameterType>(Value.index()); }

    // Asking for the wrong form throws.
    bool BooleanValue() const { return std::get<bool>(Value); }
    int64_t IntegerValue() const { return std::get<int64_t>(Value); }
    double DoubleValue() const { return std::get<double>(Value); }
    const std::string& StringValue() const { return std::get<std::string>(Value); }

    std::string Key;
    AnalyticValue Value;
};

/// Something that the player did. "Distribution" follows the constructor's parameters.
class AnalyticEvent
{
public:
    explicit AnalyticEvent(std::string eventName, std::vector<AnalyticParameter> parameters = {});
    virtual ~AnalyticEvent() = default;

    // Appends without looking for the same key, and returns the event so that calls can be
    // chained.
    AnalyticEvent& AddParameter(AnalyticParameter parameter);

    template <class T>
    AnalyticEvent& AddParameter(std::string key, const T& value)
    {
        return AddParameter(AnalyticParameter(std::move(key), value));
    }

    std::string EventName;
    // Order matters: a platform with an attribute limit keeps the first ones.
    std::vector<AnalyticParameter> Parameters;
};

/// A purchase for real money.
class PaymentEvent : public AnalyticEvent
{
public:
    PaymentEvent(std::string eventName, std::string currency, Decimal money, std::string store, std::string productId,
                 std::string transactionId, std::string receipt, std::string localizedPriceString,
                 std::vector<AnalyticParameter> parameters = {});

    std::string Currency;
    Decimal Money;
    std::string Store;
    std::string ProductId;
    std::string TransactionId;
    // Not among the parameters; a platform must take it from this field.
    std::string Receipt;
    std::string LocalizedPriceString;
};
}
