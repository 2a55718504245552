#pragma once

#include "platform/physics/Collider.h"

namespace Autoryn
{
class MeshRenderer;
}

namespace Autoryn::World
{
/// One wheel of a vehicle.
struct Wheel
{
    AUTORYN_REFLECTED(Wheel);

    Handle<Transform> WheelTransform; // The pivot; the template places it at full compression
    Handle<MeshRenderer> WheelVisual; // By default the first one below the pivot
    bool IsEngineWheel = false;
    bool IsSteeringWheel = false;
    int NumberOfWheels = 1; // Tyres side by side
    float SteerAngleModifier = 1.0f;

    // Measured by InitWheels
    float Width = 0.0f;
    float Radius = 0.0f;
    Vector3 LocalPosition;                   // The mount point in the vehicle's space
    Handle<Transform> WheelForwardTransform; // The part that spins: the pivot's first child

    // Of the last physics step
    Quaternion Direction;             // The steering turn
    Handle<Collider> LastHitCollider; // None in the air
    Vector3 LastHitPoint;
    Vector3 LastHitNormal;
    float LastDistance = 0.0f; // The spring's extension, metres
    bool InDrift = false;
};
}
