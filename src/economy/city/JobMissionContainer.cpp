/*
 * Keeps one current freeride job and decides when it must give way to another. GetMission returns
 * it while it still fits, and otherwise regenerates it for a restart or generates the next one
 * from a slot rotation. A new mission is registered and initialized before it is handed out, and
 * its events are then relayed through the container's own. A job replaced by the next one waits in
 * a list and is torn down at the main menu, while a restarted one is torn down at once.
 */
#include "economy/city/JobMissionContainer.h"

#include "core/KestrovLogger.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/GameInfo.h"
#include "economy/core/Relay.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/missions/AbstractFreerideMission.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/generation/MissionPackGenerator.h"
#include "platform/base/Guid.h"
#include "platform/base/Log.h"
#include "platform/base/Stream.h"

namespace Autoryn::Economy
{
namespace
{
// Repeated entries set the proportions of the rotation: counts 0 to 2 give the taxi slot, 3 gives
// pizza, and 4 starts over with the taxi.
constexpr std::string_view LightWeightSlots[] = {"slot_taxi_1_1", "slot_taxi_1_1", "slot_taxi_1_1", "slot_pizza_1"};
constexpr std::string_view PickupSlots[] = {"slot_pickup_1_1", "slot_pickup_1_1", "slot_pickup_1_1", "slot_pickup_1_1",
                                            "slot_garbage_1"};

Ref<IMission> Enlist(const Ref<IMission>& mission)
{
    if (mission)
    {
        mission->Register(EntityContainer::Instance());
        mission->Initialize();
    }
    return mission;
}

void Retire(IMission& mission)
{
    mission.Uninitialize();
    mission.Unregister(EntityContainer::Instance());
}
}

std::string_view JobMissionContainer::SlotIdFor(VehicleKind vehicleKind, int freerideMissionPassed)
{
    const auto due = [&](std::span<const std::string_view> rotation) {
        // The signed size keeps the remainder signed, so a negative count gives either 0 or a
        // negative index, and the latter ends as an empty slot.
        const std::ptrdiff_t index = freerideMissionPassed % std::ssize(rotation);
        return index >= 0 ? rotation[static_cast<size_t>(index)] : std::string_view();
    };
    switch (vehicleKind)
    {
    case VehicleKind::LightWeight: return due(LightWeightSlots);
    case VehicleKind::Pickup: return due(PickupSlots);
    default: return {};
    }
}

Ref<AbstractFreerideMission> JobMissionContainer::GetMission(VehicleKind vehicleKind, int freerideMissionPassed, bool restart)
{
    // This check comes before restart is looked at, so restarting a job that has no attempts yet
    // returns the same object.
    if (_mission && _mission->IsEnabledForVehicle(vehicleKind) && _mission->AttemptCount() == 0 &&
        _mission->CompleteCount() == freerideMissionPassed)
        return _mission;

    _relays.Clear();
    const Ref<IMission> old = _mission;
    // On a restart RecreateMission retires the old job itself, so queueing it here as well would
    // tear it down twice.
    if (old && !restart)
        ReleaseAtMainMenu(old);
    _mission = As<AbstractFreerideMission>(restart ? RecreateMission(old) : CreateMission(vehicleKind, freerideMissionPassed));
    if (_mission)
    {
        _relays += Relay(_mission->MissionStarted, MissionStarted);
        _relays += Relay(_mission->MissionFinished, MissionFinished);
    }
    return _mission;
}

Ref<IMission> JobMissionContainer::CreateMission(VehicleKind vehicleKind, int freerideMissionPassed)
{
    MissionInfo info;
    info.procedure_slot_id = SlotIdFor(vehicleKind, freerideMissionPassed);
    if (info.procedure_slot_id.empty())
        return nullptr;
    info.mission_id = Guid::New().ToString();
    info.vehicle_kind = EnumName(vehicleKind);

    const Ref<IMission> mission = MissionPackGenerator::GenerateMission(info, freerideMissionPassed);
    // Enlist leaves a null mission alone, so Retire below is meant for a real mission whose setup
    // broke off halfway.
    if (Guarded([&] { Enlist(mission); }))
        return mission;
    Retire(*mission);
    return nullptr;
}

Ref<IMission> JobMissionContainer::RecreateMission(const Ref<IMission>& oldMission)
{
    if (!oldMission)
        return nullptr;
    MissionSelection& selection = MissionSelection::Instance();
    const bool wasSelected = oldMission->IsSelected() && selection.Mission() == oldMission;
    Retire(*oldMission);
    // The old mission is unregistered by now, so the two are never registered side by side.
    const Ref<IMission> twin = Enlist(MissionPackGenerator::RegenerateMission(*oldMission));
    if (wasSelected)
        selection.SetMission(twin);
    return twin;
}

void JobMissionContainer::ReleaseAtMainMenu(Ref<IMission> mission)
{
    _replaced.push_back(std::move(mission));
    // One watch serves the whole list; jobs replaced while it is running just join the queue.
    if (!_mainMenuWatch)
        _mainMenuWatch = Timers::EveryFrame([this] {
            if (GameInfo::IsMainMenu())
                ReleaseReplaced();
        });
}

void JobMissionContainer::ReleaseReplaced()
{
    _mainMenuWatch.Disconnect();
    // The list is emptied before the loop, so anything queued during the teardown lands in a fresh
    // list and is not lost.
    for (const Ref<IMission>& mission : std::exchange(_replaced, {}))
    {
        KestrovLogger::WarnFormat("unregister mission type:{0} id:{1}", mission->GetMissionKind(), mission->Id());
        if (MissionSelection::Instance().Mission() == mission)
            MissionSelection::Instance().SetMission(nullptr);
        Retire(*mission);
    }
}

void JobMissionContainer::Clear()
{
    _relays.Clear();
    _mainMenuWatch.Disconnect();
    if (_mission)
        _replaced.push_back(std::exchange(_mission, nullptr));
    for (const Ref<IMission>& mission : std::exchange(_replaced, {}))
        mission->Unregister(EntityContainer::Instance());
}
}
