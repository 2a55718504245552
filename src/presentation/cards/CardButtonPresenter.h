/*
 * Base for card presenters: it works out whether the bound model is what the job wants and passes
 * the answer to the view.
 */
#pragma once

#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "presentation/cards/CardButtonView.h"
#include "presentation/runtime/AbstractPresenter.h"

namespace Autoryn::Presentation
{
/// Keeps a card's job mark in step with the player's current job.
template <class TModel, class TView>
class AbstractCardButtonPresenter : public AbstractPresenter<TModel, TView>
{
public:
    using AbstractPresenter<TModel, TView>::AbstractPresenter;

protected:
    void SubscribeEvents() override
    {
        // The qualified name makes this a non-virtual call, so a job change refreshes the mark
        // alone and not the fields that derived presenters set.
        this->Follow(CurrentPlayer().JobMoneyCounterChanged, [this] { AbstractCardButtonPresenter::SetViewFields(); });
    }

    void SetViewFields() override { this->View().SetIsJobCard(GetIsJobCard(this->Model())); }
};
}
