#include "ui/kit/views/AbstractDialogView.h"

#include "economy/city/GameSounds.h"
#include "platform/base/Describe.h"
#include "platform/base/MainThread.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(AbstractDialogView, AbstractView)
{
    type.Field("DialogWindow", &AbstractDialogView::_dialogWindow);
}

DialogWindow& AbstractDialogView::GetDialogWindow() const
{
    return _dialogWindow ? *_dialogWindow : *GetComponent<DialogWindow>();
}

void AbstractDialogView::SetDialogWindow(Handle<DialogWindow> window)
{
    _dialogWindow = std::move(window);
    _windowActiveChanged = GetDialogWindow().ActiveChanged.Connect(this, &AbstractDialogView::OnDialogWindowActiveChanged);
}

void AbstractDialogView::ShowDialog()
{
    ShowDialogSilently();
    // Asked aloud with the next frame, and only if the dialog is still up: the machines' way back through a dialog that
    // they close again at once, on their way to a window, shows it for no frame at all.
    MainThread::Post(this, [this, showing = ++_showings] {
        if (showing == _showings && !_isClosing)
            Economy::GameSounds::Play("Question");
    });
}

void AbstractDialogView::ShowDialogSilently()
{
    _isClosing = false;
    GetDialogWindow().ShowDialog();
}

void AbstractDialogView::HideDialog()
{
    _isClosing = true;
    GetDialogWindow().HideDialog();
}

void AbstractDialogView::HideDialogImmediate()
{
    AbstractDialogView::HideDialog();
    GetDialogWindow().GetObject().SetActive(false);
}

void AbstractDialogView::OnEnabled()
{
    AbstractView::OnEnabled();
    SetDialogWindow(_dialogWindow);
}

void AbstractDialogView::OnDisabled()
{
    _windowActiveChanged.Disconnect();
    AbstractView::OnDisabled();
}
}
