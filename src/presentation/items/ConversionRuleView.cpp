/*
 * Fills a view with two rows of item views, one for what a conversion rule takes and one for what
 * it gives. The presenter keeps a ViewCacheList for each side, fed from the model's own lists, and
 * SetViewFields passes the resulting views on. The view then puts them under the matching root
 * through the shared Show helper.
 */
#include "presentation/items/ConversionRuleView.h"

#include "economy/player/items/ConversionRule.h"
#include "platform/base/Describe.h"
#include "presentation/items/ItemViews.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Presentation
{
namespace
{
class ConversionRulePresenter final : public AbstractPresenter<ConversionRule, ConversionRuleView>
{
    using AbstractPresenter::AbstractPresenter;

    void SetViewFields() override
    {
        View().SetItemsForCoversion(_itemForConversionViews.ViewList());
        View().SetResultItems(_resultItemViews.ViewList());
    }

    ViewCacheList<ItemQuantityView> _itemForConversionViews{this, [this] { return Model()->ItemsForConversion(); }};
    ViewCacheList<ItemQuantityView> _resultItemViews{this, [this] { return Model()->ResultItems(); }};
};

void Show(const Handle<Transform>& root, const std::vector<Handle<ItemQuantityView>>& items)
{
    for (const Handle<ItemQuantityView>& item : items)
    {
        // The parent is set before the activation, so that an item does not appear outside its row
        // first.
        UiTools::AddChild(root, item);
        item->SetActive(true);
    }
}
}

AUTORYN_DESCRIBE(ConversionRuleView, AbstractView)
{
    type.Field("ItemsForConversionRoot", &ConversionRuleView::_itemsForConversionRoot);
    type.Field("ResultItemsRoot", &ConversionRuleView::_resultItemsRoot);
}

void ConversionRuleView::SetItemsForCoversion(const std::vector<Handle<ItemQuantityView>>& items)
{
    Show(_itemsForConversionRoot, items);
}

void ConversionRuleView::SetResultItems(const std::vector<Handle<ItemQuantityView>>& items)
{
    Show(_resultItemsRoot, items);
}

Ref<IPresenter> ConversionRuleView::CreatePresenter()
{
    return MakeRef<ConversionRulePresenter>(*this);
}
}
