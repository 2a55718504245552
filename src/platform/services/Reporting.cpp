/*
 * Shapes analytics events, attribution events and bug reports into JSON entries and hands them to
 * the journal. The methods keep no state, and a failed write ends as the journal's warning, so
 * callers get no sign of it.
 */
#include "platform/services/Reporting.h"

#include "platform/base/LogHistory.h"
#include "platform/io/DeviceInfo.h"
#include "platform/services/Journal.h"

namespace Autoryn
{
void LocalAnalytics::Record(std::string_view channel, Json event)
{
    // Each channel has a file, and so a size limit, of its own: "shop" goes to
    // "analytics-shop.jsonl".
    Journal::Append(fmt::format("analytics-{}", channel), std::move(event));
}

void LocalAttribution::TrackEvent(std::string_view name, Json values)
{
    Journal::Append("attribution", Json::MakeObject({{"name", name}, {"values", std::move(values)}}));
}

void LocalBugReports::Send(const BugReport& report)
{
    Json log = Json::MakeArray();
    for (const std::string& line : Log::RecentLines())
        log.Add(line);

    // The members are picked one by one because a report must not identify the device; a new one
    // has to keep to that.
    const DeviceInfo& device = DeviceInfo::Current();
    const Json system = Json::MakeObject({{"version", device.ApplicationVersion},
                                          {"system", device.OperatingSystem},
                                          {"model", device.Model},
                                          {"processors", device.ProcessorCount},
                                          {"memoryMegabytes", device.SystemMemoryMegabytes},
                                          {"graphics", device.GraphicsDevice},
                                          {"language", device.Language}});
    Journal::Append(
        "bug-reports",
        Json::MakeObject({{"email", report.Email}, {"description", report.Description}, {"system", system}, {"log", log}}));
}
}
