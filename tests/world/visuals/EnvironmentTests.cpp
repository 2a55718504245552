/*
 * Checks the day cycle, the lights and camera effects that follow it, the choice of graphics
 * level, and the pictures that result. DayAndNight drives the environment and quality managers and
 * reads back shared state such as the fog, the screen size and the player's settings. The
 * QualityTrial tests need no scene and feed frame times straight in. Picture renders to a headless
 * window and compares pixels, so its tests set the time or level first and sample the screen
 * afterwards.
 */
#include "platform/canvas/graphics/SpriteRenderer.h"
#include "platform/input/Screen.h"
#include "platform/io/DeviceInfo.h"
#include "platform/render/Graphics.h"
#include "platform/render/Projector.h"
#include "platform/render/PropertyBlock.h"
#include "platform/render/Window.h"
#include "platform/scene/FrameTime.h"
#include "world/engine/Layers.h"
#include "world/vehicles/camera/CameraEffects.h"
#include "world/vehicles/camera/PreviewCamera.h"
#include "world/vehicles/effects/OpenableBox.h"
#include "world/vehicles/effects/VisualEffects.h"
#include "world/visuals/VisualsFixture.h"

namespace Autoryn::World
{
namespace
{
// Indices of presets in the fixture's own cycle, not hours. Night is the first of two night
// presets, so one step on from it is still night.
constexpr int Day = 2;
constexpr int Night = 5;

struct DayAndNight : VisualsFixture
{
    /// Four presets of 100 s, all sunlit, whose fog thickens by 0.1 from one to the next.
    void UsePlainDay()
    {
        // Destroyed at once rather than at a later step, so that the old manager is gone before
        // its replacement is spawned.
        Environment->GetObject().DestroyNow();
        Environment =
            Content
                .Spawn(R"({"/Sun": {"Light": {"Kind": "Directional"}}, "EnvironmentManager": {"Sun": "Sun", "SunTimes": [
            {"SwitchTime": 100, "FogDensity": 0}, {"SwitchTime": 100, "FogDensity": 0.1},
            {"SwitchTime": 100, "FogDensity": 0.2}, {"SwitchTime": 100, "FogDensity": 0.3}]}})")
                ->GetComponent<EnvironmentManager>();
        // Raised after the spawn, since a manager that does not exist yet could not hear it.
        Economy::PlayerManager::PlayerLoaded().Raise(nullptr, false);
    }
};

TEST_F(DayAndNight, TheCycleBlendsWithGameTimeAndCatchesUpAfterTheGarage)
{
    UsePlainDay();
    Environment->OnLocationNameChanged("RudIraz");
    RunFor(50.0f);
    EXPECT_NEAR(Environment->CurrentGameTime(), 21.0f, 0.2f);
    // 50 s is half of a 100 s preset, so the fog stands midway between the third preset's 0.2 and
    // the fourth's 0.3.
    EXPECT_NEAR(Lighting::Instance().FogDensity, 0.25f, 0.004f);

    FrameTime::SetScale(0.0f);
    const float hour = Environment->CurrentGameTime();
    RunFor(5.0f);
    EXPECT_EQ(Environment->CurrentGameTime(), hour);

    FrameTime::SetScale(1.0f);
    Environment->OnLocationNameChanged("");
    Environment->RealTimeToSunTimeFactor = 100.0f;
    // Six seconds at a factor of 100 add 600 s to the 50 s already spent in preset 2. That makes
    // six switches with 50 s left over, and 2 + 6 = 8 wraps to 0 among four presets. The index
    // stays at 2 until a location is entered again, and the half preset left over keeps small
    // timing errors from changing the result.
    RunFor(6.0f);
    EXPECT_EQ(Environment->CurrentTimeIndex(), 2);
    Environment->OnLocationNameChanged("RudIraz");
    EXPECT_EQ(Environment->CurrentTimeIndex(), 0) << "A day and two presets later";
}

TEST_F(DayAndNight, TheSunCrossesTheSkyEvenWhenTheFirstPresetIsSunlit)
{
    UsePlainDay();
    QualityManager->SetQualityLevel(0);
    // Each preset moves the sun 45 degrees along its arc: x is -cos(a) and z is 0.25 * sin(a) for
    // a = 0, 45 and 90, so the middle entry has 0.25 * 0.7071 = 0.1768. Only directions are
    // compared, so the vectors need not have unit length.
    const Vector3 expected[] = {{-1, -1, 0}, {-0.7071f, -1, 0.1768f}, {0, -1, 0.25f}};
    for (int index = 0; index < 3; ++index)
    {
        Environment->SetCampaignMissionTime(index + 4);
        EXPECT_LT(Angle(Environment->GetSunRotationByGameTime() * Axis::Forward, expected[index]), 0.1f) << index;
    }
}

