/*
 * Keeps a list of item views in step with an item storage. The storage's Changed event refreshes
 * the whole presenter, while ItemAdded and ItemRemoved touch a single entry in the view cache. The
 * presenter is a template, so it works with a view type that offers SetItems and AddItem.
 */
#pragma once

#include "economy/player/items/ItemStorage.h"
#include "presentation/runtime/ViewCache.h"

namespace Autoryn::Presentation
{
/// Lists the entries of an item storage.
class BaseItemStorageView : public AbstractView
{
public:
    AUTORYN_REFLECTED(BaseItemStorageView);

    virtual void SetItems(const std::vector<Handle<AbstractView>>& items);
    virtual void AddItem(const Handle<AbstractView>& item);

protected:
    Handle<Transform> _itemViewsRoot;
};

class ItemStorageView final : public BaseItemStorageView
{
    Ref<IPresenter> CreatePresenter() override;
};

template <class TView, class TItemView>
class BaseItemStoragePresenter : public AbstractPresenter<ItemStorage<ItemQuantity>, TView>
{
public:
    using AbstractPresenter<ItemStorage<ItemQuantity>, TView>::AbstractPresenter;

protected:
    // The view cache asks for its models through this method, so an override decides which entries
    // are listed.
    virtual ItemQuantities GetItems() const { return this->Model()->GetItems(); }

    void SubscribeEvents() override
    {
        this->RefreshOn(this->Model()->Changed);
        this->Listen(this->Model()->ItemAdded, [this](const Ref<ItemQuantity>& entry) { _itemViews.AddModel(entry); });
        this->Listen(this->Model()->ItemRemoved, [this](const Ref<ItemQuantity>& entry) { RemoveItem(entry); });
    }

    void SetViewFields() override { _itemViews.SetViews(); }

    void UpdateViewCache() override
    {
        // A copy taken before the update, because a view that the cache gives up can no longer be
        // found in its list afterwards. RemoveItem relies on the same order.
        const auto before = _itemViews.ViewList();
        PresenterBase::UpdateViewCache();
        HideGivenUp(before);
    }

    void OnIsActiveChanged(bool isActive) override
    {
        PresenterBase::OnIsActiveChanged(isActive);
        if (isActive)
            _itemViews.SetViews();
    }

    ViewCacheList<TItemView> _itemViews{this, [this] { return GetItems(); },
                                        [this](const auto& views) {
                                            // Builds a new vector, since handles to TItemView have
                                            // to become handles to AbstractView for SetItems.
                                            this->View().SetItems({views.begin(), views.end()});
                                        },
                                        [this](const auto& view) { this->View().AddItem(view); }};

private:
    void RemoveItem(const Ref<ItemQuantity>& entry)
    {
        const auto before = _itemViews.ViewList();
        _itemViews.RemoveModel(entry);
        HideGivenUp(before);
    }

    /// A view that is given up stays on the screen until something hides it.
    static void HideGivenUp(const std::vector<Handle<TItemView>>& views)
    {
        for (const Handle<TItemView>& view : views)
            if (view->IsViewDestroyed())
                view->SetActive(false);
    }
};
}
