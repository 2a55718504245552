/*
 * Switching a dialog's object on or off raises `ActiveChanged` at once and posts a game event that
 * the main thread sends later. The animated kind puts off the switching: hiding only clears the
 * animator's flag "IsActive", and the object goes inactive when the end of the animation calls
 * back.
 */
#include "ui/kit/views/DialogWindow.h"

#include "control/events/DialogEvents.h"
#include "economy/core/events/GameEventSystem.h"
#include "platform/base/Describe.h"
#include "platform/base/MainThread.h"
#include "ui/kit/base/AnimatorHelpers.h"
#include "ui/kit/base/AnimatorStateSaver.h"

namespace Autoryn::Ui
{
AUTORYN_REGISTER(DialogWindow, Component);

AUTORYN_DESCRIBE(AnimatorDialogWindow, DialogWindow)
{
    type.Method("OnStateMachineExit", &AnimatorDialogWindow::OnStateMachineExit);
}

void DialogWindow::DoActiveChanged(bool active)
{
    // A new window is told its type only after it has been enabled, and a closed one may be gone by the next frame.
    MainThread::Post([window = HandleOf(this), type = _dialogType, active] {
        Economy::GameEventSystem::Post<Control::ShowedHidedDialogControlEvent>(window ? window->_dialogType : type, active);
    });
    ActiveChanged.Raise(active);
}

AnimatorStateSaver& AnimatorDialogWindow::Saver() const
{
    return *GetObject().GetOrAddComponent<AnimatorStateSaver>();
}

void AnimatorDialogWindow::SetVisible(bool visible)
{
    Saver().SetBool("IsActive", visible);
    // Showing needs the object active at once. Hiding switches it off here only while the saver is
    // not initialized; otherwise `OnStateMachineExit` does it.
    if (visible || !Saver().IsInitialized())
        DialogWindow::SetVisible(visible);
}

void AnimatorDialogWindow::OnCreated()
{
    Saver();
}

void AnimatorDialogWindow::OnStart()
{
    GetObject().GetOrAddComponent<AnimatorStateNormalizedTimeSetter>();
}

void AnimatorDialogWindow::OnDisabled()
{
    if (!Visible())
        Saver().ResetData();
    DialogWindow::OnDisabled();
}

void AnimatorDialogWindow::OnStateMachineExit()
{
    MainThread::Post(this, [this] {
        // The flag is read when the posted call runs, so a dialog that was shown again in the
        // meantime stays.
        if (!Saver().GetBool("IsActive"))
            GetObject().SetActive(false);
    });
}
}
