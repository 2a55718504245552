#pragma once

namespace Autoryn::Economy
{
class Player;

/// The player manager's player, also while it is being set up. Throws when there is none.
Player& CurrentPlayer();
}
