/*
 * Holds the player's settings as observable values: a setter hands its field, the new value and
 * the matching event to ChangeSetting, which stores and announces real changes. GameSettings holds
 * a control, a camera and a shader object, whose settings are changed on them directly and
 * announced by their own events, so a listener must subscribe to the nested object. The member
 * initialisers double as the defaults that Reset restores. Two setters do more: SetTypeVehicle
 * also picks the feature, and SetCameraNormalizedPosition adjusts its input.
 */
#pragma once

#include "economy/settings/LanguageCode.h"
#include "platform/base/Event.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
AUTORYN_ENUM(EnumControlTypeVehicle, Car, Forklift);
AUTORYN_ENUM(EnumControlTypeControlWheel, Slider, Rotate, Accelerometer);
AUTORYN_ENUM(EnumControlTypeControlThrottle, Auto, Manual, ForwardBackward);
// PitchUpDown goes with Forklift: SetTypeVehicle selects it for that type and None for Car.
AUTORYN_ENUM(EnumControlFeature, None, AttachTrailer, DetachTrailer, PitchUpDown);
AUTORYN_ENUM(EnumCameraType, None, ForwardLeft, ForwardRight, Left, Right, Mobile, FreeMove, ShiftingTrackPoint);
/// Who chose the graphics quality: nobody yet (the default, or a guess from the screen), the game by timing its frames, or the
/// player.
AUTORYN_ENUM(GraphicsQualityChoice, None, Measured, Player);

/// Stores and announces a value that differs. Floats compare exactly.
template <class T>
void ChangeSetting(T& field, T value, const Event<T>& changed)
{
    if (field == value)
        return;
    // Stored before the event, so a listener that calls the getter already reads the new value.
    field = value;
    // Passes the local copy, so if a listener sets the field again, this call still announces its
    // own value and not the newer one.
    changed.Raise(value);
}

/// How the vehicle is steered and driven.
class ControlVehicleSettings : public virtual Object
{
public:
    AUTORYN_REFLECTED(ControlVehicleSettings);

    // The ranges of the settings screen's sliders. The setters do not enforce them.
    static constexpr int QualityLevelMin = 0;
    static constexpr int QualityLevelMax = 6;
    static constexpr float AccelerometerSensitivityMin = 1.0f;
    // The default sensitivity of 2 lies inside this range. A value outside it, such as 5, is
    // stored as given.
    static constexpr float AccelerometerSensitivityMax = 4.0f;
    static constexpr int WheelRotateMaxAngleMin = 360;
    static constexpr int WheelRotateMaxAngleMax = 1080;
    // Steps of 180 from 360 give 540, 720, 900 and 1080, so the default of 900 lies on a step.
    static constexpr int WheelRotateMaxAngleDelta = 180;

    /// Old saves chose tilt steering with a switch of its own. This turns it into the wheel type, without events.
    void ConvertAccelerometerSwitch();

    /// Restores the defaults through the setters.
    void Reset();
    // Copies the values into a separate object; later changes on either side do not reach the
    // other.
    Ref<ControlVehicleSettings> Clone() const;

    EnumControlTypeVehicle TypeVehicle() const { return _typeVehicle; }
    // Also sets the feature when the type changes, so a caller that wants both must set the type
    // first and the feature after it.
    void SetTypeVehicle(EnumControlTypeVehicle value);
    EnumControlTypeControlWheel TypeControlWheel() const { return _typeControlWheel; }
    void SetTypeControlWheel(EnumControlTypeControlWheel value)
    {
        ChangeSetting(_typeControlWheel, value, WheelControlTypeChanged);
    }
    EnumControlTypeControlThrottle TypeControlThrottle() const { return _typeControlThrottle; }
    void SetTypeControlThrottle(EnumControlTypeControlThrottle value)
    {
        ChangeSetting(_typeControlThrottle, value, ThrottleControlTypeChanged);
    }
    EnumControlFeature Feature() const { return _feature; }
    void SetFeature(EnumControlFeature value) { ChangeSetting(_feature, value, ControlFeatureChanged); }
    bool AccelerometerEnabled() const { return _accelerometerEnabled; }
    // Stores the switch alone and does not select Accelerometer as the wheel type.
    void SetAccelerometerEnabled(bool value) { ChangeSetting(_accelerometerEnabled, value, AccelerometerEnabledChanged); }
    float AccelerometerSensitivity() const { return _accelerometerSensitivity; }
    // Because the comparison is exact, even the smallest difference counts as a change and raises
    // the event.
    void SetAccelerometerSensitivity(float value)
    {
        ChangeSetting(_accelerometerSensitivity, value, AccelerometerSensitivityChanged);
    }
    int WheelRotateMaxAngle() const { return _wheelRotateMaxAngle; }
    void SetWheelRotateMaxAngle(int value) { ChangeSetting(_wheelRotateMaxAngle, value, WheelRotateMaxAngleChanged); }
    bool FlipControlEnabled() const { return _flipControlEnabled; }
    void SetFlipControlEnabled(bool value) { ChangeSetting(_flipControlEnabled, value, FlipControlEnabledChanged); }

