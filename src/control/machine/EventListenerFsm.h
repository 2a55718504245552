#pragma once

#include "control/machine/FiniteStateMachine.h"

#include <deque>

namespace Autoryn::Control
{
/// The root of the tree. It takes each control event off the game's queue and feeds it to the machines inside the post;
/// events posted while it is busy follow in order, never nested. An event that nothing accepts is dropped.
class EventListenerFsm : public AbstractFiniteStateMachine
{
public:
    EventListenerFsm();
    void Update() override;

protected:
    virtual void ProcessGameEvent(ControlEventRef event);

private:
    void OnGameEventAdded(const Ref<Economy::IGameEvent>& event);
    void DrainBuffer();

    std::deque<ControlEventRef> _gameEventBuffer;
    bool _isProcessEvent = false;
    Connection _gameEventAdded;
};

/// While a tutorial runs, wraps every event, so that only the current step can let it through.
class AutorynEventListenerFsm final : public EventListenerFsm
{
    void ProcessGameEvent(ControlEventRef event) override;
};
}
