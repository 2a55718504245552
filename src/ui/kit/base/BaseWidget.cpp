/*
 * Gives widgets access to the saver and the canvas group on their object. Both are looked up on
 * first use, added when absent and then cached, so even a plain query such as Interactable() can
 * add a group.
 */
#include "ui/kit/base/BaseWidget.h"

#include "platform/base/Describe.h"
#include "platform/canvas/Canvas.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/TooltipTutorialTargetWidget.h"

namespace Autoryn::Ui
{
AUTORYN_REGISTER(BaseWidget, CanvasComponent);

AnimatorStateSaver& BaseWidget::Saver() const
{
    if (!_animatorStateSaver)
        _animatorStateSaver = GetObject().GetOrAddComponent<AnimatorStateSaver>();
    return *_animatorStateSaver;
}

CanvasGroup& BaseWidget::GetCanvasGroup() const
{
    if (!_canvasGroup)
        _canvasGroup = GetObject().GetOrAddComponent<CanvasGroup>();
    return *_canvasGroup;
}

bool BaseWidget::Interactable() const
{
    return GetCanvasGroup().Interactable();
}

void BaseWidget::SetInteractable(bool interactable)
{
    GetCanvasGroup().SetInteractable(interactable);
}

bool BaseWidget::BlocksRaycasts() const
{
    return GetCanvasGroup().BlocksRaycasts();
}

void BaseWidget::SetBlocksRaycasts(bool blocks)
{
    GetCanvasGroup().SetBlocksRaycasts(blocks);
}

std::vector<Handle<ITooltipTutorialTarget>> BaseWidget::GetTooltipTutorialTargets()
{
    return {GetObject().GetOrAddComponent<TooltipTutorialTargetWidget>()};
}

Handle<ITooltipTutorialTarget> BaseWidget::GetTooltipTutorialTarget()
{
    // Goes through the virtual list, so an override of GetTooltipTutorialTargets also decides this
    // answer: its first entry, or null when it returns none.
    const auto targets = GetTooltipTutorialTargets();
    return targets.empty() ? nullptr : targets.front();
}
}
