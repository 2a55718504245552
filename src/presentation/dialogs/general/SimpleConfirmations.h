#pragma once

#include "presentation/runtime/ConfirmDialog.h"

namespace Autoryn::Presentation
{
/// A question whose texts are all in its template, and whose answer is one fixed action.
template <DialogType Type>
class SimpleConfirmDialogView final : public AbstractConfirmDialogView
{
    Ref<IPresenter> CreatePresenter() override;
};

// The model is the player.
using ConfirmApplicationQuitDialogView = SimpleConfirmDialogView<DialogType::ConfirmApplicationQuit>;
using ConfirmResetProgressDialogView = SimpleConfirmDialogView<DialogType::ConfirmResetProgress>;
using ConfirmResetTutorialDialogView = SimpleConfirmDialogView<DialogType::ConfirmResetTutorial>;
using ConfirmDisableRateGameDialogView = SimpleConfirmDialogView<DialogType::ConfirmDisableRateGame>;

// The model is the running mission.
using ConfirmGameQuitDialogView = SimpleConfirmDialogView<DialogType::ConfirmGameQuit>;
using ConfirmGameRestartDialogView = SimpleConfirmDialogView<DialogType::ConfirmGameRestart>;

class RateGameDialogView final : public AbstractConfirmDialogView
{
public:
    AUTORYN_REFLECTED(RateGameDialogView);

    IButton& NeedImprovementsButton() const { return *_needImprovementsButton; }

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<IButton> _needImprovementsButton;
};
}
