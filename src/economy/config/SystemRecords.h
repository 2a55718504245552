#pragma once

#include "economy/core/CoreNames.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
AUTORYN_ENUM(ConfigDataType, Config, Translation);
AUTORYN_ENUM(ConfigWorkSheet, Config, PrimaryConfig, DefaultTranslation, Translation);

/// The row of `system`.
struct ConfigInfo
{
    AUTORYN_REFLECTED(ConfigInfo);

    const std::string& ConfigName() const { return config_name; }
    int ConfigVersion() const;
    std::string LevelLogicLink() const;
    bool SupportShowConversationEnabled() const;
    bool SupportShowFAQEnabled() const;

    std::string config_name;
    std::string config_version;
    std::string level_logic_link;
    std::string hs_show_conversation;
    std::string hs_show_faq;
};

/// A row of `configurations` in the primary document. Its id is a device, a bucket, or -1 for the row that declares
/// the family and holds the bucket formula in place of a link.
struct ConfigurationInfo
{
    AUTORYN_REFLECTED(ConfigurationInfo);

    const std::string& ConfigName() const { return config_name; }
    int ConfigId() const;
    const std::string& ConfigLink() const { return config_link; }

    std::string config_name;
    std::string config_id;
    std::string config_link;
};
}
