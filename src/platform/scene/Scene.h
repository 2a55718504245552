#pragma once

#include "platform/scene/Transform.h"

#include <memory>

namespace Autoryn
{

class RoutineRunner;

/// Owns every object and calls their components. `SceneLoader` fills it from files.
class Scene
{
public:
    static Scene& Instance();

    Scene();
    ~Scene();

    /// The objects without a parent, oldest first; no templates.
    std::vector<Handle<SceneObject>> Roots() const;
    /// The first active object of that name.
    Handle<SceneObject> FindObject(std::string_view name) const;

    // Both walk the whole scene: keep the result.
    template <class T>
    Handle<T> FindComponent(Search search = Search::ActiveOnly) const
    {
        for (const Handle<SceneObject>& root : Roots())
            if (Handle<T> found = root->GetComponentInChildren<T>(search))
                return found;
        return {};
    }
    template <class T>
    std::vector<Handle<T>> FindComponents(Search search = Search::ActiveOnly) const
    {
        std::vector<Handle<T>> all;
        for (const Handle<SceneObject>& root : Roots())
            for (Handle<T>& found : root->GetComponentsInChildren<T>(search))
                all.push_back(std::move(found));
        return all;
    }

    /// Starts a routine that no component owns; it runs until it ends or is stopped.
    RoutineHandle StartRoutine(Routine routine);

    /// Destroys at once every object that is not kept across scenes.
    void Unload();
    /// Destroys every object at once and stops every routine.
    void Clear();

    /// Live objects and templates.
    size_t ObjectCount() const { return _objects.size(); }

private:
    friend class Component;
    friend class FrameLoop;
    friend class ObjectCopier;
    friend class SceneObject;
    friend class TemplateBuilder;

    struct TickList
    {
        std::vector<Component*> Components; ///< Null where one has left.
        bool HasGaps = false;
    };
    struct TimedDestruction
    {
        double Time;
        Handle<SceneObject> Target;
    };

    SceneObject& Add(std::string name, Transform* parent);
    void Enlist(Component& component);
    void Delist(Component& component, Component::Tick tick);
    void RunStarts();
    void RunTick(Component::Tick tick);
    void Broadcast(FunctionRef<void(Component&)> notice);
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void RunDestruction();

    std::list<Ref<SceneObject>> _objects;
    std::array<TickList, Component::TickCount> _ticks;
    std::vector<Handle<Component>> _awaitingStart;
    std::vector<Handle<SceneObject>> _doomedObjects;
    std::vector<Handle<Component>> _doomedComponents;
    std::vector<TimedDestruction> _timedDestructions;
    std::vector<Ref<Object>> _graveyard; ///< Destroyed this frame; a callback further up the stack may still use them.
    std::unique_ptr<RoutineRunner> _routines;
};

} // namespace Autoryn
