#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/script/Parameter.h"

namespace Autoryn
{
class Script;

/// One thing that a state does. Its described fields are its parameters; docs/missions.md lists them all.
/// What escapes a callback is logged with the script, state and action, and the action stops there without finishing.
class ScriptAction : public virtual Object
{
protected:
    virtual void OnEnter() = 0;
    /// In every later frame of the state, until the action has finished.
    virtual void OnUpdate() {}
    /// Also after it has finished.
    virtual void OnExit() {}

    /// When all its actions have finished, a state goes on to its "then".
    void Finish();
    void Send(const ScriptEvent& event) const;
    void LogError(std::string_view problem) const;

    Script& GetScript() const;
    SceneObject& Owner() const;
    /// Another script on the owner; an empty name is this one. Throws when there is none.
    Script& FindScript(const std::string& name) const;

    /// The object that the parameter names; the owner when it names none.
    SceneObject& OwnerOr(const ObjectParameter& parameter) const;
    /// That object's component. Throws when it has none.
    template <class T>
    T& Require(const ObjectParameter& parameter) const
    {
        const SceneObject& object = OwnerOr(parameter);
        const Handle<T> component = object.GetComponent<T>();
        if (!component)
            Fail("{} has no {}", object.Path(), ClassName(typeid(T)));
        return *component;
    }

    Connections _whileActive; // Cleared when the state is left

private:
    friend class Script;

    enum class Phase
    {
        Idle,
        Running,
        Failed,
        Finished
    };

    Handle<Script> _script;
    Phase _phase = Phase::Idle;
};

/// An action that does its work on entry and finishes.
class InstantAction : public ScriptAction
{
protected:
    virtual void Run() = 0;

private:
    void OnEnter() final
    {
        Run();
        Finish();
    }
};

/// An action that does its work, in OnUpdate, on entry. With "everyFrame" it goes on doing so; otherwise it finishes.
class RepeatableAction : public ScriptAction
{
protected:
    bool _everyFrame = false; // Each action describes it last, because a short form sets the first field

private:
    void OnEnter() final;
};
}
