#pragma once

#include "economy/core/events/GameEvent.h"

#include <algorithm>
#include <vector>

namespace Autoryn::Economy
{
/// Posted events, oldest first. An event stays until a listener takes it out or it is viewed.
/// Wherever a class T is asked for, its subclasses count.
class GameEventQueue
{
public:
    GameEventQueue() = default;
    GameEventQueue(const GameEventQueue&) = delete;

    /// Appends the event and tells every listener before it returns.
    void AddEvent(Ref<IGameEvent> event);
    void RemoveEvent(Ref<IGameEvent> event);

    template <class T = IGameEvent>
    bool HasEvent() const
    {
        return static_cast<bool>(PeekEvent<T>());
    }
    bool HasEvent(GameEventType type) const { return static_cast<bool>(PeekEvent(type)); }

    template <class T = IGameEvent>
    int Count() const
    {
        return static_cast<int>(std::ranges::count_if(_events, [](const Queued& queued) { return Is<T>(queued.Event); }));
    }
    int Count(GameEventType type) const;

    template <class T = IGameEvent>
    Ref<T> PeekEvent() const
    {
        for (const Queued& queued : _events)
            if (Ref<T> event = As<T>(queued.Event))
                return event;
        return nullptr;
    }
    Ref<IGameEvent> PeekEvent(GameEventType type) const;

    template <class T = IGameEvent>
    Ref<T> PopEvent()
    {
        Ref<T> event = PeekEvent<T>();
        if (event)
            RemoveEvent(event);
        return event;
    }
    Ref<IGameEvent> PopEvent(GameEventType type);

    /// A listener still gets an event that an earlier listener has taken out.
    Event<Ref<IGameEvent>> GameEventAdded;
    /// Raised while the event is still queued.
    Event<Ref<IGameEvent>> GameEventRemoved;

private:
    struct Queued
    {
        Ref<IGameEvent> Event;
        Connection StateChanged;
    };

    void OnStateChanged(const Ref<IGameEvent>& event, GameEventState state);

    std::vector<Queued> _events;
};

/// The game's one event queue.
class GameEventSystem
{
public:
    static GameEventSystem& Instance();

    /// Makes an event and posts it: `GameEventSystem::Post<WarningMessageEvent>(text)`.
    template <class T, class... Args>
    static void Post(Args&&... args)
    {
        Instance().AddEvent(MakeRef<T>(std::forward<Args>(args)...));
    }

    GameEventQueue& EventQueue() { return _eventQueue; }
    void AddEvent(Ref<IGameEvent> event) { _eventQueue.AddEvent(std::move(event)); }

private:
    GameEventQueue _eventQueue;
};
}
