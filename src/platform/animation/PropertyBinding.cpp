/*
 * Carries curve values into a scene object's own properties or a component's reflected field, with
 * a Vector4 as the common form. The constructor looks up the target and notes its resting value.
 * Drive and Release then only set a wanted value, and nothing reaches the scene until Flush. A
 * binding whose target was not found can go through the same calls, since Flush stops at the empty
 * handle.
 */
#include "platform/animation/PropertyBinding.h"

#include "platform/base/Log.h"
#include "platform/scene/Transform.h"

namespace Autoryn
{
namespace
{
Vector4 ToFloats(const ValueType& type, const void* value)
{
    Vector4 floats;
    if (type.GetInteger)
        floats.x = static_cast<float>(type.GetInteger(value));
    else if (type.Kind == ValueKind::Double)
        floats.x = static_cast<float>(*static_cast<const double*>(value));
    else
        std::copy_n(static_cast<const float*>(value), std::max(type.FloatCount, 1), &floats.x);
    return floats;
}

void FromFloats(const ValueType& type, void* value, const Vector4& floats)
{
    if (type.SetInteger)
        type.SetInteger(value, RoundToInt(floats.x));
    else if (type.Kind == ValueKind::Double)
        *static_cast<double*>(value) = floats.x;
    else
        std::copy_n(&floats.x, std::max(type.FloatCount, 1), static_cast<float*>(value));
}

// ToFloats and FromFloats treat whatever is neither an integer nor a double as floats, so other
// kinds must be turned away here.
bool IsNumeric(const ValueType& type)
{
    return type.GetInteger || type.Kind == ValueKind::Float || type.Kind == ValueKind::Double || type.Kind == ValueKind::Floats;
}

Vector4 ReadOwn(const SceneObject& object, std::string_view field)
{
    const Transform& transform = object.GetTransform();
    if (field == "Active")
        return Vector4(object.IsActiveSelf() ? 1.0f : 0.0f);
    if (field == "Rotation")
        return {transform.LocalEulerAngles(), 0.0f};
    // A field name that matches none of the tests is taken as the position, here and in WriteOwn.
    return {field == "Scale" ? transform.LocalScale() : transform.LocalPosition(), 0.0f};
}

void WriteOwn(SceneObject& object, std::string_view field, const Vector4& value)
{
    if (field == "Active")
        object.SetActive(value.x != 0.0f);
    else if (field == "Rotation")
        object.GetTransform().SetLocalEulerAngles(value);
    else if (field == "Scale")
        object.GetTransform().SetLocalScale(value);
    else
        object.GetTransform().SetLocalPosition(value);
}
}

// Keeps a pointer to the property, which must outlive the binding.
PropertyBinding::PropertyBinding(const AnimatedProperty& property, SceneObject& root) : _property(&property)
{
    const Handle<SceneObject> object = property.Path.empty() ? HandleOf(&root) : root.Find(property.Path);
    if (!object)
        return;

    if (property.ComponentName.empty())
    {
        _target = object;
        _stepped = property.Field == "Active";
    }
    else
    {
        // The name may be that of a base class; the first component that fits wins.
        const auto component = std::ranges::find_if(object->Components(), [&](const Ref<Component>& candidate) {
            const TypeInfo* type = TypeOf(*candidate);
            return type && type->DerivesFrom(property.ComponentName);
        });
        if (component == object->Components().end())
            return;
        _field = TypeOf(**component)->FindField(property.Field);
        // Unlike a missing object or component, which is passed over silently, an unfit field is
        // logged.
        if (!_field || !IsNumeric(*_field->Type))
        {
            Log::Error("{}: a curve cannot drive \"{}\"", root.Path(), property.Name);
            return;
        }
        _target = *component;
        _stepped = _field->Type->GetInteger != nullptr;
    }
    // All four start equal, so a Flush before any Drive writes nothing.
    _rest = _written = _wanted = _fadeFrom = Read();
}

void PropertyBinding::Drive(const Vector4& curveValue, float fade)
{
    switch (_property->Mode)
    {
    case AnimatedProperty::Blend::Replace: return Aim(curveValue, fade);
    // With a resting value of 2, a curve value of 0.5 gives 2.5 here and 1 under Multiply.
    case AnimatedProperty::Blend::Add: return Aim(_rest + curveValue, fade);
    case AnimatedProperty::Blend::Multiply: return Aim(_rest * curveValue, fade);
    }
}

void PropertyBinding::Release(float fade)
{
    Aim(_rest, fade);
}

void PropertyBinding::Aim(const Vector4& value, float fade)
{
    // Fades from the fixed _fadeFrom, not from the last written value, which would compound frame
    // by frame: from 10 to 20, a fade of 0.25 gives 12.5.
    _wanted = _stepped || fade >= 1.0f ? value : Lerp(_fadeFrom, value, fade);
}

void PropertyBinding::Flush()
{
    // Compares with the last value written, not with the field itself, so a change made by other
    // code stays until the wanted value changes.
    if (!_target || _wanted == _written)
        return;
    _written = _wanted;
    Vector4 value = _wanted;
    if (_property->Lane >= 0)
    {
        // Reads the whole value afresh, so that lanes set by other bindings or by code keep what
        // they have.
        value = Read();
        value[_property->Lane] = _wanted[_property->Lane];
    }
    Write(value);
}

Vector4 PropertyBinding::Read() const
{
    // Without a field the target is the scene object itself.
    if (!_field)
        return ReadOwn(*As<SceneObject>(_target.Get()), _property->Field);
    Vector4 floats;
    _field->Read(AddressOf(*_target), [&](const void* value) { floats = ToFloats(*_field->Type, value); });
    return floats;
}

void PropertyBinding::Write(const Vector4& floats)
{
    if (_field)
        _field->Modify(AddressOf(*_target), [&](void* value) { FromFloats(*_field->Type, value, floats); });
    else
        WriteOwn(*As<SceneObject>(_target.Get()), _property->Field, floats);
}
}
