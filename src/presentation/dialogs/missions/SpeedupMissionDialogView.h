#pragma once

#include "core/commands/CommandData.h"
#include "presentation/dialogs/common/DialogBases.h"

namespace Autoryn::Ui
{
class LocalizedText;
class RequiredConditionWidget;
}

namespace Autoryn::Presentation
{
/// How long a mission still has to be waited for, and the price of starting it now.
class SpeedupMissionDialogView final : public AbstractDialogView, public ICanProcessAndroidBackButtonView
{
public:
    AUTORYN_REFLECTED(SpeedupMissionDialogView);

    IButton& WaitButton() const { return *_waitButton; }
    IButton& SpeedupButton() const { return *_speedupButton; }
    void SetCanStart(const Ref<ICommandData>& data);
    void SetCanSpeedup(const Ref<ICommandData>& data);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<LocalizedText> _titleText;
    Handle<LocalizedText> _descriptionText;
    Handle<IButton> _waitButton;
    Handle<IButton> _speedupButton;
    Handle<RequiredConditionWidget> _requiredItemConditionWidget;
    Handle<LocalizedText> _missionRemainTimeValueLabel; // Its parent is the line that shows or hides
};
}
