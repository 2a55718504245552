#pragma once

#include "platform/animation/AnimatorController.h"

namespace Autoryn
{
class SceneObject;

/// Ties an animated property to the field that it names in one tree of objects. Whatever its type, the value is up to four
/// floats.
class PropertyBinding
{
public:
    /// Controllers are shared, so a child or component that this tree lacks leaves the binding idle.
    PropertyBinding(const AnimatedProperty& property, SceneObject& root);

    /// Flags, whole numbers and enums jump from key to key.
    bool IsStepped() const { return _stepped; }
    bool HasSameTarget(const PropertyBinding& other) const { return _target == other._target; }

    /// Aims at a curve's value, or at the template's. `fade` runs from 0 to 1 while a state fades in.
    void Drive(const Vector4& curveValue, float fade);
    void Release(float fade);
    /// Makes the present value the start of the next fade.
    void BeginFade() { _fadeFrom = _written; }
    /// Writes what was last aimed at, if that differs from what is there.
    void Flush();

private:
    Vector4 Read() const;
    void Write(const Vector4& value);
    void Aim(const Vector4& value, float fade);

    const AnimatedProperty* _property;
    Handle<Object> _target;
    const FieldInfo* _field = nullptr;
    Vector4 _rest; // As the template had it
    Vector4 _written;
    Vector4 _wanted;
    Vector4 _fadeFrom;
    bool _stepped = false;
};
}
