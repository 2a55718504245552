#pragma once

#include "economy/settings/LanguageCode.h"
#include "platform/base/Format.h"
#include "platform/base/OrderedMap.h"

namespace Autoryn::Economy
{
enum class ItemType : int;

/// Replaces the keys between ampersands by their texts, which may hold keys again. A backslash makes the next character
/// literal. A key that the language lacks takes the English text, or else shows as itself.
namespace LocalizationHelper
{
inline constexpr char SPECIFIC_SYMBOL = '&';
inline constexpr char SKIP_SYMBOL = '\\';

/// In the current language.
std::string LocalizeString(std::string_view source, int deep = 0);
std::string LocalizeString(std::string_view source, LanguageCode languageCode, int deep = 0);
std::string LocalizeString(std::string_view source, std::string_view languageName, int deep = 0);
}

/// The values of a text's placeholders, replaced in the order in which they were added.
class TextParameters : public OrderedMap<std::string, FormatValue>
{
public:
    using OrderedMap::OrderedMap;

    static constexpr char Num1[] = "#NUM1#";
    static constexpr char Num2[] = "#NUM2#";
    static constexpr char Num3[] = "#NUM3#";
    static constexpr char Text1[] = "#TEXT1#";
    static constexpr char Text2[] = "#TEXT2#";
    static constexpr char Text3[] = "#TEXT3#";
    static constexpr char ItemTypeText[] = "#ITEM_TYPE#";

    /// The text to show: keys resolved, icons turned into sprite tags, parameters filled in, and the keys in those resolved.
    static std::string LocalizeString(std::string_view source, const TextParameters& parameters);
    static std::string LocalizeString(std::string_view source) { return LocalizeString(source, {}); }

    /// Icon placeholder to sprite tag.
    static const OrderedMap<std::string, std::string>& Presets();
    static std::string GetSpriteTag(std::string_view spriteName);
    static char GetItemTypeSymbol(ItemType itemType);
};
}
