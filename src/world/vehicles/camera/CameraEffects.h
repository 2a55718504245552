#pragma once

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace Autoryn::World
{
/// An image effect that turns the camera's picture into a small, blurred texture for the composite.
class CameraEffectBase
{
public:
    AUTORYN_REFLECTED(CameraEffectBase);

    virtual ~CameraEffectBase() = default;

    void Init() { _isEnabled ? OnEnabled() : OnDisabled(); }
    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool enabled);

    /// A temporary texture: dropping it gives it back.
    virtual Ref<RenderTexture> GetEffectTexture(const Camera& camera, const Ref<RenderTexture>& source, Material& material) = 0;

    int BlurPasses = 1;
    int ResolutionDivider = 4;
    float BlurWidth = 1.0f; // Screen pixels

protected:
    virtual void OnEnabled() = 0;
    virtual void OnDisabled() = 0;

    Ref<RenderTexture> CreateRenderTexture(const RenderTexture& source, bool copyAntiAliasing) const;
    void Blur(const Ref<RenderTexture>& texture, Material& material) const;

private:
    bool _isEnabled = true;
};

/// Makes bright parts glow.
class CameraBloomEffect final : public CameraEffectBase
{
public:
    AUTORYN_REFLECTED(CameraBloomEffect);

    Ref<RenderTexture> GetEffectTexture(const Camera& camera, const Ref<RenderTexture>& source, Material& material) override;

    float Intensity = 0.7f;
    float Threshhold = 0.75f;

private:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// Draws emissive surfaces and night lights over the ambient colour, as the light that the composite multiplies by.
class CameraNightEffect final : public CameraEffectBase
{
public:
    AUTORYN_REFLECTED(CameraNightEffect);

    void SetLightForce(float force) const;
    Ref<RenderTexture> GetEffectTexture(const Camera& camera, const Ref<RenderTexture>& source, Material& material) override;

    float LightMultiplier = 3.0f;
    Color AmbientColor = Colors::White;

private:
    void OnEnabled() override;
    void OnDisabled() override;
    Camera& EffectCamera();

    Handle<Camera> _effectCamera;
};

/// Has its camera draw off screen, and composes that picture with bloom and night glow.
class CameraEffects : public Component
{
public:
    AUTORYN_REFLECTED(CameraEffects);

    CameraBloomEffect& Bloom() { return _bloom; }
    CameraNightEffect& Night() { return _night; }
    /// Lets go of the compiled image effects; for while they are switched off for good, as at a level without them.
    void ForgetCompiledEffects() const;

    float ResolutionMultiplier = 1.0f;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void OnUpdate() override;
    void BeforeRender();
    void AfterRender();

    Ref<Material> _effectsMaterial;
    CameraBloomEffect _bloom;
    CameraNightEffect _night;
    Handle<Camera> _camera;
    Ref<RenderTexture> _cameraRT;
    std::optional<bool> _wasMainMenu;
    Connections _cameraHooks;
};
}
