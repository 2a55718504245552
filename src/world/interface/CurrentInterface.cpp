#include "platform/base/Global.h"
#include "world/interface/IMapMarkers.h"
#include "world/interface/IMissionHud.h"
#include "world/interface/IParkingIndicator.h"

namespace Autoryn::World
{
namespace
{
Global<Handle<IMapMarkers>> currentMap;
Global<Event<RenderMapProfile>> profileSwitched;
Global<Handle<IParkingIndicator>> currentIndicator;
Global<Handle<IMissionHud>> currentHud;
}

Handle<IMapMarkers> IMapMarkers::Current()
{
    return *currentMap;
}

void IMapMarkers::SetCurrent(const Handle<IMapMarkers>& map)
{
    *currentMap = map;
}

Event<RenderMapProfile>& IMapMarkers::ProfileSwitched()
{
    return *profileSwitched;
}

Handle<IParkingIndicator> IParkingIndicator::Current()
{
    return *currentIndicator;
}

void IParkingIndicator::SetCurrent(const Handle<IParkingIndicator>& indicator)
{
    *currentIndicator = indicator;
}

Handle<IMissionHud> IMissionHud::Current()
{
    return *currentHud;
}

void IMissionHud::SetCurrent(const Handle<IMissionHud>& hud)
{
    *currentHud = hud;
}
}
