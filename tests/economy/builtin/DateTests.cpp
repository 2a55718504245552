#include "economy/config/ConfigManager.h"
#include "economy/settings/texts/Localization.h"

#include <gtest/gtest.h>

namespace Autoryn::Economy
{
// A cached download older than the game's own copy gives way to it, which needs the copy to carry the date of its content
// rather than the earliest date.
TEST(BuiltInDates, EveryBuiltInDocumentCarriesTheDateOfItsContent)
{
    const DateTime longBefore(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    const std::pair<const char*, DateTime> dates[] = {
        {"configuration", ConfigManager::ConfigDefaultContainer()->GetModifyDate()},
        {"primary configuration", ConfigManager::PrimaryDefaultConfigContainer()->GetModifyDate()},
        {"texts", Localization::LanguagesDefaultContainer()->GetModifyDate()},
        {"translation delta", Localization::DeltaLanguagesDefaultContainer()->GetModifyDate()},
    };
    for (const auto& [document, date] : dates)
    {
        EXPECT_GT(date, longBefore) << document;
        EXPECT_EQ(date.Kind(), DateTimeKind::Utc) << document;
    }
}
}
