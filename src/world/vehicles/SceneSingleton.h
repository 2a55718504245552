#pragma once

#include "platform/base/Global.h"
#include "platform/scene/Scene.h"

namespace Autoryn::World
{
/// Remembers the scene's one component of a class. Declare it at namespace scope.
template <class T>
class SceneSingleton
{
public:
    /// Searches the scene while none is known.
    Handle<T> Get()
    {
        if (!*_known)
            *_known = Scene::Instance().FindComponent<T>();
        return *_known;
    }

    void Set(T* instance) { *_known = instance; }

private:
    Global<Handle<T>> _known;
};
}
