#include "economy/settings/texts/TextFormatter.h"

#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Math.h"
#include "platform/base/Strings.h"

namespace Autoryn::Economy::TextFormatter
{
std::string FormatTimeHhMmSs(TimeSpan time)
{
    if (time.Days() != 0)
        return Format("{0}d {1}h", time.Days(), time.Hours());
    if (time.Hours() != 0)
        return Format("{0}h {1}m", time.Hours(), time.Minutes());
    if (time.Minutes() != 0)
        return Format("{0}m {1}s", time.Minutes(), time.Seconds());
    return Format("{0}s", time.Seconds());
}

std::string FormatTimeHhMmSs(float seconds)
{
    return std::isfinite(seconds) ? FormatTimeHhMmSs(TimeSpan::FromSeconds(seconds)) : ToText(seconds);
}

std::string FormatShortTime(TimeSpan time)
{
    const std::pair<int, const char*> parts[] = {{time.Days(), TimeKeyBuilder::DaysKey},
                                                 {time.Hours(), TimeKeyBuilder::HoursKey},
                                                 {time.Minutes(), TimeKeyBuilder::MinutesKey},
                                                 {time.Seconds(), TimeKeyBuilder::SecondsKey}};
    std::string text;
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
    return Format("{0}:{1:D2}", whole / 60, whole % 60);
}
}
