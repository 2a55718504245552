/*
 * Implements resets, copies and field registration for the settings objects, together with the
 * setters that do more than store a value. A reset pushes the values of a freshly built object
 * through the setters, so listeners hear about the ones that really change. The describe blocks
 * bind names to the private fields themselves, so data written that way passes by the setters,
 * their events and their range checks. GameSettings holds the other three objects and passes its
 * reset and copy on to them.
 */
#include "economy/settings/GameSettings.h"

#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(ControlVehicleSettings)
{
    // These strings stand apart from the C++ names: the type is registered under Autoryn.Settings
    // although its namespace is Autoryn::Economy. Renaming a member does not change its registered
    // name.
    type.FullName("Autoryn.Settings.ControlVehicleSettings")
        .Field("_feature", &ControlVehicleSettings::_feature)
        .Field("_typeVehicle", &ControlVehicleSettings::_typeVehicle)
        .Field("_typeControlThrottle", &ControlVehicleSettings::_typeControlThrottle)
        .Field("_typeControlWheel", &ControlVehicleSettings::_typeControlWheel)
        .Field("_accelerometerEnabled", &ControlVehicleSettings::_accelerometerEnabled)
        .Field("_flipControlEnabled", &ControlVehicleSettings::_flipControlEnabled)
        .Field("_accelerometerSensitivity", &ControlVehicleSettings::_accelerometerSensitivity)
        .Field("_wheelRotateMaxAngle", &ControlVehicleSettings::_wheelRotateMaxAngle);
}

void ControlVehicleSettings::Reset()
{
    const ControlVehicleSettings defaults;
    // The vehicle type goes first because its setter also writes the feature, and SetFeature below
    // must have the last word. That call is needed when the type is already Car: SetTypeVehicle
    // then returns early, and a feature such as AttachTrailer would survive.
    SetTypeVehicle(defaults._typeVehicle);
    SetTypeControlWheel(defaults._typeControlWheel);
    SetTypeControlThrottle(defaults._typeControlThrottle);
    SetFeature(defaults._feature);
    SetAccelerometerEnabled(defaults._accelerometerEnabled);
    SetAccelerometerSensitivity(defaults._accelerometerSensitivity);
    SetWheelRotateMaxAngle(defaults._wheelRotateMaxAngle);
    SetFlipControlEnabled(defaults._flipControlEnabled);
}

Ref<ControlVehicleSettings> ControlVehicleSettings::Clone() const
{
    return MakeRef<ControlVehicleSettings>(*this);
}

void ControlVehicleSettings::ConvertAccelerometerSwitch()
{
    // Reads and clears the old switch in one step, so a second call changes nothing. A save with
    // the switch on and Slider ends with the switch off and Accelerometer.
    if (std::exchange(_accelerometerEnabled, false))
        _typeControlWheel = EnumControlTypeControlWheel::Accelerometer;
}

void ControlVehicleSettings::SetTypeVehicle(EnumControlTypeVehicle value)
{
    // Choosing the same type again must not touch the feature, or a Car with AttachTrailer would
    // fall back to None.
    if (value == _typeVehicle)
        return;
    ChangeSetting(_typeVehicle, value, VehicleControlTypeChanged);
    // Reads the field, not the argument, so the feature fits the current type even if a listener
    // of the event above has changed it again. Listeners of that event still see the old feature.
    SetFeature(_typeVehicle == EnumControlTypeVehicle::Forklift ? EnumControlFeature::PitchUpDown : EnumControlFeature::None);
}

AUTORYN_DESCRIBE(CameraSettings)
{
    type.FullName("Autoryn.Settings.CameraSettings")
        .Field("_cameraMode", &CameraSettings::_cameraMode)
        .Field("_cameraType", &CameraSettings::_cameraType)
        .Field("_cameraNormalizedPosition", &CameraSettings::_cameraNormalizedPosition);
}

void CameraSettings::Reset()
{
    const CameraSettings defaults;
    SetCameraType(defaults._cameraType);
    SetCameraMode(defaults._cameraMode);
}

Ref<CameraSettings> CameraSettings::Clone() const
{
    return MakeRef<CameraSettings>(*this);
}

