/*
 * Runs the suitcase game in which cards are shown, turned over and shuffled before the player
 * picks. The two buttons only set animator triggers; the animation then calls the methods that
 * hide what the cards hold, mix them and turn them face down. Once the cards rest,
 * SetCanApplyCards turns up the ones that were picked.
 */
#include "presentation/suitcases/ShuffleSuitcaseDialogView.h"

#include "economy/city/GameSounds.h"
#include "economy/core/entities/EntityContainer.h"
#include "platform/base/Describe.h"
#include "platform/base/Random.h"
#include "presentation/suitcases/SuitcaseDialogPresenter.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/controls/SimpleButton.h"

namespace Autoryn::Presentation
{
using ShuffleSuitcaseDialogDialogPresenter = AbstractSuitcaseDialogPresenter;

AUTORYN_DESCRIBE(ShuffleSuitcaseDialogView, AbstractSuitcaseDialogView)
{
    using Self = ShuffleSuitcaseDialogView;
    type.Field("ShuffleButton", &Self::_shuffleButton).Field("OpenSuitcaseButton", &Self::_openSuitcaseButton);
    type.Method("DoShuffleStart", &Self::DoShuffleStart).Method("DoShuffle", &Self::DoShuffle);
    type.Method("DoShuffleComplete", &Self::DoShuffleComplete);
}

void ShuffleSuitcaseDialogView::SetCardViews(const CardViews& views)
{
    // The animator has its own states for each number of cards, so it must be told the count: five
    // views lead to Select5.
    Saver().SetInteger("CardCount", static_cast<int>(views.size()));
    AbstractSuitcaseDialogView::SetCardViews(views);
}

void ShuffleSuitcaseDialogView::SetCanApplyCards(const CardAnswers& answers)
{
    AbstractSuitcaseDialogView::SetCanApplyCards(answers);
    if (!IsInSelectOrWaitHide())
        return;

    for (const auto& [view, answer] : answers)
    {
        if (IsApplied(answer))
        {
            // DoShuffleStart replaced the count with 1 and removed the job mark, so both are read
            // again from the model before the card is turned up.
            const Ref<IEntity> model = EntityContainer::Instance().GetModelById(view->Id());
            view->SetCardCount(GetRealCardCount(model));
            view->SetIsJobCard(GetIsJobCard(model));
        }
        view->SetViewState(IsApplied(answer) ? CardViewState::ForwardSide : CardViewState::BackwardSide);
    }
}

void ShuffleSuitcaseDialogView::OpenSuitcase()
{
    Saver().SetTrigger("OpenSuitcase");
}

void ShuffleSuitcaseDialogView::ShuffleCards()
{
    Saver().SetTrigger("Shuffle");
}

Ref<IPresenter> ShuffleSuitcaseDialogView::CreatePresenter()
{
    return MakeRef<ShuffleSuitcaseDialogDialogPresenter>(*this);
}

void ShuffleSuitcaseDialogView::OnEnabled()
{
    AbstractSuitcaseDialogView::OnEnabled();
    _whileEnabled += _shuffleButton->ButtonClicked.Connect(this, &ShuffleSuitcaseDialogView::ShuffleCards);
    _whileEnabled += _openSuitcaseButton->ButtonClicked.Connect(this, &ShuffleSuitcaseDialogView::OpenSuitcase);
}

bool ShuffleSuitcaseDialogView::IsInSelectOrWaitHide() const
{
    // The state names end in the number of cards: with three of them, only Select3 and WaitHide3
    // count as resting.
    const std::string count = std::to_string(_cardViews.size());
    return IsInState("Select" + count) || IsInState("WaitHide" + count);
}

void ShuffleSuitcaseDialogView::TurnAll(CardViewState state)
{
    for (const CardView& view : _cardViews)
        view->SetViewState(state);
}

void ShuffleSuitcaseDialogView::DoShuffleStart()
{
    GameSounds::Play("CardShow2");
    // Nothing may give a card away while it is face down.
    for (const CardView& view : _cardViews)
    {
        view->SetCardCount(1);
        view->SetIsJobCard(false);
    }
}

void ShuffleSuitcaseDialogView::DoShuffle()
{
    // Only the order of the list changes here; UpdateCardWidgets then brings the slots into line
    // with it.
    Random::Shared().Shuffle(_cardViews);
    UpdateCardWidgets();
}
}
