/*
 * Sends events through the analytics code and checks what arrives at the far end. The fixture puts
 * one receiver behind the global services and ports, so service events, the cloud event and the
 * breadcrumb land in one Json object, keyed by channel or event name. A test sends an event, then
 * reads that object. Two tests also replace the global logger with a line keeper, since log text
 * is the result they check.
 */
#include "core/KestrovLogger.h"
#include "economy/core/Ports.h"
#include "economy/settings/analytics/Analytics.h"
#include "economy/settings/analytics/AnalyticsPlatforms.h"
#include "platform/base/Error.h"
#include "platform/services/Reporting.h"
#include "platform/services/Services.h"

#include <gmock/gmock.h>

namespace Autoryn::Economy
{
namespace
{
/// Stands in for every service, keeping the last event of each.
struct Receiver : IAnalyticsService, IAttribution
{
    void Record(std::string_view channel, Json event) override { Last.Set(channel, event); }
    void TrackEvent(std::string_view name, Json values) override { Last.Set(name, values); }
    void TrackLaunch() override {}
    std::string InstallId() const override { return {}; }
    std::string MediaSource() const override { return "poster"; }

    // A second event under the same key replaces the first, so a test can check the latest one but
    // not how many were sent.
    Json Last;
};

class AnalyticsTest : public testing::Test
{
protected:
    AnalyticsTest()
    {
        Services::Instance().Analytics = _receiver;
        Services::Instance().Attribution = _receiver;
        // These two outputs are plain callbacks, not services, so they are routed by hand into the
        // same object under the keys "cloud" and "crumb".
        Ports::Instance().RecordCloudEvent = [this](const Json& event) { _last.Set("cloud", event); };
        Ports::Instance().LeaveBreadCrumb = [this](const std::string& line) { _last.Set("crumb", line); };
    }

    Ref<Receiver> _receiver = MakeRef<Receiver>();
    // Refers into the receiver, so it must stay declared after it: members are initialised in
    // declaration order.
    Json& _last = _receiver->Last;
};

TEST_F(AnalyticsTest, EachServiceGetsItsOwnFormAndTheLastSeesWhatTheCloudAdded)
{
    Analytics::SendToAllPlatformEvent(AnalyticEvent("WindowShowed").AddParameter("Window", "Main").AddParameter("Count", 3));

    EXPECT_EQ(_last["crumb"].AsString(), "WindowShowed{ Distribution:True, Window:Main, Count:3 }");
    EXPECT_EQ(_last["engine"]["values"].Dump(), R"({"Distribution":true,"Window":"Main","Count":3})");
    // Numbers go to the metrics as floating point, so the integer 3 comes out as 3.0, while the
    // text parameter stays out of them.
    EXPECT_EQ(_last["cloud"]["metrics"].Dump(), R"({"Count":3.0})");
    // The receiver's install id is an empty string, which must arrive as the word "Empty".
    EXPECT_EQ(_last["cloud"]["attributes"]["AppsflyerId"].AsString(), "Empty");
    EXPECT_FALSE(_last["cloud"]["attributes"].Has("SocialId"));
    EXPECT_EQ(_last["social"]["values"]["AFMediaSource"].AsString(), "poster");
    EXPECT_FALSE(_last.Has("af_purchase"));
}

TEST_F(AnalyticsTest, EachServiceCutsToItsOwnLimitsAndKeepsOneOfARepeatedKey)
{
    // The two long keys differ by one letter, so cutting to 45 or 40 letters makes them equal. The
    // string lengths checked below show that the first value survives, not the 1.
    AnalyticEvent event(std::string(51, 'n'), {{std::string(45, 'k'), std::string(250, 'v')}, {std::string(46, 'k'), 1}});
    for (int i = 0; i < 30; ++i)
        event.AddParameter(std::to_string(i), i);
    Analytics::SendToAllPlatformEvent(event);

    // The event brings 32 parameters, 2 here and 30 from the loop, which is more than either
    // service takes.
    EXPECT_EQ(_last["engine"]["name"].AsString().size(), 50u);
    EXPECT_EQ(_last["engine"]["values"].Size(), 10u);
    EXPECT_EQ(_last["engine"]["values"][std::string(45, 'k')].AsString().size(), 200u);
    EXPECT_EQ(_last["social"]["values"].Size(), 24u);
    EXPECT_EQ(_last["social"]["values"][std::string(40, 'k')].AsString().size(), 100u);
}

/// Keeps every line it is given, whatever its level.
struct LineKeeper : Core::IKestrovLogger
{
    void Write(LogLevel, std::string_view message, const Object*) const override { Lines.emplace_back(message); }
    // Mutable because the logger interface declares Write const.
    mutable std::vector<std::string> Lines;
};

TEST_F(AnalyticsTest, TheLogPlatformWritesAnEventAsOneMarkedLineCutToItsLimits)
{
    const auto keeper = MakeRef<LineKeeper>();
    Core::KestrovLogger::SetInstance(keeper);
    AnalyticEvent event("WindowShowed");
    event.AddParameter("Window", "Main").AddParameter("Count", 3).AddParameter("Note", std::string(250, 'v'));
    MakeRef<LogAnalyticsPlatform>()->SendEvent(event);

    EXPECT_THAT(keeper->Lines,
                testing::Contains("<color=blue>Analytics: </color>WindowShowed{ Distribution:True, Window:Main, Count:3, Note:" +
                                  std::string(200, 'v') + " }"));
    // The warning quotes the whole 250 letters, although the event line above holds 200 of them.
    EXPECT_THAT(keeper->Lines, testing::Contains("LogAnalyticsPlatform: Attribute value " + std::string(250, 'v') +
                                                 " is longer than 200 characters"));
}

TEST_F(AnalyticsTest, APaymentReachesTheLaterServicesThoughAnEarlierOneFails)
{
    const auto keeper = MakeRef<LineKeeper>();
    Core::KestrovLogger::SetInstance(keeper);
    // Replaces the fixture's breadcrumb callback with one that throws, so the checks below show
    // that the failure stops no later service.
    Ports::Instance().LeaveBreadCrumb = [](const std::string&) { Fail("desk is down"); };
    Analytics::SendToAllPlatformEvent(
        PaymentEvent("Bought", "USD", Decimal::FromText("4.99").value(), "Shop", "gems5", "t", "r", "4.99$"));

    // This form writes every value as text, even the revenue and the flag, whereas the engine form
    // below keeps the amount a number.
    EXPECT_EQ(_last["af_purchase"].Dump(),
              R"({"Distribution":"True","af_currency":"USD","af_revenue":"4.99","af_content_id":"gems5"})");
    EXPECT_EQ(_last["engine"].Dump(), R"({"productId":"gems5","amount":4.99,"currency":"USD","receipt":"r"})");
    EXPECT_EQ(_last["cloud"]["purchase"]["formattedItemPrice"].AsString(), "4.99$");
    EXPECT_THAT(keeper->Lines, testing::Contains(testing::StartsWith(
                                   "HelpshiftBreadcrumbAnalyticsPlatform: Exception when sending event Bought\n")));
}
}
}
