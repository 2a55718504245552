/*
 * Announces the scene's root, then starts its systems from a routine and records each one that
 * came up in _running. Destruction walks that record backwards, so it stops what was started, even
 * if the routine had got only part of the way, and then announces that the root is gone.
 */
#include "world/engine/location/StaticsRoot.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "world/engine/GameEngine.h"
#include "world/engine/location/DynamicMapLoader.h"
#include "world/engine/location/Location.h"
#include "world/navigation/NavigationSystem.h"
#include "world/navigation/graph/WaypointsRoot.h"
#include "world/traffic/TrafficManager.h"

namespace Autoryn::World
{
namespace
{
Global<Event<Handle<StaticsRoot>>> loaded;
}

AUTORYN_DESCRIBE(StaticsRoot, Component)
{
    type.Field("LocationName", &StaticsRoot::LocationName)
        .Field("TrafficManager", &StaticsRoot::_trafficManager)
        .Field("DynamicMapLoader", &StaticsRoot::_dynamicMapLoader)
        .Field("NavigationSystem", &StaticsRoot::_navigationSystem)
        .Field("TrafficWaypointsRoot", &StaticsRoot::_trafficWaypointsRoot)
        .Field("NavigationWaypointsRoot", &StaticsRoot::_navigaionWaypointsRoot);
}

Event<Handle<StaticsRoot>>& StaticsRoot::Loaded()
{
    return *loaded;
}

void StaticsRoot::OnCreated()
{
    // Listeners get the root before its systems have been initialised; IsStarted tells when that
    // is over.
    Loaded().Raise(this);
    StartRoutine(StartSystems());
}

Routine StaticsRoot::StartSystems()
{
    const Ref<Location> location = GameEngine::GetLocationByName(LocationName);
    if (!location)
        Fail("The list of locations has no {}", LocationName);

    const std::array<System, 3> systems = {{{_dynamicMapLoader, _navigaionWaypointsRoot},
                                            {_navigationSystem, _navigaionWaypointsRoot},
                                            {_trafficManager, _trafficWaypointsRoot}}};
    for (const System& system : systems)
    {
        // An empty handle or a failed start keeps the system out of _running, so Unitialize is not
        // called without a successful Initialize.
        if (system.Instance && Guarded([&] { system.Instance->Initialize(location, system.Roads); }))
            _running.push_back(system);
        co_await Wait::NextFrame();
    }
    _isStarted = true;
}

void StaticsRoot::OnDestroyed()
{
    // The entry is removed after its own turn, which keeps the reference valid, and a system that
    // has already been destroyed is passed over.
    for (; !_running.empty(); _running.pop_back())
        if (const System& system = _running.back(); system.Instance)
            Guarded([&] { system.Instance->Unitialize(GameEngine::GetLocationByName(LocationName), system.Roads); });
    Loaded().Raise(nullptr);
}
}
