/*
 * Checks that the game's texts exist and keep to the wording rules set here. Some tests compare
 * the languages with each other or search their wording with regular expressions. The others
 * collect keys from content and source files, the configuration, mission scripts, enums and
 * command answers, and look them up, as a rule through the fixture's Expect, which asks English
 * alone. The first test then carries the result over to the other languages, as it requires each
 * English key in all of them. The lookups do not stop a test, so one run can list many missing
 * texts.
 */
#include "economy/builtin/BuiltInGame.h"

#include "core/formula/Conditions.h"
#include "economy/city/NotificationSystem.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/garage/cards/CardKind.h"
#include "economy/missions/MissionEnums.h"
#include "economy/player/PlayerMetaInfo.h"
#include "economy/player/awards/AwardType.h"
#include "economy/player/store/PurchaseType.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/Language.h"
#include "economy/settings/texts/Localization.h"
#include "platform/base/Strings.h"
#include "platform/scene/Resources.h"

#include <fstream>
#include <regex>

namespace Autoryn::Economy
{
namespace
{
namespace fs = std::filesystem;
using enum CommandStatus;

/// What the pattern's first group captures, wherever it matches.
std::set<std::string> Matches(const std::string& text, const std::regex& pattern)
{
    // A set drops order and repeats, so a translation may move its placeholders about: "{0} of
    // {1}" and "{1}: {0}, {1}" both give {0} and {1}.
    std::set<std::string> found;
    // The default-built iterator marks the end. The pattern needs a first group, because without
    // one str(1) is empty and the set would hold an empty string instead of the match.
    for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match)
        found.insert(match->str(1));
    return found;
}

// Makes one command answer for each status, in the given order, so that key builders which take
// command data can be tried without running a command.
std::vector<Ref<ICommandData>> Answers(std::initializer_list<CommandStatus> statuses)
{
    std::vector<Ref<ICommandData>> answers;
    for (const CommandStatus status : statuses)
        answers.push_back(CommandData::GetData(status));
    return answers;
}

// The built-in game in the base class supplies the configuration and the player from which the
// tests build their keys; this class adds the lookups.
class Texts : public BuiltInGame
{
protected:
    /// The key may stand between ampersands.
    void Expect(const std::string& key, const std::string& origin = "") const
    {
        // Removing the ampersands turns "&time.day&" into "time.day". The origin goes only into
        // the failure message, for callers that know where the key was found.
        EXPECT_TRUE(_english->FindText(Replace(key, "&", ""))) << "no text for " << key << " " << origin;
    }

    // Calls the builder once for each value and expects a text for the key it returns. std::invoke
    // takes plain functions as well as the std::bind_front objects used for builders with two
    // parameters.
    template <class Builder, class Values>
    void ExpectEach(Builder build, const Values& values) const
    {
        for (const auto& value : values)
            Expect(std::invoke(build, value));
    }

    // The reference language: its keys are the ones that the other languages are checked against,
    // and Expect looks in it.
    Ref<Language> _english = Localization::Instance().GetLanguageByCode(LanguageCode::EN);
};
}

TEST_F(Texts, EveryLanguageHasEveryTextWithTheSamePlaceholders)
{
    // Four shapes count as placeholders: a name in capitals between hashes, one digit in braces, a
    // key between ampersands, and the page tag. The outer group captures the whole of each, as
    // Matches returns the first group.
    const std::regex placeholder(R"((#[A-Z_0-9]+#|\{\d\}|&[^&\s]+&|<page>))");
    for (const std::string& key : _english->GetKeys())
    {
        const std::set<std::string> expected = Matches(_english->GetText(key), placeholder);
        // English is among these languages. Its placeholders trivially equal themselves, but its
        // texts still have to be non-empty.
        for (const LanguageCode code : EnumValues<LanguageCode>())
        {
            const std::string text = Localization::Instance().GetLanguageByCode(code)->GetText(key, "");
            // Needed beside the comparison below: for a key whose English text has no
            // placeholders, an empty translation would give two equal empty sets and pass.
            EXPECT_FALSE(text.empty()) << key << " in " << EnumName(code);
            EXPECT_EQ(Matches(text, placeholder), expected) << key << " in " << EnumName(code);
        }
    }
}

