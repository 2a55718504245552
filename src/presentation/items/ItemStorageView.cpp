/*
 * Puts the item views that BaseItemStoragePresenter hands over under one root, either as a whole
 * list or one at a time. ItemStorageView itself adds just the presenter, with ItemQuantityView as
 * the view of an entry.
 */
#include "presentation/items/ItemStorageView.h"

#include "platform/base/Describe.h"
#include "presentation/items/ItemViews.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Presentation
{
using ItemStoragePresenter = BaseItemStoragePresenter<ItemStorageView, ItemQuantityView>;

AUTORYN_DESCRIBE(BaseItemStorageView, AbstractView)
{
    type.Field("ItemViewsRoot", &BaseItemStorageView::_itemViewsRoot);
}

AUTORYN_REGISTER(ItemStorageView, BaseItemStorageView);

void BaseItemStorageView::SetItems(const std::vector<Handle<AbstractView>>& items)
{
    UiTools::AddChilds(_itemViewsRoot, items);
}

void BaseItemStorageView::AddItem(const Handle<AbstractView>& item)
{
    UiTools::AddChild(_itemViewsRoot, item);
}

Ref<IPresenter> ItemStorageView::CreatePresenter()
{
    return MakeRef<ItemStoragePresenter>(*this);
}
}
