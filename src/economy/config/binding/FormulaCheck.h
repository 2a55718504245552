#pragma once

namespace Autoryn::Economy
{
class Config;
class Player;

/// Tries the formulas that are otherwise first evaluated in play, and looks for the tables and rows that play reads, so that a
/// document lacking one is refused rather than failing later. Throws, naming the table, the row and the field, or what is
/// missing. The garage, the city and the store must be bound already.
void CheckDeferredFormulas(Player& player, const Config& config);
}
