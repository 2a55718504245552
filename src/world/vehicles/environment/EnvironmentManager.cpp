/*
 * Runs a day of sun presets and turns it into light, fog, shadows, ambient colour and sun
 * direction. OnAfterFrame counts the current preset down through UpdateTime; when it runs out,
 * ProcessTime moves to the next preset, SetTime stores the pair to blend between, and
 * SetTimeInstant switches what is not blended. In the garage the countdown stands still and a
 * fixed preset is shown, but the time of the last update is kept, so that entering the city
 * catches up.
 */
#include "world/vehicles/environment/EnvironmentManager.h"

#include "core/KestrovLogger.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/config/GlobalVariables.h"
#include "economy/core/persistence/PlayerManager.h"
#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/scene/FrameTime.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/SceneSingleton.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraEffects.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"
#include "world/vehicles/environment/ProjectorLight.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
constexpr std::string_view CityLocation = "RudIraz";
constexpr std::int64_t TicksPerMillisecond = 10000;
constexpr float FirstPresetHour = 6.0f;
constexpr float BlendSteps = 10000.0f; // The light changes at most this often between two presets

SceneSingleton<EnvironmentManager> instance;

/// Creeping shadows go unnoticed while the whole view turns.
bool IsPlayerTurning()
{
    const Handle<Vehicle> vehicle = CurrentPlayerVehicle();
    return vehicle && std::abs(vehicle->VehiclePhysics()->GetDirSpeed()) >= 3.0f &&
           std::abs(vehicle->VehiclePhysics()->GetSteer()) >= 0.3f;
}

/// The share of its gap that the sun closes in one update: less of a large gap, so that it never jumps.
float SunCatchUp(float gapDegrees)
{
    // The share falls with the eighth root of the gap: 45 degrees or more closes by 5 percent, 10
    // degrees by about 17 percent, and 1 degree by the upper limit of 30 percent. A tiny gap is
    // closed outright, as shares alone would never finish it.
    if (gapDegrees <= 0.01f)
        return 1.0f;
    return Clamp(1.0f - std::sqrt(std::sqrt(std::sqrt(Clamp01(gapDegrees / 45.0f)))), 0.05f, 0.3f);
}

Handle<CameraEffects> FindCameraEffects()
{
    const Handle<GraphicsQualityManager> quality = GraphicsQualityManager::Instance();
    return quality ? quality->GetCameraEffects() : nullptr;
}
}

AUTORYN_DESCRIBE(EnvironmentManager, Component)
{
    using Self = EnvironmentManager;
    type.Field("RealTimeToSunTimeFactor", &Self::RealTimeToSunTimeFactor)
        .Field("SunTimes", &Self::SunTimes)
        .Field("GarageSunParameters", &Self::GarageSunParameters)
        .Field("Sun", &Self::Sun)
        .Field("Skybox", &Self::Skybox)
        .Field("CityEnvironmentMap", &Self::CityEnvironmentMap)
        .Field("GarageEnvironmentMap", &Self::GarageEnvironmentMap)
        .Field("StaticSunRotation", &Self::_staticSunRotation)
        .Method("SetNextTime", &Self::SetNextTime);
}

Handle<EnvironmentManager> EnvironmentManager::Instance()
{
    return instance.Get();
}

std::int64_t EnvironmentManager::CurrentTime()
{
    return ToInt64(FrameTime::Now() * 1000.0 * TicksPerMillisecond);
}

void EnvironmentManager::OnCreated()
{
    instance.Set(this);
    // The order matters: the cycle needs the presets checked first, and SetGarageTime needs both
    // the cycle, to place the sun, and the static-sun flag that OnQualityLevelChanged sets.
    MeasureDay();
    RestartCycleAt(DefaultSunTimeIndex);
    SetShadows(false);
    Subscribe();
    OnQualityLevelChanged();
    SetGarageTime();
}

void EnvironmentManager::OnDestroyed()
{
    _connections.Clear();
}