    // On a change of vehicle type this comes before ControlFeatureChanged, which follows only if
    // the feature differs too.
    Event<EnumControlTypeVehicle> VehicleControlTypeChanged;
    Event<EnumControlTypeControlWheel> WheelControlTypeChanged;
    Event<EnumControlTypeControlThrottle> ThrottleControlTypeChanged;
    // Raised by SetFeature, whether called directly or through SetTypeVehicle.
    Event<EnumControlFeature> ControlFeatureChanged;
    Event<bool> AccelerometerEnabledChanged;
    Event<float> AccelerometerSensitivityChanged;
    Event<int> WheelRotateMaxAngleChanged;
    Event<bool> FlipControlEnabledChanged;

private:
    // A reset takes its values from a new object, so editing an initialiser here also changes what
    // Reset restores.
    EnumControlTypeVehicle _typeVehicle = EnumControlTypeVehicle::Car;
    EnumControlTypeControlWheel _typeControlWheel = EnumControlTypeControlWheel::Slider;
    EnumControlTypeControlThrottle _typeControlThrottle = EnumControlTypeControlThrottle::Auto;
    EnumControlFeature _feature = EnumControlFeature::None;
    // Off once ConvertAccelerometerSwitch has run; the choice then lives in _typeControlWheel.
    bool _accelerometerEnabled = false;
    float _accelerometerSensitivity = 2.0f;
    // Two and a half turns.
    int _wheelRotateMaxAngle = 900; // Degrees
    bool _flipControlEnabled = false;
};

/// Where the driving camera sits. A reset keeps its position.
class CameraSettings : public virtual Object
{
public:
    AUTORYN_REFLECTED(CameraSettings);

    /// Restores the defaults through the setters.
    void Reset();
    Ref<CameraSettings> Clone() const;

    bool CameraMode() const { return _cameraMode; }
    // A plain switch, stored apart from the camera type; setting one does not change the other.
    void SetCameraMode(bool value) { ChangeSetting(_cameraMode, value, CameraModeChanged); }
    EnumCameraType CameraType() const { return _cameraType; }
    void SetCameraType(EnumCameraType value) { ChangeSetting(_cameraType, value, CameraTypeChanged); }
    float CameraNormalizedPosition() const { return _cameraNormalizedPosition; }
    // Clamps to the range 0 to 1 and rounds to hundredths, so the getter can return a different
    // number from the one passed in.
    void SetCameraNormalizedPosition(float value);

    Event<bool> CameraModeChanged;
    Event<EnumCameraType> CameraTypeChanged;
    // Carries the rounded value, not the setter's argument.
    Event<float> CameraNormalizedPositionChanged;

private:
    bool _cameraMode = false;
    EnumCameraType _cameraType = EnumCameraType::ShiftingTrackPoint;
    float _cameraNormalizedPosition = 0.5f; // 0 to 1, in hundredths
};

/// Which features the vehicle shader uses.
class ShaderSettings : public virtual Object
{
public:
    AUTORYN_REFLECTED(ShaderSettings);

    /// Restores the defaults through the setters.
    void Reset();
    // Gives an independent object with the same four switches.
    Ref<ShaderSettings> Clone() const;

    bool VehicleReflectionEnabled() const { return _vehicleReflectionEnabled; }
    void SetVehicleReflectionEnabled(bool value) { ChangeSetting(_vehicleReflectionEnabled, value, VehicleReflectionChanged); }
    bool VehicleMasksEnabled() const { return _vehicleMasksEnabled; }
    void SetVehicleMasksEnabled(bool value) { ChangeSetting(_vehicleMasksEnabled, value, VehicleMasksChanged); }
    bool VehicleNormalMapEnabled() const { return _vehicleNormalMapEnabled; }
    void SetVehicleNormalMapEnabled(bool value) { ChangeSetting(_vehicleNormalMapEnabled, value, VehicleNormalMapChanged); }
    bool VehicleGradientEnabled() const { return _vehicleGradientEnabled; }
    void SetVehicleGradientEnabled(bool value) { ChangeSetting(_vehicleGradientEnabled, value, VehicleGradientChanged); }

    Event<bool> VehicleReflectionChanged;
    Event<bool> VehicleMasksChanged;
    Event<bool> VehicleNormalMapChanged;
    Event<bool> VehicleGradientChanged;

private:
    bool _vehicleReflectionEnabled = true;
    bool _vehicleMasksEnabled = true;
    // The one switch here that starts off, so a reset turns it off while it turns the other three
    // on.
    bool _vehicleNormalMapEnabled = false;
    bool _vehicleGradientEnabled = true;
};

/// The player's settings. PlayerManager owns the current ones and saves them with the player. A clone has no listeners.
class GameSettings : public virtual Object
{
public:
    AUTORYN_REFLECTED(GameSettings);

