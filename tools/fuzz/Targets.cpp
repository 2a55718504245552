/*
 * Defines what the fuzzer can attack: formulas, saves, configurations, translations and rich text.
 * Each target pairs good samples and telling words with a reader that returns false for a refusal
 * and lets an exception out when a promise is broken. Those promises go beyond not crashing: an
 * accepted save or configuration must leave a player that can play on and be saved, and a text
 * must get a finite layout. All of them work on global game state, which StartGame rebuilds.
 */
#include "economy/config/BuiltInConfig.h"
#include "economy/config/ConfigHelper.h"
#include "economy/config/ConfigManager.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/core/persistence/PersistanceStorage.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemStorage.h"
#include "economy/settings/texts/Language.h"
#include "economy/settings/texts/Localization.h"
#include "economy/settings/texts/TextParameters.h"
#include "fuzz/Target.h"
#include "platform/base/Clock.h"
#include "platform/base/FunctionRef.h"
#include "platform/base/Global.h"
#include "platform/base/Strings.h"
#include "platform/canvas/Theme.h"
#include "platform/canvas/text/TextLayout.h"

#include <cmath>

namespace Autoryn::Fuzz
{
using namespace Economy;

namespace
{
constexpr float Day = 86400.0f;

// Split at spaces, so no entry can contain one. The configuration target uses the same words.
const std::vector<std::string> FormulaWords = Split(
    "( ) ; , . + - * / % == != < >= and or xor if not min max round sqrt pow log tan random random_i true false level money "
    "capacity day vehicle_star_count component_level_engine missions_passed",
    ' ');

/// For readers whose way to refuse an input is to throw.
bool Succeeds(FunctionRef<void()> read)
{
    try
    {
        read();
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

/// Starts the model afresh on the records of a save. It has no player if it refused them.
Ref<MemoryPersistanceStorage> StartGame(const Json& records = {})
{
    // The old player and globals go first. The clock and the seed are set after the reset, so that
    // each start is alike and a replayed input behaves as it did in the run.
    PlayerManager::Destroy();
    ResetGlobals();
    VirtualClock::Install();
    SeedSource::SetSeed(1);

    const auto storage = MakeRef<MemoryPersistanceStorage>();
    // The records must be in the storage before the player manager is asked for its instance,
    // which starts from them.
    storage->SaveRawFsData(records);
    EntityContainer::Instance().SetPersistanceStorage(storage);
    PlayerManager::LoadSettings();
    PlayerManager::Instance();
    // Handed back so that callers can read the records written later. Their reference also keeps
    // the storage alive through the next reset.
    return storage;
}

/// A player with levels, unopened awards, offers and generated missions.
Json LaterSave()
{
    // Experience is added before the level updates that use it, and the day passes before the
    // records are written, so that what it brings is in the save.
    const auto storage = StartGame();
    CurrentPlayer().Inventory()->Add(ItemType::Experience, 20'000);
    for (int level = 0; level < 10; ++level)
        CurrentPlayer().UpdateLevel();
    CurrentPlayer().UpdateTime(true, Day);
    PlayerManager::WriteSaveRecords();
    return storage->Records();
}

/// What the game has taken in, it must be able to run on and save.
void PlayOn()
{
    // Needs a player, so callers check for one first.
    CurrentPlayer().UpdateTime(true, Day);
    CurrentPlayer().UpdateLevel();
    if (!PlayerManager::WriteSaveRecords())
        Fail("The player cannot be saved");
}

// Collects the game's own texts in two languages, with their references resolved, since that is
// the form in which the rich text parser meets them. The localisation must be ready before the
// call.
std::vector<std::string> BuiltInTexts()
{
    std::vector<std::string> texts;
    for (const LanguageCode code : {LanguageCode::EN, LanguageCode::RU})
    {
        const Ref<Language> language = Localization::Instance().GetLanguageByCode(code);
        for (const std::string& key : language->GetKeys())
            texts.push_back(TextParameters::LocalizeString(language->GetText(key)));
    }
    return texts;
}

// The three results are stored before they are combined, so that each way of evaluating is tried
// even if an earlier one took the input. One success is enough to count as taken.
bool ReadFormula(const std::string& input)
{
    const bool isNumber = Succeeds([&] { ExpressionParser::EvaluateLong(input); });
    const bool isFlag = Succeeds([&] { ExpressionParser::EvaluateFlag(input); });
    const bool isCondition = Succeeds([&] { ExpressionParser::ParseCondition(input)->Evaluate(); });
    return isNumber || isFlag || isCondition;
}

// Bad JSON, or records that yield no player, are a refusal. Once there is a player, the promise is
// stricter: it must play on, be saved, and load again from what was saved.
bool ReadSave(const std::string& input)
{
    Json records;
    if (!Succeeds([&] { records = Json::Parse(input); }))
        return false;
    const auto storage = StartGame(records);
    if (!PlayerManager::Instance().GetPlayer())
        return false;

    PlayOn();
    // The local reference keeps these records valid while the globals that also held the storage
    // are reset.
    StartGame(storage->Records());
    if (!PlayerManager::Instance().GetPlayer())
        Fail("The game cannot load what it saved");
    return true;
}

// Starts from the same save for each input, so that one configuration cannot affect the next.
bool ReadConfig(const std::string& input, const Json& save)
{
    StartGame(save);
    Ref<Config> config;
    if (!Succeeds([&] { config = ConfigManager::LoadConfigFromJson(input); }))
        return false;

    // A configuration may be refused here too. The checks below still run then, because a refusal
    // must not harm the player either.
    const bool applied = ConfigHelper::ApplyDownloaded(config);
    if (!PlayerManager::Instance().GetPlayer())
        Fail("The configuration cost the game its player");
    PlayOn();
    return applied;
}

// Only a failed parse is a refusal. After that, an exception from applying, resolving or parsing
// any text is a finding.
bool ReadTranslations(const std::string& input)
{
    Ref<LanguageMap> delta;
    if (!Succeeds([&] { delta = Localization::ParseDeltaFromJson(input, false); }))
        return false;

    Localization::Instance().ApplyDelta(delta);
    for (const auto& [code, language] : *delta)
    {
        // The language is made current before its keys are resolved. Key "a" is looked up as
        // "&a&", and the parameter is itself a reference, so references that arrive through
        // parameters are tried as well.
        Localization::Instance().SetLanguage(code);
        for (const std::string& key : language->GetKeys())
            ParseRichText(TextParameters::LocalizeString("&" + key + "&", {{TextParameters::Text1, "&a&"}}));
    }
    // An input must not depend on those before it.
    for (const auto& [code, language] : *delta)
        Localization::Instance().GetLanguageByCode(code)->ClearLocalization();
    return true;
}

// Accepts every input, since any text has to be shown somehow. It is laid out once for each way of
// handling overflow.
bool ReadRichText(const std::string& input)
{
    const std::vector<TextElement> text = ParseRichText(input);
    for (const TextOverflow overflow : EnumValues<TextOverflow>())
    {
        Font& face = Theme::Current().FontOf("heavy");
        // The box follows from the input's length, so a replay gets the same one: 17 bytes give 3
        // * 50 = 150 by 2 * 30 = 60, with wrapping, as 17 is no multiple of 3. Lengths that divide
        // evenly give a box without width or height.
        const Vector2 box(static_cast<float>(input.size() % 7 * 50), static_cast<float>(input.size() % 5 * 30));
        const TextLayout layout(
            text, {.Face = &face, .BoldFace = &face, .Box = box, .Wrap = input.size() % 3 != 0, .Overflow = overflow});
        // One test covers both dimensions, because a sum with an infinite or undefined part is
        // never finite.
        if (layout.ShownCount > text.size() || !std::isfinite(layout.Size.x + layout.Size.y))
            Fail("The text has no sound layout");
    }
    return true;
}
}

// A game is started once, as formulas can name values of the player such as the level. ReadFormula
// does not start another, so all inputs of a run share it.
Target FormulaTarget()
{
    StartGame();
    return {{"1", "(2 + 3) * 4", "min(1; 2)", "level > 1",
             "if(level > 3 and not(is_payment_user); 1,000.5 * pow(level; 2); max(0; money % 7))",
             "round(log(sqr(level + 1); 2) / abs(0 - 3)) + random_i(1; 5) * random(0)",
             "day_of_week == 0 xor sin(year) <= ceil(0.2)",
             "level >= 2 and (missions_passed > 3 or component_level_engine != 1) or false"},
            FormulaWords,
            ReadFormula};
}

// Gives two samples, a fresh game and an advanced one, so that changes also reach records which a
// new player lacks. The first storage is held here while LaterSave starts its own game.
Target SaveTarget()
{
    const auto storage = StartGame();
    PlayerManager::WriteSaveRecords();
    return {
        {storage->Records().Dump(), LaterSave().Dump()},
        {"$id", "$ref", "$type", "$content", "1", "2", "None", "0001-01-01T00:00:00.0000000Z", "9999-12-31T23:59:59.9999999Z"},
        ReadSave};
}

// The advanced save is made once and kept in the reader, which spares each input the work of
// playing up to it.
Target ConfigTarget()
{
    return {{ReadBuiltInConfig("config").Dump()}, FormulaWords, [save = LaterSave()](const std::string& input) {
                return ReadConfig(input, save);
            }};
}

// The game is started once, and the reader clears its languages after each input instead of
// starting again. In the sample, "a" refers to "b" and "b" to "c", so that chains of references
// are followed from the outset.
Target TranslationTarget()
{
    StartGame();
    return {
        {R"([{"KEY": "a", "EN": "One &b& \\& #NUM1#", "RU": "Один &b&"}, {"KEY": "b", "EN": "<b>#TEXT1#</b> &c&", "DE": "Zwei"},
                 {"KEY": "c", "EN": "Three", "FR": "Trois &c_1&"}, {"KEY": "c_1", "EN": "Four", "PT": "Quatro"}])"},
        {"&", "&a&", "&b&", "&c&", "\\", "#TEXT1#", "#ITEM_TYPE#", "KEY", "EN", "a", "b", "\n", "\xC3", "\\ud800"},
        ReadTranslations};
}

// The game must be started before its texts are collected. The words include whole tags, halves of
// tags and extreme sizes, so that insertions open, close and break markup within ordinary text.
Target RichTextTarget()
{
    StartGame();
    return {BuiltInTexts(),
            {"<",
             ">",
             "</",
             "=",
             "\"",
             " ",
             "\n",
             "-",
             "<b>",
             "</b>",
             "<i>",
             "<br>",
             "<nobr>",
             "</nobr>",
             "<size=",
             "<size=3e38%>",
             "<size=-40>",
             "</size>",
             "<color=#",
             "<color=#ff8000>",
             "</color>",
             "<style=ClightBlue>",
             "</style>",
             "<sprite name=\"",
             "<sprite=\"ItemType\" name=\"Money\">",
             "../",
             "#",
             "\xF0\x9F",
             "\xEF\xBF\xBC"},
            ReadRichText};
}
}
