/*
 * Holds a tree of ray nodes that is built once for a car, turned as the steering changes, and cast
 * either one ray at a time or whole. `Inialize` comes first; until then there are no rays and the
 * distance is the default one. The one-ray path keeps a slot for each ray number and answers with
 * the smallest, so a hit counts until its number comes round again.
 */
#include "world/traffic/sensing/CollisionDetector.h"

#include "platform/physics/RigidBody.h"
#include "world/vehicles/IVehicle.h"

namespace Autoryn::World
{
using CollisionDetectionUtils::DefaultDistance;

namespace
{
// The angle from straight ahead, positive to the right: (0.5, 0.25) gives about 63 degrees, (0.1,
// 1) about 6.
Quaternion TurnTowards(float x, float z = 1.0f)
{
    return AngleAxis(std::atan2(x, z) * RadiansToDegrees, Axis::Up);
}

Ref<CompositeRayConfiguration> GroupOf(std::vector<Ref<RayConfiguration>> children, const Vector3& shift = {},
                                       const Quaternion& rotation = {})
{
    return MakeRef<CompositeRayConfiguration>(std::move(children), shift, rotation);
}
}

void CollisionDetector::Inialize(const Handle<IVehicle>& vehicle, float rayLength)
{
    _controlledVehicle = vehicle;
    const IVehiclePhysics& physics = *vehicle->VehiclePhysics();
    // Half the length and a tenth more: for a 4 m car the rays start 2.2 m ahead of its origin.
    _bodyCenterPoint = {0.0f, RaycastHeight, physics.Length() * 0.5f * 1.1f};
    const Vector3 toRightCorner = Axis::Right * (physics.Width() / 2.0f - 0.2f);

    // This one node hangs in six places of the tree, two in each use of `pair`, and also serves
    // alone in `GetObstacleDistances`.
    _longRay = MakeRef<SimpleRayConfiguration>(Axis::Forward, rayLength);
    const Ref<RayConfiguration> shortRay = MakeRef<SimpleRayConfiguration>(Axis::Forward, rayLength * 0.25f);
    const Group pair =
        GroupOf({GroupOf({_longRay}, {0.0f, 0.14433756f, 0.0f}), GroupOf({_longRay}, {0.125f, -0.07216878f, 0.0f})});

    _leftSideRay = GroupOf({shortRay}, {}, TurnTowards(-0.5f, 0.25f));
    _rightSideRay = GroupOf({shortRay}, {}, TurnTowards(0.5f, 0.25f));
    // Two nested groups, because steering overwrites the rotation of the outer one. The inner one
    // keeps the corner shift and the slight outward turn.
    _leftRayGroup = GroupOf({GroupOf({pair, _leftSideRay}, -toRightCorner, TurnTowards(-0.1f))});
    _centerRayGroup = GroupOf({pair});
    _rightRayGroup = GroupOf({GroupOf({pair, _rightSideRay}, toRightCorner, TurnTowards(0.1f))});
    _rayConfiguration = GroupOf({_leftRayGroup, _centerRayGroup, _rightRayGroup});
    // Both side rays are still enabled here, so this makes 3 + 2 + 3 = 8 slots, the most that any
    // steering can need.
    _rayDistances.assign(RayCount(), 0.0f);
}

void CollisionDetector::Reset()
{
    _nextRay = 0;
    std::ranges::fill(_rayDistances, DefaultDistance);
}

void CollisionDetector::UpdateRayConfiguration(float steer)
{
    if (!_rayConfiguration)
        return;
    const float swing = steer / SteerElasticFactor;
    _leftRayGroup->Rotation = TurnTowards(steer < 0.0f ? swing : 2.0f * swing);
    _centerRayGroup->Rotation = TurnTowards(steer < 0.0f ? 2.0f * swing : swing);
    _rightRayGroup->Rotation = TurnTowards(swing);
    _leftSideRay->Enabled = steer < -SideRaySensitive;
    _rightSideRay->Enabled = steer > SideRaySensitive;
    // A side ray that switches off takes the count from 7 to 6. Index 6 would then name no ray, so
    // it wraps to 0.
    _nextRay %= RayCount();
}

float CollisionDetector::GetVehicleDistanceFromNextRay()
{
    if (!_rayConfiguration)
        return DefaultDistance;
    const int count = RayCount();
    _rayDistances[_nextRay] = _rayConfiguration->GetDistance(*_controlledVehicle, Origin(), Heading(), _nextRay);
    _nextRay = (_nextRay + 1) % count;
    // Slots past the count belong to no ray at present and may hold old hits, so they are left
    // out.
    return *std::min_element(_rayDistances.begin(), _rayDistances.begin() + count);
}

float CollisionDetector::GetVehicleDistance() const
{
    return _rayConfiguration ? _rayConfiguration->GetDistance(*_controlledVehicle, Origin(), Heading()) : DefaultDistance;
}

void CollisionDetector::GetObstacleDistances(ObstacleDistances& distances) const
{
    if (_longRay)
        _longRay->GetDistances(*_controlledVehicle, Origin(), Heading(), distances);
}

Vector3 CollisionDetector::Origin() const
{
    return _controlledVehicle->VehiclePhysics()->Rigidbody()->GetTransform().TransformPoint(_bodyCenterPoint);
}

Quaternion CollisionDetector::Heading() const
{
    return LookRotation(_controlledVehicle->VehiclePhysics()->GetDirection());
}
}
