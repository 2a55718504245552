/*
 * Binds a presenter to the model registered under an id, keeps its view up to date and undoes the
 * binding. Binding takes the model, fills the caches, subscribes and writes the fields, in that
 * order. Subscriptions are dropped before a configuration is applied; afterwards they are made
 * again and the fields rewritten. Updates for an inactive view are not queued: a flag notes that a
 * full refresh is owed, and activation carries it out.
 */
#include "presentation/runtime/AbstractPresenter.h"

#include "economy/config/ConfigHelper.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/PlayerManager.h"
#include "platform/base/Log.h"
#include "presentation/runtime/ViewCache.h"

namespace Autoryn::Presentation
{
void PresenterBase::Initalize(const std::string& id)
{
    _configApplied.Disconnect();
    if (_isInitialized)
        return;
    const Ref<EntityEntry> entry = EntityContainer::Instance().GetEntityById(id);
    if (!entry)
        return Log::Warning("{} has no model: \"{}\" is not registered", ClassName(*_view), id);
    if (!TakeModel(entry->Model))
        return Log::Error("{} cannot show a {}", ClassName(*_view), ClassName(*entry->Model));

    entry->Add(this, _view);
    // Set before the hooks run, because Uninitalize does nothing without an id: if Initialize
    // throws, the entry can still be removed.
    _modelId = id;
    Initialize();
    PresenterBase::UpdateViewCache();
    Subscribe();
    SetViewFields();
    _changedWhenDisable = false;
    _isInitialized = true;
}

void PresenterBase::Uninitalize()
{
    _configApplied.Disconnect();
    // A binding that failed half-way is undone like one that was completed.
    const std::string id = std::exchange(_modelId, {});
    if (id.empty())
        return;
    Unsubscribe();
    Guarded([this] { Uninitialize(); });
    for (ViewCacheBase* cache : _caches)
        cache->DestroyViews();
    if (const Ref<EntityEntry> entry = EntityContainer::Instance().GetEntityById(id))
        entry->Remove(_view.Get());
    _isInitialized = false;
}

void PresenterBase::Subscribe()
{
    _isSubscribed = true;
    RegisterDisposable(_view->IsActiveChanged.Connect(this, &PresenterBase::OnIsActiveChanged));
    RegisterDisposable(ConfigHelper::ConfigBeforeApply().Connect(this, &PresenterBase::OnConfigBeforeApply));
    RegisterDisposable(PlayerManager::PlayerBeforeUnloaded().Connect(this, &PresenterBase::Unsubscribe));
    SubscribeEvents();
}

void PresenterBase::Unsubscribe()
{
    _connections.Clear();
    if (std::exchange(_isSubscribed, false))
        UnsubscribeEvents();
}

void PresenterBase::OnConfigBeforeApply()
{
    Unsubscribe();
    // Kept out of _connections, which Unsubscribe clears, because it must last through the time
    // without subscriptions.
    _configApplied = ConfigHelper::ConfigApplied().Connect(this, &PresenterBase::OnConfigApplied);
}

void PresenterBase::OnConfigApplied()
{
    _configApplied.Disconnect();
    Subscribe();
    UpdateViewCache();
    SetViewFields();
    // Activity changes went unheard while unsubscribed, so the present state is passed on to the
    // overrides.
    OnIsActiveChanged(CanSet());
    _changedWhenDisable = false;
}

void PresenterBase::UpdateViewCache()
{
    for (ViewCacheBase* cache : _caches)
        cache->UpdateViewCache();
}

void PresenterBase::OnIsActiveChanged(bool isActive)
{
    if (_isInitialized && isActive && _changedWhenDisable)
        Refresh();
}

void PresenterBase::Refresh()
{
    SetViewField([this] {
        UpdateViewCache();
        SetViewFields();
        _changedWhenDisable = false;
    });
}

void PresenterBase::SetViewField(FunctionRef<void()> update)
{
    if (!CanSet())
        _changedWhenDisable = true;
    else if (!_modelId.empty())
        update();
}
}
