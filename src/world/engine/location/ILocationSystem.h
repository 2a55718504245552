#pragma once

#include "platform/base/Ref.h"

namespace Autoryn::World
{
class Location;
class WaypointsRoot;

/// Something that runs for as long as a location is loaded. The statics root starts and stops it.
class ILocationSystem : public virtual Object
{
public:
    virtual void Initialize(const Ref<Location>& location, const Handle<WaypointsRoot>& waypointsRoot) = 0;
    /// Only after `Initialize`, and while the location's scene is being destroyed.
    virtual void Unitialize(const Ref<Location>& location, const Handle<WaypointsRoot>& waypointsRoot) = 0;
};
}
