#pragma once

#include "economy/config/Config.h"
#include "economy/core/persistence/DataContainers.h"

namespace Autoryn::Economy
{
/// Holds the local copies of the configuration, and chooses the address from which this device downloads it.
///
/// A small primary document lists families of configurations. A family's formula puts each device into a bucket by the hash
/// of its id, and each bucket, or a single pinned device, has its own address.
class ConfigManager
{
public:
    static constexpr const char* DefaultConfigName = "default";
    static constexpr const char* DeviceIdHashCodeKey = "h";

    /// The built-in documents: a file for each table, in the content folders config/ and config/primary/.
    static const Ref<ResourceDataContainer<Config>>& ConfigDefaultContainer();
    static const Ref<ResourceDataContainer<Config>>& PrimaryDefaultConfigContainer();
    /// The documents downloaded last, or else the built-in ones.
    static const Ref<JsonFileDataContainer<Config>>& ConfigContainer();
    static const Ref<JsonFileDataContainer<Config>>& PrimaryConfigContainer();

    // Empty when no server is set.
    static std::string DEFAULT_CONFIG_LINK();
    static std::string DEFAULT_PRIMARY_CONFIG_LINK();
    static std::string DELTA_TRANSLATION_LINK();

    /// The family of the running document while the primary one declares it, else the default family, else empty.
    static std::string GetCurrentConfigName(const Config& primaryConfig);
    /// Never fails: it falls back to the default link.
    static std::string GetConfigLink();

    /// Throws when the text is no document.
    static Ref<Config> LoadConfigFromJson(std::string_view json);

    /// Drops a downloaded document that cannot be applied, so that it does not block the next load. The last good document
    /// takes its place, or else the built-in one. False when no downloaded document was stored.
    static bool DiscardStoredConfig(const Ref<Config>& lastGood = nullptr);
};
}
