#pragma once

#include "platform/canvas/RectTransform.h"

namespace Autoryn::Ui::UiTools
{
/// Parent and child are objects or components. An empty child is ignored.
void AddChild(ParentLink parent, ParentLink child, bool worldPositionStays = false);
void InsertChild(ParentLink parent, ParentLink child, int siblingIndex, bool worldPositionStays = false);

template <class Children>
void AddChilds(ParentLink parent, const Children& children, bool worldPositionStays = false)
{
    for (const auto& child : children)
        AddChild(parent, child, worldPositionStays);
}

/// Shows or hides an object, or a component's object. An empty link is ignored, so optional parts need no test.
void SetActive(ParentLink object, bool active);

/// Inactive objects count in both.
template <class T, class Action>
void ForEachComponentInChildren(const Component& root, Action action)
{
    for (const Handle<T>& component : root.GetComponentsInChildren<T>(Search::IncludeInactive))
        action(*component);
}

template <class T, class Action>
void ForEachComponentInParent(const Component& leaf, Action action)
{
    for (const Handle<T>& component : leaf.GetComponentsInParent<T>(Search::IncludeInactive))
        action(*component);
}

/// Gives `receiver` the placement of `model`.
void CopyFrom(RectTransform& receiver, const RectTransform& model);

Vector3 GetCenterWorldPosition(const RectTransform& rectTransform);
/// The box around the rectangle and its pivot.
Rect GetWorldRect(const RectTransform& rectTransform);
Rect GetWorldRect(const RectTransform& rectTransform, const Rect& localRect);
Rect Encapsulate(const Rect& result, const Rect& rect);
/// Touching counts.
bool RectTransformIntersects(const RectTransform& a, const RectTransform& b);

/// How far the rectangle sticks out of the area on each axis; negative on the low side.
Vector2 ConstrainRect(const Rect& rect, const Rect& area);
/// On each axis, the smaller of the two gaps between the rectangle and the area's edges.
Vector2 RelationRect(const Rect& rect, const Rect& area);

/// A blend factor that follows a spring of that strength whatever the length of the frame.
float SpringLerp(float strength, float deltaTime);
/// Into -180..180 degrees.
float WrapAngle(float angle);
}
