/*
 * Holds the part of the actions that needs the whole Script type. Actions act on the world through
 * their script: events, error messages, the owner and the search for other scripts all start from
 * the pointer that Script::Link sets, so none of this works before linking.
 */
#include "platform/script/ScriptAction.h"

#include "platform/base/Describe.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/script/Script.h"

namespace Autoryn
{
AUTORYN_DESCRIBE(ObjectParameter)
{
    type.Field("Object", &ObjectParameter::Literal);
}

Handle<SceneObject> ObjectParameter::Get() const
{
    // A scene name is looked up on each call, so the result follows the scene.
    return SceneName.empty() ? Parameter::Get() : Scene::Instance().FindObject(SceneName);
}

AUTORYN_REGISTER(ScriptAction);
AUTORYN_REGISTER(InstantAction, ScriptAction);
AUTORYN_REGISTER(RepeatableAction, ScriptAction);

void RepeatableAction::OnEnter()
{
    OnUpdate();
    // Not reached when the work throws, so a failed action does not count as finished.
    if (!_everyFrame)
        Finish();
}

void ScriptAction::Finish()
{
    // Keeps a failed or idle action from being marked as finished.
    if (_phase == Phase::Running)
        _phase = Phase::Finished;
}

void ScriptAction::Send(const ScriptEvent& event) const
{
    _script->Send(event);
}

void ScriptAction::LogError(std::string_view problem) const
{
    Log::Error("{}, {}: {}", _script->Place(), ClassName(*this), problem);
}

Script& ScriptAction::GetScript() const
{
    return *_script;
}

SceneObject& ScriptAction::Owner() const
{
    return _script->GetObject();
}

Script& ScriptAction::FindScript(const std::string& name) const
{
    if (name.empty())
        return *_script;
    for (const Handle<Script>& script : Owner().GetComponents<Script>())
        if (script->Name == name)
            return *script;
    Fail("there is no script \"{}\"", name);
}

SceneObject& ScriptAction::OwnerOr(const ObjectParameter& parameter) const
{
    if (parameter.IsNone())
        return Owner();
    const Handle<SceneObject> object = parameter.Get();
    // Covers a handle that is empty or whose lookup found nothing; the message shows the scene
    // name or the variable, whichever was given.
    if (!object)
        Fail("the object {}{} does not exist", parameter.SceneName, parameter.Variable);
    return *object;
}
}