TEST_F(DayAndNight, TheSunStaysPutBetweenSwitchesWhileNoOneTurnsAndClosesABigGapSlowly)
{
    UsePlainDay();
    QualityManager->SetQualityLevel(0);
    Environment->OnLocationNameChanged("RudIraz");
    const Transform& sun = Environment->Sun->GetTransform();
    // A copy, whereas the transform above is a reference that follows the sun as it moves.
    const Quaternion before = sun.Rotation();
    RunFor(20.0f);
    // A fifth of the preset has passed: 0.2 + 0.2 * 0.1 = 0.22.
    EXPECT_NEAR(Lighting::Instance().FogDensity, 0.22f, 0.004f);
    EXPECT_LT(Angle(sun.Rotation(), before), 1e-3f) << "No one is driving, so only the light blends";

    // Every preset faces the same way, far from where the arc put the sun: a switch closes 5% of the gap.
    const float gap = Angle(before, Quaternion{});
    // With a gap above 45 degrees, 5% is more than 2.25 degrees, far beyond the tolerance of 0.05
    // below. A sun that stayed put or jumped all the way would fail.
    ASSERT_GT(gap, 45.0f);
    Environment->SetNextTime();
    EXPECT_NEAR(Angle(sun.Rotation(), Quaternion{}), gap * 0.95f, 0.05f);
}

TEST_F(DayAndNight, StreetLightsFollowTheNight)
{
    // The search includes inactive objects because the lamp may be switched off when it is looked
    // up.
    const auto lamp = Spawn("Prefabs/Effects/StreetLight")->GetComponentInChildren<Light>(Search::IncludeInactive);
    Environment->SetCampaignMissionTime(Day);
    RunFor(0.1f);
    EXPECT_FALSE(lamp->IsEnabled());

    Environment->SetCampaignMissionTime(Night);
    // The lamp comes on with the switch itself, but dark and tilted to 45 degrees; brightness and
    // tilt then grow over the following seconds.
    EXPECT_TRUE(lamp->IsActiveAndEnabled());
    EXPECT_EQ(lamp->Intensity, 0.0f);
    EXPECT_NEAR(lamp->GetTransform().EulerAngles().x, 45.0f, 0.1f);
    RunFor(6.1f);
    // Steps from the first night preset to the second, where a lamp that restarted its fade would
    // drop back to zero.
    Environment->SetNextTime();
    EXPECT_FLOAT_EQ(lamp->Intensity, 1.1f) << "A lit lamp does not fade in again";
    EXPECT_NEAR(lamp->GetTransform().EulerAngles().x, 90.0f, 0.1f);

    // Spawned in the middle of the night, this lamp has no switch to react to and must find out
    // for itself that it is dark.
    const auto late = Spawn("Prefabs/Effects/StreetLight")->GetComponentInChildren<Projector>(Search::IncludeInactive);
    RunFor(0.1f);
    EXPECT_TRUE(late->IsActiveAndEnabled());
    // This step leaves the second night preset, and both lamps must go out without any time
    // passing.
    Environment->SetNextTime();
    EXPECT_FALSE(late->IsEnabled() || lamp->IsEnabled());
}

TEST_F(DayAndNight, APresetChoosesBetweenTheNightEffectAndPlainLights)
{
    const auto effects = Eye->GetComponent<CameraEffects>();
    // The plain lights are objects on a layer of their own, so whether they show depends on the
    // camera's mask. They have to be hidden while the night effect is on, and by day.
    const auto showsLights = [this] { return Eye->CullingMask.Contains(Layers::Get().LayerNightLights); };
    Environment->SetCampaignMissionTime(Night);

    QualityManager->SetQualityLevel(7);
    // A level above the highest is brought down to it, here 7 to 2.
    EXPECT_EQ(QualityManager->QualityLevel(), 2);
    EXPECT_TRUE(effects->IsEnabled() && effects->Night().IsEnabled() && !showsLights());
    EXPECT_TRUE(GlobalShaderKeywords().Has("SIMPLE_NIGHT"));
    EXPECT_EQ(Screen::Width(), 1280);

    QualityManager->SetQualityLevel(0);
    EXPECT_TRUE(!effects->IsEnabled() && !effects->Night().IsEnabled() && showsLights());
    EXPECT_FALSE(GlobalShaderKeywords().Has("SIMPLE_NIGHT"));
    // The lowest level renders at three quarters of the width: 1280 * 0.75 = 960.
    EXPECT_EQ(Screen::Width(), 960);
    Environment->SetCampaignMissionTime(Day);
    EXPECT_FALSE(showsLights());

    // A window of 1280 is just wide enough for the top level and one pixel less gives the lowest,
    // as does software rendering at any of these widths.
    for (const auto& [width, software, level] :
         {std::tuple(1279, false, 0), std::tuple(1280, false, 2), std::tuple(1280, true, 0)})
    {
        Screen::SetWindowSize(width, 720);
        DeviceInfo::Current().SoftwareGraphics = software;
        QualityManager->AutoDetectSettings();
        EXPECT_EQ(Economy::PlayerManager::Settings()->GraphicsQuality(), level) << width << (software ? " in software" : "");
    }
}

