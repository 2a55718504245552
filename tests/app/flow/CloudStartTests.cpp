#include "../tools/playtest/CloudStandIn.h"
#include "economy/core/persistence/JsonSerializer.h"
#include "economy/core/persistence/PrefsPersistanceStorage.h"
#include "economy/player/PlayerMetaInfo.h"
#include "platform/io/Compression.h"
#include "platform/io/Preferences.h"
#include "playtest/Interpreter.h"
#include "playtest/Observer.h"
#include "world/engine/services/AmazonMobileAnalytics.h"

#include <gtest/gtest.h>

namespace Autoryn::Flow
{
namespace
{
using namespace Economy;

/// A returning player signed in with a copy of the game in the cloud, which stays as the test leaves it.
class CloudAtStartUp : public testing::Test
{
protected:
    CloudAtStartUp()
    {
        Play(R"(cloud on
                until window HudMenu
                wait 2
                restart
                until window GarageMenu
                click SettingsButton
                click BackButton
                until window GarageMenu)");
        EXPECT_TRUE(_session.WaitUntil([this] { return _session.Cloud()->HasCopy(); }, 30.0f));
        _copy = _session.Cloud()->Copy().value_or(StoredObject());
    }

    void Play(const std::string& script) { Playtest::Interpreter(_session).Run(script); }

    /// Changes the summary of the game in the cloud, and keeps it so.
    void EditCloudSummary(const std::function<void(PlayerMetaInfo&)>& edit)
    {
        Json records;
        PrefsPersistanceStorage::TryGetRawSavedFsData(ToBase64(_copy.Body), "test", records);
        PlayerMetaInfo summary;
        ASSERT_TRUE(JsonSerializer::TryDeserialize(*records.Find("PlayerMetaInfo"), summary));
        edit(summary);
        JsonSerializer::TrySerialize(summary, *records.Find("PlayerMetaInfo"));
        StoredObject edited = _copy;
        edited.Body = FromBase64(PrefsPersistanceStorage::Zip(records.Dump()));
        _session.Cloud()->Hold(std::move(edited));
    }

    Playtest::Session _session{{.Render = false}};
    StoredObject _copy; // As the game uploaded it
};

// A copy from another device is offered even when it holds the same player, and the garage waits for the choice; one
// that a newer version of the game wrote is refused, and the game stops uploading; a player who has signed out is not asked.
TEST_F(CloudAtStartUp, OffersACopyFromAnotherDeviceRefusesANewerOneAndAsksNobodyWhoHasSignedOut)
{
    EditCloudSummary([](PlayerMetaInfo& summary) { summary.DeviceId = "another phone"; });
    Play(R"(restart
            until dialog CompareSave
            expect window == LogoMenu
            click Save1/ChooseButton
            until dialog ConfirmApplySave
            click ConfirmButton twice
            until window GarageMenu
            expect dialog == None)");
    EXPECT_TRUE(World::AmazonMobileAnalytics::Instance().SaveToCloud);

    EditCloudSummary([](PlayerMetaInfo& summary) { summary.SaveVersion = 7; });
    Play(R"(restart
            until window GarageMenu
            expect dialog == None)");
    EXPECT_FALSE(World::AmazonMobileAnalytics::Instance().SaveToCloud);

    EditCloudSummary([](PlayerMetaInfo& summary) { summary.DeviceId = "another phone"; });
    Preferences::Instance().SetString("SavePlayer", "");
    Play(R"(restart
            until window GarageMenu
            expect dialog == None)");
    _session.Quit();
}

// A newer game that kept an older summary: its metadata and its player's record state the version, and the highest counts.
TEST_F(CloudAtStartUp, ACopyThatOnlyItsMetadataAndPlayerCallNewerIsRefusedAndSaidOnScreen)
{
    Json records;
    PrefsPersistanceStorage::TryGetRawSavedFsData(ToBase64(_copy.Body), "test", records);
    records.Find("Player_Json")->Set("i", 99);
    StoredObject newer = _copy;
    newer.Body = FromBase64(PrefsPersistanceStorage::Zip(records.Dump()));
    newer.Metadata["save-version"] = "99";
    _session.Cloud()->Hold(std::move(newer));

    Play("restart");
    EXPECT_TRUE(_session.WaitUntil(
        [] {
            return std::ranges::any_of(Playtest::VisibleTexts(), [](const std::string& text) {
                return text.find("made by a newer version of the game") != std::string::npos;
            });
        },
        30.0f))
        << testing::PrintToString(Playtest::VisibleTexts());
    EXPECT_FALSE(World::AmazonMobileAnalytics::Instance().SaveToCloud);
    _session.Quit();
}
}
}
