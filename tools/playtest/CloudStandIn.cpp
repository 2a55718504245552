/*
 * Keeps one key and one object in memory and answers each call at once from them, whatever the
 * bucket; a new upload replaces the last one.
 */
#include "../tools/playtest/CloudStandIn.h"

namespace Autoryn::Playtest
{
Stream<std::optional<StoredObject>> CloudStandIn::Get(std::string, std::string key)
{
    return Stream<std::optional<StoredObject>>::Just(key == _key ? _copy : std::nullopt);
}

Stream<int> CloudStandIn::Put(std::string, std::string key, StoredObject object)
{
    if (!_isHeld)
    {
        _key = std::move(key);
        _copy = std::move(object);
    }
    // A dropped upload reports 200 too, so the caller can't tell it apart.
    return Stream<int>::Just(200);
}

Stream<std::vector<std::string>> CloudStandIn::ListKeys(std::string, std::string prefix)
{
    std::vector<std::string> keys;
    if (_copy && _key.starts_with(prefix))
        keys.push_back(_key);
    return Stream<std::vector<std::string>>::Just(std::move(keys));
}
}
