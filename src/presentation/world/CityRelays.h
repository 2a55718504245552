#pragma once

#include "platform/base/Event.h"

namespace Autoryn::Economy
{
class City;
}

namespace Autoryn::Presentation
{
/// Passes the city's missions and navigation targets on to the level logic, the camera and the navigator.
Connections RelayCityEvents(Economy::City& city);
}