    // Hands out the live object, so a change through it takes effect here and is announced by that
    // object's events, not by one of GameSettings.
    const Ref<ControlVehicleSettings>& GetControlVehicleSettings() const { return _controlVehicleSettings; }
    const Ref<CameraSettings>& GetCameraSettings() const { return _cameraSettings; }
    const Ref<ShaderSettings>& GetShaderSettings() const { return _shaderSettings; }

    /// Restores the defaults through the setters.
    void Reset();
    // Clones the three nested objects too, so editing the copy leaves the original unchanged.
    Ref<GameSettings> Clone() const;

    bool TrafficEnabled() const { return _trafficEnabled; }
    void SetTrafficEnabled(bool value) { ChangeSetting(_trafficEnabled, value, TrafficEnabledChanged); }
    bool CompleteMissionByClick() const { return _completeMissionByClick; }
    void SetCompleteMissionByClick(bool value) { ChangeSetting(_completeMissionByClick, value, CompleteMissionByClickChanged); }
    bool LoadConfigOnStart() const { return _loadConfigOnStartEnabled; }
    void SetLoadConfigOnStart(bool value) { ChangeSetting(_loadConfigOnStartEnabled, value, LoadConfigOnStartChanged); }
    bool VehicleDamageEnabled() const { return _vehicleDamageEnabled; }
    void SetVehicleDamageEnabled(bool value) { ChangeSetting(_vehicleDamageEnabled, value, VehicleDamageEnabledChanged); }
    bool SoundEnabled() const { return _soundEnabled; }
    void SetSoundEnabled(bool value) { ChangeSetting(_soundEnabled, value, SoundEnabledChanged); }
    bool MusicEnabled() const { return _musicEnabled; }
    void SetMusicEnabled(bool value) { ChangeSetting(_musicEnabled, value, MusicEnabledChanged); }
    bool VibroEnabled() const { return _vibroEnabled; }
    void SetVibroEnabled(bool value) { ChangeSetting(_vibroEnabled, value, VibroEnabledChanged); }
    bool HalfResolutionEnabled() const { return _halfResolutionEnabled; }
    void SetHalfResolutionEnabled(bool value) { ChangeSetting(_halfResolutionEnabled, value, HalfResolutionEnabledChanged); }
    int GraphicsQuality() const { return _graphicsQuality; }
    // Stores the level as given and does not record who chose it; the caller sets that separately
    // with SetGraphicsQualityChosenBy.
    void SetGraphicsQuality(int value) { ChangeSetting(_graphicsQuality, value, GraphicsQualityChanged); }
    /// A level that the player chose is never replaced by one that the game measured.
    GraphicsQualityChoice GraphicsQualityChosenBy() const { return _graphicsQualityChosenBy; }
    // Knows no ranking between the choices and would accept Measured after Player. Code that
    // applies a measured level has to look at the current choice first.
    void SetGraphicsQualityChosenBy(GraphicsQualityChoice value)
    {
        ChangeSetting(_graphicsQualityChosenBy, value, GraphicsQualityChosenByChanged);
    }
    LanguageCode Locale() const { return _locale; }
    void SetLocale(LanguageCode value) { ChangeSetting(_locale, value, LocaleChanged); }

    Event<bool> TrafficEnabledChanged;
    Event<bool> CompleteMissionByClickChanged;
    Event<bool> LoadConfigOnStartChanged;
    Event<bool> VehicleDamageEnabledChanged;
    Event<bool> SoundEnabledChanged;
    Event<bool> MusicEnabledChanged;
    Event<bool> VibroEnabledChanged;
    Event<bool> HalfResolutionEnabledChanged;
    // In Reset this comes before GraphicsQualityChosenByChanged, so its listeners still read the
    // old choice.
    Event<int> GraphicsQualityChanged;
    Event<GraphicsQualityChoice> GraphicsQualityChosenByChanged;
    Event<LanguageCode> LocaleChanged;

private:
    bool _trafficEnabled = true;
    bool _completeMissionByClick = false;
    bool _loadConfigOnStartEnabled = true;
    bool _vehicleDamageEnabled = true;
    bool _soundEnabled = true;
    bool _musicEnabled = true;
    bool _vibroEnabled = true;
    bool _halfResolutionEnabled = false;
    int _graphicsQuality = 2;
    GraphicsQualityChoice _graphicsQualityChosenBy = GraphicsQualityChoice::None; // Saves from before it have none
    LanguageCode _locale = LanguageCode::EN;
    std::optional<std::string> _saveSuffix; // Never set, but part of the saved record
    // Created with the object, because Reset and Clone use the three references without a null
    // check. A plain copy of GameSettings shares them, which is why Clone replaces them.
    Ref<ControlVehicleSettings> _controlVehicleSettings = MakeRef<ControlVehicleSettings>();
    Ref<CameraSettings> _cameraSettings = MakeRef<CameraSettings>();
    Ref<ShaderSettings> _shaderSettings = MakeRef<ShaderSettings>();
};
}
