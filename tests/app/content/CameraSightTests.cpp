// What the driving camera draws between itself and the car: the town's own meshes, felt triangle by triangle, as the
// player sees them rather than as the physics knows them.

#include "platform/render/Graphics.h"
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

// Seen from above, the canopy over the filling station's pumps hid a car that stood under it whole; from behind, a shop's
// striped awning hid a car on the pavement under it. The car is drawn through what covers it, and as itself where nothing
// does.
TEST(CameraSight, ACarUnderTheFillingStationsCanopyOrAShopsAwningIsDrawnThroughIt)
{
    constexpr int Width = 320, Height = 180;
    Playtest::Session session({.Width = Width, .Height = Height});
    Playtest::Interpreter player(session);
    player.Run("until dialog MessageTutorial\nthrough NextButton");
    struct Case
    {
        const char* Name;
        const char* View;
        Vector3 Position;
        float Heading;
        bool IsCovered;
    };
    const Case cases[] = {
        {"between the east pumps, from above", "top", {242.75f, -6.75f, -106.0f}, 0.0f, true},
        {"between the west pumps, from above", "top", {237.25f, -6.75f, -106.0f}, 180.0f, true},
        {"beside the canopy, from above", "top", {250.5f, -6.75f, -106.0f}, 0.0f, false},
        {"beside the canopy, from behind", "game", {250.5f, -6.75f, -106.0f}, 0.0f, false},
        {"under a shop's striped awning, from behind", "game", {397.0f, -6.75f, -105.0f}, 0.0f, true},
        {"under a shop's striped awning, the other way", "game", {397.0f, -6.75f, -105.0f}, 180.0f, true},
        {"in the lane beside the shop, from behind", "game", {389.7f, -6.75f, -105.0f}, 0.0f, false},
    };
    for (const Case& place : cases)
    {
        SCOPED_TRACE(place.Name);
        player.Run(fmt::format("camera {} 0.5", place.View));
        CurrentPlayerVehicle()->MoveTO(place.Position, FromEuler(0.0f, place.Heading, 0.0f));
        session.Wait(2.5f);
        Graphics::SetDrawing(true);
        session.RunFrame();
        const Bitmap screen = Graphics::ReadScreen();
        const Vector3 roof =
            CurrentPlayerVehicle()->CachedPosition() + Axis::Up * CurrentPlayerVehicle()->VehiclePhysics()->Height();
        const Vector3 seen = CameraMovement::Instance()->GetCamera()->WorldToViewportPoint(roof);
        ASSERT_GT(seen.z, 0.0f);
        // The mean of a few pixels round the middle of the car's roof, 0 to 255.
        Vector3 colour;
        int count = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
            {
                const Color32 pixel = screen.At(Clamp(RoundToInt(seen.x * Width) + dx, 0, Width - 1),
                                                Clamp(RoundToInt((1.0f - seen.y) * Height) + dy, 0, Height - 1));
                colour += Vector3(pixel.R, pixel.G, pixel.B);
                ++count;
            }
        colour /= static_cast<float>(count);
        // The canopy is white and red, the car yellow, and what shows the car through them blue.
        EXPECT_EQ(colour.z - colour.x > 60.0f, place.IsCovered) << "red " << colour.x << ", blue " << colour.z;
    }
}
}
}
