/*
 * Feeds small JSON tables through the configuration loader and reads the results back through the
 * typed accessors. Rows arrive either with short column keys such as "0" or "d", straight from
 * JSON text, or with plain names from files that are written into the test content and gathered by
 * ReadBuiltInConfig. The last two tests go beyond loading: one evaluates reward formulas against a
 * started player, the other picks the configuration link for a device.
 */
#include "economy/support/TinyConfig.h"

#include "economy/config/BuiltInConfig.h"
#include "economy/garage/VehicleKind.h"
#include "economy/player/awards/AwardType.h"
#include "economy/player/items/Item.h"
#include "economy/settings/ProjectSettings.h"
#include "platform/io/DeviceInfo.h"
#include "support/ExpectedErrors.h"

namespace Autoryn::Economy
{
namespace
{
using DocumentTest = TinyConfigTest;

TEST_F(DocumentTest, LaterRowsReplaceEarlierOnesAndUnknownItemsAreSkipped)
{
    const auto config = Document();
    EXPECT_EQ(config->GetItemCosts().at(ItemType::Pizza), 50u);
    EXPECT_TRUE(Is<RepairCardItem>(config->GetItems().at(ItemType::RepairSmall)));
    EXPECT_FALSE(config->GetItems().contains(ItemType::None));

    // Type names match in any case, so all three rows are Store. The entry under that type is the
    // middle row, the one with slots in "d", although another Store row follows it.
    const auto cases = ConfigManager::LoadConfigFromJson(
        R"({"suitcases": [{"0": "store", "1": "abc"}, {"0": "Store", "d": " Money, ,,Cards", "j": "0.7"}, {"0": "Store", "1": "7"}]})");
    const auto standard = cases->SuitcaseInfos().at(SuitcaseType::Store);
    // The text splits into " Money", " ", "" and "Cards". The piece with no characters is dropped
    // before trimming, while the single blank survives and becomes an empty slot, so four pieces
    // give three lower-case names.
    EXPECT_EQ(standard->SlotsSplited(), (std::vector<std::string>{"money", "", "cards"}));
    EXPECT_FALSE(standard->UniqueCardsOnly());
    EXPECT_TRUE(cases->GetSuitcaseInfoById(0) == cases->Suitcases()[0]);
    EXPECT_FALSE(cases->GetSuitcaseInfoById(8));
    EXPECT_TRUE(cases->MissionPackInfos().empty());
    // A table that the document lacks is an error when it is asked for, whereas the mission packs
    // above simply come back empty.
    EXPECT_THROW(cases->Cars(), Error);
}

TEST_F(DocumentTest, EmptyAndMalformedCellsTakeTheirFieldsOwnDefaults)
{
    // Each row leaves out or spoils certain cells, so that the checks below show the default of
    // each field rather than one default for all.
    const auto config = ConfigManager::LoadConfigFromJson(R"({"system": [], "global_variables": [{"s": "0.5,,0.25"}],
        "player_levels": [{"0": "1"}, {"0": "2", "3": "store", "5": "0"}],
        "cars": [{"0": "jeep", "d": "36", "j": "2+level"}], "car_upgrades": [{"0": "wheels", "car_id": "jeep", "7": "many"}],
        "missions": [{"0": "first", "f": "1,5"}], "slots": [{"0": "taxi", "c": "2*3", "d": "2*3", "g": "5000000000"}],
        "suitcases": [{"1": "0"}]})");
    EXPECT_EQ(config->GetConfigInfo().ConfigVersion(), 0);
    EXPECT_FALSE(config->GetConfigInfo().SupportShowConversationEnabled());
    EXPECT_FALSE(config->GetConfigInfo().LevelLogicLink().empty());
    EXPECT_EQ(config->GetGlobalVariables().StoreCardUpdatePeriodExpression(), "24*60*60");
    // The empty piece between the two commas is skipped and does not count as a probability of
    // zero.
    EXPECT_EQ(config->GetGlobalVariables().UpgradeListProbabilities(), (std::vector{0.5f, 0.25f}));

