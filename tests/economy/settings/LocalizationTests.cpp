/*
 * Tests the texts from sheet to screen: parsing a sheet into a delta, merging it, resolving keys,
 * escapes and parameters, and storing the delta for the next start. Tests add texts through the
 * parser, or write them directly into a language when the parser would refuse them. The
 * localization, the player settings and the data folder are global, so a test sets the language it
 * needs before it checks a text. Restarts are played by resetting the globals and pointing the
 * data folder at the same place again.
 */
#include "economy/core/commands/ItemCommandData.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/awards/AwardType.h"
#include "economy/player/items/ItemType.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/LanguageContainers.h"
#include "economy/settings/texts/Localization.h"
#include "economy/settings/texts/TextFormatter.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Global.h"
#include "platform/scene/Resources.h"
#include "support/ExpectedErrors.h"

#include <gmock/gmock.h>

namespace Autoryn::Economy
{
namespace
{
void AddTexts(std::string_view sheet)
{
    Localization::Instance().ApplyDelta(Localization::ParseDeltaFromJson(sheet, false));
}

/// Past the checks of a downloaded sheet, which would refuse it: the resolver must stand such texts too.
void PutEnglishText(const std::string& key, std::string text)
{
    Localization::Instance().GetLanguageByCode(LanguageCode::EN)->SetText(key, std::move(text));
}

// Counts how often it is told to render, which is how the tests see whether a change reached the
// registered components.
struct CountingComponent : ILocalizedComponent
{
    void Localize() override { ++Count; }
    int Count = 0;
};

TEST(Localization, ResolvesKeysEscapesAndNesting)
{
    // "a" has no German text, so it falls back to English, but the key inside it is still resolved
    // in German: "&a&" gives "x Be y".
    AddTexts(R"([{"KEY":"a","EN":"x &b& y"},{"KEY":"b","EN":"B","DE":"Be"}])");
    PutEnglishText("loop", "&loop&");
    Localization::Instance().SetLanguage(LanguageCode::DE);
    // An unknown key yields its own name, an empty key yields nothing, and an ampersand without a
    // partner drops the rest of the text. A backslash keeps the ampersand after it; at the end of
    // the text it vanishes.
    const std::pair<const char*, const char*> cases[] = {
        {"Press &b& now", "Press Be now"}, {"&a&", "x Be y"},    {"&absent&", "absent"}, {"50\\&50", "50&50"}, {"A && B", "A  B"},
        {"Total &score", "Total "},        {"&loop&", " loop "}, {"end\\", "end"},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(LocalizationHelper::LocalizeString(source), expected) << source;
    // Naming a language overrides the current one, which is still German here.
    EXPECT_EQ(LocalizationHelper::LocalizeString("&b&", "English"), "B");
}

TEST(Localization, ATextThatNamesItselfManyTimesStaysSmall)
{
    std::string text;
    for (const int count : {10, 1000})
    {
        // Each reference is 3 bytes, so the text holds 10 and then 1000 of them. Unlimited nesting
        // would multiply by that count at every level: with 1000 references, two levels already
        // make a million pieces, far over the limit checked below.
        while (std::ssize(text) < count * 3)
            text += "&x&";
        PutEnglishText("x", text);
        EXPECT_LT(LocalizationHelper::LocalizeString("&x&").size(), 100'000u) << count;
    }
}

TEST(Localization, ParametersFillIconsAndMayHoldKeys)
{
    AddTexts(R"([{"KEY":"wheels","EN":"Wheels"}])");
    // Parameters go in before keys are resolved for the last time, so the key carried by the text
    // parameter is translated too.
    EXPECT_EQ(
        TextParameters::LocalizeString("#ITEM_TYPE_ICON# x#NUM1# #TEXT1#", {{TextParameters::ItemTypeText, ItemType::Crystal},
                                                                            {TextParameters::Num1, 5000},
                                                                            {TextParameters::Text1, "&wheels&"}}),
        R"(<sprite="ItemType" name="Crystal"> x5000 Wheels)");

    // The first pass turns an escaped ampersand into a plain one, which the second pass, run only for parameters, reads.
    EXPECT_EQ(TextParameters::LocalizeString("\\&wheels\\& #NUM1#", {{TextParameters::Num1, 2}}), "Wheels 2");
    // Without parameters there is one pass, so the freed ampersands stay as text and the
    // placeholder is left in place.
    EXPECT_EQ(TextParameters::LocalizeString("\\&wheels\\& #NUM1#"), "&wheels& #NUM1#");
}

TEST(Localization, VariantsAndCountsFallBackToEnglishAndSkipTheBareKey)
{
    AddTexts(R"([{"KEY":"hint","EN":"bare"},{"KEY":"hint_1","EN":"one"},{"KEY":"hint_2","EN":"two"}])");
    Localization& texts = Localization::Instance();
    texts.SetLanguage(LanguageCode::FR);
    std::set<std::string> drawn;
    // The set keeps one copy of each text in sorted order, so the check depends neither on the
    // draw order nor on repeats. If both variants are equally likely, sixty draws miss one about
    // twice in 2^60 runs.
    for (int i = 0; i < 60; ++i)
        drawn.insert(texts.GetRandomText("hint"));
    EXPECT_THAT(drawn, testing::ElementsAre("one", "two"));
    EXPECT_EQ(texts.GetStartWithKeyCount("hint"), 2);
    // A given fallback is returned as it is, even when empty; without one the key itself comes
    // back.
    EXPECT_EQ(texts.GetLangText("absent", ""), "");
    EXPECT_EQ(texts.GetLangText("absent"), "absent");
}

TEST(Localization, FollowsOnlyTheCurrentSettings)
{
    PlayerManager::LoadSettings();
    const auto component = MakeRef<CountingComponent>();
    Localization::Instance().RegisterComponent(component);

    // Held here so that the object outlives ClearSettings and can still change its locale
    // afterwards.
    const Ref<GameSettings> old = PlayerManager::Settings();
    old->SetLocale(LanguageCode::EN);
    // Cleared after the first locale change, so that the count starts from a known language,
    // English.
    component->Count = 0;
    old->SetLocale(LanguageCode::RU);
    // 3725 seconds are 3600 + 120 + 5, and the unit symbols follow the locale just set.
    EXPECT_EQ(TextFormatter::FormatShortTime(3725.0f), "1ч 2м 5с");
    PlayerManager::ClearSettings();
    // The settings are no longer current, so this must not reach the texts. The count of 2 comes
    // from the change to Russian and the return to English.
    old->SetLocale(LanguageCode::DE);
    EXPECT_EQ(Localization::Instance().Lang(), "English");
    EXPECT_EQ(component->Count, 2);

    Localization::UnregisterComponent(component.Get());
    Localization::Instance().UpdateComponents();
    EXPECT_EQ(component->Count, 2);
}

TEST(Localization, TextsRenderAgainOnlyWhenTheLanguageOrTheTextsChange)
{
    Localization& texts = Localization::Instance();
    texts.SetLanguage(LanguageCode::EN);
    const auto component = MakeRef<CountingComponent>();
    texts.RegisterComponent(component);

    // Neither the language already in use nor a null delta may cause a render.
    texts.SetLanguage(LanguageCode::EN);
    texts.ApplyDelta(nullptr);
    EXPECT_EQ(component->Count, 0);
    // An empty map is still a delta, unlike null, so it counts as a change of texts.
    texts.ApplyDelta(MakeRef<LanguageMap>());
    EXPECT_EQ(component->Count, 1);
    texts.SetLanguage(LanguageCode::IT);
    EXPECT_EQ(component->Count, 2);
}

TEST(Localization, ADeltaHoldsWhatDiffersFromTheBuiltInTextsAndOutlivesARestart)
{
    const TemporaryFolder data;
    DataFolder::Set(data.Path());
    // The English text equals the built-in one, so it is left out of the delta. The row without a
    // key is passed over rather than refused. The \n is a JSON escape, so the German text holds a
    // real line break.
    const char* sheet = R"([{"KEY":"time.Days","EN":"d","DE":"Ta\nge"},{"EN":"no key"}])";
    Localization::Instance().ApplyDelta(Localization::ParseDeltaFromJson(sheet, true));

    // The first merge must not have become the baseline.
    const Ref<LanguageMap> delta = Localization::ParseDeltaFromJson(sheet, true);
    // German is still listed although it was merged above, because the comparison is with the
    // built-in texts and not with the merged ones.
    EXPECT_THAT(delta->Keys(), testing::ElementsAre(LanguageCode::DE));
    Localization::DeltaLanguagesContainer()->Data = delta;
    Localization::DeltaLanguagesContainer()->Save();

    // Drops the state in memory, so the German text below can come only from the saved file. The
    // folder has to be set again after this.
    ResetGlobals();
    DataFolder::Set(data.Path());
    EXPECT_EQ(LocalizationHelper::LocalizeString(TimeKeyBuilder::DaysKey, LanguageCode::DE), "Ta\nge");
}

TEST(Localization, AFaultySheetIsAnError)
{
    const Testing::ExpectedErrors errors;
    // Broken JSON, a key that is not text, and a key of a million letters. The failure message is
    // cut to 20 characters because of the last one.
    for (const std::string& sheet :
         {std::string("[{"), std::string(R"([{"KEY":1}])"), R"([{"EN":"x","KEY":")" + std::string(1'000'000, 'k') + R"("}])"})
        EXPECT_ANY_THROW(Localization::ParseDeltaFromJson(sheet, false)) << sheet.substr(0, 20);
}

TEST(Localization, ADownloadedSheetBeyondItsBoundsOrWithMarkupOfItsOwnIsRefusedWhole)
{
    AddTexts(R"([{"KEY":"store.buy","EN":"<b>Buy</b> &store.coins&<br><sprite=\"ItemType\" name=\"Money\">"},
                 {"KEY":"store.coins","EN":"#COIN_ICON# coins"}])");
    // Recorded as the reference: after each refused sheet the same lookup must still give this
    // text.
    const std::string bought = LocalizationHelper::LocalizeString("&store.buy&");
    EXPECT_EQ(bought, R"(<b>Buy</b> #COIN_ICON# coins<br><sprite="ItemType" name="Money">)");

    std::string manyRows = "[";
    // The loop includes the limit itself, so the sheet has one row too many, 10001. Doubled braces
    // are how fmt writes a single one.
    for (size_t row = 0; row <= Localization::MaxSheetRows; ++row)
        manyRows += (row ? "," : "") + fmt::format(R"({{"KEY":"k{}","EN":"x"}})", row);
    // Every sheet is valid JSON, so the refusal comes from the rule its message names. The one
    // with spaces is an empty array two bytes over the size limit. In the pong text an escaped
    // ampersand comes before the real reference, so the search for circles must skip escapes to
    // pair the rest correctly.
    const std::pair<std::string, const char*> cases[] = {
        {manyRows + "]", "rows, more than the 10000"},
        {"[" + std::string(Localization::MaxSheetBytes, ' ') + "]", "bytes, more than the 4194304"},
        {R"([{"KEY":"store.buy","DE":")" + std::string(Localization::MaxTextBytes + 1, 'W') + R"("}])",
         "\"store.buy\" in DE has 1025 bytes"},
        {R"([{"KEY":"store.buy","EN":"<size=900%>BUY</size>"}])", "the tag <size=900%>"},
        {R"([{"KEY":"store.buy","EN":"<color=red>Buy</color>"}])", "the tag <color=red>"},
        {R"([{"KEY":"store.buy","EN":"<sprite name=\"Rank\">"}])", "the tag <sprite name=\"rank\">"},
        {R"([{"KEY":"ping","EN":"&pong&"},{"KEY":"pong","EN":"\\& &ping&"}])", "\"ping\", \"pong\" and \"ping\" name each other"},
        {R"([{"KEY":"store.buy","EN":"&store.buy&"}])", "\"store.buy\" and \"store.buy\" name each other"},
        {R"([{"KEY":"store.buy","EN":"Buy &store.nothing&"}])", "names \"store.nothing\", which has no text"},
    };
    for (const auto& [sheet, error] : cases)
    {
        try
        {
            AddTexts(sheet);
            // Reached when the sheet is accepted; without it the case would pass with no exception
            // at all.
            ADD_FAILURE() << "Taken: " << sheet.substr(0, 60);
        }
        catch (const std::exception& refusal)
        {
            EXPECT_THAT(refusal.what(), testing::HasSubstr(error));
        }
        EXPECT_EQ(LocalizationHelper::LocalizeString("&store.buy&"), bought) << sheet.substr(0, 60);
        // No sheet with this key was accepted, so the lookup gives back the key. Any other text
        // would mean that part of a refused sheet was merged.
        EXPECT_EQ(Localization::Instance().GetLangText("ping"), "ping");
    }
}

