#include "platform/base/Global.h"
#include "platform/io/Files.h"
#include "platform/serial/Json.h"
#include "playtest/Interpreter.h"

#include <gtest/gtest.h>

namespace Autoryn::App
{
TEST(DamagedSave, IsReportedKeptAsideAndReplacedByANewPlayer)
{
    const TemporaryFolder data;
    const std::string slot =
        Json::MakeObject({{"Player_Type", R"("Autoryn.Economy.Existing.Player")"},
                          {"Player_Json", R"({"$type": "Autoryn.Economy.Existing.Player", "0": 5, "h": "Player"})"}})
            .Dump();
    WriteFileAtomically(data.Path() / "prefs.json", Json::MakeObject({{"Slot1", slot}}).Dump());

    Playtest::Session session({.Game = {data.Path()}, .Render = false, .KeepGoing = true});
    Playtest::Interpreter player(session);
    // While the sheet is up there is no player, and the game must wait for one.
    player.Run("until texts has corrupted\nwait 2\nexpect window == LogoMenu\nclick CloseButton\nuntil window HudMenu\n"
               "expect items.Money == 500");
    EXPECT_EQ(Json::Parse(ReadFile(data.Path() / "prefs.json"))["Slot1_backup"].AsString(), slot);
}
}
