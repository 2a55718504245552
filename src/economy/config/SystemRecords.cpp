/*
 * Describes the cells of the system row and of the configuration list and converts the ones that
 * aren't plain text. Nothing is cached, so each accessor parses its field again.
 */
#include "economy/config/SystemRecords.h"

#include "economy/config/Cells.h"

namespace Autoryn::Economy
{
using namespace ParseHelper;

// Used when the row names no level logic of its own. The path must match an existing prefab.
constexpr std::string_view BuiltInLevelLogic = "Prefabs/LevelLogic";

AUTORYN_DESCRIBE(ConfigInfo)
{
    // Key and full name are the same here, unlike the one-character keys of GlobalVariables.
    DescribeCells(type, {{"config_name", "config_name", &ConfigInfo::config_name},
                         {"config_version", "config_version", &ConfigInfo::config_version},
                         {"level_logic_link", "level_logic_link", &ConfigInfo::level_logic_link},
                         {"hs_show_conversation", "hs_show_conversation", &ConfigInfo::hs_show_conversation},
                         {"hs_show_faq", "hs_show_faq", &ConfigInfo::hs_show_faq}});
}

int ConfigInfo::ConfigVersion() const
{
    return ParseInt(config_version);
}

std::string ConfigInfo::LevelLogicLink() const
{
    // Returned by value, since the fallback isn't stored in the row.
    return CellOr(level_logic_link, BuiltInLevelLogic);
}

bool ConfigInfo::SupportShowConversationEnabled() const
{
    return ParseBool(hs_show_conversation);
}

bool ConfigInfo::SupportShowFAQEnabled() const
{
    return ParseBool(hs_show_faq);
}

AUTORYN_DESCRIBE(ConfigurationInfo)
{
    DescribeCells(type, {{"config_name", "config_name", &ConfigurationInfo::config_name},
                         {"config_id", "config_id", &ConfigurationInfo::config_id},
                         {"config_link", "config_link", &ConfigurationInfo::config_link}});
}

int ConfigurationInfo::ConfigId() const
{
    return ParseInt(config_id);
}
}
