/*
 * Changes things in the scene for mission scripts: it switches places on, adds outlines and
 * shadows, moves or destroys objects, plays sounds, sets gates, sends characters walking and ticks
 * off tasks. Most of the work is done at once, on objects resolved from parameters. Some effects
 * outlast the action, such as props handed to the level for the city, or a gate's setting that is
 * restored when the mission closes. Several ScriptAction classes call Finish under a condition, so
 * whether a state goes on can depend on the data given to them.
 */
#include "economy/city/GameSounds.h"
#include "platform/base/Describe.h"
#include "platform/physics/RigidBody.h"
#include "world/engine/ResourceManager.h"
#include "world/engine/objects/AutomaticGate.h"
#include "world/engine/objects/Decorations.h"
#include "world/engine/objects/DestroyWhenInvisible.h"
#include "world/missionlogic/Mission.h"
#include "world/missionlogic/actions/ActionHelpers.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/effects/VisualEffects.h"

namespace Autoryn::World
{
// Switches all listed places on or off together. With an empty list it does nothing and does not
// finish, so the state then needs another way out.
class ActivateParkings final : public ScriptAction
{
public:
    AUTORYN_REFLECTED(ActivateParkings);

private:
    void OnEnter() override
    {
        for (const ObjectParameter& place : _array)
            OwnerOr(place).SetActive(_activate);
        if (!_array.empty())
            Finish();
    }

    ObjectParameters _array;
    Parameter<bool> _activate;
};

AUTORYN_DESCRIBE(ActivateParkings, ScriptAction)
{
    type.Field("array", &ActivateParkings::_array).Field("activate", &ActivateParkings::_activate);
}

/// It never finishes.
class AddRemoveOutline final : public ScriptAction
{
public:
    AUTORYN_REFLECTED(AddRemoveOutline);

private:
    void OnEnter() override
    {
        // One list serves both directions, as _add is tested for each entry.
        for (const ObjectParameter& entry : _objects)
        {
            SceneObject& object = OwnerOr(entry);
            if (_add)
            {
                // An effect that is already there is reused, so running the action again changes
                // its colour and visibility instead of stacking a second one. On removal an object
                // without the effect is passed over.
                SilhouetteEffect& effect = *object.GetOrAddComponent<SilhouetteEffect>();
                effect.SetColor(_color);
                effect.SetVisibilty(_visibilty);
            }
            else if (const auto effect = object.GetComponent<SilhouetteEffect>())
                effect->DestroyComponent();
        }
    }

    ObjectParameters _objects;
    Parameter<Color> _color;
    Parameter<bool> _add = true;
    SilhouetteVisibility _visibilty = SilhouetteVisibility::Blocked;
};

AUTORYN_DESCRIBE(AddRemoveOutline, ScriptAction)
{
    type.Field("Objects", &AddRemoveOutline::_objects)
        .Field("Color", &AddRemoveOutline::_color)
        .Field("Add", &AddRemoveOutline::_add)
        .Field("Visibilty", &AddRemoveOutline::_visibilty);
}

class AddRemoveRaycastShadow final : public InstantAction
{
public:
    AUTORYN_REFLECTED(AddRemoveRaycastShadow);

private:
    // Adding puts a copy of the prefab below the target's shown object. Removing finds such copies
    // again by their name, since no handle to them is kept.
    void Run() override
    {
        SceneObject& target = OwnerOr(_targetObject);
        const Handle<SceneObject> prefab = _shadowPrefab;
        if (_add)
        {
            const Handle<SceneObject> copy = Instantiate(prefab);
            // The removal below compares with the prefab's name, so the copy must bear exactly
            // that name. A suffix added on instantiation would hide it from the search.
            copy->SetName(prefab->Name());
            copy->GetTransform().SetParent(ShownObject(target));
            return;
        }
        // Every match is destroyed, not just the first. Adding the same shadow twice makes two
        // copies, and one removal takes away both if the search finds them.
        for (const Handle<RaycastShadow>& shadow : target.GetComponentsInChildren<RaycastShadow>())
            if (shadow->GetObject().Name() == prefab->Name())
                shadow->GetObject().Destroy();
    }