TEST_F(Texts, EachLanguageSpeaksOneWayInItsOwnWords)
{
    // A word ends at an ASCII character that is not a letter, so that "côte" holds no "te". Keys between ampersands are
    // left out, as they are names, not words.
    const std::string edge = R"([\x00-\x40\[-`{-~])";
    const auto words = [&](const std::string& alternatives) {
        // The character before a word is consumed, while the lists below only look ahead at the
        // one after it. In "tu te" the space is therefore still there to open the second match; if
        // the first match consumed it, "te" would be missed.
        return std::regex("(?:^|" + edge + ")(" + alternatives + ")", std::regex::icase);
    };
    // Each list brings its own look-ahead, because "t'" has to match with a letter right after it.
    // Accented letters are written as UTF-8 bytes, and a literal is broken after \xB5 where "es"
    // follows, since "e" is a hexadecimal digit and would be read as part of the escape.
    const std::pair<LanguageCode, std::regex> foreign[] = {
        // French says "vous" to the player, never "tu", "toi", "ton" or "t'".
        {LanguageCode::FR, words("(?:tu|te|toi|ton|ta|tes|tien|tienne|tiens)(?=" + edge + "|$)|t(?:'|\xE2\x80\x99)")},
        // German says these in German, as its buttons do.
        {LanguageCode::DE, words("(?:upgrades?|challenges?|tutorials?)(?=" + edge + "|$)")},
        // Portuguese is Brazil's, as its flag is: none of the words of Portugal ("abrandar" for slowing down, "demasiado"
        // for too, "conduzir" for driving, "apanhar" for picking up, "marcha-atrás" for reverse, "prémio" spelt as Portugal
        // does, "reparação" where the repair cards are "de reparo"), no "tu" or "teu" beside the "você" of every other text,
        // nor "estar a" before an infinitive, nor "à chegada" for on arrival.
        {LanguageCode::PT,
         words("(?:ecr\xC3\xA3s?|telem\xC3\xB3ve(?:l|is)|autocarros?|cami\xC3\xA3o|trav\xC3\xA3o|trav\xC3\xB5"
               "es|"
               "utilizador(?:es)?|ficheiros?|equipas?|abrand[a-z]*|apanh[a-z]*|conduz[a-z]*|marcha-atr\xC3\xA1s|demasiad[ao]s?|"
               "pr\xC3\xA9mios?|repara\xC3\xA7(?:\xC3\xA3o|\xC3\xB5"
               "es)|tu|"
               "teus?|tuas?|"
               "contigo)(?=" +
               edge + "|$)|est(?:\xC3\xA1|\xC3\xA3o|ou|ava|amos)\\s+a\\s+\\S*r(?=" + edge + "|$)|\xC3\xA0\\s+chegada")},
    };
    // Dots count as word edges, so a part such as "upgrade" inside a dotted key would otherwise be
    // reported as a foreign word in the text around it.
    const std::regex key("&[^&\\s]+&");
    for (const auto& [code, pattern] : foreign)
    {
        const Ref<Language> language = Localization::Instance().GetLanguageByCode(code);
        for (const std::string& name : language->GetKeys())
        {
            const std::string text = std::regex_replace(language->GetText(name), key, "");
            // Comparing with an empty set, instead of only asking whether something matched, makes
            // the failure print the words that were found.
            EXPECT_EQ(Matches(text, pattern), std::set<std::string>()) << name << " in " << EnumName(code);
        }
    }

    // French sets ? ! : ; apart from its word with a narrow no-break space, at which a line never breaks, so that the mark
    // never begins a line of its own.
    const Ref<Language> french = Localization::Instance().GetLanguageByCode(LanguageCode::FR);
    // One character but three bytes in UTF-8, and the positions below are counted in bytes.
    const std::string narrowSpace = "\xE2\x80\xAF";
    for (const std::string& name : french->GetKeys())
    {
        const std::string text = french->GetText(name);
        // Each mark must have the three bytes right before it: with a mark at byte 8, bytes 5 to 7
        // are compared. The size test comes first because for a mark at byte 0 to 2 the unsigned
        // subtraction would wrap and compare would throw. Of two marks in a row the second fails,
        // as the first stands before it.
        for (std::size_t mark = text.find_first_of("?!:;"); mark != std::string::npos;
             mark = text.find_first_of("?!:;", mark + 1))
            EXPECT_TRUE(mark >= narrowSpace.size() &&
                        text.compare(mark - narrowSpace.size(), narrowSpace.size(), narrowSpace) == 0)
                << name << ": " << text;
    }

    // Each language writes its apostrophe one way throughout, the straight one, which most texts have.
    for (const LanguageCode code : EnumValues<LanguageCode>())
    {
        const Ref<Language> language = Localization::Instance().GetLanguageByCode(code);
        for (const std::string& name : language->GetKeys())
            EXPECT_FALSE(Contains(language->GetText(name), "\xE2\x80\x99")) << name << " in " << EnumName(code);
    }

    // The challenges have a German word of their own: their buttons say it, their place on the map is named by it, and
    // the driving lesson's test, a "Prüfung", does not use it.
    const Ref<Language> german = Localization::Instance().GetLanguageByCode(LanguageCode::DE);
    const std::string button = german->GetText("prefabs.city.missions.missionMenuButtonView.challenge_select_button_Ok");
    // The first word of the button is taken as the term, so the checks below follow the button
    // when it is reworded. For a label without a space, find returns npos and substr keeps the
    // whole label.
    const std::string word = button.substr(0, button.find(' '));
    EXPECT_TRUE(Contains(german->GetText("missionPack.name_challenge"), word)) << word;
    for (const char* lesson : {"school_4.brif", "school_4.task1"})
        EXPECT_FALSE(Contains(german->GetText(lesson), word)) << lesson << ": " << word;
}

