#pragma once

#include "presentation/runtime/ConfirmDialog.h"

namespace Autoryn::Ui
{
class LocalizedText;
}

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

/// Asks before the running drive starts again, in the words of a job when it is one.
class ConfirmGameRestartDialogView final : public AbstractConfirmDialogView
{
public:
    AUTORYN_REFLECTED(ConfirmGameRestartDialogView);

    void SetTexts(const std::string& titleKey, const std::string& textKey);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<LocalizedText> _titleText;
    Handle<LocalizedText> _descriptionText;
};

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
