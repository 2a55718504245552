/*
 * Keeps a visualizer's state and its animator in step, whichever moves first. SetState plays the
 * animator state of the same name, while an animator that moves on by itself reports through
 * OnAnimatorStateEnter, which calls SetState in turn. Either way, a real change ends in
 * StateChanged.
 */
#include "ui/kit/messages/Visualizer.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "ui/kit/base/AnimatorStateSaver.h"

namespace Autoryn::Ui
{
AUTORYN_REGISTER(AbstractVisualizerWidget, BaseWidget);

AUTORYN_DESCRIBE(AnimatorVisualizerWidget, AbstractVisualizerWidget)
{
    type.Method("OnAnimatorStateEnter", &AnimatorVisualizerWidget::OnAnimatorStateEnter);
}

void AbstractVisualizerWidget::SetState(VisualizerState state)
{
    // The new state is stored before the hook runs, so the animator's report of entering that same
    // state finds no difference and goes no further.
    if (std::exchange(_state, state) != state)
        DoStateChanged();
}

void AbstractVisualizerWidget::DestroyVisualizer()
{
    GetObject().Destroy();
    VisualizerDestroyed.Raise();
}

void AbstractVisualizerWidget::OnDestroyed()
{
    VisualizerDestroyed.Raise();
    BaseWidget::OnDestroyed();
}

bool AnimatorVisualizerWidget::IsPlaying() const
{
    return Saver().GetAnimator().Speed() != 0.0f;
}

void AnimatorVisualizerWidget::Pause()
{
    Saver().GetAnimator().SetSpeed(0.0f);
}

void AnimatorVisualizerWidget::Play()
{
    // Speed becomes 1 whatever it was before Pause.
    Saver().GetAnimator().SetSpeed(1.0f);
}

float AnimatorVisualizerWidget::StateRemainTime() const
{
    const AnimatorStateInfo state = Saver().GetAnimatorStateInfo(0);
    // A 2-second state at 0.25 has 1.5 seconds left.
    return state.Length * (1.0f - state.NormalizedTime);
}

void AnimatorVisualizerWidget::DoStateChanged()
{
    // Comes before the base call, so listeners to StateChanged run after the animator has been
    // told to play.
    Saver().Play(EnumName(GetState()));
    AbstractVisualizerWidget::DoStateChanged();
}

void AnimatorVisualizerWidget::OnAnimatorStateEnter()
{
    const AnimatorStateInfo entered = Saver().GetAnimator().CurrentState();
    for (const VisualizerState state : EnumValues<VisualizerState>())
        if (entered.Is(EnumName(state)))
            return SetState(state);
    Fail("{}: a visualizer's animator has only the states Idle, Show, Wait and Hide", GetObject().Path());
}
}
