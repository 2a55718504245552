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

Ref<VehicleSaleInfo> GetNextVehicle(const IMissionPack& pack)
{
    const Ref<VehicleSaleInfo> own = RequiredVehicleOf(pack);
    if (!own)
        return nullptr;
    Ref<VehicleSaleInfo> next;
    for (const Ref<IMissionPack>& other : CurrentPlayer().GetCity()->GetMissionPacks())
    {
        const Ref<VehicleSaleInfo> vehicle = RequiredVehicleOf(*other);
        if (vehicle && CostOf(vehicle) > CostOf(own) && (!next || CostOf(vehicle) < CostOf(next)))
            next = vehicle;
    }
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
    if (!map || found == packs.end())
        return;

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
