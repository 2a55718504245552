/*
 * Shows a titled message that the close button or the back key dismisses. The presenter only
 * handles closing and sets no texts; whoever opens the dialog chooses them through SetViewState,
 * which builds both keys from one state so that title and description match.
 */
#include "presentation/dialogs/general/WarningDialogView.h"

#include "economy/player/Player.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "ui/kit/base/LocalizedText.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(WarningDialogView, AbstractDialogView)
{
    using Self = WarningDialogView;
    type.Field("TitleText", &Self::_titleText)
        .Field("DescriptionText", &Self::_descriptionText)
        .Field("CloseButton", &Self::_closeButton);
}

// Adds no fields and no presenter; it inherits both and differs only in its type.
AUTORYN_REGISTER(CloudTutorialDialogView, WarningDialogView);

namespace
{
class WarningDialogPresenter final : public BackKeyDialogPresenter<Player, WarningDialogView>
{
    using BackKeyDialogPresenter::BackKeyDialogPresenter;

    void SubscribeEvents() override
    {
        ListenWithBackKey(View().CloseButton(), [this] { Close(); });
    }
};
}

Ref<IPresenter> WarningDialogView::CreatePresenter()
{
    return MakeRef<WarningDialogPresenter>(*this);
}

void WarningDialogView::SetViewState(WarningDialogViewState state)
{
    _titleText->SetSourceString(DialogsKeyBuilder::BuildWarningDialogTitleKey(state));
    _descriptionText->SetSourceString(DialogsKeyBuilder::BuildWarningDialogDescriptionKey(state));
}
}
