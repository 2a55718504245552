#include "world/vehicles/LightBillboard.h"

#include "platform/base/Describe.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Resources.h"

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
    if (const Handle<Camera> camera = Camera::Main())
        Face(camera->GetTransform().Position());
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
