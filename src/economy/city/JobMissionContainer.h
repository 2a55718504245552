#pragma once

#include "economy/garage/VehicleKind.h"
#include "platform/base/Event.h"

#include <vector>

namespace Autoryn::Economy
{
class AbstractFreerideMission;
class IMission;

/// Holds the one freeride job of the moment and relays its start and finish. Nothing of it is saved.
class JobMissionContainer
{
public:
    /// The slot that is due after that many jobs; empty for a kind of vehicle that gets none.
    static std::string_view SlotIdFor(VehicleKind vehicleKind, int freerideMissionPassed);

    const Ref<AbstractFreerideMission>& Mission() const { return _mission; }

    /// The current job while it is unplayed and still fits; otherwise, on a restart, the same job anew, or else the next one.
    Ref<AbstractFreerideMission> GetMission(VehicleKind vehicleKind, int freerideMissionPassed, bool restart);

    /// Drops the current job and those waiting for the main menu, for when the player is unloaded.
    void Clear();

    Event<Ref<IMission>, float> MissionStarted;
    Event<Ref<IMission>, bool> MissionFinished;

private:
    static Ref<IMission> CreateMission(VehicleKind vehicleKind, int freerideMissionPassed);
    static Ref<IMission> RecreateMission(const Ref<IMission>& oldMission);
    void ReleaseAtMainMenu(Ref<IMission> mission);
    void ReleaseReplaced();

    Ref<AbstractFreerideMission> _mission;
    Connections _relays;
    std::vector<Ref<IMission>> _replaced; // Screens may show them until the main menu comes up
    Connection _mainMenuWatch;
};
}
