#pragma once

#include "economy/player/Player.h"
#include "economy/player/awards/AwardType.h"
#include "presentation/runtime/AbstractPresenter.h"
#include <optional>

namespace Autoryn::Presentation
{
/// Every window shows the player.
template <class TView>
using AbstractWindowPresenter = AbstractPresenter<Player, TView>;

/// A snapshot of the player's pending awards of those types, in their order.
std::vector<Ref<IAward>> AwardsOfType(const Player& player, std::initializer_list<AwardType> types);
/// A suitcase for a new level or a finished pack is handed over in a dialog.
bool NeedsConfirmation(const Ref<IAward>& award);
/// Pays the awards, or asks for the dialog of those that need one. False when there is a suitcase among them: it opens a dialog,
/// so nothing else should be shown yet.
bool HandOverAwards(Player& player, const std::vector<Ref<IAward>>& awards);
/// Asks for every tutorial that can start; the machines decide which one runs.
void RequestStartableTutorials(Player& player, std::optional<TutorialType> except = {});
}
