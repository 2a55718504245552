#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace Autoryn::World
{
class CameraEffects;

/// Turns the graphics quality level into resolution, shader keywords and camera effects.
class GraphicsQualityManager : public Component
{
public:
    AUTORYN_REFLECTED(GraphicsQualityManager);

    static constexpr float RESOLUTION_MULTIPLIER_MIN = 0.5f;
    static constexpr float RESOLUTION_MULTIPLIER_MAX = 1.0f;

    struct Settings
    {
        AUTORYN_REFLECTED(Settings);

        bool IsCameraEffectsEnabled = false;
        bool IsBloomEffectEnabled = false;
        bool IsNightEffectEnabled = false;
        bool ArePedestriansEnabled = true;
        bool AreLightmapsEnabled = true;
        float ResolutionMultiplier = 1.0f; // Of the effects' target, or of the whole screen when they are off
    };

    struct BloomSettings
    {
        AUTORYN_REFLECTED(BloomSettings);

        int ResolutionDivider = 0;
        float BlurWidth = 0.0f;
        float Intensity = 0.0f;
        float Threshhold = 0.0f;
        int BlurPasses = 0;
    };

    /// None when the scene has none.
    static Handle<GraphicsQualityManager> Instance();

    int QualityLevel() const;
    /// Levels past the last preset are taken as the last.
    void SetQualityLevel(int level);
    int QualityLevelCount() const { return static_cast<int>(_settingsLevels.size()); }
    const Settings& CurrentSettings() const;
    void ApplySettings(const Settings& settings);
    /// Writes the level that suits the screen to the player's settings.
    void AutoDetectSettings() const;

    /// 0 for the city, 1 for the garage.
    void SetBloomLevel(int level);
    bool IsNight() const { return _isNight; }
    void SetIsNight(bool night);
    bool IsMixedShadowsLighting() const;

    /// None while the scene has no camera with effects.
    Handle<CameraEffects> GetCameraEffects();
    /// Sets up a camera that came into the scene after the preset was applied.
    void Adopt(CameraEffects& effects);

    Event<Settings> QualityLevelChanged;

protected:
    void OnCreated() override;

private:
    void UpdateNight();
    void UpdateBloom();

    std::vector<Settings> _settingsLevels; // One for each of the engine's quality levels
    std::vector<BloomSettings> _bloomLevels;
    int _bloomLevel = 0;
    bool _isNight = false;
    Handle<CameraEffects> _cameraEffects;
};
}
