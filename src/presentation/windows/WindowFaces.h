#pragma once

#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/BaseWidget.h"

namespace Autoryn::Presentation
{
/// Turns a window to one of its faces, each of which is a trigger of its animator. Only the last request counts, however
/// many came while the window was hidden.
template <class Face>
void ShowFace(Ui::BaseWidget& window, Face face)
{
    for (const Face other : EnumValues<Face>())
        window.Saver().ResetTrigger(EnumName(other));
    window.Saver().SetTrigger(EnumName(face));
    window.Saver().UpdateAnimator();
}
}
