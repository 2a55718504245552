/*
 * Fills a scrolling window with one group widget for each titled page and keeps the scroll snap
 * and the pagination in step. SetPages reuses the widgets already under the root, OnStart settles
 * the layout and then the focus, and OnEnabled ties the two controls together in both directions:
 * a new snap target sets the current page, and a new current page scrolls to its target.
 */
#include "presentation/windows/AbstractPagedWindowView.h"

#include "platform/base/Describe.h"
#include "platform/canvas/layout/Layout.h"
#include "ui/kit/controls/ScrollHelpers.h"
#include "ui/kit/controls/ScrollSnap.h"
#include "ui/kit/widgets/GroupWidgets.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(AbstractPagedWindowView, AbstractWindowView)
{
    using Self = AbstractPagedWindowView;
    type.Field("ViewGroupWidgetsRoot", &Self::_viewGroupWidgetsRoot)
        .Field("ViewGroupWidgetPrefab", &Self::_viewGroupWidgetPrefab);
    type.Field("ScrollSnap", &Self::_scrollSnap).Field("Pagination", &Self::_pagination);
}

void AbstractPagedWindowView::SetPages(const Pages& pages)
{
    int count = 0;
    for (const auto& [title, views] : pages)
    {
        // Adds a widget only when the existing children run out. With 2 children and 3 pages, the
        // third pass finds count at 2, makes one more child, and the next line picks it up as
        // child 2.
        if (_viewGroupWidgetsRoot->ChildCount() == count)
            Instantiate(_viewGroupWidgetPrefab, {.Parent = _viewGroupWidgetsRoot});
        ViewGroupWidget& group = *_viewGroupWidgetsRoot->Child(count++).GetComponent<ViewGroupWidget>();
        group.SetTitleText(title);
        group.SetViews(views);
    }
    // Children past the count are left from an earlier, longer call. With 5 children and 3 pages,
    // 3 and 4 are switched off.
    for (int i = 0; i < _viewGroupWidgetsRoot->ChildCount(); ++i)
        _viewGroupWidgetsRoot->Child(i).GetObject().SetActive(i < count);

    _pagination->SetPageCount(count);
    // With no target yet, the current page stays as it is.
    if (const Handle<Transform> target = _scrollSnap->Target())
        _pagination->SetCurrentPage(target->SiblingIndex());
}

void AbstractPagedWindowView::OnStart()
{
    AbstractWindowView::OnStart();
    // The pages were made before the window had its place on the canvas.
    Layout::RebuildNow(RectTransform::Of(*_viewGroupWidgetsRoot));
    _scrollSnap->Focus(ScrollSnapFocusType::Immediate);
}

void AbstractPagedWindowView::OnEnabled()
{
    AbstractWindowView::OnEnabled();
    _whileEnabled +=
        _scrollSnap->TargetChange.Connect([this](const Handle<Transform>&, int index) { _pagination->SetCurrentPage(index); });
    _whileEnabled += _pagination->CurrentPageChanged.Connect(
        [this](int index) { _scrollSnap->FocusTarget(_scrollSnap->GetTargetByIndex(index), ScrollSnapFocusType::Lerp); });
}
}
