#pragma once

#include "platform/scene/Routine.h"
#include "platform/scene/SceneLoader.h"
#include <functional>
#include <vector>

namespace Autoryn::World
{
// The pieces of a loading sequence. Each yields its progress, from 0 to 1, once a frame.

/// Runs the items one after another; item i of n fills the range from i / n to (i + 1) / n.
Routine IEProgressList(std::vector<Routine> items);

template <class... Rest>
Routine IEProgressList(Routine first, Rest... rest)
{
    std::vector<Routine> items;
    items.push_back(std::move(first));
    (items.push_back(std::move(rest)), ...);
    return IEProgressList(std::move(items));
}

/// Runs the action in its first step and reports 1.
Routine IEProgressAction(std::function<void()> action);

/// Starts to load the scene in its first step, and ends when that is done or has failed.
Routine IEProgressSceneLoad(std::string sceneName, SceneLoadMode mode = SceneLoadMode::Alone);
}
