#pragma once

namespace Autoryn::Economy
{
class Config;
class Player;

/// Tries the formulas that are otherwise first evaluated in play, so that a faulty one gets the document refused.
/// Throws, naming the table, the row and the field. The garage, the city and the store must be bound already.
void CheckDeferredFormulas(Player& player, const Config& config);
}
