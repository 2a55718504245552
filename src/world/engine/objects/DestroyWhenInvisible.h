#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace Autoryn
{
class Renderer;
}

namespace Autoryn::World
{
/// Removes its object as soon as no camera sees it.
class DestroyWhenInvisible final : public Component
{
public:
    AUTORYN_REFLECTED(DestroyWhenInvisible);

    /// Set before the component is created, it starts watching by itself.
    bool IsActive() const { return _isActive; }
    void SetIsActive(bool isActive) { _isActive = isActive; }

    /// Starts watching. The object is then destroyed, or else deactivated, once.
    void Activate(bool destroy);
    bool Invisible() const;
    void OnInvisible(bool destroy);

private:
    void OnCreated() override;
    void OnDestroyed() override;

    bool _isActive = true;
    std::vector<Handle<Renderer>> _renderers;
    Connections _subscriber;
};
}
