/*
 * Coroutines that wrap work as steps with a progress, so that a list can drive them all through
 * Step and Progress.
 */
#include "world/engine/Progress.h"

namespace Autoryn::World
{
Routine IEProgressList(std::vector<Routine> items)
{
    const auto count = static_cast<float>(items.size());
    // Item 1 of 4 at 0.5 reports (1 + 0.5) / 4 = 0.375.
    for (size_t index = 0; index < items.size(); ++index)
        while (items[index].Step())
            co_yield (static_cast<float>(index) + items[index].Progress()) / count;
}

Routine IEProgressAction(std::function<void()> action)
{
    action();
    co_yield 1.0f;
}

Routine IEProgressSceneLoad(std::string sceneName, SceneLoadMode mode)
{
    const Ref<SceneLoad> load = SceneLoader::LoadInBackground(sceneName, mode);
    while (!load->IsDone())
        co_yield load->Progress();
}
}
