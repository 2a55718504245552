#pragma once

#include "economy/core/events/GameEventSystem.h"
#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Presentation
{
class ViewCacheBase;

/// Keeps a view in step with its model: the part that does not depend on their classes. See docs/presenters.md.
class PresenterBase : public IPresenter
{
public:
    void Initalize(const std::string& id) override;
    void Uninitalize() override;
    bool IsInitialized() const { return _isInitialized; }

protected:
    explicit PresenterBase(AbstractView& view) : _view(&view) {}

    // Binding runs Initialize, fills the caches, then runs SubscribeEvents and SetViewFields. An override calls its base.
    virtual void Initialize() {}
    /// Runs again after a configuration has been applied. What it connects through Listen is dropped without being asked.
    virtual void SubscribeEvents() {}
    /// Writes every field of the view.
    virtual void SetViewFields() {}
    /// Brings the sub-view caches up to date, in the order of their declaration; runs before every later SetViewFields.
    virtual void UpdateViewCache();
    /// Only for connections that are kept in bags of the presenter's own.
    virtual void UnsubscribeEvents() {}
    /// The caches give up their views after it. Model and view stay at hand.
    virtual void Uninitialize() {}
    virtual void OnIsActiveChanged(bool isActive);

    bool CanSet() const { return _view && _view->IsActive(); }
    /// Updates the caches and every field now, or when the view next becomes active.
    void Refresh();
    /// Runs one update of the view now; while the view is hidden, drops it and owes a Refresh instead.
    void SetViewField(FunctionRef<void()> update);

    /// Ties a connection to the time for which the presenter is subscribed.
    void RegisterDisposable(Connection connection) { _connections += std::move(connection); }

    /// `Listen(View().BuyButton().ButtonClicked, [this] { Buy(); });`
    template <class... Args, class Handler>
    void Listen(const Event<Args...>& event, Handler handler)
    {
        RegisterDisposable(event.Connect(this, std::move(handler)));
    }

    /// Like Listen, for a handler that only updates the view and so goes through SetViewField. It takes no arguments.
    template <class... Args>
    void Follow(const Event<Args...>& event, std::function<void()> update)
    {
        Listen(event, Deferrable{this, std::move(update)});
    }

    template <class... Events>
    void RefreshOn(const Events&... events)
    {
        (RegisterDisposable(events.Connect(this, &PresenterBase::Refresh)), ...);
    }

    /// Posting may give up the view inside the call; the presenter and the view both last until the frame ends.
    template <class GameEvent, class... Args>
    static void Post(Args&&... args)
    {
        GameEventSystem::Post<GameEvent>(std::forward<Args>(args)...);
    }

    /// Keeps the entity as the model if it is of the right class.
    virtual bool TakeModel(const Ref<IEntity>& entity) = 0;

private:
    friend class ViewCacheBase;

    struct Deferrable
    {
        void operator()() const { Presenter->SetViewField(Update); }

        PresenterBase* Presenter;
        std::function<void()> Update;
    };

    void Subscribe();
    void Unsubscribe();
    void OnConfigBeforeApply();
    void OnConfigApplied();

    Handle<AbstractView> _view;
    std::string _modelId;
    std::vector<ViewCacheBase*> _caches;
    Connections _connections;
    Connection _configApplied;
    bool _changedWhenDisable = false; // An update was dropped, so a full refresh is owed
    bool _isInitialized = false;
    bool _isSubscribed = false;
};

template <class TModel, class TView>
class AbstractPresenter : public PresenterBase
{
public:
    explicit AbstractPresenter(TView& view) : PresenterBase(view), _view(&view) {}

protected:
    /// Kept after unbinding, for actions that run when the view has gone.
    const Ref<TModel>& Model() const { return _model; }
    /// Throws once the view has been destroyed: deferred work tests `HasView()` first.
    TView& View() const { return *_view; }
    bool HasView() const { return _view && !_view->IsViewDestroyed(); }

private:
    bool TakeModel(const Ref<IEntity>& entity) final
    {
        _model = As<TModel>(entity);
        return static_cast<bool>(_model);
    }

    Ref<TModel> _model;
    Handle<TView> _view;
};

template <class TModel, class TView>
using AbstractDialogPresenter = AbstractPresenter<TModel, TView>;
}
