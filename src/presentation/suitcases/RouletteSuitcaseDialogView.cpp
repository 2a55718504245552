/*
 * Runs the suitcase dialog as a wheel of fortune. The spin button sets the strip moving; when it
 * stops, the card nearest the middle is selected and glided under the pointer, and the answers
 * that arrive through SetCanApplyCards decide which card is shown as won. The strip moves its
 * slots from end to end as it runs, so the list of card views is rotated along with them. When the
 * animation reports that the prize was shown, the presenter acts as if the close button had been
 * pressed.
 */
#include "presentation/suitcases/RouletteSuitcaseDialogView.h"

#include "economy/city/GameSounds.h"
#include "platform/base/Describe.h"
#include "platform/base/Math.h"
#include "platform/base/Timers.h"
#include "presentation/suitcases/SuitcaseDialogPresenter.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/ScrollHelpers.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/kit/widgets/CardWidgets.h"
#include "ui/kit/widgets/RouletteScrollWidget.h"

namespace Autoryn::Presentation
{
namespace
{
constexpr double CentringSeconds = 0.35;

class RouletteSuitcaseDialogPresenter final : public AbstractSuitcaseDialogPresenter
{
    using AbstractSuitcaseDialogPresenter::AbstractSuitcaseDialogPresenter;

    void SubscribeEvents() override
    {
        AbstractSuitcaseDialogPresenter::SubscribeEvents();
        // The cast holds because this presenter is made only in CreatePresenter, for a view of
        // this very class.
        Listen(dynamic_cast<RouletteSuitcaseDialogView&>(View()).WaitHideCompleted, [this] { OnCloseButtonClicked(); });
    }
};
}

AUTORYN_DESCRIBE(RouletteSuitcaseDialogView, AbstractSuitcaseDialogView)
{
    using Self = RouletteSuitcaseDialogView;
    type.Field("RouletteScrollWidget", &Self::_rouletteScrollWidget).Field("InfinityScroll", &Self::_infinityScroll);
    type.Field("SpinButton", &Self::_spinButton).Method("DoWaitHideComplete", &Self::DoWaitHideComplete);
}

void RouletteSuitcaseDialogView::SetCanApplyCards(const CardAnswers& answers)
{
    AbstractSuitcaseDialogView::SetCanApplyCards(answers);
    if (!IsInSelectOrWaitHide())
        return;

    for (const auto& [view, answer] : answers)
    {
        if (IsApplied(answer))
            view->SetTrigger(CardViewTrigger::WheelFortuneSelected);
        else
            view->SetViewState(CardViewState::ForwardSide);
    }
}

Ref<IPresenter> RouletteSuitcaseDialogView::CreatePresenter()
{
    return MakeRef<RouletteSuitcaseDialogPresenter>(*this);
}

void RouletteSuitcaseDialogView::OnEnabled()
{
    AbstractSuitcaseDialogView::OnEnabled();
    RouletteScrollWidget& strip = *_rouletteScrollWidget;
    _whileEnabled += _spinButton->ButtonClicked.Connect([&strip] {
        // A press while the strip is in another state, such as a spin under way, does nothing.
        if (strip.GetState() == RouletteScrollWidgetState::Preview)
            strip.StartRandomMovement();
    });
    _whileEnabled += strip.MovementStarted.Connect([this] {
        _spinButton->SetIsValid(false);
        GameSounds::Play("StartRoulette");
    });
    _whileEnabled += strip.MovementFinished.Connect(this, &RouletteSuitcaseDialogView::OnMovementFinished);
    _whileEnabled += strip.ValueChanged.Connect(this, &RouletteSuitcaseDialogView::UpdateCardVisibility);

    // The list follows the slots, so that each card stays in its own.
    _whileEnabled += _infinityScroll->MovedChildFromFirstToLast.Connect([this] {
        // With cards A B C D the list becomes B C D A; the handler below does the reverse and
        // gives D A B C. An empty list has no element to step over, hence the test.
        if (!_cardViews.empty())
            std::ranges::rotate(_cardViews, _cardViews.begin() + 1);
    });
    _whileEnabled += _infinityScroll->MovedChildFromLastToFirst.Connect([this] {
        if (!_cardViews.empty())
            std::ranges::rotate(_cardViews, _cardViews.end() - 1);
    });
}

void RouletteSuitcaseDialogView::UpdateCardWidgets()
{
    AbstractSuitcaseDialogView::UpdateCardWidgets();
    UpdateCardVisibility();
}

void RouletteSuitcaseDialogView::UpdateCardVisibility()
{
    // Runs after a refill, on ValueChanged and on each frame of the centring glide, as each of
    // these can change what lies inside the viewport.
    UiTools::ForEachComponentInChildren<RouletteCardWidget>(
        *_cardsRoot, [this](RouletteCardWidget& slot) { slot.SetViewportRectTransform(&_rouletteScrollWidget->Viewport()); });
}

void RouletteSuitcaseDialogView::OnMovementFinished()
{
    // Taking the minimum of an empty list is undefined, so this must come before the search.
    if (_cardViews.empty())
        return;

    // Squared distances order the cards just as real ones would and need no root. Of two cards
    // equally far away, the earlier in the list wins.
    const Vector3 middle = _rouletteScrollWidget->GetTransform().Position();
    const auto distance = [&](const CardView& view) { return SqrMagnitude(view->GetTransform().Position() - middle); };
    const CardView won = std::ranges::min(_cardViews, {}, distance);
    // This only starts the glide; the card is selected at once and does not wait for it to end.
    CentreUnderPointer(won);
    won->Select();

    // While a free pick is left the dialog cannot be closed, so the strip must spin again.
    if (!CloseButton().IsValid())
    {
        _rouletteScrollWidget->SetState(RouletteScrollWidgetState::Preview);
        _spinButton->SetIsValid(true);
    }
}

void RouletteSuitcaseDialogView::CentreUnderPointer(const CardView& view)
{
    const Transform& strip = _rouletteScrollWidget->GetTransform();
    RectTransform& content = *_rouletteScrollWidget->Content();
    // Brings the world offset into the strip's own units, so that a scaled canvas does not make
    // the glide too long or too short.
    const Vector3 off = strip.InverseTransformVector(view->GetTransform().Position() - strip.Position());
    const Vector2 from = content.AnchoredPosition();
    // The content moves against the offset: a card 40 units right of the pointer takes it from x =
    // 100 to x = 60.
    const Vector2 to = from - Vector2(off.x, 0.0f);
    const double start = Timers::Now();
    _centring = Timers::EveryFrame([this, &content, from, to, start] {
        const auto t = static_cast<float>((Timers::Now() - start) / CentringSeconds);
        // Fast at first and slow at the end: half of the time covers 1 - 0.5 * 0.5 = 0.75 of the
        // way.
        const float eased = 1.0f - (1.0f - Clamp01(t)) * (1.0f - Clamp01(t));
        content.SetAnchoredPosition(Vector2(Lerp(from.x, to.x, eased), from.y));
        UpdateCardVisibility();
        // Tested after the move, so the frame that passes the full time still puts the card
        // exactly at its goal.
        if (t >= 1.0f)
            _centring.Disconnect();
    });
}

void RouletteSuitcaseDialogView::DoOpenSuitcaseStart()
{
    AbstractSuitcaseDialogView::DoOpenSuitcaseStart();
    for (const CardView& view : _cardViews)
        view->SetViewState(CardViewState::ForwardSide);
}
}
