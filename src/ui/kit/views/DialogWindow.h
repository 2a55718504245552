#pragma once

#include "control/DialogType.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace Autoryn::Ui
{
class AnimatorStateSaver;

/// Shows and hides a dialog's object, and tells the game of each change with the next frame.
class DialogWindow : public Component
{
public:
    Control::DialogType GetDialogType() const { return _dialogType; }
    void SetDialogType(Control::DialogType type) { _dialogType = type; }

    bool Visible() const { return GetObject().IsActiveSelf(); }
    virtual void SetVisible(bool visible) { GetObject().SetActive(visible); }
    void ShowDialog() { SetVisible(true); }
    void HideDialog() { SetVisible(false); }

    Event<bool> ActiveChanged;

protected:
    void OnEnabled() override { DoActiveChanged(true); }
    void OnDisabled() override { DoActiveChanged(false); }

private:
    void DoActiveChanged(bool active);

    Control::DialogType _dialogType = Control::DialogType::Unknown;
};

/// Stays visible until its hide animation has ended. Its animator follows the flag "IsActive", and must leave its machine
/// through "Exit" and send "OnStateMachineExit" when that turns false: the game's flow waits for it.
class AnimatorDialogWindow : public DialogWindow
{
public:
    AUTORYN_REFLECTED(AnimatorDialogWindow);

    AnimatorStateSaver& Saver() const;
    void SetVisible(bool visible) override;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDisabled() override;

private:
    void OnStateMachineExit();
};
}
