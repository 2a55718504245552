/*
 * Fills the store page with four groups of offers and glides the page to the group that is asked
 * for. The presenter keeps cached views of the store's offers and the player's awards, hands the
 * offers to the window's setters, and renews the cards, the countdown and the note on the chosen
 * car when their events arrive. The window passes these on to its group widgets. Focus requests
 * wait in a queue that one routine empties in order; disabling the window stops the routine and
 * drops the queue.
 */
#include "presentation/store/StoreWindowView.h"

#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/generation/CardSources.h"
#include "economy/player/Player.h"
#include "economy/player/awards/IAward.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/player/store/MoneyPurchase.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "economy/settings/texts/KeyStates.h"
#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/canvas/controls/ScrollArea.h"
#include "platform/canvas/layout/Layout.h"
#include "presentation/awards/AwardVisualizerViews.h"
#include "presentation/runtime/ViewCache.h"
#include "presentation/store/StoreOfferViews.h"
#include "ui/kit/controls/ScrollSnap.h"
#include "ui/kit/widgets/GroupWidgets.h"

namespace Autoryn::Presentation
{
namespace
{
constexpr std::size_t WeekdayCardOfferCount = 5;
constexpr float CardsRunUp = 225.0f; // How far before its start the page begins, so that the cards glide in too
constexpr float FocusDelay = 0.1f;   // Real seconds

// Turns handles to one kind of offer view into handles to their base class, the type that the
// window's setters take.
template <class TView>
StoreWindowView::Offers OffersOf(const ViewCacheList<TView>& cache)
{
    const auto views = cache.ViewList();
    return {views.begin(), views.end()};
}

class StoreWindowPresenter final : public AbstractPresenter<Player, StoreWindowView>
{
    using AbstractPresenter::AbstractPresenter;

    GameStore& Store() const { return *Model()->GetGameStore(); }

    std::vector<Ref<IAward>> GetAwards() const
    {
        std::vector<Ref<IAward>> awards;
        for (const Ref<IAward>& award : Model()->Awards())
            if (award->GetAwardType() == AwardType::Purchase || award->GetAwardType() == AwardType::PurchaseOdd)
                awards.push_back(award);
        return awards;
    }

    void SubscribeEvents() override
    {
        Follow(Store().GenerationCardPurchasesTimeRemainChange, [this] { SetTimeRemain(); });
        Listen(Store().CardPurchasesChanged, [this] {
            // The cache must be renewed first, since the next line reads the new views out of it.
            _cardPurchaseViews.UpdateViewCache();
            View().SetCardPurchaseViews(OffersOf(_cardPurchaseViews));
            // The group tells only once that it is on screen; ask it again so that new offers the player sees count as seen.
            View().SetCardPurchasesIsShowed(false);
            SetChosenCarNote();
        });
        Listen(Model()->GetGarage()->SelectedVehicleChanged, [this](const Ref<VehicleSaleInfo>&) { SetChosenCarNote(); });
        Listen(Model()->GetGarage()->VehicleInfoSelectionChanged,
               [this](const Ref<VehicleSaleInfo>&, const Ref<VehicleSaleInfo>&) { SetChosenCarNote(); });
        Listen(Model()->AwardAdded, [this](const Ref<IAward>& award) { _awardViews.AddModel(award); });
        Listen(Model()->AwardRemoved, [this](const Ref<IAward>& award) { _awardViews.RemoveModel(award); });
        // The way back from the screen: the group widget reports that it is visible, the window
        // raises CardPurchasesShowed, and here the store learns that the cards were seen.
        Listen(View().CardPurchasesShowed, [this] { Store().SetIsShowed(true); });
    }

    void SetViewFields() override
    {
        View().SetSuitcasePurchaseViews(OffersOf(_suitcasePurchaseViews));
        View().SetMoneyPurchaseViews(OffersOf(_moneyPurchaseViews));
        View().SetCardPurchaseViews(OffersOf(_cardPurchaseViews));
        View().SetItemsIAPGamePurchaseViews(OffersOf(_itemsIAPGamePurchaseViews));
        _awardViews.SetViews();
        SetTimeRemain();
        SetChosenCarNote();
    }

    void SetTimeRemain() { View().SetGenerationCardPurchasesTimeRemain(Store().GenerationCardPurchasesTimeRemain()); }