TEST(Localization, StoredTranslationsThatASheetCouldNotHoldAreDropped)
{
    const TemporaryFolder data;
    DataFolder::Set(data.Path());
    const auto english = MakeRef<Language>("EN", "EN", LanguageCode::EN);
    english->SetText("time.Days", "<size=900%>DAYS</size>");
    // Put straight into the container, because the parser would refuse this tag and nothing would
    // reach the disk.
    Localization::DeltaLanguagesContainer()->Data = MakeRef<LanguageMap>(LanguageMap{{LanguageCode::EN, english}});
    Localization::DeltaLanguagesContainer()->Save();

    ResetGlobals();
    DataFolder::Set(data.Path());
    // Must exist before the lookup below, which is when the stored texts are read and the warning
    // is raised.
    const Testing::ExpectedErrors errors;
    EXPECT_EQ(LocalizationHelper::LocalizeString(TimeKeyBuilder::DaysKey, LanguageCode::EN), "d");
    EXPECT_TRUE(errors.Contains("The stored translations are dropped: The text of \"time.Days\" in EN has the tag <size=900%>"))
        << testing::PrintToString(errors.Warnings) << testing::PrintToString(errors.Errors);
    // The file goes too, so the next start does not meet the same texts again.
    EXPECT_FALSE(std::filesystem::exists(Localization::DeltaLanguagesContainer()->FullPath));
}

