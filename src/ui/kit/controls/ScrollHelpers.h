#pragma once

#include "platform/canvas/events/PointerEvent.h"
#include "ui/kit/base/BaseWidget.h"

namespace Autoryn
{
class ScrollArea;
class Toggle;
}

namespace Autoryn::Ui
{
/// Makes the scroll area on its object endless, by moving children from one end of its row or column to the other.
class InfinityScroll final : public BaseWidget
{
public:
    Event<> MovedChildFromLastToFirst;
    Event<> MovedChildFromFirstToLast;

private:
    void OnEnabled() override;
    void Wrap(ScrollArea& area, int axis);
};

/// A row of toggles, one for each page.
class Pagination final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(Pagination);

    int PageCount() const { return static_cast<int>(_pages.size()); }
    void SetPageCount(int count);
    int CurrentPage() const { return _currentPage; }
    void SetCurrentPage(int page);
    void AddPage();
    void RemovePage();

    Event<int> CurrentPageChanged;

private:
    struct Page
    {
        Handle<Toggle> Switch;
        Connection Switched;
    };

    Handle<Toggle> _itemTemplate;
    std::vector<Page> _pages;
    int _currentPage = -1;
};

/// Sends the list on its object back to the zero end of its range: it is held a little beyond, and then springs back.
class ResetScrollRectWidget final : public BaseWidget, public IDragHandler
{
public:
    AUTORYN_REFLECTED(ResetScrollRectWidget);

    ScrollArea& ScrollRect() const;
    bool InProgress() const { return _inProgress; }
    void ResetScroll();
    /// Calls back in the first later frame in which no reset is in progress.
    void WaitWhileResetScrollRectComplete(std::function<void()> onComplete);

    void OnBeginDrag(PointerEvent& event) override;

private:
    void OnDisabled() override;
    Routine Hold();
    Routine CallWhenDone(std::function<void()> onComplete);
    void Release();

    float _startDelayTime = 0.2f; // Real seconds
    RoutineHandle _hold;
    bool _inProgress = false;
};
}
