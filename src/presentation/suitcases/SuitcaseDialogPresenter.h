/*
 * Connects a suitcase with its dialog: the cache makes views for the model's cards, a selected
 * view leads back to its card, and the answers worked out from the model return to the view.
 * Derived presenters may change how the cards are handed over and what a tap does.
 */
#pragma once

#include "economy/garage/cards/ICard.h"
#include "economy/player/awards/Suitcase.h"
#include "presentation/cards/CardButtonView.h"
#include "presentation/runtime/ViewCache.h"
#include "presentation/suitcases/SuitcaseDialogView.h"

namespace Autoryn::Presentation
{
/// Lets the player pick the cards of a suitcase. A pick beyond the free ones is earned with an advert, never bought.
class AbstractSuitcaseDialogPresenter : public AbstractPresenter<Suitcase, AbstractSuitcaseDialogView>
{
public:
    using AbstractPresenter::AbstractPresenter;

protected:
    using CardView = AbstractSuitcaseDialogView::CardView;

    void SubscribeEvents() override;
    void UnsubscribeEvents() override { _cardConnections.Clear(); }
    void UpdateViewCache() override;
    void SetViewFields() override;

    virtual void SetCardViews() { View().SetCardViews(_cardViews.ViewList()); }
    virtual void OnCardViewSelected(const CardView& view);
    void OnCloseButtonClicked();

    void SetCanApplyAndClose();
    Ref<ICard> CardOf(const CardView& view) const;
    bool IsApplied(const Ref<ICard>& card) const;
    Ref<ICommandData> GetCanClose() const;
    Ref<ICommandData> GetCanShowAdvertisementCommandData() const;

    // Reads the cards from the model through a function, not from a copy taken at construction.
    ViewCacheList<AbstractCardButtonView> _cardViews{this, [this] { return Model()->Cards(); }, {}, {}, CreateCardView};

private:
    static CardView CreateCardView(const Ref<IEntity>& card);

    void FollowCardViews();
    Ref<ICommandData> GetCanApplyCardCommandData(const Ref<ICard>& card) const;
    AbstractSuitcaseDialogView::CardAnswers GetCanApplyCardsCommandData() const;
    void OnPickEarned();
    void CloseButtonClicked();

    // Kept apart from the other subscriptions, so that FollowCardViews can renew these alone when
    // the views change.
    Connections _cardConnections;
};
}
