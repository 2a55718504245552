#include "world/vehicles/LightBillboard.h"

#include "platform/base/Describe.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Resources.h"
#include "world/engine/Layers.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"

namespace Autoryn::World
{
using namespace Economy;

AUTORYN_DESCRIBE(LightBillboard, Component)
{
    type.Field("MaxYRotation", &LightBillboard::MaxYRotation).Field("MinYRotation", &LightBillboard::MinYRotation);
}

void LightBillboard::Face(const Vector3& viewer)
{
    Transform& transform = GetTransform();
    transform.LookAt(viewer);
    const float angle = DeltaAngle(_defaultYaw, transform.LocalEulerAngles().y);
    const auto faded = [&](float limit) { return limit == 0.0f ? 0.0f : Clamp01((Fading + 1.0f) * angle / limit - Fading); };
    transform.SetLocalScale(Vector3(1.0f - std::max(faded(MaxYRotation), faded(MinYRotation))));
}

void LightBillboard::OnCreated()
{
    _defaultYaw = GetTransform().LocalEulerAngles().y;
    _statusChanged = GameInfo::GameStatusChanged().Connect(this, &LightBillboard::ApplyShader);
    ApplyShader(GameInfo::CurrentState().GameStatus);
}

void LightBillboard::OnAfterFrame()
{
    if (const Handle<Camera> camera = Camera::Main(); camera && MayBeSeenBy(*camera))
        Face(camera->GetTransform().Position());
}

// Turning every lamp's halo in the town each frame cost more than anything else in the frame loop of a drawn ride,
// `tools/figures drive`, where in the day none of them is drawn and at night only those near the camera. A halo that
// no camera can draw in this frame is left as it is, and faces the camera again in the first frame that may draw it.
bool LightBillboard::MayBeSeenBy(const Camera& camera) const
{
    const Transform& transform = GetTransform();
    if (transform.GetObject().Layer() == Layers::Get().LayerNightLights)
        if (const Handle<GraphicsQualityManager> quality = GraphicsQualityManager::Instance(); quality && !quality->IsNight())
            return false;
    if (camera.Orthographic)
        return true;
    // The far corners of the camera's view lie furthest from it; what stands beyond them, less its own size and how far
    // the camera may still move before it draws, is out of sight.
    const float halfHeight = camera.FarClip * std::tan(camera.FieldOfView * 0.5f * DegreesToRadians);
    const float halfWidth = halfHeight * camera.Aspect();
    float size = Magnitude(transform.WorldScale());
    if (const Handle<MeshRenderer> renderer = GetComponent<MeshRenderer>(); renderer && renderer->GetMesh())
    {
        const Bounds& bounds = renderer->GetMesh()->GetBounds();
        size *= Magnitude(bounds.Center) + Magnitude(bounds.Extents);
    }
    const float reach =
        std::sqrt(camera.FarClip * camera.FarClip + halfHeight * halfHeight + halfWidth * halfWidth) + size + CameraStepInAFrame;
    const Vector3 away = transform.Position() - camera.GetTransform().Position();
    return !std::isfinite(reach) || SqrMagnitude(away) <= reach * reach;
}

// The material keeps its own texture and colour.
void LightBillboard::ApplyShader(GameStatus status)
{
    const Ref<Material> look =
        Resources::Require<Material>(status == GameStatus::MainMenu ? "materials/Autoryn/Particles/OverlayParticleAlphaBlended"
                                                                    : "materials/Autoryn/Sprites/Emission");
    Material& material = *GetComponent<Renderer>()->GetMaterial();
    material.SetShader(look->GetShader());
    material.State = look->State;
    material.Queue = look->Queue;
    material.Tags = look->Tags;
}
}
