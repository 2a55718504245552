#pragma once

#include "presentation/runtime/ViewCache.h"

namespace Autoryn::Economy
{
class DailyMissionElement;
}

namespace Autoryn::Presentation
{
// Views of other areas that several dialogs show.

/// A dialog's own copy of a card's button, apart from the store's; none for a kind that has no copy.
Handle<AbstractView> GetOrCreateCardCloneView(const Ref<IEntity>& model);

/// Puts the view into the slot, which takes no room while there is none.
void FillSlot(const Handle<Transform>& slot, const Handle<AbstractView>& view);

/// The progress of the player's job, while there is one.
class JobProgressViewCache : public ViewCache<AbstractView>
{
public:
    explicit JobProgressViewCache(PresenterBase* owner);
};
}