TEST(Localization, EveryBuiltInKeyHasOneSetOfTexts)
{
    EXPECT_EQ(Localization::Instance().GetAvailableLangs().size(), EnumValues<LanguageCode>().size());
    std::map<std::string, std::string> fileOfKey;
    for (const std::string& file : Resources::ListFiles("texts", ".json"))
    {
        const Json texts = Json::ParseContent(Resources::ReadFile(file).value(), file);
        // emplace does not overwrite, so on a repeated key the map still names the first file,
        // which the message prints beside the second.
        for (const auto& [key, translations] : texts.Members())
            EXPECT_TRUE(fileOfKey.emplace(key, file).second) << key << " is in " << file << " and " << fileOfKey[key];
    }
    // With no files found the loop would check nothing and pass, so an empty map is a failure.
    EXPECT_FALSE(fileOfKey.empty());
}

TEST(KeyBuilders, AppendTheStateInTheOrderThatTheTranslationsUse)
{
    EXPECT_EQ(GarageKeyBuilder::BuildStartButtonKey(CommandData::Ok()), "&prefabs.garage.garageView.start_button_Ok&");
    EXPECT_EQ(GarageKeyBuilder::BuildStartButtonKey(MakeRef<ItemQuantityCommandData>(ItemType::Money, 1, 5)),
              "&prefabs.garage.garageView.start_button_NotEnoughItems_Money&");
    // The suitcase type is passed second but stands first in the key.
    EXPECT_EQ(SuitcaseKeyBuilder::BuildSuitcaseTitleKey(AwardType::DailyAward, SuitcaseType::Store),
              "&prefabs.suitcases.suitcaseView.title_Store_DailyAward&");
}

