#pragma once

#include "platform/base/Reflection.h"

namespace Autoryn
{
/// An S3-compatible store for cloud saves.
struct CloudStoreSettings
{
    AUTORYN_REFLECTED(CloudStoreSettings);

    bool IsSet() const { return !Endpoint.empty(); }
    /// Without TLS, anyone on the way can read a request and change its body, which the signature does not cover.
    bool IsPlainHttp() const;

    std::string Endpoint; // Scheme and host
    std::string Region = "us-east-1";
    std::string AccessKeyId;
    std::string SecretAccessKey;
};

/// The addresses and keys of outside services, from "services.json" in the data folder. None is built in, and a service
/// without its setting is never contacted.
struct ServiceSettings
{
    AUTORYN_REFLECTED(ServiceSettings);

    /// Read on first use. A faulty file is logged and counts as empty.
    static ServiceSettings& Current();
    /// Reads the file now. A faulty one counts as empty from then on, and the error is thrown.
    static void Load();
    /// What was wrong with the file when it was last read; empty when it was read or absent. It never quotes the file.
    static const std::string& Fault();

    std::string ConfigUrl;
    std::string PrimaryConfigUrl;
    std::string TranslationsUrl;
    std::string TestConfigUrl; // For the developer's page of the settings

    std::string UserId; // Whom signing in gives
    std::string UserName;
    CloudStoreSettings CloudStore;
};
}
