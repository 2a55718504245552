#pragma once

#include "platform/base/Ref.h"
#include <functional>
#include <string>

namespace Autoryn::Presentation
{
class SettingsWindowView;

// What the settings window fetches on request. Each gives up after 20 seconds, and goes on when the window closes.

/// Downloads, applies and stores a configuration. One that cannot be applied takes the loaded player with it, unsaved.
void LoadConfigAsync(const Handle<SettingsWindowView>& view, const std::string& link);
void LoadTranslationAsync(const Handle<SettingsWindowView>& view);
/// Signs in and lets the player choose between the local and the cloud save, or says why not. Replaces a load in progress.
void LoadPlayerWithCompare(std::function<void()> completed);
}
