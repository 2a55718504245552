// What the driving camera draws between itself and the car: the town's own meshes, felt triangle by triangle, as the
// player sees them rather than as the physics knows them.

#include "platform/render/Renderer.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "playtest/Interpreter.h"
#include "world/engine/Layers.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"

#include <gtest/gtest.h>

namespace Autoryn::World
{
namespace
{
/// Whether a triangle crosses the segment, short of its far end.
bool Crosses(const Vector3& from, const Vector3& to, const Vector3& a, const Vector3& b, const Vector3& c)
{
    const Vector3 direction = to - from, ab = b - a, ac = c - a;
    const Vector3 p = Cross(direction, ac);
    const float determinant = Dot(ab, p);
    if (std::abs(determinant) < 1e-9f)
        return false;
    const Vector3 s = from - a;
    const float u = Dot(s, p) / determinant;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector3 q = Cross(s, ab);
    const float v = Dot(direction, q) / determinant;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float t = Dot(ac, q) / determinant;
    return t > 0.0f && t < 0.97f;
}

/// The town's drawn things between the camera and a point: what the chunks bake and what stands in them, less the
/// vehicles, the ground and what only glows.
bool IsHidden(const Vector3& eye, const Vector3& point)
{
    const Layers& layers = Layers::Get();
    const Bounds segment = Bounds::FromMinMax(glm::min(eye, point), glm::max(eye, point));
    for (const Handle<MeshRenderer>& renderer : Scene::Instance().FindComponents<MeshRenderer>())
    {
        const SceneObject& object = renderer->GetObject();
        if (!renderer->IsEnabled() || !renderer->GetMesh() || object.GetComponentInParent<Vehicle>() ||
            object.Layer() == layers.LayerNightLights || object.Layer() == layers.LayerVehicles ||
            object.Layer() == layers.LayerTrafficVehicles || object.Name() == "Ground" ||
            !renderer->WorldBounds().Intersects(segment))
            continue;
        const Mesh& mesh = *renderer->GetMesh();
        if (mesh.IsReleased() && !mesh.ReadAgain())
            continue;
        const Matrix4& matrix = object.GetTransform().LocalToWorld();
        for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3)
            if (Crosses(eye, point, TransformPoint(matrix, mesh.Positions[mesh.Indices[i]]),
                        TransformPoint(matrix, mesh.Positions[mesh.Indices[i + 1]]),
                        TransformPoint(matrix, mesh.Positions[mesh.Indices[i + 2]])))
                return true;
    }
    return false;
}

struct Sight
{
    int Hidden = 0;
    int Felt = 0;
};

/// Nine points of the car: its roof's middle, and points towards the corners of its roof and of its body a little above the
/// ground, inside its outline far enough that a pole it stands against hides none of them.
Sight SightOfTheCar()
{
    const Handle<Vehicle> car = CurrentPlayerVehicle();
    const Transform& body = car->GetTransform();
    const Bounds box = car->VehiclePhysics()->LocalBounds();
    const Vector3 eye = CameraMovement::Instance()->GetTransform().Position();
    Sight sight;
    std::vector<Vector3> points{TransformPoint(body.LocalToWorld(), {0.0f, box.Max().y, 0.0f})};
    for (const float x : {-0.5f, 0.5f})
        for (const float z : {-0.7f, 0.7f})
            for (const float y : {box.Max().y * 0.95f, 0.35f})
                points.push_back(TransformPoint(body.LocalToWorld(), {x * box.Extents.x, y, box.Center.z + z * box.Extents.z}));
    for (const Vector3& point : points)
    {
        ++sight.Felt;
        sight.Hidden += IsHidden(eye, point) ? 1 : 0;
    }
    return sight;
}

struct Place
{
    const char* Name;
    Vector3 Position;
    float Heading;
    bool Backs;
};

TEST(CameraSight, NothingThatTheTownDrawsStandsBetweenTheDrivingCameraAndTheCar)
{
    Playtest::Session session({.Width = 640, .Height = 360, .Render = false});
    Playtest::Interpreter player(session);
    player.Run("until dialog MessageTutorial\nthrough NextButton");
    // Backing round with the wheel turned, off the harbour's street towards the warehouses' fronts, where the view that
    // trails the heading stood over a roof; and just past a light, whose arm reaches over the lane.
    const Place places[] = {
        {"backing from the far side of the pavement", {425.0f, -6.75f, -237.0f}, 180.0f, true},
        {"backing across the pavement", {418.0f, -6.75f, -236.0f}, 200.0f, true},
        {"backing along the pavement", {428.0f, -6.75f, -238.0f}, 135.0f, true},
        {"just past the lights", {389.7f, -6.81f, -151.0f}, 0.0f, false},
    };
    for (const Place& place : places)
    {
        SCOPED_TRACE(place.Name);
        CurrentPlayerVehicle()->MoveTO(place.Position, FromEuler(0.0f, place.Heading, 0.0f));
        session.Wait(2.0f);
        if (place.Backs)
            player.Run("key Down down\nkey Left down\nwait 2\nkey Down up\nkey Left up\nwait 0.3");
        const Sight sight = SightOfTheCar();
        EXPECT_EQ(sight.Hidden, 0) << "of " << sight.Felt << " points of the car";
    }
}

// Stood on a pavement against a lamp post, the car was filmed from straight above it, so close that it filled the screen
// and nothing of the way around it was seen: the camera had been pulled in to keep in front of the post. It stays behind
// the car, and the car is not hidden.
TEST(CameraSight, ACarStoodAgainstAPostIsFilmedFromBehindItAndNotFromOverIt)
{
    Playtest::Session session({.Width = 640, .Height = 360, .Render = false});
    Playtest::Interpreter player(session);
    player.Run("until dialog MessageTutorial\nthrough NextButton");
    const Place places[] = {
        {"with its tail against a lamp post", {395.8f, -6.75f, 142.0f}, 0.0f, false},
        {"with its tail against a lamp post, the other way", {395.8f, -6.75f, 140.0f}, 180.0f, false},
        {"a few metres past a lamp post", {395.8f, -6.75f, 108.0f}, 0.0f, false},
    };
    for (const Place& place : places)
    {
        SCOPED_TRACE(place.Name);
        CurrentPlayerVehicle()->MoveTO(place.Position, FromEuler(0.0f, place.Heading, 0.0f));
        session.Wait(2.0f);
        EXPECT_GT(CameraMovement::Instance()->Radius(), 12.0f) << "metres that the camera stands behind the car";
        const Sight sight = SightOfTheCar();
        EXPECT_LE(sight.Hidden, 1) << "of " << sight.Felt << " points of the car";
    }
}
}
}
