/*
 * Checks how the settings are saved, read, announced, cloned and reset. Most whole-object checks
 * compare saved text, so a changed field at any depth shows up as a difference. The announcement
 * tests connect listeners first, then call setters and compare what was heard, in order. The
 * nested camera, shader and control settings are reached through their getters on the root object.
 */
#include "economy/core/persistence/JsonSerializer.h"
#include "economy/settings/GameSettings.h"

#include <gmock/gmock.h>

namespace Autoryn::Economy
{
namespace
{
std::string Record(const Ref<GameSettings>& settings)
{
    std::string text;
    // EXPECT rather than ASSERT, because an ASSERT macro returns without a value and cannot be
    // used in a function that returns a string.
    EXPECT_TRUE(JsonSerializer::TrySerialize(settings, text, false));
    return text;
}

TEST(GameSettings, TheDefaultsAreSavedByFieldNameInTheirFixedOrder)
{
    // Field names and order are part of the saved form, so renaming or moving a field fails here.
    // Enums are written by name, but the graphics quality is a number, and an unset suffix is
    // written as null.
    EXPECT_EQ(Record(MakeRef<GameSettings>()),
              R"({"_completeMissionByClick":false,"_vehicleDamageEnabled":true,"_loadConfigOnStartEnabled":true,)"
              R"("_trafficEnabled":true,"_musicEnabled":true,"_soundEnabled":true,"_vibroEnabled":true,)"
              R"("_halfResolutionEnabled":false,"_graphicsQuality":2,"_controlVehicleSettings":{"_feature":"None",)"
              R"("_typeVehicle":"Car","_typeControlThrottle":"Auto","_typeControlWheel":"Slider","_accelerometerEnabled":false,)"
              R"("_flipControlEnabled":false,"_accelerometerSensitivity":2.0,"_wheelRotateMaxAngle":900},"_locale":"EN",)"
              R"("_saveSuffix":null,"_cameraSettings":{"_cameraMode":false,"_cameraType":"ShiftingTrackPoint",)"
              R"("_cameraNormalizedPosition":0.5},"_shaderSettings":{"_vehicleReflectionEnabled":true,)"
              R"("_vehicleMasksEnabled":true,"_vehicleNormalMapEnabled":false,"_vehicleGradientEnabled":true},)"
              R"("_graphicsQualityChosenBy":"None"})");
}

// Nor has it the mark of who chose the quality: nobody did, so the level stands until the player moves it.
TEST(GameSettings, AnOldRecordIsReadUnclampedWithItsTiltSwitchConverted)
{
    // Starts as null; reading the record creates the object. Fields absent from the text keep
    // their defaults, as the music switch shows.
    Ref<GameSettings> settings;
    ASSERT_TRUE(JsonSerializer::TryDeserializeText(
        R"({"_graphicsQuality":9,"_controlVehicleSettings":{"_accelerometerEnabled":true}})", settings));
    EXPECT_EQ(settings->GraphicsQuality(), 9);
    EXPECT_EQ(settings->GraphicsQualityChosenBy(), GraphicsQualityChoice::None);
    EXPECT_TRUE(settings->MusicEnabled());
    // The old switch becomes a wheel type and is then turned off, so the choice is held in one
    // place.
    EXPECT_EQ(settings->GetControlVehicleSettings()->TypeControlWheel(), EnumControlTypeControlWheel::Accelerometer);
    EXPECT_FALSE(settings->GetControlVehicleSettings()->AccelerometerEnabled());
}

TEST(GameSettings, TheCameraPositionIsClampedAndRoundedBeforeItIsCompared)
{
    CameraSettings camera;
    std::vector<float> announced;
    const Connection listener = camera.CameraNormalizedPositionChanged.Connect([&](float value) { announced.push_back(value); });
    // The position starts at 0.5, so 0.501 rounds to the value already held and is not announced.
    // Then 1.7 and -0.3 are clamped to 1 and 0, 0.456 becomes 0.46, and 0.125, an exact tie, goes
    // to the even digit: 0.12.
    for (const float value : {0.501f, 1.7f, -0.3f, 0.456f, 0.125f})
        camera.SetCameraNormalizedPosition(value);
    EXPECT_THAT(announced, testing::ElementsAre(1.0f, 0.0f, 0.46f, 0.12f));
}

TEST(GameSettings, TheVehicleTypeIsAnnouncedBeforeTheFeatureThatFollowsIt)
{
    ControlVehicleSettings controls;
    std::string log;
    Connections listeners;
    listeners += controls.VehicleControlTypeChanged.Connect([&](EnumControlTypeVehicle type) { log += EnumName(type) + " "; });
    listeners += controls.ControlFeatureChanged.Connect([&](EnumControlFeature feature) { log += EnumName(feature) + " "; });
    // One call gives two announcements, the type and then the feature that it brings. Reset takes
    // the same path back to Car and None.
    controls.SetTypeVehicle(EnumControlTypeVehicle::Forklift);
    controls.Reset();
    EXPECT_EQ(log, "Forklift PitchUpDown Car None ");
}

TEST(GameSettings, ACloneSharesNothingAndAResetKeepsOnlyTheCameraPosition)
{
    const auto original = MakeRef<GameSettings>();
    // Set before the text is recorded, so the expected text is the defaults plus 0.8. The final
    // check would fail if Reset went back to 0.5.
    original->GetCameraSettings()->SetCameraNormalizedPosition(0.8f);
    const std::string before = Record(original);

    const auto clone = original->Clone();
    clone->SetLocale(LanguageCode::DE);
    clone->SetGraphicsQualityChosenBy(GraphicsQualityChoice::Player);
    // These three calls change nested objects, which a shallow clone would share with the
    // original.
    clone->GetCameraSettings()->SetCameraMode(true);
    clone->GetShaderSettings()->SetVehicleMasksEnabled(false);
    clone->GetControlVehicleSettings()->SetWheelRotateMaxAngle(360);
    EXPECT_EQ(Record(original), before);
    clone->Reset();
    EXPECT_EQ(Record(clone), before);
}
}
}
