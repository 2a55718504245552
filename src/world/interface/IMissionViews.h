#pragma once

#include "platform/base/Ref.h"

namespace Autoryn::Economy
{
class SimpleWorldObject;
class VehicleSaleInfo;
}

namespace Autoryn
{
class SceneObject;
}

namespace Autoryn::World
{
class Vehicle;

/// What a mission needs of the views that stand for the model in the world.
class IMissionViews : public virtual Object
{
public:
    /// None until the world root has put itself here.
    static Handle<IMissionViews> Current();
    static void SetCurrent(const Handle<IMissionViews>& views);

    /// The parent of what belongs to no mission.
    virtual Handle<SceneObject> WorldRoot() const = 0;
    /// Hands the controls over to that vehicle.
    virtual void SetPlayerVehicle(const Handle<Vehicle>& vehicle) const = 0;
    /// The garage vehicle's body in the world, or none.
    virtual Handle<Vehicle> FindVehicleObject(const Ref<Economy::VehicleSaleInfo>& vehicle) const = 0;
    virtual void SetHealthWidgetActive(const Ref<Economy::VehicleSaleInfo>& vehicle, bool active) const = 0;
    /// The marker lasts as long as the object is registered.
    virtual void AddMiniMapMarker(const Ref<Economy::SimpleWorldObject>& object) const = 0;
};
}
