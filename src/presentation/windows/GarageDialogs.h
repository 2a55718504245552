#pragma once

#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Economy
{
class Player;
}

namespace Autoryn::Presentation
{
/// While the garage is at rest, asks for the one dialog that should interrupt the player: the daily award, suitcases, a new
/// level, or the warning about memory. Awards that need no dialog are paid on the way.
void ShowDesiredGarageDialog(Player& player);
}
