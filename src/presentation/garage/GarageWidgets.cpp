/*
 * Feeds the garage's small widgets: repair times become a bar and a countdown, and a level track's
 * state becomes two animator flags.
 */
#include "presentation/garage/GarageWidgets.h"

#include "economy/settings/texts/TextFormatter.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Label.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/controls/ProgressBar.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(RepairProgressWidget, BaseWidget)
{
    using Self = RepairProgressWidget;
    type.Field("RepairProgressBar", &Self::_repairProgressBar).Field("BrokenRemainTimeLabel", &Self::_brokenRemainTimeLabel);
}

void RepairProgressWidget::SetTimes(float totalSeconds, float remainingSeconds)
{
    // The bar fills as the time runs out: with 100 seconds in all and 25 remaining it stands at
    // 0.75. The total must not be zero, as it is the divisor.
    _repairProgressBar->SetValue((totalSeconds - remainingSeconds) / totalSeconds);
    _brokenRemainTimeLabel->SetText(TextFormatter::FormatTimeHhMmSs(remainingSeconds));
}

void ShowLevelState(const BaseWidget& widget, const CardProgress& progress)
{
    // Both flags are set on each call, so neither keeps a former value. They are never true
    // together: waiting needs a level below the highest.
    widget.Saver().SetBool("IsMaxLevel", progress.IsMaxLevel());
    widget.Saver().SetBool("IsWaitUpgrade", progress.IsWaitUpgrade());
}
}
