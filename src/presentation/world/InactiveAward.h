#pragma once

#include "platform/base/DateTime.h"

namespace Autoryn::Economy
{
class Player;
}

namespace Autoryn::Presentation
{
/// After a day or more away, replaces the daily awards that wait for the player by one award for the whole absence.
void GrantInactiveAward(Economy::Player& player, TimeSpan absence);
}
