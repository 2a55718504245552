/*
 * Gives items and answers questions about cargo, vehicles, triggers and cut-scenes for mission
 * scripts. The plain tests resolve an object from a parameter, look at it and send one of two
 * script events. The listening actions connect to a signal instead and keep the connection in
 * _whileActive, so their callbacks can run long after the action was entered. Values that a script
 * may want to read are stored in variables before the event goes out. The describe block after
 * each class ties text names to members, so a renamed member can keep its text name.
 */
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "platform/base/Describe.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "world/missionlogic/TriggerEventsObject.h"
#include "world/missionlogic/actions/ActionHelpers.h"
#include "world/missionlogic/placeholders/CutScene.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/cargo/Cargo.h"

namespace Autoryn::World
{
using namespace Economy;

AUTORYN_ENUM(TriggerType, Enter, Stay, Exit);

/// Gives the player so many of an item.
class Award final : public InstantAction
{
public:
    AUTORYN_REFLECTED(Award);

private:
    void Run() override { GiveItems(AwardType::InMissionAward, _itemType, _quantity.Get()); }

    ItemType _itemType = ItemType::None;
    Parameter<int> _quantity = 0;
};

AUTORYN_DESCRIBE(Award, InstantAction)
{
    type.Field("itemType", &Award::_itemType).Field("Quantity", &Award::_quantity);
}

class IsCargoBroken final : public InstantAction
{
public:
    AUTORYN_REFLECTED(IsCargoBroken);

private:
    void Run() override
    {
        // The Cargo is searched for anew on each run, below the resolved object, so one must be
        // there when the action starts.
        Send(OwnerOr(_cargoObject).GetComponentInChildren<Cargo>()->IsBroken() ? _brokenEvent : _notBrokenEvent);
    }

    ObjectParameter _cargoObject;
    ScriptEvent _brokenEvent;
    ScriptEvent _notBrokenEvent;
};

AUTORYN_DESCRIBE(IsCargoBroken, InstantAction)
{
    type.Field("CargoObject", &IsCargoBroken::_cargoObject)
        .Field("BrokenEvent", &IsCargoBroken::_brokenEvent)
        .Field("NotBrokenEvent", &IsCargoBroken::_notBrokenEvent);
}

/// Whether the vehicle's hitch is by the trailer's coupling. It says nothing while the vehicle moves.
class IsNearTrailer final : public RepeatableAction
{
public:
    AUTORYN_REFLECTED(IsNearTrailer);

    // Compared as a square, which spares a root: 2.0 becomes 4.0, so a gap of 1.5 (squared 2.25)
    // is near, while a gap of exactly 2 is not.
    static constexpr float Epsilon = 2.0f; // Metres

private:
    void OnUpdate() override
    {
        const IVehiclePhysics& vehicle = Require<VehicleVisualizer>(_vehicleVisualizer).Physics();
        const IVehiclePhysics& trailer = Require<VehicleVisualizer>(_trailerVisualizer).Physics();
        // The speed is squared too, and 1 squared is 1, so the cut is at a speed of 1. The
        // trailer's own speed is not looked at.
        if (SqrMagnitude(vehicle.GetSpeed()) > 1.0f)
            return;
        const Vector3 gap = vehicle.AttachTrailerPoint->Position() - trailer.AttachPoint->Position();
        Send(SqrMagnitude(gap) < Square(Epsilon) ? _nearEvent : _notNearEvent);
    }

    ObjectParameter _vehicleVisualizer;
    ObjectParameter _trailerVisualizer;
    ScriptEvent _nearEvent;
    ScriptEvent _notNearEvent;
};

AUTORYN_DESCRIBE(IsNearTrailer, RepeatableAction)
{
    // _everyFrame is inherited rather than declared in this class.
    type.Field("VehicleVisualizer", &IsNearTrailer::_vehicleVisualizer)
        .Field("TrailerVisualizer", &IsNearTrailer::_trailerVisualizer)
        .Field("NearEvent", &IsNearTrailer::_nearEvent)
        .Field("NotNearEvent", &IsNearTrailer::_notNearEvent)
        .Field("everyFrame", &IsNearTrailer::_everyFrame);
}

// Passes on each damage signal of the vehicle while the connection lasts. It does not call Finish,
// so several hits send several events.
class IsVehicleDamaged final : public ScriptAction
{
public:
    AUTORYN_REFLECTED(IsVehicleDamaged);

private:
    void OnEnter() override
    {
        const Handle<Vehicle>& vehicle = Require<VehicleVisualizer>(_vehicleVisualizer).VehicleInstance();
        // The signal belongs to the vehicle instance found on entry, so that instance must exist
        // by then. The amount is stored before the event is sent, so that whatever reacts to it
        // reads the value of this hit.
        _whileActive += vehicle->DamageReceived.Connect(this, [this](float damage) {
            _damageVariable.Set(damage);
            Send(_damagedEvent);
        });
    }

