/*
 * Offers of missions by kind. Each kind only supplies its text; the shared base makes it a
 * freeride message that can be accepted or cancelled and carries the mission on offer.
 */
#pragma once

#include "economy/core/events/MessageEvents.h"

namespace Autoryn::Economy
{
class IMission;

/// Offers a mission, which the player may accept or dismiss.
class AbstractMissionAvailableEvent : public InteractiveGameEvent
{
public:
    AUTORYN_REFLECTED(AbstractMissionAvailableEvent);

    Ref<IMission> Mission;

protected:
    // Because Cancel is among the answers, the inherited Duration gives MaxDuration, so an offer
    // has 5 seconds instead of waiting for ever.
    AbstractMissionAvailableEvent(Ref<IMission> mission, std::string_view message)
        : InteractiveGameEvent(message, GameEventType::Freeride, MessageEventType::Accept | MessageEventType::Cancel),
          Mission(std::move(mission))
    {
    }
};

struct TaxiMissionAvailableEvent : AbstractMissionAvailableEvent
{
    explicit TaxiMissionAvailableEvent(Ref<IMission> mission)
        : AbstractMissionAvailableEvent(std::move(mission), "New taxi mission available ")
    {
    }
};

struct PizzaMissionAvailableEvent : AbstractMissionAvailableEvent
{
    explicit PizzaMissionAvailableEvent(Ref<IMission> mission)
        : AbstractMissionAvailableEvent(std::move(mission), "New pizza delivery mission available ")
    {
    }
};

struct PickupMissionAvailableEvent : AbstractMissionAvailableEvent
{
    explicit PickupMissionAvailableEvent(Ref<IMission> mission)
        : AbstractMissionAvailableEvent(std::move(mission), "New pickup delivery mission available ")
    {
    }
};

// The type is Freeride here as well, since the base fixes it: a count by GameEventType::Campaing
// does not include this offer.
struct CampaignMissionAvailableEvent : AbstractMissionAvailableEvent
{
    explicit CampaignMissionAvailableEvent(Ref<IMission> mission)
        : AbstractMissionAvailableEvent(std::move(mission), "Campaign mission available")
    {
    }
};
}
