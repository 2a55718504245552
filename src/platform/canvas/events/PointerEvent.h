#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Vector.h"

namespace Autoryn
{
class Camera;
class SceneObject;

struct PointerHit
{
    Handle<SceneObject> Target;
    Handle<Camera> Viewer; // Empty on a screen canvas
};

/// The record of one finger. It is kept up to date for as long as the finger is down, so a handler may keep it: `RefOf(&event)`.
class PointerEvent : public virtual Object
{
public:
    /// For RectTransform::ScreenToLocal.
    const Camera* PressCamera() const;

    int PointerId = 0;
    Vector2 Position; // Screen pixels, y up
    Vector2 Delta;
    Vector2 PressPosition;
    PointerHit CurrentHit;
    PointerHit PressHit;

    Handle<SceneObject> Entered;     // What the finger is over; already the new object while the old one hears of the exit
    Handle<SceneObject> Pressed;     // What took the press
    Handle<SceneObject> LastPressed; // What took the press before
    Handle<SceneObject> Dragged;     // What will get, or gets, the drag

    float ScrollDelta = 0.0f; // Notches of the mouse wheel, positive away from the user; 0 once a handler has used them
    double ClickTime = 0.0;   // Of the press, in FrameTime::UnscaledNow
    int ClickCount = 0;
    bool EligibleForClick = false;
    bool Dragging = false;
    bool UseDragThreshold = true;
};

// A component implements these to get events. All enabled handlers of an object get each one. Presses, clicks and drags go to
// the nearest object with a handler, from the one that was hit upwards; enter and exit go to every object on that way.

class IPointerDownHandler : public virtual Object
{
public:
    virtual void OnPointerDown(PointerEvent& event) = 0;
};

/// Reaches the object that took the press, wherever the finger is; also when another object's drag takes over.
class IPointerUpHandler : public virtual Object
{
public:
    virtual void OnPointerUp(PointerEvent& event) = 0;
};

class IPointerClickHandler : public virtual Object
{
public:
    virtual void OnPointerClick(PointerEvent& event) = 0;
};

class IPointerEnterHandler : public virtual Object
{
public:
    virtual void OnPointerEnter(PointerEvent& event) = 0;
};

class IPointerExitHandler : public virtual Object
{
public:
    virtual void OnPointerExit(PointerEvent& event) = 0;
};

class IDragHandler : public virtual Object
{
public:
    /// On the press that may become a drag.
    virtual void OnPotentialDrag(PointerEvent& /*event*/) {}
    virtual void OnBeginDrag(PointerEvent& /*event*/) {}
    virtual void OnDrag(PointerEvent& /*event*/) {}
    virtual void OnEndDrag(PointerEvent& /*event*/) {}
};

/// A turn of the mouse wheel goes to the nearest handler under the mouse, in a record of its own that holds no press.
class IScrollHandler : public virtual Object
{
public:
    virtual void OnScroll(PointerEvent& event) = 0;
};
}
