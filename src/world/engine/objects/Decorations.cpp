/*
 * Holds small scene components that work independently of one another: a bobbing object, a
 * registry of road marks, a projected shadow, a building's model and a fork's pose. The first and
 * the shadow recompute their place every frame. The road marks share one global list, which they
 * join when enabled and leave when disabled. The building and the fork change only when asked or
 * at fixed moments of their life.
 */
#include "world/engine/objects/Decorations.h"

#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/base/Math.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(HoveringObject, Component)
{
    type.Field("Target", &HoveringObject::Target).Field("Shift", &HoveringObject::Shift);
}

namespace
{
Global<std::vector<Handle<WayMark>>> wayMarks;
}

AUTORYN_REGISTER(WayMark, Component);

const std::vector<Handle<WayMark>>& WayMark::All()
{
    // This is the live list, so enabling or disabling a mark while looping over it would upset the
    // loop.
    return *wayMarks;
}

void WayMark::OnEnabled()
{
    wayMarks->push_back(this);
}

void WayMark::OnDisabled()
{
    std::erase(*wayMarks, HandleOf(this));
}

AUTORYN_DESCRIBE(RaycastShadow, Component)
{
    type.Field("ProjectOnto", &RaycastShadow::_projectOnto)
        .Field("MaxDistance", &RaycastShadow::_maxDistance)
        .Field("StartFadeDistance", &RaycastShadow::_startFadeDistance)
        .Field("EndFadeDistance", &RaycastShadow::_endFadeDistance)
        .Field("Renderer", &RaycastShadow::_renderer);
}

AUTORYN_DESCRIBE(FirmVisualsReference, Component)
{
    type.Field("LockedModel", &FirmVisualsReference::_lockedModel).Field("LevelModels", &FirmVisualsReference::_levelModels);
}

AUTORYN_DESCRIBE(Loader, Component)
{
    type.Field("Fork", &Loader::Fork)
        .Field("ForkEndTransform", &Loader::ForkEndTransform)
        .Field("PositionFraction", &Loader::_positionFraction)
        .Method("UpdateForkPosition", &Loader::UpdateForkPosition);
}

void HoveringObject::OnUpdate()
{
    if (!Target)
        return;

    Transform& transform = GetTransform();
    // With a Shift of 2 m straight up, phase 0 gives a height of 2 m, 0.5 gives 2.5 m and turns it
    // to 90 degrees, and 1 gives 3 m.
    transform.SetPosition(Target->Position() + Shift + Normalized(Shift) * SmoothStep(0.0f, MaxShiftAnimation, _phase));
    transform.SetLocalEulerAngles(WithY(transform.LocalEulerAngles(), SmoothStep(0.0f, MaxRotationAnimation, _phase)));

    _phase += _phaseDirection * FrameTime::Delta() * Speed;
    if (_phase < 0.0f || _phase > 1.0f)
    {
        // Without the clamp, a long frame could leave the phase at 1.4; a short step back to 1.3
        // would flip the direction again and hold it out there.
        _phase = Clamp01(_phase);
        _phaseDirection = -_phaseDirection;
    }
}

void RaycastShadow::OnCreated()
{
    if (!_renderer)
        _renderer = GetComponent<Renderer>();
}

void RaycastShadow::OnUpdate()
{
    // The ray starts at the parent, which must exist, because the shadow itself is moved onto the
    // surface below.
    const auto hit = Physics::Raycast({GetTransform().Parent()->Position(), -Axis::Up}, _maxDistance, _projectOnto);
    const bool isShown = hit && hit->Distance > _endFadeDistance;
    _renderer->SetEnabled(isShown);
    if (!isShown)
        return;

    // A quad's face looks along its -z.
    GetTransform().SetPose(hit->Point + hit->Normal * Shift, LookRotation(-hit->Normal, Axis::Forward));
    Color color = _renderer->GetColor();
    // With fades from 5 to 1, a hit at 3 gives (3 - 1) / (5 - 1) = 0.5, and from 5 on the shadow
    // is at full strength.
    color.A = Clamp01((hit->Distance - _endFadeDistance) / (_startFadeDistance - _endFadeDistance));
    _renderer->SetColor(color);
}

bool FirmVisualsReference::IsEmpty() const
{
    return _lockedModel.empty() || _levelModels.empty() || std::ranges::any_of(_levelModels, &std::string::empty);
}

void FirmVisualsReference::UpdateVisual(bool locked, int level)
{
    // An empty _shown equals no pair, so the first request after creation or Forget always goes
    // through.
    if (std::exchange(_shown, std::pair(locked, level)) == std::pair(locked, level))
        return;
    if (locked)
        SetVisual(_lockedModel);
    else if (!_levelModels.empty())
        SetVisual(_levelModels[Clamp(level, 0, static_cast<int>(_levelModels.size()) - 1)]);
}

void FirmVisualsReference::SetVisual(const std::string& path)
{
    if (_visualInstance)
        _visualInstance->Destroy();
    const Handle<SceneObject> model = path.empty() ? nullptr : Resources::LoadTemplate(path);
    _visualInstance = model ? Instantiate(model, {.Parent = this}) : nullptr;
}

void FirmVisualsReference::Forget()
{
    // Without the reset, asking for the same state after a disable would be skipped and show
    // nothing. Enabling alone does not bring the model back; UpdateVisual must be called.
    _shown.reset();
    SetVisual({});
}

void Loader::OnStart()
{
    // Both poses are saved once, so repeated updates blend from the same start and do not creep.
    // They are local, so the two transforms should share a parent.
    _startPos = Fork->LocalPosition();
    _startRot = Fork->LocalRotation();
    _endPos = ForkEndTransform->LocalPosition();
    _endRot = ForkEndTransform->LocalRotation();
}

void Loader::UpdateForkPosition()
{
    Fork->SetLocalPosition(Lerp(_startPos, _endPos, _positionFraction));
    Fork->SetLocalRotation(Lerp(_startRot, _endRot, _positionFraction));
}
}
