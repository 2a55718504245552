/*
 * Plays visualizers one after another from a queue of waiting messages. ShowNextMessage moves the
 * oldest message into an idle slot, readies the slot's visualizer and switches it to Show, but
 * starts nothing while another slot is in Show or Wait. In VisualizerQueueWidget the visualizers
 * come from callers, so its slots hold containers that pass calls on to the visualizer they
 * currently stand for. VisualizerQueueVisualizerWidget wraps such a queue as one visualizer: while
 * in Show it keeps asking for the next message, and it turns Idle when nothing waits and no slot
 * is visible.
 */
#include "ui/kit/messages/VisualizerQueue.h"

#include "platform/base/Describe.h"
#include "platform/scene/FrameTime.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Ui
{
namespace
{
struct VisualizerMsgIncome : AbstractMsgIncome
{
    explicit VisualizerMsgIncome(Handle<IVisualizer> visualizer) : Visualizer(std::move(visualizer)) {}

    Handle<IVisualizer> Visualizer;
};

/// A slot's stand-in for a visualizer that was made elsewhere. It is idle while it has none.
class VisualizerContainer final : public IVisualizer
{
public:
    const Handle<IVisualizer>& Child() const { return _child; }
    void SetChild(const Handle<IVisualizer>& child)
    {
        _child = child;
        // The child is dropped as soon as it reports its destruction, so the slot reads as Idle
        // again and can take the next message. SetChild needs a child that is not null.
        _childDestroyed = child->VisualizerDestroyed.Connect([this] { _child = nullptr; });
    }

    VisualizerState GetState() const override { return _child ? _child->GetState() : VisualizerState::Idle; }
    bool IsPlaying() const override { return _child && _child->IsPlaying(); }
    void SetState(VisualizerState state) override { Forward(&IVisualizer::SetState, state); }
    void Pause() override { Forward(&IVisualizer::Pause); }
    void Play() override { Forward(&IVisualizer::Play); }
    void DestroyVisualizer() override { Forward(&IVisualizer::DestroyVisualizer); }

private:
    template <class... Args>
    void Forward(void (IVisualizer::*operation)(Args...), Args... args)
    {
        if (IVisualizer* child = _child.Get())
            (child->*operation)(args...);
    }

    Handle<IVisualizer> _child;
    Connection _childDestroyed;
};

// The cast relies on AddMessage, which alone fills this queue and pushes nothing but
// VisualizerMsgIncome.
Handle<IVisualizer> VisualizerOf(const Ref<AbstractMsgIncome>& message)
{
    return As<VisualizerMsgIncome>(message)->Visualizer;
}
}

AUTORYN_DESCRIBE(AbstractVisualizerQueueWidget, BaseWidget)
{
    using Self = AbstractVisualizerQueueWidget;
    type.Field("MaxShowMessage", &Self::_maxShowMessage).Field("VisualizerPrefab", &Self::_visualizerPrefab);
    type.Field("VisualizerWidgetsRoot", &Self::_visualizerWidgetsRoot);
}

AUTORYN_DESCRIBE(VisualizerQueueWidget, AbstractVisualizerQueueWidget)
{
    type.Field("DriveVisualizersRoot", &VisualizerQueueWidget::_driveVisualizersRoot);
}

AUTORYN_DESCRIBE(VisualizerQueueVisualizerWidget, AbstractVisualizerWidget)
{
    type.Field("VisualizerQueueWidget", &VisualizerQueueVisualizerWidget::_visualizerQueueWidget);
}

AbstractMsgIncome::AbstractMsgIncome() : IncomeTime(FrameTime::UnscaledNow()) {}

void AbstractVisualizerQueueWidget::OnCreated()
{
    BaseWidget::OnCreated();
    Init();
}

bool AbstractVisualizerQueueWidget::Init()
{
    if (!_slots.empty())
        return false;
    for (int i = 0; i < _maxShowMessage; ++i)
        _slots.push_back({CreateVisualizer()});
    return true;
}

Handle<IVisualizer> AbstractVisualizerQueueWidget::CreateVisualizer()
{
    return Instantiate(_visualizerPrefab, {.Parent = VisualizerWidgetsRoot()});
}

void AbstractVisualizerQueueWidget::UpdateVisualizer(const Slot& slot)
{
    As<Component>(slot.Visualizer)->GetTransform().SetAsLastSibling();
}

double AbstractVisualizerQueueWidget::FirstMessageIncomeTime() const
{
    return HasMessage() ? _queMsg.front()->IncomeTime : Infinity;
}

const AbstractVisualizerQueueWidget::Slot* AbstractVisualizerQueueWidget::FindSlot(VisualizerState state) const
{
    const auto found = std::ranges::find_if(_slots, [state](const Slot& slot) { return slot.Visualizer->GetState() == state; });
    return found == _slots.end() ? nullptr : &*found;
}

bool AbstractVisualizerQueueWidget::HasVisibleVisualizer() const
{
    return std::ranges::any_of(_slots, [](const Slot& slot) { return slot.Visualizer->GetState() != VisualizerState::Idle; });
}

bool AbstractVisualizerQueueWidget::ShowNextMessage()
{
    // A state other than Idle, Show and Wait keeps its own slot busy but does not block the
    // others: with two slots, a message may start in one while the other is still in such a state;
    // with one slot it waits for Idle.
    const Slot* idle = FindSlot(VisualizerState::Idle);
    if (!HasMessage() || HasActiveVisualizer() || !idle)
        return false;
    Slot& slot = _slots[idle - _slots.data()];
    slot.Message = std::move(_queMsg.front());
    _queMsg.pop_front();
    // The message must be in the slot by now, since UpdateVisualizer reads it there, and Show
    // comes last so that it reaches the new content.
    UpdateVisualizer(slot);
    slot.Visualizer->SetState(VisualizerState::Show);
    return true;
}

void AbstractVisualizerQueueWidget::HideAll()
{
    for (const Slot& slot : _slots)
        slot.Visualizer->SetState(VisualizerState::Idle);
    _queMsg.clear();
}

void AbstractVisualizerQueueWidget::Play()
{
    for (const Slot& slot : _slots)
        slot.Visualizer->Play();
    _isPlaying = true;
}

void AbstractVisualizerQueueWidget::Pause()
{
    for (const Slot& slot : _slots)
        slot.Visualizer->Pause();
    _isPlaying = false;
}

void VisualizerQueueWidget::AddMessage(const Handle<IVisualizer>& visualizer, bool isOfTheDrive)
{
    // A container remembers its child after that has gone Idle, so the state is checked too; a
    // visualizer that has finished can be queued again.
    const auto shows = [&](const Slot& slot) {
        return slot.Visualizer->GetState() != VisualizerState::Idle &&
               As<VisualizerContainer>(slot.Visualizer)->Child() == visualizer;
    };
    const auto waits = [&](const Ref<AbstractMsgIncome>& message) { return VisualizerOf(message) == visualizer; };
    if (!visualizer || std::ranges::any_of(_slots, shows) || std::ranges::any_of(_queMsg, waits))
        return;
    _queMsg.push_back(MakeRef<VisualizerMsgIncome>(visualizer));
    UiTools::AddChild(isOfTheDrive && _driveVisualizersRoot ? *_driveVisualizersRoot : VisualizerWidgetsRoot(),
                      As<Component>(visualizer));
}

void VisualizerQueueWidget::RemoveMessage(const Handle<IVisualizer>& visualizer)
{
    // One that is already in a slot has left the queue, so it is not found here and plays on.
    if (visualizer && std::erase_if(_queMsg, [&](const auto& message) { return VisualizerOf(message) == visualizer; }) > 0)
        visualizer->DestroyVisualizer();
}

bool VisualizerQueueWidget::ShowNextMessage()
{
    // The base takes the front message unseen, so those whose visualizer is gone or doomed are
    // dropped first.
    std::erase_if(_queMsg, [](const Ref<AbstractMsgIncome>& message) {
        const Handle<Component> component = As<Component>(VisualizerOf(message));
        return !VisualizerOf(message) || (component && component->GetObject().IsDoomed());
    });
    return AbstractVisualizerQueueWidget::ShowNextMessage();
}

Handle<IVisualizer> VisualizerQueueWidget::CreateVisualizer()
{
    return _containers.emplace_back(MakeRef<VisualizerContainer>());
}

void VisualizerQueueWidget::UpdateVisualizer(const Slot& slot)
{
    // The base version is not called, because it needs a Component and a container is none.
    VisualizerContainer& container = *As<VisualizerContainer>(slot.Visualizer);
    // The previous child is destroyed only now, when another takes its slot; one that was queued
    // again is the same child and must survive.
    if (container.Child() != VisualizerOf(slot.Message))
        container.DestroyVisualizer();
    container.SetChild(VisualizerOf(slot.Message));
}

void VisualizerQueueVisualizerWidget::DoStateChanged()
{
    if (GetState() == VisualizerState::Show)
        Queue().ShowNextMessage();
    else if (GetState() == VisualizerState::Idle)
        Queue().HideAll();
    AbstractVisualizerWidget::DoStateChanged();
}

void VisualizerQueueVisualizerWidget::OnUpdate()
{
    if (GetState() != VisualizerState::Show)
        return;
    // ShowNextMessage may drop the last waiting messages and start nothing; the next update then
    // finds the queue empty and can end.
    if (Queue().HasMessage())
        Queue().ShowNextMessage();
    else if (!Queue().HasVisibleVisualizer())
        SetState(VisualizerState::Idle);
}
}
