/*
 * Stores one language's texts in a trie, which serves exact, prefix and random lookups alike.
 * Texts come in through SetText, also when the reflected property "_localization" is filled, so
 * the limit on key length holds for loaded data too.
 */
#include "economy/settings/texts/Language.h"

#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
namespace
{
/// The trie is as deep as its longest key, and keys can come from a download.
constexpr size_t MaxKeyBytes = 1000;
}

AUTORYN_DESCRIBE(Language)
{
    type.FullName("Autoryn.LocalizationSystem.Language")
        .Field("Name", &Language::Name)
        .Field("Country", &Language::Country)
        .Field("Code", &Language::Code)
        .Property("_localization", &Language::AllTexts, &Language::ReplaceTexts);
}

Language::Language(std::string name, std::string country, LanguageCode code)
    : Name(std::move(name)), Country(std::move(country)), Code(code)
{
}

const std::string* Language::FindText(std::string_view key) const
{
    return _localization.TryGetValue(key);
}

std::string Language::GetText(std::string_view key, std::string_view defaultValue) const
{
    const std::string* text = FindText(key);
    return text ? *text : std::string(defaultValue);
}

std::optional<std::string> Language::GetRandomText(std::string_view key) const
{
    // The added "_" keeps out the key itself and longer words: "TIP" can give the text of "TIP_1"
    // but not that of "TIPS".
    return _localization.TryGetRandomValueWithPrefix(std::string(key) + "_");
}

int Language::GetStartWithKeyCount(std::string_view prefix) const
{
    // The prefix query counts a key equal to the prefix, so that one is taken off: with "A", "A_1"
    // and "A_2" stored, "A" gives 3 - 1 = 2.
    return static_cast<int>(_localization.GetByPrefix(prefix).size()) - (FindText(prefix) ? 1 : 0);
}

std::vector<std::string> Language::GetKeys() const
{
    std::vector<std::string> keys;
    for (auto& entry : _localization.Entries())
        keys.push_back(std::move(entry.Key));
    return keys;
}

void Language::SetText(std::string_view key, std::string text)
{
    if (key.size() > MaxKeyBytes)
        Fail("A text key of {} bytes is too long", key.size());
    _localization.Set(key, std::move(text));
}

void Language::ClearLocalization()
{
    _localization.Clear();
}

Language::Texts Language::AllTexts() const
{
    Texts texts;
    for (auto& [key, text] : _localization.Entries())
        texts.emplace(std::move(key), std::move(text));
    return texts;
}

void Language::ReplaceTexts(const Texts& texts)
{
    // Without this, keys missing from the new map would keep their old texts.
    ClearLocalization();
    for (const auto& [key, text] : texts)
        SetText(key, text);
}
}