void EnvironmentManager::MeasureDay()
{
    if (std::ssize(SunTimes) <= DefaultSunTimeIndex)
        Fail("The environment needs at least {} sun presets", DefaultSunTimeIndex + 1);
    for (int index = 0; index < std::ssize(SunTimes); ++index)
    {
        const SunParameters& preset = Preset(index);
        _totalSwitchTime += preset.SwitchTime;
        if (!preset.IsSunlit())
            continue;
        // The sun rises during the preset before the first sunlit one.
        if (_lastSunIndex < 0)
            _firstSunIndex = std::max(index - 1, 0);
        // With presets 2 and 3 sunlit, the first index becomes 1 and the last 3. A negative
        // _lastSunIndex means that no sunlit preset has been found yet.
        _lastSunIndex = index;
        _totalSunTime += preset.SwitchTime;
    }
    if (_totalSwitchTime <= 0.0f)
        Fail("The environment's day has no length");
}

void EnvironmentManager::Subscribe()
{
    _connections += ConfigHelper::ConfigApplied().Connect(this, [this](const Ref<Player>&, const Ref<Config>& config) {
        RealTimeToSunTimeFactor = config->GetGlobalVariables().EnvironmentTimeFactor();
    });
    // A newly loaded player starts at the default preset with a full countdown. This sets the
    // garage flag alone and leaves the light as it is.
    _connections += PlayerManager::PlayerLoaded().Connect(this, [this] {
        _isPlayerLoaded = _isGarage = true;
        RestartCycleAt(DefaultSunTimeIndex);
    });
    _connections += PlayerManager::PlayerBeforeUnloaded().Connect(this, [this] {
        _isGarage = true;
        _isPlayerLoaded = false;
    });
    if (const Handle<GraphicsQualityManager> quality = GraphicsQualityManager::Instance())
        _connections += quality->QualityLevelChanged.Connect(this, &EnvironmentManager::OnQualityLevelChanged);
}

void EnvironmentManager::OnQualityLevelChanged()
{
    const Handle<GraphicsQualityManager> quality = GraphicsQualityManager::Instance();
    _isStaticSun = quality && quality->IsMixedShadowsLighting();
    if (_isStaticSun)
        Sun->GetTransform().SetEulerAngles(_staticSunRotation);
}

void EnvironmentManager::OnLocationNameChanged(const std::string& locationName)
{
    locationName == CityLocation ? SetCityTime() : SetGarageTime();
}

void EnvironmentManager::OnAfterFrame()
{
    if (_isPlayerLoaded)
        UpdateTime(false);
}

int EnvironmentManager::Wrapped(int index) const
{
    const int count = static_cast<int>(SunTimes.size());
    if (count == 0)
        Fail("The environment has no sun presets");
    // The remainder keeps the sign of the index, hence the added count: with 5 presets, -1 gives 4
    // and 5 gives 0.
    return (index % count + count) % count;
}

void EnvironmentManager::RestartCycleAt(int index)
{
    SetCurrentTimeIndex(index);
    _currentSwitchTime = Preset(index).SwitchTime;
    _lastTime = CurrentTime();
}

void EnvironmentManager::SetCityTime()
{
    // Without a stored rotation, TurnSun places the sun at once by game time instead of creeping
    // there from where it last stood.
    _lastShadowRotation.reset();
    _isGarage = false;
    GlobalShaderValues().SetTexture(EnvironmentMapName, CityEnvironmentMap);
    ProcessTime();
}

void EnvironmentManager::SetGarageTime()
{
    _lastShadowRotation.reset();
    _isGarage = true;
    Core::KestrovLogger::Log("SetGarageTime");
    GlobalShaderValues().SetTexture(EnvironmentMapName, GarageEnvironmentMap);
    SetTimeInstant(GarageSunParameters, nullptr);
}

void EnvironmentManager::SetCampaignMissionTime(int sunIndex)
{
    RestartCycleAt(sunIndex);
    Core::KestrovLogger::Log("SetCampaignMissionTime: " + Preset(sunIndex).Name);
    SetCityTime();
}

void EnvironmentManager::SetNextTime()
{
    _currentSwitchTime = 0.0f;
    ProcessTime();
}

