/*
 * Turns a falling level into status messages, picking a row by threshold and posting only when the
 * message of that kind changes. SetLevel finds the row and hands it to SetMessage, which remembers
 * the type until ResetMessage forgets it.
 */
#include "economy/city/StatusMessageManager.h"

#include "economy/city/GameSounds.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "platform/base/Math.h"

namespace Autoryn::Economy
{
namespace
{
Ref<IFreerideMission> RunningFreerideMission()
{
    const Ref<VehicleSaleInfo> vehicle = CurrentPlayer().GetGarage()->SelectedVehicleInfo();
    return vehicle && vehicle->IsAnyActiveMission() ? As<IFreerideMission>(vehicle->ActiveMissions().front()) : nullptr;
}
}

void StatusMessageManager::SetMessageInfos(std::vector<StatusMessageInfo> rows)
{
    // SetLevel takes the first match, so it needs ascending levels; rows with equal levels keep
    // their given order.
    std::ranges::stable_sort(rows, {}, &StatusMessageInfo::Level);
    _messages = std::move(rows);
}

bool StatusMessageManager::SetLevel(StatusMessageKind kind, float level)
{
    // With rows at 0.25 and 0.5, a level of 0.3 picks the 0.5 row, and 0.6 picks none.
    for (const StatusMessageInfo& row : _messages)
        if (row.MessageKind() == kind && row.Level() >= level)
            return SetMessage(kind, row.MessageType(), level);
    return false;
}

bool StatusMessageManager::SetMessage(StatusMessageKind kind, const std::string& messageType, float level)
{
    if (messageType.empty() || _currentState[kind] == messageType)
        return false;
    _currentState[kind] = messageType;

    const bool isTimeWarning = kind == StatusMessageKind::MissionTime;
    if (const Ref<IFreerideMission> mission = isTimeWarning ? RunningFreerideMission() : nullptr)
        GameEventSystem::Post<MissionStatusMessageEvent>(kind, messageType,
                                                         mission->GetFreerideMissionType() & ~FreerideMissionType::Complex);
    else
        GameEventSystem::Post<StatusMessageEvent>(kind, messageType);
    // The volume grows as time runs out: level 1 gives 0.5, 0.2 gives 0.9, and 0 gives 1.
    if (isTimeWarning)
        GameSounds::Play("AddTime", 0.5f + 0.5f * (1 - Clamp01(level)));
    return true;
}
}
