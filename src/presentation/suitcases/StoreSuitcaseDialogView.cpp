/*
 * Shows a suitcase whose cards lie in two groups: the free ones, and those that a rewarded video
 * adds. The presenter splits one list of views at the free count; the video's reward raises that
 * count to the full number, and the change splits the list anew. The view compares the slot each
 * card has with the slot it should have. A card that stays in its group is placed at once, while
 * one that changes group is carried across by a tween, and its old slot closes as the new one
 * opens.
 */
#include "presentation/suitcases/StoreSuitcaseDialogView.h"

#include "core/commands/CommandData.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/garage/cards/Cards.h"
#include "economy/garage/cards/ICard.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/layout/LayoutGroup.h"
#include "presentation/suitcases/SuitcaseDialogPresenter.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/kit/tweens/EffectTweens.h"
#include "ui/kit/widgets/CardWidgets.h"
#include "ui/kit/widgets/TextWidgets.h"
#include "world/engine/services/AdvertisementsManager.h"

namespace Autoryn::Presentation
{
namespace
{
constexpr int MaxRowCount = 2;
constexpr float CrowdedScale = 0.8f;
constexpr int FlightDelayFrames = 4;
constexpr float TurnSpeed = 10.0f; // A flying card has turned after a tenth of its way

// Coins and crystals come on cards too, but a player does not call them cards: a repair card he does.
bool IsCard(const Ref<ICard>& card)
{
    const Ref<ItemsCard> items = As<ItemsCard>(card);
    if (!items)
        return true;
    const ItemType type = items->GetItemQuantity()->GetItemType();
    return type != ItemType::Money && type != ItemType::Crystal;
}

class StoreSuitcaseDialogPresenter final : public AbstractSuitcaseDialogPresenter
{
    using AbstractSuitcaseDialogPresenter::AbstractSuitcaseDialogPresenter;

    StoreSuitcaseDialogView& Dialog() const { return dynamic_cast<StoreSuitcaseDialogView&>(View()); }

    void SubscribeEvents() override
    {
        AbstractSuitcaseDialogPresenter::SubscribeEvents();
        Follow(Model()->AppliedCardsChanged, [this] { UpdateCardsAndOffer(); });
        Follow(AdvertisementsManager::Instance().IsReadyChanged, [this] { UpdateCardsAndOffer(); });
        Follow(Model()->CanApplyCardCanExecuteChanged, [this] { UpdateOffer(); });
        // A new count moves the split between the groups, so the views are dealt out again before
        // the answers and the offer are renewed.
        Follow(Model()->FreeCardCountChanged, [this] {
            SetCardViews();
            SetCanApplyAndClose();
            UpdateOffer();
        });
        Listen(Dialog().AdvertisementButton().ButtonClicked, [this] { OnWatchAdButtonClicked(); });
    }

    void SetViewFields() override
    {
        Dialog().SetHoldsCards(std::ranges::any_of(Model()->Cards(), IsCard));
        AbstractSuitcaseDialogPresenter::SetViewFields();
        UpdateOffer();
    }

    void SetCardViews() override
    {
        UpdateCardViewsState();
        const auto views = _cardViews.ViewList();
        // With five views and two free cards, the first two go to the free group and three to the
        // award group. The clamp keeps the split inside the list: a count of seven would make all
        // five free and leave the award group empty.
        const auto split = views.begin() + std::clamp<std::ptrdiff_t>(Model()->FreeCardCount(), 0, std::ssize(views));
        Dialog().SetCardViews({views.begin(), split});
        Dialog().SetAwardCardViews({split, views.end()});
    }

    bool IsFree(const CardView& view) const
    {
        const auto views = _cardViews.ViewList();
        // A card is free by its place in the list, so this must go by the same order in which
        // SetCardViews splits it.
        return std::ranges::find(views, view) - views.begin() < Model()->FreeCardCount();
    }

    void UpdateCardsAndOffer()
    {
        UpdateCardViewsState();
        UpdateOffer();
    }

    void UpdateCardViewsState()
    {
        for (const CardView& view : _cardViews.ViewList())
        {
            // Face down, the count only tells whether the card can be had.
            const Ref<ICard> card = CardOf(view);
            const bool canBeHad = IsFree(view) || GetCanShowAdvertisementCommandData()->IsOk();
            view->SetCardCount(IsApplied(card) ? GetRealCardCount(GetCardViewModel(card)) : canBeHad ? 1 : 0);
            view->SetViewState(IsApplied(card) ? CardViewState::ForwardSide : CardViewState::BackwardSide);
        }
    }

