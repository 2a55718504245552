#pragma once

#include "platform/canvas/CanvasComponent.h"
#include "ui/kit/base/WidgetRoles.h"

namespace Autoryn
{
class CanvasGroup;
}

namespace Autoryn::Ui
{
class AnimatorStateSaver;

/// Base of every widget and view. An override of a lifecycle callback calls its base.
class BaseWidget : public CanvasComponent, public virtual ITutorialTarget
{
public:
    /// Every animator parameter goes through this. It is added to the object when it has none, and so is the group.
    AnimatorStateSaver& Saver() const;
    CanvasGroup& GetCanvasGroup() const;

    bool Interactable() const;
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const;
    void SetBlocksRaycasts(bool blocks);

    /// By default the object's own `TooltipTutorialTargetWidget`, which is added on demand.
    virtual std::vector<Handle<ITooltipTutorialTarget>> GetTooltipTutorialTargets();
    Handle<ITooltipTutorialTarget> GetTooltipTutorialTarget() override;

protected:
    void OnDisabled() override { _whileEnabled.Clear(); }

    /// Fill it in `OnEnabled`; it is emptied when the widget is disabled.
    Connections _whileEnabled;

private:
    mutable Handle<AnimatorStateSaver> _animatorStateSaver;
    mutable Handle<CanvasGroup> _canvasGroup;
};
}
