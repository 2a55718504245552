#pragma once

#include "platform/scene/Routine.h"

namespace Autoryn::App
{
/// Finds out whether the device is online and, if so, whether the cloud holds a save that should replace the local one. It
/// ends when that is settled, by the player's choice if need be; whatever goes wrong, the local save stays.
/// With no server in the settings it ends at once.
Routine CheckCloudSave();
}