// The pause menu asks the same before a job is left as before a mission is, so the question names neither.
TEST_F(Texts, TheQuestionBeforeLeavingADriveFitsAJobAsWellAsAMission)
{
    // Word stems, so that endings do not matter: "missi" finds "mission", "missions" and
    // "missione". No group is needed here, as regex_search only tells whether there is a match.
    const std::regex mission("missi|задани", std::regex::icase);
    for (const LanguageCode code : EnumValues<LanguageCode>())
    {
        const std::string title = Localization::Instance().GetLanguageByCode(code)->GetText("dialogs.quitMission.title");
        EXPECT_FALSE(std::regex_search(title, mission)) << EnumName(code) << ": " << title;
    }
}

TEST_F(Texts, KeysSpelledOutInContentAndSourcesExist)
{
    // A key between ampersands inside a string, and a constant named "...Key" that holds a dotted name.
    const std::regex patterns[] = {std::regex(R"(&([A-Za-z][\w.]*)&(?=[^"]*"))"),
                                   std::regex(R"re(Key(?:\[\])? = "([a-z_]+\.[\w.]+)")re")};
    // From content/texts/time.json the three steps up lead to texts, to content and to the folder
    // that holds both content and src. canonical resolves links and relative parts first, because
    // parent_path merely cuts the path's text. If the file is not found, value() throws and the
    // test fails.
    const fs::path root = fs::canonical(Resources::FindFile("texts/time.json").value()).parent_path().parent_path().parent_path();
    int keys = 0;
    for (const char* folder : {"content", "src"})
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(root / folder))
        {
            // Other file types are skipped, and so are directories without such an extension,
            // which the recursive iterator also returns.
            if (const fs::path type = file.path().extension(); type != ".json" && type != ".cpp" && type != ".h")
                continue;
            std::ifstream lines(file.path());
            // Both patterns need a quote, and one needs an ampersand, the other "Key", so lines
            // without these can be passed over before the slower regular expressions run. Lines
            // that begin as comments are left out even if they spell a key.
            for (std::string line; std::getline(lines, line);)
                if (Contains(line, "\"") && !Trim(line).starts_with("//") && (Contains(line, "&") || Contains(line, "Key")))
                    for (const std::regex& pattern : patterns)
                        for (const std::string& key : Matches(line, pattern))
                        {
                            Expect(key, "in " + file.path().string());
                            ++keys;
                        }
        }
    // Guards against an empty scan: with a wrong folder or a pattern that no longer matches, no
    // key would be looked up and the test would pass. A key counts again for each line and pattern
    // that finds it.
    EXPECT_GT(keys, 100);
}

