#include "platform/io/Files.h"
#include "platform/support/LoopbackServer.h"
#include "playtest/Interpreter.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Autoryn::Flow
{
namespace
{
// A new player on a device whose services name a cloud store, but who has not signed in: the first visit to the garage tells
// what signing in would keep, and nothing is sent to the store meanwhile.
TEST(CloudTutorial, GreetsANewPlayerWhoIsNotSignedInAtTheFirstVisitToTheGarage)
{
    TemporaryFolder folder;
    Testing::LoopbackServer store;
    WriteFileAtomically(folder.Path() / "services.json", fmt::format(R"({{"CloudStore": {{"Endpoint": "{}"}}}})", store.Url("")));

    Playtest::Session session({.Game = {.DataFolder = folder.Path()}, .Render = false});
    Playtest::Interpreter(session).Run(R"(until window LoadingMenu
                                          until dialog MessageTutorial
                                          through NextButton
                                          expect tutorial == None
                                          drive
                                          until dialog Suitcase
                                          through Stage/Cards/SelectButton Stage/CloseButton
                                          expect tutorials == 0
                                          restart
                                          until window GarageMenu
                                          until tutorial == CloudTutorial
                                          until dialog CloudTutorial
                                          click OkButton
                                          until tutorial == None
                                          expect tutorials == 1
                                          wait 2
                                          expect dialog == None)");
    EXPECT_TRUE(store.Requests().empty());
    session.Quit();
}
}
}
