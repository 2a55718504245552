/*
 * Reads scripts from the JSON of templates. ReadScript takes the members of a script and hands
 * each state to ReadState, which builds the actions through ReadAction, whose fields are read by
 * the parameter functions below. A string that begins with '=' names a variable, and one with '*'
 * an object of the scene. Variables are kept by name only until ReadScript ends with Link, which
 * binds them.
 */
#include "platform/base/Describe.h"
#include "platform/scene/ContentReader.h"
#include "platform/scene/ObjectCopier.h"
#include "platform/script/Script.h"
#include "platform/script/ScriptAction.h"

namespace Autoryn
{
// How scripts are written in templates; see docs/missions.md.
namespace
{
/// The rest of a string that begins with the sign.
std::optional<std::string> After(char sign, const Json& json)
{
    // "=speed" gives "speed" for the sign '='. The sign alone gives an empty text, which is not
    // the same as no result.
    return json.IsString() && json.AsString().starts_with(sign) ? std::optional(json.AsString().substr(1)) : std::nullopt;
}

ScriptValue ReadLiteral(ContentReader& reader, const Json& json)
{
    // The argument serves only to choose the type that is read.
    const auto read = [&](auto value) {
        reader.Read(json, value);
        return ScriptValue(value);
    };
    // This fixes the type of a variable: an integer 1 makes an int, a real 1.0 a float. Four
    // elements make a color, any other size a vector.
    switch (json.Kind())
    {
    case JsonKind::Null: return Handle<SceneObject>();
    case JsonKind::Boolean: return read(false);
    case JsonKind::Integer: return read(0);
    case JsonKind::Real: return read(0.0f);
    case JsonKind::String: return read(std::string());
    default: return json.Size() == 4 ? read(Color()) : read(Vector3());
    }
}

template <class T>
void ReadParameter(ContentReader& reader, const Json& json, Parameter<T>& parameter)
{
    // Drops an inherited literal or variable, so that the two never mix.
    parameter = {};
    if (const auto variable = After('=', json))
        parameter.Variable = *variable;
    else
        reader.Read(json, parameter.Literal);
}

void ReadObjectParameter(ContentReader& reader, const Json& json, ObjectParameter& parameter)
{
    // ReadParameter resets only the base part, so the name set here survives. It gets null in
    // place of a scene name, which would otherwise be read as a literal.
    parameter.SceneName = After('*', json).value_or("");
    ReadParameter<Handle<SceneObject>>(reader, parameter.SceneName.empty() ? json : Json(), parameter);
}

void ReadAnyParameter(ContentReader& reader, const Json& json, AnyParameter& parameter)
{
    parameter.Variable = After('=', json).value_or("");
    // A lone "=" names no variable and is read as a plain string.
    if (parameter.Variable.empty())
        parameter.Literal = ReadLiteral(reader, json);
}

Ref<ScriptAction> ReadAction(ContentReader& reader, const std::string& key, const Json& json)
{
    // The part from '#' on only keeps keys apart, so a state can have "SendEvent" and
    // "SendEvent#2". Without the sign the whole key is the name.
    const std::string name = key.substr(0, key.find('#'));
    const TypeInfo* type = TypeInfo::Find(name);
    if (!type || !type->Create || !type->DerivesFrom(typeid(ScriptAction)))
        Fail("unknown action \"{}\"", name);

    const Ref<Object> action = type->Create();
    ObjectCopier::MarkEmbedded(action);
    // An object sets fields by name; any other value goes to the first described field, so 2.5 for
    // WaitSeconds sets its time. A type without fields ignores such a value.
    if (json.IsObject())
        reader.ReadFields(json, *type, AddressOf(*action));
    else if (!type->Fields.empty())
        reader.ReadField(json, type->Fields.front(), AddressOf(*action));
    return As<ScriptAction>(action);
}

void ReadState(ContentReader& reader, const Json& json, ScriptState& state)
{
    // A state that is written again replaces the inherited one as a whole.
    state = {};
    reader.ForEachMember(json, [&](const std::string& key, const Json& value) {
        reader.Within(key, [&] {
            if (key == "then")
                reader.Read(value, state.Then);
            else if (key == "on")
                reader.Read(value, state.Transitions);
            else if (key == "final")
                reader.Read(value, state.IsFinal);
            else
                state.Actions.push_back(ReadAction(reader, key, reader.Expand(value)));
        });
    });
}

// What is read adds to what the script has inherited.
void ReadScript(ContentReader& reader, const Json& json, Script& script)
{
    // Transitions and variables are replaced one by one and the rest are kept. Any key not listed
    // here is a state, so no state can be called "name", "start", "on" or "variables".
    reader.ForEachMember(json, [&](const std::string& key, const Json& value) {
        reader.Within(key, [&] {
            if (key == "name")
                reader.Read(value, script.Name);
            else if (key == "start")
                reader.Read(value, script.StartState);
            else if (key == "on")
                for (const auto& [event, target] : value.Members())
                    reader.Read(target, script.Transitions[event]);
            else if (key == "variables")
                for (const auto& [name, first] : value.Members())
                    script.Variables[name] = ReadLiteral(reader, reader.Expand(first));
            else
                reader.Read(value, script.States[key]);
        });
    });
    // Comes after all members, because a state may lead to one that is written further down.
    script.Link();
}

// The parameter types are those that Script::LinkValue tries; one listed only here would be read
// but never bound.
const ContentNotation Notations[] = {
    &ReadScript,
    &ReadState,
    &ReadObjectParameter,
    &ReadAnyParameter,
    &ReadParameter<bool>,
    &ReadParameter<int>,
    &ReadParameter<float>,
    &ReadParameter<std::string>,
    &ReadParameter<Vector3>,
    &ReadParameter<Color>,
};
}
}
