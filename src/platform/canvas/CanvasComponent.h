#pragma once

#include "platform/canvas/RectTransform.h"

namespace Autoryn
{
class Canvas;
struct CanvasNode;

/// Base of the components that live on a canvas.
class CanvasComponent : public Component
{
public:
    AUTORYN_REFLECTED(CanvasComponent);

    /// Added to the object when it has none.
    RectTransform& GetRect() const;
    /// The outermost canvas around the object, active or not; empty when there is none.
    Handle<Canvas> RootCanvas() const;

protected:
    /// The rectangle has a new size or pivot. Only while active and enabled.
    virtual void OnRectChanged() {}

    /// Asks for a layout pass over this object before the next drawing.
    void MarkLayoutDirty() const;

    /// Stores a value that the layout depends on.
    template <class T>
    void SetLayoutProperty(T& member, const T& value)
    {
        if (member == value)
            return;
        member = value;
        if (IsActiveAndEnabled())
            MarkLayoutDirty();
    }

private:
    friend class CanvasWalk;
    friend class RectTransform;

    /// Tells the canvas what this component does to drawing and hitting.
    virtual void AddTo(CanvasNode& /*node*/) {}

    mutable Handle<RectTransform> _ownRect;
    mutable Handle<Canvas> _root;
    mutable std::uint64_t _rootVersion = 0; // SceneObject::HierarchyVersion when it was found, plus one; 0 for none
};
}
