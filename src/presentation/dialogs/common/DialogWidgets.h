#pragma once

#include "economy/core/commands/ItemCommandData.h"
#include "economy/settings/texts/TextParameters.h"
#include "presentation/runtime/LayerNames.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include <optional>

namespace Autoryn
{
class Image;
class Label;
}

namespace Autoryn::Ui
{
class CommandDataWidget;
class IButton;
class RequiredConditionWidget;
}

namespace Autoryn::Presentation
{
// How dialogs show the answer of a command.

/// The data as a price, whether or not the player can pay it; none for any other answer.
Ref<ItemQuantityCommandData> PriceOf(const Ref<ICommandData>& data);
/// Hides the widget when the answer is no price.
void ShowPrice(const Handle<RequiredConditionWidget>& widget, const Ref<ICommandData>& data);
/// Makes a button look ready, or grey.
void ShowIsPossible(IButton& button, bool isPossible);
/// A button that buys stays valid while only items are missing, since it then leads to an offer. The price may be none.
void ShowCanBuy(IButton& button, const Handle<CommandDataWidget>& price, const Ref<ICommandData>& data);
/// The store's picture of a suitcase, with the number of its cards pinned to it.
void ShowSuitcaseIcon(const Handle<Image>& icon, const Label& quantity, const std::string& purchaseId);
/// The smallest suitcase of the store that holds so many cards, or else the largest: the look of a suitcase that no offer made.
std::string GetAssignedSuitcasePurchaseId(std::int64_t cardCount);

/// The two sides of a start condition's comparison.
struct Comparison
{
    std::int64_t Current = 0;
    std::int64_t Required = 0;
};

std::optional<Comparison> ComparisonOf(const Ref<ICommandData>& data);
/// The two sides as "#TEXT1#" and "#TEXT2#", and what remains as "#TEXT3#"; all are seconds.
TextParameters TimeParameters(const Comparison& times, std::int64_t remaining);

/// For an animator that gets the name of a view's state as a trigger.
template <class State>
void SwitchState(AnimatorStateSaver& saver, State& state, State newState)
{
    saver.ResetTrigger(EnumName(state));
    state = newState;
    saver.SetTrigger(EnumName(state));
}
}
