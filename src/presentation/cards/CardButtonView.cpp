/*
 * Implements the common card view and the functions that choose a card's model, view class, count
 * and job mark. A repair kit is shown through its ItemQuantity, so the count and job functions
 * accept that as well as a card. The view keeps no card itself: values pushed into it go on to
 * labels or to the animator's state saver. A press travels from the select button to Select, which
 * raises both events.
 */
#include "presentation/cards/CardButtonView.h"

#include "economy/city/GameSounds.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/config/EconomyRecords.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/AwardType.h"
#include "economy/player/items/ItemQuantity.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "presentation/cards/ItemsCardButtonViews.h"
#include "presentation/cards/UpgradableCardButtonViews.h"
#include "presentation/cards/VisualCardButtonViews.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/kit/views/ViewFactory.h"

namespace Autoryn::Presentation
{
namespace
{
// Gives None for a card that is not an ItemsCard, so callers can compare types without checking
// the card's class first.
ItemType ItemTypeOf(const Ref<IEntity>& card)
{
    const Ref<ItemsCard> items = As<ItemsCard>(card);
    return items ? items->GetItemQuantity()->GetItemType() : ItemType::None;
}

// The player's daily card job comes first; without one, the card set for the store suitcase in the
// last successful configuration is used. The result is null when there is no configuration, no
// store suitcase or no such card.
Ref<ICard> WantedCard()
{
    if (const auto counter = As<DailyCardCounter>(CurrentPlayer().JobMoneyCounter()))
        return counter->Card();

    const Ref<Config> config = ConfigHelper::LastSuccessConfig();
    const Ref<SuitcaseInfo> store = config ? config->SuitcaseInfos().GetOr(SuitcaseType::Store) : nullptr;
    return store ? store->SpecificCardToGenerate : nullptr;
}
}

AUTORYN_DESCRIBE(AbstractCardButtonView, AbstractAnimatorView)
{
    using Self = AbstractCardButtonView;
    type.Field("TitleTextLabel", &Self::_titleTextLabel).Field("DescriptionTextLabel", &Self::_descriptionTextLabel);
    type.Field("SelectButton", &Self::_selectButton);
    type.Field("CardCountRoot", &Self::_cardCountRoot).Field("CardCountLabel", &Self::_cardCountLabel);
    type.Field("BackImage", &Self::_backImage);
    type.Method("WheelFortuneSelectedStart", &Self::WheelFortuneSelectedStart)
        .Method("BackwardToForwardStart", &Self::BackwardToForwardStart);
}

Ref<IEntity> GetCardViewModel(const Ref<ICard>& card)
{
    if (IsRepairKit(ItemTypeOf(card)))
        return As<ItemsCard>(card)->GetItemQuantity();
    return card;
}

Handle<AbstractCardButtonView> GetOrCreateCardView(const Ref<IEntity>& card)
{
    const ItemType itemType = ItemTypeOf(card);
    // Must be tested before the card classes, because this view is bound to the quantity inside
    // the card and not to the card that was passed in.
    if (IsRepairKit(itemType))
        return ViewFactory::GetOrCreateView<RepairItemsCardButtonView>(GetCardViewModel(As<ICard>(card)));
    if (itemType == ItemType::Money || itemType == ItemType::Crystal)
        return ViewFactory::GetOrCreateView<CurrencyItemsCardButtonView>(card);
    if (Is<VehicleUpgradeCard>(card))
        return ViewFactory::GetOrCreateView<VehicleUpgradeCardButtonView>(card);
    if (Is<VisualUpgradeCard>(card))
        return ViewFactory::GetOrCreateView<VisualUpgradeCardButtonView>(card);
    if (Is<VehicleCard>(card))
        return ViewFactory::GetOrCreateView<VehicleSaleInfoCardButtonView>(card);
    if (Is<SkinColorCard>(card))
        return ViewFactory::GetOrCreateView<SkinColorCardButtonView>(card);
    return nullptr;
}

std::int64_t GetRealCardCount(const Ref<IEntity>& model)
{
    // A repair kit's model is an ItemQuantity and not a card, so it takes the second way. A model
    // that is neither counts as 0.
    if (const Ref<ICard> card = As<ICard>(model))
        return card->Count();
    const Ref<ItemQuantity> quantity = As<ItemQuantity>(model);
    return quantity ? quantity->Quantity() : 0;
}

bool GetIsJobCard(const Ref<IEntity>& model)
{
    // An item job compares item types, and the model may be an ItemsCard or a bare ItemQuantity. A
    // model without a quantity falls through to the card comparison below.
    if (const auto counter = As<DailyMissionItemCounter>(CurrentPlayer().JobMoneyCounter()))
    {
        const Ref<ItemsCard> card = As<ItemsCard>(model);
        if (const Ref<ItemQuantity> quantity = card ? card->GetItemQuantity() : As<ItemQuantity>(model))
            return counter->RequiredItemType() == quantity->GetItemType();
    }

    const Ref<ICard> card = As<ICard>(model);
    // A bare ItemQuantity is no card, so it can be marked only by the item job above.
    const Ref<ICard> wanted = card ? WantedCard() : nullptr;
    return wanted && wanted->CanMerge(card);
}

void AbstractCardButtonView::SetViewState(CardViewState state)
{
    // The animator receives the enumerator's number, so reordering CardViewState changes which
    // state it enters.
    Saver().SetInteger("State", static_cast<int>(state));
}

void AbstractCardButtonView::SetTrigger(CardViewTrigger trigger)
{
    // The trigger is sent by the enumerator's name, so renaming one here also means renaming it in
    // the animators.
    Saver().SetTrigger(EnumName(trigger));
}

void AbstractCardButtonView::SetCardCount(std::int64_t count)
{
    // A single card has no badge: 1 hides it and 2 shows "x2". The label and the animator get the
    // count in both cases.
    UiTools::SetActive(_cardCountRoot, count > 1);
    _cardCountLabel->SetText("<size=-6>x</size>" + std::to_string(count));
    Saver().SetInteger("CardCount", static_cast<int>(count));
}

void AbstractCardButtonView::SetIsJobCard(bool isJobCard)
{
    Saver().SetBool("IsJobCard", isJobCard);
}

void AbstractCardButtonView::SetBackSprite(const std::string& name)
{
    if (!_backImage)
        return;
    // The picture is kept at the first change only; a later call would otherwise keep a
    // replacement. If the template has A and the names B and C are set in turn, an empty name
    // still gives back A. The separate flag also covers a template whose sprite is null.
    if (!std::exchange(_isBackChanged, true))
        _madeBack = _backImage->GetSprite();
    if (name.empty())
        _backImage->SetSprite(_madeBack);
    else
        _backImage->SetSpriteName(name);
}

void AbstractCardButtonView::Select()
{
    ButtonClicked.Raise();
    // Hands over the view itself, so that one handler can serve many cards and tell which was
    // pressed.
    Selected.Raise(this);
}

bool AbstractCardButtonView::IsValid() const
{
    return _selectButton->IsValid();
}

void AbstractCardButtonView::SetIsValid(bool valid)
{
    _selectButton->SetIsValid(valid);
}

bool AbstractCardButtonView::IsPrepare() const
{
    return _selectButton->IsPrepare();
}

void AbstractCardButtonView::SetIsPrepare(bool prepare)
{
    _selectButton->SetIsPrepare(prepare);
}

void AbstractCardButtonView::PlaySound(const std::string& name) const
{
    if (IsInitialized())
        GameSounds::Play(name);
}

void AbstractCardButtonView::OnEnabled()
{
    AbstractAnimatorView::OnEnabled();
    // Connected anew at each enabling, so the connections in _whileEnabled must end with
    // disabling. If one stayed, a single press would raise the events twice.
    _whileEnabled += _selectButton->ButtonClicked.Connect(this, &AbstractCardButtonView::Select);
}
}
