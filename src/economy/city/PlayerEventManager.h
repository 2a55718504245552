#pragma once

#include "economy/city/AnalyticEventManager.h"
#include "economy/city/StatusMessageManager.h"

#include <unordered_map>

namespace Autoryn::Economy
{
class IMission;

/// Turns what happens to the player into sounds and on-screen messages. It changes nothing in the model.
class PlayerEventManager : public virtual Object
{
public:
    void Initialize(Player& player);
    void Uninitialize();

private:
    void WatchVehicle(const Ref<VehicleSaleInfo>& vehicle);
    void WatchMission(const Ref<IMission>& mission);
    void OnMissionStarted(const Ref<IMission>& mission);
    void OnMissionFinished(const Ref<IMission>& mission, bool completed);

    StatusMessageManager _statusMessageManager;
    AnalyticEventManager _analyticEventManager;
    Connections _connections;
    Connection _healthWatch;
    std::unordered_map<const IMission*, Connections> _missionConnections;
};
}
