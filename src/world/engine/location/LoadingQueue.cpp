/*
 * Keeps pending loads and unloads in two maps keyed by place, so the front of each map is its
 * oldest entry and comparing the two fronts gives the oldest overall. Additions pass through
 * Request, which keeps an object out of both maps at once.
 */
#include "world/engine/location/LoadingQueue.h"

#include "world/engine/HelperFunctions.h"

namespace Autoryn::World
{
LoadingQueue::LoadAction LoadingQueue::FirstAction() const
{
    if (IsEmpty())
        return LoadAction::Nothing;
    const bool isUnloadOlder = _toLoad.empty() || (!_toUnload.empty() && _toUnload.begin()->first < _toLoad.begin()->first);
    return isUnloadOlder ? LoadAction::Unload : LoadAction::Load;
}

void LoadingQueue::Add(const Handle<SceneObject>& object, LoadAction action)
{
    if (action == LoadAction::Unload)
        AddForUnload(object);
    else
        AddForLoad(object);
}

bool LoadingQueue::Contains(const Handle<SceneObject>& object) const
{
    return object && _places.contains(HelperFunctions::GetHash(*object));
}

void LoadingQueue::CopyTo(std::span<Handle<SceneObject>> target, size_t startIndex) const
{
    Pending all = _toLoad;
    all.insert(_toUnload.begin(), _toUnload.end());
    for (size_t index = startIndex; index < target.size() && !all.empty(); ++index)
        target[index] = TakeOldest(all);
}

Handle<SceneObject> LoadingQueue::Oldest(const Pending& pending)
{
    return pending.empty() ? nullptr : pending.begin()->second;
}

Handle<SceneObject> LoadingQueue::TakeOldest(Pending& pending)
{
    return pending.empty() ? nullptr : pending.extract(pending.begin()).mapped();
}

bool LoadingQueue::Request(const Handle<SceneObject>& object, Pending& wanted, Pending& opposite)
{
    if (!object)
        return false;
    // The first request fixes the place and later ones reuse it: A gets 0, B gets 1, and A still
    // has 0 after it was taken out. Only Clear frees places, so the map's size is the next unused
    // number.
    const size_t place = _places.try_emplace(HelperFunctions::GetHash(*object), _places.size()).first->second;
    return opposite.erase(place) == 0 && wanted.try_emplace(place, object).second;
}
}
