/*
 * Turns game events into progress on the player's goals. Once initialised, each counter subscribes
 * to one source, namely finished missions, inventory changes or granted cards, filters what
 * arrives and passes the gain to AddProgress. That method keeps the count and announces
 * completion, so the counters themselves never raise Completed.
 */
#include "economy/missions/daily/DailyMissionElement.h"

#include "economy/city/City.h"
#include "economy/city/CityState.h"
#include "economy/core/GameInfo.h"
#include "economy/garage/cards/ICard.h"
#include "economy/missions/IMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemStorage.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(DailyMissionElement, AbstractEntity)
{
    type.FullName("Autoryn.Economy.Missions.Daily.DailyMissionElement")
        .Saved("0", "VehicleKind", &DailyMissionElement::_vehicleKind)
        .Saved("1", "Id", &DailyMissionElement::_id)
        .KeyOnly();
}

// Keys belong to the class: "0" is the mission type here but the required count in the other two
// counters. Changing a key makes existing saves read wrongly.
AUTORYN_DESCRIBE(DailyMissionCounter, DailyMissionElement)
{
    type.FullName("Autoryn.Economy.Missions.Daily.DailyMissionCounter")
        .Saved("0", "MissionType", &DailyMissionCounter::_missionType)
        .Saved("1", "RequiredCount", &DailyMissionCounter::_requiredCount)
        .Saved("2", "CompletedCount", &DailyMissionCounter::_completedCount)
        .Saved("3", "VehicleKind", &DailyMissionCounter::_vehicleKind)
        .Saved("4", "Id", &DailyMissionCounter::_id);
}

// The purpose and the amount held at the start are not saved, so they have to be set again after
// loading.
AUTORYN_DESCRIBE(DailyMissionItemCounter, DailyMissionElement)
{
    type.FullName("Autoryn.Economy.Missions.Daily.DailyMissionItemCounter")
        .Saved("0", "RequiredCount", &DailyMissionItemCounter::_requiredCount)
        .Saved("1", "CompletedCount", &DailyMissionItemCounter::_completedCount)
        .Saved("2", "RequiredItemType", &DailyMissionItemCounter::_requiredItemType)
        .Saved("3", "VehicleKind", &DailyMissionItemCounter::_vehicleKind)
        .Saved("4", "Id", &DailyMissionItemCounter::_id);
}

AUTORYN_DESCRIBE(DailyCardCounter, DailyMissionElement)
{
    type.FullName("Autoryn.Economy.Missions.Daily.DailyCardCounter")
        .Saved("0", "RequiredCount", &DailyCardCounter::_requiredCount)
        .Saved("1", "CompletedCount", &DailyCardCounter::_completedCount)
        .Saved("2", "Card", &DailyCardCounter::_card)
        .Saved("3", "VehicleKind", &DailyCardCounter::_vehicleKind)
        .Saved("4", "Id", &DailyCardCounter::_id);
}

// Raises no Completed, but lets a later crossing of the requirement raise it again.
void DailyMissionElement::Reset()
{
    _completedCount = 0;
    Change();
}

// Announces completion without touching the count, so a direct call leaves IsComplete as it was.
void DailyMissionElement::Complete()
{
    Completed.Raise();
    Change();
}

void DailyMissionElement::AddProgress(int64_t progress)
{
    // The state before the addition shows whether this step crosses the requirement. With 5
    // required, going from 3 to 6 raises Completed and going on to 7 does not. The count is not
    // capped, and a goal that requires 0 is complete from the outset, so adding to it never raises
    // the event.
    const bool wasComplete = IsComplete();
    _completedCount += progress;
    Change();
    if (!wasComplete && IsComplete())
        Complete();
}

DailyMissionCounter::DailyMissionCounter(VehicleKind vehicleKind, FreerideMissionType missionType, int requiredCount)
    : DailyMissionElement(vehicleKind, requiredCount), _missionType(missionType)
{
}

void DailyMissionCounter::OnInitialize()
{
    _connections +=
        CurrentPlayer().GetCity()->MissionFinished.Connect(this, [this](const Ref<IMission>& mission, bool completed) {
            const auto job = As<IFreerideMission>(mission);
            // One shared flag is enough for the vehicle kind and for the mission type. Failed
            // missions and those that are not freeride missions are passed over.
            if (completed && job && HasAnyFlag(job->GetVehicleKind(), _vehicleKind) &&
                HasAnyFlag(job->GetFreerideMissionType(), _missionType))
                AddProgress(1);
        });
}

DailyMissionItemCounter::DailyMissionItemCounter(VehicleKind vehicleKind, ItemType itemType, int64_t requiredCount)
    : DailyMissionElement(vehicleKind, requiredCount), _requiredItemType(itemType)
{
}

void DailyMissionItemCounter::OnInitialize()
{
    _connections += CurrentPlayer().Inventory()->Changed.Connect(this, [this](const ItemQuantityEventArgs& change) {
        const Ref<CityState>& state = CurrentPlayer().GetCity()->ActiveState();
        if (!GameInfo::IsInGame() || !state || !HasAnyFlag(state->GetVehicleKind(), _vehicleKind))
            return;
        // A missing Before means that the item is new and counts from 0. A rise from 10 to 25 adds
        // 15, while a fall is ignored, so spending never takes progress away.
        if (change.After && change.After->GetItemType() == _requiredItemType)
            if (const int64_t gain = change.After->Quantity() - (change.Before ? change.Before->Quantity() : 0); gain > 0)
                AddProgress(gain);
    });
}

void DailyMissionItemCounter::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}

// Cards are counted whatever the vehicle, so the kind is None and the handler does not look at it.
DailyCardCounter::DailyCardCounter(Ref<ICard> card, int requiredCount)
    : DailyMissionElement(VehicleKind::None, requiredCount), _card(std::move(card))
{
}

void DailyCardCounter::OnInitialize()
{
    _connections +=
        CurrentPlayer().CardsGrantedChanged.Connect(this, [this](const Ref<ICard>& card, int64_t total, int64_t totalBefore) {
            // The event carries running totals, so the difference is the size of this grant: from
            // 4 to 7 adds 3.
            if (card && card->CanMerge(_card))
                AddProgress(total - totalBefore);
        });
}
}
