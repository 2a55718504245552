#pragma once

#include "presentation/windows/AbstractPagedWindowView.h"
#include "ui/kit/controls/SimpleButton.h"

namespace Autoryn::Presentation
{
/// For developers: every campaign mission, on a page for each tag.
class CampaignDebugWindowView final : public AbstractPagedWindowView
{
    Ref<IPresenter> CreatePresenter() override;
};

/// One mission of that window. A tap starts it, whatever its conditions say.
class CampaignMissionMenuView final : public AbstractView
{
public:
    AUTORYN_REFLECTED(CampaignMissionMenuView);

    SimpleButton& MissionButton() const { return *_missionButton; }
    void SetMissionName(const std::string& name);
    void SetRequiredVehicleName(const std::string& name);
    void SetCanStart(bool canStart) { _lockedImage->SetActive(!canStart); }
    void SetIsFinished(bool isFinished) { _stars->SetActive(isFinished); }

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<SimpleButton> _missionButton;
    Handle<Label> _missionNameLabel;
    Handle<Label> _requiredVehicleLabel;
    Handle<SceneObject> _stars;
    Handle<SceneObject> _lockedImage;
};
}
