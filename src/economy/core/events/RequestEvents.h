#pragma once

#include "economy/core/events/GameEvent.h"

namespace Autoryn::Economy
{
/// An event that says everything by its class.
template <GameEventType Type>
class SignalEvent : public AbstractGameEvent
{
public:
    SignalEvent() : AbstractGameEvent(Type) {}
};

class ApplicationQuitEvent : public SignalEvent<GameEventType::Current>
{
};

class ResetProgressEvent : public SignalEvent<GameEventType::Current>
{
};

class ResetTutorialEvent : public SignalEvent<GameEventType::Current>
{
};

class MissionRestartButtonClickEvent : public SignalEvent<GameEventType::Campaing>
{
};

/// The player has driven into another part of the city.
class ZoneChangedEvent : public AbstractGameEvent
{
public:
    AUTORYN_REFLECTED(ZoneChangedEvent);

    explicit ZoneChangedEvent(std::string zone) : AbstractGameEvent(GameEventType::Current), Zone(std::move(zone)) {}

    std::string Zone;
};
}
