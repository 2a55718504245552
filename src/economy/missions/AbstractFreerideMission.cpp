/*
 * Runs a mission between two parking places and can pay its award in shares. The places are kept
 * by id and looked up at each use, so their users have to cope with an empty Ref. Initialising
 * lists the mission at its start, ListAtDestination adds it at the destination, and uninitialising
 * takes it off both. Start, Finish and Cancel run the base class first and then reset the time in
 * the state, while UpdateTime passes no time to the base class as long as the vehicle is near the
 * destination.
 */
#include "economy/missions/AbstractFreerideMission.h"

#include "economy/core/entities/EntityContainer.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/MissionCommands.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/AwardUtils.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/items/ItemStorage.h"

namespace Autoryn::Economy
{
AbstractFreerideMission::AbstractFreerideMission(MissionTerms terms, const Ref<ParkingPlace>& start,
                                                 const Ref<ParkingPlace>& destination)
    : AbstractMission(std::move(terms)), _startPlaceId(start ? start->Id() : ""),
      _destinationPlaceId(destination ? destination->Id() : "")
{
}

void AbstractFreerideMission::OnInitialize()
{
    AbstractMission::OnInitialize();
    if (const Ref<ParkingPlace> start = StartPlace())
        start->AddMission(this);
}

void AbstractFreerideMission::OnUninitialize()
{
    AbstractMission::OnUninitialize();
    // Both places are asked, whether or not ListAtDestination ran; a place that is no longer found
    // is skipped.
    for (const Ref<ParkingPlace>& place : {StartPlace(), Destination()})
        if (place)
            place->RemoveMission(this);
}

void AbstractFreerideMission::ListAtDestination()
{
    if (const Ref<ParkingPlace> destination = Destination())
        destination->AddMission(this);
}

void AbstractFreerideMission::Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime)
{
    AbstractMission::Start(vehicle, currentTime);
    SetLifeTimeInThisState(0);
}

void AbstractFreerideMission::Finish(bool completed)
{
    // The base call may drop the last other Ref to this mission, and the line after it still uses
    // the object.
    const auto keepAlive = RefOf(this);
    AbstractMission::Finish(completed);
    SetLifeTimeInThisState(0);
}

void AbstractFreerideMission::Cancel()
{
    AbstractMission::Cancel();
    SetLifeTimeInThisState(0);
}

void AbstractFreerideMission::UpdateTime(float deltaTime)
{
    const Ref<VehicleSaleInfo> vehicle = Vehicle();
    const Ref<ParkingPlace> destination = Destination();
    // Being near counts only for the destination it was measured against; after a change of
    // destination the vehicle has to come within the freeze distance anew.
    const bool wasNear = _isNearToDestination && destination && destination->Id() == _nearDestinationId;
    // Distances are compared squared. With limits of, say, 100 to freeze and 225 to release, a
    // vehicle 12 away gives 144: it stays near if it was, but does not become near.
    const bool isNear = vehicle && destination && destination->Visible() && GetMissionState() == MissionState::InProgress &&
                        Vector3g::DistanceSquared(vehicle->Position(), destination->Position()) <
                            (wasNear ? ReleaseSquaredDistance : FreezeSquaredDistance);
    _nearDestinationId = isNear ? destination->Id() : std::string();
    if (std::exchange(_isNearToDestination, isNear) != isNear)
        IsNearToDestinationChanged.Raise(isNear);
    if (!isNear)
        AbstractMission::UpdateTime(deltaTime);
}

Ref<ParkingPlace> AbstractFreerideMission::StartPlace() const
{
    return EntityContainer::Instance().GetModelById<ParkingPlace>(_startPlaceId);
}

Ref<ParkingPlace> AbstractFreerideMission::Destination() const
{
    return EntityContainer::Instance().GetModelById<ParkingPlace>(_destinationPlaceId);
}

std::optional<Vector3g> AbstractFreerideMission::PositionOf(const Ref<ParkingPlace>& place)
{
    return place ? std::optional(place->Position()) : std::nullopt;
}

Ref<ICommand> AbstractFreerideMission::CreateStartCommand()
{
    return MakeRef<FreerideMissionStartCommand>(*this);
}

void AbstractFreerideMission::ClearAward()
{
    Ref<IAward> award = MissionAward();
    if (!award)
        return;
    // A part goes as a whole if one of its items is money or experience, and its other items go
    // along.
    const auto removed = AwardUtils::ExtractAndRemoveSuitcaseAwards(award, [](const Ref<IAward>& part) {
        const auto items = As<ItemsAward>(part);
        return items && std::ranges::any_of(items->AwardItems(), [](const Ref<ItemQuantity>& item) {
                   return item->GetItemType() == ItemType::Money || item->GetItemType() == ItemType::Experience;
               });
    });
    // The mission gets its reduced award before the removed parts are uninitialised and
    // unregistered.
    SetMissionAward(award);
    for (const auto& part : removed)
    {
        part->Uninitialize();
        part->Unregister(EntityContainer::Instance());
    }
}

Ref<IAward> AbstractFreerideMission::CreatePay(ItemType itemType, int64_t count, AwardType awardType)
{
    const auto base = MakeRef<ItemsAward>(awardType, itemType, count);
    // Rounding is the outer wrapper, so it is given the luxury award and not the bare count.
    return MakeRef<RoundedItemsAward>(awardType, MakeRef<LuxuryItemsAward>(base));
}

void AbstractFreerideMission::PayShare(int64_t count, int64_t total)
{
    const auto pay = [&](ItemType itemType, int64_t whole) {
        // Multiplies before dividing, because integer division first would turn a partial share
        // into 0: 1 of 3 with 100 pays 1 * 100 / 3 = 33. The test on the total also prevents a
        // division by zero.
        if (whole > 0 && total > 0)
            CurrentPlayer().AddAward(CreatePay(itemType, count * whole / total, AwardType::InMissionAward));
    };
    // Base quantities are split, because CreatePay puts the luxury wrapper around each share
    // itself.
    pay(ItemType::Experience, AwardExtention::GetBaseExperienceAwardQuantity(MissionAward()));
    pay(ItemType::Money, AwardExtention::GetBaseMoneyAwardQuantity(MissionAward()));
}
}
