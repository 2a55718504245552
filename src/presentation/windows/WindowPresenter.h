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
/// Asks for every tutorial that can start; the machines decide which one runs.
void RequestStartableTutorials(Player& player, std::optional<TutorialType> except = {});
}
