#pragma once

#include "core/geometry/Vector3g.h"
#include "economy/core/events/GameEvent.h"
#include <optional>

namespace Autoryn::Economy
{
class IMission;
class VehicleSaleInfo;
}

// What moves the game between the menu, loading and play.
namespace Autoryn::Control
{
// clang-format off
struct StartGameControlEvent : Economy::AbstractControlEvent {};
struct MissionStartedControlEvent : Economy::AbstractControlEvent {};
struct MissionFinishedControlEvent : Economy::AbstractControlEvent {};
struct CancelMissionControlEvent : Economy::AbstractControlEvent {};
struct EnableRestartMissionControlEvent : Economy::AbstractControlEvent {};
struct GameFinishedControlEvent : Economy::AbstractControlEvent {};
struct GameJobFinishedControlEvent : Economy::AbstractControlEvent {};
struct FadeInControlEvent : Economy::AbstractControlEvent {};
struct FadeOutControlEvent : Economy::AbstractControlEvent {};
// clang-format on

struct GameCanRestartControlEvent : Economy::AbstractControlEvent
{
    AUTORYN_REFLECTED(GameCanRestartControlEvent);
    GameCanRestartControlEvent(bool canRestart, bool isNextMission) : CanRestart(canRestart), IsNextMission(isNextMission) {}

    bool CanRestart;
    bool IsNextMission;
};

struct GameVehicleBrokenControlEvent : Economy::AbstractControlEvent
{
    AUTORYN_REFLECTED(GameVehicleBrokenControlEvent);
    explicit GameVehicleBrokenControlEvent(bool isVehicleBroken) : IsVehicleBroken(isVehicleBroken) {}

    bool IsVehicleBroken;
};

struct AbstractTeleportControlEvent : Economy::AbstractControlEvent
{
    AUTORYN_REFLECTED(AbstractTeleportControlEvent);

    Ref<Economy::VehicleSaleInfo> Vehicle;
    Core::Vector3g Target;
    float YAngle = 0.0f; // Degrees
};

struct TeleportToPositionControlEvent : AbstractTeleportControlEvent
{
    TeleportToPositionControlEvent(Ref<Economy::VehicleSaleInfo> vehicle, float x, float y, float z, float angle);
};

struct TeleportToMissionControlEvent : AbstractTeleportControlEvent
{
    /// Throws for a mission that has no place to start from.
    TeleportToMissionControlEvent(Ref<Economy::VehicleSaleInfo> vehicle, const Ref<Economy::IMission>& mission);

    bool IsJob = false;                           // Its start is a parking place, beside which the vehicle is put on the road
    std::optional<Core::Vector3g> JobDestination; // Where the job leads first, which its vehicle starts facing
};
}
