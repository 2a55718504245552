/*
 * Keeps the scene's objects in one list, calls their components and takes them apart again. A
 * component given to `Enlist` waits in `_awaitingStart` until `RunStarts` starts it, then holds
 * slots in the tick lists that `RunTick` walks. Destruction has two stages: `Destroy` runs the
 * callbacks and moves the remains to `_graveyard`, and `RunDestruction` later lets go of them.
 * Callbacks may add, move or destroy things in the middle of these steps, so the loops work on
 * copies, handles or indices.
 */
#include "platform/scene/Scene.h"

#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/RoutineRunner.h"

namespace Autoryn
{
namespace
{
Global<Scene> scene;
}

Scene& Scene::Instance()
{
    return *scene;
}

Scene::Scene() : _routines(std::make_unique<RoutineRunner>()) {}

// No callbacks run here: other globals may already be gone. `Clear` is the orderly way out.
Scene::~Scene()
{
    for (const Ref<SceneObject>& object : _objects)
    {
        object->_dying = object->_dead = true;
        object->_activeInHierarchy = false;
        for (const Ref<Component>& component : object->_components)
        {
            component->_live = component->_watchesTransform = false;
            component->_finishing = true;
        }
    }
    _routines->StopAll();
    // Links are cut across the whole list first, because the list then frees its objects one by
    // one and none may reach a relative that is already gone.
    for (const Ref<SceneObject>& object : _objects)
    {
        object->_transform->_parent = nullptr;
        object->_transform->_children.clear();
    }
}

// The result is a snapshot of handles, so a caller may destroy or move objects while walking it.
std::vector<Handle<SceneObject>> Scene::Roots() const
{
    std::vector<Handle<SceneObject>> roots;
    for (const Ref<SceneObject>& object : _objects)
        if (!object->_transform->_parent && !object->_template && !object->_building)
            roots.emplace_back(object);
    return roots;
}

Handle<SceneObject> Scene::FindObject(std::string_view name) const
{
    for (const Ref<SceneObject>& object : _objects)
        if (object->_activeInHierarchy && object->_name == name)
            return object;
    return {};
}

RoutineHandle Scene::StartRoutine(Routine routine)
{
    const auto running = _routines->Add(std::move(routine));
    running->Step();
    return RoutineHandle(running);
}

void Scene::Unload()
{
    // The parent is tested again since a callback of an earlier root may have put this one under
    // another object.
    for (const Handle<SceneObject>& root : Roots())
        if (!root->_keptAcrossScenes && !root->_transform->_parent)
            Destroy(*root);
}

void Scene::Clear()
{
    // Callbacks may make objects and move children to the root, so go on until a round finds nothing; but a singleton
    // that is made again by whoever destroys it must not keep us here.
    constexpr int MaxRounds = 4;
    for (int round = 0; round < MaxRounds; ++round)
        for (const Handle<SceneObject>& root : Roots())
            Destroy(*root);
    _routines->StopAll();
    RunDestruction();
}

SceneObject& Scene::Add(std::string name, Transform* parent)
{
    if (parent && parent->GetObject()._dead)
        Fail("{} cannot become a child of the destroyed object {}", name, parent->GetObject().Name());

    SceneObject& object = *_objects.emplace_back(MakeRef<SceneObject>());
    // A list iterator stays valid while other entries come and go, so `Destroy` can erase the
    // object without a search.
    object._sceneEntry = std::prev(_objects.end());
    object._name = std::move(name);
    const Ref<Transform> transform = MakeRef<Transform>();
    object._transform = transform.Get();
    // The transform must be attached before anything else: `SceneObject::Notify` starts at index 1
    // to pass over it.
    object.Attach(transform);
    if (parent)
    {
        transform->Link(parent);
        object._template = parent->GetObject()._template;
        object._building = parent->GetObject()._building;
    }
    return object;
}

void Scene::Enlist(Component& component)
{
    if (!component._startCalled)
    {
        _awaitingStart.emplace_back(&component);
        return;
    }
    // One bit for each tick: with `_droppedTicks` at 2, tick 1 (`OnUpdate`) is left out and ticks
    // 0 and 2 are joined. A slot of 0 or more means the component is already listed.
    for (size_t tick = 0; tick < _ticks.size(); ++tick)
        if (!(component._droppedTicks & (1 << tick)) && component._tickSlots[tick] < 0)
        {
            component._tickSlots[tick] = static_cast<int>(_ticks[tick].Components.size());
            _ticks[tick].Components.push_back(&component);
        }
}

void Scene::Delist(Component& component, Component::Tick tick)
{
    if (const int slot = std::exchange(component._tickSlots[tick], -1); slot >= 0)
    {
        // The slot is emptied, not erased: `RunTick` may be walking this list, and the other
        // components' slot numbers must stay right.
        _ticks[tick].Components[slot] = nullptr;
        _ticks[tick].HasGaps = true;
    }
}

void Scene::RunStarts()
{
    // The size is read anew on each turn, so components that `OnStart` enlists are started in this
    // same pass.
    for (size_t i = 0; i < _awaitingStart.size(); ++i)
    {
        Component* component = _awaitingStart[i].Get();
        // A component that is not live keeps `_startCalled` false and can be queued again; one
        // that is queued twice starts once.
        if (!component || !component->_live || std::exchange(component->_startCalled, true))
            continue;
        Enlist(*component);
        Guarded([&] { component->OnStart(); });
    }
    _awaitingStart.clear();
}

void Scene::RunTick(Component::Tick tick)
{
    auto& components = _ticks[tick].Components;
    if (std::exchange(_ticks[tick].HasGaps, false))
    {
        // From A, null, C the component C moves from slot 2 to slot 1; its `_tickSlots` entry must
        // follow, or `Delist` would empty the wrong place.
        std::erase(components, nullptr);
        for (size_t i = 0; i < components.size(); ++i)
            components[i]->_tickSlots[tick] = static_cast<int>(i);
    }

    constexpr std::array Callbacks{&Component::OnPhysicsStep, &Component::OnUpdate, &Component::OnAfterFrame};
    // The count is fixed beforehand, so a component that joins during the pass is first called in
    // the next one.
    for (size_t i = 0, count = components.size(); i < count; ++i)
        if (Component* component = components[i])
            Guarded([&] { (component->*Callbacks[tick])(); });
}

void Scene::Broadcast(FunctionRef<void(Component&)> notice)
{
    for (const Handle<Component>& component : FindComponents<Component>())
        if (component && component->_createdCalled && !component->_finishing)
            Guarded([&] { notice(*component); });
}

void Scene::Destroy(SceneObject& object)
{
    if (std::exchange(object._dying, true))
        return;
    object._doomed = true;
    object.RefreshActivity();
    for (const Ref<Component>& component : std::vector(object._components))
        component->Finish();

    // Only now are the children settled: a callback may have moved one to safety.
    Transform& transform = *object._transform;
    // Both branches take the child out of the list, `Destroy` through its own `Link(nullptr)`, so
    // the loop moves on. A child that is already dying has a `Destroy` call of its own and is only
    // unlinked.
    while (!transform._children.empty())
    {
        Transform& child = *transform._children.front();
        if (child.GetObject()._dying)
            child.Link(nullptr);
        else
            Destroy(child.GetObject());
    }

    Transform* const parent = transform._parent;
    transform.Link(nullptr);
    object._dead = true;
    // The graveyard takes its reference before the list gives up its own; otherwise the object
    // could be freed while this method still uses it.
    _graveyard.push_back(*object._sceneEntry);
    _objects.erase(object._sceneEntry);
    if (parent)
        parent->GetObject().Notify(&Component::OnChildrenChanged);
}

void Scene::Destroy(Component& component)
{
    SceneObject* const object = component._sceneObject;
    if (!object || component._finishing)
        return;
    if (&component == object->_transform)
        Fail("The transform of {} goes only with its object", object->Path());
    _graveyard.emplace_back(&component);
    component.Finish();
    std::erase(object->_components, &component);
    SceneObject::HierarchyChanged();
}

void Scene::RunDestruction()
{
    // Due targets are only queued here, so their callbacks run in the loop below and not in the
    // middle of the erasure.
    std::erase_if(_timedDestructions, [](const TimedDestruction& timed) {
        const bool due = timed.Time <= FrameTime::Now();
        if (due && timed.Target)
            timed.Target->Destroy();
        return due || !timed.Target;
    });

    // Callbacks and destructors may doom more.
    while (!_doomedComponents.empty() || !_doomedObjects.empty() || !_graveyard.empty())
    {
        for (const Handle<Component>& component : std::exchange(_doomedComponents, {}))
            if (component)
                Guarded([&] { Destroy(*component); });
        for (const Handle<SceneObject>& object : std::exchange(_doomedObjects, {}))
            if (object)
                Destroy(*object);

        // Somebody may still hold a buried component, so its pointer to the object is cleared
        // before `buried` lets go.
        const auto buried = std::exchange(_graveyard, {});
        for (const Ref<Object>& remains : buried)
            if (auto* component = As<Component>(remains.Get()))
                component->_sceneObject = nullptr;
    }
}
}
