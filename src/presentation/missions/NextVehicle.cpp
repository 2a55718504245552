#include "presentation/missions/NextVehicle.h"

#include "control/events/DialogEvents.h"
#include "economy/city/City.h"
#include "economy/config/VehicleRecords.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/SelectionEvents.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMissionPack.h"
#include "economy/player/Player.h"
#include "economy/player/store/CardPurchase.h"
#include "presentation/windows/PauseGameWindowView.h"
#include "ui/kit/views/ViewFactory.h"

namespace Autoryn::Presentation
{
namespace
{
Ref<VehicleSaleInfo> RequiredVehicleOf(const IMissionPack& pack)
{
    return CurrentPlayer().GetGarage()->GetVehicleById(pack.GetRequiredVehicleId());
}

std::int64_t CostOf(const Ref<VehicleSaleInfo>& vehicle)
{
    return vehicle->GetCarInfo()->Cost();
}

const IMissionPack* PackOf(const std::vector<Ref<IMissionPack>>& packs, const VehicleSaleInfo& vehicle)
{
    const auto found = std::ranges::find(packs, vehicle.Id(), &IMissionPack::GetRequiredVehicleId);
    return found == packs.end() ? nullptr : found->Get();
}

// A car leads on while the player has still to buy it, or while its pack has missions left to pass. A car that only the
// garage sells, with no pack of its own, is offered too: without it the last pack, and every pack once the campaign is
// done, would lead to a car already in the garage and hide the jobs that earn the dearer ones.
bool LeadsOn(const std::vector<Ref<IMissionPack>>& packs, const VehicleSaleInfo& vehicle)
{
    if (!vehicle.IsPurchased())
        return true;
    const IMissionPack* pack = PackOf(packs, vehicle);
    return pack && !pack->IsComplete();
}

Ref<VehicleSaleInfo> GetNextVehicle(const IMissionPack& pack)
{
    const Ref<VehicleSaleInfo> own = RequiredVehicleOf(pack);
    if (!own)
        return nullptr;
    const std::vector<Ref<IMissionPack>> packs = CurrentPlayer().GetCity()->GetMissionPacks();
    Ref<VehicleSaleInfo> next;
    // The packs' cars come first, so that of two at one price the one with missions is chosen.
    std::vector<Ref<VehicleSaleInfo>> vehicles;
    for (const Ref<IMissionPack>& other : packs)
        if (const Ref<VehicleSaleInfo> vehicle = RequiredVehicleOf(*other))
            vehicles.push_back(vehicle);
    const auto& garage = CurrentPlayer().GetGarage()->VehiclesSaleInfos();
    vehicles.insert(vehicles.end(), garage.begin(), garage.end());
    for (const Ref<VehicleSaleInfo>& vehicle : vehicles)
        if (CostOf(vehicle) > CostOf(own) && (!next || CostOf(vehicle) < CostOf(next)) && LeadsOn(packs, *vehicle))
            next = vehicle;
    return next;
}
}

bool NextVehicle::Update(const IMissionPack& pack)
{
    const Ref<VehicleSaleInfo> old = std::exchange(_vehicle, GetNextVehicle(pack));
    return old != _vehicle;
}

std::string NextVehicle::Id() const
{
    return _vehicle ? _vehicle->Id() : std::string();
}

Ref<ICommandData> NextVehicle::CanBuy() const
{
    if (!_vehicle)
        return CommandData::GetData(CommandStatus::UnknownError);
    if (_vehicle->IsPurchased())
        return CommandData::GetData(CommandStatus::VehicleIsAlreadyPurchased);
    return DataOf(_vehicle->GetCardPurchase()->CanPurchase());
}

bool NextVehicle::IsWithinReach() const
{
    return _vehicle && (_vehicle->IsPurchased() || CanBuy()->IsOk());
}

void NextVehicle::GoToItsPack() const
{
    Player& player = CurrentPlayer();
    const auto map = ViewFactory::GetView<PauseGameWindowView>(RefOf(&player));
    // Without a vehicle this finds the first pack that requires none: a challenge.
    const std::vector<Ref<IMissionPack>> packs = player.GetCity()->GetMissionPacks();
    const auto found = std::ranges::find(packs, Id(), &IMissionPack::GetRequiredVehicleId);
    if (!map)
        return;
    if (found == packs.end())
    {
        // A car of the garage alone is bought where the player stands.
        if (_vehicle && !_vehicle->IsPurchased())
            GameEventSystem::Post<ShowConfirmVehiclePurchaseDialogControlEvent>(_vehicle->GetCardPurchase());
        return;
    }

    const Ref<IMissionPack>& pack = *found;
    map->SetAutoMovingTarget(pack->GetMissionPackInfo().Position(), false);
    if (!pack->IsLocked())
    {
        const Ref<IMission> mission = pack->FirstAvailableOrDefaultMission();
        player.GetCity()->SetSelectedMissionPack(pack);
        GameEventSystem::Post<MissionSelectedControlEvent>(mission, false);
    }
    else if (_vehicle)
        GameEventSystem::Post<ShowConfirmVehiclePurchaseDialogControlEvent>(_vehicle->GetCardPurchase());
}
}
