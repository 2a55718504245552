/*
 * Turns the answers of commands and the store's data into the look of buttons, price widgets and
 * texts. An answer is first narrowed to a price or a comparison, and one that does not fit comes
 * back as none, which lets a caller hide a widget rather than show a wrong number. Nothing is
 * remembered between calls.
 */
#include "presentation/dialogs/common/DialogWidgets.h"

#include "core/formula/Conditions.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemType.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "economy/settings/texts/TextFormatter.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "ui/kit/base/LayoutHelpers.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/widgets/RequirementWidgets.h"

namespace Autoryn::Presentation
{
// The status is tested before the cast, so an answer with another status is no price even if it
// carries a quantity.
Ref<ItemQuantityCommandData> PriceOf(const Ref<ICommandData>& data)
{
    const CommandStatus status = data->GetCommandStatus();
    return status == CommandStatus::RequiredOk || status == CommandStatus::NotEnoughItems ? As<ItemQuantityCommandData>(data)
                                                                                          : nullptr;
}

void ShowPrice(const Handle<RequiredConditionWidget>& widget, const Ref<ICommandData>& data)
{
    const Ref<ItemQuantityCommandData> price = PriceOf(data);
    UiTools::SetActive(widget, static_cast<bool>(price));
    // A Delta of 0 means that nothing is missing, so the condition shows as met.
    if (widget && price)
        widget->SetContent(EnumName(price->ItemType), price->Total, price->Delta == 0);
}

void ShowIsPossible(IButton& button, bool isPossible)
{
    button.SetIsPrepare(isPossible);
    button.SetIsValid(isPossible);
}

void ShowCanBuy(IButton& button, const Handle<CommandDataWidget>& price, const Ref<ICommandData>& data)
{
    // Ok leaves the button valid and prepared, NotEnoughItems valid only, and any other status
    // neither.
    const bool lacksItems = data->GetCommandStatus() == CommandStatus::NotEnoughItems;
    button.SetIsValid(data->IsOk() || lacksItems);
    button.SetIsPrepare(data->IsOk());
    // For missing items the widget gets the bare status, without the amounts that the answer
    // carries.
    if (price)
        price->SetCommandData(lacksItems ? CommandData::GetData(CommandStatus::NotEnoughItems) : data);
}

void ShowSuitcaseIcon(const Handle<Image>& icon, const Label& quantity, const std::string& purchaseId)
{
    icon->SetSprite(SpriteManager::GetGamePurchaseStoreIcon(purchaseId));
    AttachPoint::Attach(icon, "QuantityLabel", quantity.GetObject());
}

std::string GetAssignedSuitcasePurchaseId(std::int64_t cardCount)
{
    std::vector<Ref<SuitcasePurchase>> purchases = CurrentPlayer().GetGameStore()->SuitcasePurchases();
    // Ascending order makes the first match the smallest. With suitcases of 10, 50 and 200 cards,
    // a count of 30 gives the one of 50, and 500 gives the one of 200 through the test for the
    // last element. Equal sizes keep the store's order; an empty store gives an empty id.
    std::ranges::stable_sort(purchases, {}, [](const auto& purchase) { return purchase->IncomingItemCount(); });
    for (const Ref<SuitcasePurchase>& purchase : purchases)
        if (purchase->IncomingItemCount() >= cardCount || purchase == purchases.back())
            return purchase->Id();
    return {};
}

std::optional<Comparison> ComparisonOf(const Ref<ICommandData>& data)
{
    const Ref<CompareCommandData> comparison = As<CompareCommandData>(data);
    if (!comparison)
        return std::nullopt;
    // An operand that is not a plain 64-bit number reads as 0.
    const auto valueOf = [](const Ref<IExpression>& operand) {
        const auto number = As<SelfExpression<std::int64_t>>(operand);
        return number ? number->Value() : 0;
    };
    return Comparison{valueOf(comparison->First), valueOf(comparison->Second)};
}

TextParameters TimeParameters(const Comparison& times, std::int64_t remaining)
{
    const auto format = [](std::int64_t seconds) { return TextFormatter::FormatTimeHhMmSs(static_cast<float>(seconds)); };
    return {{TextParameters::Text1, format(times.Current)},
            {TextParameters::Text2, format(times.Required)},
            {TextParameters::Text3, format(remaining)}};
}
}
