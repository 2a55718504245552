#pragma once

#include "platform/base/Enum.h"

namespace Autoryn::Economy
{
/// The names are also the columns of the translation sheet.
AUTORYN_ENUM(LanguageCode, EN, RU, FR, IT, DE, ES, PT);
}
