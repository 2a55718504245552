#include "app/ConfigUpdate.h"
#include "economy/config/Config.h"
#include "economy/support/TinyConfig.h"
#include "platform/base/Timers.h"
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
    std::string Serve(const std::string& path, std::string body, LoopbackServer::Fault fault = {})
    {
        return _server.Serve(path, {std::move(body), {{"Last-Modified", "Fri, 01 Jan 2100 00:00:00 GMT"}}, 200, fault});
    }

    void Begin()
    {
        Start();
        _update.emplace(_percent, [this](bool succeeded) { _outcomes.push_back(succeeded); });
        _update->Start();
    }

    bool Succeeds()
    {
        EXPECT_TRUE(Testing::PumpUntil([this] { return !_outcomes.empty(); }));
        return _outcomes == std::vector{true};
    }

    static bool IsCached(const char* file) { return std::filesystem::exists(DataFolder::Path() / file); }

    LoopbackServer _server;
    ObservableValue<int> _percent;
    std::vector<bool> _outcomes;
    std::optional<ConfigUpdate> _update;
};

TEST_F(Update, AppliesAndKeepsNewerDocumentsAndThenFetchesThePrimaryOne)
{
    ServiceSettings& settings = ServiceSettings::Current();
    settings.ConfigUrl = Serve("/config", _document.Dump());
    settings.TranslationsUrl = Serve("/texts", R"([{"KEY": "greeting", "EN": "Hello"}])");
    settings.PrimaryConfigUrl = Serve("/primary", R"({"configurations": []})");
    Begin();
    const Ref<Config> builtIn = ConfigHelper::LastSuccessConfig();

    EXPECT_TRUE(Succeeds());
    EXPECT_EQ(_percent.Value(), 100);
    EXPECT_NE(ConfigHelper::LastSuccessConfig(), builtIn);
    EXPECT_EQ(Localization::Instance().GetLangText("greeting"), "Hello");
    EXPECT_TRUE(IsCached("config.json") && IsCached("languages_delta.json"));
    EXPECT_TRUE(Testing::PumpUntil([] { return IsCached("primary_config.json"); }));
}

TEST_F(Update, WithoutAddressesSucceedsAtOnce)
{
    Begin();
    EXPECT_EQ(_outcomes, std::vector{true});
}

TEST_F(Update, GarbageFailsAndIsNotKept)
{
    const Testing::ExpectedErrors errors;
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

TEST_F(Update, ADocumentWhoseFormulasGiveValuesThatCannotBeRightIsRefusedWhole)
{
    struct Case
    {
        const char* Table;
        const char* Field;
        const char* Formula;
        const char* Error;
    };
    const Case cases[] = {
        {"global_variables", "mission_money_expr", "100/0", "field \"mission_money_expr\": \"100/0\" gives inf"},
        {"global_variables", "mission_money_expr", "99999999999999999999", "beyond what a count can hold"},
        {"global_variables", "mission_experience_expr", "0-10", "field \"mission_experience_expr\": gives -10"},
        {"global_variables", "upgrade_cost_expr", "0-50", "field \"upgrade_cost_expr\": gives -50"},
        {"global_variables", "gem_to_coin_conversion", "0-25", "field \"gem_to_coin_conversion\": gives -25"},
        {"global_variables", "fortune_wheel_max_count", "1/0", "gives inf"},
        {"cars", "repair_gems_cost_expr", "0-1", "table \"cars\", row \"Hatch\", field \"repair_gems_cost_expr\""},
        {"suitcases", "3", "0/0", "gives nan"},
    };
    ServiceSettings::Current().ConfigUrl = Serve("/config", _document.Dump()); // Read once, at the start
    Player& player = Start();
    const Ref<Config> lastGood = ConfigHelper::LastSuccessConfig();
    const auto money = player.Inventory()->CountOf(ItemType::Money);
    for (const Case& bad : cases)
    {
        SCOPED_TRACE(bad.Formula);
        Json document = _document;
        document.Find(bad.Table)->Items().at(0).Set(bad.Field, bad.Formula);
        Serve("/config", document.Dump());
        const Testing::ExpectedErrors errors;
        _outcomes.clear();
        _update.emplace(_percent, [this](bool succeeded) { _outcomes.push_back(succeeded); });
        _update->Start();

        EXPECT_FALSE(Succeeds());
        EXPECT_TRUE(errors.Contains(bad.Error)) << testing::PrintToString(errors.Errors);
        EXPECT_FALSE(IsCached("config.json"));
        EXPECT_EQ(CurrentPlayer().Inventory()->CountOf(ItemType::Money), money);
        ASSERT_TRUE(ConfigHelper::LastSuccessConfig());
        EXPECT_EQ(ConfigHelper::LastSuccessConfig()->GetGlobalVariables().mission_money_expr,
                  lastGood->GetGlobalVariables().mission_money_expr);
    }
}

TEST_F(Update, AStalledServerFailsItOnceAfterTenSeconds)
{
    const Testing::ExpectedErrors errors;
    ServiceSettings::Current().ConfigUrl = Serve("/config", "", LoopbackServer::Fault::Stall);
    Begin();
    Timers::Advance(9.9);
    EXPECT_TRUE(_outcomes.empty());
    Timers::Advance(0.2);
    Timers::Advance(60.0);
    EXPECT_EQ(_outcomes, std::vector{false});
}
}
}
