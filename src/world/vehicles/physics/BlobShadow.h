#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Transform.h"

#include <span>

namespace Autoryn
{
class Renderer;
}

namespace Autoryn::World
{
/// Lays a vehicle's shadow quad on the plane of its wheel contacts, and fades it out once the vehicle has left the ground.
class BlobShadow
{
public:
    static constexpr float HideShadowTimerMaximum = 0.6f;

    /// Without a shadow object the other calls do nothing.
    void Attach(const Handle<SceneObject>& shadow);
    /// Once in each physics step.
    void Update(std::span<const Vector3> contacts, const Vector3& centerOfMass, const Vector3& right);
    void Reset();

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);

private:
    bool Place(const Vector3& centerOfMass, const Vector3& right) const;

    Handle<Transform> _transform;
    Handle<Renderer> _renderer;
    Vector3 _defaultPosition;
    Plane _wheelPlane;
    float _hideTimer = HideShadowTimerMaximum;
    float _alpha = 1.0f;
};
}
