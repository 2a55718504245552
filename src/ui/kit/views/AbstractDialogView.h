#pragma once

#include "ui/kit/views/AbstractView.h"
#include "ui/kit/views/DialogWindow.h"

namespace Autoryn::Ui
{
/// The view of a dialog. The dialog machines show it, hide it, give it up, and wait until it is no longer visible.
class AbstractDialogView : public AbstractView
{
public:
    AUTORYN_REFLECTED(AbstractDialogView);

    /// The one that the template names, or else the one on the view's own object.
    DialogWindow& GetDialogWindow() const;

    Control::DialogType GetDialogType() const { return GetDialogWindow().GetDialogType(); }
    virtual void SetDialogType(Control::DialogType type) { GetDialogWindow().SetDialogType(type); }

    /// A window whose parents are hidden cannot finish its hide animation, so it does not count as visible.
    bool Visible() const { return GetDialogWindow().GetObject().IsActiveInHierarchy(); }
    virtual void ShowDialog();
    virtual void HideDialog();
    virtual void HideDialogImmediate();

    /// Whether it has been hidden since it was last shown.
    bool IsClosing() const { return _isClosing; }

    Event<bool> ActiveChanged;

protected:
    void ShowDialogSilently();
    void SetDialogWindow(Handle<DialogWindow> window);
    virtual void OnDialogWindowActiveChanged(bool active) { ActiveChanged.Raise(active); }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    Handle<DialogWindow> _dialogWindow;
    Connection _windowActiveChanged;
    bool _isClosing = false;
    int _showings = 0; // Only the last one asks aloud
};
}
