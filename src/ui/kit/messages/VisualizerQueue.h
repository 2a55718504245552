#pragma once

#include "ui/kit/messages/Visualizer.h"
#include <deque>

namespace Autoryn::Ui
{
/// A message that waits for its turn.
struct AbstractMsgIncome : virtual Object
{
    AbstractMsgIncome();

    double IncomeTime; // Unscaled seconds
};

/// Hands waiting messages, oldest first, to a fixed set of visualizers. Whoever owns it calls `ShowNextMessage`.
class AbstractVisualizerQueueWidget : public BaseWidget
{
public:
    AUTORYN_REFLECTED(AbstractVisualizerQueueWidget);

    /// Makes the visualizers, once. It runs on creation, or earlier for a queue that is still inactive.
    virtual bool Init();

    bool HasMessage() const { return !_queMsg.empty(); }
    /// Infinite when nothing waits.
    double FirstMessageIncomeTime() const;
    bool HasVisualizer(VisualizerState state) const { return FindSlot(state) != nullptr; }
    /// While this holds, no further message starts.
    virtual bool HasActiveVisualizer() const
    {
        return HasVisualizer(VisualizerState::Show) || HasVisualizer(VisualizerState::Wait);
    }
    bool HasVisibleVisualizer() const;

    virtual bool ShowNextMessage();
    /// Sends every visualizer to Idle and drops what waits.
    virtual void HideAll();

    bool IsPlaying() const { return _isPlaying; }
    void Play();
    void Pause();

protected:
    struct Slot
    {
        Handle<IVisualizer> Visualizer;
        Ref<AbstractMsgIncome> Message; // What it shows, or showed last
    };

    /// By default a copy of the template.
    virtual Handle<IVisualizer> CreateVisualizer();
    /// Puts the slot's message into its visualizer; by default only draws that on top.
    virtual void UpdateVisualizer(const Slot& slot);
    Transform& VisualizerWidgetsRoot() const { return _visualizerWidgetsRoot ? *_visualizerWidgetsRoot : GetTransform(); }

    void OnCreated() override;

    std::vector<Slot> _slots;
    std::deque<Ref<AbstractMsgIncome>> _queMsg;

private:
    const Slot* FindSlot(VisualizerState state) const;

    int _maxShowMessage = 1; // The number of visualizers
    Handle<Transform> _visualizerWidgetsRoot;
    Handle<AbstractVisualizerWidget> _visualizerPrefab;
    bool _isPlaying = true;
};

/// A queue of visualizers that were made elsewhere, such as the views of awards.
class VisualizerQueueWidget final : public AbstractVisualizerQueueWidget
{
public:
    AUTORYN_REFLECTED(VisualizerQueueWidget);

    /// Ignores a visualizer that already waits or shows. One of the drive itself, as points for a turn taken well, is played
    /// under the dialogs, with the rest of the driving screen, where a root for that is set.
    void AddMessage(const Handle<IVisualizer>& visualizer, bool isOfTheDrive = false);
    /// Destroys the visualizer if it is still waiting.
    void RemoveMessage(const Handle<IVisualizer>& visualizer);
    bool ShowNextMessage() override;

private:
    Handle<IVisualizer> CreateVisualizer() override;
    void UpdateVisualizer(const Slot& slot) override;

    std::vector<Ref<IVisualizer>> _containers;
    Handle<Transform> _driveVisualizersRoot;
};

/// A visualizer whose content is a queue of further ones. It stays in Show until they have all been shown.
class VisualizerQueueVisualizerWidget final : public AbstractVisualizerWidget
{
public:
    AUTORYN_REFLECTED(VisualizerQueueVisualizerWidget);

    VisualizerQueueWidget& Queue() const { return *_visualizerQueueWidget; }
    bool IsPlaying() const override { return Queue().IsPlaying(); }
    void Pause() override { Queue().Pause(); }
    void Play() override { Queue().Play(); }

private:
    void DoStateChanged() override;
    void OnUpdate() override;

    Handle<VisualizerQueueWidget> _visualizerQueueWidget;
};
}
