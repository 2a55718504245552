#pragma once

#include "economy/settings/LanguageCode.h"
#include "platform/base/Event.h"
#include "platform/serial/Json.h"

namespace Autoryn::Economy
{
class GameSettings;
}

namespace Autoryn::World
{
/// The game's side of the support desk.
class HelpshiftManager final : public virtual Object
{
public:
    static HelpshiftManager& Instance();

    /// Names the user to the desk, and from then on keeps its language in step with the game's.
    void Start();

    void ShowFAQClick() const;
    void ShowConversationClick(const std::string& prefillText = {}) const;
    void LeaveBreadCrumb(const std::string& message) const;
    void SetLanguage(Economy::LanguageCode code) const;

    /// What the desk is told about the device, the configuration and the player.
    static Json CreateUserInfo();

private:
    void OnSettingsLoaded(const Ref<Economy::GameSettings>& settings);
    void OnNotified(const std::string& name, const std::string& text) const;

    bool _isStarted = false;
    Connections _connections;
    Connection _localeChanged;
};
}
