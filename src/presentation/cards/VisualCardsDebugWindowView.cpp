#include "presentation/cards/VisualCardsDebugWindowView.h"

#include "economy/core/entities/EntityContainer.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleUpgrade.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/garage/cards/Cards.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "platform/canvas/layout/Layout.h"
#include "presentation/cards/VisualCardButtonViews.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/controls/ScrollHelpers.h"
#include "ui/kit/controls/ScrollSnap.h"
#include "ui/kit/views/ViewFactory.h"
#include "ui/kit/widgets/GroupWidgets.h"

namespace Autoryn::Presentation
{
namespace
{
/// Its cards exist only for the window, and are never applied.
class VisualCardsDebugWindowPresenter final : public AbstractPresenter<Player, VisualCardsDebugWindowView>
{
    using AbstractPresenter::AbstractPresenter;

    void Initialize() override
    {
        for (const Ref<VehicleSaleInfo>& vehicle : Model()->GetGarage()->VehiclesSaleInfos())
            for (const Ref<VehicleUpgradeCategory>& category : vehicle->UpgrageCategories())
                for (const Ref<VehicleUpgrade>& upgrade : category->Upgrades())
                    AddCard(upgrade);
    }

    void AddCard(const Ref<VehicleUpgrade>& upgrade)
    {
        const Ref<VisualUpgradeCard> card = _visualUpgradeCardModels.emplace_back(MakeRef<VisualUpgradeCard>(upgrade));
        card->Register(EntityContainer::Instance());
        card->Initialize();
        _visualUpgradeCardViews[upgrade->CarId()].push_back(ViewFactory::GetOrCreateView<VisualUpgradeCardButtonView>(card));
    }

    void SetViewFields() override { View().SetVisualCardViews(_visualUpgradeCardViews); }

    void Uninitialize() override
    {
        for (const auto& [carId, views] : std::exchange(_visualUpgradeCardViews, {}))
            for (const Handle<AbstractVisualUpgradeCardButtonView>& view : views)
                if (view)
                    view->DestroyView(true);

        for (const Ref<VisualUpgradeCard>& card : std::exchange(_visualUpgradeCardModels, {}))
        {
            card->Uninitialize();
            card->Unregister(EntityContainer::Instance());
        }
    }

    std::vector<Ref<VisualUpgradeCard>> _visualUpgradeCardModels;
    VisualCardsDebugWindowView::Pages _visualUpgradeCardViews;
};
}

AUTORYN_DESCRIBE(VisualCardsDebugWindowView, AbstractWindowView)
{
    using Self = VisualCardsDebugWindowView;
    type.Field("ViewGroupWidgetsRoot", &Self::_viewGroupWidgetsRoot)
        .Field("ViewGroupWidgetPrefab", &Self::_viewGroupWidgetPrefab);
    type.Field("ScrollSnap", &Self::_scrollSnap).Field("Pagination", &Self::_pagination);
}

void VisualCardsDebugWindowView::SetVisualCardViews(const Pages& pages)
{
    int count = 0;
    for (const auto& [title, views] : pages)
    {
        if (_viewGroupWidgetsRoot->ChildCount() == count)
            Instantiate(_viewGroupWidgetPrefab, {.Parent = _viewGroupWidgetsRoot});
        ViewGroupWidget& group = *_viewGroupWidgetsRoot->Child(count++).GetComponent<ViewGroupWidget>();
        group.SetTitleText(title);
        group.SetViews(views);
    }
    for (int i = 0; i < _viewGroupWidgetsRoot->ChildCount(); ++i)
        _viewGroupWidgetsRoot->Child(i).GetObject().SetActive(i < count);

    _pagination->SetPageCount(count);
    if (const Handle<Transform> target = _scrollSnap->Target())
        _pagination->SetCurrentPage(target->SiblingIndex());
}

Ref<IPresenter> VisualCardsDebugWindowView::CreatePresenter()
{
    return MakeRef<VisualCardsDebugWindowPresenter>(*this);
}

void VisualCardsDebugWindowView::OnStart()
{
    AbstractWindowView::OnStart();
    // The pages were made before the window had its place on the canvas.
    Layout::RebuildNow(RectTransform::Of(*_viewGroupWidgetsRoot));
    _scrollSnap->Focus(ScrollSnapFocusType::Immediate);
}

void VisualCardsDebugWindowView::OnEnabled()
{
    AbstractWindowView::OnEnabled();
    _whileEnabled +=
        _scrollSnap->TargetChange.Connect([this](const Handle<Transform>&, int index) { _pagination->SetCurrentPage(index); });
    _whileEnabled += _pagination->CurrentPageChanged.Connect(
        [this](int index) { _scrollSnap->FocusTarget(_scrollSnap->GetTargetByIndex(index), ScrollSnapFocusType::Lerp); });
}
}
