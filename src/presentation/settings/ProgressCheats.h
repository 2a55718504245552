#pragma once

namespace Autoryn::Economy
{
class Player;
}

namespace Autoryn::Presentation
{
/// For developers: progress at once, and for free.
namespace ProgressCheats
{
/// Takes every vehicle and component to its last level, and unlocks all upgrades and colours.
void UnlockUpgrades(Economy::Player& player);
void FinishAllMissions(Economy::Player& player);
/// Gives the selected vehicle and its components all the cards that they still need.
void GetUpgradeCards(Economy::Player& player);
}
}
