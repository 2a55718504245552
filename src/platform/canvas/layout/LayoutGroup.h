#pragma once

#include "platform/canvas/Alignment.h"
#include "platform/canvas/Insets.h"
#include "platform/canvas/layout/LayoutElement.h"

namespace Autoryn
{
/// Base of the components that arrange their active children. Positions run from the left and from the top.
class LayoutGroup : public LayoutComponent, public ILayoutElement, public ILayoutController
{
public:
    AUTORYN_REFLECTED(LayoutGroup);

    const Insets& Padding() const { return _padding; }
    void SetPadding(const Insets& padding) { SetLayoutProperty(_padding, padding); }
    Alignment ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(Alignment alignment) { SetLayoutProperty(_childAlignment, alignment); }

    /// Gathers the children on axis 0, then measures.
    void CalculateLayoutInput(int axis) override;
    LayoutSize GetLayoutSize(int axis) const override { return _measured[std::size_t(axis)]; }

protected:
    void OnChildrenChanged() override;

    /// The size that the children need, padding included.
    virtual LayoutSize Measure(int axis) = 0;
    /// Fills `_children` in sibling order; an override may reorder them.
    virtual void GatherChildren();

    float InnerSize(int axis) const;
    /// Where content of that size starts, by the padding and the alignment.
    float StartOffset(int axis, float contentSize) const;

    std::vector<RectTransform*> _children; // Valid during a layout pass

private:
    Insets _padding;
    Alignment _childAlignment = Alignment::Center;
    std::array<LayoutSize, 2> _measured;
};

/// Puts the children in a row or a column. They get their minimum sizes, then their preferred ones as far as the room goes,
/// and the flexible ones share the rest.
class LinearLayout : public LayoutGroup
{
public:
    AUTORYN_REFLECTED(LinearLayout);

    virtual bool IsVertical() const = 0;

    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { SetLayoutProperty(_spacing, spacing); }
    /// When false, the children keep the size that they have on that axis.
    bool ControlsWidth() const { return _controls[0]; }
    bool ControlsHeight() const { return _controls[1]; }
    void SetControlsWidth(bool controls) { SetLayoutProperty(_controls[0], controls); }
    void SetControlsHeight(bool controls) { SetLayoutProperty(_controls[1], controls); }
    /// Makes every child flexible on that axis.
    bool ExpandsWidth() const { return _expands[0]; }
    bool ExpandsHeight() const { return _expands[1]; }
    void SetExpandsWidth(bool expands) { SetLayoutProperty(_expands[0], expands); }
    void SetExpandsHeight(bool expands) { SetLayoutProperty(_expands[1], expands); }

    void ApplyLayout(int axis) override;

protected:
    LayoutSize Measure(int axis) override;

private:
    LayoutSize ChildSize(const RectTransform& child, int axis) const;
    void PlaceInCell(RectTransform& child, int axis, float start, float cellSize) const;

    float _spacing = 0.0f;
    std::array<bool, 2> _controls{true, true};
    std::array<bool, 2> _expands{false, false};
};

class Row : public LinearLayout
{
public:
    AUTORYN_REFLECTED(Row);

    /// While the screen is taller than wide, it lays its children out as a column.
    bool IsUprightColumn() const { return _uprightColumn; }
    void SetUprightColumn(bool column) { SetLayoutProperty(_uprightColumn, column); }
    bool IsVertical() const override;

private:
    bool _uprightColumn = false;
};

class Column : public LinearLayout
{
public:
    bool IsVertical() const override { return true; }
};

/// Fills rows from the left, starting a new one when the width or the column limit is reached.
/// With a cell size it is a grid; without, each child has its preferred size.
class FlowLayout : public LayoutGroup
{
public:
    AUTORYN_REFLECTED(FlowLayout);

    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing) { SetLayoutProperty(_spacing, spacing); }
    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size) { SetLayoutProperty(_cellSize, size); }
    /// 0 for no limit. With a limit, the width never breaks a row.
    int MaxColumnCount() const { return _maxColumnCount; }
    void SetMaxColumnCount(int count) { SetLayoutProperty(_maxColumnCount, count); }

    void ApplyLayout(int axis) override;

protected:
    LayoutSize Measure(int axis) override;

private:
    struct Line
    {
        std::vector<RectTransform*> Children;
        Vector2 Size{0.0f, 0.0f};
    };

    float ChildSize(const RectTransform& child, int axis) const;
    std::vector<Line> BreakLines(float width) const;

    Vector2 _spacing{0.0f, 0.0f};
    Vector2 _cellSize{0.0f, 0.0f};
    int _maxColumnCount = 0;
};
}
