/*
 * Decides when the tutorials about mission packs may start and which pack or vehicle they point
 * at. The conditions are worked out afresh from the player's city and garage on each call. The
 * selecting tutorials use FindSelection both to test whether there is a target and to fix it at
 * the start, while BuyVehicleTutorial keeps its own pack and vehicle and may add a gift. The
 * helpers at the top hold the shared rules for an open pack, its vehicle and its next mission.
 */
#include "economy/player/tutorials/MissionTutorials.h"

#include "economy/city/City.h"
#include "economy/city/CityState.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/RefLists.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/AbstractMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/player/Player.h"
#include "economy/player/store/CardPurchase.h"
#include "platform/base/Describe.h"
#include "platform/base/Strings.h"

namespace Autoryn::Economy
{
namespace
{
City& PlayerCity()
{
    return *CurrentPlayer().GetCity();
}

bool IsOpen(const IMissionPack& pack)
{
    return !pack.IsComplete() && !pack.IsLocked();
}

/// The vehicle that the pack's first mission requires.
Ref<VehicleSaleInfo> VehicleOf(const Ref<IMissionPack>& pack)
{
    // A missing pack, a pack without missions and a mission without info all end in null, so
    // callers need only one test.
    const MissionInfo* info = pack && !pack->Missions().empty() ? pack->Missions().front()->ConfigMissionInfo() : nullptr;
    return info ? CurrentPlayer().GetGarage()->GetVehicleById(info->RequiredCarId()) : nullptr;
}

/// The locked ordinary pack whose vehicle is cheapest.
Ref<IMissionPack> GetPoorNotCompleteMissionPack()
{
    auto packs = PlayerCity().GetMissionPacks();
    // Leaves only locked, unfinished packs that are not challenges.
    std::erase_if(packs, [](const auto& pack) { return pack->IsComplete() || !pack->IsLocked() || pack->IsChallenge(); });
    // A pack without a known vehicle gets the highest possible price, so it wins only if no other
    // pack has a lower one. With prices of 300, unknown and 120 the third pack is taken; on a tie
    // the first one is.
    const auto cheapest = std::ranges::min_element(packs, {}, [](const auto& pack) {
        const auto vehicle = VehicleOf(pack);
        return vehicle ? vehicle->GetCardPurchase()->SpeindingItemCount() : std::numeric_limits<int64_t>::max();
    });
    return cheapest != packs.end() ? *cheapest : nullptr;
}

/// The next mission of an open pack that is not selected, provided that it has a start command.
Ref<AbstractMission> MissionToOffer(const IMissionPack& pack)
{
    if (!IsOpen(pack) || pack.IsSelected() || pack.Missions().empty())
        return nullptr;
    const auto available = pack.FirstAvailableMission();
    // When no mission is available, the last one of the pack stands in, so an open pack can still
    // be offered.
    const auto mission = As<AbstractMission>(available ? available : pack.Missions().back());
    return mission && mission->StartCommand() ? mission : nullptr;
}
}

AUTORYN_DESCRIBE(BuyVehicleTutorial, Tutorial)
{
    // DescribeSaved takes the keys 0 and 1, so the gift flag needs one of its own.
    type.Saved("2", "IsSuitcaseAlreadyGifted", &BuyVehicleTutorial::_isSuitcaseAlreadyGifted);
    DescribeSaved(type, "Autoryn.Economy.Existing.BuyVehicleTutorial");
}

AUTORYN_DESCRIBE(ChallengeAvailableTutorial, Tutorial)
{
    DescribeSaved(type, "Autoryn.Economy.Existing.ChallengeAvailableTutorial");
}

AUTORYN_DESCRIBE(ChallengeFinishTutorial, Tutorial)
{
    DescribeSaved(type, "Autoryn.Economy.Existing.ChallengeFinishTutorial");
}

AUTORYN_DESCRIBE(CarsTutorial, Tutorial)
{
    DescribeSaved(type, "Autoryn.Economy.Existing.CarsTutorial");
}

// Its keys are one higher than those of DescribeSaved, so it cannot use that helper without
// changing what is read from existing saves.
AUTORYN_DESCRIBE(MapTutorial, Tutorial)
{
    type.FullName("Autoryn.Economy.Existing.MapTutorial")
        .Saved("1", "IsCompleted", &MapTutorial::_isCompleted)
        .Saved("2", "TutorialType", &MapTutorial::_tutorialType);
}

// Open challenges do not hold this tutorial back; only an open ordinary pack does. There must also
// be a locked pack to lead to.
bool BuyVehicleTutorial::InternalCanStart() const
{
    const auto isOpenOrdinary = [](const auto& pack) { return !pack->IsChallenge() && IsOpen(*pack); };
    return std::ranges::none_of(PlayerCity().GetMissionPacks(), isOpenOrdinary) && GetPoorNotCompleteMissionPack();
}

// Pack, vehicle and gift are settled before the base class raises its events, so that handlers of
// Starting and Started find them in place.
void BuyVehicleTutorial::StartTutorial()
{
    _selectMissionPack = GetPoorNotCompleteMissionPack();
    const auto vehicle = VehicleOf(_selectMissionPack);
    // For any other vehicle this stays null: the tutorial still points at the pack, but gives
    // nothing.
    _buyVehicleSaleInfo = vehicle && EqualsIgnoreCase(vehicle->Id(), FREE_CAR_ID) ? vehicle : nullptr;
    if (_buyVehicleSaleInfo && IsShortOf(*_buyVehicleSaleInfo))
        GiveSuitcaseFor(_buyVehicleSaleInfo->GetCardPurchase()->Card());
    Tutorial::StartTutorial();
}

// A player who holds exactly the price is not short: with a price of 100, 99 gives true and 100
// gives false. A vehicle without a purchase gives false.
bool BuyVehicleTutorial::IsShortOf(const VehicleSaleInfo& vehicle)
{
    const auto& purchase = vehicle.GetCardPurchase();
    return purchase && CurrentPlayer().Inventory()->CountOf(purchase->SpendingItemType()) < purchase->SpeindingItemCount();
}

void BuyVehicleTutorial::CompleteTutorial()
{
    // Cleared first, so handlers of Completed no longer see the old targets.
    _selectMissionPack.Reset();
    _buyVehicleSaleInfo.Reset();
    ITutorialWithSuitcase::CompleteTutorial();
}

// Stays quiet while a challenge is already selected.
bool ChallengeAvailableTutorial::InternalCanStart() const
{
    const auto selected = PlayerCity().GetSelectedMissionPack();
    return (!selected || !selected->IsChallenge()) && FindSelection();
}

Ref<IMissionPack> ChallengeAvailableTutorial::FindSelection() const
{
    return FirstOrNone(PlayerCity().GetMissionPacks(), [](const auto& pack) {
        const auto mission = pack->IsChallenge() ? MissionToOffer(*pack) : nullptr;
        // A start command alone is not enough; the mission must also agree to start now.
        return mission && mission->CanStart()->IsOk();
    });
}

// One attempt at any mission of the selected challenge is enough; it need not have been won.
bool ChallengeFinishTutorial::InternalCanStart() const
{
    const auto selected = PlayerCity().GetSelectedMissionPack();
    const auto isTried = [](const auto& mission) { return mission->AttemptCount() >= 1; };
    return selected && selected->IsChallenge() && std::ranges::any_of(selected->Missions(), isTried) && FindSelection();
}

// Looks first for an ordinary pack whose next mission can start with that mission's own vehicle.
// Failing that, it falls back to the first pack that requires the vehicle now selected in the
// garage.
Ref<IMissionPack> ChallengeFinishTutorial::FindSelection() const
{
    const auto packs = PlayerCity().GetMissionPacks();
    const auto playable = FirstOrNone(packs, [](const auto& pack) {
        const auto mission = pack->IsChallenge() ? nullptr : MissionToOffer(*pack);
        const auto answer = mission ? mission->CanStartWithVehicle(mission->Vehicle()) : nullptr;
        return answer && answer->IsOk();
    });
    if (playable)
        return playable;

    const auto vehicle = CurrentPlayer().GetGarage()->SelectedVehicleInfo();
    return FirstOrNone(packs, [&](const auto& pack) { return pack->GetRequiredVehicleId() == vehicle->Id(); });
}

// Only SelectingTutorial::StartTutorial reaches this search, as InternalCanStart answers false
// without it.
Ref<IMissionPack> MapTutorial::FindSelection() const
{
    const auto selected = PlayerCity().GetSelectedMissionPack();
    return FirstOrNone(PlayerCity().GetMissionPacks(),
                       [&](const auto& pack) { return pack != selected && IsOpen(*pack) && !pack->IsShowed(); });
}

// The order of the states comes before that of the vehicles: the first inactive state with a match
// decides. A vehicle matches if it shares at least one kind flag with the state and has missions
// of its own.
Ref<VehicleSaleInfo> CarsTutorial::FindSelection() const
{
    for (const auto& state : PlayerCity().States().Values())
    {
        if (state == PlayerCity().ActiveState())
            continue;
        const auto hasMissions = [&](const auto& vehicle) {
            return HasAnyFlag(vehicle->GetVehicleKind(), state->GetVehicleKind()) && vehicle->VehicleOrientiedMissionCount() > 0;
        };
        if (const auto vehicle = FirstOrNone(CurrentPlayer().GetGarage()->VehiclesSaleInfos(), hasMissions))
            return vehicle;
    }
    return nullptr;
}
}