    const auto& levels = config->PlayerLevels();
    // A missing limit means no limit, while the explicit "0" in the second row stays a real limit
    // of zero. Code that treats the two alike would lock or unlock money by mistake.
    EXPECT_EQ(levels[0].MoneyLimit(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(levels[1].MoneyLimit(), 0);
    EXPECT_TRUE(levels[0].IsEmptySuitcase());
    EXPECT_EQ(levels[0].GetSuitcaseType(), SuitcaseType::PlayerLevelUp);
    EXPECT_EQ(levels[1].GetSuitcaseType(), SuitcaseType::Store);
    EXPECT_EQ(levels[1].SuitcaseVehicleKind(), VehicleKind::LightWeight);

    const CarInfo& jeep = config->Cars().at(0);
    // The cell is an hourly rate: 36 / 3600 = 0.01 per second.
    EXPECT_FLOAT_EQ(jeep.HealthRestorePerSecond(), 0.01f);
    // The hours are wrapped in brackets before they are turned into seconds. Without them
    // "2+level*60*60" would multiply the level alone.
    EXPECT_EQ(jeep.HealthRestoreTimeExpression(), "(2+level)*60*60");
    // The identifier joins the car and the component, so "wheels" may occur once for each car.
    EXPECT_EQ(config->CarUpgrades().at(0).CarUpgradeId(), "jeep_wheels");
    EXPECT_EQ(config->CarUpgrades().at(0).ColorsCount(), 1);

    const MissionInfo& mission = config->Missions().at(0);
    EXPECT_EQ(mission.StartCondition(), "true");
    EXPECT_EQ(mission.GetSuitcaseType(), SuitcaseType::CampaignMission);
    EXPECT_EQ(mission.YAngle(), 15); // "," groups digits
    const SlotInfo& slot = config->Slots().at(0);
    EXPECT_EQ(slot.MinCargoCount(), 6); // A formula, unlike the maximum
    EXPECT_EQ(slot.MaxCargoCount(), 0);
    // 5000000000 does not fit in 32 bits, and the field falls back to zero instead of wrapping
    // round or stopping at the largest value.
    EXPECT_EQ(slot.PizzaSellPrice(), 0);
    EXPECT_EQ(config->Suitcases().at(0)->GetSuitcaseType(), SuitcaseType::FreerideMission);
}

TEST_F(DocumentTest, BuiltInTablesTakePlainValuesAndRefuseUnknownNames)
{
    _content.Write("sample/system.json", R"({"config_version": 12, "hs_show_faq": true})");
    // The tables make a round trip through text, so numbers and booleans written as plain JSON
    // values must be read as well as the quoted cells of the other tests.
    const auto config = ConfigManager::LoadConfigFromJson(ReadBuiltInConfig("sample").Dump());
    EXPECT_EQ(config->GetConfigInfo().ConfigVersion(), 12);
    EXPECT_TRUE(config->GetConfigInfo().SupportShowFAQEnabled());

    // One unknown column name is enough to refuse the whole set. The same goes for a file whose
    // table name is unknown, even when it holds no rows.
    _content.Write("typo/cars.json", R"([{"car_id": "bus", "weight": 1}])");
    _content.Write("stray/boats.json", "[]");
    EXPECT_THROW(ReadBuiltInConfig("typo"), Error);
    EXPECT_THROW(ReadBuiltInConfig("stray"), Error);
}

TEST_F(DocumentTest, RewardsFollowTheirFormulas)
{
    Start();
    GlobalVariables variables;
    // The constant has to be in the parser context before the reward is evaluated, because the
    // crystal part of the reward is a formula that reads it.
    GlobalVariables::GetParserContext().AddConstant(GlobalVariables::OldCrystalCountKey, 80);
    EXPECT_EQ(variables.NewPlayerReward().at(1)->Quantity(), 80);

    variables.watch_ad_after_wheel_reward = R"({"Star": "level+1.9", "Money": "5"})";
    // At level 1 the formula gives 1 + 1.9 = 2.9, and the fraction is cut off, which leaves 2
    // stars. Of the two entries, the first is the one returned.
    EXPECT_TRUE(variables.WatchAdAfterWheelReward()->Equals(ItemQuantity(ItemType::Star, 2)));

    OrderedMap<ItemType, Ref<ItemQuantity>> pending = {{ItemType::Money, MakeRef<ItemQuantity>(ItemType::Money, 100)}};
    {
        const Testing::ExpectedErrors errors;
        variables.inactive_reward = R"({"Money": "2*"})";
        // A formula that does not parse yields no reward and leaves the pending items alone; the
        // 100 money is still there for the next call.
        EXPECT_FALSE(variables.GetInactiveReward(TimeSpan::FromDays(1), pending));
    }
    variables.inactive_reward = "not a map";
    // Text that is no map at all falls back to 50 money a day. Only whole days count, so 3.7 days
    // give 50 * 3 = 150, and the pending 100 is added on top. The pending items are then used up.
    EXPECT_EQ(variables.GetInactiveReward(TimeSpan::FromDays(3.7), pending)->Quantity(), 50 * 3 + 100);
    EXPECT_TRUE(pending.empty());
}

TEST_F(DocumentTest, LinkIsChosenByFamilyDeviceAndBucket)
{
    // The row with id -1 holds the formula that turns the device hash h into a bucket, and the
    // other rows are matched by bucket or by device name. A named device takes precedence over its
    // bucket, and names are compared without regard to case.
    _content.Write("config/primary/configurations.json", R"([
        {"config_name": "Beta", "config_id": -1, "config_link": "(h - 100) % 3"},
        {"config_name": "beta", "config_id": "Tester", "config_link": "pinned"},
        {"config_name": "Beta", "config_id": 0, "config_link": "zero"},
        {"config_name": "Beta", "config_id": 1, "config_link": "one"},
        {"config_name": "default", "config_id": -1, "config_link": 5},
        {"config_name": "default", "config_id": 5, "config_link": "everyone"}])");
    ProjectSettings::Instance().DISTRIBUTION_CONFIG_LINK = "fallback";

    // "d" hashes to 100, and "ab" to 3105.
    const std::pair<const char*, const char*> devices[] = {
        {"TESTER", "pinned"}, {"d", "zero"}, {"e", "one"}, {"ab", "fallback"}, {"c", "fallback"}};
    // Traced through (h - 100) % 3: "d" gives 0, "e" gives 1, and "ab" gives 3005 % 3 = 2, for
    // which there is no row. "c" hashes to 99 and gives -1, which must not select the formula row
    // itself, so it too ends at the fallback.
    for (const auto& [device, link] : devices)
    {
        DeviceInfo::Current().UniqueId = device;
        EXPECT_EQ(ConfigManager::GetConfigLink(), link) << device;
    }

    ConfigHelper::SetLastSuccessConfig(ConfigManager::LoadConfigFromJson(R"({"system": [{"config_name": "beta"}]})"));
    // The choice now runs through the "default" rows. Their formula is the constant 5, which puts
    // every device in the bucket with id 5.
    EXPECT_EQ(ConfigManager::GetConfigLink(), "everyone");
}
}
}
