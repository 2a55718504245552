/*
 * Runs a strip that drifts by itself, can be pulled like a spring, and then shoots off and rolls
 * to a stop. A press takes it from Preview to Drag, a release launches it into Movement, and
 * OnAfterFrame moves it to Finished once its velocity is zero. SetState is the single place where
 * the state changes and where the start and finish events are raised. Nothing here leaves Finished
 * by itself, so another round needs a call to SetState.
 */
#include "ui/kit/widgets/RouletteScrollWidget.h"

#include "platform/base/Describe.h"
#include "platform/base/Random.h"

namespace Autoryn::Ui
{
namespace
{
// Speeds are in canvas units per second.
constexpr float PreviewSpeed = 50.0f;
constexpr float SlowReleaseSpeed = 10.0f;
constexpr float MinVelocity = 5000.0f;
constexpr float MaxVelocity = 15000.0f;
// A slow pull of 30 units launches at 30 * 20 * 10 = 6000; anything up to 25 gets the minimum of
// 5000, and from 75 on the maximum of 15000.
constexpr float SpringVelocityMultiplier = 20.0f;
constexpr float VelocityMultiplier = 10.0f;
constexpr float DecelerationRateStart = 0.125f;
constexpr float DecelerationRateEnd = 0.025f;

using State = RouletteScrollWidgetState;
}

AUTORYN_DESCRIBE(RouletteScrollWidget, ScrollArea)
{
    type.Method("StartRandomMovement", &RouletteScrollWidget::StartRandomMovement);
}

void RouletteScrollWidget::SetState(State state)
{
    // The new state is stored before the events are raised, so a listener already sees it, and
    // setting the same state again raises nothing.
    if (std::exchange(_state, state) == state)
        return;
    switch (state)
    {
    case State::Preview: return SetVelocity({PreviewSpeed, 0.0f});
    case State::Drag: return StopMovement();
    case State::Movement: return MovementStarted.Raise();
    case State::Finished: return MovementFinished.Raise();
    }
}

void RouletteScrollWidget::StartRandomMovement()
{
    if (_state != State::Preview && _state != State::Movement)
        return;
    const float direction = Random::Shared().Range(0, 2) == 0 ? -1.0f : 1.0f;
    // The velocity comes before the state, so listeners of MovementStarted find the strip already
    // moving. A call during Movement changes the speed without a second event.
    SetVelocity(Normalized(Axes()) * direction * Random::Shared().Range(MinVelocity, MaxVelocity));
    SetState(State::Movement);
}

void RouletteScrollWidget::OnPotentialDrag(PointerEvent& event)
{
    if (_state != State::Preview)
        return;
    // Only the address is kept, so the event must outlive the press; OnAfterFrame drops it once it
    // can no longer become a click.
    _press = &event;
    SetState(State::Drag);
    ScrollArea::OnPotentialDrag(event);
}

void RouletteScrollWidget::OnBeginDrag(PointerEvent& event)
{
    if (_state != State::Drag)
        return;
    ScrollArea::OnBeginDrag(event);
    // The pull counts from where the finger went down, not from where it passed the drag threshold: a finger that jumps
    // past the threshold and is then held has still pulled the strip.
    _pointerStartLocalPosition = Viewport().ScreenToLocal(event.PressPosition, event.PressCamera()).value_or(Vector2());
    _contentStartAnchoredPosition = Content()->AnchoredPosition();
}

std::optional<Vector2> RouletteScrollWidget::Pull(const PointerEvent& event) const
{
    const std::optional<Vector2> local = Viewport().ScreenToLocal(event.Position, event.PressCamera());
    if (!local)
        return std::nullopt;
    const Vector2 way = *local - _pointerStartLocalPosition;
    const Vector2 view = Viewport().Size();
    // Multiplying by the axes removes the part of the pull across the scroll direction.
    return Vector2(RubberDelta(way.x, view.x), RubberDelta(way.y, view.y)) * Axes();
}

void RouletteScrollWidget::OnDrag(PointerEvent& event)
{
    if (_state != State::Drag)
        return;
    // The base goes first, so the position set below replaces its own; without a pull, the base's
    // position stays.
    ScrollArea::OnDrag(event);
    if (const std::optional<Vector2> pull = Pull(event))
        Content()->SetAnchoredPosition(_contentStartAnchoredPosition + *pull);
}

void RouletteScrollWidget::OnEndDrag(PointerEvent& event)
{
    if (_state != State::Drag)
        return;
    ScrollArea::OnEndDrag(event);
    const std::optional<Vector2> pull = Pull(event);
    if (!pull)
        return;
    Vector2 launch = Velocity();
    if (Magnitude(launch) < SlowReleaseSpeed)
    {
        // A slow pull launches the strip the other way, like a spring; a vertical strip goes by its vertical pull alone.
        launch = IsVertical() ? Vector2(0.0f, -pull->y) : Vector2(-pull->x, 0.0f);
        launch = launch * SpringVelocityMultiplier;
    }
    // The direction is kept and only the speed is scaled and clamped: a release at 800 units per
    // second launches at 8000.
    SetVelocity(Normalized(launch) * Clamp(Magnitude(launch) * VelocityMultiplier, MinVelocity, MaxVelocity));
    SetState(State::Movement);
}

void RouletteScrollWidget::OnAfterFrame()
{
    ScrollArea::OnAfterFrame();
    if (_press && !_press->EligibleForClick)
    {
        // A press that ended without a drag sends the strip back to drifting; a real drag is left
        // for OnEndDrag to finish.
        if (_state == State::Drag && !_press->Dragging)
            SetState(State::Preview);
        _press = nullptr;
    }
    if (_state == State::Movement && Velocity() == Vector2())
        SetState(State::Finished);
    else if (_state == State::Preview)
        SetVelocity({PreviewSpeed, 0.0f});
    // The rate follows the speed: 0.125 at 15000, 0.075 at 7500 and close to 0.025 as the strip
    // comes to rest.
    SetDecelerationRate(Lerp(DecelerationRateEnd, DecelerationRateStart, Magnitude(Velocity()) / MaxVelocity));
}
}
