#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace Autoryn::Economy
{
class IMissionPack;
}

namespace Autoryn::World
{
/// The firm whose missions a pack holds: its building, a firm visual on the same object, shows the pack locked, or at the
/// level of the missions that the player has finished.
class MissionPackFirm final : public Component
{
public:
    AUTORYN_REFLECTED(MissionPackFirm);

    std::string PackTag; // The id of the pack

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void Watch();
    void Show() const;

    Ref<Economy::IMissionPack> _pack;
    Connection _playerLoaded;
    Connections _packConnections;
};
}
