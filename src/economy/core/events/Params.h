/*
 * Carries one notification's arguments between a sender and its listeners, with a loose object, a
 * whole number and a float side by side. Flags and codes share pInt, so the listener must know
 * which of them the sender meant.
 */
#pragma once

#include "platform/base/Enum.h"
#include "platform/base/Event.h"

#include <any>
#include <limits>

namespace Autoryn::Economy
{
AUTORYN_ENUM(Codes, Unknown, Hide, Show, Prefail, Fail, PreComplete, Complete, Enter, Exit);

/// The general-purpose argument of notifications between world objects.
struct Params
{
    Params() = default;
    explicit Params(bool value) : pInt(value ? 1 : 0) {}
    explicit Params(int value) : pInt(value) {}
    explicit Params(Codes code) : pInt(static_cast<int>(code)) {}
    explicit Params(float value) : pFloat(value) {}
    explicit Params(std::any object, int intValue = 0, float floatValue = std::numeric_limits<float>::quiet_NaN())
        : any(std::move(object)), pInt(intValue), pFloat(floatValue)
    {
    }

    Codes Code() const { return static_cast<Codes>(pInt); }

    std::any any;
    int pInt = 0;
    // Stays NaN unless a float is given; NaN compares unequal even to itself, so test it with
    // std::isnan.
    float pFloat = std::numeric_limits<float>::quiet_NaN();
};

/// Listeners get the sender and the parameters.
using ParamEvent = Event<Object*, Params>;
}
