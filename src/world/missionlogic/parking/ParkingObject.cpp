/*
 * Judges how a vehicle stands to a parking box that is sized from that vehicle's own bounds. The
 * inside, quality and point checks all take the box from UpdateSize, which can also rescale the
 * painted sprite, and centre it on the place's origin. IsParked tests speed, then position, then
 * heading, and answers with the first that fails.
 */
#include "world/missionlogic/parking/ParkingObject.h"

#include "platform/base/Describe.h"
#include "world/vehicles/physics/IVehiclePhysics.h"

namespace Autoryn::World
{
using Economy::ParkedQuality;

namespace
{
constexpr float Headroom = 12.0f;
}

AUTORYN_DESCRIBE(ParkingObject, Component)
{
    type.Field("EnableMarker", &ParkingObject::EnableMarker)
        .Field("CheckDirection", &ParkingObject::CheckDirection)
        .Field("ParkingSprite", &ParkingObject::_parkingSprite);
}

Vector3 ParkingObject::UpdateSize(const IVehiclePhysics& vehicle, const Vector2& extents, bool changeVisualSize)
{
    // The room is a total: a car 2 m wide with extents.x of 1 gets a box 3 m wide, half a metre to
    // spare on either side.
    const Vector3 size = vehicle.LocalBounds().Size() + Vector3(extents.x, Headroom, extents.y);
    if (changeVisualSize && size != _lastSize && _parkingSprite)
    {
        // Divided out below, so that 3 m under a parent scaled by 2 becomes a local 1.5.
        const Vector3 inherited = _parkingSprite->Parent()->WorldScale();
        // Painted as large as the box that takes the car: painted a metre smaller, a car over its lines was taken.
        _parkingSprite->SetLocalScale({size.x / inherited.x, 1.0f, size.z / inherited.z});
        _lastSize = size;
    }
    return size;
}

ParkingState ParkingObject::IsParked(const IVehiclePhysics& vehicle, const Vector2& extents, bool changeVisualSize)
{
    // Squares are compared, so the limit on the speed itself is about 0.37. A faster vehicle
    // returns before UpdateSize, which leaves the sprite as it was.
    if (SqrMagnitude(vehicle.GetSpeed()) > MaximumParkingSpeed)
        return ParkingState::OutOfMaximumParkingSpeed;
    const Bounds box({}, UpdateSize(vehicle, extents, changeVisualSize));
    if (!HelperFunctions::ObjectInsideObject(vehicle.GetTransform(), vehicle.LocalBounds(), GetTransform(), box))
        return ParkingState::NotInside;
    return CheckDirection && !IsSameDir(vehicle.GetTransform()) ? ParkingState::WrongDirection : ParkingState::Ok;
}

ParkedQuality ParkingObject::GetParkedQuality(const IVehiclePhysics& vehicle, const Vector2& extents, bool changeVisualSize)
{
    const Bounds box({}, UpdateSize(vehicle, extents, changeVisualSize));
    return HelperFunctions::GetParkedQuality(vehicle.GetTransform(), vehicle.LocalBounds(), GetTransform(), box);
}

bool ParkingObject::IsPointInside(const IVehiclePhysics& vehicle, const Vector3& worldPoint, const Vector2& extents,
                                  bool changeVisualSize)
{
    return Bounds({}, UpdateSize(vehicle, extents, changeVisualSize)).Contains(GetTransform().InverseTransformPoint(worldPoint));
}

bool ParkingObject::IsSameDir(const Transform& other) const
{
    return std::abs(DeltaAngle(GetTransform().EulerAngles().y, other.EulerAngles().y)) < Epsilon;
}
}