// Each level's frames, a slow warm-up after every change of level first, until the trial settles.
std::vector<int> TriedLevels(QualityTrial& trial, const std::array<float, 3>& frameSeconds, float budget)
{
    // The frame limit ends the loop should a trial never settle. After the warm-up, each frame
    // takes the time listed for the level the trial is at now, and AddFrame returning true means
    // that the level has changed, so the slow frames start over. They must not sway the verdict on
    // a level.
    for (int frame = 0, warmUp = 3; frame < 10000 && !trial.IsSettled(); ++frame)
        if (trial.AddFrame(warmUp-- > 0 ? 0.3f : frameSeconds.at(static_cast<std::size_t>(trial.Level())), budget))
            warmUp = 3;
    std::vector<int> levels;
    for (const QualityTrial::Stretch& stretch : trial.Stretches())
        levels.push_back(stretch.Level);
    return levels;
}

// A level that keeps up leads to the next one up, until one misses and the trial settles just
// below it. A start that misses leads downwards to the first level that keeps up, without climbing
// again, or to 0 if none does.
TEST(QualityTrial, SettlesOnTheHighestLevelWhoseFramesKeepToTheFrameRate)
{
    constexpr float Rate60 = 1.0f / 60.0f;
    const struct
    {
        const char* Name;
        int Start;
        // Indexed by level, in seconds, so a frame keeps up when its entry is within Budget.
        std::array<float, 3> FrameSeconds;
        float Budget;
        int Settled;
        // The levels in the order they were measured, which also shows that none is tried without
        // need.
        std::vector<int> Tried;
    } cases[] = {
        {"every level keeps up", 0, {0.010f, 0.012f, 0.016f}, Rate60, 2, {0, 1, 2}},
        {"the top misses", 0, {0.010f, 0.014f, 0.025f}, Rate60, 1, {0, 1, 2}},
        {"even the lowest misses", 0, {0.021f, 0.030f, 0.044f}, Rate60, 0, {0}},
        {"from the top, every level misses", 2, {0.021f, 0.030f, 0.044f}, Rate60, 0, {2, 1, 0}},
        {"from the top, the top misses", 2, {0.010f, 0.014f, 0.025f}, Rate60, 1, {2, 1}},
        {"from the top, it keeps up", 2, {0.010f, 0.014f, 0.016f}, Rate60, 2, {2}},
        {"at half the rate", 0, {0.021f, 0.030f, 0.044f}, 1.0f / 30.0f, 1, {0, 1, 2}},
    };
    for (const auto& test : cases)
    {
        QualityTrial trial(test.Start, 3);
        EXPECT_EQ(TriedLevels(trial, test.FrameSeconds, test.Budget), test.Tried) << test.Name;
        EXPECT_TRUE(trial.IsSettled()) << test.Name;
        EXPECT_EQ(trial.Level(), test.Settled) << test.Name;
        EXPECT_FALSE(trial.AddFrame(1.0f, test.Budget)) << test.Name << ": settled, it measures no more";
    }
}

TEST(QualityTrial, AStretchIsJudgedByItsMedianFrameAndEachLevelIsToldItsOwn)
{
    // Every fifth frame is very late, as a hitch would be: the level still keeps up.
    QualityTrial trial(0, 2);
    // At level 0 the mean would be (4 * 0.015 + 0.1) / 5 = 0.032 s, nearly twice the budget of
    // 0.0167, while the median stays at 0.015. Level 1 misses by its ordinary frames of 0.019, so
    // the trial falls back to 0.
    for (int frame = 0; !trial.IsSettled(); ++frame)
        trial.AddFrame(frame % 5 == 0 ? 0.1f : (trial.Level() == 0 ? 0.015f : 0.019f), 1.0f / 60.0f);
    ASSERT_EQ(trial.Stretches().size(), 2U);
    EXPECT_TRUE(trial.Stretches()[0].KeptUp);
    EXPECT_NEAR(trial.Stretches()[0].MedianSeconds, 0.015f, 1e-6f);
    EXPECT_FALSE(trial.Stretches()[1].KeptUp);
    EXPECT_NEAR(trial.Stretches()[1].MedianSeconds, 0.019f, 1e-6f);
    EXPECT_EQ(trial.Level(), 0);
}

