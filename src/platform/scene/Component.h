#pragma once

#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"

#include <array>
#include <cstdint>

namespace Autoryn
{

/// A behaviour or a piece of data on a scene object. Override the callbacks that it needs; what escapes one is logged.
class Component : public virtual Object
{
public:
    AUTORYN_REFLECTED(Component);

    Component();
    ~Component() override;

    /// Both throw when the component is on no object (in its constructor) or the object has been destroyed.
    SceneObject& GetObject() const;
    Transform& GetTransform() const { return GetObject().GetTransform(); }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// True between `OnEnabled` and `OnDisabled`.
    bool IsActiveAndEnabled() const { return _live; }

    /// Removes only this component, at the end of the frame. `GetObject().Destroy()` destroys the object.
    void DestroyComponent();
    void DestroyComponentNow();

    /// Runs the first step at once. The routine ends when the object is deactivated or the component destroyed, but not
    /// when the component is disabled. On an inactive object nothing starts.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    template <class T>
    Handle<T> GetComponent() const
    {
        return GetObject().template GetComponent<T>();
    }
    template <class T>
    Handle<T> GetComponentInChildren(Search search = Search::ActiveOnly) const
    {
        return GetObject().template GetComponentInChildren<T>(search);
    }
    template <class T>
    Handle<T> GetComponentInParent(Search search = Search::ActiveOnly) const
    {
        return GetObject().template GetComponentInParent<T>(search);
    }
    template <class T>
    std::vector<Handle<T>> GetComponents() const
    {
        return GetObject().template GetComponents<T>();
    }
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(Search search = Search::ActiveOnly) const
    {
        return GetObject().template GetComponentsInChildren<T>(search);
    }
    template <class T>
    std::vector<Handle<T>> GetComponentsInParent(Search search = Search::ActiveOnly) const
    {
        return GetObject().template GetComponentsInParent<T>(search);
    }

protected:
    /// Once, when the object is first active, even if the component is disabled.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    /// Once, before the first per-frame callback.
    virtual void OnStart() {}
    /// Also when an ancestor is deactivated, and before destruction.
    virtual void OnDisabled() {}
    /// Only if `OnCreated` ran.
    virtual void OnDestroyed() {}

    virtual void OnFocusChanged(bool /*focused*/) {}
    virtual void OnPauseChanged(bool /*paused*/) {}
    virtual void OnQuit() {}

    // These three reach every component of an object, also an inactive one, but not of a template or of a copy being built.
    /// This object or an ancestor has a new parent.
    virtual void OnParentChanged() {}
    /// A direct child was added, removed or moved among its siblings.
    virtual void OnChildrenChanged() {}
    virtual void OnLayerChanged() {}

    /// Asks for `OnTransformChanged`.
    void WatchTransform();
    /// Comes at each write to this transform, and once after an ancestor's until the world pose is read again.
    /// Only take note: touch no transform.
    virtual void OnTransformChanged() {}

private:
    friend class FrameLoop;
    friend class ObjectCopier;
    friend class RoutineRunner;
    friend class Scene;
    friend class SceneObject;
    friend class Transform;

    enum Tick : uint8_t
    {
        PhysicsStepTick,
        UpdateTick,
        AfterFrameTick,
        TickCount
    };

    // The defaults take the component off that list for good, so that a frame costs nothing for a callback that is not
    // overridden. They are private so that no override can call them.
    virtual void OnPhysicsStep();
    virtual void OnUpdate();
    virtual void OnAfterFrame();

    void RefreshLifecycle();
    void GoDormant();
    void Finish();
    void DropTick(Tick tick);

    SceneObject* _sceneObject = nullptr;
    std::array<int, TickCount> _tickSlots{-1, -1, -1}; ///< Its place in each of the scene's lists, or -1.
    std::vector<std::weak_ptr<RunningRoutine>> _runningRoutines;
    uint8_t _droppedTicks = 0;
    bool _enabled = true;
    bool _live = false;
    bool _createdCalled = false;
    bool _startCalled = false;
    bool _finishing = false;
    bool _watchesTransform = false;
};

} // namespace Autoryn
