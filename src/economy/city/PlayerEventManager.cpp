/*
 * Listens to the player, the city and the garage and answers with sounds, messages and status
 * levels. Initialize makes the lasting connections; from there WatchVehicle follows the selected
 * vehicle and WatchMission follows each started mission. Those two keep their connections apart
 * from the lasting ones, because they are replaced whenever the selection or the mission changes.
 * Uninitialize drops all three groups.
 */
#include "economy/city/PlayerEventManager.h"

#include "economy/city/City.h"
#include "economy/city/GameSounds.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/GameInfo.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/missions/kinds/GarbageMission.h"
#include "economy/missions/kinds/PickupMission.h"
#include "economy/player/Player.h"
#include "economy/settings/texts/Localization.h"
#include "platform/base/Format.h"

namespace Autoryn::Economy
{
namespace
{
constexpr const char* GarbageMessageStartKey = "mission.garbage.start";
constexpr const char* GarbageMessageProgressKey = "mission.garbage.progress";
constexpr const char* PickupMessageProgressKey = "mission.pickup.progress";
constexpr const char* PizzaMessageProgressKey = "mission.pizza.progress";
constexpr float GarbageStartMessageSeconds = 3;

void ShowProgress(const char* key, int64_t count, int64_t total)
{
    GameEventSystem::Post<ShowMessageEvent>(Format(Localization::Instance().GetLangText(key), count, total));
}

void OnVehicleHealthChanged(const VehicleSaleInfo& vehicle, float health, float healthBefore)
{
    const bool isHurt = health < healthBefore;
    // Recovery is reported only while the vehicle has an active mission, but damage is reported
    // whenever the player is in the game. Unchanged health satisfies neither condition.
    const bool isMendedOnTheJob = health > healthBefore && vehicle.IsAnyActiveMission();
    if (!GameInfo::IsInGame() || !(isHurt || isMendedOnTheJob))
        return;
    if (isHurt)
        GameSounds::PlayOuch();
    const int points = vehicle.GetHealthPoints(health) - vehicle.GetHealthPoints(healthBefore);
    GameEventSystem::Instance().AddEvent(WarningMessageEvent::HealthChange(points, !isHurt));
}
}

void PlayerEventManager::Initialize(Player& player)
{
    const Garage& garage = *player.GetGarage();
    // Only a falling balance makes a sound; income is silent.
    _connections += player.AfterMoneyChanged.Connect([](int64_t money, int64_t moneyBefore) {
        if (money < moneyBefore)
            GameSounds::Play("Buy");
    });
    _connections += player.GetCity()->MissionStarted.Connect(this, &PlayerEventManager::OnMissionStarted);
    _connections += player.GetCity()->MissionFinished.Connect(this, &PlayerEventManager::OnMissionFinished);
    _connections += garage.VehicleInfoSelectionChanged.Connect(this, &PlayerEventManager::WatchVehicle);
    // The event above reports changes only, so the vehicle already selected has to be watched by
    // hand.
    WatchVehicle(garage.SelectedVehicleInfo());

    // A job runs on through a change of configuration, which replaces this manager.
    const Ref<IMission> job = player.GetCity()->GetJobMissionContainer().Mission();
    // Its MissionStarted event has already passed, so without this its progress would go
    // unreported.
    if (job && job->GetMissionState() == MissionState::InProgress)
        WatchMission(job);

    if (const Ref<Config> config = ConfigHelper::LastSuccessConfig())
        _statusMessageManager.SetMessageInfos(config->StatusMessages());
    _analyticEventManager.Initialize(player);
}

void PlayerEventManager::Uninitialize()
{
    _connections.Clear();
    _missionConnections.clear();
    // A null vehicle ends the health watch and also resets the vehicle's status messages.
    WatchVehicle(nullptr);
    _analyticEventManager.Uninitialize();
}

void PlayerEventManager::WatchVehicle(const Ref<VehicleSaleInfo>& vehicle)
{
    _healthWatch.Disconnect();
    // The lambda captures a plain reference because it is stored in the vehicle's own event, where
    // a Ref would keep the vehicle alive for as long as the connection lasts.
    if (vehicle)
        _healthWatch = vehicle->HealthChanged.Connect(
            [&watched = *vehicle](float health, float healthBefore) { OnVehicleHealthChanged(watched, health, healthBefore); });
    // Without these resets, a message last posted for the previous vehicle would suppress the same
    // one for the new vehicle.
    _statusMessageManager.ResetMessage(StatusMessageKind::VehicleHealth);
    _statusMessageManager.ResetMessage(StatusMessageKind::Collision);
}

void PlayerEventManager::WatchMission(const Ref<IMission>& mission)
{
    // Clearing the entry first means that watching the same mission again replaces its handlers
    // and does not double every message. The key is a bare address, so the entry must go when the
    // mission finishes.
    Connections& connections = _missionConnections[mission.Get()];
    connections.Clear();
    connections += mission->MissionTimeChanged.Connect(this, [this](const Ref<IMission>& running) {
        // The level is the share of time left: 30 remaining of 120 gives 0.25. A mission without a
        // limit has no such share and is skipped.
        if (running->TimeLimit() < NoLimit)
            _statusMessageManager.SetLevel(StatusMessageKind::MissionTime, running->RemainTime() / running->TimeLimit());
    });
    if (const auto garbage = As<GarbageMission>(mission))
        connections += garbage->DeliveredItemCountChanged.Connect([](const Ref<GarbageMission>& run, int64_t count) {
            ShowProgress(GarbageMessageProgressKey, count, run->RequiredItemCount());
        });
    if (const auto pickup = As<PickupMission>(mission))
        connections += pickup->DeliveredItemCountChanged.Connect([](const Ref<PickupMission>& run, int64_t count) {
            ShowProgress(PickupMessageProgressKey, count, run->TotalItemsCount());
        });
    if (const auto tour = As<ComplexMission>(mission))
        connections += tour->FinishedMissionCountChanged.Connect([](const Ref<ComplexMission>& run, int64_t count) {
            ShowProgress(PizzaMessageProgressKey, count, run->TotalMissionCount());
        });
}

void PlayerEventManager::OnMissionStarted(const Ref<IMission>& mission)
{
    // Forgets the last time warning, so that the new mission can post the same one again.
    _statusMessageManager.ResetMessage(StatusMessageKind::MissionTime);
    WatchMission(mission);
    if (const auto garbage = As<GarbageMission>(mission))
    {
        // Built by hand instead of through Post, because the duration has to be set before the
        // event is queued.
        const auto message = MakeRef<ShowMessageEvent>(
            Format(Localization::Instance().GetLangText(GarbageMessageStartKey), garbage->RequiredItemCount()));
        message->SetDuration(GarbageStartMessageSeconds);
        GameEventSystem::Instance().AddEvent(message);
    }
}

void PlayerEventManager::OnMissionFinished(const Ref<IMission>& mission, bool completed)
{
    GameEventSystem::Post<MissionFinishEvent>(completed);
    // Drops the progress handlers together with the entry; a mission that was never watched has
    // none, and the erase does nothing.
    _missionConnections.erase(mission.Get());
}
}
