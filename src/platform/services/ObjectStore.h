#pragma once

#include "platform/base/Error.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Stream.h"

namespace Autoryn
{
struct StoredObject
{
    std::string Body;
    OrderedMap<std::string, std::string> Metadata; // Names in lower case, without the protocol's prefix
};

/// The store would not let this user do what was asked: its key, its signature or its rights are refused.
class StoreRefusal : public Error
{
public:
    static constexpr char Prefix[] = "The store refused the request";
    using Error::Error;
};

/// Also once the error has crossed threads, where only its text goes along.
inline bool IsRefusal(const std::exception& error)
{
    return dynamic_cast<const StoreRefusal*>(&error) || std::string_view(error.what()).starts_with(StoreRefusal::Prefix);
}

/// Objects by bucket and key. Each stream delivers one value, or an error when the store could not do what was asked.
class IObjectStore : public virtual Object
{
public:
    /// Nothing when there is no such object.
    virtual Stream<std::optional<StoredObject>> Get(std::string bucket, std::string key) = 0;
    /// Delivers the store's success status.
    virtual Stream<int> Put(std::string bucket, std::string key, StoredObject object) = 0;
    virtual Stream<std::vector<std::string>> ListKeys(std::string bucket, std::string prefix) = 0;
};
}
