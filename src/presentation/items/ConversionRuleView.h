/*
 * Declares a view with one root for a rule's inputs and one for its results; the item views shown
 * under them come from its presenter.
 */
#pragma once

#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Presentation
{
class ItemQuantityView;

/// What a `ConversionRule` takes, and what it gives.
class ConversionRuleView final : public AbstractView
{
public:
    AUTORYN_REFLECTED(ConversionRuleView);

    void SetItemsForCoversion(const std::vector<Handle<ItemQuantityView>>& items);
    void SetResultItems(const std::vector<Handle<ItemQuantityView>>& items);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Transform> _itemsForConversionRoot;
    Handle<Transform> _resultItemsRoot;
};
}
