#pragma once

#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Presentation
{
/// Draws nothing. It gives a running mission a presenter, which brings its parking places into the world and turns parking
/// into progress.
class AbstractFreerideMissionView : public AbstractView
{
};

/// None for a mission that has no view of its own.
Handle<AbstractView> GetOrCreateFreerideMissionView(const Ref<IEntity>& mission);
}
