#pragma once

#include "platform/render/Renderer.h"

namespace Autoryn
{
class ParticleSystem;
}

namespace Autoryn::World
{
AUTORYN_ENUM(SilhouetteVisibility, Normal = 2, Blocked = 5, Always = 8);

/// Draws the opaque meshes below it once more in one colour; by default only where something hides them.
class SilhouetteEffect : public Component
{
public:
    using VisibiltyType = SilhouetteVisibility;

    void SetColor(const Color& color);
    void SetVisibilty(VisibiltyType visibility);
    /// Blocked: metres by which something must lie in front of the mesh to count as hiding it.
    void SetHiddenDepth(float metres);
    /// Silhouettes of one layer merge instead of darkening each other.
    void SetLayer(int layer);
    void UpdateMeshes();

protected:
    void OnEnabled() override { UpdateMeshes(); }
    void OnDisabled() override { _meshRenderers.clear(); }

private:
    void OnAfterFrame() override;
    const Ref<Material>& GetMaterial();

    Ref<Material> _material;
    std::vector<Handle<MeshRenderer>> _meshRenderers;
};

/// Blinks everything below it, fast at first, and removes itself after Length seconds.
class BlinkEffect : public Component
{
public:
    AUTORYN_REFLECTED(BlinkEffect);

    static constexpr float MaxBlinkTime = 0.5f;
    static constexpr float MinBlinkTime = 0.01f;

    void SetVisibility(bool visible);

    float Length = 0.0f;

protected:
    void OnStart() override;
    void OnDisabled() override;

private:
    Routine Blink();

    std::vector<Handle<Renderer>> _renderers;
};

/// Keeps its object's particles moving while the game is paused.
class RealtimeParticleSystem : public Component
{
protected:
    void OnCreated() override;

private:
    void OnUpdate() override;

    Handle<ParticleSystem> _particleSystem;
};

/// Has no behaviour; templates may name it.
class TrackMouseMovement : public Component
{
};
}