    ObjectParameter _targetObject;
    ObjectParameter _shadowPrefab;
    Parameter<bool> _add = true;
};

AUTORYN_DESCRIBE(AddRemoveRaycastShadow, InstantAction)
{
    type.Field("TargetObject", &AddRemoveRaycastShadow::_targetObject)
        .Field("ShadowPrefab", &AddRemoveRaycastShadow::_shadowPrefab)
        .Field("Add", &AddRemoveRaycastShadow::_add);
}

/// It stops, unfinished, at an entry that is missing or inactive; an inactive one is destroyed at once.
class DestroyObjectWhenInvisible final : public ScriptAction
{
public:
    AUTORYN_REFLECTED(DestroyObjectWhenInvisible);

private:
    void OnEnter() override
    {
        // Entries are handled in order, and those before a stop keep their new component. With a
        // visible A, an empty entry and B, A is marked, B is left alone and the action does not
        // finish.
        for (const Handle<SceneObject> object : _objects)
        {
            if (!object)
                return;
            if (!object->IsActiveInHierarchy())
                return object->Destroy();
            // Active objects are left in place for now; the added component takes over from here.
            object->AddComponent<DestroyWhenInvisible>();
        }
        // Reached when each entry was present and active, and also at once for an empty list.
        Finish();
    }

    ObjectParameters _objects;
};

AUTORYN_DESCRIBE(DestroyObjectWhenInvisible, ScriptAction)
{
    type.Field("Objects", &DestroyObjectWhenInvisible::_objects);
}

/// Scripts may carry it with its parameters, but it has no effect.
class EnableDriftCamera final : public InstantAction
{
public:
    AUTORYN_REFLECTED(EnableDriftCamera);

private:
    void Run() override {}

    Parameter<bool> _enable = true;
    Parameter<bool> _randomizeRotation = true;
    Parameter<bool> _followVehicleRotation = true;
    Parameter<bool> _instantSwitch = true;
    Parameter<Vector3> _rotation;
};

AUTORYN_DESCRIBE(EnableDriftCamera, InstantAction)
{
    type.Field("Enable", &EnableDriftCamera::_enable)
        .Field("RandomizeRotation", &EnableDriftCamera::_randomizeRotation)
        .Field("FollowVehicleRotation", &EnableDriftCamera::_followVehicleRotation)
        .Field("InstantSwitch", &EnableDriftCamera::_instantSwitch)
        .Field("Rotation", &EnableDriftCamera::_rotation);
}

class MoveVisualizerToPosition final : public InstantAction
{
public:
    AUTORYN_REFLECTED(MoveVisualizerToPosition);

private:
    void Run() override
    {
        // The shown object is moved, not the placeholder itself, so the placeholder's own
        // transform still marks the old place.
        const SceneObject& moved = ShownObject(OwnerOr(_target));
        const Transform& place = OwnerOr(_position).GetTransform();
        moved.GetTransform().SetPose(place.Position(), place.Rotation());
        // Bodies keep their motion when only the pose changes, so they are stopped, or the object
        // could drift off from its new position.
        for (const Handle<RigidBody>& body : moved.GetComponentsInChildren<RigidBody>())
            body->Stop();
    }

    ObjectParameter _target;
    ObjectParameter _position;
};

AUTORYN_DESCRIBE(MoveVisualizerToPosition, InstantAction)
{
    type.Field("Target", &MoveVisualizerToPosition::_target).Field("Position", &MoveVisualizerToPosition::_position);
}

class PlaySound final : public InstantAction
{
public:
    AUTORYN_REFLECTED(PlaySound);

private:
    void Run() override { Economy::GameSounds::Play(_soundId.Get()); }

    Parameter<std::string> _soundId;
};

AUTORYN_DESCRIBE(PlaySound, InstantAction)
{
    type.Field("SoundID", &PlaySound::_soundId);
}

/// Puts what the placeholders below an object have made back in its place.
class ResetVisualizers final : public InstantAction
{
public:
    AUTORYN_REFLECTED(ResetVisualizers);

private:
    void Run() override
    {
        // The placeholder's own transform serves as the record of the starting pose, so it must
        // not have been moved. A placeholder that has no instance is skipped. Only the pose is set
        // here; unlike MoveVisualizerToPosition, this loop does not stop the bodies.
        for (const Handle<BaseVisualizer>& placeholder : OwnerOr(_root).GetComponentsInChildren<BaseVisualizer>())
            if (const Transform& place = placeholder->GetTransform(); placeholder->Instance())
                placeholder->Instance()->GetTransform().SetPose(place.Position(), place.Rotation());
    }

