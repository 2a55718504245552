#pragma once

#include <string>

namespace Autoryn::Playtest
{
// For pictures of the town: what a player reaches only through a long drive or the settings, at once.

/// Jumps to the time of day of that preset of the town's cycle.
void SetDaytime(int preset);
/// As the settings window would.
void SetGraphicsQuality(int level);
/// "game" or "top", the player's two views, at the camera height of the settings, 0 to 1; or "free", the developer's
/// camera, which starts where the game camera is and then flies by keys.
void SetCameraView(const std::string& view, float height);
}
