#pragma once

#include "platform/base/DateTime.h"

#include <string>

/// The short duration texts of timers. Seconds that are not finite show as "NaN", "Infinity" or "-Infinity".
namespace Autoryn::Economy::TextFormatter
{
/// The largest unit that is not zero and the next, with the symbols of the current language: "1d 2h", "1h 0m", "59s".
std::string FormatTimeHhMmSs(TimeSpan time);
std::string FormatTimeHhMmSs(float seconds);

/// Every unit that is not zero, with the symbols of the current language: "1h 2m 5s". Empty for no time.
std::string FormatShortTime(TimeSpan time);
std::string FormatShortTime(float seconds);

/// "2:05".
std::string FormatTimeMmSs(float seconds);
}
