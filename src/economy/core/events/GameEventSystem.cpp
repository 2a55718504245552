/*
 * Keeps posted events in order and tells listeners as they come and go. Each queued event carries
 * a connection to its StateChanged, so that marking it viewed leads back to RemoveEvent without
 * the poster's help.
 */
#include "economy/core/events/GameEventSystem.h"

#include "platform/base/Global.h"

namespace Autoryn::Economy
{
namespace
{
Global<GameEventSystem> instance;
}

GameEventSystem& GameEventSystem::Instance()
{
    return *instance;
}

void GameEventQueue::AddEvent(Ref<IGameEvent> event)
{
    // Queued and connected before listeners are told, so that one of them may pop the event or
    // mark it viewed at once.
    _events.push_back({event, event->StateChanged.Connect(this, &GameEventQueue::OnStateChanged)});
    GameEventAdded.Raise(event);
}

void GameEventQueue::RemoveEvent(Ref<IGameEvent> event)
{
    GameEventRemoved.Raise(event);
    // Searched only after the listeners have run, since they may change the queue; an event no
    // longer there is passed over.
    const auto queued = std::ranges::find_if(_events, [&](const Queued& each) { return each.Event == event; });
    if (queued != _events.end())
        _events.erase(queued);
}

int GameEventQueue::Count(GameEventType type) const
{
    return static_cast<int>(
        std::ranges::count_if(_events, [type](const Queued& each) { return each.Event->EventType() == type; }));
}

Ref<IGameEvent> GameEventQueue::PeekEvent(GameEventType type) const
{
    const auto queued = std::ranges::find_if(_events, [type](const Queued& each) { return each.Event->EventType() == type; });
    return queued == _events.end() ? nullptr : queued->Event;
}

Ref<IGameEvent> GameEventQueue::PopEvent(GameEventType type)
{
    Ref<IGameEvent> event = PeekEvent(type);
    if (event)
        RemoveEvent(event);
    return event;
}

void GameEventQueue::OnStateChanged(const Ref<IGameEvent>& event, GameEventState state)
{
    if (state == GameEventState::Viewed)
        RemoveEvent(event);
}
}
