/*
 * Runs ConfigUpdate against a loopback HTTP server and checks what it applies, caches and logs.
 * The tests serve documents under fixed paths and put their addresses into the shared
 * ServiceSettings before the player starts. Begin then starts the player and an update, whose
 * callback appends each result to _outcomes. Succeeds pumps until a result is there, while tests
 * of time limits move the clock by hand through Timers.
 */
#include "app/ConfigUpdate.h"
#include "economy/config/Config.h"
#include "economy/support/TinyConfig.h"
#include "platform/base/Timers.h"
#include "platform/io/Http.h"
#include "platform/services/ServiceSettings.h"
#include "platform/support/LoopbackServer.h"
#include "support/ExpectedErrors.h"

namespace Autoryn::App
{
namespace
{
using namespace Economy;
using Testing::LoopbackServer;

class Update : public TinyConfigTest
{
protected:
    // Dates the reply in 2100, so that it counts as newer than what the game already has. Returns
    // the address to put into the settings.
    std::string Serve(const std::string& path, std::string body, LoopbackServer::Fault fault = {})
    {
        return _server.Serve(path, {std::move(body), {{"Last-Modified", "Fri, 01 Jan 2100 00:00:00 GMT"}}, 200, fault});
    }

    void Begin()
    {
        // The player and the built-in configuration have to exist before the update runs.
        // _outcomes is not emptied here, so a test that begins more than once clears it first.
        Start();
        _update.emplace(_percent, [this](bool succeeded) { _outcomes.push_back(succeeded); });
        _update->Start();
    }

    // Compares the whole list, so a callback that came twice by then fails the check as well as a
    // single false.
    bool Succeeds()
    {
        EXPECT_TRUE(Testing::PumpUntil([this] { return !_outcomes.empty(); }));
        return _outcomes == std::vector{true};
    }

    static bool IsCached(const char* file) { return std::filesystem::exists(DataFolder::Path() / file); }

