#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

#include <optional>

namespace Autoryn::World
{
class CameraEffects;

/// Tries quality levels for stretches of frames and settles on the highest whose frames keep to the frame rate.
/// From the level it starts at it climbs while the frames keep up, and steps down while they do not.
class QualityTrial
{
public:
    /// Frames after a change of level, while shadow maps and shaders are made again, do not count.
    static constexpr float WarmUpSeconds = 1.0f;
    static constexpr float StretchSeconds = 3.0f;
    /// A level keeps up when its median frame takes at most this much of the frame's time.
    static constexpr float Slack = 1.1f;
    /// Slower than this, in km/h, the car stands or creeps, and what it draws says little of driving.
    static constexpr float DrivingSpeed = 5.0f;

    /// Whether the frames of a car going at this many metres a second, forwards or backwards, count.
    static bool IsDrivingSpeed(float metresPerSecond);

    struct Stretch
    {
        int Level = 0;
        float MedianSeconds = 0.0f;
        bool KeptUp = false;
    };

    QualityTrial(int level, int levelCount);

    /// The level to draw at; once settled, the one chosen.
    int Level() const { return _level; }
    bool IsSettled() const { return _isSettled; }
    /// A frame that took `seconds` where the frame rate gives it `budget`. True when the level changes or settles with it.
    bool AddFrame(float seconds, float budget);
    /// Drops what the stretch has counted, warm-up and all.
    void RestartStretch();
    const std::vector<Stretch>& Stretches() const { return _stretches; }

private:
    void EndStretch();

    int _level;
    int _levelCount;
    bool _isSettled = false;
    float _warmUpLeft = WarmUpSeconds;
    float _stretchSeconds = 0.0f;
    std::vector<float> _ratios; // Each frame's time over its budget
    std::vector<float> _seconds;
    std::optional<int> _highestKept;
    std::optional<int> _lowestMissed;
    std::vector<Stretch> _stretches;
};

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
    /// Only the game in its window times its frames: elsewhere a frame's time is not the time it took.
    static void SetMeasuresFrames(bool measures);
    /// On the player's first drive, tries levels from the one set and writes the one it settles on, unless the player chose.
    void MeasureFirstDrive();
    /// Writes a level that measuring settled on, marked as measured; a level that the player chose stays.
    static void TakeMeasuredLevel(int level);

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
    void MeasureFrame();

    std::vector<Settings> _settingsLevels; // One for each of the engine's quality levels
    std::vector<BloomSettings> _bloomLevels;
    int _bloomLevel = 0;
    bool _isNight = false;
    Handle<CameraEffects> _cameraEffects;
    std::optional<QualityTrial> _trial;
    std::optional<double> _lastDrivingFrame; // Seconds of the real clock, while the frame before was one of driving
    std::optional<double> _firstDrivingFrame;
    Connection _measuring;
};
}
