#pragma once

#include "control/events/DialogEvents.h"
#include <typeinfo>

namespace Autoryn::Ui
{
class AbstractDialogView;
}

namespace Autoryn::Flow
{
/// The class of view in which that dialog shows the model. Throws for a model that the dialog cannot show.
const std::type_info& DialogViewClass(Control::DialogType type, const Ref<Economy::IEntity>& model);

/// Hands the view whatever a request carries beside its model.
void ApplyDialogRequest(Ui::AbstractDialogView& view, const Control::ShowDialogControlEvent& request);
}