// The limit lies between 1 and 2 m/s and applies to the size of the speed, not its sign.
TEST(QualityTrial, OnlyTheFramesOfACarDrivenFasterThanACreepCount)
{
    // A vehicle tells its speed in metres a second.
    EXPECT_FALSE(QualityTrial::IsDrivingSpeed(0.0f));
    EXPECT_FALSE(QualityTrial::IsDrivingSpeed(1.0f)); // 3.6 km/h
    EXPECT_TRUE(QualityTrial::IsDrivingSpeed(2.0f));  // 7.2 km/h, as a newcomer drives round a car park
    EXPECT_TRUE(QualityTrial::IsDrivingSpeed(-3.0f)); // Backing into a bay
}

TEST_F(DayAndNight, ALevelThatThePlayerChoseIsKeptFromMeasuringAndGuessing)
{
    using Economy::GraphicsQualityChoice;
    Economy::GameSettings& settings = *Economy::PlayerManager::Settings();
    GraphicsQualityManager::TakeMeasuredLevel(1);
    EXPECT_EQ(settings.GraphicsQuality(), 1);
    EXPECT_EQ(settings.GraphicsQualityChosenBy(), GraphicsQualityChoice::Measured);

    settings.SetGraphicsQualityChosenBy(GraphicsQualityChoice::Player);
    settings.SetGraphicsQuality(2);
    GraphicsQualityManager::TakeMeasuredLevel(0);
    // A window this narrow would be given level 0 if guessing were still allowed, so a level of 2
    // afterwards proves the choice was respected.
    Screen::SetWindowSize(640, 480);
    QualityManager->AutoDetectSettings();
    EXPECT_EQ(settings.GraphicsQuality(), 2);
    EXPECT_EQ(settings.GraphicsQualityChosenBy(), GraphicsQualityChoice::Player);
}

TEST_F(DayAndNight, ShadowsStayWhileEitherPresetCastsThemAndTheGarageHasItsOwnNightAndBloom)
{
    // Dawn and the two night presets cast none; dawn leads into the morning, dusk casts its own.
    for (const auto& [index, shadows] : {std::pair(0, true), {4, true}, {5, false}, {6, false}})
    {
        Environment->SetCampaignMissionTime(index);
        EXPECT_EQ(Environment->Shadows(), shadows) << index;
    }
    // The loop ended on preset 6, so it is still night here. The reference lets the same variable
    // show the garage's value further down.
    const CameraBloomEffect& bloom = Eye->GetComponent<CameraEffects>()->Bloom();
    EXPECT_TRUE(QualityManager->IsNight());
    EXPECT_FLOAT_EQ(bloom.Intensity, 0.16f);

    Environment->SetGarageTime();
    EXPECT_FALSE(QualityManager->IsNight()) << "The garage has no night light, whatever the cycle's next preset";
    EXPECT_FLOAT_EQ(bloom.Intensity, 0.06f);
    EXPECT_TRUE(Environment->Shadows());
}

/// Looks straight down on grey ground from 20 m.
struct Picture : VisualsFixture
{
    // The window is a member and so exists before this body runs and switches the camera on.
    Picture()
    {
        Eye->SetEnabled(true);
        Eye->GetTransform().SetPose({0, 20, 0}, FromEuler(90, 0, 0));
        Content.Spawn(
            R"({"scale": 50, "MeshRenderer": {"Mesh": "Plane", "Materials": "materials/Lit", "Color": [0.5, 0.5, 0.5, 1]}})");
    }

    // Lets the scene run for 0.06 s first, so that the latest changes are drawn; each call
    // therefore moves time on. Viewport heights count upwards and image rows downwards, hence the
    // flip: a point at (0.5, 0.25) is read at pixel (100, 150).
    Color32 At(const Vector3& point) const
    {
        RunFor(0.06f);
        const Vector3 pixel = Eye->WorldToViewportPoint(point) * 200.0f;
        return Graphics::ReadScreen().At(ToInt(pixel.x), ToInt(200.0f - pixel.y));
    }

    // The size must agree with the 200 that At multiplies by.
    Window Surface{{.Width = 200, .Height = 200, .Headless = true}};
};

