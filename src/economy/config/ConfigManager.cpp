/*
 * Keeps two configuration documents, the main and the small primary one, each as a built-in copy
 * backed by a content folder and a stored copy backed by a file. GetConfigLink reads the primary
 * document to pick the download address for the main one: it finds the family of the running
 * document, then a row pinned to this device, then the bucket that the family's formula gives.
 * DiscardStoredConfig undoes a download that could not be applied.
 */
#include "economy/config/ConfigManager.h"

#include "economy/config/BuiltInConfig.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/core/persistence/KeysHolder.h"
#include "economy/settings/ProjectSettings.h"
#include "platform/base/Global.h"
#include "platform/base/Math.h"
#include "platform/base/Strings.h"
#include "platform/io/DeviceInfo.h"

namespace Autoryn::Economy
{
namespace
{
// The row with this id declares a family. Its link cell holds the formula for the bucket, not an
// address.
constexpr int FamilyRowId = -1;

class BuiltInConfigContainer final : public ResourceDataContainer<Config>
{
public:
    BuiltInConfigContainer(std::string key, std::string folder)
        : ResourceDataContainer(std::move(key)), _folder(std::move(folder))
    {
    }

    Ref<Config> Load() const override { return DeserializeDocument<Config>(ReadBuiltInConfig(_folder)); }

private:
    std::string _folder;
};

// BuiltIn must stay declared before Stored: members are initialized in order of declaration, and
// Stored is constructed with BuiltIn as its second argument.
struct Sources
{
    Sources(const char* key, const char* folder)
        : BuiltIn(MakeRef<BuiltInConfigContainer>(key, folder)), Stored(MakeRef<JsonFileDataContainer<Config>>(key, BuiltIn))
    {
    }