    void UpdateOffer()
    {
        using enum DescriptionLabelState;
        const bool canWatch = GetCanShowAdvertisementCommandData()->IsOk();
        // The video comes first: while one can be shown, the text speaks of the awards even if the
        // dialog could be closed.
        Dialog().SetDescriptionLabelState(canWatch ? GetAwards : GetCanClose()->IsOk() ? Close : TakeYourCards);

        IButton& button = Dialog().AdvertisementButton();
        button.SetIsPrepare(canWatch);
        button.SetIsValid(canWatch);
        // Once the free count has reached the card count there is nothing left to win, and the
        // button goes.
        button.SetActive(Model()->FreeCardCount() < Model()->CardCount());
    }

    void OnCardViewSelected(const CardView& view) override
    {
        // A tap on a card of the award group does the same as the video button.
        if (IsFree(view))
            AbstractSuitcaseDialogPresenter::OnCardViewSelected(view);
        else
            OnWatchAdButtonClicked();
    }

    void OnWatchAdButtonClicked()
    {
        const Ref<ICommandData> canWatch = GetCanShowAdvertisementCommandData();
        if (canWatch->IsOk())
            AdvertisementsManager::Instance().ShowRewardedVideo(
                [suitcase = Model()] { suitcase->SetFreeCardCount(suitcase->CardCount()); });
        else
            Post<WarningMessageEvent>(SuitcaseKeyBuilder::BuildStoreSuitcaseGetRewardWatchAdButtonKey(canWatch));
    }
};

// For a count of zero or more and a divisor above zero: 7 by 4 gives (7 + 3) / 4 = 2.
int DivideRoundingUp(int count, int divisor)
{
    return (count + divisor - 1) / divisor;
}

// A slot's parent tells which group it belongs to; a change of group and the size of a slot are
// both found by it.
Transform& ContainerOf(const Handle<SuitcaseCardWidget>& slot)
{
    return *slot->GetTransform().Parent();
}
}

AUTORYN_DESCRIBE(StoreSuitcaseDialogView, AbstractSuitcaseDialogView)
{
    using Self = StoreSuitcaseDialogView;
    type.Field("AwardCardsRoot", &Self::_awardCardsRoot).Field("AwardCardWidgetPrefab", &Self::_awardCardWidgetPrefab);
    type.Field("MovedCardsRoot", &Self::_movedCardsRoot).Field("MovedCardWidgetPrefab", &Self::_movedCardWidgetPrefab);
    type.Field("CardsFlowLayoutGroup", &Self::_cardsFlowLayoutGroup).Field("MaxColumnCount", &Self::_maxColumnCount);
    type.Field("AdvertisementButton", &Self::_advertisementButton);
    type.Method("DoGetAwardCardsComplete", &Self::DoGetAwardCardsComplete);
}

IButton& StoreSuitcaseDialogView::AdvertisementButton() const
{
    return *_advertisementButton;
}

void StoreSuitcaseDialogView::SetSuitcaseType(AwardType awardType, SuitcaseType suitcaseType)
{
    AbstractSuitcaseDialogView::SetSuitcaseType(awardType, suitcaseType);
    _awardType = awardType;
    _suitcaseType = suitcaseType;
    SetDescription();
}

void StoreSuitcaseDialogView::SetHoldsCards(bool holdsCards)
{
    // The exchange stores the new value and returns the old one, so the text is rebuilt only on a
    // change. Whichever of this and SetSuitcaseType is called last, the text ends up with both
    // values.
    if (std::exchange(_holdsCards, holdsCards) != holdsCards)
        SetDescription();
}

void StoreSuitcaseDialogView::SetDescription()
{
    using namespace SuitcaseKeyBuilder;
    // Three texts in one string, split by page marks. SetDescriptionLabelState picks a page by the
    // number of its state, so the order here must match those numbers.
    _descriptionLabel->SetSourceString(Format("{0}<page>{1}<page>{2}",
                                              BuildStoreSuitcaseGetAwardDescriptionKey(_awardType, _suitcaseType),
                                              BuildSuitcaseDescriptionKey(_awardType, _suitcaseType),
                                              BuildStoreSuitcaseCloseDescriptionKey(_awardType, _suitcaseType, _holdsCards)));
}

void StoreSuitcaseDialogView::SetAwardCardViews(const CardViews& views)
{
    // From now on the award group counts as known, even if it is empty, and UpdateCardWidgets no
    // longer returns early.
    _awardCardViews = views;
    AbstractSuitcaseDialogView::DressCardBacks(views);
    _advertisementButton->SetAwardCardCount(static_cast<int>(views.size()));
    UpdateCardWidgets();
}

void StoreSuitcaseDialogView::DressCardBacks() const
{
    AbstractSuitcaseDialogView::DressCardBacks();
    if (_awardCardViews)
        AbstractSuitcaseDialogView::DressCardBacks(*_awardCardViews);
}

void StoreSuitcaseDialogView::SetDescriptionLabelState(DescriptionLabelState state)
{
    if (const Handle<PageLocalizedText> pages = As<PageLocalizedText>(_descriptionLabel))
        pages->ChangePage(static_cast<int>(state));
}

int StoreSuitcaseDialogView::GetColumnCount(int cardCount) const
{
    // With at most four columns, six cards take two rows of three. Twelve would need three rows
    // but are held to two, so they get six columns, more than the maximum. No cards still give one
    // row, which keeps the second division from dividing by zero.
    const int rows = std::clamp(DivideRoundingUp(cardCount, _maxColumnCount), 1, MaxRowCount);
    return DivideRoundingUp(cardCount, rows);
}

Ref<IPresenter> StoreSuitcaseDialogView::CreatePresenter()
{
    return MakeRef<StoreSuitcaseDialogPresenter>(*this);
}

void StoreSuitcaseDialogView::UpdateCardWidgets()
{
    // Until both groups have been handed over, a card's place cannot be told, so a call with the
    // free cards alone changes nothing.
    if (!_awardCardViews)
        return;

    CardViews cards;
    const auto assignSlots = [&](const CardViews& views, Transform& root, const Slot& prefab) {
        for (int i = 0; i < std::ssize(views); ++i)
        {
            // Only the goal is set here. Current keeps the slot that the card has had until now,
            // and the comparison below needs it.
            _placements[views[i]].Desired = GetOrCreateCardWidget(root, prefab, i);
            cards.push_back(views[i]);
        }
    };
    assignSlots(_cardViews, *_cardsRoot, _cardWidgetPrefab);
    assignSlots(*_awardCardViews, *_awardCardsRoot, _awardCardWidgetPrefab);

    CardViews moved;
    for (const CardView& view : cards)
    {
        const Placement& placement = _placements[view];
        // A new card has no current slot and is simply placed. So is one that gets another slot in
        // the same group; only a change of parent calls for a flight.
        if (placement.Current && &ContainerOf(placement.Current) != &ContainerOf(placement.Desired))
            moved.push_back(view);
        else
            Settle(view);
    }
    // Must come before the layouts are rebuilt: it switches on the slots at both ends of each
    // flight, so that both are there to be measured.
    UpdateSlots();

    const int count = static_cast<int>(_placements.size());
    _cardsFlowLayoutGroup->SetMaxColumnCount(GetColumnCount(count));
    _cardsFlowLayoutGroup->GetTransform().SetLocalScale(Vector3(count < _maxColumnCount ? 1.0f : CrowdedScale));

    // The flights are measured with both slots open; then the one that is entered closes, to open as the card comes.
    for (const CardView& view : moved)
        for (const Slot& slot : {_placements[view].Current, _placements[view].Desired})
            slot->SetSize(GetDefaultSize(slot));
    RebuildLayouts();
    if (moved.empty())
        return;

    // Each flight is prepared before the loop below closes a slot, as the end points are read from
    // open ones.
    for (int i = 0; i < std::ssize(moved); ++i)
        PrepareFlight(moved[i], GetOrCreateCardWidget(*_movedCardsRoot, _movedCardWidgetPrefab, i));
    for (const CardView& view : moved)
        _placements[view].Desired->SetSize({});
    if (IsInState("GetAwardCards"))
        _movedCardsRoot->GetComponent<RootTween>()->ForceUpdateTween();
    RebuildLayouts();

    // Another update within the wait starts it anew, so updates in quick succession set the
    // trigger only once.
    _flightTrigger.Stop();
    _flightTrigger = StartRoutine(TriggerFlights());
}

StoreSuitcaseDialogView::Slot StoreSuitcaseDialogView::GetOrCreateCardWidget(Transform& root, const Slot& prefab, int index)
{
    // Slots are added up to the index asked for and then reused; UpdateSlots switches off those
    // that no card needs.
    while (root.ChildCount() <= index)
        Instantiate(prefab, {.Parent = root})
            ->GetObject()
            .SetName(prefab->GetObject().Name() + std::to_string(root.ChildCount()));
    return root.Child(index).GetComponent<SuitcaseCardWidget>();
}

Vector2 StoreSuitcaseDialogView::GetDefaultSize(const Slot& slot) const
{
    return (_awardCardsRoot == &ContainerOf(slot) ? _awardCardWidgetPrefab : _cardWidgetPrefab)->GetRect().SizeDelta();
}

// Ends a card's move. With Current equal to Desired the slot it left is no longer held by this
// card, and the size is set again because a flight starts with its goal closed.
void StoreSuitcaseDialogView::Settle(const CardView& view)
{
    Placement& placement = _placements[view];
    placement.Current = placement.Desired;
    placement.Current->SetSize(GetDefaultSize(placement.Current));
    PutIntoSlot(view, *placement.Current);
}

void StoreSuitcaseDialogView::UpdateSlots()
{
    Handle<TapTooltipSuitcaseCardWidget> last;
    for (const Handle<Transform>& root : {_cardsRoot, _awardCardsRoot})
    {
        for (const Transform* child : root->Children())
        {
            const Slot slot = child->GetComponent<SuitcaseCardWidget>();
            // A slot is in use if a card lies in it or is on its way to it, so both ends of a
            // flight stay active until Settle.
            const auto uses = [&](const auto& entry) { return entry.second.Current == slot || entry.second.Desired == slot; };
            child->GetObject().SetActive(std::ranges::any_of(_placements, uses));
            if (const auto hinted = As<TapTooltipSuitcaseCardWidget>(slot))
            {
                hinted->SetTooltipActive(false);
                last = hinted;
            }
        }
    }

    // The hint to tap stays until the first pick.
    const CardAnswers& answers = _canApplyCardsCommandData;
    // Without answers it is not known whether a card was picked, so the hint stays off.
    if (last && !answers.empty() && std::ranges::none_of(answers, [](const auto& entry) { return IsApplied(entry.second); }))
        last->SetTooltipActive(true);
}

void StoreSuitcaseDialogView::RebuildLayouts()
{
    Layout::RebuildNow(RectTransform::Of(*_cardsRoot));
    Layout::RebuildNow(RectTransform::Of(*_awardCardsRoot));
}

void StoreSuitcaseDialogView::PrepareFlight(const CardView& view, const Slot& flier)
{
    // A copy, because the callbacks run later and Settle changes the entry: they still need the
    // slot that the card left.
    const Placement way = _placements[view];
    // The tween places the flier's origin, but the slots are matched by their centres. If the
    // origin lies 20 units left of the flier's centre, the offset is -20 and the centres meet.
    const Vector3 offset = flier->GetTransform().Position() - UiTools::GetCenterWorldPosition(flier->GetRect());
    const Vector3 scale = _movedCardsRoot->WorldScale();

    ScaleYoyoMoveTween& tween = *flier->GetComponent<ScaleYoyoMoveTween>();
    tween.SetStartPosition(UiTools::GetCenterWorldPosition(way.Current->GetRect()) + offset);
    tween.SetEndPosition(UiTools::GetCenterWorldPosition(way.Desired->GetRect()) + offset);
    // Scales are given relative to the root of the fliers: a container at 0.8 under a root at 0.5
    // gives 1.6, which looks like 0.8 on screen.
    tween.SetStartScale(ContainerOf(way.Current).WorldScale() / scale);
    tween.SetEndScale(ContainerOf(way.Desired).WorldScale() / scale);
    // The card moves to its flier only when the flight starts; until then it lies in its old slot.
    tween.SetOnStart([this, view, way, flier] {
        flier->SetCardView(view);
        UpdateFlight(way, flier, 0.0f);
    });
    tween.SetOnUpdate([this, way, flier](float time) { UpdateFlight(way, flier, time); });
    tween.SetOnComplete([this, view, way, flier] {
        // A flight also ends when the dialog goes, and then there is nowhere to land.
        if (!IsActive() || !view)
            return;
        // Sets the end state exactly, whatever time the last update had, before the card is put
        // into its slot and the empty one is switched off.
        UpdateFlight(way, flier, 1.0f);
        Settle(view);
        UpdateSlots();
    });
}

void StoreSuitcaseDialogView::UpdateFlight(const Placement& way, const Slot& flier, float time)
{
    // A time beyond the end, such as 1.1, would give the old slot a negative size. At 0.25 the old
    // slot has three quarters of its size and the new one a quarter, so the neighbours move
    // smoothly.
    time = Clamp01(time);
    way.Current->SetSize(GetDefaultSize(way.Current) * (1.0f - time));
    way.Desired->SetSize(GetDefaultSize(way.Desired) * time);
    flier->GetTransform().SetRotation(
        Lerp(way.Current->GetTransform().Rotation(), way.Desired->GetTransform().Rotation(), TurnSpeed * time));
}

Routine StoreSuitcaseDialogView::TriggerFlights()
{
    co_await Wait::Frames(FlightDelayFrames);
    // Checked after the wait and not before it, as the animator may have entered the state in
    // those frames.
    if (!IsInState("GetAwardCards"))
        Saver().SetTrigger("GetAwardCards");
}

void StoreSuitcaseDialogView::DoGetAwardCardsComplete()
{
    // Starts any flight that the animation has missed, and completes them all.
    RootTween& flights = *_movedCardsRoot->GetComponent<RootTween>();
    // A flight that is completed here runs its own completion callback, so its card is settled and
    // no slot stays half open.
    flights.SetEnabled(true);
    flights.SetEnabled(false);
}
}
