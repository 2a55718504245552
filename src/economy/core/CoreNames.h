#pragma once

#include "core/commands/CommandData.h"

namespace Autoryn::Core
{
class ParserContext;
}

namespace Autoryn::Economy
{
// The model speaks in the core layer's terms everywhere: statuses, formulas, positions, the logger.
using namespace Core;
}