TEST_F(Picture, NightIsDarkAndItsLightsShineOnEveryPreset)
{
    // The beam lies around x = 3, and the ground at x = -3 is its bare counterpart at the same
    // distance from the camera.
    Content.Spawn(R"({"layer": "NightLights", "position": [3, 0.1, 0], "scale": 3,
        "MeshRenderer": {"Mesh": "Plane", "Materials": "materials/LightBeam", "Color": [1, 1, 1, 0.4]}})");
    for (int level = 0; level < 3; ++level)
    {
        SCOPED_TRACE(level);
        QualityManager->SetQualityLevel(level);
        Environment->SetCampaignMissionTime(Day);
        const int day = At({-3, 0, 0}).G;
        EXPECT_NEAR(At({3, 0, 0}).G, day, 2);
        Environment->SetCampaignMissionTime(Night);
        const int night = At({-3, 0, 0}).G;
        // Dark but still readable: if day reads 128, night must lie between 26 and 63, and with a
        // night of 40 the beam must exceed 60.
        EXPECT_TRUE(night < day / 2 && night > day / 5) << night << " after " << day;
        EXPECT_GT(At({3, 0, 0}).G, night * 3 / 2);
    }
}

TEST_F(Picture, BloomSpreadsBrightLight)
{
    Content.Spawn(R"({"position": [0, 0.1, 0], "scale": 4, "MeshRenderer": {"Mesh": "Plane", "Materials": "materials/Unlit"}})");
    Environment->SetCampaignMissionTime(Day);
    // Both samples are plain ground, the first just off the bright square and the second well
    // away, so the difference is light that has spread.
    EXPECT_GT(At({2.2f, 0, 0}).G, At({5, 0, 0}).G + 4);
}

TEST_F(Picture, PreviewsAndBoxesAreFilmedIntoTheirOwnTextures)
{
    const auto sprite = Content.Spawn(
        R"({"layer": "Preview", "position": [0, 100, 3], "SpriteRenderer": {"Sprite": "white", "Color": "#ff0000"}})");
    // Dividing by the sprite's own width makes it one unit wide, whatever the size of its image.
    sprite->GetTransform().SetLocalScale(Vector3(1.0f / sprite->GetComponent<Renderer>()->WorldBounds().Size().x));
    const auto preview = MakeRef<RenderTexture>(32, 32, 16);
    Content.Spawn(R"({"position": [0, 100, 0], "Camera": false, "PreviewCamera": true})")
        ->GetComponent<PreviewCamera>()
        ->GetPreview(LayerMask::Named({"Preview"}), preview);
    // Read without running a frame, so GetPreview must have filmed by the time it returns. The
    // corner stays transparent because the sprite does not fill the view.
    EXPECT_EQ(preview->ReadPixels().At(16, 16), Color32(255, 0, 0));
    EXPECT_EQ(preview->ReadPixels().At(2, 2).A, 0);

    const auto box = Content.Spawn(
        R"({"OpenableBox": {"Camera": "Eye"}, "/Eye": {"Camera": {"Enabled": false, "CullingMask": [], "Clear": "Color", "UsesFog": false}},
        "/Lid": {"active": false, "position": [0, 0, 3], "MeshRenderer": {"Mesh": "Cube", "Materials": "materials/Unlit"}}})");
    RunFor(0.02f);
    EXPECT_EQ(box->GetComponent<OpenableBox>()->GetRenderTexture()->ReadPixels().At(128, 128), Color32());
}

TEST_F(Picture, ASilhouetteShowsOnlyWhereItsObjectIsHidden)
{
    Environment->SetCampaignMissionTime(Day);
    Content
        .Spawn(R"({"position": [0, 1, 0], "scale": [6, 2, 2], "MeshRenderer": {"Mesh": "Cube", "Color": [0.5, 0.5, 0.5, 1]}})")
        ->AddComponent<SilhouetteEffect>();
    Content.Spawn(R"({"position": [2, 8, 0], "scale": 4, "MeshRenderer": {"Mesh": "Plane", "Color": [0.5, 0.5, 0.5, 1]}})");
    // The plane covers x from 0 to 4 at a height of 8. The line from the camera at height 20 to
    // this point crosses that height at x = 2 * 12 / 18 = 1.33, under the plane; its mirror image
    // crosses at -1.33, in the open. Only the covered point may turn green.
    const Color32 hidden = At({2, 2, 0});
    const Color32 open = At({-2, 2, 0});
    EXPECT_GT(hidden.G, hidden.R + 80);
    EXPECT_NEAR(open.G, open.R, 10);
}
}
}
