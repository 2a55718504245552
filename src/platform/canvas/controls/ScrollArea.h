#pragma once

#include "platform/base/Enum.h"
#include "platform/base/Event.h"
#include "platform/canvas/CanvasComponent.h"
#include "platform/canvas/events/PointerEvent.h"

namespace Autoryn
{
/// What happens at the ends: nothing, a stretch that springs back, or a hard stop.
AUTORYN_ENUM(ScrollMovement, Unrestricted, Elastic, Clamped);

/// Lets a finger drag and fling a content rectangle within a viewport, and the mouse wheel move it. It runs on unscaled time.
class ScrollArea : public CanvasComponent, public IDragHandler, public IScrollHandler
{
public:
    AUTORYN_REFLECTED(ScrollArea);

    /// How far an overstretch of the finger moves the content: less and less, and never a whole view.
    static float RubberDelta(float overstretch, float viewSize);

    const Handle<RectTransform>& Content() const { return _content; }
    void SetContent(const Handle<RectTransform>& content) { _content = content; }
    /// Its own rectangle unless another is given.
    RectTransform& Viewport() const { return _viewport ? *_viewport : GetRect(); }

    bool IsHorizontal() const { return _horizontal; }
    bool IsVertical() const { return _vertical; }
    void SetHorizontal(bool scrolls) { _horizontal = scrolls; }
    void SetVertical(bool scrolls) { _vertical = scrolls; }
    ScrollMovement Movement() const { return _movement; }
    void SetMovement(ScrollMovement movement) { _movement = movement; }
    /// The share of the velocity that is left after a second.
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }

    /// Canvas units per second. An axis that falls below 1 becomes exactly 0.
    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = Vector2(0.0f); }
    bool IsDragging() const { return bool(_finger); }

    /// 0 at the left or bottom end, 1 at the right or top end, and beyond them when the view has run past.
    float NormalizedPosition(int axis) const;
    Vector2 NormalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
    void SetNormalizedPosition(int axis, float position);
    /// Lays the content out now, and shows its top left.
    void ScrollToStart();

    void OnPotentialDrag(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    /// Moves the content by whole steps, along the one axis that scrolls or else the vertical one, never past its ends.
    void OnScroll(PointerEvent& event) override;

    /// Raised after a frame in which the content or the view has moved, with the normalised position.
    /// A listener may move the content: a drag in progress goes on from there.
    Event<Vector2> ValueChanged;

protected:
    void OnDisabled() override;
    void OnAfterFrame() override;

private:
    void AddTo(CanvasNode& node) override;
    bool Scrolls(int axis) const { return axis == 0 ? _horizontal : _vertical; }
    /// In the viewport's space, and at least as large as the view.
    Rect ContentBounds() const;
    /// What would bring the content back over the view if it were moved by `shift` first.
    Vector2 Overshoot(Vector2 shift = Vector2(0.0f)) const;
    void MoveContent(Vector2 position) const;
    void Coast(float seconds);

    Handle<RectTransform> _content;
    Handle<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    ScrollMovement _movement = ScrollMovement::Elastic;
    float _elasticity = 0.1f; // Seconds to spring back, roughly
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _wheelStep = 120.0f; // Canvas units for a notch of the mouse wheel

    Vector2 _velocity{0.0f, 0.0f};
    Ref<PointerEvent> _finger;
    Vector2 _fingerStart;  // In the viewport's space
    Vector2 _contentStart; // Anchored position
    Vector2 _lastPosition;
    Rect _lastView;
    Rect _lastBounds;
};
}
