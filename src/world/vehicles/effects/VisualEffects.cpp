/*
 * Adds small visual behaviours to scene objects: a second drawing of meshes in one colour,
 * blinking that ends by itself, and particles driven by unscaled time. The silhouette and the
 * blink both collect the renderers below their object and then work on that list, so children
 * added later are left out until it is gathered again.
 */
#include "world/vehicles/effects/VisualEffects.h"

#include "platform/base/Describe.h"
#include "platform/render/Graphics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Resources.h"

namespace Autoryn::World
{
namespace
{
constexpr float HiddenDepth = 2.5f;   // Metres by which something must lie in front to count as hiding a mesh
constexpr float SurfaceDepth = 0.05f; // Enough to win over the mesh itself
}

AUTORYN_REGISTER(SilhouetteEffect, Component);
AUTORYN_REGISTER(RealtimeParticleSystem, Component);
AUTORYN_REGISTER(TrackMouseMovement, Component);
AUTORYN_DESCRIBE(BlinkEffect, Component)
{
    type.Field("Length", &BlinkEffect::Length);
}

const Ref<Material>& SilhouetteEffect::GetMaterial()
{
    if (!_material)
    {
        // A clone keeps these settings out of the shared resource. It must be assigned before the
        // setters run, since they call GetMaterial themselves and would otherwise recurse without
        // end.
        _material = Resources::Require<Material>("materials/BlockedSilhouette")->Clone();
        SetColor(Colors::Green);
        SetVisibilty(VisibiltyType::Blocked);
        SetLayer(1);
    }
    return _material;
}

void SilhouetteEffect::SetColor(const Color& color)
{
    GetMaterial()->SetColor("_Color", color);
}

void SilhouetteEffect::SetVisibilty(VisibiltyType visibility)
{
    // The enum's numbers are passed straight on as DepthComparison values, so the two must stay in
    // step. The pull is overwritten below, so a SetHiddenDepth has to come after this call to
    // last.
    GetMaterial()->State.DepthTest = static_cast<DepthComparison>(visibility);
    GetMaterial()->SetFloat("_DepthPull", visibility == VisibiltyType::Blocked ? HiddenDepth : SurfaceDepth);
}

void SilhouetteEffect::SetHiddenDepth(float metres)
{
    GetMaterial()->SetFloat("_DepthPull", metres);
}

void SilhouetteEffect::SetLayer(int layer)
{
    GetMaterial()->State.StencilValue = layer;
}

void SilhouetteEffect::UpdateMeshes()
{
    _meshRenderers = GetComponentsInChildren<MeshRenderer>(Search::IncludeInactive);
    std::erase_if(_meshRenderers, [](const Handle<MeshRenderer>& renderer) {
        return Is<SkinnedMeshRenderer>(renderer) || !renderer->GetMaterial() || !renderer->GetMaterial()->IsOpaque();
    });
}

void SilhouetteEffect::OnAfterFrame()
{
    std::erase(_meshRenderers, nullptr);
    for (const Handle<MeshRenderer>& renderer : _meshRenderers)
        if (renderer->IsVisible())
            Graphics::DrawMesh(renderer->GetMesh(), renderer->GetTransform().LocalToWorld(), GetMaterial(), GetObject().Layer());
}

void BlinkEffect::OnStart()
{
    _renderers = GetComponentsInChildren<Renderer>();
    StartRoutine(Blink());
}

void BlinkEffect::OnDisabled()
{
    StopAllRoutines();
    SetVisibility(true);
}

void BlinkEffect::SetVisibility(bool visible)
{
    for (const Handle<Renderer>& renderer : _renderers)
        if (renderer)
            renderer->SetEnabled(visible);
}

Routine BlinkEffect::Blink()
{
    bool visible = false;
    // A Length of zero or less skips the loop, so the division below is never by zero.
    for (float left = Length; left > 0.0f; visible = !visible)
    {
        SetVisibility(visible);
        // The interval grows as time runs out: 0.01 s at the start, about 0.38 s with half of
        // Length left, close to 0.5 s at the end.
        const double toggle = FrameTime::Now() + Lerp(MaxBlinkTime, MinBlinkTime, Square(left / Length));
        while (FrameTime::Now() < toggle)
        {
            left -= FrameTime::Delta();
            co_await Wait::NextFrame();
        }
    }
    DestroyComponent();
}

void RealtimeParticleSystem::OnCreated()
{
    _particleSystem = GetComponent<ParticleSystem>();
}

void RealtimeParticleSystem::OnUpdate()
{
    _particleSystem->Simulate(FrameTime::UnscaledDelta());
}
}
