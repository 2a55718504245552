/*
 * Places tooltips and tutorial bubbles in world space and keeps them within a given rectangle. A
 * tooltip is put on its target and pushed inside, then its pointer goes back to the target and the
 * side parts are stretched to meet it. A tutorial bubble is placed afresh in each `OnUpdate`:
 * beside the arrow, then inside the restriction, then off the areas of the enabled
 * `TutorialKeepClear` markers. Those markers enter and leave the shared list `keptClear` as they
 * are enabled and disabled.
 */
#include "ui/kit/widgets/TooltipWidget.h"

#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/layout/Layout.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"

#include <optional>

namespace Autoryn::Ui
{
namespace
{
Global<std::vector<Handle<TutorialKeepClear>>> keptClear;

void MoveInside(RectTransform& rect, const Rect& restriction)
{
    // The overhang is signed and is taken away from the position: a rectangle that sticks out by
    // 20 on the right moves 20 to the left. Depth is unchanged.
    const Vector2 overhang = UiTools::ConstrainRect(UiTools::GetWorldRect(rect), restriction);
    rect.GetTransform().SetPosition(rect.GetTransform().Position() - Vector3(overhang, 0.0f));
}

void Cover(const Handle<RectTransform>& part, const Rect& worldArea)
{
    if (!part)
        return;
    Transform& transform = part->GetTransform();
    // The area's centre becomes the part's position, so the part covers the area only if its pivot
    // is in its middle.
    transform.SetPosition({worldArea.Center(), 0.0f});
    // Sizes are set in local units, so the world size is divided by the part's scale: 200 across
    // at a scale of 2 becomes 100. A mirrored or turned part would give negative lengths, hence
    // the absolute value.
    part->SetSize(glm::abs(Vector2(transform.InverseTransformVector({worldArea.Size(), 0.0f}))));
}
}

AUTORYN_DESCRIBE(TooltipWidget, BaseWidget)
{
    type.Field("LeftPartTransform", &TooltipWidget::_leftPartTransform)
        .Field("RightPartTransform", &TooltipWidget::_rightPartTransform);
    type.Field("CenterPartTransform", &TooltipWidget::_centerPartTransform);
}

AUTORYN_DESCRIBE(TextTooltipWidget, TooltipWidget)
{
    type.Field("TooltipText", &TextTooltipWidget::_tooltipText);
}

AUTORYN_DESCRIBE(GroupTextTooltipWidget, TooltipWidget)
{
    using Self = GroupTextTooltipWidget;
    type.Field("RowsRoot", &Self::_rowsRoot).Field("LabelsRoot", &Self::_labelsRoot).Field("ValuesRoot", &Self::_valuesRoot);
    type.Field("LabelPrefab", &Self::_labelPrefab).Field("ValuePrefab", &Self::_valuePrefab);
}

AUTORYN_REGISTER(TutorialKeepClear, Component);

AUTORYN_DESCRIBE(FadeTutorialArrowWidget, BaseWidget)
{
    using Self = FadeTutorialArrowWidget;
    type.Field("RestrictionRectTransform", &Self::_restrictionRectTransform)
        .Field("TextRectTransform", &Self::_textRectTransform);
    type.Field("ArrowAttachPoint", &Self::_arrowAttachPoint);
}

void TooltipWidget::OnEnabled()
{
    BaseWidget::OnEnabled();
    // Positioning reads the bubble's world rectangle, so its size has to be settled before anyone
    // calls `UpdatePosition`.
    Layout::RebuildNow(GetRect());
}

void TooltipWidget::UpdatePosition(const Vector3& target, const Rect& restriction)
{
    GetTransform().SetPosition(target);
    MoveInside(GetRect(), restriction);
    // The pointer comes last: set before the push, it would be carried off the target together
    // with the bubble.
    UpdatePosition(target);
}

void TooltipWidget::UpdatePosition(const Vector3& target)
{
    if (_centerPartTransform)
        _centerPartTransform->GetTransform().SetPosition(target);
    UpdatePosition();
}

void TooltipWidget::UpdatePosition()
{
    if (!_centerPartTransform)
        return;
    const Rect panel = UiTools::GetWorldRect(GetRect());
    const Rect pointer = UiTools::GetWorldRect(*_centerPartTransform);
    // With a panel from 0 to 300 and a pointer from 100 to 120, the left part covers 0 to 100 and
    // the right part 120 to 300.
    Cover(_leftPartTransform, {panel.X, pointer.Y, pointer.X - panel.X, panel.Height});
    Cover(_rightPartTransform, {pointer.XMax(), pointer.Y, panel.XMax() - pointer.XMax(), panel.Height});
}

void GroupTextTooltipWidget::SetText(const std::vector<RowData>& rows)
{
    FillColumn(*_labelsRoot, _labelPrefab, rows, &RowData::LabelData);
    FillColumn(*_valuesRoot, _valuePrefab, rows, &RowData::ValueData);
    UiTools::SetActive(_rowsRoot, !rows.empty());
}

// Cells are reused and never destroyed: after 5 rows, a call with 3 fills the first three and
// hides the other two. Each child of the root must carry a `LocalizedText`, so nothing else may be
// placed there.
void GroupTextTooltipWidget::FillColumn(Transform& root, const Handle<LocalizedText>& prefab, const std::vector<RowData>& rows,
                                        ColumnData RowData::*column)
{
    while (root.ChildCount() < std::ssize(rows))
        Instantiate(prefab, {.Parent = root});
    for (int i = 0; i < root.ChildCount(); ++i)
    {
        LocalizedText& cell = *root.Child(i).GetComponent<LocalizedText>();
        cell.GetObject().SetActive(i < std::ssize(rows));
        if (i >= std::ssize(rows))
            continue;
        cell.AddParameters((rows[i].*column).TextParams);
        cell.SetSourceString((rows[i].*column).SourceString);
    }
}

void FadeTutorialArrowWidget::OnUpdate()
{
    if (!_textRectTransform || !_arrowAttachPoint || !RootCanvas())
        return;
    Vector2 facing = Normalized(Vector2(_arrowAttachPoint->TransformVector(Axis::Up)));
    // A component beyond one half snaps to a full side, while a smaller one keeps its tilt. Facing
    // (0.26, 0.97) becomes (0.26, 1), and the pivot below (0.37, 0): the bubble stands above the
    // attach point, shifted slightly to the right.
    for (int axis = 0; axis < 2; ++axis)
        facing[axis] = std::abs(facing[axis]) > 0.5f ? SignOrOne(facing[axis]) : facing[axis];
    // The pivot is set before the position, as it is the pivot that lands on the attach point.
    _textRectTransform->SetPivot((1.0f - facing) / 2.0f);
    _textRectTransform->GetTransform().SetPosition(_arrowAttachPoint->Position());
    const Rect restriction =
        UiTools::GetWorldRect(_restrictionRectTransform ? *_restrictionRectTransform : RootCanvas()->GetRect());
    MoveInside(*_textRectTransform, restriction);
    KeepClear(restriction, facing);
}

void FadeTutorialArrowWidget::KeepClear(const Rect& restriction, Vector2 facing) const
{
    for (const Handle<TutorialKeepClear>& marker : TutorialKeepClear::All())
    {
        const Handle<RectTransform> kept = marker->GetComponent<RectTransform>();
        // Measured anew for each marker, since an earlier one may have moved the bubble.
        const Rect bubble = UiTools::GetWorldRect(*_textRectTransform);
        if (!kept || !marker->GetObject().IsActiveInHierarchy())
            continue;
        const Rect area = UiTools::GetWorldRect(*kept);
        if (!bubble.Overlaps(area))
            continue;
        // The shortest of the four moves that takes the bubble off the area and leaves it inside the restriction, save one
        // towards what the arrow points at. It stands a little apart, as edges that touch read as one.
        constexpr float gap = 8.0f; // Pixels
        // For a bubble from 100 to 300 across and an area from 250 to 400, the moves sideways are
        // 400 + 8 - 100 = 308 and 250 - 8 - 300 = -58, so the second is preferred if it is
        // allowed.
        const Vector2 moves[] = {{area.XMax() + gap - bubble.X, 0.0f},
                                 {area.X - gap - bubble.XMax(), 0.0f},
                                 {0.0f, area.YMax() + gap - bubble.Y},
                                 {0.0f, area.Y - gap - bubble.YMax()}};
        std::optional<Vector2> best;
        for (const Vector2& move : moves)
        {
            const Rect moved(bubble.Min() + move, bubble.Size());
            // The half pixel forgives rounding: `MoveInside` may have left the bubble right on an
            // edge, and a move along that edge must still count as inside.
            const bool inside = moved.X >= restriction.X - 0.5f && moved.XMax() <= restriction.XMax() + 0.5f &&
                                moved.Y >= restriction.Y - 0.5f && moved.YMax() <= restriction.YMax() + 0.5f;
            // The way the arrow faces is a turned vector, whose other axis is never quite 0: a move straight across it
            // counted as towards the target by a rounding error.
            const bool towardsTarget = move.x * facing.x + move.y * facing.y < -0.001f * Magnitude(move);
            if (inside && !towardsTarget && (!best || Magnitude(move) < Magnitude(*best)))
                best = move;
        }
        // When no move is allowed, the bubble stays where it is, over the area.
        if (best)
            _textRectTransform->GetTransform().SetPosition(_textRectTransform->GetTransform().Position() + Vector3(*best, 0.0f));
    }
}

const std::vector<Handle<TutorialKeepClear>>& TutorialKeepClear::All()
{
    // This is the live list and not a copy, so no marker may be enabled or disabled while someone
    // walks through it.
    return *keptClear;
}

void TutorialKeepClear::OnEnabled()
{
    // A marker enabled again goes to the end, so the order is that of the latest enabling.
    keptClear->push_back(this);
}

void TutorialKeepClear::OnDisabled()
{
    // Asks for the list without creating it, as a marker may be disabled when the list does not
    // exist.
    if (auto* markers = keptClear.IfCreated())
        std::erase(*markers, this);
}
}
