#pragma once

#include "economy/core/CoreNames.h"
#include "platform/base/Event.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
class AnalyticEvent;
class ILockable;
class IPurchasable;

AUTORYN_ENUM(GameEventType, None, Campaing, Player, Current, Freeride, Social, Control, StatusMessage);
AUTORYN_ENUM(GameEventState, None, New, Viewed, Accepted, Rejected, Canceled);

class IGameEvent : public virtual Object
{
public:
    virtual GameEventType EventType() const = 0;
    virtual GameEventState State() const = 0;

    Event<Ref<IGameEvent>, GameEventState> StateChanged;
};

/// Marks the events that drive the state machines.
class IControlEvent : public virtual IGameEvent
{
};

class ILevelUpEvent : public virtual IGameEvent
{
public:
    virtual std::uint32_t RecievedLevel() const = 0;
};

class IPurchasedObjectEvent : public virtual IGameEvent
{
public:
    virtual Ref<IPurchasable> PruchasedObject() const = 0;
};

class IUnlockedObjectEvent : public virtual IGameEvent
{
public:
    virtual Ref<ILockable> UnlockedObject() const = 0;
};

class AbstractGameEvent : public virtual IGameEvent
{
public:
    AUTORYN_REFLECTED(AbstractGameEvent);

    GameEventType EventType() const override { return _eventType; }
    GameEventState State() const override { return _state; }
    /// Viewed takes the event out of the queue.
    void SetState(GameEventState state);

    /// The event as analytics sees it: named after its class, with a parameter for each field of its description.
    /// Empty for events that are not reported.
    virtual Ref<AnalyticEvent> CreateAnalyticEvent() const;

protected:
    explicit AbstractGameEvent(GameEventType type, GameEventState state = GameEventState::New) : _eventType(type), _state(state)
    {
    }

    void SetEventType(GameEventType type) { _eventType = type; }

private:
    GameEventType _eventType;
    GameEventState _state;
};

class AbstractControlEvent : public AbstractGameEvent, public virtual IControlEvent
{
protected:
    AbstractControlEvent() : AbstractGameEvent(GameEventType::Control) {}
};
}
