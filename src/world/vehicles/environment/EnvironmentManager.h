#pragma once

#include "platform/base/Event.h"
#include "platform/render/CubeMap.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "world/vehicles/environment/SunParameters.h"

namespace Autoryn::World
{
/// Runs the city's day and night as a ring of presets, and lights the garage. It alone writes the sun, fog and ambient light.
class EnvironmentManager : public Component
{
public:
    AUTORYN_REFLECTED(EnvironmentManager);

    static constexpr ShaderName EnvironmentMapName = "_EnvironmentMap";
    static constexpr int DefaultSunTimeIndex = 2;

    /// None when the scene has none.
    static Handle<EnvironmentManager> Instance();

    /// Game time in ticks of 100 ns.
    static std::int64_t CurrentTime();
    /// The hour, from 0 up to 24. The first preset starts at 6.
    float CurrentGameTime() const;
    bool Night() const { return _night; }
    int CurrentTimeIndex() const { return _currentTimeIndex; }
    void SetCurrentTimeIndex(int index) { _currentTimeIndex = Wrapped(index); }
    bool Shadows() const { return Sun->CastsShadows; }
    void SetShadows(bool shadows) { Sun->CastsShadows = shadows; }

    /// Lights the city for "RudIraz" and the garage for any other location.
    void OnLocationNameChanged(const std::string& locationName);
    void SetCityTime();
    void SetGarageTime();
    /// Starts the cycle exactly at that preset.
    void SetCampaignMissionTime(int sunIndex);
    void SetNextTime();
    void SetTime(const SunParameters& start, const SunParameters& next);
    void UpdateProjectorLights() const;

    /// The sun's place on its arc from +x to -x; no rotation outside the sunlit presets.
    Quaternion GetSunRotationByGameTime() const;

    float RealTimeToSunTimeFactor = 1.0f;
    std::vector<SunParameters> SunTimes; // At least three
    SunParameters GarageSunParameters;
    Handle<Light> Sun;
    Ref<Material> Skybox;
    Ref<CubeMap> CityEnvironmentMap;
    Ref<CubeMap> GarageEnvironmentMap;
    bool FirstAlreadyUsed = false;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnAfterFrame() override;
    void MeasureDay();
    void Subscribe();
    void RestartCycleAt(int index);
    void OnQualityLevelChanged();

    void ProcessTime();
    void UpdateTime(bool force);
    void SetTimeInstant(const SunParameters& preset, const SunParameters* next);
    void ApplyBlend(const SunParameters& start, const SunParameters& end, float t);
    void TurnSun(float t);
    void UpdateEffects(float lightForce, float nextLightForce) const;
    void SetAmbientColor(const Color& color, float nightForce) const;

    int Wrapped(int index) const;
    const SunParameters& Preset(int index) const { return SunTimes[static_cast<std::size_t>(Wrapped(index))]; }
    /// Cycle seconds since the start of that preset.
    float TimeSince(int firstIndex) const;

    Vector3 _staticSunRotation; // The direction for which the lightmaps were baked
    int _currentTimeIndex = DefaultSunTimeIndex;
    bool _night = false;
    bool _isGarage = true;
    bool _isStaticSun = false;
    bool _isPlayerLoaded = false;
    std::optional<SunParameters> _startSunParameters;
    SunParameters _endSunParameters;
    float _currentSwitchTime = 0.0f; // Cycle seconds left until the end preset
    std::int64_t _lastTime = 0;
    float _totalSwitchTime = 0.0f;
    float _totalSunTime = 0.0f;
    int _firstSunIndex = 0;
    int _lastSunIndex = -1;
    std::optional<Quaternion> _lastShadowRotation;
    Connections _connections;
};
}
