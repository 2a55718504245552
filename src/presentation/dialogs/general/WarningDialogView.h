/*
 * Declares the warning dialog and a variant that shares all of its behaviour.
 */
#pragma once

#include "economy/settings/texts/KeyStates.h"
#include "presentation/dialogs/common/DialogBases.h"

namespace Autoryn::Ui
{
// A forward declaration is enough for the handles below; the source file includes the full type.
class LocalizedText;
}

namespace Autoryn::Presentation
{
/// A titled message with a close button.
class WarningDialogView : public AbstractDialogView, public ICanProcessAndroidBackButtonView
{
public:
    AUTORYN_REFLECTED(WarningDialogView);

    IButton& CloseButton() const { return *_closeButton; }
    void SetViewState(WarningDialogViewState state);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<LocalizedText> _titleText;
    Handle<LocalizedText> _descriptionText;
    Handle<IButton> _closeButton;
};

// A separate type lets this dialog be registered and opened apart from the plain warning. Its base
// must stay non-final for that.
class CloudTutorialDialogView final : public WarningDialogView
{
};
}
