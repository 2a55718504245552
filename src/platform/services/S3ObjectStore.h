#pragma once

#include "platform/io/Http.h"
#include "platform/services/ObjectStore.h"
#include "platform/services/ServiceSettings.h"

namespace Autoryn
{
/// A client of an S3-compatible store, with path-style addresses and Signature Version 4.
/// It grants nobody access to what it uploads, and its errors never hold the keys.
class S3ObjectStore final : public IObjectStore
{
public:
    explicit S3ObjectStore(CloudStoreSettings settings) : _settings(std::move(settings)) {}

    Stream<std::optional<StoredObject>> Get(std::string bucket, std::string key) override;
    Stream<int> Put(std::string bucket, std::string key, StoredObject object) override;
    Stream<std::vector<std::string>> ListKeys(std::string bucket, std::string prefix) override;

private:
    /// `target` is the encoded path and query.
    HttpRequest MakeRequest(std::string method, const std::string& target) const;
    void ListFrom(const std::string& bucket, const std::string& prefix, std::vector<std::string> keys,
                  const Stream<std::vector<std::string>>::SinkRef& sink) const;

    CloudStoreSettings _settings;
};
}
