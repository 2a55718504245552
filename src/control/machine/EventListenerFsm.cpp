/*
 * Moves control events from the game's queue into a buffer and feeds them one at a time to the
 * tree of machines. `_isProcessEvent` marks the time when a machine is at work, in an update or on
 * an event; whatever is posted then waits in the buffer until the outer call drains it.
 */
#include "control/machine/EventListenerFsm.h"

#include "control/events/TutorialEvents.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/Player.h"
#include "economy/settings/analytics/Analytics.h"
#include "platform/base/Log.h"

namespace Autoryn::Control
{
using namespace Economy;

EventListenerFsm::EventListenerFsm()
    : _gameEventAdded(GameEventSystem::Instance().EventQueue().GameEventAdded.Connect(this, &EventListenerFsm::OnGameEventAdded))
{
}

void EventListenerFsm::Update()
{
    _isProcessEvent = true;
    // A throw must not skip the reset below, or the flag would stay set and hold back the buffered
    // events.
    Guarded([this] { AbstractFiniteStateMachine::Update(); });
    _isProcessEvent = false;
    DrainBuffer();
}

void EventListenerFsm::OnGameEventAdded(const Ref<IGameEvent>& event)
{
    if (ControlEventRef control = As<IControlEvent>(event))
    {
        GameEventSystem::Instance().EventQueue().RemoveEvent(event);
        _gameEventBuffer.push_back(std::move(control));
        DrainBuffer();
    }
}

void EventListenerFsm::DrainBuffer()
{
    while (!_isProcessEvent && !_gameEventBuffer.empty())
    {
        // Taken out before it is processed, since handlers may append to the buffer meanwhile.
        const ControlEventRef event = std::move(_gameEventBuffer.front());
        _gameEventBuffer.pop_front();
        _isProcessEvent = true;
        Guarded([&] { ProcessGameEvent(event); });
        _isProcessEvent = false;
    }
}

void EventListenerFsm::ProcessGameEvent(ControlEventRef event)
{
    // Analytics gets accepted events only, and during a tutorial it gets the wrapper.
    if (Offer(event))
        Analytics::OnGameEventAdded(event);
}

void AutorynEventListenerFsm::ProcessGameEvent(ControlEventRef event)
{
    const Ref<Player> player = PlayerManager::IsInited() ? PlayerManager::Instance().GetPlayer() : nullptr;
    if (player && player->IsInTutorial())
        event = MakeRef<InTutorialControlEvent>(event);
    EventListenerFsm::ProcessGameEvent(event);
}
}
