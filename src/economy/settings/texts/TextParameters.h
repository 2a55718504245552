#pragma once

#include "economy/settings/LanguageCode.h"
#include "platform/base/Format.h"
#include "platform/base/OrderedMap.h"

namespace Autoryn::Economy
{
enum class ItemType : int;

/// Placeholder to value, replaced in this order.
using TextParameterMap = OrderedMap<std::string, FormatValue>;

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

namespace TextParameters
{
inline constexpr char Num1[] = "#NUM1#";
inline constexpr char Num2[] = "#NUM2#";
inline constexpr char Num3[] = "#NUM3#";
inline constexpr char Text1[] = "#TEXT1#";
inline constexpr char Text2[] = "#TEXT2#";
inline constexpr char Text3[] = "#TEXT3#";
inline constexpr char ItemTypeText[] = "#ITEM_TYPE#";

/// The text to show: keys resolved, icons turned into sprite tags, parameters filled in, and the keys in those resolved.
std::string LocalizeString(std::string_view source, const TextParameterMap& parameters = {});

/// Icon placeholder to sprite tag.
const OrderedMap<std::string, std::string>& Presets();
std::string GetSpriteTag(std::string_view spriteName);
char GetItemTypeSymbol(ItemType itemType);
}
}