TEST_F(Texts, KeysBuiltFromTheConfigurationExist)
{
    for (const CarInfo& car : _config->Cars())
    {
        Expect(GarageKeyBuilder::BuildVehicleNameKey(car.CarId()));
        Expect(GarageKeyBuilder::BuildVehicleGroupNameKey(car.GetVehicleKind()));
        Expect(GarageKeyBuilder::BuildGarageVehicleGroupTitleKey(car.GetVehicleKind()));
    }
    // An upgrade's name depends on the car too, so the key is built from both ids.
    for (const CarUpgradeInfo& upgrade : _config->CarUpgrades())
        Expect(GarageKeyBuilder::BuildVehicleUpgradeNameKey(upgrade.CarId(), upgrade.UpgradeId()));
    for (const MissionInfo& mission : _config->Missions())
    {
        Expect(PlayerKeyBuilder::BuildMissionPackNameKey(mission.Tag()));
        Expect(GarageKeyBuilder::BuildVehicleGroupNameKey(mission.GetVehicleKind()));
    }
    // Offers of the Card type are left out, so no title is demanded for them here.
    for (const PurchaseInfo& offer : _config->Purchases())
        if (offer.GetPurchaseType() != PurchaseType::Card)
            Expect(StoreKeyBuilder::BuildGamePurchaseTitleKey(offer.PurchaseId()));
    for (const StatusMessageInfo& message : _config->StatusMessages())
        for (const SlotInfo& slot : _config->Slots())
        {
            // Each message type is crossed with the mission type of each slot: "start" with a type
            // named Garbage would give "start_garbage". A key that comes back unchanged from
            // GetRandomText is taken to mean that there is no text.
            const std::string key = message.MessageType() + "_" + ToLower(EnumName(slot.MissionType()));
            EXPECT_NE(Localization::Instance().GetRandomText(key), key);
        }

    // With a count of zero the loop below would check nothing and still pass. Tips are numbered
    // from 1, and the last number equals the count.
    EXPECT_GT(LoadingMenuWindowKeyBuilder::GetTipCount(), 0);
    for (int tip = 1; tip <= LoadingMenuWindowKeyBuilder::GetTipCount(); ++tip)
        Expect(LoadingMenuWindowKeyBuilder::BuildTipKey(tip));
}

TEST_F(Texts, EveryMissionHasItsNameAndTheMessagesOfItsScript)
{
    // Captures the values of three script fields, written with one space after the colon. They are
    // short names that the mission's id completes: "task1" in the script of school_4 becomes
    // "school_4.task1". A value with a dot in it does not match.
    const std::regex message(R"re("(?:ShowMessage|ShowCharacterDialog|TextKey)": "(\w+)")re");
    for (const MissionInfo& mission : _config->Missions())
    {
        const std::string& id = mission.MissionId();
        const std::optional<std::string> script = Resources::ReadFile(fmt::format("Missions/{}/{}.json", mission.Tag(), id));
        EXPECT_TRUE(script) << "no script for " << id;
        // The missing script is already reported, so the loop goes on to the next mission; the
        // empty optional must not be dereferenced below.
        if (!script)
            continue;
        Expect(id + ".name");
        for (const std::string& key : Matches(*script, message))
            Expect(id + "." + key);
    }
}

