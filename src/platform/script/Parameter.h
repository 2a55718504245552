#pragma once

#include "platform/base/Color.h"
#include "platform/base/Error.h"
#include "platform/base/Reflection.h"
#include "platform/base/Vector.h"
#include <optional>
#include <variant>

namespace Autoryn
{
class SceneObject;

/// What a script's variable holds. Its type is that of its first value.
using ScriptValue = std::variant<Handle<SceneObject>, bool, int, float, std::string, Vector3, Color>;

/// The name of an event. One that is not set is never sent.
struct ScriptEvent
{
    static std::optional<ScriptEvent> FromText(std::string_view text) { return ScriptEvent{std::string(text)}; }
    std::string ToText() const { return Name; }
    explicit operator bool() const { return !Name.empty(); }

    std::string Name;
};

/// An input or output of an action: a value, a variable of the script, or none.
template <class T>
struct Parameter
{
    Parameter() = default;
    Parameter(T value) : Literal(std::move(value)) {}

    bool IsNone() const { return !Bound && !Literal; }
    /// None reads as the type's default.
    T Get() const { return Bound ? std::get<T>(*Bound) : Literal.value_or(T()); }
    operator T() const { return Get(); }
    /// Does nothing unless it is a variable.
    void Set(T value) const
    {
        if (Bound)
            *Bound = std::move(value);
    }

    std::optional<T> Literal;
    std::string Variable;
    ScriptValue* Bound = nullptr; // Set by the script
};

/// An object of the script's template, another template, a variable, or an object of the scene that is looked up by name.
struct ObjectParameter : Parameter<Handle<SceneObject>>
{
    AUTORYN_REFLECTED(ObjectParameter);

    bool IsNone() const { return Parameter::IsNone() && SceneName.empty(); }
    Handle<SceneObject> Get() const;
    operator Handle<SceneObject>() const { return Get(); }

    std::string SceneName;
};

using ObjectParameters = std::vector<ObjectParameter>;

/// A value or a variable of any type.
struct AnyParameter
{
    const ScriptValue& Get() const { return Bound ? *Bound : Literal; }

    ScriptValue Literal;
    std::string Variable;
    ScriptValue* Bound = nullptr;
};
}
