/*
 * Launches the whole game on a temporary data folder and checks which window it reaches, how long
 * that takes and how the configuration fared. The folder is prepared first: SaveReturningPlayer
 * leaves a save, and Serve writes services.json with the addresses of a loopback server. Launch
 * then makes the game, and Reaches runs its frames by hand until the window shows. A test without
 * a save gets a new player, who starts in the first mission and not in the garage.
 */
#include "app/Game.h"
#include "control/FsmInfo.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/RequestEvents.h"
#include "economy/core/persistence/PersistanceService.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemStorage.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/texts/Localization.h"
#include "platform/base/Global.h"
#include "platform/base/MainThread.h"
#include "platform/io/Files.h"
#include "platform/io/Http.h"
#include "platform/render/Quality.h"
#include "platform/scene/FrameLoop.h"
#include "platform/support/LoopbackServer.h"
#include "platform/support/TestContent.h"
#include "presentation/world/WorldContainer.h"
#include "support/ExpectedErrors.h"
#include "ui/root/core/UiRoot.h"
#include "ui/root/managers/FadeManager.h"
#include "ui/root/services/ServiceScreens.h"
#include "world/engine/services/AmazonMobileAnalytics.h"

#include <gtest/gtest.h>
#include <thread>

namespace Autoryn::App
{
namespace
{
using namespace Economy;
using Control::WindowType;
using Testing::LoopbackServer;
using Ui::ConfigStatus;
using Ui::UiRoot;

class StartUp : public testing::Test
{
protected:
    /// Leaves the save of a player who has had one session, and 777 crystals.
    void SaveReturningPlayer() const
    {
        // Comes first, because what follows loads from and saves to this folder.
        DataFolder::Set(_folder.Path());
        Presentation::WorldContainer::LoadSettings();
        CurrentPlayer().UpdateTime(true, 0.0f);
        CurrentPlayer().Inventory()->Add(ItemType::Crystal, 777);
        PlayerManager::WriteSaveRecords();
        EntityContainer::Instance().GetPersistanceService()->CommitChanges();
        // Finishes what is queued on the main thread before the globals go. After the reset, a
        // launch can know this player from the disk alone.
        MainThread::RunUntilIdle();
        ResetGlobals();
    }

    void Serve(const LoopbackServer::Reply& primary, const LoopbackServer::Reply& config, const LoopbackServer::Reply& texts)
    {
        // The doubled braces are how fmt writes single ones. The launch reads this file, so Serve
        // has to be called before it.
        WriteFileAtomically(_folder.Path() / "services.json",
                            fmt::format(R"({{"PrimaryConfigUrl": "{}", "ConfigUrl": "{}", "TranslationsUrl": "{}"}})",
                                        _server.Serve("/primary", primary), _server.Serve("/config", config),
                                        _server.Serve("/texts", texts)));
    }

    static LoopbackServer::Reply Document(std::string body, int year)
    {
        return {std::move(body), {{"Last-Modified", fmt::format("Mon, 01 Jan {} 00:00:00 GMT", year)}}};
    }

    void Launch() { _game.emplace(GameOptions{.DataFolder = _folder.Path()}); }

    /// Runs until that window is up and uncovered, for at most two minutes of the game's time.
    bool Reaches(WindowType window)
    {
        // Steps of 0.02 seconds make at most 6000 frames. When the window is up, the function
        // returns before the step is added, so _seconds leaves out the last frame.
        for (_seconds = 0.0; _seconds < 120.0; _seconds += 0.02)
        {
            FrameLoop::Instance().RunFrame(0.02f);
            // Lets background work finish within the frame that started it, so the game's time
            // does not depend on the speed of the machine.
            Workers::WaitUntilIdle();
            // The server answers in real time while the frames run as fast as they can. With 4 ms
            // for each, 6000 busy frames leave it at least 24 real seconds, where otherwise the
            // two minutes could run out before a reply.
            if (Http::IsBusy())
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
            // A window may be current while the screen is still faded, so the fade has to be over
            // too.
            if (UiRoot::Exists() && UiRoot::Instance().CurrentWindowType() == window &&
                !UiRoot::Instance().GetFadeManager().InFade())
                return true;
        }
        return false;
    }

    // Needs the interface to exist, so call it after Reaches has succeeded.
    static ConfigStatus Status() { return UiRoot::Instance().GetFadeManager().ConfigLoaded(); }