TEST(TextFormatter, Durations)
{
    // The two largest units are shown and the rest is cut, not rounded: 93784 is 1 day, 2 hours, 3
    // minutes and 4 seconds, and gives "1d 2h". Infinity has no units, so it needs its own text.
    const std::pair<float, const char*> cases[] = {{93784.0f, "1d 2h"}, {3600.0f, "1h 0m"}, {60.0f, "1m 0s"},
                                                   {59.4f, "59s"},      {0.0f, "0s"},       {-INFINITY, "-Infinity"}};
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(TextFormatter::FormatTimeHhMmSs(seconds), expected);
    // The short form leaves out units that are zero, where the form above writes "1h 0m".
    EXPECT_EQ(TextFormatter::FormatShortTime(3600.0f), "1h");
    EXPECT_EQ(TextFormatter::FormatTimeMmSs(125.9f), "2:05");

    // Timers read in the language's own unit symbols.
    Localization::Instance().SetLanguage(LanguageCode::RU);
    EXPECT_EQ(TextFormatter::FormatTimeHhMmSs(28'740.0f), "7ч 59м");
    EXPECT_EQ(TextFormatter::FormatTimeHhMmSs(1.0f), "1с");
    Localization::Instance().SetLanguage(LanguageCode::DE);
    EXPECT_EQ(TextFormatter::FormatTimeHhMmSs(172'800.0f), "2T 0h");
}
}
}
