/*
 * Holds the pairs of view and presenter for one model, and sweeps out pairs whose view has died
 * each time one is added.
 */
#include "economy/core/entities/EntityEntry.h"

#include <algorithm>

namespace Autoryn::Economy
{
void EntityEntry::Add(WeakRef<IEntityPresenter> presenter, WeakRef<IView> view)
{
    Remove(nullptr); // Views that died without detaching
    const auto held = std::ranges::find_if(_bindings, [&](const Binding& binding) { return binding.View == view; });
    if (held == _bindings.end())
        _bindings.push_back({std::move(view), std::move(presenter)});
    else if (_bindings.size() == 1)
        held->Presenter = std::move(presenter);
}

void EntityEntry::Remove(const IView* view)
{
    // A null view matches each binding whose weak reference no longer yields a view.
    std::erase_if(_bindings, [view](const Binding& binding) { return binding.View.Get() == view; });
}
}
