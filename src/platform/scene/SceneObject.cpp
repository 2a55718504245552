/*
 * Implements the tree of objects: creation, activity, search and notices to components. An
 * object's `_activeInHierarchy` is derived from its own flags and its parent's state;
 * `RefreshActivity` recomputes it down the subtree and then lets the affected components catch up.
 * Objects that are templates, being built or dying stay inactive and get no notices. Destruction
 * is only requested here, and `Scene` carries it out. The hierarchy version is one counter shared
 * by all objects, raised when the tree or its components change.
 */
#include "platform/scene/SceneObject.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Scene.h"

namespace Autoryn
{
namespace
{
Global<std::uint64_t> hierarchyVersion;
}

AUTORYN_DESCRIBE(SceneObject)
{
    type.Property("Active", &SceneObject::IsActiveSelf, &SceneObject::SetActive).Method("Destroy", &SceneObject::Destroy);
}

ParentLink::ParentLink(const SceneObject& object) : _transform(&object.GetTransform()) {}

ParentLink::ParentLink(const Component& component) : _transform(&component.GetTransform()) {}

Handle<SceneObject> SceneObject::Create(std::string name, ParentLink parent, bool active)
{
    SceneObject& object = Scene::Instance().Add(std::move(name), parent.Get());
    // Must come before the refresh: an object created inactive then never turns active on the way.
    object._activeSelf = active;
    object.RefreshActivity();
    if (parent.Get())
        parent.Get()->GetObject().Notify(&Component::OnChildrenChanged);
    return &object;
}

Handle<SceneObject> SceneObject::CreateTemplate(std::string name)
{
    SceneObject& object = Scene::Instance().Add(std::move(name), nullptr);
    // Activity needs no refresh, as the object starts out inactive and the flag keeps it so.
    // Children added later take the flag over in `Scene::Add`.
    object._template = true;
    return &object;
}

SceneObject::SceneObject() = default;

SceneObject::~SceneObject()
{
    // A component that somebody still holds must not point here.
    for (const Ref<Component>& component : _components)
    {
        component->_sceneObject = nullptr;
        component->_live = false;
    }
    if (_transform)
    {
        // The transform may outlive the object like any other component, so it must not keep
        // pointers to relatives.
        _transform->_parent = nullptr;
        _transform->_children.clear();
    }
}

std::string SceneObject::Path() const
{
    const Transform* parent = _transform->_parent;
    return parent ? parent->GetObject().Path() + "/" + _name : _name;
}

void SceneObject::SetLayer(int layer)
{
    if (layer < 0 || layer >= LayerTable::Count)
        Fail("{} cannot be put on layer {}", Path(), layer);
    if (std::exchange(_layer, layer) != layer)
        Notify(&Component::OnLayerChanged);
}

void SceneObject::SetLayerRecursively(int layer)
{
    SetLayer(layer);
    // The child count is read again on each turn because `OnLayerChanged` may change the children.
    // A bad layer is refused at the first object, before anything has changed.
    for (int i = 0; i < _transform->ChildCount(); ++i)
        _transform->Child(i).GetObject().SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active)
{
    if (std::exchange(_activeSelf, active) != active)
        RefreshActivity();
}

void SceneObject::KeepAcrossScenes()
{
    // The mark goes on the root because `Scene::Unload` looks only at the roots' flags.
    _transform->Root().GetObject()._keptAcrossScenes = true;
}

void SceneObject::Destroy()
{
    if (!std::exchange(_doomed, true))
        Scene::Instance()._doomedObjects.emplace_back(this);
}

void SceneObject::DestroyAfter(float scaledSeconds)
{
    // Called at time 10 with 2.5, the object is doomed by the first `RunDestruction` at 12.5 or
    // later. The entry holds a handle, so an object that goes earlier is simply dropped from the
    // list.
    Scene::Instance()._timedDestructions.push_back({FrameTime::Now() + scaledSeconds, this});
}

void SceneObject::DestroyNow()
{
    Scene::Instance().Destroy(*this);
}

Handle<SceneObject> SceneObject::Find(std::string_view path) const
{
    const Transform* current = _transform;
    while (current && !path.empty())
    {
        // "Body/Wheel" gives "Body" and removes 5 characters with the slash; then "Wheel" is
        // taken, and the minimum stops the removal at the 5 that are left. An empty path finds the
        // object itself, and ".." above a root finds nothing.
        const std::string_view name = path.substr(0, path.find('/'));
        path.remove_prefix(std::min(name.size() + 1, path.size()));
        if (name == "..")
            current = current->_parent;
        else if (name != ".")
        {
            const auto& children = current->_children;
            const auto found = std::ranges::find_if(children, [&](Transform* child) { return child->GetObject()._name == name; });
            current = found == children.end() ? nullptr : *found;
        }
    }
    return current ? &current->GetObject() : nullptr;
}

void SceneObject::Attach(const Ref<Component>& component)
{
    if (component->_sceneObject)
        Fail("{} is already on {}", ClassName(*component), component->_sceneObject->Path());
    if (_dead)
        Fail("{} cannot be added to the destroyed object {}", ClassName(*component), _name);
    component->_sceneObject = this;
    _components.push_back(component);
    if (!_building)
        HierarchyChanged();
    // On an inactive object the component's lifecycle waits until `RefreshActivity` finds the
    // object active.
    if (_activeInHierarchy)
        component->RefreshLifecycle();
}

std::uint64_t SceneObject::HierarchyVersion()
{
    return *hierarchyVersion;
}

void SceneObject::HierarchyChanged()
{
    ++*hierarchyVersion;
}

Handle<Component> SceneObject::GetComponent(const TypeInfo& type) const
{
    for (const Ref<Component>& component : _components)
        if (const TypeInfo* own = TypeOf(*component); own && own->DerivesFrom(*type.CppType))
            return component;
    return {};
}

bool SceneObject::Send(std::string_view method)
{
    bool received = false;
    // The copy holds references, so a method may add or destroy components without upsetting the
    // loop. Inactive objects are reached too.
    for (const Ref<Component>& component : std::vector(_components))
    {
        const TypeInfo* type = TypeOf(*component);
        if (const MethodInfo* found = type ? type->FindMethod(method) : nullptr)
        {
            received = true;
            Guarded([&] { found->Invoke(AddressOf(*component)); });
        }
    }
    return received;
}

// An inactive object ends an active-only search downwards, since nothing below it can be active.
// Upwards it is merely passed over and the search goes on with its parent. A visitor that returns
// true stops the whole recursion.
bool SceneObject::Visit(Reach reach, Search search, Visitor visitor, void* result) const
{
    // A template is never active: searches in one go by the objects' own flags.
    const bool skipped = search == Search::ActiveOnly && !(_template ? _activeSelf : _activeInHierarchy);
    if (!skipped)
        for (const Ref<Component>& component : _components)
            if (visitor(*component, result))
                return true;

    if (reach == Reach::Parents && _transform->_parent)
        return _transform->_parent->GetObject().Visit(reach, search, visitor, result);
    if (reach == Reach::Children && !skipped)
        for (const Transform* child : _transform->_children)
            if (child->GetObject().Visit(reach, search, visitor, result))
                return true;
    return false;
}

// The whole subtree changes before the first callback, so that each sees its relatives in their new state.
void SceneObject::RefreshActivity()
{
    const Transform* parent = _transform->_parent;
    std::vector<Component*> affected;
    // A root counts as having an active parent. An object under an inactive parent gets no
    // callbacks from `SetActive(true)`; only its own flag changes.
    SpreadActivity(!parent || parent->GetObject()._activeInHierarchy, affected);
    for (Component* component : affected)
        component->RefreshLifecycle();
}

void SceneObject::SpreadActivity(bool parentActive, std::vector<Component*>& affected)
{
    const bool active = parentActive && _activeSelf && !_template && !_building && !_dying;
    // Descendants depend on this object only through this value, so if it stays the same nothing
    // below needs a visit.
    if (std::exchange(_activeInHierarchy, active) == active)
        return;
    for (const Ref<Component>& component : _components)
        if (component.Get() != _transform || !_transform->_runningRoutines.empty())
            affected.push_back(component.Get());
    for (const Transform* child : _transform->_children)
        child->GetObject().SpreadActivity(active, affected);
}

void SceneObject::Notify(void (Component::*notice)())
{
    if (_template || _building || _dying)
        return;
    // Index 0 is the transform, which gets no notices. The size is read on each turn, so a
    // component that a callback adds is reached as well.
    for (size_t i = 1; i < _components.size(); ++i)
        Guarded([&] { (*_components[i].*notice)(); });
}

void SceneObject::FinishBuilding()
{
    // This only lifts the mark. The objects remain inactive until a `RefreshActivity` follows, and
    // by then the whole subtree must be unmarked, or its marked parts would stay inactive.
    _building = false;
    for (const Transform* child : _transform->_children)
        child->GetObject().FinishBuilding();
}
}
