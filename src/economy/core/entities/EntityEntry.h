#pragma once

#include "economy/core/entities/IEntity.h"

#include <vector>

namespace Autoryn::Economy
{
/// What the registry needs of a view.
class IView : public virtual Object
{
public:
    /// Unbinds and disposes of the view; `andDisable` also hides it at once.
    virtual void DestroyView(bool andDisable) = 0;
};

/// What the registry needs of a presenter: only its identity.
class IEntityPresenter : public virtual Object
{
};

/// A registered model with the views that show it and their presenters. It does not keep those alive.
class EntityEntry
{
public:
    explicit EntityEntry(Ref<IEntity> model) : Model(std::move(model)) {}

    /// A lone view that is attached again takes the new presenter; among several it keeps its own.
    void Add(WeakRef<IEntityPresenter> presenter, WeakRef<IView> view);
    void Remove(const IView* view);

    template <class T = IView>
    std::vector<WeakRef<T>> GetViews() const
    {
        return Collect<T>(&Binding::View);
    }

    template <class T = IEntityPresenter>
    std::vector<WeakRef<T>> GetPresenters() const
    {
        return Collect<T>(&Binding::Presenter);
    }

    template <class T = IView>
    WeakRef<T> GetView() const
    {
        return First(GetViews<T>());
    }

    template <class T = IEntityPresenter>
    WeakRef<T> GetPresenter() const
    {
        return First(GetPresenters<T>());
    }

    Ref<IEntity> Model;

private:
    struct Binding
    {
        WeakRef<IView> View;
        WeakRef<IEntityPresenter> Presenter;
    };

    template <class T, class Role>
    std::vector<WeakRef<T>> Collect(WeakRef<Role> Binding::*role) const
    {
        std::vector<WeakRef<T>> found;
        for (const Binding& binding : _bindings)
            if (WeakRef<T> match = As<T>(binding.*role))
                found.push_back(std::move(match));
        return found;
    }

    template <class T>
    static WeakRef<T> First(const std::vector<WeakRef<T>>& all)
    {
        return all.empty() ? WeakRef<T>() : all.front();
    }

    std::vector<Binding> _bindings;
};
}