TEST_F(Texts, KeysBuiltFromEnumsExist)
{
    // These lines walk whole enums, so a value added to one of them fails here until the key built
    // for it has a text.
    ExpectEach(PlayerKeyBuilder::BuildItemNameKey, EnumValues<ItemType>());
    ExpectEach(PlayerKeyBuilder::ParkedAwardMessageKey, EnumValues<ParkedQuality>());
    ExpectEach(PlayerKeyBuilder::BuildVehicleSaleInfoCardUnlockInfoLabelKey, EnumValues<UnlockLabelTrigger>());
    ExpectEach(PlayerKeyBuilder::BuildVehicleUpgradeCardUnlockInfoLabelKey, EnumValues<UnlockLabelTrigger>());
    ExpectEach(GarageKeyBuilder::BuildVehicleUpgradeTypeKey, EnumValues<UpgradeType>());
    ExpectEach(GarageKeyBuilder::BuildVehicleComponentTypeKey, EnumValues<VehicleComponentType>());
    ExpectEach(DialogsKeyBuilder::BuildWarningDialogTitleKey, EnumValues<WarningDialogViewState>());
    ExpectEach(DialogsKeyBuilder::BuildWarningDialogDescriptionKey, EnumValues<WarningDialogViewState>());
    ExpectEach(DialogsKeyBuilder::BuildMissionCompleteTitleKey, EnumValues<MissionCompletesDialogViewState>());
    ExpectEach(DialogsKeyBuilder::BuildOfferBuyCardsDescriptionKey, EnumValues<CardType>());
    ExpectEach(CompareSaveKeyBuilder::BuildTitleKey, EnumValues<CloudLoadResult>());
    ExpectEach(CompareSaveKeyBuilder::BuildDescriptionKey, EnumValues<CloudLoadResult>());
    ExpectEach(StoreKeyBuilder::BuildCardsStoreGroupWidgetTitleKey, EnumValues<CardsStoreGroupWidgetState>());
    ExpectEach(SettingsKeyBuilder::BuildQualitySliderTooltipLabelKey, EnumValues<QualitySettingsParameter>());
    for (const auto& [parameter, scale] : VehicleParameters::ScaleVehicleParams())
        Expect(GarageKeyBuilder::BuildVehicleParameterNameKey(parameter));

    // Of the enums below, only these values reach a screen.
    const std::vector saves = {PlayerMetaInfoType::Local, PlayerMetaInfoType::Cloud};
    ExpectEach(ConfirmApplySaveKeyBuilder::BuildTitleKey, saves);
    ExpectEach(ConfirmApplySaveKeyBuilder::BuildDescriptionKey, saves);
    ExpectEach(PlayerKeyBuilder::BuildCardItemsDescriptionKey, std::vector{ItemType::Money, ItemType::Crystal});
    for (const ItemType kit : {ItemType::RepairSmall, ItemType::RepairMiddle, ItemType::RepairLarge})
    {
        Expect(PlayerKeyBuilder::BuildCardItemsDescriptionKey(kit));
        Expect(DialogsKeyBuilder::BuildUseRepairDialogDescriptionKey(kit));
        // This builder takes a command's answer, not an item, so the kit is wrapped in command
        // data. The next test tries the same builder with the answer for a vehicle that needs no
        // repair.
        Expect(GarageKeyBuilder::BuildRepairButtonKey(MakeRef<ItemQuantityCommandData>(kit, 1, 1)));
    }
    ExpectEach(DialogsKeyBuilder::BuildConfirmApplySuitcaseAwardDialogDescriptionKey,
               std::vector{AwardType::PlayerLevelUp, AwardType::MissionPackAward});
    ExpectEach(DialogsKeyBuilder::BuildConfirmWatchAdItemsAwardDialogDescriptionKey,
               std::vector{AwardType::WatchAD, AwardType::DailyAward});
    // None, Ok and UserCancelled are not expected to have a failure message; a result added to the
    // enum is.
    for (const PurchaseResult result : EnumValues<PurchaseResult>())
        if (result != PurchaseResult::None && result != PurchaseResult::Ok && result != PurchaseResult::UserCancelled)
            Expect(StoreKeyBuilder::BuildPurchaseFailMessageKey(result));
    // The comparison goes by the enum's numeric order: values below LongInactivity are skipped, so
    // the place given to a new type decides whether its caption and body are checked.
    for (const GameNotificationType type : EnumValues<GameNotificationType>())
        if (type >= GameNotificationType::LongInactivity)
        {
            Expect(NotificationPlan::GetCaptionKey(type));
            Expect(NotificationPlan::GetBodyKey(type));
        }

    // The pairs are listed by hand, not crossed, as the keys depend on both halves: Store stands
    // here with three different awards. A new combination has to be added to be checked.
    const std::pair<AwardType, SuitcaseType> suitcases[] = {{AwardType::MissionAward, SuitcaseType::CampaignMission},
                                                            {AwardType::MissionAward, SuitcaseType::FreerideMission},
                                                            {AwardType::MissionAward, SuitcaseType::DailyMission},
                                                            {AwardType::MissionAward, SuitcaseType::SecretSpot},
                                                            {AwardType::PlayerLevelUp, SuitcaseType::PlayerLevelUp},
                                                            {AwardType::None, SuitcaseType::WheelOfFortune},
                                                            {AwardType::None, SuitcaseType::Store},
                                                            {AwardType::ExplorationAward, SuitcaseType::Store},
                                                            {AwardType::MissionPackAward, SuitcaseType::Store}};
    for (const auto& [award, suitcase] : suitcases)
    {
        Expect(SuitcaseKeyBuilder::BuildSuitcaseTitleKey(award, suitcase));
        Expect(SuitcaseKeyBuilder::BuildSuitcaseDescriptionKey(award, suitcase));
    }
}

