#pragma once

#include "platform/serial/Serializer.h"

namespace Autoryn::Economy
{
/// A serializer with the game's converters, and the processors that keep out of a save whatever is made anew at each start.
Serializer CreateSerializer();
}
