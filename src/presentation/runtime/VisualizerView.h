/*
 * Lets a view stand in for its visualizer widget. State and playback calls go straight to the
 * widget, and its state changes come back through DoStateChanged to the presenter, which hands the
 * new state to OnStateChanged.
 */
#pragma once

#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/messages/Visualizer.h"

namespace Autoryn::Presentation
{
/// A view that a message queue can show, through the visualizer widget that its template names.
class AbstractVisualzerView : public AbstractView, public IVisualizer
{
public:
    AUTORYN_REFLECTED(AbstractVisualzerView);

    // Answers Idle while no widget is set; the playback calls below need one.
    VisualizerState GetState() const override { return _visualizer ? _visualizer->GetState() : VisualizerState::Idle; }
    void SetState(VisualizerState state) override { _visualizer->SetState(state); }
    bool IsPlaying() const override { return _visualizer->IsPlaying(); }
    void Pause() override { _visualizer->Pause(); }
    void Play() override { _visualizer->Play(); }
    /// The view's life is its presenter's business, not the queue's.
    void DestroyVisualizer() override {}
    void DestroyView(bool andDisable) override;

protected:
    template <class Widget>
    Widget& Visualizer() const
    {
        // Widget must be a type that the template's visualizer really has, since the cast result
        // is dereferenced at once.
        return *As<Widget>(_visualizer);
    }

    virtual void DoStateChanged() { StateChanged.Raise(); }
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    Handle<AbstractVisualizerWidget> _visualizer;
};

template <class TModel, class TView>
class AbstractVisualizerPresenter : public AbstractPresenter<TModel, TView>
{
public:
    using AbstractPresenter<TModel, TView>::AbstractPresenter;

protected:
    virtual void OnStateChanged(VisualizerState state) = 0;

    void SubscribeEvents() override
    {
        // The event carries no state, so it is read from the view when the event arrives.
        this->Listen(this->View().StateChanged, [this] { OnStateChanged(this->View().GetState()); });
    }
};
}
