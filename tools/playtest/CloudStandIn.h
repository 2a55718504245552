#pragma once

#include "platform/services/ObjectStore.h"

namespace Autoryn::Playtest
{
/// Stands in for the cloud store, in memory, for as long as the session lasts: the game's uploads come in, and its reads
/// get the copy. Once held, the copy stays as it is and uploads are dropped, as though another device had written it last.
class CloudStandIn final : public IObjectStore
{
public:
    Stream<std::optional<StoredObject>> Get(std::string bucket, std::string key) override;
    Stream<int> Put(std::string bucket, std::string key, StoredObject object) override;
    Stream<std::vector<std::string>> ListKeys(std::string bucket, std::string prefix) override;

    bool HasCopy() const { return _copy.has_value(); }
    /// The last upload, or the copy held.
    const std::optional<StoredObject>& Copy() const { return _copy; }
    void Hold() { _isHeld = true; }
    /// Keeps this one in place of the last upload, as if another device had written it.
    void Hold(StoredObject copy)
    {
        _copy = std::move(copy);
        Hold();
    }

private:
    std::string _key;
    std::optional<StoredObject> _copy;
    bool _isHeld = false;
};
}
