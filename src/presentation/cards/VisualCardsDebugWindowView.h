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
class AbstractVisualUpgradeCardButtonView;

/// For developers: the card of every visual upgrade, on a page for each vehicle.
class VisualCardsDebugWindowView final : public AbstractWindowView
{
public:
    AUTORYN_REFLECTED(VisualCardsDebugWindowView);

    /// By title.
    using Pages = OrderedMap<std::string, std::vector<Handle<AbstractVisualUpgradeCardButtonView>>>;

    void SetVisualCardViews(const Pages& pages);

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnEnabled() override;
    void OnStart() override;

    Handle<Transform> _viewGroupWidgetsRoot;
    Handle<ViewGroupWidget> _viewGroupWidgetPrefab;
    Handle<ScrollSnap> _scrollSnap;
    Handle<Pagination> _pagination;
};
}
