#pragma once

#include "platform/base/Enum.h"
#include "platform/base/Event.h"
#include "platform/canvas/CanvasComponent.h"
#include "platform/canvas/events/PointerEvent.h"
#include <vector>

namespace Autoryn
{
/// How a control shows its state. With Shade it darkens while held and greys while not interactable; with Animation, as with
/// None, it leaves that to whoever drives the animator on its object.
AUTORYN_ENUM(ControlTransition, None, Shade, Animation);

/// Base of the controls. Its whole rectangle takes pointers, drawn or not.
class Selectable : public CanvasComponent, public IPointerDownHandler, public IPointerUpHandler
{
public:
    AUTORYN_REFLECTED(Selectable);

    /// Its own flag.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    /// Whether it is enabled and both it and the groups around it are interactable.
    bool CanInteract() const;
    /// Whether the release of this press is a click: it can interact now, and could when the press began. A press that began
    /// while it could not, as while its dialog was still coming in, was meant for what lay there before.
    bool TakesClick(const PointerEvent& event) const;
    bool IsHeld() const { return _heldCount > 0; }
    ControlTransition Transition() const { return _transition; }
    void SetTransition(ControlTransition transition) { _transition = transition; }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

protected:
    void OnDisabled() override;
    void OnUpdate() override;

private:
    void AddTo(CanvasNode& node) override;
    void SetDepth(float depth);

    bool _interactable = true;
    ControlTransition _transition = ControlTransition::Shade;
    Handle<Transform> _face; // Shrinks a little while held
    int _heldCount = 0;
    std::vector<int> _livePresses; // The fingers whose press began while it could interact
    float _depth = 0.0f;           // How far it looks pressed, from 0 to 1
};

class Button : public Selectable, public IPointerClickHandler
{
public:
    void OnPointerClick(PointerEvent& event) override;

    Event<> Clicked;
};
}
