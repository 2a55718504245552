/*
 * Animates an object as its parent is switched on and off. OnStart hooks into a relay component on
 * the parent, whose events lead to OnParentEnable and OnParentDisable. Showing scales the object
 * itself; hiding cannot, since it goes off together with its parent, so a separate ghost under a
 * shared root plays the sequence and its end sets off the particles. Each direction finishes the
 * other's running tween before it starts its own.
 */
#include "world/engine/objects/AnimatedShowHideObject.h"

#include "platform/animation/Tween.h"
#include "platform/animation/Tweens.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"
#include "world/missionlogic/placeholders/Visualizers.h"

namespace Autoryn::World
{
namespace
{
Global<Handle<SceneObject>> ghostsRoot;

/// Tells when its object comes on and goes off.
class ActivityRelay final : public Component
{
public:
    Event<> Enabled;
    Event<> Disabled;

private:
    void OnEnabled() override { Enabled.Raise(); }
    void OnDisabled() override { Disabled.Raise(); }
};

bool IsRunning(const Ref<Tween>& tween)
{
    return tween && tween->IsPlaying() && !tween->IsKilled();
}

/// It may run after the component has gone.
void OnHideAnimationComplete(const Handle<MaterialEmissionBrightnessControl>& ghost, const Handle<ParticleVisualizer>& particles)
{
    ghost->GetObject().SetActive(false);
    if (!particles || !particles->ParticleInstance())
        return;
    // The ghost has finished its rise by now, so a hide that began at height 1 plays the particles
    // at height 3.
    particles->GetTransform().SetPosition(ghost->GetTransform().Position());
    particles->ParticleInstance()->Play();
}
}

AUTORYN_REGISTER(MaterialEmissionBrightnessControl, Component);

AUTORYN_DESCRIBE(AnimatedShowHideObject, Component)
{
    type.Field("HideParticles", &AnimatedShowHideObject::HideParticles)
        .Field("HideObject", &AnimatedShowHideObject::HideObject)
        .Field("TargetTransform", &AnimatedShowHideObject::TargetTransform);
}

void MaterialEmissionBrightnessControl::OnCreated()
{
    // The renderers are gathered once, so inactive ones have to be included and ones added later
    // do not glow.
    _renderers = GetComponentsInChildren<Renderer>(Search::IncludeInactive);
}

void MaterialEmissionBrightnessControl::SetEmission(float brightness)
{
    _emission = brightness;
    UpdateProperties();
}

void MaterialEmissionBrightnessControl::UpdateProperties() const
{
    for (const Handle<Renderer>& renderer : _renderers)
        if (renderer)
            renderer->Properties().SetFloat("_EmissionBrightness", _emission);
}

void MaterialEmissionBrightnessControl::ClearProperties() const
{
    for (const Handle<Renderer>& renderer : _renderers)
        if (renderer)
            renderer->Properties().Clear();
}

void AnimatedShowHideObject::OnStart()
{
    if (!*ghostsRoot)
        *ghostsRoot = SceneObject::Create(RootName);
    const Handle<Transform> parent = GetTransform().Parent();
    if (!parent)
        return;

    const Handle<ActivityRelay> relay = parent->GetObject().GetOrAddComponent<ActivityRelay>();
    _disposables += relay->Enabled.Connect(this, &AnimatedShowHideObject::OnParentEnable);
    _disposables += relay->Disabled.Connect(this, &AnimatedShowHideObject::OnParentDisable);
    // This has to be read before OnParentEnable sets the scale to zero.
    _defaultScale = GetTransform().LocalScale();
    if (HideParticles)
        HideParticles->GetTransform().SetParent(*ghostsRoot);
    if (HideObject)
    {
        HideObject->GetTransform().SetParent(*ghostsRoot);
        HideObject->GetObject().SetActive(false);
    }
    // The parent came on before the relay was connected, so the first show is started by hand.
    OnParentEnable();
}

void AnimatedShowHideObject::OnParentEnable()
{
    if (IsRunning(_enableTweener))
        return;
    if (IsRunning(_hideSequence))
        _hideSequence->Complete();
    GetTransform().SetLocalScale(Vector3(0.0f));
    _enableTweener = Tweens::Scale(GetTransform(), _defaultScale, ShowTime)->SetEase(Ease::OutElastic)->Play();
}

void AnimatedShowHideObject::OnParentDisable()
{
    if (IsRunning(_hideSequence))
        return;
    // Finishing the growth brings the object to full scale, so that the ghost does not copy a
    // half-grown one below.
    if (IsRunning(_enableTweener))
        _enableTweener->Complete();
    if (!HideObject || HideObject->GetObject().IsDoomed())
        return;

    Transform& ghost = HideObject->GetTransform();
    const Transform& start = TargetTransform ? *TargetTransform : GetTransform();
    ghost.GetObject().SetActive(true);
    ghost.SetPose(start.Position(), start.Rotation());
    // The ghost no longer has the parent's scale above it, so it takes the world scale as its own.
    ghost.SetLocalScale(start.WorldScale());

    // The lambda copies the handle instead of capturing this, because OnDestroyed leaves the
    // sequence running.
    const auto glow = [control = HideObject](float brightness) { control->SetEmission(brightness); };
    const auto sequence = MakeRef<Sequence>();
    sequence->Insert(0.0f, Tweens::Move(ghost, ghost.Position() + Axis::Up * HideHeight, HideTime)->SetEase(Ease::OutQuart));
    // Ten turns make 3600 degrees within the one second that all four tweens share.
    sequence->Insert(0.0f, Tweens::LocalRotateBy(ghost, Axis::Up * HideRotation * 360.0f, HideTime)->SetEase(Ease::OutQuart));
    // The end scale is absolute: ghosts that start at 1 and at 3 both end at 0.5.
    sequence->Insert(0.0f, Tweens::Scale(ghost, Vector3(HideScale), HideTime)->SetEase(Ease::InBack));
    sequence->Insert(0.0f, Tweens::Value(0.0f, Emission, HideTime, glow)->SetEase(Ease::OutSine));
    _hideSequence =
        sequence->SetOwner(&ghost)->OnComplete(std::bind_front(OnHideAnimationComplete, HideObject, HideParticles))->Play();
}

void AnimatedShowHideObject::OnDestroyed()
{
    _disposables.Clear();
    if (_enableTweener)
        _enableTweener->Kill();
    if (HideParticles && !HideParticles->GetObject().IsDoomed())
    {
        const Handle<ParticleSystem> particles = HideParticles->ParticleInstance();
        // The particles start only when the hide is over, so a burst of 1.5 seconds needs 2.5
        // seconds in all before the object may go.
        HideParticles->GetObject().DestroyAfter(HideTime + (particles ? particles->Duration : 0.0f));
    }
    if (HideObject && !HideObject->GetObject().IsDoomed())
        HideObject->GetObject().DestroyAfter(HideTime);
}
}