    /// The deals skip a car whose tracks all hold their next level's cards; a player who sees none for it is told why.
    void SetChosenCarNote()
    {
        const Ref<VehicleSaleInfo> chosen = Model()->GetGarage()->ChosenVehicleInfo();
        // An offer is for the chosen car in two cases: its card is the car itself, or it upgrades
        // a category that belongs to the car. A card of another kind, or one without a category,
        // matches no car.
        const auto isForChosen = [&](const Ref<CardPurchase>& offer) {
            if (const auto card = As<VehicleCard>(offer->Card()))
                return card->Vehicle() == chosen;
            const auto part = As<VehicleUpgradeCard>(offer->Card());
            return part && part->UpgradeCategory() && part->UpgradeCategory()->Vehicle() == chosen;
        };
        // The null test must come first, as the later ones dereference the car. The note is
        // cleared for a car that is not owned, that still lacks cards, or that one of today's
        // offers is for.
        if (!chosen || !chosen->IsPurchased() || CardSources::LacksAny(*chosen) ||
            std::ranges::any_of(Store().CardPurchases(), isForChosen))
            return View().SetChosenCarTakesNoCards({}, false);
        // One track below its maximum level, the car's own or a component's, is enough for the
        // text about coins. Only when the car and its components are all at the maximum is it
        // called complete.
        const bool waitsForCoins = !chosen->Upgradable().IsMaxLevel() ||
                                   std::ranges::any_of(chosen->Components(), [](const Ref<VehicleComponent>& part) {
                                       return !part->Upgradable().IsMaxLevel();
                                   });
        View().SetChosenCarTakesNoCards(chosen->Id(), waitsForCoins);
    }

