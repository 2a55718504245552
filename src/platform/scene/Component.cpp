/*
 * Turns three facts, whether the component is enabled, whether its object is active and whether it
 * is being destroyed, into paired lifecycle callbacks. RefreshLifecycle compares them with flags
 * for what has already been called, and GoDormant and Finish undo its work. The scene's tick lists
 * hold the component while it is live.
 */
#include "platform/scene/Component.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/base/Log.h"
#include "platform/scene/RoutineRunner.h"
#include "platform/scene/Scene.h"

namespace Autoryn
{
AUTORYN_DESCRIBE(Component)
{
    type.Property("Enabled", &Component::IsEnabled, &Component::SetEnabled);
}

Component::Component() = default;
Component::~Component() = default;

SceneObject& Component::GetObject() const
{
    if (!_sceneObject)
        Fail("{} is on no object", ClassName(*this));
    return *_sceneObject;
}

void Component::SetEnabled(bool enabled)
{
    // Without an object just the flag is stored, because RefreshLifecycle needs one.
    if (std::exchange(_enabled, enabled) != enabled && _sceneObject)
        RefreshLifecycle();
}

void Component::DestroyComponent()
{
    Scene::Instance()._doomedComponents.emplace_back(this);
}

void Component::DestroyComponentNow()
{
    Scene::Instance().Destroy(*this);
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (!_sceneObject || !_sceneObject->IsActiveInHierarchy() || _finishing)
        return {};
    std::erase_if(_runningRoutines, [](const auto& running) { return running.expired(); });
    const auto running = Scene::Instance()._routines->Add(std::move(routine));
    // Listed before its first step, so that a StopAllRoutines from within that step reaches it
    // too.
    _runningRoutines.push_back(running);
    running->Step();
    return RoutineHandle(running);
}

void Component::StopAllRoutines()
{
    // The list is emptied first, so that whatever a stopping routine sets off can change it
    // without upsetting this loop.
    for (auto& running : std::exchange(_runningRoutines, {}))
        RoutineHandle(std::move(running)).Stop();
}

void Component::WatchTransform()
{
    _watchesTransform = true;
}

void Component::OnPhysicsStep()
{
    DropTick(PhysicsStepTick);
}

void Component::OnUpdate()
{
    DropTick(UpdateTick);
}

void Component::OnAfterFrame()
{
    DropTick(AfterFrameTick);
}

void Component::DropTick(Tick tick)
{
    // UpdateTick is 1, so it sets the bit of value 2. Unlike the place in the list, the bit
    // outlasts disabling.
    _droppedTicks |= 1 << tick;
    Scene::Instance().Delist(*this, tick);
}

// Any callback may change the state again, so each step looks at the state afresh.
void Component::RefreshLifecycle()
{
    const auto onActiveObject = [this] { return !_finishing && _sceneObject->IsActiveInHierarchy(); };

    if (!onActiveObject())
        StopAllRoutines();
    else if (!std::exchange(_createdCalled, true))
        Guarded([this] { OnCreated(); });

    if (!_enabled || !onActiveObject())
        GoDormant();
    else if (!std::exchange(_live, true))
    {
        // Enlisted before the callback: if OnEnabled disables the component, GoDormant finds it on
        // the lists and takes it off.
        Scene::Instance().Enlist(*this);
        Guarded([this] { OnEnabled(); });
    }
}

void Component::GoDormant()
{
    if (!std::exchange(_live, false))
        return;
    for (const Tick tick : {PhysicsStepTick, UpdateTick, AfterFrameTick})
        Scene::Instance().Delist(*this, tick);
    Guarded([this] { OnDisabled(); });
}

void Component::Finish()
{
    // Set before the callbacks below, so that none of them can start a routine or make the
    // component live again. A second call does nothing.
    if (std::exchange(_finishing, true))
        return;
    StopAllRoutines();
    GoDormant();
    if (_createdCalled)
        Guarded([this] { OnDestroyed(); });
}
}
