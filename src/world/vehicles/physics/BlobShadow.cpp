#include "world/vehicles/physics/BlobShadow.h"

#include "core/geometry/Math3d.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn::World
{
namespace
{
constexpr float MaxHeight = 2.5f; // Of the centre of mass above the plane
constexpr float Lift = 0.2f;
constexpr float FadeRate = 0.2f; // Per step
}

void BlobShadow::Attach(const Handle<SceneObject>& shadow)
{
    if (!shadow)
        return;
    _transform = &shadow->GetTransform();
    _renderer = shadow->GetComponent<Renderer>();
    _defaultPosition = _transform->LocalPosition();
}

void BlobShadow::Update(std::span<const Vector3> contacts, const Vector3& centerOfMass, const Vector3& right)
{
    if (!_transform)
        return;
    if (contacts.size() >= 3)
        _wheelPlane = Plane(contacts[0], contacts[1], contacts[2]);

    if (contacts.size() >= 4 && Place(centerOfMass, right))
        _hideTimer = HideShadowTimerMaximum;
    else
        _hideTimer -= FrameTime::FixedDelta;
    // The aim stays above 1 for the first half of the time, so a short hop shows no fading.
    SetAlpha(Lerp(_alpha, 2.0f * _hideTimer / HideShadowTimerMaximum, FadeRate));
    _transform->GetObject().SetActive(_hideTimer > 0.0f);
}

void BlobShadow::Reset()
{
    if (!_transform)
        return;
    _transform->SetLocalPosition(_defaultPosition);
    _transform->SetLocalRotation({});
    SetAlpha(1.0f);
}

void BlobShadow::SetAlpha(float alpha)
{
    if (!_renderer || Clamp01(alpha) == _alpha)
        return;
    _alpha = Clamp01(alpha);
    _renderer->SetColor(Colors::White.WithAlpha(_alpha));
}

bool BlobShadow::Place(const Vector3& centerOfMass, const Vector3& right) const
{
    const auto point = Core::Math3d::LinePlaneIntersection(centerOfMass, Axis::Down, _wheelPlane);
    if (!point || Distance(centerOfMass, *point) >= MaxHeight)
        return false;
    // Which way the plane faces depends on the order of the wheels.
    const Vector3 up = _wheelPlane.IsAbove(centerOfMass) ? _wheelPlane.Normal : -_wheelPlane.Normal;
    _transform->SetPose(*point + up * Lift, LookRotation(Cross(right, up), up));
    return true;
}
}
