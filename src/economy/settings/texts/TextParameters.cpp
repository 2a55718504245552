/*
 * Turns source text into display text by scanning it for keys, looking each one up and scanning
 * the found text in the same way. Each LocalizationHelper call makes its own resolver, whose byte
 * count is shared by all nesting levels of that call. A text with parameters is resolved twice,
 * before and after its values are put in.
 */
#include "economy/settings/texts/TextParameters.h"

#include "economy/player/items/ItemType.h"
#include "economy/settings/texts/Language.h"
#include "economy/settings/texts/Localization.h"
#include "platform/base/Strings.h"

namespace Autoryn::Economy
{
namespace
{
class KeyResolver
{
public:
    explicit KeyResolver(Ref<Language> language)
        : _language(std::move(language)), _english(Localization::Instance().GetLanguageByCode(LanguageCode::EN))
    {
    }

    // Each ampersand flips between plain text and key: in "a&K&b" the first opens a key, the
    // second closes it and appends the resolved text of K. A key still open at the end is dropped.
    std::string Resolve(std::string_view source, int deep)
    {
        std::string output;
        std::string key;
        bool isInKey = false;
        const bool resolvesKeys = deep <= MaxDepth;
        for (size_t i = 0; i < source.size(); ++i)
        {
            // Past the depth limit an ampersand reads as a space, even after a backslash, so a key
            // that names itself ends instead of recursing on.
            const auto symbolAt = [&](size_t at) {
                return source[at] == LocalizationHelper::SPECIFIC_SYMBOL && !resolvesKeys ? ' ' : source[at];
            };
            const char symbol = symbolAt(i);
            if (symbol == LocalizationHelper::SKIP_SYMBOL)
            {
                // The escaped character goes to the output even inside a key, and a backslash at
                // the very end vanishes.
                if (++i < source.size())
                    output += symbolAt(i);
            }
            else if (symbol != LocalizationHelper::SPECIFIC_SYMBOL)
                (isInKey ? key : output) += symbol;
            else if (std::exchange(isInKey, !isInKey))
                output += Resolve(LookUp(std::exchange(key, {})), deep + 1);
        }
        return output;
    }

private:
    static constexpr int MaxDepth = 10;
    /// A downloaded text that names itself many times would otherwise multiply at every level.
    static constexpr size_t MaxBytesLookedUp = 20'000;

    std::string LookUp(const std::string& key)
    {
        // Checked before the lookup, so the total may pass the limit by one text; later keys then
        // come out empty.
        if (_bytesLookedUp > MaxBytesLookedUp)
            return {};
        const std::string* own = _language ? _language->FindText(key) : nullptr;
        std::string text = own ? *own : _english ? _english->GetText(key) : key;
        _bytesLookedUp += text.size();
        return text;
    }

    Ref<Language> _language;
    Ref<Language> _english;
    size_t _bytesLookedUp = 0;
};
}

std::string LocalizationHelper::LocalizeString(std::string_view source, int deep)
{
    return KeyResolver(Localization::Instance().GetLanguage()).Resolve(source, deep);
}

std::string LocalizationHelper::LocalizeString(std::string_view source, LanguageCode languageCode, int deep)
{
    return KeyResolver(Localization::Instance().GetLanguageByCode(languageCode)).Resolve(source, deep);
}

std::string LocalizationHelper::LocalizeString(std::string_view source, std::string_view languageName, int deep)
{
    return KeyResolver(Localization::Instance().GetLanguageByName(languageName)).Resolve(source, deep);
}

std::string TextParameters::LocalizeString(std::string_view source, const TextParameters& parameters)
{
    std::string text = LocalizationHelper::LocalizeString(source);
    // Icons go before parameters because the tag for "#ITEM_TYPE_ICON#" has "#ITEM_TYPE#" as its
    // sprite name, which a parameter fills in below. The check relies on every preset's name
    // ending in "_ICON#".
    if (Contains(text, "_ICON#"))
        for (const auto& [placeholder, tag] : Presets())
            text = Replace(text, placeholder, tag);
    if (parameters.empty())
        return text;

    // A value that contains a later parameter's placeholder has that replaced too.
    for (const auto& [placeholder, value] : parameters)
        text = Replace(text, placeholder, value.ToString());
    return LocalizationHelper::LocalizeString(text);
}

const OrderedMap<std::string, std::string>& TextParameters::Presets()
{
    static const OrderedMap<std::string, std::string> presets = {
        {"#RANK_ICON#", GetSpriteTag("Rank")},
        {"#TIMER_ICON#", GetSpriteTag("Timer")},
        {"#ITEM_TYPE_ICON#", GetSpriteTag(ItemTypeText)},
        {"#CARDS_ICON#", GetSpriteTag("Suitcase")},
        {"#DURABILITY_ICON#", GetSpriteTag("HealthPoint")},
        {"#CRYSTAL_ICON#", GetSpriteTag("Crystal")},
        {"#COIN_ICON#", GetSpriteTag("Money")},
        {"#UPGRADE_ICON#", GetSpriteTag("Upgrade")},
        {"#WATCH_AD_ICON#", GetSpriteTag("WatchAD")},
        {"#MISSION_FINISH_ICON#", GetSpriteTag("MissionFinish")},
    };
    return presets;
}

std::string TextParameters::GetSpriteTag(std::string_view spriteName)
{
    return Format("<sprite=\"ItemType\" name=\"{0}\">", spriteName);
}

char TextParameters::GetItemTypeSymbol(ItemType itemType)
{
    return itemType == ItemType::Money ? '$' : ' ';
}
}
