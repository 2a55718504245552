#pragma once

#include "platform/base/Enum.h"
#include "platform/base/Event.h"
#include "platform/script/Script.h"

namespace Autoryn::World
{
AUTORYN_ENUM(CargoEventType, Dropped, Broken);
AUTORYN_ENUM(TrailerEventType, TrailerAttached, TrailerDetached, JointBroken);

/// Events of scripts that are to be sent when one thing happens.
class ScriptEventList
{
public:
    /// A script's event is listed once, with the latest variable. That may be empty.
    void Add(Script& fsm, const std::string& event, const std::string& sourceVar);
    void Remove(const Script& fsm, const std::string& event);
    /// Each script gets the source in its variable first.
    void Send(const Handle<SceneObject>& source) const;

private:
    struct FsmEventData
    {
        Handle<Script> Fsm;
        std::string Event;
        std::string SourceVar;
    };

    std::vector<FsmEventData> _entries;
};

/// On a piece of cargo. The source of its events is the cargo's placeholder.
class CargoEventsObject final : public Component
{
public:
    using Type = CargoEventType;

    ScriptEventList& Events(Type type) { return _events[type]; }

private:
    void OnCreated() override;

    std::map<Type, ScriptEventList> _events;
    Connections _connections;
};

/// On a vehicle. A tractor reports coupling and uncoupling, and a trailer that it has broken loose. The source is the
/// vehicle's parent, which is its placeholder.
class TrailerEventsObject final : public Component
{
public:
    using Type = TrailerEventType;

    ScriptEventList& Events(Type type) { return _events[type]; }

private:
    void OnCreated() override;

    std::map<Type, ScriptEventList> _events;
    Connections _connections;
};
}