void EnvironmentManager::SetTime(const SunParameters& start, const SunParameters& next)
{
    _startSunParameters = start;
    _endSunParameters = next;
    SetTimeInstant(start, &next);
}

void EnvironmentManager::ProcessTime()
{
    // This also catches up on the time spent in the garage.
    const std::int64_t now = CurrentTime();
    const float seconds = std::max(static_cast<float>(now - std::exchange(_lastTime, now)) * 0.001f / TicksPerMillisecond, 0.0f);
    // Whole days are dropped, so that a long absence does not lengthen the loop. With three
    // presets of 200 s, 30 s left in the first and 1000 s gone by at factor 1, -970 becomes -370,
    // two presets are added, and 30 s remain in the third.
    _currentSwitchTime = std::fmod(_currentSwitchTime - seconds * RealTimeToSunTimeFactor, _totalSwitchTime);
    while (_currentSwitchTime <= 0.0f)
    {
        SetCurrentTimeIndex(_currentTimeIndex + 1);
        _currentSwitchTime += Preset(_currentTimeIndex).SwitchTime;
    }
    SetTime(Preset(_currentTimeIndex), Preset(_currentTimeIndex + 1));
    UpdateTime(true);
}

void EnvironmentManager::UpdateTime(bool force)
{
    if (_isGarage && !force)
        return;
    if (!_startSunParameters)
        return ProcessTime();

    const std::int64_t now = CurrentTime();
    const float seconds = static_cast<float>((now - _lastTime) / TicksPerMillisecond) * 0.001f;
    const float minimumStep = force ? 0.0f : _startSunParameters->SwitchTime / BlendSteps;
    // Below the minimum step a whole step is tried: if it would not end the preset, the method
    // returns without touching _lastTime, so that short frames add up. A preset of 600 s has a
    // step of 0.06 s, so frames of 16 ms change the light on the fourth, at 64 ms.
    const float remaining = _currentSwitchTime - std::max(seconds, minimumStep) * RealTimeToSunTimeFactor * FrameTime::Scale();
    if (remaining > 0.0f && seconds < minimumStep)
        return;

    // Both are stored before ProcessTime can run, or it would subtract the same time again.
    _lastTime = now;
    _currentSwitchTime = remaining;
    if (remaining <= 0.0f)
        return ProcessTime();

    const float t = 1.0f - Clamp01(remaining / _startSunParameters->SwitchTime);
    ApplyBlend(*_startSunParameters, _endSunParameters, t);
    if (!_isStaticSun && (force || IsPlayerTurning()))
        TurnSun(t);
}

void EnvironmentManager::ApplyBlend(const SunParameters& start, const SunParameters& end, float t)
{
    const auto blend = [&](auto field) { return Lerp(start.*field, end.*field, t); };
    Lighting& lighting = Lighting::Instance();
    lighting.FogColor = blend(&SunParameters::FogColor);
    lighting.FogDensity = blend(&SunParameters::FogDensity);
    GlobalShaderValues().SetFloat("_VehicleReflectionBrightness", blend(&SunParameters::ReflectionIntensity));
    GlobalShaderValues().SetFloat("_EmissionBrightness", blend(&SunParameters::EmissionIntensity));
    SetAmbientColor(blend(&SunParameters::AmbientLight), blend(&SunParameters::NightLightForce));
    Sun->ShadowStrength = blend(&SunParameters::ShadowStrength);
    Sun->Tint = blend(&SunParameters::SunColor);
    Sun->Intensity = blend(&SunParameters::Intensity);
}

void EnvironmentManager::TurnSun(float t)
{
    if (_lastShadowRotation)
    {
        const Quaternion target = Slerp(FromEuler(_startSunParameters->Rotation), FromEuler(_endSunParameters.Rotation), t);
        // The sun rests while the player is not turning, so the gap to the target can have grown
        // by the next call; it is closed bit by bit.
        _lastShadowRotation = Slerp(*_lastShadowRotation, target, SunCatchUp(Angle(*_lastShadowRotation, target)));
    }
    else
    {
        _lastShadowRotation = GetSunRotationByGameTime();
    }
    Sun->GetTransform().SetRotation(*_lastShadowRotation);
}

