/*
 * Measures and places the children of rows, columns and flowing lines, one axis at a time.
 * `CalculateLayoutInput(0)` gathers the children that both axes then use, and stores what
 * `Measure` finds; `ApplyLayout` reads the stored sizes back to place the children. So measuring
 * has to come before applying, and axis 0 before axis 1, since a flow layout's height depends on
 * the width its rectangle has by then. Linear layouts share out room by weight, while flow layouts
 * break their lines anew for each step.
 */
#include "platform/canvas/layout/LayoutGroup.h"

#include "platform/base/Describe.h"
#include "platform/canvas/layout/UprightPlace.h"
#include "platform/input/Screen.h"

namespace Autoryn
{
AUTORYN_DESCRIBE(LayoutGroup, LayoutComponent, ILayoutElement, ILayoutController)
{
    type.Property("Padding", &LayoutGroup::Padding, &LayoutGroup::SetPadding)
        .Property("Align", &LayoutGroup::ChildAlignment, &LayoutGroup::SetChildAlignment);
}

AUTORYN_DESCRIBE(LinearLayout, LayoutGroup)
{
    type.Property("Spacing", &LinearLayout::Spacing, &LinearLayout::SetSpacing)
        .Property("ControlWidth", &LinearLayout::ControlsWidth, &LinearLayout::SetControlsWidth)
        .Property("ControlHeight", &LinearLayout::ControlsHeight, &LinearLayout::SetControlsHeight)
        .Property("ExpandWidth", &LinearLayout::ExpandsWidth, &LinearLayout::SetExpandsWidth)
        .Property("ExpandHeight", &LinearLayout::ExpandsHeight, &LinearLayout::SetExpandsHeight);
}

AUTORYN_DESCRIBE(Row, LinearLayout)
{
    type.Property("UprightColumn", &Row::IsUprightColumn, &Row::SetUprightColumn);
}

bool Row::IsVertical() const
{
    // Worked out on each call, so the main axis follows the current screen. A square screen counts
    // as across.
    return _uprightColumn && UprightPlace::IsUpright(Screen::Size());
}
AUTORYN_REGISTER(Column, LinearLayout);

AUTORYN_DESCRIBE(FlowLayout, LayoutGroup)
{
    type.Property("Spacing", &FlowLayout::Spacing, &FlowLayout::SetSpacing)
        .Property("CellSize", &FlowLayout::CellSize, &FlowLayout::SetCellSize)
        .Property("MaxColumnCount", &FlowLayout::MaxColumnCount, &FlowLayout::SetMaxColumnCount);
}

void LayoutGroup::CalculateLayoutInput(int axis)
{
    // Axis 1 reuses this list, so the two axes agree on which children take part.
    if (axis == 0)
        GatherChildren();
    _measured[std::size_t(axis)] = Measure(axis);
}

void LayoutGroup::OnChildrenChanged()
{
    // An inactive group needs no mark: `OnEnabled` makes one when it comes back.
    if (IsActiveAndEnabled())
        MarkLayoutDirty();
}

void LayoutGroup::GatherChildren()
{
    _children.clear();
    for (const Transform* child : GetTransform().Children())
    {
        const Handle<LayoutElement> element = child->GetComponent<LayoutElement>();
        if (child->GetObject().IsActiveSelf() && !(element && element->IgnoresLayout()))
            _children.push_back(&RectTransform::Of(*child));
    }
}

float LayoutGroup::InnerSize(int axis) const
{
    return GetRect().Size()[axis] - _padding.Sum(axis);
}

float LayoutGroup::StartOffset(int axis, float contentSize) const
{
    // With 10 of padding on each side, a size of 200, content of 100 and a share of 0.5, this
    // gives 10 + (180 - 100) * 0.5 = 50. Content larger than the inner size makes the remainder
    // negative and so starts before the padding's edge, unless the share is 0.
    return _padding.Start(axis) + (InnerSize(axis) - contentSize) * ShareOf(_childAlignment, axis);
}

LayoutSize LinearLayout::Measure(int axis)
{
    // `IsVertical` as a number is the main axis: 0 for a row, 1 for a column. Sizes add up along
    // it; across it the largest counts.
    const bool isAlong = axis == int(IsVertical());
    const auto add = [&](float& total, float size) { total = isAlong ? total + size : std::max(total, size); };
    LayoutSize total{0.0f, 0.0f, 0.0f};
    for (const RectTransform* child : _children)
    {
        const LayoutSize size = ChildSize(*child, axis);
        add(total.Min, size.Min);
        add(total.Preferred, size.Preferred);
        add(total.Flexible, size.Flexible);
    }
    // Three children with a spacing of 10 have gaps of 20. The check for an empty list keeps the
    // unsigned `size() - 1` from wrapping round.
    const float gaps = Padding().Sum(axis) + (isAlong && !_children.empty() ? _spacing * float(_children.size() - 1) : 0.0f);
    return {total.Min + gaps, total.Preferred + gaps, total.Flexible};
}

void LinearLayout::ApplyLayout(int axis)
{
    if (axis != int(IsVertical()))
    {
        for (RectTransform* child : _children)
        {
            const LayoutSize wanted = ChildSize(*child, axis);
            // In an inner size of 100, a child with Min 20 and Preferred 60 gets 60, or all 100
            // when it is flexible. The minimum holds even where it overflows the group.
            const float size = Clamp(InnerSize(axis), wanted.Min, wanted.Flexible > 0.0f ? Infinity : wanted.Preferred);
            PlaceInCell(*child, axis, StartOffset(axis, size), size);
        }
        return;
    }

    // These totals include padding and gaps, so they are compared with the full size, not the
    // inner one. Two children of Min 20 and Preferred 50 without gaps need 40 to 100: a room of 70
    // gives a fulfilment of 0.5 and 35 to each. In a room of 130, a total weight of 1 gets the
    // spare 30.
    const LayoutSize total = GetLayoutSize(axis);
    const float room = GetRect().Size()[axis];
    const float fulfilment = InverseLerp(total.Min, total.Preferred, room);
    const float sparePerWeight = total.Flexible > 0.0f ? std::max(room - total.Preferred, 0.0f) / total.Flexible : 0.0f;
    const float used = Lerp(total.Min, total.Preferred, fulfilment) + sparePerWeight * total.Flexible;
    // `StartOffset` counts the padding itself, so it comes off here.
    float position = StartOffset(axis, used - Padding().Sum(axis));
    for (RectTransform* child : _children)
    {
        const LayoutSize wanted = ChildSize(*child, axis);
        const float size = Lerp(wanted.Min, wanted.Preferred, fulfilment) + wanted.Flexible * sparePerWeight;
        PlaceInCell(*child, axis, position, size);
        position += size + _spacing;
    }
}

LayoutSize LinearLayout::ChildSize(const RectTransform& child, int axis) const
{
    // A size that the group does not control is both minimum and preferred, so a tight room cannot
    // shrink the child's cell.
    const float own = child.SizeDelta()[axis];
    LayoutSize size = _controls[std::size_t(axis)] ? Layout::SizeOf(child, axis) : LayoutSize{own, own, 0.0f};
    if (_expands[std::size_t(axis)])
        size.Flexible = std::max(size.Flexible, 1.0f);
    return size;
}

void LinearLayout::PlaceInCell(RectTransform& child, int axis, float start, float cellSize) const
{
    // An uncontrolled child keeps its size inside a cell that may be larger: 40 in a cell of 100
    // with a share of 0.5 starts 30 in.
    const float size = _controls[std::size_t(axis)] ? cellSize : child.SizeDelta()[axis];
    child.PlaceOnAxis(axis, start + (cellSize - size) * ShareOf(ChildAlignment(), axis), size);
}

LayoutSize FlowLayout::Measure(int axis)
{
    float size = 0.0f;
    // Without a column limit, infinite width puts all children on one line, which gives the
    // preferred width. Heights need the real width, as that decides the line breaks.
    const std::vector<Line> lines = BreakLines(axis == 0 ? Infinity : InnerSize(0));
    for (const Line& line : lines)
        size = axis == 0 ? std::max(size, line.Size.x) : size + line.Size.y + (&line == &lines.front() ? 0.0f : _spacing.y);
    size += Padding().Sum(axis);
    // Lines can wrap when there is no column limit, so the width then has no minimum; otherwise
    // the minimum equals the preferred size.
    return {axis == 0 && _maxColumnCount <= 0 ? 0.0f : size, size, 0.0f};
}

void FlowLayout::ApplyLayout(int axis)
{
    // Only `left` matters on axis 0 and only `top` on axis 1, so a height not yet measured for
    // this pass does no harm on axis 0.
    float top = StartOffset(1, GetLayoutSize(1).Preferred - Padding().Sum(1));
    for (const Line& line : BreakLines(InnerSize(0)))
    {
        float left = StartOffset(0, line.Size.x);
        for (RectTransform* child : line.Children)
        {
            const float size = ChildSize(*child, axis);
            child->PlaceOnAxis(axis, axis == 0 ? left : top + (line.Size.y - size) * ShareOf(ChildAlignment(), 1), size);
            left += size + _spacing.x;
        }
        top += line.Size.y + _spacing.y;
    }
}

float FlowLayout::ChildSize(const RectTransform& child, int axis) const
{
    // Each axis decides for itself: a cell size of (80, 0) fixes the widths and leaves the heights
    // to the children.
    return _cellSize[axis] > 0.0f ? _cellSize[axis] : Layout::SizeOf(child, axis).Preferred;
}

std::vector<FlowLayout::Line> FlowLayout::BreakLines(float width) const
{
    // Keeps rounding in the summed widths from breaking a line that fits exactly.
    constexpr float Tolerance = 0.01f;
    std::vector<Line> lines;
    for (RectTransform* child : _children)
    {
        const float childWidth = ChildSize(*child, 0);
        const auto hasRoom = [&](const Line& line) {
            return _maxColumnCount > 0 ? int(line.Children.size()) < _maxColumnCount
                                       : line.Size.x + _spacing.x + childWidth <= width + Tolerance;
        };
        // A new line takes its first child without a test for room, so a child wider than the
        // group gets a line of its own.
        if (lines.empty() || !hasRoom(lines.back()))
            lines.emplace_back();
        Line& line = lines.back();
        line.Size.x += childWidth + (line.Children.empty() ? 0.0f : _spacing.x);
        line.Size.y = std::max(line.Size.y, ChildSize(*child, 1));
        line.Children.push_back(child);
    }
    return lines;
}
}
