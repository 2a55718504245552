/*
 * Asks the manager anew on each call, so no stale player is kept.
 */
#include "economy/player/CurrentPlayer.h"

#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/Player.h"

namespace Autoryn::Economy
{
Player& CurrentPlayer()
{
    return *PlayerManager::Instance().GetPlayer();
}
}
