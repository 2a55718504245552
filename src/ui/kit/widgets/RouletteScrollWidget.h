#pragma once

#include "platform/canvas/controls/ScrollArea.h"
#include <optional>

namespace Autoryn::Ui
{
AUTORYN_ENUM(RouletteScrollWidgetState, Preview, Drag, Movement, Finished);

/// The strip of a roulette: it drifts until it is flung or spun, and then brakes to a stop.
class RouletteScrollWidget final : public ScrollArea
{
public:
    AUTORYN_REFLECTED(RouletteScrollWidget);

    RouletteScrollWidgetState GetState() const { return _state; }
    void SetState(RouletteScrollWidgetState state);
    void StartRandomMovement();

    void OnPotentialDrag(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    /// The strip answers a finger alone: a turn of the mouse wheel would stop a spin dead, choosing the card under the middle
    /// at once, or move the strip off the card that it chose.
    void OnScroll(PointerEvent& /*event*/) override {}

    Event<> MovementStarted;
    Event<> MovementFinished;

private:
    void OnAfterFrame() override;
    Vector2 Axes() const { return Vector2(IsHorizontal(), IsVertical()); }
    /// How far the finger has pulled the content, which follows it less and less. None when the finger cannot be placed.
    std::optional<Vector2> Pull(const PointerEvent& event) const;

    RouletteScrollWidgetState _state = RouletteScrollWidgetState::Preview;
    Ref<PointerEvent> _press; // May yet become a drag
    Vector2 _pointerStartLocalPosition;
    Vector2 _contentStartAnchoredPosition;
};
}
