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
