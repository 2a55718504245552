#include "world/vehicles/environment/GraphicsQualityManager.h"

#include "economy/core/persistence/PlayerManager.h"
#include "economy/settings/GameSettings.h"
#include "platform/base/Describe.h"
#include "platform/input/Screen.h"
#include "platform/io/DeviceInfo.h"
#include "platform/render/Quality.h"
#include "world/engine/Layers.h"
#include "world/vehicles/SceneSingleton.h"
#include "world/vehicles/camera/CameraEffects.h"

namespace Autoryn::World
{
namespace
{
constexpr int HighQualityPixels = 1280 * 720;

SceneSingleton<GraphicsQualityManager> instance;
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

void GraphicsQualityManager::SetQualityLevel(int level)
{
    Quality::SetLevel(Clamp(level, 0, static_cast<int>(_settingsLevels.size()) - 1));
    ApplySettings(CurrentSettings());
    QualityLevelChanged.Raise(CurrentSettings());
}

const GraphicsQualityManager::Settings& GraphicsQualityManager::CurrentSettings() const
{
    return _settingsLevels.at(static_cast<std::size_t>(Quality::Level()));
}

void GraphicsQualityManager::ApplySettings(const Settings& settings)
{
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
    // The window's size, not the screen's, which the present preset may have scaled down.
    const bool isSmall = Screen::WindowWidth() * Screen::WindowHeight() < HighQualityPixels;
    // Drawn by the processor, only the lowest level keeps the frames coming smoothly.
    Economy::PlayerManager::Settings()->SetGraphicsQuality(isSmall || DeviceInfo::Current().SoftwareGraphics ? 0 : 2);
}

void GraphicsQualityManager::SetBloomLevel(int level)
{
    _bloomLevel = level;
    UpdateBloom();
}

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
    mask = _isNight && !hasNightEffect ? mask | nightLights : mask & ~nightLights;
}

bool GraphicsQualityManager::IsMixedShadowsLighting() const
{
    return CurrentSettings().AreLightmapsEnabled && Quality::Current().Shadows;
}

Handle<CameraEffects> GraphicsQualityManager::GetCameraEffects()
{
    if (!_cameraEffects)
    {
        const Handle<Camera> main = Camera::Main();
        _cameraEffects = main ? main->GetComponent<CameraEffects>() : Scene::Instance().FindComponent<CameraEffects>();
    }
    return _cameraEffects;
}

void GraphicsQualityManager::Adopt(CameraEffects& effects)
{
    if (_cameraEffects && _cameraEffects != &effects)
        return;
    _cameraEffects = &effects;
    ApplySettings(CurrentSettings());
    UpdateBloom();
}
}
