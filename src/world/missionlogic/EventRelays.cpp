/*
 * Forwards what happens to cargo and vehicles to mission scripts. Each component connects to the
 * events of its neighbour on the same object once, on creation. When one fires, the list for its
 * type is looked up, and each script in it gets the source object and then its event, so scripts
 * may register before or after the connection is made.
 */
#include "world/missionlogic/EventRelays.h"

#include "platform/base/Describe.h"
#include "world/missionlogic/placeholders/Visualizers.h"
#include "world/vehicles/cargo/Cargo.h"
#include "world/vehicles/physics/IVehiclePhysics.h"

namespace Autoryn::World
{
void ScriptEventList::Add(Script& fsm, const std::string& event, const std::string& sourceVar)
{
    for (FsmEventData& entry : _entries)
        if (entry.Fsm == &fsm && entry.Event == event)
        {
            entry.SourceVar = sourceVar;
            return;
        }
    _entries.push_back({&fsm, event, sourceVar});
}

void ScriptEventList::Remove(const Script& fsm, const std::string& event)
{
    std::erase_if(_entries, [&](const FsmEventData& entry) { return entry.Fsm == &fsm && entry.Event == event; });
}

void ScriptEventList::Send(const Handle<SceneObject>& source) const
{
    // A copy: the state that an event leads to may change the list.
    for (const FsmEventData& entry : std::vector(_entries))
    {
        // An entry whose script handle is empty is passed over, but stays in the list.
        if (!entry.Fsm)
            continue;
        // Set before the event goes out, as the state it leads to may read the variable.
        if (!entry.SourceVar.empty())
            entry.Fsm->SetVariable(entry.SourceVar, source);
        entry.Fsm->Send({entry.Event});
    }
}

AUTORYN_REGISTER(CargoEventsObject, Component);
AUTORYN_REGISTER(TrailerEventsObject, Component);

void CargoEventsObject::OnCreated()
{
    // The placeholder is looked up when the event fires, not on creation, so cargo that has
    // changed its parent reports the current one. Without a placeholder the scripts get an empty
    // source.
    const auto relay = [this](Type type) {
        return [this, type] {
            const auto placeholder = GetComponentInParent<ObjectVisualizer>(Search::IncludeInactive);
            Events(type).Send(placeholder ? &placeholder->GetObject() : nullptr);
        };
    };
    const Cargo& cargo = *GetComponent<Cargo>();
    _connections += cargo.Dropped.Connect(this, relay(Type::Dropped));
    _connections += cargo.Broken.Connect(this, relay(Type::Broken));
}

void TrailerEventsObject::OnCreated()
{
    const auto relay = [this](Type type) {
        return [this, type] {
            const Handle<Transform> parent = GetTransform().Parent();
            Events(type).Send(parent ? &parent->GetObject() : nullptr);
        };
    };
    const IVehiclePhysics& vehicle = *GetComponent<IVehiclePhysics>();
    _connections += vehicle.TrailerAttached.Connect(this, relay(Type::TrailerAttached));
    _connections += vehicle.TrailerDetached.Connect(this, relay(Type::TrailerDetached));
    _connections += vehicle.JointBroken.Connect(this, relay(Type::JointBroken));
}
}
