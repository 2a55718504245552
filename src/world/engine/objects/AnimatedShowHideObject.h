#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace Autoryn
{
class Renderer;
class Tween;
}

namespace Autoryn::World
{
class ParticleVisualizer;

/// Makes everything below it glow.
class MaterialEmissionBrightnessControl final : public Component
{
public:
    void SetEmission(float brightness);
    void UpdateProperties() const;
    void ClearProperties() const;

private:
    void OnCreated() override;

    float _emission = 0.0f;
    std::vector<Handle<Renderer>> _renderers;
};

/// Pops in when its parent becomes active, and leaves a spinning ghost when that goes.
class AnimatedShowHideObject final : public Component
{
public:
    AUTORYN_REFLECTED(AnimatedShowHideObject);

    static constexpr float ShowTime = 2.0f;
    static constexpr float HideTime = 1.0f;
    static constexpr float HideHeight = 2.0f;
    static constexpr float HideRotation = 10.0f; // Turns
    static constexpr float HideScale = 0.5f;
    static constexpr float Emission = 2.0f;
    static constexpr char RootName[] = "AnimatedShowHideObjectRoot";

    void OnParentEnable();
    void OnParentDisable();

    // Both are moved out of the parent, so that they outlast it.
    Handle<ParticleVisualizer> HideParticles;
    Handle<MaterialEmissionBrightnessControl> HideObject;
    Handle<Transform> TargetTransform; // Where the ghost starts

private:
    void OnStart() override;
    void OnDestroyed() override;

    Ref<Tween> _hideSequence;
    Ref<Tween> _enableTweener;
    Vector3 _defaultScale;
    Connections _disposables;
};
}
