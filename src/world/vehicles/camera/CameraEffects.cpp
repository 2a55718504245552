/*
 * Draws the camera's picture into a texture and puts it on the screen together with bloom and
 * night light. BeforeRender points the camera at _cameraRT, replacing that texture when its size
 * or anti-aliasing no longer fits. AfterRender lets each enabled effect make its own texture from
 * the picture and combines them in the composite pass. The effects share one material, so offsets
 * left by one must be set anew by the next. Their on and off switches are global shader keywords
 * and reach beyond this camera.
 */
#include "world/vehicles/camera/CameraEffects.h"

#include "core/KestrovLogger.h"
#include "economy/core/GameInfo.h"
#include "platform/base/Describe.h"
#include "platform/input/Screen.h"
#include "platform/render/Graphics.h"
#include "platform/render/Quality.h"
#include "platform/render/Shader.h"
#include "world/engine/Layers.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"

namespace Autoryn::World
{
namespace
{
// These are indices into the passes of the effects shader and must follow their order there.
constexpr int BlurPass = 0;
constexpr int ThresholdPass = 1;
constexpr int CompositePass = 2;
constexpr int DepthBits = 24;

void SetOffsets(Material& material, const Vector4& a, const Vector4& b)
{
    material.SetVector("_OffsetsA", a);
    material.SetVector("_OffsetsB", b);
}

void BlurAlong(const Vector2& step, const Ref<RenderTexture>& from, const Ref<RenderTexture>& to, Material& material)
{
    // Holds the step forwards in the first two components and backwards in the last two. The two
    // offset vectors thus describe four points along the line, at -1.5, -0.5, 0.5 and 1.5 steps.
    const Vector4 bothWays(step, -step);
    SetOffsets(material, bothWays * 1.5f, bothWays * 0.5f);
    Graphics::Blit(from, to.Get(), material, BlurPass);
}
}

AUTORYN_DESCRIBE(CameraEffectBase)
{
    type.Field("IsEnabled", &CameraEffectBase::_isEnabled)
        .Field("BlurPasses", &CameraEffectBase::BlurPasses)
        .Field("ResolutionDivider", &CameraEffectBase::ResolutionDivider)
        .Field("BlurWidth", &CameraEffectBase::BlurWidth);
}

AUTORYN_DESCRIBE(CameraBloomEffect, CameraEffectBase)
{
    type.Field("Intensity", &CameraBloomEffect::Intensity).Field("Threshhold", &CameraBloomEffect::Threshhold);
}

AUTORYN_DESCRIBE(CameraNightEffect, CameraEffectBase)
{
    type.Field("LightMultiplier", &CameraNightEffect::LightMultiplier).Field("AmbientColor", &CameraNightEffect::AmbientColor);
}

AUTORYN_DESCRIBE(CameraEffects, Component)
{
    type.Field("EffectsMaterial", &CameraEffects::_effectsMaterial)
        .Field("Bloom", &CameraEffects::_bloom)
        .Field("Night", &CameraEffects::_night)
        .Field("ResolutionMultiplier", &CameraEffects::ResolutionMultiplier);
}

void CameraEffectBase::SetIsEnabled(bool enabled)
{
    // Setting the value it already has does not run Init again.
    if (std::exchange(_isEnabled, enabled) != enabled)
        Init();
}

Ref<RenderTexture> CameraEffectBase::CreateRenderTexture(const RenderTexture& source, bool copyAntiAliasing) const
{
    // A divider of 0 or less counts as 1. With 4, a 1920 x 1080 source gives 480 x 270.
    const int divider = std::max(ResolutionDivider, 1);
    return RenderTexture::Temporary(source.Width() / divider, source.Height() / divider,
                                    copyAntiAliasing ? source.AntiAliasing() : 1);
}

void CameraEffectBase::Blur(const Ref<RenderTexture>& texture, Material& material) const
{
    if (BlurPasses <= 0)
        return;
    // The step is measured in pixels of the screen, not of the texture, so the blur keeps its
    // width on the screen when ResolutionDivider changes.
    const Vector2 step = BlurWidth / Screen::Size();
    const Ref<RenderTexture> between = RenderTexture::Temporary(texture->Width(), texture->Height());
    // Each round goes sideways into the spare texture and upright back again, so the result ends
    // up in the caller's texture whatever the number of passes.
    for (int pass = 0; pass < BlurPasses; ++pass)
    {
        BlurAlong({step.x, 0.0f}, texture, between, material);
        BlurAlong({0.0f, step.y}, between, texture, material);
    }
}

void CameraBloomEffect::OnEnabled()
{
    GlobalShaderKeywords().Set("BLOOM_ON", true);
}
void CameraBloomEffect::OnDisabled()
{
    GlobalShaderKeywords().Set("BLOOM_ON", false);
}

Ref<RenderTexture> CameraBloomEffect::GetEffectTexture(const Camera&, const Ref<RenderTexture>& source, Material& material)
{
    const Ref<RenderTexture> bright = CreateRenderTexture(*source, false);
    // The division makes up for the range lost below the threshold: at 0.75 an intensity of 1
    // becomes 4, and full brightness, 0.25 above the threshold, comes to 1 again. The lower bound
    // avoids dividing by zero at a threshold of 1.
    material.SetVector("_BloomThresholdIntensity", {Threshhold, Intensity / std::max(1.0f - Threshhold, 1e-4f), 0.0f, 0.0f});
    const Vector2 reach = 1.5f / Vector2(source->Width(), source->Height());
    // Four corners, 1.5 source texels from the centre in both directions, so that the shrinking
    // pass can take in neighbours as well.
    SetOffsets(material, {reach.x, reach.y, -reach.x, reach.y}, {-reach.x, -reach.y, reach.x, -reach.y});
    Graphics::Blit(source, bright.Get(), material, ThresholdPass);
    Blur(bright, material);
    return bright;
}

void CameraNightEffect::SetLightForce(float force) const
{
    GlobalShaderValues().SetVector("_NightLightForceMultiplier", {force, LightMultiplier, 0.0f, 0.0f});
}

Camera& CameraNightEffect::EffectCamera()
{
    // Made on first use. It survives a change of scene, so OnDisabled has to destroy it.
    if (!_effectCamera)
    {
        const Handle<SceneObject> object = SceneObject::Create("Night Effect Camera", {}, false);
        object->KeepAcrossScenes();
        _effectCamera = object->AddComponent<Camera>();
    }
    return *_effectCamera;
}

void CameraNightEffect::OnEnabled()
{
    GlobalShaderKeywords().Set("NIGHT_ON", true);
}

void CameraNightEffect::OnDisabled()
{
    if (_effectCamera)
        _effectCamera->GetObject().Destroy();
    _effectCamera.Reset();
    GlobalShaderKeywords().Set("NIGHT_ON", false);
}

Ref<RenderTexture> CameraNightEffect::GetEffectTexture(const Camera& camera, const Ref<RenderTexture>& source, Material& material)
{
    // It is drawn at full size, because it borrows the picture's depth.
    const bool isFullSize = ResolutionDivider <= 1;
    // Colour and depth targets must agree in size and samples. At full size the light texture can
    // therefore be drawn into directly; otherwise a full-size temporary is drawn and shrunk into
    // it afterwards.
    const Ref<RenderTexture> light = CreateRenderTexture(*source, isFullSize);
    const Ref<RenderTexture> target =
        isFullSize ? light : RenderTexture::Temporary(source->Width(), source->Height(), source->AntiAliasing());

    Camera& night = EffectCamera();
    // Copied for each picture, and before the settings below, which it would otherwise overwrite.
    night.CopyFrom(camera);
    // Clearing would wipe the borrowed depth, which is needed to hide lights behind nearer
    // objects.
    night.Clear = CameraClear::Nothing;
    night.Target = target;
    night.DepthTarget = source;
    // Divided by the same LightMultiplier that SetLightForce hands to the shaders, so that
    // multiplying by it gives AmbientColor back: 0.2 with a multiplier of 4 is drawn as 0.05.
    night.Commands.ClearColor = AmbientColor * (1.0f / LightMultiplier);
    night.RenderTagged("Emission");
    // Only the first drawing clears the colour. The night lights must be added to the emission,
    // not replace it.
    night.Commands.ClearColor.reset();
    night.CullingMask = Layers::Get().LayerMaskNightLights;
    night.Render();
    night.Target.Reset();
    night.DepthTarget.Reset();

    if (!isFullSize)
        Graphics::Blit(target, light.Get());
    Blur(light, material);
    return light;
}

void CameraEffects::OnCreated()
{
    _camera = GetComponent<Camera>();
    _cameraRT = MakeRef<RenderTexture>(Screen::Width(), Screen::Height(), DepthBits);
    _bloom.Init();
    _night.Init();
    if (const Handle<GraphicsQualityManager> quality = GraphicsQualityManager::Instance())
        quality->Adopt(*this);
}

void CameraEffects::OnEnabled()
{
    _cameraRT->Create();
    _cameraHooks += _camera->BeforeRender.Connect(this, &CameraEffects::BeforeRender);
    _cameraHooks += _camera->AfterRender.Connect(this, &CameraEffects::AfterRender);
}

void CameraEffects::OnDisabled()
{
    // The hooks go before the texture, so that no rendering can reach it once it is released.
    _cameraHooks.Clear();
    _cameraRT->Release();
    // Makes OnUpdate set the resolution again after the next enabling.
    _wasMainMenu.reset();
}

void CameraEffects::OnDestroyed()
{
    // The keywords are global and the night camera outlives the scene, so neither would go away
    // with this component.
    _bloom.SetIsEnabled(false);
    _night.SetIsEnabled(false);
}

void CameraEffects::ForgetCompiledEffects() const
{
    if (_effectsMaterial)
        _effectsMaterial->GetShader()->ForgetVariants();
}

void CameraEffects::OnUpdate()
{
    const bool isMainMenu = Economy::GameInfo::IsMainMenu();
    // The empty optional differs from both true and false, so the first update passes this check;
    // later ones pass only on a change between menu and game.
    if (std::exchange(_wasMainMenu, isMainMenu) == isMainMenu)
        return;
    if (const Handle<GraphicsQualityManager> quality = GraphicsQualityManager::Instance())
        ResolutionMultiplier = isMainMenu ? 1.0f : quality->CurrentSettings().ResolutionMultiplier;
}

void CameraEffects::BeforeRender()
{
    // A multiplier of 0.75 turns a width of 1920 into 1440. The lower bound of 1 keeps the texture
    // valid if the screen size or the multiplier comes to 0.
    const int width = std::max(RoundToInt(Screen::Size().x * ResolutionMultiplier), 1);
    const int height = std::max(RoundToInt(Screen::Size().y * ResolutionMultiplier), 1);
    const int antiAliasing = std::max(Quality::Current().AntiAliasing, 1);
    if (_cameraRT->Width() != width || _cameraRT->Height() != height || _cameraRT->AntiAliasing() != antiAliasing)
    {
        Core::KestrovLogger::Warn(fmt::format("ResolutionMultiplier: {}, width: {}, height: {}, antiAliasing: {}",
                                              ResolutionMultiplier, width, height, antiAliasing));
        _cameraRT = MakeRef<RenderTexture>(width, height, DepthBits, antiAliasing);
    }
    _camera->Target = _cameraRT;
}

void CameraEffects::AfterRender()
{
    Material& material = *_effectsMaterial;
    // The camera holds the texture only while it renders; BeforeRender sets it again for the next
    // picture.
    _camera->Target.Reset();
    if (_night.IsEnabled())
        material.SetTexture("_NightTex", _night.GetEffectTexture(*_camera, _cameraRT, material));
    if (_bloom.IsEnabled())
        material.SetTexture("_BloomTex", _bloom.GetEffectTexture(*_camera, _cameraRT, material));

    material.Keywords.Set("SMOOTH_EDGES", _cameraRT->AntiAliasing() > 1 && Graphics::IsSoftwareDevice());
    material.SetVector("_TexelSize", {1.0f / Vector2(_cameraRT->Width(), _cameraRT->Height()), 0.0f, 0.0f});
    Graphics::Blit(_cameraRT, nullptr, material, CompositePass);
    // The effect textures are temporary, so the material must not hold them beyond this picture.
    // An effect switched off later also leaves no old texture behind.
    material.SetTexture("_NightTex", nullptr);
    material.SetTexture("_BloomTex", nullptr);
}
}
