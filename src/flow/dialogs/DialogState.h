#pragma once

#include "control/events/DialogEvents.h"
#include "flow/FsmHelper.h"

namespace Autoryn::Ui
{
class AbstractDialogView;
}

namespace Autoryn::Flow
{
/// One dialog is up. It keeps only its model's id, so a dialog that is returned to shows the model as it is then.
class DialogState final : public Control::State, public Control::IDialogState
{
public:
    DialogState(Control::DialogType type, Control::Return canProcessReturn, Machine nestedFsm)
        : State(canProcessReturn, std::move(nestedFsm)), _dialogType(type)
    {
    }

    Control::DialogType GetDialogType() const override { return _dialogType; }
    const std::string& ModelId() const override { return _modelId; }
    void SetModel(const Ref<Economy::IEntity>& model);
    const Handle<Ui::AbstractDialogView>& DialogView() const { return _dialogView; }

    /// A dialog that gets no view logs why and closes itself, or it would hold up its machine unseen.
    void CreateDialogView();
    void DestroyDialogView(bool immediate);
    void Activate() override;

private:
    void DoActivate() override;
    void DoDeactivate() override;
    std::string GetStateName() const override { return ": " + EnumName(_dialogType); }
    bool HidesDeveloperTrigger() const;

    Control::DialogType _dialogType;
    std::string _modelId;
    Handle<Ui::AbstractDialogView> _dialogView;
    bool _hiddenWithWindow = false; // Shown again when the window comes back
};

/// Takes the show requests of its target's dialog and the hide requests of its initial state's. It lasts until the old view
/// is out of sight. As a self-loop it only hands a repeated request to the open dialog.
class ShowHideDialogTransition : public Control::AbstractTransition
{
public:
    using AbstractTransition::AbstractTransition;
    Routine ProcessEvent(Control::ControlEventRef event) override;

protected:
    bool CanProcessEvent(const Control::ControlEventRef& event) const override;
};
}
