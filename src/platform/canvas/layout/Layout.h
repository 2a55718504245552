#pragma once

#include "platform/base/Ref.h"
#include "platform/canvas/layout/LayoutSize.h"

namespace Autoryn
{
class RectTransform;

/// A component that tells the layout how large its object would like to be.
class ILayoutElement : public virtual Object
{
public:
    /// Runs children first. All widths are final by the time it runs for axis 1.
    virtual void CalculateLayoutInput(int /*axis*/) {}
    virtual LayoutSize GetLayoutSize(int axis) const = 0;
    /// For each value the highest priority wins, and among equals the largest. Graphics and groups have 0, the size that a
    /// rectangle was placed with 1, and LayoutElement 2.
    virtual int LayoutPriority() const { return 0; }
};

/// A component that sizes or moves rectangles.
class ILayoutController : public virtual Object
{
public:
    /// Runs parents first.
    virtual void ApplyLayout(int axis) = 0;
    /// A self-controller changes its own rectangle, and runs before the object's controllers of children.
    virtual bool ControlsSelf() const { return false; }
};

/// Layout runs before drawing, for what has changed: widths are measured and set, then heights.
namespace Layout
{
void MarkDirty(RectTransform& rect);
/// Lays out the rectangle and all that is active below it at once.
void RebuildNow(RectTransform& rect);
/// Rebuilds everything that is marked. Returns the number of trees rebuilt.
int RebuildDirty();

/// What the object's elements ask for together, with no negative values and Preferred at least Min.
LayoutSize SizeOf(const RectTransform& rect, int axis);
}
}
