#pragma once

#include "economy/settings/texts/KeyStates.h"
#include "presentation/dialogs/common/DialogBases.h"

namespace Autoryn::Ui
{
class LocalizedText;
class VisualizerQueueWidget;
}

namespace Autoryn::Presentation
{
/// The result of a mission. Once its animator rests in "Wait" it plays the awards and closes itself; they are paid afterwards.
/// The animator gets the state's name as a trigger, and calls `OnShowStarted`.
class MissionCompleteDialogView final : public SilentDialog<AbstractAnimatorDialogView>
{
public:
    AUTORYN_REFLECTED(MissionCompleteDialogView);

    void SetId(const std::string& id, bool isInstantiated) override;
    void SetViewState(MissionCompletesDialogViewState state);
    void SetAwardViews(const std::vector<Handle<AbstractView>>& views);
    bool IsInWait() const;

    Event<> CloseButtonClicked;

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnUpdate() override;
    void OnShowStarted();
    void DoCloseButtonClicked();

    Handle<LocalizedText> _titleLabel;
    Handle<VisualizerQueueWidget> _visualizerQueueWidget;
    MissionCompletesDialogViewState _state = MissionCompletesDialogViewState::Completed;
};
}