    double _seconds = 0.0; // Of the game's time that the last wait took
    TemporaryFolder _folder;
    LoopbackServer _server;
    // Declared last and so destroyed first, while its folder and the server still exist.
    std::optional<Game> _game;
};

TEST_F(StartUp, ANewPlayerGoesStraightIntoTheFirstMission)
{
    Launch();
    ASSERT_TRUE(Reaches(WindowType::HudMenu));
    EXPECT_TRUE(GameInfo::InCampaign());
    // Nothing was served here, so having no services at all counts as success.
    EXPECT_EQ(Status(), ConfigStatus::Success);
}

TEST_F(StartUp, TheFirstFrameOfALaunchHasTheSavedGraphicsLevel)
{
    // Does the steps of SaveReturningPlayer itself, because the graphics level has to be set
    // before the records are written.
    DataFolder::Set(_folder.Path());
    Presentation::WorldContainer::LoadSettings();
    CurrentPlayer().UpdateTime(true, 0.0f);
    PlayerManager::Settings()->SetGraphicsQuality(0);
    PlayerManager::WriteSaveRecords();
    EntityContainer::Instance().GetPersistanceService()->CommitChanges();
    MainThread::RunUntilIdle();
    ResetGlobals();
    // If the level were 0 without the save, the last check would pass even when the saved level
    // was ignored.
    ASSERT_NE(Quality::Level(), 0);

    Launch();
    // Stops at the first frame that has an interface, without waiting for a window, since a level
    // applied later would be too late. The bound of 100 frames is two seconds of the game's time.
    for (int frame = 0; frame < 100 && !UiRoot::Exists(); ++frame)
        FrameLoop::Instance().RunFrame(0.02f);
    ASSERT_TRUE(UiRoot::Exists());
    EXPECT_EQ(Quality::Level(), 0); // As the frame that made the interface was drawn
}

TEST_F(StartUp, ATownThatCannotBeLoadedEndsTheLoadingWithAReport)
{
    const Testing::TestContent content;
    content.Write("Scenes/RudIraz.json", "{ damaged");
    const Testing::ExpectedErrors errors;
    Launch();
    content.Attach();
    // The window has to come up in spite of the damaged town, so a failed load may not hold up the
    // loading screen.
    ASSERT_TRUE(Reaches(WindowType::HudMenu));
    EXPECT_TRUE(errors.Contains("The location RudIraz could not be loaded"));
    // The search includes hidden objects, so the next line can tell a sheet that is shown from one
    // that merely exists.
    const auto sheet = UiRoot::Instance().GetComponentInChildren<Ui::BugReportSheet>(Search::IncludeInactive);
    EXPECT_TRUE(sheet->GetObject().IsActiveInHierarchy());
}

TEST_F(StartUp, AReturningPlayerGetsNewerTextsBeforeTheGarageShows)
{
    SaveReturningPlayer();
    // The primary document and the configuration get empty replies, so the texts are the one thing
    // that is newer.
    Serve({}, {}, Document(R"([{"KEY": "greeting", "EN": "Hello"}])", 2091));
    const Testing::ExpectedErrors errors; // The replies without a date
    Launch();
    ASSERT_TRUE(Reaches(WindowType::GarageMenu));
    EXPECT_EQ(Status(), ConfigStatus::Success);
    EXPECT_EQ(Localization::Instance().GetLangText("greeting"), "Hello");
}

TEST_F(StartUp, WithoutANetworkTheGarageComesWithoutWaitingForIt)
{
    SaveReturningPlayer();
    for (const bool hasServices : {false, true})
    {
        // The first round runs with no services.json, the second with an address that refuses the
        // connection. The order matters, because the file stays once it is written.
        if (hasServices) // Where nothing listens
            WriteFileAtomically(_folder.Path() / "services.json", R"({"PrimaryConfigUrl": "http://127.0.0.1:9/primary"})");
        const Testing::ExpectedErrors errors;
        Launch();
        ASSERT_TRUE(Reaches(WindowType::GarageMenu)) << hasServices;
        EXPECT_LT(_seconds, 4.0) << hasServices; // Any wait on the network would last at least five seconds
        EXPECT_FALSE(World::AmazonMobileAnalytics::Instance().HasInternetConnection()) << hasServices;
        EXPECT_EQ(Status(), ConfigStatus::Success) << hasServices;
        _game.reset();
    }
}

TEST_F(StartUp, AFaultyServerNeverKeepsThePlayerFromTheGarage)
{
    const LoopbackServer::Reply stall{.Misbehaviour = LoopbackServer::Fault::Stall};
    // The primary address decides whether the game counts as online. When it stalls, a stalled
    // configuration is no failure. When it answers, even with nothing, a configuration that stalls
    // or is refused gives Fail, and the garage has to come all the same.
    const std::tuple<LoopbackServer::Reply, LoopbackServer::Reply, ConfigStatus> cases[] = {
        {stall, stall, ConfigStatus::Success}, // Counts as offline
        {{}, stall, ConfigStatus::Fail},
        {{}, Document("<html>", 2091), ConfigStatus::Fail},
        {{}, Document(R"({"cars": []})", 2091), ConfigStatus::Fail},
    };
    SaveReturningPlayer();
    for (const auto& [primary, config, status] : cases)
    {
        const Testing::ExpectedErrors errors;
        Serve(primary, config, {});
        Launch();
        ASSERT_TRUE(Reaches(WindowType::GarageMenu)) << config.Body;
        EXPECT_EQ(Status(), status) << config.Body;
        // The save added 777 to whatever a new player has, so the count may be higher. A lower one
        // would mean that the save was lost.
        EXPECT_GE(CurrentPlayer().Inventory()->CountOf(ItemType::Crystal), 777) << config.Body;
        // Ends the game while `errors` still exists, so that errors logged during the shutdown are
        // expected too.
        _game.reset();
    }
}

TEST_F(StartUp, AResetDuringASaveKeepsOnlyTheCrystals)
{
    SaveReturningPlayer();
    Launch();
    ASSERT_TRUE(Reaches(WindowType::GarageMenu));
    const std::string oldUser = CurrentPlayer().UserId();
    const std::int64_t crystals = CurrentPlayer().Inventory()->CountOf(ItemType::Crystal);
    PlayerManager::SavePlayerState();
    // A single frame gets the save going without waiting for it, so the reset arrives in the
    // middle.
    FrameLoop::Instance().RunFrame(0.02f);

    GameEventSystem::Post<ResetProgressEvent>();
    // The player now lands in the first mission, as a new one does, though this folder held a save
    // that led to the garage.
    ASSERT_TRUE(Reaches(WindowType::HudMenu));
    EXPECT_EQ(CurrentPlayer().Inventory()->CountOf(ItemType::Crystal), crystals);

    _game.reset();
    // Loads the player again from the disk with the game gone. A new id shows that the old save
    // did not finish late and overwrite the reset one.
    DataFolder::Set(_folder.Path());
    Presentation::WorldContainer::LoadSettings();
    EXPECT_NE(CurrentPlayer().UserId(), oldUser);
}
}
}
