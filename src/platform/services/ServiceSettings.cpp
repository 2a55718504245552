/*
 * Loads the service settings from a JSON file and keeps them, with the text of the last fault, in
 * two globals. Load sets both together: good settings with no fault, or empty settings with one.
 * Current calls Load only while there are no settings yet.
 */
#include "platform/services/ServiceSettings.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/base/Strings.h"
#include "platform/io/Files.h"
#include "platform/serial/ObjectReader.h"

namespace Autoryn
{
namespace
{
Global<std::optional<ServiceSettings>> current;
Global<std::string> fault;

ServiceSettings Read(const std::filesystem::path& file)
{
    try
    {
        if (std::filesystem::exists(file))
            return ReadValue<ServiceSettings>(Json::ParseContent(ReadFile(file), file.string()), file.string());
    }
    catch (const std::exception& error)
    {
        // The rest of the message would quote the file, which holds a secret.
        const std::string_view message = error.what();
        // Cuts at whichever marker comes first: "Bad value, found X; last read Y" leaves "Bad
        // value". With neither marker both searches give npos, and the whole message stays.
        Fail("{}", message.substr(0, std::min(message.find("; last read"), message.find(", found"))));
    }
    return {};
}
}

AUTORYN_DESCRIBE(CloudStoreSettings)
{
    type.Field("Endpoint", &CloudStoreSettings::Endpoint)
        .Field("Region", &CloudStoreSettings::Region)
        .Field("AccessKeyId", &CloudStoreSettings::AccessKeyId)
        .Field("SecretAccessKey", &CloudStoreSettings::SecretAccessKey);
}

AUTORYN_DESCRIBE(ServiceSettings)
{
    type.Field("ConfigUrl", &ServiceSettings::ConfigUrl)
        .Field("PrimaryConfigUrl", &ServiceSettings::PrimaryConfigUrl)
        .Field("TranslationsUrl", &ServiceSettings::TranslationsUrl)
        .Field("TestConfigUrl", &ServiceSettings::TestConfigUrl)
        .Field("UserId", &ServiceSettings::UserId)
        .Field("UserName", &ServiceSettings::UserName)
        .Field("CloudStore", &ServiceSettings::CloudStore);
}

bool CloudStoreSettings::IsPlainHttp() const
{
    return ToLower(Endpoint).starts_with("http://");
}

void ServiceSettings::Load()
{
    try
    {
        *current = Read(DataFolder::Path() / "services.json");
        fault->clear();
    }
    catch (const std::exception& error)
    {
        // Read threw before the assignment, so settings from an earlier load would otherwise stay
        // in use.
        current->emplace();
        *fault = error.what();
        throw;
    }
}

const std::string& ServiceSettings::Fault()
{
    return *fault;
}

ServiceSettings& ServiceSettings::Current()
{
    // A failed load also leaves a value, so a faulty file is not read again at each call.
    if (!*current && !Guarded(&Load))
        current->emplace();
    return **current;
}
}
