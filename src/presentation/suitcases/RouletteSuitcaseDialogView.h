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

    // The animation calls these.
    void DoOpenSuitcaseStart() override;
    void DoWaitHideComplete() { WaitHideCompleted.Raise(); }

    Handle<RouletteScrollWidget> _rouletteScrollWidget;
    Handle<InfinityScroll> _infinityScroll;
    Handle<SimpleButton> _spinButton;
};
}
