#pragma once

#include "platform/base/Enum.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"
#include "world/missionlogic/ParkingRules.h"

namespace Autoryn::World
{
class IVehiclePhysics;

AUTORYN_ENUM(ParkingState, Ok, OutOfMaximumParkingSpeed, NotInside, WrongDirection);

/// A box to park in. It fits itself to the vehicle that is tested: `extents` is the room to spare, across and along, in metres.
class ParkingObject final : public Component
{
public:
    AUTORYN_REFLECTED(ParkingObject);

    static constexpr float Epsilon = 30.0f;                  // Degrees off the place's heading
    static constexpr float MaximumParkingSpeed = 0.1388889f; // Compared with the square of the speed

    /// The size of the box for that vehicle.
    Vector3 UpdateSize(const IVehiclePhysics& vehicle, const Vector2& extents, bool changeVisualSize);
    ParkingState IsParked(const IVehiclePhysics& vehicle, const Vector2& extents, bool changeVisualSize);
    Economy::ParkedQuality GetParkedQuality(const IVehiclePhysics& vehicle, const Vector2& extents, bool changeVisualSize);
    bool IsPointInside(const IVehiclePhysics& vehicle, const Vector3& worldPoint, const Vector2& extents, bool changeVisualSize);
    bool IsSameDir(const Transform& other) const;

    bool EnableMarker = false; // The place is a navigation target, with a marker on the minimap
    bool CheckDirection = false;

private:
    Handle<Transform> _parkingSprite; // The painted box: a flat unit square, optional
    Vector3 _lastSize;
};
}