void EnvironmentManager::SetTimeInstant(const SunParameters& preset, const SunParameters* next)
{
    Core::KestrovLogger::Log("time: " + preset.Name);
    Lighting& lighting = Lighting::Instance();
    lighting.Sun = Sun;
    lighting.Sky = Skybox;
    lighting.FogEnabled = preset.FogEnabled;
    ApplyBlend(preset, preset, 0.0f);
    // The rotation is unset just after a move to the city or garage; at an ordinary preset change
    // the sun keeps the one it has.
    if (!_lastShadowRotation && !_isStaticSun)
        TurnSun(0.0f);

    _night = preset.Night;
    // Shadows are on if either end of the blend is sunlit, so that their strength can fade in and
    // out.
    SetShadows(preset.IsSunlit() || (next && next->IsSunlit()));
    UpdateEffects(preset.NightLightForce, next ? next->NightLightForce : 0.0f);
    UpdateProjectorLights();
}

void EnvironmentManager::UpdateEffects(float lightForce, float nextLightForce) const
{
    if (const Handle<GraphicsQualityManager> quality = GraphicsQualityManager::Instance())
    {
        quality->SetIsNight(lightForce > 0.0f || nextLightForce > 0.0f);
        quality->SetBloomLevel(_isGarage ? 1 : 0);
    }
}

void EnvironmentManager::UpdateProjectorLights() const
{
    for (const Handle<ProjectorLight>& light : ProjectorLight::ProjectorLights())
        if (light)
            light->Enable(_night);
}

void EnvironmentManager::SetAmbientColor(const Color& color, float nightForce) const
{
    const Handle<CameraEffects> effects = FindCameraEffects();
    const bool composed = effects && effects->IsEnabled();
    // The night effect darkens the picture afterwards, so the scene is lit brighter for it. Without effects a dim colour
    // is raised, so that the night stays playable.
    const Vector3 rgb(color.R, color.G, color.B);
    // A dim colour is scaled to length 1 and keeps its hue: (0.3, 0, 0.4) has length 0.5 and
    // becomes (0.6, 0, 0.8). Longer ones stay as they are.
    const Vector3 raised = Normalized(rgb) * std::max(1.0f, Magnitude(rgb));
    Color& ambient = Lighting::Instance().Ambient;
    ambient = composed ? Lerp(color, Colors::White, nightForce) : Color(raised.x, raised.y, raised.z);
    if (effects)
    {
        effects->Night().SetLightForce(nightForce);
        effects->Night().AmbientColor = composed ? color : ambient;
    }
}

float EnvironmentManager::TimeSince(int firstIndex) const
{
    // The loop adds the current preset in full, so its remaining time is taken off first: three
    // presets of 200 s, with 50 s left in the last, give 600 - 50 = 550.
    float seconds = -_currentSwitchTime;
    for (int index = firstIndex; index <= _currentTimeIndex; ++index)
        seconds += Preset(index).SwitchTime;
    return seconds;
}

float EnvironmentManager::CurrentGameTime() const
{
    // With a day of 600 s, 150 s gives 0.25 * 24 + 6 = 12, and 500 s gives 26, which wraps to 2.
    return std::fmod(Repeat(TimeSince(0), _totalSwitchTime) / _totalSwitchTime * 24.0f + FirstPresetHour, 24.0f);
}

Quaternion EnvironmentManager::GetSunRotationByGameTime() const
{
    if (_currentTimeIndex < _firstSunIndex || _currentTimeIndex > _lastSunIndex || _totalSunTime <= 0.0f)
        return {};
    const float angle = TimeSince(_firstSunIndex) / _totalSunTime * Pi;
    // An angle of 0 shines along -X and down, a quarter turn almost straight down, and Pi along +X
    // and down. Y is -1 before scaling, so the direction is never parallel to Axis::Right and the
    // cross product below is not zero.
    const Vector3 direction = Normalized(Vector3(-std::cos(angle), -1.0f, 0.25f * std::sin(angle)));
    return LookRotation(direction, Cross(direction, Axis::Right));
}
}