    Ref<ResourceDataContainer<Config>> BuiltIn;
    Ref<JsonFileDataContainer<Config>> Stored;
};

struct Documents
{
    Sources Main{KeysHolder::CONFIG_KEY, "config"};
    Sources Primary{KeysHolder::PRIMARY_CONFIG_KEY, "config/primary"};
};

Global<Documents> documents;

/// Servers compute buckets from this, so it must not change. It runs over UTF-16 units.
std::int32_t HashDeviceId(std::string_view deviceId)
{
    std::uint32_t hash = 0;
    for (const char32_t code : Utf8::Decode(deviceId))
    {
        // A code point above 0xFFFF counts as its two surrogates. U+1F600 splits into 0xD83D and
        // 0xDE00, so alone it hashes to 31 * 55357 + 56832 = 1772899. Plain characters take one
        // step each: "ab" gives 31 * 97 + 98 = 3105.
        if (code > 0xFFFF)
            hash = 31 * (31 * hash + 0xD800 + ((code - 0x10000) >> 10)) + 0xDC00 + (code & 0x3FF);
        else
            hash = 31 * hash + code;
    }
    // The sum wraps modulo 2^32 in unsigned arithmetic, where overflow is defined, and only the
    // end result is read as signed. It may therefore be negative.
    return static_cast<std::int32_t>(hash);
}

// Gives nothing when no family, pinned row or bucket row fits, and the caller then takes the
// default link. Of several fitting rows the first counts.
std::optional<std::string> ChooseLink(const Config& primary)
{
    const std::string family = ConfigManager::GetCurrentConfigName(primary);
    if (family.empty())
        return std::nullopt;

    const auto findLink = [&](auto hasId) -> std::optional<std::string> {
        for (const ConfigurationInfo& row : primary.Configurations())
            if (EqualsIgnoreCase(row.ConfigName(), family) && hasId(row.config_id))
                return row.ConfigLink();
        return std::nullopt;
    };
    // Only a numeric id names a bucket. A device's id is no number, and reading it as 0 would hand the document pinned to
    // that one device to every device of bucket 0.
    const auto findNumbered = [&](int number) {
        return findLink([number](const std::string& id) { return TryParseInt(id) == number; });
    };

    const std::string& deviceId = DeviceInfo::Current().UniqueId;
    // Looked up before the formula is evaluated, so a pinned device gets its address whatever its
    // bucket would be.
    if (const auto pinned = findLink([&](const std::string& id) { return EqualsIgnoreCase(id, deviceId); }))
        return pinned;

    ParserContext context;
    context.AddConstant(ConfigManager::DeviceIdHashCodeKey, HashDeviceId(deviceId));
    // Here the link cell of the family row is evaluated, with the device's hash as the constant.
    // Should the row not be found, value() throws, and GetConfigLink catches that.
    const int bucket = ExpressionParser::EvaluateInt(findNumbered(FamilyRowId).value(), &context);
    KestrovLogger::LogFormat("My configId {}", bucket);
    // A negative bucket means the default link. The check also keeps a result of -1 from matching
    // the family row, whose formula would then be returned as an address.
    return bucket >= 0 ? findNumbered(bucket) : std::nullopt;
}
}

const Ref<ResourceDataContainer<Config>>& ConfigManager::ConfigDefaultContainer()
{
    return documents->Main.BuiltIn;
}

const Ref<ResourceDataContainer<Config>>& ConfigManager::PrimaryDefaultConfigContainer()
{
    return documents->Primary.BuiltIn;
}

const Ref<JsonFileDataContainer<Config>>& ConfigManager::ConfigContainer()
{
    return documents->Main.Stored;
}

const Ref<JsonFileDataContainer<Config>>& ConfigManager::PrimaryConfigContainer()
{
    return documents->Primary.Stored;
}

std::string ConfigManager::DEFAULT_CONFIG_LINK()
{
    return ProjectSettings::Instance().DISTRIBUTION_CONFIG_LINK;
}

std::string ConfigManager::DEFAULT_PRIMARY_CONFIG_LINK()
{
    return ProjectSettings::Instance().DISTRIBUTION_PRIMARY_CONFIG_LINK;
}

std::string ConfigManager::DELTA_TRANSLATION_LINK()
{
    return ProjectSettings::Instance().DISTRIBUTION_DELTA_TRANSLATION_LINK;
}

std::string ConfigManager::GetCurrentConfigName(const Config& primaryConfig)
{
    const Ref<Config> applied = ConfigHelper::LastSuccessConfig();
    // Before any document is applied, or after a failed one, the stored document stands in for the
    // running one.
    const std::string running = (applied ? applied : ConfigContainer()->GetData())->GetConfigInfo().ConfigName();
    // The running name is tried against all rows before the default one. If the running family is
    // "x" and only "default" has a row with id -1, the result is "default".
    for (const std::string& name : {running, std::string(DefaultConfigName)})
        for (const ConfigurationInfo& row : primaryConfig.Configurations())
            if (row.ConfigName() == name && row.ConfigId() == FamilyRowId)
                return name;
    return {};
}

std::string ConfigManager::GetConfigLink()
{
    // A table missing from the primary document, a faulty formula or a failed load all end in the
    // same fallback, so a bad primary document cannot block the main download.
    try
    {
        if (const Ref<Config> primary = PrimaryConfigContainer()->GetData())
            return ChooseLink(*primary).value_or(DEFAULT_CONFIG_LINK());
    }
    catch (const std::exception& error)
    {
        KestrovLogger::WarnFormat("The primary configuration is of no use: {}", error.what());
    }
    return DEFAULT_CONFIG_LINK();
}

Ref<Config> ConfigManager::LoadConfigFromJson(std::string_view json)
{
    const Ref<Config> config = DeserializeDocument<Config>(Json::Parse(json, KeysHolder::CONFIG_KEY));
    if (!config)
        Fail("The text is not a configuration");
    // Set after parsing, so it replaces any date that the text itself carries.
    config->LoadingDate = DateTime::UtcNow();
    return config;
}

bool ConfigManager::DiscardStoredConfig(const Ref<Config>& lastGood)
{
    JsonFileDataContainer<Config>& stored = *ConfigContainer();
    // Asked first, because Clear and Save below may change whether the file exists.
    const bool wasStored = std::filesystem::exists(stored.FullPath);
    stored.Clear();
    const Ref<Config> builtIn = ConfigDefaultContainer()->GetData();
    stored.Data = lastGood ? lastGood : builtIn;
    // Only a last good document is written back. The built-in one is held in memory alone, since
    // it can be read from the content at any time.
    if (stored.Data != builtIn)
        Guarded([&] { stored.Save(); });
    return wasStored;
}
}
