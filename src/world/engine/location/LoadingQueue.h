#pragma once

#include "platform/scene/SceneObject.h"
#include <map>
#include <span>
#include <unordered_map>

namespace Autoryn::World
{
/// Scene objects that wait to be loaded or unloaded, oldest first. A request cancels a pending opposite one.
/// Objects are told apart by name and position, and one that is queued again gets its first place back.
class LoadingQueue
{
public:
    enum class LoadAction
    {
        Nothing,
        Load,
        Unload
    };

    bool IsEmpty() const { return Count() == 0; }
    int Count() const { return CountForLoad() + CountForUnload(); }
    int CountForLoad() const { return static_cast<int>(_toLoad.size()); }
    int CountForUnload() const { return static_cast<int>(_toUnload.size()); }
    bool HasObjectsForLoad() const { return !_toLoad.empty(); }
    bool HasObjectsForUnload() const { return !_toUnload.empty(); }

    // Where nothing is pending, these give Nothing or none.
    LoadAction FirstAction() const;
    Handle<SceneObject> First() const { return FirstAction() == LoadAction::Unload ? FirstForUnload() : FirstForLoad(); }
    Handle<SceneObject> FirstForLoad() const { return Oldest(_toLoad); }
    Handle<SceneObject> FirstForUnload() const { return Oldest(_toUnload); }
    Handle<SceneObject> RemoveFirst() { return TakeOldest(FirstAction() == LoadAction::Unload ? _toUnload : _toLoad); }
    Handle<SceneObject> RemoveFirstForLoad() { return TakeOldest(_toLoad); }
    Handle<SceneObject> RemoveFirstForUnload() { return TakeOldest(_toUnload); }

    // True when a new action is pending as a result.
    bool AddForLoad(const Handle<SceneObject>& object) { return Request(object, _toLoad, _toUnload); }
    bool AddForUnload(const Handle<SceneObject>& object) { return Request(object, _toUnload, _toLoad); }
    bool Remove(const Handle<SceneObject>& object) { return AddForUnload(object); }
    void Add(const Handle<SceneObject>& object, LoadAction action = LoadAction::Load);

    /// Whether it has been queued at any time since the last `Clear`.
    bool Contains(const Handle<SceneObject>& object) const;
    /// The pending objects in order, as far as there is room.
    void CopyTo(std::span<Handle<SceneObject>> target, size_t startIndex) const;
    void Clear() { *this = LoadingQueue(); }

private:
    using Pending = std::map<size_t, Handle<SceneObject>>; // By place in the queue

    static Handle<SceneObject> Oldest(const Pending& pending);
    static Handle<SceneObject> TakeOldest(Pending& pending);
    bool Request(const Handle<SceneObject>& object, Pending& wanted, Pending& opposite);

    std::unordered_map<int, size_t> _places; // By the object's hash
    Pending _toLoad;
    Pending _toUnload;
};
}
