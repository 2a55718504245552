/*
 * Checks the obstacle search, the garage camera and the free camera against small scenes built in
 * code. The obstacle cases spawn box colliders and cast rising rays at them. The others drive the
 * eye, let frames pass with RunFor and then read its angles, position or view. Setting the garage
 * target and disabling the free camera are checked with no frame in between, so those two must act
 * at once.
 */
#include "platform/input/Input.h"
#include "platform/render/Quality.h"
#include "platform/scene/FrameTime.h"
#include "world/vehicles/camera/CameraGarage.h"
#include "world/vehicles/camera/CameraObstacles.h"
#include "world/vehicles/camera/FPSCamera.h"
#include "world/visuals/VisualsFixture.h"

namespace Autoryn::World
{
namespace
{
struct Cameras : VisualsFixture
{
    void AddBox(const Vector3& center, const Vector3& size)
    {
        // Doubled braces are fmt's escape for literal JSON braces. Size is the full extent: depth
        // 1 centred at z -6.5 puts the near face at -6.
        Content.Spawn(fmt::format(R"({{"position": [{}, {}, {}], "BoxCollider": {{"Size": [{}, {}, {}]}}}})", center.x, center.y,
                                  center.z, size.x, size.y, size.z));
    }
};

TEST_F(Cameras, AHighRoofBeatsANearerWallAndALowOneIsIgnored)
{
    AddBox({0, 0, -6.5f}, {2, 20, 1});
    AddBox({10, 0, -3.5f}, {2, 20, 1});
    AddBox({20, 3, 0}, {2, 1, 40});
    AddBox({30, 8.5f, 0}, {2, 1, 40});
    // One instance serves every cast below, so each result depends on the hits before it and the
    // order of the casts matters.
    CameraObstacles obstacles;
    // The ray climbs at 45 degrees, so it meets a surface as far back as it is high.
    const auto cast = [&](float x) { return obstacles.GetClosestHit({x, 0, 0}, {x, 10, -10}); };

    EXPECT_FALSE(cast(-10) || obstacles.Obstacle());
    EXPECT_TRUE(cast(0));
    EXPECT_TRUE(cast(10));
    EXPECT_FALSE(cast(0));
    EXPECT_FALSE(cast(20));
    EXPECT_TRUE(cast(30));
    EXPECT_FALSE(cast(10));
    // The high roof's underside is at 8.5 - 0.5 = 8, hence z -8. The wall at z -3, though nearer,
    // did not replace it.
    EXPECT_NEAR(obstacles.Obstacle().value().z, -8.0f, 0.05f);
}

// Rays from a vehicle 1.8 m wide: a post just behind it is looked past to the wall beyond, and a wall just behind it, or a
// post further off than the vehicle's length, is kept.
TEST_F(Cameras, APostJustBehindTheVehicleIsLookedPastAndAWallIsNot)
{
    AddBox({0, 0, -1}, {0.22f, 20, 0.22f});
    AddBox({0, 0, -6}, {20, 20, 1});
    AddBox({20, 0, -1}, {20, 20, 0.22f});
    AddBox({40, 0, -6}, {0.22f, 20, 0.22f});
    const auto obstacleAt = [&](float x) {
        // A fresh instance for each ray keeps an earlier hit from deciding a later one.
        CameraObstacles obstacles;
        obstacles.GetClosestHit({x, 0, 0}, {x, 10, -10}, 1.8f, 4.0f);
        // With no obstacle, 99 is far from every expected value, so the check fails instead of
        // throwing.
        return obstacles.Obstacle().value_or(Vector3(0, 0, 99)).z;
    };
    EXPECT_NEAR(obstacleAt(0), -5.5f, 0.05f) << "the post";
    EXPECT_NEAR(obstacleAt(20), -0.89f, 0.05f) << "the wall";
    EXPECT_NEAR(obstacleAt(40), -5.89f, 0.05f) << "the far post";
}

TEST_F(Cameras, TheGarageCameraTurnsToASlotAndStaysInItsLimitsWhenDragged)
{
    const auto garage = CameraGarage::Instance();
    const auto angles = [this] { return Eye->GetTransform().EulerAngles(); };
    garage->UpgradeRotations = {{Economy::UpgradeType::None, 30, 10}, {Economy::UpgradeType::Wheels, 150, 40}};
    garage->SetEnabled(true);
    // Scaled time stands still, yet the turn to the slot must still finish.
    FrameTime::SetScale(0.0f);
    garage->SetTarget(&Content.Spawn(R"({"rotation": [0, 90, 0]})")->GetTransform());
    EXPECT_NEAR(angles().y, 60.0f, 0.1f);

    garage->SetUpgradeType(Economy::UpgradeType::Wheels);
    RunFor(3.0f);
    // The slot's first angle is taken from the target's yaw: 90 - 30 = 60 before, and now 90 - 150
    // = -60, read as 300.
    EXPECT_NEAR(angles().y, 300.0f, 0.5f);
    EXPECT_NEAR(angles().x, 40.0f, 0.5f);

    for (const auto& [drag, limit] : {std::pair(-200.0f, 45.0f), std::pair(200.0f, 0.0f)})
    {
        for (int frame = 0; frame < 200; ++frame)
        {
            garage->OnDrag({0, drag});
            RunFor(0.02f);
        }
        // DeltaAngle gives a signed pitch, so 359.5 counts as -0.5, close to the limit of 0.
        EXPECT_NEAR(DeltaAngle(0.0f, angles().x), limit, 1.0f);
    }
    EXPECT_NEAR(Distance(Eye->GetTransform().Position(), CameraGarage::DefaultGaragePosition), 10.55f, 0.05f);
}

TEST_F(Cameras, TheGarageShowsTheWholeCarOnAnUprightScreenAsOnALandscapeOne)
{
    const auto garage = CameraGarage::Instance();
    garage->SetEnabled(true);
    FrameTime::SetScale(0.0f);
    const Vector3 stage = CameraGarage::DefaultGaragePosition;
    garage->SetTarget(
        &Content.Spawn(fmt::format(R"({{"position": [{}, {}, {}], "rotation": [0, 90, 0]}})", stage.x, stage.y, stage.z))
             ->GetTransform());
    for (const float aspect : {16.0f / 9.0f, 4.0f / 3.0f, 1.0f, 9.0f / 16.0f, 1080.0f / 2340.0f})
    {
        Eye->SetAspect(aspect);
        RunFor(0.02f);
        if (aspect >= 1.0f)
        {
            EXPECT_NEAR(Eye->FieldOfView, CameraGarage::GarageFov, 0.01f);
        }
        // A long car across the stage, seen from the side.
        for (const float x : {-2.5f, 2.5f})
            for (const float y : {0.0f, 1.8f})
                for (const float z : {-1.0f, 1.0f})
                {
                    const Vector3 point = Eye->WorldToViewportPoint(stage + Vector3(x, y, z));
                    EXPECT_TRUE(point.x > 0.05f && point.x < 0.95f && point.y > 0.05f && point.y < 0.95f)
                        << "aspect " << aspect << ": " << point.x << ", " << point.y;
                }
        // From where it starts, the near plane leaves the floor whole down to the bottom corners.
        for (const float x : {0.0f, 1.0f})
            EXPECT_GT(Eye->ViewportPointToRay({x, 0.0f}).Origin.y, stage.y - 0.1f) << "aspect " << aspect;
    }
    Eye->ResetAspect();
}

TEST_F(Cameras, TheFreeCameraLooksOnlyWithTheRightButtonAndRestoresWhatItChanged)
{
    // Read before the component is added, to have the value that disabling it must bring back.
    const float shadowDistance = Quality::Current().ShadowDistance;
    Eye->GetTransform().SetEulerAngles({-10, 0, 0});
    const auto free = Eye->GetObject().AddComponent<FPSCamera>();
    free->Smooth = false;
    Input::InjectMouseMove({100, 0});
    RunFor(0.02f);
    EXPECT_NEAR(Eye->GetTransform().EulerAngles().y, 0.0f, 0.01f);

    Input::InjectKey(Key::MouseRight, true);
    Input::InjectKey(Key::E, true);
    Input::InjectMouseMove({200, 50});
    RunFor(0.2f);
    // Pitch goes from -10 to -20, read as 340. The yaw of 20 comes from this move alone, as the
    // earlier one had no button held.
    EXPECT_LT(Distance(Eye->GetTransform().EulerAngles(), {340, 20, 0}), 0.01f);
    EXPECT_NEAR(Eye->GetTransform().Position().y, 1.0f, 0.01f);

    EXPECT_EQ(Eye->FarClip, 1000.0f);
    free->SetEnabled(false);
    EXPECT_EQ(Eye->FarClip, 80.0f);
    EXPECT_EQ(Quality::Current().ShadowDistance, shadowDistance);
}
}
}
