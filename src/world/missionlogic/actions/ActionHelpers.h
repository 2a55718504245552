#pragma once

#include "platform/script/ScriptAction.h"
#include "world/missionlogic/LevelLogic.h"
#include "world/missionlogic/placeholders/Visualizers.h"

namespace Autoryn::World
{
/// What a placeholder stands for; any other object stands for itself.
inline SceneObject& ShownObject(SceneObject& object)
{
    const Handle<BaseVisualizer> placeholder = object.GetComponent<BaseVisualizer>();
    return placeholder ? *placeholder->Instance() : object;
}

/// On the object and below it, inactive ones too.
template <class T>
std::vector<Handle<T>> AllUnder(const SceneObject& object)
{
    return object.GetComponentsInChildren<T>(Search::IncludeInactive);
}
}