    LoopbackServer _server;
    ObservableValue<int> _percent;
    std::vector<bool> _outcomes;
    // Declared last and so destroyed first, while the percentage and the outcomes that it refers
    // to still exist.
    std::optional<ConfigUpdate> _update;
};

TEST_F(Update, AppliesAndKeepsNewerDocumentsAndThenFetchesThePrimaryOne)
{
    ServiceSettings& settings = ServiceSettings::Current();
    settings.ConfigUrl = Serve("/config", _document.Dump());
    settings.TranslationsUrl = Serve("/texts", R"([{"KEY": "greeting", "EN": "Hello"}])");
    settings.PrimaryConfigUrl = Serve("/primary", R"({"configurations": []})");
    Begin();
    // Taken before any pumping lets a download finish, so it is still the configuration that the
    // player started with.
    const Ref<Config> builtIn = ConfigHelper::LastSuccessConfig();

    EXPECT_TRUE(Succeeds());
    EXPECT_EQ(_percent.Value(), 100);
    EXPECT_NE(ConfigHelper::LastSuccessConfig(), builtIn);
    EXPECT_EQ(Localization::Instance().GetLangText("greeting"), "Hello");
    EXPECT_TRUE(IsCached("config.json") && IsCached("languages_delta.json"));
    // Waited for separately, since the update reports its outcome without this document.
    EXPECT_TRUE(Testing::PumpUntil([] { return IsCached("primary_config.json"); }));
}

TEST_F(Update, WithoutAddressesSucceedsAtOnce)
{
    Begin();
    // Nothing is pumped here, so the outcome has to arrive within the call that starts the update.
    EXPECT_EQ(_outcomes, std::vector{true});
}

TEST_F(Update, GarbageFailsAndIsNotKept)
{
    const Testing::ExpectedErrors errors;
    // The first text is no JSON at all. The second parses, but has no cars, so it has to be
    // refused for its content.
    for (const char* garbage : {"<html>", R"({"cars": []})"})
    {
        ServiceSettings::Current().ConfigUrl = Serve("/config", garbage);
        _outcomes.clear();
        Begin();
        EXPECT_FALSE(Succeeds()) << garbage;
        EXPECT_FALSE(IsCached("config.json")) << garbage;
        EXPECT_TRUE(PlayerManager::Instance().GetPlayer()) << garbage;
    }
}

// Puts one bad formula at a time into a document that is otherwise good, and expects the player's
// money, the last good configuration and the cache to stay as they were.
TEST_F(Update, ADocumentWhoseFormulasGiveValuesThatCannotBeRightIsRefusedWhole)
{
    struct Case
    {
        const char* Table;
        const char* Field;
        const char* Formula;
        const char* Error;
    };
    // Some formulas are bad by themselves, others only for certain inputs: "0-upgrade_level*100"
    // gives -100 at level 1, and "base_max_speed/upgrade_level" divides by zero at level 0. A
    // field may have a short key in the document and a full name in the error, as "3" of
    // car_upgrade_levels is reported as cost_expr.
    const Case cases[] = {
        {"global_variables", "mission_money_expr", "100/0", "field \"mission_money_expr\": \"100/0\" gives inf"},
        {"global_variables", "mission_money_expr", "99999999999999999999", "beyond the largest count or price"},
        {"global_variables", "mission_money_expr", "20000000", "gives 20000000, beyond the largest count or price"},
        {"global_variables", "mission_experience_expr", "0-10", "field \"mission_experience_expr\": gives -10"},
        {"global_variables", "upgrade_cost_expr", "0-50", "field \"upgrade_cost_expr\": gives -50"},
        {"global_variables", "gem_to_coin_conversion", "0-25", "field \"gem_to_coin_conversion\": gives -25"},
        {"global_variables", "fortune_wheel_max_count", "1/0", "gives inf"},
        {"cars", "repair_gems_cost_expr", "0-1", "table \"cars\", row \"Hatch\", field \"repair_gems_cost_expr\""},
        {"suitcases", "3", "0/0", "gives nan"},
        {"car_upgrade_levels", "3", "0-upgrade_level*100",
         "table \"car_upgrade_levels\", row \"Hatch\", field \"cost_expr\": gives -100"},
        {"car_component_parameters", "2", "base_max_speed/upgrade_level", "field \"max_speed\": gives inf at level 0"},
    };
    ServiceSettings::Current().ConfigUrl = Serve("/config", _document.Dump()); // Read once, at the start
    Player& player = Start();
    const Ref<Config> lastGood = ConfigHelper::LastSuccessConfig();
    const auto money = player.Inventory()->CountOf(ItemType::Money);
    for (const Case& bad : cases)
    {
        SCOPED_TRACE(bad.Formula);
        Json document = _document;
        // Changes the first row of the table, which is why the expected errors name the row
        // "Hatch".
        document.Find(bad.Table)->Items().at(0).Set(bad.Field, bad.Formula);
        // Replaces the reply under the same path, since the address itself is not read again.
        Serve("/config", document.Dump());
        const Testing::ExpectedErrors errors;
        _outcomes.clear();
        // Made without Begin, which would start the player again. The same player has to live
        // through all the cases for the comparisons with `money` and `lastGood` to mean anything.
        _update.emplace(_percent, [this](bool succeeded) { _outcomes.push_back(succeeded); });
        _update->Start();

        EXPECT_FALSE(Succeeds());
        EXPECT_TRUE(errors.Contains(bad.Error)) << testing::PrintToString(errors.Errors);
        EXPECT_FALSE(IsCached("config.json"));
        EXPECT_EQ(CurrentPlayer().Inventory()->CountOf(ItemType::Money), money);
        // Stops the test here if there is no configuration, as the next check reads through the
        // pointer.
        ASSERT_TRUE(ConfigHelper::LastSuccessConfig());
        EXPECT_EQ(ConfigHelper::LastSuccessConfig()->GetGlobalVariables().mission_money_expr,
                  lastGood->GetGlobalVariables().mission_money_expr);
    }
}

TEST_F(Update, AMalformedOversizedOrStalledDownloadIsLoggedOnce)
{
    using Fault = LoopbackServer::Fault;
    struct Case
    {
        const char* Name;
        const char* Path;
        std::string Body;
        Fault Misbehaviour;
        const char* Error;
        double Wait = 0.0; // For the stalled ones, once the body has been asked for
    };
    // The oversized sheet has as many spaces as the limit allows bytes, and the two brackets put
    // it two bytes over. It would be valid JSON otherwise, so its size is what gets it refused.
    const Case cases[] = {
        {"malformed", "/config", "<html>", Fault::None, "/config] Exception:"},
        {"oversized", "/texts", "[" + std::string(Localization::MaxSheetBytes, ' ') + "]", Fault::None,
         "more than the 4194304 it may have"},
        {"stalled", "/config", _document.Dump(), Fault::StallBody, "Downloading interrupted on timeout",
         ConfigUpdate::StallSeconds},
        // Nothing waits for the primary document, so only its own time limit ends it.
        {"primary stalled", "/primary", "{}", Fault::StallBody, "/primary] Exception:", DataDownloader<Config>::BodyTimeout},
    };
    ServiceSettings& settings = ServiceSettings::Current();
    settings.ConfigUrl = _server.Url("/config");
    settings.TranslationsUrl = _server.Url("/texts");
    settings.PrimaryConfigUrl = _server.Url("/primary");
    int year = 2100;
    for (const Case& fault : cases)
    {
        SCOPED_TRACE(fault.Name);
        // Each case is newer than what the one before it kept.
        const std::map<std::string, std::string> headers = {
            {"Last-Modified", fmt::format("Fri, 01 Jan {} 00:00:00 GMT", ++year)}};
        // All three paths get a good reply first, and the faulty one then replaces one of them.
        // The single error counted below can therefore come from that fault alone.
        const std::pair<const char*, std::string> good[] = {
            {"/config", _document.Dump()}, {"/texts", R"([{"KEY": "greeting", "EN": "Hello"}])"}, {"/primary", "{}"}};
        for (const auto& [path, body] : good)
            _server.Serve(path, {body, headers});
        _server.Serve(fault.Path, {fault.Body, headers, 200, fault.Misbehaviour});

        const Testing::ExpectedErrors errors;
        // The server's list goes on growing from case to case, so the search below skips the
        // requests of earlier ones.
        const size_t requestsBefore = _server.Requests().size();
        _outcomes.clear();
        Begin();
        if (fault.Misbehaviour == Fault::StallBody)
        {
            // The clock may move only after the body has been asked for, or the time would pass
            // before the limit under test has begun to run. A request for the same path with
            // another method does not count.
            EXPECT_TRUE(Testing::PumpUntil([&] {
                const auto requests = _server.Requests();
                return std::any_of(requests.begin() + requestsBefore, requests.end(),
                                   [&](const auto& request) { return request.Method == "GET" && request.Path == fault.Path; });
            }));
            Timers::Advance(fault.Wait + 1.0);
        }
        // The outcome alone is not enough: a stalled primary document fails after the update has
        // reported, and its error has to be logged before the count.
        EXPECT_TRUE(Testing::PumpUntil([this] { return !_outcomes.empty() && !Http::IsBusy(); }));
        EXPECT_EQ(errors.Count(), 1u) << testing::PrintToString(errors.Errors);
        EXPECT_TRUE(errors.Contains(fault.Error)) << testing::PrintToString(errors.Errors);
    }
}

TEST_F(Update, AStalledServerFailsItOnceAfterTenSeconds)
{
    const Testing::ExpectedErrors errors;
    ServiceSettings::Current().ConfigUrl = Serve("/config", "", LoopbackServer::Fault::Stall);
    Begin();
    // After 9.9 seconds nothing may have failed. The next step makes it 10.1, past the limit, and
    // the further 60 seconds would bring out a second report.
    Timers::Advance(9.9);
    EXPECT_TRUE(_outcomes.empty());
    Timers::Advance(0.2);
    Timers::Advance(60.0);
    EXPECT_EQ(_outcomes, std::vector{false});
}
}
}