    // The caches get functions and not lists, so that an update can ask the store for the offers
    // it has now.
    ViewCacheList<SuitcasePurchaseStoreView> _suitcasePurchaseViews{this, [this] { return Store().SuitcasePurchases(); }};
    ViewCacheList<MoneyPurchaseStoreView> _moneyPurchaseViews{this, [this] { return Store().MoneyPurchases(); }};
    ViewCacheList<CardPurchaseStoreView> _cardPurchaseViews{this, [this] { return Store().CardPurchases(); }};
    ViewCacheList<ItemsIAPPurchaseStoreView> _itemsIAPGamePurchaseViews{this, [this] { return Store().IAPPurchases(); }};
    ViewCacheList<AbstractAwardVisualizerView> _awardViews{
        this, [this] { return GetAwards(); }, QueueAwardViews, {}, GetOrCreateAwardVisualizerView};
};
}

AUTORYN_DESCRIBE(StoreWindowView, AbstractWindowView)
{
    using Self = StoreWindowView;
    type.Field("StoreScrollSnap", &Self::_storeScrollSnap);
    type.Field("CardsStoreGroupWidget", &Self::_cardsStoreGroupWidget)
        .Field("SuitcasesStoreGroupWidget", &Self::_suitcasesStoreGroupWidget);
    type.Field("MoneyStoreGroupWidget", &Self::_moneyStoreGroupWidget)
        .Field("ItemsIAPStoreGroupWidget", &Self::_itemsIAPStoreGroupWidget);
}

void StoreWindowView::SetCardPurchaseViews(const Offers& views)
{
    using enum CardsStoreGroupWidgetState;
    _cardsStoreGroupWidget->SetViews(views);
    // Five offers leave the group in its plain state; a sixth switches it to WeekendOffer.
    _cardsStoreGroupWidget->SetWidgetState(views.size() > WeekdayCardOfferCount ? WeekendOffer : None);
}

void StoreWindowView::SetSuitcasePurchaseViews(const Offers& views)
{
    _suitcasesStoreGroupWidget->SetViews(views);
}

void StoreWindowView::SetMoneyPurchaseViews(const Offers& views)
{
    _moneyStoreGroupWidget->SetViews(views);
}

void StoreWindowView::SetItemsIAPGamePurchaseViews(const Offers& views)
{
    _itemsIAPStoreGroupWidget->SetViews(views);
}

void StoreWindowView::SetGenerationCardPurchasesTimeRemain(float seconds)
{
    _cardsStoreGroupWidget->SetGenerationCardsTimeRemain(seconds);
}

void StoreWindowView::SetChosenCarTakesNoCards(const std::string& carId, bool waitsForCoins)
{
    // An empty id is tested first, so the flag that comes with it does not matter.
    const char* source = carId.empty()   ? ""
                         : waitsForCoins ? "&shop.cards.chosenWaitsForCoins&"
                                         : "&shop.cards.chosenIsComplete&";
    _cardsStoreGroupWidget->SetNote(source, carId);
}

void StoreWindowView::SetCardPurchasesIsShowed(bool showed)
{
    _cardsStoreGroupWidget->SetIsShowed(showed);
}

void StoreWindowView::SetViewState(StoreViewState state, bool immediate)
{
    // Queued even while the window is disabled; OnEnabled then starts the routine for it.
    _focusRequests.push_back({state, immediate});
    StartFocusing();
}

Ref<IPresenter> StoreWindowView::CreatePresenter()
{
    return MakeRef<StoreWindowPresenter>(*this);
}

void StoreWindowView::OnCreated()
{
    AbstractWindowView::OnCreated();
    // Only a change to true is passed on, so the reset by SetCardPurchasesIsShowed(false) does not
    // itself mark the cards as seen.
    _cardsShowed = _cardsStoreGroupWidget->IsShowedChanged.Connect([this](bool showed) {
        if (showed)
            CardPurchasesShowed.Raise();
    });
}

void StoreWindowView::OnEnabled()
{
    AbstractWindowView::OnEnabled();
    StartFocusing();
}

void StoreWindowView::OnDisabled()
{
    // The waiting requests go together with the routine, or a store opened again would first glide
    // to groups asked for the last time.
    _focusing.Stop();
    _focusRequests.clear();
    AbstractWindowView::OnDisabled();
}

void StoreWindowView::StartFocusing()
{
    // Keeps to one routine at a time. A request that arrives while it runs needs no start of its
    // own, because the loop looks at the queue again after each request.
    if (IsActiveAndEnabled() && !_focusing && !_focusRequests.empty())
        _focusing = StartRoutine(FocusStoreGroups());
}

Routine StoreWindowView::FocusStoreGroups()
{
    while (!_focusRequests.empty())
    {
        // A copy and not a reference: the pop destroys the element, and the request is still
        // needed after the waits.
        const FocusRequest request = _focusRequests.front();
        _focusRequests.pop_front();
        if (request.Immediate)
        {
            // The page jumps to its start, then two frame ends and the delay pass before the
            // glide, so that the player sees it set off from there.
            ScrollToStart(request.State);
            co_await Wait::EndOfFrame();
            co_await Wait::EndOfFrame();
            co_await Wait::RealSeconds(FocusDelay);
        }
        _storeScrollSnap->FocusTarget(&GetTargetByState(request.State), ScrollSnapFocusType::Lerp);
    }
}

void StoreWindowView::ScrollToStart(StoreViewState state)
{
    ScrollArea& area = _storeScrollSnap->ScrollRect();
    // The content's size is read just below, so the layout must be settled first; otherwise the
    // range would miss offers that were just added.
    Layout::RebuildNow(*area.Content());

    // The distance that the content can travel on each axis. The run-up is turned into a share of
    // it: on a horizontal page with 900 units to scroll, 225 / 900 gives 0.25 and the Cards group
    // starts at -0.25. Content that fits its viewport has a range of zero or less and gets no
    // run-up, which also avoids a division by zero.
    const Vector2 range = area.Content()->Size() - area.Viewport().Size();
    const auto runUp = [&](int axis) {
        return state == StoreViewState::Cards && range[axis] > 0.0f ? CardsRunUp / range[axis] : 0.0f;
    };
    if (area.IsHorizontal())
        area.SetNormalizedPosition(0, -runUp(0));
    if (area.IsVertical())
        area.SetNormalizedPosition(1, 1.0f - runUp(1));
}

Transform& StoreWindowView::GetTargetByState(StoreViewState state) const
{
    switch (state)
    {
    case StoreViewState::Cards: return _cardsStoreGroupWidget->GetTransform();
    case StoreViewState::Suitcase: return _suitcasesStoreGroupWidget->GetTransform();
    case StoreViewState::Money: return _moneyStoreGroupWidget->GetTransform();
    case StoreViewState::IAP: return _itemsIAPStoreGroupWidget->GetTransform();
    }
    Fail("The store has no group {}", static_cast<int>(state));
}
}
