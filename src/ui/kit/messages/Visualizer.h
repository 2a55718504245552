#pragma once

#include "platform/base/Enum.h"
#include "ui/kit/base/BaseWidget.h"

namespace Autoryn::Ui
{
/// A visualizer is active in Show and Wait, and visible in Hide too.
AUTORYN_ENUM(VisualizerState, Idle, Show, Wait, Hide);

/// A passing notice. Someone sets it to Show, and it finds its own way back to Idle.
class IVisualizer : public virtual Object
{
public:
    virtual VisualizerState GetState() const = 0;
    virtual void SetState(VisualizerState state) = 0;
    virtual bool IsPlaying() const = 0;
    virtual void Pause() = 0;
    virtual void Play() = 0;
    virtual void DestroyVisualizer() = 0;

    Event<> StateChanged;
    Event<> VisualizerDestroyed; // May come twice
};

class AbstractVisualizerWidget : public BaseWidget, public IVisualizer
{
public:
    VisualizerState GetState() const override { return _state; }
    void SetState(VisualizerState state) override;
    void DestroyVisualizer() override;

protected:
    virtual void DoStateChanged() { StateChanged.Raise(); }
    void OnDestroyed() override;

private:
    VisualizerState _state = VisualizerState::Idle;
};

/// Follows its animator, whose first layer is "Base Layer" with the states Idle, Show, Wait and Hide. Each of them must send
/// "OnAnimatorStateEnter", and Show must lead back to Idle by itself, or the queue that shows it stalls.
class AnimatorVisualizerWidget : public AbstractVisualizerWidget
{
public:
    AUTORYN_REFLECTED(AnimatorVisualizerWidget);

    bool IsPlaying() const override;
    void Pause() override;
    void Play() override;
    /// Seconds.
    float StateRemainTime() const;

protected:
    void DoStateChanged() override;

private:
    void OnAnimatorStateEnter();
};
}
