/*
 * Keeps a tooltip bubble pointed at its target and reports when the tooltip should close. The
 * position is worked out when a target is set and again after each frame, so the bubble follows a
 * target that moves. Closing is only signalled through CloseButtonClicked; the presenter that
 * listens asks for the hide.
 */
#include "presentation/runtime/TooltipDialog.h"

#include "platform/base/Describe.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/layout/Layout.h"
#include "platform/input/Input.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/kit/widgets/TooltipWidget.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(AbstractTooltipDialogView, AbstractDialogView)
{
    type.Field("CloseButton", &AbstractTooltipDialogView::_closeButton)
        .Field("TooltipWidget", &AbstractTooltipDialogView::_tooltipWidget);
}

void AbstractTooltipDialogView::SetTarget(Handle<ITooltipTarget> target)
{
    _target = std::move(target);
    UpdatePosition();
}

void AbstractTooltipDialogView::UpdatePosition()
{
    const Handle<Canvas> canvas = RootCanvas();
    if (!_target || !canvas)
        return;
    // Without a world point for the target's pixels, the bubble stays where it was.
    if (const auto point = GetRect().ScreenToWorld(_target->ScreenPosition()))
        _tooltipWidget->UpdatePosition(*point, UiTools::GetWorldRect(canvas->GetRect()));
}

void AbstractTooltipDialogView::InitializePresenter()
{
    AbstractDialogView::InitializePresenter();
    Layout::RebuildNow(_tooltipWidget->GetRect());
}

void AbstractTooltipDialogView::OnEnabled()
{
    AbstractDialogView::OnEnabled();
    if (_closeButton)
        _whileEnabled += _closeButton->ButtonDowned.Connect([this] { CloseButtonClicked.Raise(); });
}

void AbstractTooltipDialogView::OnUpdate()
{
    // Only the first touch counts, and only in its Began phase, so a held finger does not close
    // the tooltip.
    if (!Input::Touches().empty() && Input::Touches().front().Phase == TouchPhase::Began)
        CloseButtonClicked.Raise();
}
}
