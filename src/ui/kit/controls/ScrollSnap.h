#pragma once

#include "platform/base/Enum.h"
#include "platform/canvas/events/PointerEvent.h"
#include "ui/kit/base/BaseWidget.h"

namespace Autoryn
{
class ScrollArea;
}

namespace Autoryn::Ui
{
AUTORYN_ENUM(ScrollSnapFocusType, Lerp, Immediate);

/// Turns the scroll area on its object into a paged list: the content glides until one child sits on the area's pivot.
class ScrollSnap final : public BaseWidget, public IDragHandler, public IScrollHandler
{
public:
    AUTORYN_REFLECTED(ScrollSnap);

    ScrollArea& ScrollRect() const;
    Transform& ChildsTransform() const;
    void SetChildsTransform(Handle<Transform> parent) { _childsTransform = std::move(parent); }

    /// The nearest child until one is set; empty when there are no children.
    Handle<Transform> Target();
    /// Throws unless it is a direct child of `ChildsTransform`.
    void SetTarget(const Handle<Transform>& target);
    int GetCurrentTargetIndex();
    Handle<Transform> GetTargetByIndex(int index) const;
    bool IsSnap() const { return _isSnap; }

    void Next() { Step(1); }
    void Previous() { Step(-1); }
    void FocusTarget(const Handle<Transform>& target, ScrollSnapFocusType focusType);
    void Focus(ScrollSnapFocusType focusType);
    /// Moves the content to that world position, as far as its range allows.
    void FocusPoint(const Vector3& desiredPosition, ScrollSnapFocusType focusType);

    void OnBeginDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    /// A turn of the wheel stops a glide, as a finger does, and moves the list from where it is.
    void OnScroll(PointerEvent& event) override;

    Event<Handle<Transform>, int> TargetChange; // With its sibling index
    Event<> SnapStarted;
    Event<> SnapCompleted; // Once for every start, also when the snap is stopped

private:
    void OnEnabled() override;
    void OnDisabled() override;

    void Step(int direction);
    /// The child with the lowest score, which gets its offset from the area; infinity rules a child out.
    Handle<Transform> BestChild(FunctionRef<float(const Vector3&)> score) const;
    Vector3 ClampToRange(const Vector3& desiredPosition) const;
    Routine Glide(Vector3 localPosition);
    void StopSnap();

    float _snapMultiplier = 1.0f;
    bool _autoSnap = true; // When enabled and after every drag
    bool _useFastSwipe = false;
    float _fastSwipeTime = 0.25f;     // Seconds
    float _fastSwipeDistance = 25.0f; // Pixels
    Handle<Transform> _childsTransform;

    Handle<Transform> _target;
    RoutineHandle _glide;
    bool _isSnap = false;
};
}
