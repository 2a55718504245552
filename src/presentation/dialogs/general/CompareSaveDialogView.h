#pragma once

#include "economy/player/PlayerMetaInfo.h"
#include "economy/settings/texts/KeyStates.h"
#include "presentation/dialogs/common/DialogBases.h"

namespace Autoryn::Ui
{
class LocalizedText;
class SaveMetaInfoWidget;
}

namespace Autoryn::Presentation
{
/// Waits for the cloud, then shows its saved game beside the local one. It closes only through a choice, or its opener.
class CompareSaveDialogView final : public SilentDialog<AbstractAnimatorDialogView>, public ICanProcessAndroidBackButtonView
{
public:
    AUTORYN_REFLECTED(CompareSaveDialogView);

    IButton& CloseButton() const { return *_closeButton; }
    void SetSaves(std::vector<PlayerMetaInfo> saves);
    void SetViewState(CompareSaveDialogViewState state);
    void SetLoadResult(CloudLoadResult loadResult);

    Event<PlayerMetaInfo> MetaInfoClicked;

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<IButton> _closeButton;
    Handle<Transform> _saveMetaInfoWidgetsRoot;
    Handle<SaveMetaInfoWidget> _saveMetaInfoWidgetPrefab;
    Handle<LocalizedText> _titleTextLabel;
    Handle<LocalizedText> _descriptionTextLabel;

    CompareSaveDialogViewState _state = CompareSaveDialogViewState::LoadSaveWithFade;
    std::vector<Handle<SaveMetaInfoWidget>> _widgets;
    Connections _widgetClicks;
};

/// Asks once more before the chosen saved game replaces the other.
class ConfirmApplySaveDialogView final : public AbstractConfirmDialogView
{
public:
    AUTORYN_REFLECTED(ConfirmApplySaveDialogView);

    void SetMetaInfoType(PlayerMetaInfoType type);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<LocalizedText> _titleTextLabel;
    Handle<LocalizedText> _descriptionTextLabel;
};
}
