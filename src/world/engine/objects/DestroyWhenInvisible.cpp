/*
 * Waits until none of its renderers is visible, then destroys or deactivates the object, once.
 */
#include "world/engine/objects/DestroyWhenInvisible.h"

#include "platform/base/Describe.h"
#include "platform/render/Renderer.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(DestroyWhenInvisible, Component)
{
    type.Field("IsActive", &DestroyWhenInvisible::_isActive);
}

void DestroyWhenInvisible::OnCreated()
{
    _renderers = GetComponentsInChildren<Renderer>(Search::IncludeInactive);
    if (_isActive)
        Activate(true);
}

void DestroyWhenInvisible::OnDestroyed()
{
    _subscriber.Clear();
    _isActive = false;
}

void DestroyWhenInvisible::Activate(bool destroy)
{
    _isActive = true;
    // A second call replaces the first, including its choice between destroying and deactivating.
    _subscriber.Clear();
    // What is already out of sight raises no event, so it is dealt with at once. An object without
    // renderers counts as invisible.
    if (Invisible())
        return OnInvisible(destroy);

    for (const Handle<Renderer>& renderer : _renderers)
        if (renderer)
            _subscriber += renderer->BecameInvisible.Connect(this, [this, destroy] {
                // One renderer leaving the view is not enough; the others may still be seen.
                if (Invisible())
                    OnInvisible(destroy);
            });
}

bool DestroyWhenInvisible::Invisible() const
{
    return std::ranges::none_of(_renderers, [](const Handle<Renderer>& renderer) { return renderer && renderer->IsVisible(); });
}

void DestroyWhenInvisible::OnInvisible(bool destroy)
{
    // Clearing the flag here lets only the first call act.
    if (!std::exchange(_isActive, false))
        return;
    _subscriber.Clear();
    if (destroy)
        GetObject().Destroy();
    else
        GetObject().SetActive(false);
}
}
