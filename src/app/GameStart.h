#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Autoryn::Economy
{
class NotificationSystem;
}

namespace Autoryn::App
{
class ConfigUpdate;

/// Sits on the interface's root. It builds the state machines and takes the game from the logo to the garage, or a new player
/// to the first mission.
class GameStart final : public Component
{
public:
    GameStart();
    ~GameStart() override;

private:
    void OnCreated() override;
    void OnStart() override;

    void ConnectServiceScreens();
    Routine Run();
    void UpdateConfigOnStart();

    std::unique_ptr<Economy::NotificationSystem> _notifications;
    std::unique_ptr<ConfigUpdate> _configUpdate;
    Connection _helpPageRequested;
};
}
