#include "economy/core/persistence/PrefsPersistanceStorage.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "platform/base/Strings.h"
#include "platform/io/Files.h"
#include "platform/serial/Json.h"
#include "playtest/Interpreter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace Autoryn::App
{
namespace
{
/// Plays to the garage with no window, moves the car there, which only a save of something else or the end of the game
/// writes, and is sent the signal. Exits with 0 when a frame then ends the game and the save holds the car's new place, and
/// with 3 when the save does not.
void SignalAGameWithoutAWindow(int signal)
{
    const TemporaryFolder data;
    Playtest::Session session({.Game = {data.Path()}, .Render = false});
    Playtest::Interpreter(session).Run("until window HudMenu\nwait 1\nrestart\nuntil window GarageMenu\nwait 2");
    Economy::CurrentPlayer().GetGarage()->SelectedVehicleInfo()->SetPosition(Core::Vector3g(4321.5f, 0.0f, 0.0f), 0.0f);
    std::raise(signal);
    try
    {
        session.RunFrame();
        session.RunFrame();
    }
    catch (const std::exception& error)
    {
        fmt::print(stderr, "\n{}\n", error.what());
    }
    const Json prefs = Json::Parse(ReadFile(data.Path() / "prefs.json"));
    _exit(Contains(Economy::PrefsPersistanceStorage::Unzip(prefs.GetString("Slot1")), "4321.5") ? 0 : 3);
}
}

TEST(QuitSignal, EndsAGameWithoutAWindowInGoodOrderWithWhatWasNotSavedYet)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal : {SIGTERM, SIGINT})
        EXPECT_EXIT(SignalAGameWithoutAWindow(signal), testing::ExitedWithCode(0), "The game was ended by SIG") << signal;
}
}
