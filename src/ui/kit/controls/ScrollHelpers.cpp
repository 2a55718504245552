/*
 * Helpers for scrolled lists: one wraps children round so that a row or column has no end, one
 * ties a strip of toggles to a current page, and one sends a list back to its start. The first and
 * last drive the ScrollArea on their own object. The reset disables that area for a while, and
 * Release is the one place that enables it again.
 */
#include "ui/kit/controls/ScrollHelpers.h"

#include "platform/base/Describe.h"
#include "platform/canvas/controls/ScrollArea.h"
#include "platform/canvas/controls/Toggle.h"
#include "platform/canvas/layout/LayoutGroup.h"

namespace Autoryn::Ui
{
AUTORYN_REGISTER(InfinityScroll, BaseWidget);

AUTORYN_DESCRIBE(Pagination, BaseWidget)
{
    type.Field("ItemTemplate", &Pagination::_itemTemplate);
}

AUTORYN_DESCRIBE(ResetScrollRectWidget, BaseWidget)
{
    type.Field("StartDelayTime", &ResetScrollRectWidget::_startDelayTime);
}

void InfinityScroll::OnEnabled()
{
    BaseWidget::OnEnabled();
    ScrollArea& area = *GetComponent<ScrollArea>();
    _whileEnabled += area.ValueChanged.Connect([this, &area] {
        if (area.IsHorizontal())
            Wrap(area, 0);
        if (area.IsVertical())
            Wrap(area, 1);
    });
}

void InfinityScroll::Wrap(ScrollArea& area, int axis)
{
    RectTransform& content = *area.Content();
    const Transform& row = content.GetTransform();
    // From 0 at the first child to 1 at the last: a column runs from the top, against the area's own direction.
    const auto position = [&] { return axis == 0 ? area.NormalizedPosition(0) : 1.0f - area.NormalizedPosition(1); };
    // The direction is settled once, before any child moves, so the loop cannot carry a child back
    // and forth.
    const bool pastFirst = position() < 0.0f;

    // Bounded, because content that is no longer than the view never covers it.
    int moves = 0;
    for (; moves < row.ChildCount() && (pastFirst ? position() < 0.0f : position() > 1.0f); ++moves)
    {
        Transform& child = row.Child(pastFirst ? row.ChildCount() - 1 : 0);
        child.SetSiblingIndex(pastFirst ? 0 : row.ChildCount() - 1);
        const float step =
            Layout::SizeOf(RectTransform::Of(child), axis).Preferred + content.GetComponent<LinearLayout>()->Spacing();
        Vector2 shifted = content.AnchoredPosition();
        // Makes up for the moved child, so the others stay where they are on screen. A child 100
        // wide with spacing 10, put in front of a row, pushes the rest right by 110, so the
        // content goes left by 110. In a column the signs are reversed, as y grows upwards.
        shifted[axis] += pastFirst == (axis == 0) ? -step : step;
        content.SetAnchoredPosition(shifted);
        (pastFirst ? MovedChildFromLastToFirst : MovedChildFromFirstToLast).Raise();
    }
    if (moves > 0)
        Layout::RebuildNow(content);
}

void Pagination::SetPageCount(int count)
{
    while (PageCount() < count)
        AddPage();
    while (PageCount() > std::max(count, 0))
        RemovePage();
}

void Pagination::SetCurrentPage(int page)
{
    // The upper bound goes first, so that with no pages the result is -1 and the next line
    // returns. With three pages, 5 becomes 2.
    page = std::min(std::max(page, 0), PageCount() - 1);
    // The new page is stored before the toggle is switched on, because the toggle calls back into
    // this method, which then finds nothing to change.
    if (page < 0 || std::exchange(_currentPage, page) == page)
        return;
    CurrentPageChanged.Raise(page);
    _pages[page].Switch->SetOn(true);
}

void Pagination::AddPage()
{
    const Handle<Toggle> toggle = Instantiate(_itemTemplate, {.Parent = this, .Active = true});
    toggle->SetGroup(GetObject().GetOrAddComponent<ToggleGroup>());
    // The captured index is the count before this entry is added. It stays right because pages are
    // only added and removed at the end.
    _pages.push_back({toggle, toggle->ValueChanged.Connect([this, page = PageCount()](bool on) {
                          if (on)
                              SetCurrentPage(page);
                      })});
}

void Pagination::RemovePage()
{
    if (_pages.empty())
        return;
    _pages.back().Switch->GetObject().Destroy();
    _pages.pop_back();
}

ScrollArea& ResetScrollRectWidget::ScrollRect() const
{
    return *GetComponent<ScrollArea>();
}

void ResetScrollRectWidget::ResetScroll()
{
    constexpr float overshoot = 225.0f;
    // Ends a hold that is still running, so that a second reset starts afresh with the area
    // enabled.
    Release();
    ScrollArea& area = ScrollRect();
    Layout::RebuildNow(*area.Content());
    const Vector2 excess = area.Content()->Size() - area.Viewport().Size();
    // Dividing by the excess gives the same overshoot for lists of any length: content of 1000 in
    // a view of 400 has an excess of 600 and goes to -0.375. Content that fits goes to 0, which
    // also avoids dividing by zero.
    for (int axis = 0; axis < 2; ++axis)
        if (axis == 0 ? area.IsHorizontal() : area.IsVertical())
            area.SetNormalizedPosition(axis, excess[axis] > 0.0f ? -overshoot / excess[axis] : 0.0f);
    if (_startDelayTime > 0.0f)
        _hold = StartRoutine(Hold());
}

Routine ResetScrollRectWidget::Hold()
{
    _inProgress = true;
    // While disabled, the area cannot spring back, so the list stays beyond its end until Release.
    ScrollRect().SetEnabled(false);
    co_await Wait::EndOfFrame();
    co_await Wait::EndOfFrame();
    co_await Wait::RealSeconds(_startDelayTime);
    // This stays last, since Release also stops the routine that is calling it.
    Release();
}

void ResetScrollRectWidget::Release()
{
    _hold.Stop();
    // Enables the area only if a hold had disabled it, so extra calls change nothing.
    if (std::exchange(_inProgress, false))
        ScrollRect().SetEnabled(true);
}

void ResetScrollRectWidget::WaitWhileResetScrollRectComplete(std::function<void()> onComplete)
{
    StartRoutine(CallWhenDone(std::move(onComplete)));
}

Routine ResetScrollRectWidget::CallWhenDone(std::function<void()> onComplete)
{
    do
        co_await Wait::NextFrame();
    while (_inProgress);
    onComplete();
}

void ResetScrollRectWidget::OnBeginDrag(PointerEvent& event)
{
    if (!_inProgress)
        return;
    // The area was disabled when the drag began, so it is enabled first and then handed the event.
    Release();
    ScrollRect().OnBeginDrag(event);
}

void ResetScrollRectWidget::OnDisabled()
{
    Release();
    BaseWidget::OnDisabled();
}
}