    ObjectParameter _vehicleVisualizer;
    ScriptEvent _damagedEvent;
    Parameter<float> _damageVariable;
};

AUTORYN_DESCRIBE(IsVehicleDamaged, ScriptAction)
{
    type.Field("VehicleVisualizer", &IsVehicleDamaged::_vehicleVisualizer)
        .Field("DamagedEvent", &IsVehicleDamaged::_damagedEvent)
        .Field("DamageVariable", &IsVehicleDamaged::_damageVariable);
}

/// The vehicle's object is named after its id in the garage.
class IsVehicleType final : public InstantAction
{
public:
    AUTORYN_REFLECTED(IsVehicleType);

private:
    void Run() override
    {
        // Without a placeholder neither event is sent.
        if (!_vehicleVisualizer.Get())
            return;
        constexpr std::string_view copySuffix = "(Clone)";
        std::string_view id = Require<VehicleVisualizer>(_vehicleVisualizer).VehicleInstance()->GetObject().Name();
        // The suffix of an instantiated copy is no part of the id: "Van(Clone)" is looked up as
        // "Van", and a name without the suffix is used as it is.
        if (id.ends_with(copySuffix))
            id.remove_suffix(copySuffix.size());
        // The garage must know the id, as its answer is used directly.
        Send(PlayerManager::GetGarage()->GetVehicleById(id)->GetVehicleKind() == _type ? _equalEvent : _notEqualEvent);
    }

    ObjectParameter _vehicleVisualizer;
    VehicleKind _type = VehicleKind::None;
    ScriptEvent _equalEvent;
    ScriptEvent _notEqualEvent;
};

AUTORYN_DESCRIBE(IsVehicleType, InstantAction)
{
    type.Field("VehicleVisualizer", &IsVehicleType::_vehicleVisualizer)
        .Field("Type", &IsVehicleType::_type)
        .Field("EqualEvent", &IsVehicleType::_equalEvent)
        .Field("NotEqualEvent", &IsVehicleType::_notEqualEvent);
}

/// Sends its event when a body of a placeholder's object meets one of the triggers below an object. It finishes at once, but
/// listens until its state is left.
class TriggerEventFromObject final : public InstantAction
{
public:
    AUTORYN_REFLECTED(TriggerEventFromObject);

private:
    void Run() override
    {
        _watched = Require<BaseVisualizer>(_visualizer).Instance();
        // The bodies are gathered once, when the action runs. The placeholder must have its
        // instance by now, and a body added to it later is not recognised in OnTrigger.
        _bodies = AllUnder<RigidBody>(*_watched);
        for (const Handle<TriggerEventsObject>& relay : AllUnder<TriggerEventsObject>(OwnerOr(_triggerEventsObject)))
        {
            // Binds to the relay's own signal, not to a copy, so the connection below reaches the
            // real one. Any value besides Enter and Stay selects TriggerExited.
            const auto& event = _trigger == TriggerType::Enter  ? relay->TriggerEntered
                                : _trigger == TriggerType::Stay ? relay->TriggerStayed
                                                                : relay->TriggerExited;
            _whileActive += event.Connect(this, &TriggerEventFromObject::OnTrigger);
        }
    }

    void OnTrigger(const Handle<Collider>& other, const Handle<SceneObject>& eventSource)
    {
        // Other objects can touch the same triggers, so the collider counts only if its body is
        // among those gathered in Run.
        if (!other || std::ranges::find(_bodies, other->AttachedBody()) == _bodies.end())
            return;
        // Both variables are written before the event, so a transition caused by it already finds
        // the source and the watched object.
        _saveToVariable.Set(eventSource);
        _visualizerVariable.Set(_watched);
        Send(_sendEvent);
    }

    TriggerType _trigger = TriggerType::Enter;
    ObjectParameter _triggerEventsObject;
    ObjectParameter _visualizer;
    ScriptEvent _sendEvent;
    ObjectParameter _saveToVariable;
    ObjectParameter _visualizerVariable;

    // Run fills these two for the callbacks that come after it.
    Handle<SceneObject> _watched;
    std::vector<Handle<RigidBody>> _bodies;
};

AUTORYN_DESCRIBE(TriggerEventFromObject, InstantAction)
{
    type.Field("TriggerEventsObject", &TriggerEventFromObject::_triggerEventsObject)
        .Field("trigger", &TriggerEventFromObject::_trigger)
        .Field("Visualizer", &TriggerEventFromObject::_visualizer)
        .Field("sendEvent", &TriggerEventFromObject::_sendEvent)
        .Field("SaveToVariable", &TriggerEventFromObject::_saveToVariable)
        .Field("VisualizerVariable", &TriggerEventFromObject::_visualizerVariable);
}

/// Activates a cut-scene, and finishes when it has ended. One that is still playing when the state is left is skipped.
class WaitForCutScene final : public ScriptAction
{
public:
    AUTORYN_REFLECTED(WaitForCutScene);

private:
    void OnEnter() override
    {
        // Resolved once and kept, so that OnUpdate and OnExit deal with the cut-scene that was
        // started even if the parameter changes meanwhile.
        _playing = &Require<CutScene>(_cutScene);
        _playing->GetObject().SetActive(true);
    }

    void OnUpdate() override
    {
        if (_playing->HasEnded())
            Finish();
    }

    void OnExit() override
    {
        // The handle comes first because the cut-scene may be gone by now. After a normal finish
        // HasEnded holds, so Skip is not called.
        if (_playing && _playing->IsActiveAndEnabled() && !_playing->HasEnded())
            _playing->Skip();
    }

    ObjectParameter _cutScene;
    Handle<CutScene> _playing;
};

AUTORYN_DESCRIBE(WaitForCutScene, ScriptAction)
{
    type.Field("CutScene", &WaitForCutScene::_cutScene);
}
}
