/*
 * Keeps one list of sub-views in step with a presenter's models. A full update rebuilds the list
 * and destroys the views that dropped out, while Add and Remove change single entries through the
 * owner's SetViewField.
 */
#include "presentation/runtime/ViewCache.h"

namespace Autoryn::Presentation
{
namespace
{
template <class T>
bool Contains(const std::vector<T>& items, const T& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}
}

ViewCacheBase::ViewCacheBase(PresenterBase* owner, const std::type_info& viewClass, std::function<Models()> models,
                             Creator creator)
    : _owner(*owner), _models(std::move(models)), _creator(std::move(creator))
{
    // Capturing the type by reference is sound because type_info objects live until the program
    // ends.
    if (!_creator)
        _creator = [&viewClass](const Ref<IEntity>& model) { return ViewFactory::GetOrCreateView(viewClass, model); };
    _owner._caches.push_back(this);
}

ViewCacheBase::Models ViewCacheBase::CurrentModels() const
{
    Models models = _models();
    std::erase_if(models, [](const Ref<IEntity>& model) { return !model || !model->IsInitialized(); });
    return models;
}

void ViewCacheBase::UpdateViewCache()
{
    std::vector<Handle<AbstractView>> views;
    for (const Ref<IEntity>& model : CurrentModels())
        if (Handle<AbstractView> view = _creator(model))
            views.push_back(std::move(view));
    // The new list is in place before any old view is destroyed. If the models go from A, B to B,
    // C and the creator returns B's existing view, only A's view is destroyed.
    for (const Handle<AbstractView>& old : std::exchange(_views, views))
        if (old && !Contains(views, old))
            old->DestroyView(false);
}

void ViewCacheBase::DestroyViews()
{
    for (const Handle<AbstractView>& view : std::exchange(_views, {}))
        if (view)
            view->DestroyView(false);
}

void ViewCacheBase::Add(const Ref<IEntity>& model, FunctionRef<void(const Handle<AbstractView>&)> added)
{
    _owner.SetViewField([&] {
        // A model that its source does not list, or that is not initialised, gets no view.
        const Handle<AbstractView> view = Contains(CurrentModels(), model) ? _creator(model) : nullptr;
        if (!view || Contains(_views, view))
            return;
        _views.push_back(view);
        added(view);
    });
}

void ViewCacheBase::Remove(const Ref<IEntity>& model)
{
    _owner.SetViewField([&] {
        if (const Handle<AbstractView> view = Find(model->Id()))
            view->DestroyView(false);
        // Also sweeps out other entries whose view has gone or is no longer initialised.
        std::erase_if(_views, [](const Handle<AbstractView>& view) { return !view || !view->IsInitialized(); });
    });
}

Handle<AbstractView> ViewCacheBase::Find(std::string_view id) const
{
    const auto found = std::ranges::find_if(_views, [id](const Handle<AbstractView>& view) { return view && view->Id() == id; });
    return found == _views.end() ? nullptr : *found;
}
}
