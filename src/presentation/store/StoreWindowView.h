#pragma once

#include "control/WindowType.h"
#include "platform/scene/Routine.h"
#include "presentation/runtime/LayerNames.h"
#include <deque>

namespace Autoryn::Ui
{
class CardsStoreGroupWidget;
class ScrollSnap;
class StoreGroupWidget;
}

namespace Autoryn::Presentation
{
class AbstractGamePurchaseStoreView;

/// The store's offers in four groups, on one page that scrolls.
class StoreWindowView final : public AbstractWindowView
{
public:
    AUTORYN_REFLECTED(StoreWindowView);

    using Offers = std::vector<Handle<AbstractGamePurchaseStoreView>>;

    void SetCardPurchaseViews(const Offers& views);
    void SetSuitcasePurchaseViews(const Offers& views);
    void SetMoneyPurchaseViews(const Offers& views);
    void SetItemsIAPGamePurchaseViews(const Offers& views);
    void SetGenerationCardPurchasesTimeRemain(float seconds);
    void SetCardPurchasesIsShowed(bool showed);
    /// Says that the car the player chose takes no cards now, so the cards of the day are for other cars; empty says nothing.
    void SetChosenCarTakesNoCards(const std::string& carId, bool waitsForCoins);
    /// Glides to a group, after any earlier request. `immediate` is for a store that has just opened: it starts from the top.
    void SetViewState(StoreViewState state, bool immediate);

    Event<> CardPurchasesShowed;

private:
    struct FocusRequest
    {
        StoreViewState State;
        bool Immediate;
    };

    Ref<IPresenter> CreatePresenter() override;
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    void StartFocusing();
    Routine FocusStoreGroups();
    void ScrollToStart(StoreViewState state);
    Transform& GetTargetByState(StoreViewState state) const;

    Handle<ScrollSnap> _storeScrollSnap;
    Handle<CardsStoreGroupWidget> _cardsStoreGroupWidget;
    Handle<StoreGroupWidget> _suitcasesStoreGroupWidget;
    Handle<StoreGroupWidget> _moneyStoreGroupWidget;
    Handle<StoreGroupWidget> _itemsIAPStoreGroupWidget;
    std::deque<FocusRequest> _focusRequests;
    RoutineHandle _focusing;
    Connection _cardsShowed;
};
}
