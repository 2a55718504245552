/*
 * Holds a vehicle on a circle with steady throttle, steering by how far its squared distance from
 * the centre differs from the squared radius. The vehicle is taken from the placeholder in the
 * first frame that offers one, and nothing is driven until then.
 */
#include "platform/base/Describe.h"
#include "platform/physics/RigidBody.h"
#include "world/missionlogic/placeholders/Visualizers.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::World
{
/// For test scenes: drives the vehicle of the placeholder on its object in circles.
class TestTrafficAI final : public Component
{
public:
    AUTORYN_REFLECTED(TestTrafficAI);

    Handle<Transform> Center;
    float Radius = 0.0f;

private:
    void OnUpdate() override
    {
        if (const Handle<VehicleVisualizer> placeholder = GetComponent<VehicleVisualizer>(); !_controlledVehicle && placeholder)
            _controlledVehicle = placeholder->VehicleInstance();
        if (!_controlledVehicle)
            return;

        RigidBody& body = *_controlledVehicle->VehiclePhysics()->Rigidbody();
        // A kinematic body would not answer to the forces of driving.
        body.SetKinematic(false);
        body.WakeUp();
        const float squaredDistance = SqrMagnitude(Center->Position() - _controlledVehicle->GetTransform().Position());
        _controlledVehicle->Accelerate(0.3f);
        // With a radius of 20, a car 19.9 m out steers by about 0.4 and one 19 m out by the full
        // 1; outside the circle the sign turns.
        _controlledVehicle->Steer(Clamp((Square(Radius) - squaredDistance) / 10.0f, -1.0f, 1.0f));
    }

    Handle<Vehicle> _controlledVehicle;
};

AUTORYN_DESCRIBE(TestTrafficAI, Component)
{
    type.Field("Center", &TestTrafficAI::Center).Field("Radius", &TestTrafficAI::Radius);
}
}
