/*
 * Decides whether a pack can be unlocked and whether its first available mission can be started,
 * and carries out both. The shared base listens to the start test of one mission, supplied by
 * `MissionToWatch`, and picks that mission anew whenever one of the pack finishes. Each change
 * leads to `CheckCanExecute`, and the subclasses give their answer in `InternalCanExecute`.
 */
#include "economy/missions/MissionPackCommands.h"

#include "economy/core/commands/CommandResult.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/MissionPack.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"

namespace Autoryn::Economy
{
void MissionPackCommand::SubscribeEvents()
{
    _connections += _pack->MissionFinished.Connect(this, &MissionPackCommand::Rebind);
    Watch();
}

void MissionPackCommand::Rebind()
{
    // Watching comes first, so that the listener is already on the new mission when the answer is
    // tested again.
    Watch();
    CheckCanExecute();
}

void MissionPackCommand::Watch()
{
    const Ref<IMission> mission = MissionToWatch();
    // Without a mission to watch, the slot receives an empty connection.
    _canStartChanged = mission ? mission->CanStartChanged.Connect(this, &MissionPackCommand::CheckCanExecute) : Connection();
}

MissionPackUnlockCommand::MissionPackUnlockCommand(MissionPack& pack) : MissionPackCommand(pack)
{
    SetAction([this] { _pack->Unlock(); });
    // The vehicle is looked up once, at construction; a pack that requires none leaves the
    // reference empty.
    if (const std::string vehicleId = pack.GetRequiredVehicleId(); !vehicleId.empty())
        _requiredVehicle = CurrentPlayer().GetGarage()->GetVehicleById(vehicleId);
}

Ref<IMission> MissionPackUnlockCommand::MissionToWatch() const
{
    return _pack->Missions().empty() ? nullptr : _pack->Missions().front();
}

void MissionPackUnlockCommand::SubscribeEvents()
{
    MissionPackCommand::SubscribeEvents();
    if (_requiredVehicle)
        RecheckOn(_requiredVehicle->Purchased);
}

Ref<ICommandData> MissionPackUnlockCommand::InternalCanExecute()
{
    if (!_pack->IsLocked())
        return CommandData::GetData(CommandStatus::MissionPackAlreadyUnlocked);
    const Ref<VehicleSaleInfo> vehicle = _requiredVehicle.Lock();
    // A vehicle that was not found, or no longer exists, locks to null and skips this test.
    if (vehicle && !vehicle->IsPurchased())
        return CommandData::GetData(CommandStatus::VehicleNotPurchased);
    const Ref<IMission> first = MissionToWatch();
    // An empty pack, or one with a mission already completed, needs no start test to be unlocked.
    if (!first || _pack->CompletedMissionCount() > 0)
        return CommandData::Ok();

    // Asking the start command also wakes it: it reports changes only once it has been asked.
    const Ref<ICommandData> withSelected = first->CanStart()->GetCommandData();
    const Ref<ICommandData> withRequired = vehicle ? first->CanStartWithVehicle(vehicle) : nullptr;
    return CommandData::Merge(withRequired ? withRequired : withSelected, CommandData::Ok());
}

MissionPackCanStartFirstAvailableCommand::MissionPackCanStartFirstAvailableCommand(MissionPack& pack) : MissionPackCommand(pack)
{
    SetAction([this] {
        // Looked up when the action runs, so it starts the mission that is first available at that
        // moment.
        if (const Ref<IMission> mission = MissionToWatch())
            mission->CanStart()->Execute(true);
    });
}

Ref<IMission> MissionPackCanStartFirstAvailableCommand::MissionToWatch() const
{
    return _pack->FirstAvailableMission();
}

Ref<ICommandData> MissionPackCanStartFirstAvailableCommand::InternalCanExecute()
{
    if (_pack->IsLocked())
        return CommandData::GetData(CommandStatus::MissionPackIsLocked);
    if (_pack->IsComplete())
        return CommandData::GetData(CommandStatus::MissionExpired);
    const Ref<IMission> mission = MissionToWatch();
    if (!mission)
        return CommandData::GetData(CommandStatus::IncorrectMissionState);
    return CommandData::Merge(mission->CanStart()->GetCommandData(), CommandData::Ok());
}
}
