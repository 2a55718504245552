#pragma once

#include "platform/base/OrderedMap.h"
#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Ui
{
class Pagination;
class ScrollSnap;
class ViewGroupWidget;
}

namespace Autoryn::Presentation
{
/// A window of titled pages of views, with a dot for each page.
class AbstractPagedWindowView : public AbstractWindowView
{
public:
    AUTORYN_REFLECTED(AbstractPagedWindowView);

    /// By title.
    using Pages = OrderedMap<std::string, std::vector<Handle<AbstractView>>>;

    /// Pages that are no longer needed are hidden, and kept for later.
    void SetPages(const Pages& pages);

private:
    void OnEnabled() override;
    void OnStart() override;

    Handle<Transform> _viewGroupWidgetsRoot;
    Handle<ViewGroupWidget> _viewGroupWidgetPrefab;
    Handle<ScrollSnap> _scrollSnap;
    Handle<Pagination> _pagination;
};
}
