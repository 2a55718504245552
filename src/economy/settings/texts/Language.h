#pragma once

#include "core/containers/TrieDictionary.h"
#include "economy/settings/LanguageCode.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
/// The texts of one language, by key. Keys are matched exactly.
class Language : public virtual Object
{
public:
    AUTORYN_REFLECTED(Language);

    Language() = default;
    Language(std::string name, std::string country, LanguageCode code);

    /// Null when the key is missing.
    const std::string* FindText(std::string_view key) const;
    /// The key itself when it is missing.
    std::string GetText(std::string_view key) const { return GetText(key, key); }
    std::string GetText(std::string_view key, std::string_view defaultValue) const;
    /// One of the texts whose keys are the key, "_" and a suffix; nothing when there are none.
    std::optional<std::string> GetRandomText(std::string_view key) const;
    /// The keys that begin with the prefix and are longer than it.
    int GetStartWithKeyCount(std::string_view prefix) const;
    std::vector<std::string> GetKeys() const;

    void SetText(std::string_view key, std::string text);
    void ClearLocalization();

    std::string Name; // As the settings screen lists it
    std::string Country;
    LanguageCode Code = LanguageCode::EN;

private:
    using Texts = std::map<std::string, std::string>;

    Texts AllTexts() const;
    void ReplaceTexts(const Texts& texts);

    Core::TrieDictionary<std::string> _localization;
};

using LanguageList = std::vector<Ref<Language>>;
using LanguageMap = OrderedMap<LanguageCode, Ref<Language>>;
}
