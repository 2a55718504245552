#pragma once

#include "economy/core/entities/EntityEntry.h"
#include "ui/kit/base/BaseWidget.h"

namespace Autoryn::Ui
{
/// What a view needs of its presenter.
class IPresenter : public Economy::IEntityPresenter
{
public:
    virtual void Initalize(const std::string& id) = 0;
    virtual void Uninitalize() = 0;
};

/// Shows one model, which it knows only by id. It offers setters and raises events; the presenter that it makes does the rest.
/// Get views from `ViewFactory`, and hold them by `Handle`: they are shared, and the first `DestroyView` ends one for everybody.
class AbstractView : public BaseWidget, public virtual Economy::IView, public virtual IActivatable
{
public:
    /// Empty while the view is not bound.
    const std::string& Id() const { return _id; }
    bool IsInitialized() const { return !_id.empty(); }
    bool IsViewDestroyed() const { return _isViewDestroyed; }

    /// Binds the view to a model. One that was made from a template is destroyed when it is given up; any other is only hidden.
    virtual void SetId(const std::string& id, bool isInstantiated);
    /// Gives the view up. Without `andDisable` a visible view stays, unbound, until something hides it.
    void DestroyView(bool andDisable) override;

    /// False before the first start, so that what changes until then is shown by one refresh.
    bool IsActive() const override;
    void SetActive(bool active) override;

    /// The first `true` comes at the view's first start, never inside `SetId`.
    Event<bool> IsActiveChanged;

protected:
    virtual Ref<IPresenter> CreatePresenter() = 0;
    virtual void InitializePresenter();
    virtual void OnIsActiveAndEnabled();
    /// A view that should stay until it is out of sight arranges its own deactivation here, and answers true.
    virtual bool DestroyWhenOutOfSight() { return false; }

    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void Unbind();

    Ref<IPresenter> _presenter;
    std::string _id;
    bool _didStart = false;
    bool _isInstantiated = false;
    bool _isViewDestroyed = false;
};

/// A view whose animator starts afresh with each binding.
class AbstractAnimatorView : public AbstractView
{
public:
    void SetId(const std::string& id, bool isInstantiated) override;
    void DestroyView(bool andDisable) override;
};

/// The view of a whole window, which is always switched off when it is given up.
class AbstractWindowView : public AbstractView
{
public:
    void DestroyView(bool) override { AbstractView::DestroyView(true); }
};
}