void CameraSettings::SetCameraNormalizedPosition(float value)
{
    // Input is clamped, then rounded to hundredths: 0.337 gives 33.7, then 34, then 0.34, and 1.7
    // gives 1. Small moves that land on the stored hundredth raise no event.
    const double hundredths = std::nearbyint(std::clamp(value, 0.0f, 1.0f) * 100.0);
    ChangeSetting(_cameraNormalizedPosition, static_cast<float>(hundredths / 100.0), CameraNormalizedPositionChanged);
}

AUTORYN_DESCRIBE(ShaderSettings)
{
    type.FullName("Autoryn.Settings.ShaderSettings")
        .Field("_vehicleReflectionEnabled", &ShaderSettings::_vehicleReflectionEnabled)
        .Field("_vehicleMasksEnabled", &ShaderSettings::_vehicleMasksEnabled)
        .Field("_vehicleNormalMapEnabled", &ShaderSettings::_vehicleNormalMapEnabled)
        .Field("_vehicleGradientEnabled", &ShaderSettings::_vehicleGradientEnabled);
}

void ShaderSettings::Reset()
{
    const ShaderSettings defaults;
    SetVehicleReflectionEnabled(defaults._vehicleReflectionEnabled);
    SetVehicleMasksEnabled(defaults._vehicleMasksEnabled);
    SetVehicleNormalMapEnabled(defaults._vehicleNormalMapEnabled);
    SetVehicleGradientEnabled(defaults._vehicleGradientEnabled);
}

Ref<ShaderSettings> ShaderSettings::Clone() const
{
    return MakeRef<ShaderSettings>(*this);
}

AUTORYN_DESCRIBE(GameSettings)
{
    type.FullName("Autoryn.Settings.GameSettings")
        .Field("_completeMissionByClick", &GameSettings::_completeMissionByClick)
        .Field("_vehicleDamageEnabled", &GameSettings::_vehicleDamageEnabled)
        .Field("_loadConfigOnStartEnabled", &GameSettings::_loadConfigOnStartEnabled)
        .Field("_trafficEnabled", &GameSettings::_trafficEnabled)
        .Field("_musicEnabled", &GameSettings::_musicEnabled)
        .Field("_soundEnabled", &GameSettings::_soundEnabled)
        .Field("_vibroEnabled", &GameSettings::_vibroEnabled)
        .Field("_halfResolutionEnabled", &GameSettings::_halfResolutionEnabled)
        .Field("_graphicsQuality", &GameSettings::_graphicsQuality)
        .Field("_controlVehicleSettings", &GameSettings::_controlVehicleSettings)
        .Field("_locale", &GameSettings::_locale)
        .Field("_saveSuffix", &GameSettings::_saveSuffix)
        .Field("_cameraSettings", &GameSettings::_cameraSettings)
        .Field("_shaderSettings", &GameSettings::_shaderSettings)
        .Field("_graphicsQualityChosenBy", &GameSettings::_graphicsQualityChosenBy);
}

void GameSettings::Reset()
{
    const GameSettings defaults;
    SetTrafficEnabled(defaults._trafficEnabled);
    SetCompleteMissionByClick(defaults._completeMissionByClick);
    SetLoadConfigOnStart(defaults._loadConfigOnStartEnabled);
    SetVehicleDamageEnabled(defaults._vehicleDamageEnabled);
    SetSoundEnabled(defaults._soundEnabled);
    SetMusicEnabled(defaults._musicEnabled);
    SetVibroEnabled(defaults._vibroEnabled);
    SetHalfResolutionEnabled(defaults._halfResolutionEnabled);
    SetGraphicsQuality(defaults._graphicsQuality);
    SetGraphicsQualityChosenBy(defaults._graphicsQualityChosenBy);
    SetLocale(defaults._locale);
    // The nested objects are reset in place, not replaced, so references to them and their
    // listeners stay attached.
    _controlVehicleSettings->Reset();
    _cameraSettings->Reset();
    _shaderSettings->Reset();
}

Ref<GameSettings> GameSettings::Clone() const
{
    const auto copy = MakeRef<GameSettings>(*this);
    // The copy constructor copied only the references, so up to here both objects share their
    // nested settings. Without these three lines a change to the copy would show in the original.
    copy->_controlVehicleSettings = _controlVehicleSettings->Clone();
    copy->_cameraSettings = _cameraSettings->Clone();
    copy->_shaderSettings = _shaderSettings->Clone();
    return copy;
}
}