TEST_F(Texts, KeysBuiltFromTheAnswersOfCommandsExist)
{
    // Each row joins a builder to the statuses tried with it, not to all that exist. Plain
    // function pointers suffice, because these builders share one signature: command data in, key
    // out.
    const std::pair<std::string (*)(const Ref<ICommandData>&), std::vector<Ref<ICommandData>>> buttons[] = {
        {GarageKeyBuilder::BuildStartButtonKey, Answers({VehicleNotPurchased, VehicleIsLocked, VehicleIsBroken})},
        {GarageKeyBuilder::BuildUpgradeButtonKey, Answers({VehicleIsBroken})},
        {GarageKeyBuilder::BuildCustomizeButtonKey, Answers({VehicleIsBroken})},
        {GarageKeyBuilder::BuildRepairButtonKey, Answers({VehicleIsAlreadyRepair})},
        {GarageKeyBuilder::BuildUpgradeSelectComponentButtonKey,
         Answers({Ok, VehicleUpgradeCategoryIsLocked, MaxLevelReached, VehicleNotPurchased, VehicleIsLocked, VehicleIsBroken})},
        {GarageKeyBuilder::BuildVehicleUpgradeEnableButtonKey,
         Answers({VehicleUpgradeCategoryIsLocked, VehicleUpgradeIsAlreadyEnabled})},
        {GarageKeyBuilder::BuildVehicleUpgradeCategorySelectButtonKey, Answers({VehicleUpgradeCategoryIsLocked})},
        {DialogsKeyBuilder::BuildConfirmCategoryUpgradeButtonKey,
         Answers({Ok, VehicleUpgradeCategoryIsLocked, MaxLevelReached, VehicleNotPurchased, VehicleIsLocked, VehicleIsBroken})},
        {DialogsKeyBuilder::ConfirmCategoryUpgradeDescriptionKey, Answers({Ok, VehicleUpgradeCategoryIsLocked, MaxLevelReached})},
        {DialogsKeyBuilder::BuildVehicleSaleInfoOfferConvertCrystalsTitleTextKey, Answers({Ok})},
        {DialogsKeyBuilder::BuildVehicleUpgradeCategoryConvertCrystalsTitleKey, Answers({Ok, VehicleUpgradeCategoryIsLocked})},
        {DialogsKeyBuilder::BuildTiresBurnedWatchAdButtonKey, Answers({CommandStatus::Error})},
        {DialogsKeyBuilder::BuildTiresRestoreWatchAdButtonKey, Answers({CommandStatus::Error})},
        {CompareSaveKeyBuilder::BuildCloseButtonKey, Answers({NeedChooseOne})},
        {StoreKeyBuilder::BuildTopPanelWatchAdButtonKey, Answers({CommandStatus::Error, NotAvailableForSeconds})},
        {StoreKeyBuilder::BuildGamePurchaseButtonKey, Answers({CardAlreadyApplied, MaxLevelReached, CommandStatus::Error})},
        {SuitcaseKeyBuilder::BuildSuitcaseWatchAdButtonKey, Answers({CommandStatus::Error})},
        {SuitcaseKeyBuilder::BuildStoreSuitcaseGetRewardWatchAdButtonKey, Answers({CommandStatus::Error})},
    };
    for (const auto& [build, answers] : buttons)
        ExpectEach(build, answers);

    // These two builders also take the kind of suitcase. Binding it first leaves a function of the
    // answer alone, which is what ExpectEach calls.
    for (const SuitcaseKind kind : EnumValues<SuitcaseKind>())
    {
        ExpectEach(std::bind_front(SuitcaseKeyBuilder::BuildCloseButtonKey, kind), Answers({Ok, NeedOpenAllCards}));
        ExpectEach(std::bind_front(SuitcaseKeyBuilder::BuildApplyCardButtonKey, kind), Answers({CardAlreadyApplied}));
    }

    // The daily challenge is the mission whose wait can be bought off.
    IMission& daily = *_player->GetCampaign()->Missions().back();
    // The finish times must be set before the condition is evaluated: a mission finished just now
    // has to wait, and the dialog keys are built from that refusal.
    daily.SetFinishedTime(DateTime::UtcNow());
    daily.SetLastFinishedTime(DateTime::UtcNow());
    const Ref<ICommandData> wait = daily.StartCondition()->Evaluate();
    // Fatal, unlike the lookups, since the two keys below are meant for a refusal and would prove
    // nothing with an Ok answer.
    ASSERT_FALSE(wait->IsOk());
    Expect(DialogsKeyBuilder::BuildSpeedUpDialogTitleKey(wait));
    Expect(DialogsKeyBuilder::BuildSpeedUpDialogDescriptionKey(wait));
}
}
