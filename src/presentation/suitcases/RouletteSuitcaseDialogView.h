#pragma once

#include "presentation/suitcases/SuitcaseDialogView.h"

namespace Autoryn::Ui
{
class InfinityScroll;
class RouletteScrollWidget;
}

namespace Autoryn::Presentation
{
/// The wheel of fortune: the cards run past on an endless strip, and the one that stops in the middle is picked.
class RouletteSuitcaseDialogView final : public AbstractSuitcaseDialogView
{
public:
    AUTORYN_REFLECTED(RouletteSuitcaseDialogView);

    void SetCanApplyCards(const CardAnswers& answers) override;

    /// The prize has been shown for long enough.
    Event<> WaitHideCompleted;

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnEnabled() override;
    void UpdateCardWidgets() override;
    void UpdateCardVisibility();
    void OnMovementFinished();
    /// Glides the strip until the card is square under the pointer, so that a strip that stopped with the pointer on a card's
    /// edge, or between two, shows at once which one it gave.
    void CentreUnderPointer(const CardView& view);

    // The animation calls these.
    void DoOpenSuitcaseStart() override;
    void DoWaitHideComplete() { WaitHideCompleted.Raise(); }

    Handle<RouletteScrollWidget> _rouletteScrollWidget;
    Handle<InfinityScroll> _infinityScroll;
    Handle<SimpleButton> _spinButton;
    Connection _centring;
};
}
