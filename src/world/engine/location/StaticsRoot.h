#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Autoryn::World
{
class DynamicMapLoader;
class ILocationSystem;
class NavigationSystem;
class TrafficManager;
class WaypointsRoot;

/// The root of a location's scene. It starts the map loader, the navigation and the traffic, one a frame, and stops them in
/// reverse.
class StaticsRoot final : public Component
{
public:
    AUTORYN_REFLECTED(StaticsRoot);

    /// With the root when it is created, and with none when it is destroyed.
    static Event<Handle<StaticsRoot>>& Loaded();

    const Handle<TrafficManager>& GetTrafficManager() const { return _trafficManager; }
    const Handle<DynamicMapLoader>& GetDynamicMapLoader() const { return _dynamicMapLoader; }
    const Handle<NavigationSystem>& GetNavigationSystem() const { return _navigationSystem; }
    const Handle<WaypointsRoot>& TrafficWaypointsRoot() const { return _trafficWaypointsRoot; }
    const Handle<WaypointsRoot>& NavigationWaypointsRoot() const { return _navigaionWaypointsRoot; }

    /// Whether every system has had its turn to start.
    bool IsStarted() const { return _isStarted; }

    std::string LocationName = "RudIraz";

private:
    struct System
    {
        Handle<ILocationSystem> Instance;
        Handle<WaypointsRoot> Roads;
    };

    void OnCreated() override;
    void OnDestroyed() override;
    Routine StartSystems();

    Handle<TrafficManager> _trafficManager;
    Handle<DynamicMapLoader> _dynamicMapLoader;
    Handle<NavigationSystem> _navigationSystem;
    Handle<WaypointsRoot> _trafficWaypointsRoot;
    Handle<WaypointsRoot> _navigaionWaypointsRoot;
    std::vector<System> _running;
    bool _isStarted = false;
};
}
