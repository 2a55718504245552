#pragma once

#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/views/ViewFactory.h"

namespace Autoryn::Presentation
{
/// The sub-views of a presenter's models. A cache is a member of its presenter, which fills it after `Initialize`, updates it
/// before each refresh and empties it after `Uninitialize`. Views whose model has gone are given up.
class ViewCacheBase
{
public:
    using Models = std::vector<Ref<IEntity>>;
    using Creator = std::function<Handle<AbstractView>(const Ref<IEntity>&)>;

    ViewCacheBase(const ViewCacheBase&) = delete;

    void UpdateViewCache();
    void DestroyViews();

protected:
    /// Without a creator, views are the factory's of `viewClass`.
    ViewCacheBase(PresenterBase* owner, const std::type_info& viewClass, std::function<Models()> models, Creator creator);

    /// Both go through the owner's SetViewField.
    void Add(const Ref<IEntity>& model, FunctionRef<void(const Handle<AbstractView>&)> added);
    void Remove(const Ref<IEntity>& model);
    Handle<AbstractView> Find(std::string_view id) const;

    std::vector<Handle<AbstractView>> _views; // In the order of the models

private:
    Models CurrentModels() const;

    PresenterBase& _owner;
    std::function<Models()> _models;
    Creator _creator;
};

/// One model, which may be none, and its view:
///
///     ViewCache<MoneyBarView> _moneyBar{this, [this] { return Model(); }};
template <class TView>
class ViewCache : public ViewCacheBase
{
public:
    template <class GetModel>
    ViewCache(PresenterBase* owner, GetModel model, Creator creator = {})
        : ViewCacheBase(
              owner, typeid(TView), [model] { return Models{Ref<IEntity>(model())}; }, std::move(creator))
    {
    }

    Handle<TView> View() const { return _views.empty() ? nullptr : As<TView>(_views.front()); }
    void DestroyView() { DestroyViews(); }
};

/// A changing list of models with a view each. Models that are none or not initialised are left out.
template <class TView>
class ViewCacheList : public ViewCacheBase
{
public:
    using Views = std::vector<Handle<TView>>;

    /// `setViews` hands the whole list to the owner's view, and `addView` one new view; either may be left out.
    template <class GetModels>
    ViewCacheList(PresenterBase* owner, GetModels models, std::function<void(const Views&)> setViews = {},
                  std::function<void(const Handle<TView>&)> addView = {}, Creator creator = {})
        : ViewCacheBase(
              owner, typeid(TView), [models] { return Copy(models()); }, std::move(creator)),
          _setViews(std::move(setViews)), _addView(std::move(addView))
    {
    }

    /// Those that still exist.
    Views ViewList() const
    {
        Views views;
        for (const Handle<AbstractView>& view : _views)
            if (view)
                views.push_back(As<TView>(view));
        return views;
    }

    void SetViews() const
    {
        if (_setViews)
            _setViews(ViewList());
    }

    void AddModel(const Ref<IEntity>& model)
    {
        Add(model, [this](const Handle<AbstractView>& view) { _addView ? _addView(As<TView>(view)) : SetViews(); });
    }

    void RemoveModel(const Ref<IEntity>& model) { Remove(model); }
    Handle<TView> GetViewById(std::string_view id) const { return As<TView>(Find(id)); }
    bool ContainsViewId(std::string_view id) const { return static_cast<bool>(Find(id)); }

private:
    template <class Range>
    static Models Copy(Range&& models)
    {
        Models copy;
        for (const auto& model : models)
            copy.emplace_back(model);
        return copy;
    }

    std::function<void(const Views&)> _setViews;
    std::function<void(const Handle<TView>&)> _addView;
};
}
