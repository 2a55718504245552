#include "presentation/dialogs/missions/SpeedupMissionDialogView.h"

#include "core/formula/Conditions.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/events/SelectionEvents.h"
#include "economy/missions/AbstractMission.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/TextFormatter.h"
#include "platform/base/Describe.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/widgets/RequirementWidgets.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(SpeedupMissionDialogView, AbstractDialogView)
{
    using Self = SpeedupMissionDialogView;
    type.Field("TitleText", &Self::_titleText)
        .Field("DescriptionText", &Self::_descriptionText)
        .Field("WaitButton", &Self::_waitButton)
        .Field("SpeedupButton", &Self::_speedupButton)
        .Field("RequiredItemConditionWidget", &Self::_requiredItemConditionWidget)
        .Field("MissionRemainTimeValueLabel", &Self::_missionRemainTimeValueLabel);
}

namespace
{
class SpeedupMissionDialogPresenter final : public BackKeyDialogPresenter<AbstractMission, SpeedupMissionDialogView>
{
    using BackKeyDialogPresenter::BackKeyDialogPresenter;

    void SubscribeEvents() override
    {
        const AbstractMission& mission = *Model();
        RefreshOn(mission.RemainTimeSinceFinishedChanged, mission.RemainTimeSinceParentFinishedChanged, mission.CanStartChanged,
                  mission.CanSpeedupChanged);
        ListenWithBackKey(View().WaitButton(), [this] { ReturnToTooltip(View(), Model()); });
        Listen(View().SpeedupButton().ButtonClicked, [this] { OnSpeedupButtonClicked(); });
    }

    void OnSpeedupButtonClicked()
    {
        const Ref<CommandResult> speedup = Model()->CanSpeedup();
        // A wait that ran out while the dialog was up leaves nothing to pay, and an offer of crystals would say some are missing.
        if (!speedup->IsOk() && Model()->CanStart()->IsOk())
            return RequestHide(View(), HideDialogResult::None, [mission = Model()] { TeleportIfCanStart(mission); });
        PayAndStart(View(), Model(), speedup);
    }

    void SetViewFields() override
    {
        View().SetCanStart(DataOf(Model()->CanStart()));
        View().SetCanSpeedup(DataOf(Model()->CanSpeedup()));
    }

    void OnIsActiveChanged(bool isActive) override
    {
        BackKeyDialogPresenter::OnIsActiveChanged(isActive);
        if (isActive)
            Post<MissionSelectedControlEvent>(Model(), false);
    }
};

bool IsWait(const std::string& key)
{
    return key.starts_with("time_since_finished") || key.starts_with("time_since_parent_finished");
}
}

Ref<IPresenter> SpeedupMissionDialogView::CreatePresenter()
{
    return MakeRef<SpeedupMissionDialogPresenter>(*this);
}

void SpeedupMissionDialogView::SetCanStart(const Ref<ICommandData>& data)
{
    const ParentLink timeLine = _missionRemainTimeValueLabel->GetTransform().Parent();
    const auto comparison = As<CompareCommandData>(data);
    if (!comparison)
    {
        _missionRemainTimeValueLabel->RemoveAllParameters();
        UiTools::SetActive(timeLine, false);
    }
    else if (IsWait(comparison->Key()))
    {
        const Comparison wait = *ComparisonOf(data);
        _missionRemainTimeValueLabel->AddParameters(TimeParameters(wait, std::abs(wait.Required - wait.Current)));
        UiTools::SetActive(timeLine, !data->IsOk());
    }
    // Any other comparison leaves the times as they are.

    const Ref<ICommandData> situation = data ? data : CommandData::GetData(CommandStatus::UnknownError);
    _titleText->SetSourceString(DialogsKeyBuilder::BuildSpeedUpDialogTitleKey(situation));
    _descriptionText->SetSourceString(DialogsKeyBuilder::BuildSpeedUpDialogDescriptionKey(situation));
}

void SpeedupMissionDialogView::SetCanSpeedup(const Ref<ICommandData>& data)
{
    ShowPrice(_requiredItemConditionWidget, data);
}
}
