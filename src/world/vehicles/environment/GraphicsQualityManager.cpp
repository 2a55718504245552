/*
 * Finds the graphics level that a device can hold by timing frames of driving, and turns a level
 * into render scale, shader keywords and camera effects. The engine's own quality level is the
 * shared state: each preset is looked up by it, so it has to be set before a preset is applied.
 * While a drive is measured, a frame hook feeds frame times to a QualityTrial and draws at the
 * level the trial asks for, until it settles and the result goes to the player's settings. A level
 * that the player chose keeps measuring from starting and ends one under way. Night and bloom
 * level are remembered here, so that a camera that arrives later can be given them.
 */
#include "world/vehicles/environment/GraphicsQualityManager.h"

#include "economy/core/GameInfo.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/settings/GameSettings.h"
#include "platform/base/Describe.h"
#include "platform/base/Log.h"
#include "platform/input/Screen.h"
#include "platform/io/DeviceInfo.h"
#include "platform/render/Quality.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTime.h"
#include "world/engine/Layers.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/SceneSingleton.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraEffects.h"

#include <algorithm>
#include <chrono>

namespace Autoryn::World
{
namespace
{
constexpr int HighQualityPixels = 1280 * 720;
constexpr float KilometresPerHour = 3.6f; // In one m/s

SceneSingleton<GraphicsQualityManager> instance;
bool measuresFrames = false;

// Takes a copy because nth_element reorders it. The list must not be empty; EndStretch keeps to
// that, as it runs only after a frame was added. For an even count this is the upper of the two
// middle values: 3 for 1, 2, 3, 4.
float Median(std::vector<float> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double RealSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The instructor may speak over the driving screen meanwhile, and the car drives on; a pause stops the clock.
bool IsDriving()
{
    if (!Economy::GameInfo::IsInGame() || FrameTime::Scale() <= 0.0f)
        return false;
    const Handle<Vehicle> vehicle = CurrentPlayerVehicle();
    return vehicle && QualityTrial::IsDrivingSpeed(vehicle->CachedDirSpeed());
}
}

// The sign is dropped, so reversing counts too. At 1.4 m/s the car does 5.04 km/h and counts; at
// 1.3 m/s it does 4.68 and does not.
bool QualityTrial::IsDrivingSpeed(float metresPerSecond)
{
    return std::abs(metresPerSecond) * KilometresPerHour > DrivingSpeed;
}

// A count below one is taken as one, and a single level leaves nothing to try, so the trial starts
// out settled. The count is bounded twice because _level is initialised before _levelCount and
// cannot read it yet.
QualityTrial::QualityTrial(int level, int levelCount)
    : _level(Clamp(level, 0, std::max(levelCount, 1) - 1)), _levelCount(std::max(levelCount, 1))
{
    _isSettled = _levelCount == 1;
}

bool QualityTrial::AddFrame(float seconds, float budget)
{
    if (_isSettled || budget <= 0.0f)
        return false;
    // The frame that uses up the last of the warm-up is dropped as well; counting starts with the
    // one after it.
    if (_warmUpLeft > 0.0f)
    {
        _warmUpLeft -= seconds;
        return false;
    }
    // At 60 frames a second the budget is 16.7 ms: a frame of 18 ms gives 1.08, within Slack, and
    // one of 19 ms gives 1.14, beyond it.
    _ratios.push_back(seconds / budget);
    _seconds.push_back(seconds);
    _stretchSeconds += seconds;
    if (_stretchSeconds < StretchSeconds)
        return false;
    EndStretch();
    return true;
}

// Finished stretches and the levels known to keep up or miss are left alone, so a restart repeats
// only the current measurement.
void QualityTrial::RestartStretch()
{
    _ratios.clear();
    _seconds.clear();
    _stretchSeconds = 0.0f;
    _warmUpLeft = WarmUpSeconds;
}

// Every call either moves one level or settles, and no level is measured to the end twice. With
// three levels and a start at 1: if 1 keeps up, 2 is tried, and if 2 misses, the trial settles on
// 1. From 2, a miss leads to 1, and if that keeps up it settles there, as 2 is known to fail.
void QualityTrial::EndStretch()
{
    const bool keptUp = Median(_ratios) <= Slack;
    // Recorded before the restart empties the samples and before _level moves on, so the entry
    // names the level that was measured.
    _stretches.push_back({.Level = _level, .MedianSeconds = Median(_seconds), .KeptUp = keptUp});
    RestartStretch();

    if (keptUp)
        _highestKept = _level;
    else
        _lowestMissed = _level;
    // Up while the frames keep up and the level above has not been seen to fail; down while they do not and none has kept up.
    if (keptUp && _level + 1 < _levelCount && (!_lowestMissed || _level + 1 < *_lowestMissed))
        ++_level;
    else if (!keptUp && !_highestKept && _level > 0)
        --_level;
    else
    {
        // When even level 0 misses, nothing has kept up and the trial stays at 0.
        _level = _highestKept.value_or(_level);
        _isSettled = true;
    }
}

AUTORYN_DESCRIBE(GraphicsQualityManager::Settings)
{
    type.Field("IsCameraEffectsEnabled", &Settings::IsCameraEffectsEnabled)
        .Field("IsBloomEffectEnabled", &Settings::IsBloomEffectEnabled)
        .Field("IsNightEffectEnabled", &Settings::IsNightEffectEnabled)
        .Field("ArePedestriansEnabled", &Settings::ArePedestriansEnabled)
        .Field("AreLightmapsEnabled", &Settings::AreLightmapsEnabled)
        .Field("ResolutionMultiplier", &Settings::ResolutionMultiplier);
}

AUTORYN_DESCRIBE(GraphicsQualityManager::BloomSettings)
{
    type.Field("ResolutionDivider", &BloomSettings::ResolutionDivider)
        .Field("BlurWidth", &BloomSettings::BlurWidth)
        .Field("Intensity", &BloomSettings::Intensity)
        .Field("Threshhold", &BloomSettings::Threshhold)
        .Field("BlurPasses", &BloomSettings::BlurPasses);
}

AUTORYN_DESCRIBE(GraphicsQualityManager, Component)
{
    type.Field("SettingsLevels", &GraphicsQualityManager::_settingsLevels)
        .Field("BloomLevels", &GraphicsQualityManager::_bloomLevels);
}

Handle<GraphicsQualityManager> GraphicsQualityManager::Instance()
{
    return instance.Get();
}

void GraphicsQualityManager::OnCreated()
{
    instance.Set(this);
    ApplySettings(CurrentSettings());
}

int GraphicsQualityManager::QualityLevel() const
{
    return Quality::Level();
}

// Listeners are told last, when the engine's level and the preset are both in place.
void GraphicsQualityManager::SetQualityLevel(int level)
{
    Quality::SetLevel(Clamp(level, 0, static_cast<int>(_settingsLevels.size()) - 1));
    ApplySettings(CurrentSettings());
    QualityLevelChanged.Raise(CurrentSettings());
}

// A level without a preset makes at() throw, so there must be one for each level the engine can be
// at.
const GraphicsQualityManager::Settings& GraphicsQualityManager::CurrentSettings() const
{
    return _settingsLevels.at(static_cast<std::size_t>(Quality::Level()));
}

void GraphicsQualityManager::ApplySettings(const Settings& settings)
{
    // The multiplier scales either the whole screen or, further down, the effects' target, so it
    // is not applied twice.
    Screen::SetRenderScale(settings.IsCameraEffectsEnabled ? 1.0f : settings.ResolutionMultiplier);
    // Lightmaps stay loaded: the keyword alone decides whether they show, so that a later preset can bring them back.
    GlobalShaderKeywords().Set("CUSTOM_LIGHTMAPS", settings.AreLightmapsEnabled);
    GlobalShaderKeywords().Set("SIMPLE_NIGHT", settings.IsCameraEffectsEnabled && settings.IsNightEffectEnabled);
    if (const Handle<CameraEffects> effects = GetCameraEffects())
    {
        effects->SetEnabled(settings.IsCameraEffectsEnabled);
        // A software device keeps each compiled variant in memory, and at this level nothing draws these.
        if (!settings.IsCameraEffectsEnabled)
            effects->ForgetCompiledEffects();
        effects->Bloom().SetIsEnabled(settings.IsBloomEffectEnabled);
        effects->ResolutionMultiplier = settings.ResolutionMultiplier;
    }
    UpdateNight();
}

void GraphicsQualityManager::AutoDetectSettings() const
{
    Economy::GameSettings& settings = *Economy::PlayerManager::Settings();
    if (settings.GraphicsQualityChosenBy() == Economy::GraphicsQualityChoice::Player)
        return;
    // The window's size, not the screen's, which the present preset may have scaled down.
    const bool isSmall = Screen::WindowWidth() * Screen::WindowHeight() < HighQualityPixels;
    // Drawn by the processor, the lowest level is the one to start from; the first drive's frames then tell.
    settings.SetGraphicsQuality(isSmall || DeviceInfo::Current().SoftwareGraphics ? 0 : 2);
}

void GraphicsQualityManager::SetMeasuresFrames(bool measures)
{
    measuresFrames = measures;
}

void GraphicsQualityManager::MeasureFirstDrive()
{
    if (!measuresFrames ||
        Economy::PlayerManager::Settings()->GraphicsQualityChosenBy() == Economy::GraphicsQualityChoice::Player)
        return;
    // Replaces any earlier trial. The level is bounded by the number of presets, as in
    // SetQualityLevel; if the two differed, MeasureFrame would see a mismatch each frame and never
    // finish a stretch.
    _trial.emplace(Economy::PlayerManager::Settings()->GraphicsQuality(), QualityLevelCount());
    _lastDrivingFrame.reset();
    _measuring = FrameLoop::Instance().Hook(FramePhase::Input, [this] { MeasureFrame(); });
}

void GraphicsQualityManager::MeasureFrame()
{
    if (Economy::PlayerManager::Settings()->GraphicsQualityChosenBy() == Economy::GraphicsQualityChoice::Player)
    {
        _measuring = {};
        return;
    }
    // The player's settings, taken up anew, set their level: the stretch starts again at the one on trial.
    if (QualityLevel() != _trial->Level())
    {
        SetQualityLevel(_trial->Level());
        _trial->RestartStretch();
    }
    // Only the time between two frames of driving counts: it runs from the start of one frame to that of the next.
    const double now = RealSeconds();
    // A frame that is not one of driving clears the mark, so the next driving frame only starts
    // the clock. With driving frames at 10.000 s and 10.016 s, 16 ms count; after a pause until 12
    // s, the gap does not.
    const std::optional<double> last = std::exchange(_lastDrivingFrame, IsDriving() ? std::optional(now) : std::nullopt);
    if (!last || !_lastDrivingFrame)
        return;
    if (!_firstDrivingFrame)
        _firstDrivingFrame = *last;
    if (!_trial->AddFrame(static_cast<float>(now - *last), 1.0f / static_cast<float>(FrameLoop::Instance().TargetFrameRate())))
        return;

    const QualityTrial::Stretch& stretch = _trial->Stretches().back();
    Log::Info("Quality {}: median frame {:.1f} ms, {} the frame rate", stretch.Level, stretch.MedianSeconds * 1000.0f,
              stretch.KeptUp ? "keeps" : "misses");
    // Between stretches, so that what a change of level makes again falls into the next one's warm-up.
    SetQualityLevel(_trial->Level());
    if (!_trial->IsSettled())
        return;
    Log::Info("Quality settled on {} after {} stretches, {:.1f} s from the first drive", _trial->Level(),
              _trial->Stretches().size(), now - *_firstDrivingFrame);
    TakeMeasuredLevel(_trial->Level());
    _measuring = {};
}

void GraphicsQualityManager::TakeMeasuredLevel(int level)
{
    Economy::GameSettings& settings = *Economy::PlayerManager::Settings();
    if (settings.GraphicsQualityChosenBy() == Economy::GraphicsQualityChoice::Player)
        return;
    settings.SetGraphicsQuality(level);
    settings.SetGraphicsQualityChosenBy(Economy::GraphicsQualityChoice::Measured);
}

// The level is kept as given and bounded only when used, so it can be set before there is a camera
// or a bloom preset.
void GraphicsQualityManager::SetBloomLevel(int level)
{
    _bloomLevel = level;
    UpdateBloom();
}

// Fills in the bloom's values only; whether it is drawn at all is up to the quality preset in
// ApplySettings.
void GraphicsQualityManager::UpdateBloom()
{
    const Handle<CameraEffects> effects = GetCameraEffects();
    if (!effects || _bloomLevels.empty())
        return;
    const BloomSettings& settings =
        _bloomLevels[static_cast<std::size_t>(Clamp(_bloomLevel, 0, static_cast<int>(_bloomLevels.size()) - 1))];
    CameraBloomEffect& bloom = effects->Bloom();
    bloom.ResolutionDivider = settings.ResolutionDivider;
    bloom.BlurWidth = settings.BlurWidth;
    bloom.Intensity = settings.Intensity;
    bloom.Threshhold = settings.Threshhold;
    bloom.BlurPasses = settings.BlurPasses;
}

void GraphicsQualityManager::SetIsNight(bool night)
{
    if (std::exchange(_isNight, night) != night)
        UpdateNight();
}

void GraphicsQualityManager::UpdateNight()
{
    const Handle<CameraEffects> effects = GetCameraEffects();
    if (!effects)
        return;
    const bool hasNightEffect = CurrentSettings().IsNightEffectEnabled;
    effects->Night().SetIsEnabled(hasNightEffect && _isNight);

    // Without the effect, the game camera draws the night lights itself.
    const LayerMask nightLights = Layers::Get().LayerMaskNightLights;
    LayerMask& mask = effects->GetComponent<Camera>()->CullingMask;
    // The layer is taken out again by day and whenever the effect is on, so a change of preset at
    // night leaves no lights drawn twice.
    mask = _isNight && !hasNightEffect ? mask | nightLights : mask & ~nightLights;
}

bool GraphicsQualityManager::IsMixedShadowsLighting() const
{
    return CurrentSettings().AreLightmapsEnabled && Quality::Current().Shadows;
}

// Searches again for as long as the handle is empty. A main camera without effects gives none; the
// rest of the scene is searched only when there is no main camera.
Handle<CameraEffects> GraphicsQualityManager::GetCameraEffects()
{
    if (!_cameraEffects)
    {
        const Handle<Camera> main = Camera::Main();
        _cameraEffects = main ? main->GetComponent<CameraEffects>() : Scene::Instance().FindComponent<CameraEffects>();
    }
    return _cameraEffects;
}

// The first camera stays while its handle holds, and others are ignored. The handle is set first
// because the calls after it reach the camera through GetCameraEffects.
void GraphicsQualityManager::Adopt(CameraEffects& effects)
{
    if (_cameraEffects && _cameraEffects != &effects)
        return;
    _cameraEffects = &effects;
    ApplySettings(CurrentSettings());
    UpdateBloom();
}
}
