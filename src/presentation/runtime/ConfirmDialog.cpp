/*
 * Carries out the shared parts of confirm dialogs and of dialogs that react to messages.
 * RequestHide closes nothing itself: it posts an event with the dialog's type, the result and the
 * follow-up action. The animator view copies the message manager's active state into its window's
 * animator, once on enabling and again on each change.
 */
#include "presentation/runtime/ConfirmDialog.h"

#include "platform/base/Describe.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/kit/messages/MessageManager.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(AbstractConfirmDialogView, AbstractDialogView)
{
    type.Field("ConfirmButton", &AbstractConfirmDialogView::_confirmButton)
        .Field("CloseButtons", &AbstractConfirmDialogView::_closeButtons);
}

AUTORYN_REGISTER(AbstractAnimatorDialogView, AbstractDialogView);

void RequestHide(const AbstractDialogView& view, HideDialogResult result, std::function<void()> afterHide, bool destroyImmediate)
{
    GameEventSystem::Post<HideDialogControlEvent>(view.GetDialogType(), nullptr, std::move(afterHide), destroyImmediate, result);
}

Handle<IButton> AbstractConfirmDialogView::ConfirmButton() const
{
    return _confirmButton;
}

std::vector<Handle<IButton>> AbstractConfirmDialogView::CloseButtons() const
{
    // Builds a new vector because the fields hold SimpleButton handles while callers work with
    // IButton.
    return {_closeButtons.begin(), _closeButtons.end()};
}

bool AbstractConfirmDialogView::HasActiveCloseButton() const
{
    return std::ranges::any_of(CloseButtons(), [](const Handle<IButton>& button) { return button->IsActive(); });
}

void AbstractAnimatorDialogView::UpdateHasMessageAnimatorParameters()
{
    GetAnimatorDialogWindow().Saver().SetBool("HasMessage", MessageManager::Instance().IsActive());
}

void AbstractAnimatorDialogView::OnEnabled()
{
    AbstractDialogView::OnEnabled();
    _whileEnabled +=
        MessageManager::Instance().IsActiveChanged.Connect(this, &AbstractAnimatorDialogView::UpdateHasMessageAnimatorParameters);
    // The signal tells only of later changes, so the present state is set by hand.
    UpdateHasMessageAnimatorParameters();
}
}
