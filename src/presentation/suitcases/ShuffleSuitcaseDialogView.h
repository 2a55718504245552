#pragma once

#include "presentation/cards/CardButtonView.h"
#include "presentation/suitcases/SuitcaseDialogView.h"

namespace Autoryn::Presentation
{
/// Shows the cards, turns them over and shuffles them; the player then picks blind. Its animator has a pair of resting states
/// for each number of cards, such as "Select5" and "WaitHide5".
class ShuffleSuitcaseDialogView final : public AbstractSuitcaseDialogView
{
public:
    AUTORYN_REFLECTED(ShuffleSuitcaseDialogView);

    void SetCardViews(const CardViews& views) override;
    void SetCanApplyCards(const CardAnswers& answers) override;
    void OpenSuitcase();
    void ShuffleCards();

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnEnabled() override;
    bool IsInSelectOrWaitHide() const override;
    void TurnAll(CardViewState state);

    // The animation calls these.
    void DoOpenSuitcaseStart() override
    {
        AbstractSuitcaseDialogView::DoOpenSuitcaseStart();
        TurnAll(CardViewState::None);
    }
    void DoShuffleStart();
    void DoShuffle();
    void DoShuffleComplete() { TurnAll(CardViewState::BackwardSide); }

    Handle<SimpleButton> _shuffleButton;
    Handle<SimpleButton> _openSuitcaseButton;
};
}
