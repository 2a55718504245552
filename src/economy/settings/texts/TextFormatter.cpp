/*
 * Turns durations into short display texts. Two of the formats take their unit symbols from the
 * current language, while FormatTimeMmSs writes plain digits.
 */
#include "economy/settings/texts/TextFormatter.h"

#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Math.h"
#include "platform/base/Strings.h"

namespace Autoryn::Economy::TextFormatter
{
std::string FormatTimeHhMmSs(TimeSpan time)
{
    // The largest unit that is not zero and the next, each with the current language's symbol, since a timer read
    // in English letters in another language reads as a fault.
    const std::pair<int, const char*> parts[] = {{time.Days(), TimeKeyBuilder::DaysKey},
                                                 {time.Hours(), TimeKeyBuilder::HoursKey},
                                                 {time.Minutes(), TimeKeyBuilder::MinutesKey},
                                                 {time.Seconds(), TimeKeyBuilder::SecondsKey}};
    const auto symbol = [](const char* key) { return LocalizationHelper::LocalizeString(key); };
    std::size_t largest = 0;
    // Stops at the last entry even if it is zero. For 3,605 seconds it stops at hours, giving 1
    // hour and 0 minutes; the 5 seconds are dropped.
    while (largest + 1 < std::size(parts) && parts[largest].first == 0)
        ++largest;
    // Seconds have no smaller unit to pair with, so a zero duration shows as 0 seconds.
    if (largest + 1 == std::size(parts))
        return Format("{0}{1}", parts[largest].first, symbol(parts[largest].second));
    return Format("{0}{1} {2}{3}", parts[largest].first, symbol(parts[largest].second), parts[largest + 1].first,
                  symbol(parts[largest + 1].second));
}

std::string FormatTimeHhMmSs(float seconds)
{
    // NaN and infinity have no TimeSpan, so they are printed as numbers.
    return std::isfinite(seconds) ? FormatTimeHhMmSs(TimeSpan::FromSeconds(seconds)) : ToText(seconds);
}

std::string FormatShortTime(TimeSpan time)
{
    const std::pair<int, const char*> parts[] = {{time.Days(), TimeKeyBuilder::DaysKey},
                                                 {time.Hours(), TimeKeyBuilder::HoursKey},
                                                 {time.Minutes(), TimeKeyBuilder::MinutesKey},
                                                 {time.Seconds(), TimeKeyBuilder::SecondsKey}};
    std::string text;
    // Zero units are left out wherever they stand: 3,605 seconds gives 1 hour and 5 seconds, and a
    // zero duration gives an empty text.
    for (const auto& [count, symbolKey] : parts)
        if (count != 0)
            text += Format("{0}{1} ", count, LocalizationHelper::LocalizeString(symbolKey));
    return Trim(text, " ");
}

std::string FormatShortTime(float seconds)
{
    return std::isfinite(seconds) ? FormatShortTime(TimeSpan::FromSeconds(seconds)) : ToText(seconds);
}

std::string FormatTimeMmSs(float seconds)
{
    const int whole = ToInt(seconds);
    // Minutes don't roll over into hours: 3,725 gives 62 and 5, shown as "62:05".
    return Format("{0}:{1:D2}", whole / 60, whole % 60);
}
}