    ObjectParameter _root;
};

AUTORYN_DESCRIBE(ResetVisualizers, InstantAction)
{
    type.Field("Root", &ResetVisualizers::_root);
}

/// The props below an object stay in the city if the mission succeeds, provided their templates carry a resource link.
class SaveToCity final : public InstantAction
{
public:
    AUTORYN_REFLECTED(SaveToCity);

private:
    void Run() override
    {
        // The link is read from the template and the pose from the placeholder, not from the
        // instance. A prop that was pushed about during the mission is therefore handed over with
        // the placeholder's pose. Placeholders without a template or link are passed over
        // silently.
        for (const Handle<ObjectVisualizer>& placeholder : OwnerOr(_objectsRoot).GetComponentsInChildren<ObjectVisualizer>())
            if (const auto link = placeholder->Prefab ? placeholder->Prefab->GetComponent<ResourceLink>() : nullptr)
                LevelLogic::Current()->AddMissionObject(*link, placeholder->GetTransform().Position(),
                                                        placeholder->GetTransform().Rotation());
    }

    ObjectParameter _objectsRoot;
};

AUTORYN_DESCRIBE(SaveToCity, InstantAction)
{
    type.Field("ObjectsRoot", &SaveToCity::_objectsRoot);
}

class SetGateState final : public InstantAction
{
public:
    AUTORYN_REFLECTED(SetGateState);

private:
    void Run() override
    {
        const Handle<AutomaticGate> gate = OwnerOr(_gate).GetComponentInChildren<AutomaticGate>();
        if (!gate)
            return LogError("AutomaticGate is null");
        // A gate of the town must not stay locked.
        LevelLogic::Current()->WhenMissionCloses([gate, automatic = gate->Automatic] {
            // The callback may run much later, when the gate could be gone. The old flag was
            // captured before it is overwritten below, so this order must stay. The open state is
            // not restored.
            if (gate)
                gate->Automatic = automatic;
        });
        gate->Automatic = _automatic;
        // An unset _open leaves the gate as it stands and changes just the automatic flag.
        if (!_open.IsNone())
            gate->SetOpen(_open);
    }

    ObjectParameter _gate;
    Parameter<bool> _open;
    Parameter<bool> _automatic = true;
};

AUTORYN_DESCRIBE(SetGateState, InstantAction)
{
    type.Field("Gate", &SetGateState::_gate).Field("Open", &SetGateState::_open).Field("Automatic", &SetGateState::_automatic);
}

/// It finishes only if it has a walking character and somewhere to send it.
class SetHumanVehicleDestination final : public ScriptAction
{
public:
    AUTORYN_REFLECTED(SetHumanVehicleDestination);

private:
    void OnEnter() override
    {
        // Without a destination the action stays unfinished and the vehicle is not even looked up.
        if (_destination.IsNone())
            return;
        // The cast gives nothing for any other kind of vehicle, and then no order is given and
        // Finish is not called.
        if (const auto human = As<HumanVehicle>(Require<VehicleVisualizer>(_vehicleVisualizer).VehicleInstance()))
        {
            // The position is read once, so the character is not redirected if the destination
            // object moves later.
            human->SetAccelerationAndDestination(-100.0f, OwnerOr(_destination).GetTransform().Position());
            Finish();
        }
    }

    ObjectParameter _vehicleVisualizer;
    ObjectParameter _destination;
};

AUTORYN_DESCRIBE(SetHumanVehicleDestination, ScriptAction)
{
    type.Field("VehicleVisualizer", &SetHumanVehicleDestination::_vehicleVisualizer)
        .Field("Destination", &SetHumanVehicleDestination::_destination);
}

/// Ticks tasks off; none is ever opened again.
class SetTaskState final : public InstantAction
{
public:
    AUTORYN_REFLECTED(SetTaskState);

private:
    void Run() override
    {
        // The order matters, as the index is passed to GetTask: 0 is the main task, 1 and 2 are
        // the side tasks.
        const std::array completed{_completeMainTask.Get(), _completeSideTask1.Get(), _completeSideTask2.Get()};
        // A false flag means "leave alone", not "reopen". With just _completeSideTask1 set, only
        // GetTask(1) is touched, so the current mission needs to have the tasks that are ticked
        // and no others.
        for (int i = 0; i < std::ssize(completed); ++i)
            if (completed[i])
                LevelLogic::Current()->CurrentMission()->GetTask(i).Completed = true;
    }

    Parameter<bool> _completeMainTask;
    Parameter<bool> _completeSideTask1;
    Parameter<bool> _completeSideTask2;
};

AUTORYN_DESCRIBE(SetTaskState, InstantAction)
{
    type.Field("CompleteMainTask", &SetTaskState::_completeMainTask)
        .Field("CompleteSideTask1", &SetTaskState::_completeSideTask1)
        .Field("CompleteSideTask2", &SetTaskState::_completeSideTask2);
}
}
