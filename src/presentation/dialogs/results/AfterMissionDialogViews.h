#pragma once

#include "presentation/dialogs/common/DialogBases.h"

namespace Autoryn
{
class Image;
}

namespace Autoryn::Ui
{
class LocalizedText;
class NotificationButton;
}

namespace Autoryn::Presentation
{
/// After a mission: drive on, or leave by whichever of the back and map buttons shows.
class AbstractDriveOnDialogView : public AbstractConfirmDialogView
{
public:
    AUTORYN_REFLECTED(AbstractDriveOnDialogView);

    IButton& MapButton() const { return *_mapButton; }
    IButton& BackButton() const { return *_backButton; }
    void SetJobMissionElementProgressView(const Handle<AbstractView>& view);

private:
    Handle<IButton> _mapButton;
    Handle<IButton> _backButton;
    Handle<Transform> _jobMissionElementProgressViewRoot;
};

/// Its map button is a `NotificationButton`. When the next mission cannot start yet, it says that the map shows it; after a
/// job it offers the next job.
class ConfirmMissionNextDialogView final : public AbstractDriveOnDialogView
{
public:
    AUTORYN_REFLECTED(ConfirmMissionNextDialogView);

    void SetMapNotificationCount(int count);
    void SetNextStory(bool waiting, bool isJob) const;

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<LocalizedText> _storyText;
};

/// Says why the last attempt ended when its time ran out, under a clock in place of the finish flag.
class ConfirmMissionRestartDialogView final : public AbstractDriveOnDialogView
{
public:
    AUTORYN_REFLECTED(ConfirmMissionRestartDialogView);

    /// Why the attempt failed: its time ran out, or a line of the mission's own that says so (a text key), or neither.
    void SetFailure(bool ranOut, const std::string& reasonKey) const;

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<LocalizedText> _storyText;
    Handle<Image> _storyIcon;
};

/// Confirms itself at once, and leaves for the menu.
class GameFinishDialogView final : public SilentDialog<AbstractConfirmDialogView>
{
    Ref<IPresenter> CreatePresenter() override;
};

class MissionPackCompleteDialogView final : public AbstractConfirmDialogView
{
public:
    AUTORYN_REFLECTED(MissionPackCompleteDialogView);

    void SetRequiredVehicleId(const std::string& vehicleId);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<LocalizedText> _titleText;
    Handle<LocalizedText> _descriptionText;
};
}
