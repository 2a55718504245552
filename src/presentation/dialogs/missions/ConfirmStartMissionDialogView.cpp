/*
 * Asks whether to start a mission and, on confirmation, starts it by one of two routes: a teleport
 * when the game is paused in a drive, or a fresh start otherwise. The presenter fills the title,
 * number and awards from the mission and keeps the button in step with its start condition. The
 * daily variant selects the mission's pack first and then goes through the same confirmation.
 */
#include "presentation/dialogs/missions/ConfirmStartMissionDialogView.h"

#include "control/FsmInfo.h"
#include "control/events/GameFlowEvents.h"
#include "economy/city/City.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/missions/IMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/MissionSelection.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/IAward.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "presentation/awards/AwardViews.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(AbstractConfirmStartMissionDialogView, AbstractConfirmDialogView)
{
    using Self = AbstractConfirmStartMissionDialogView;
    type.Field("TitleText", &Self::_titleText).Field("AwardViewRoot", &Self::_awardViewRoot);
}

AUTORYN_REGISTER(ConfirmStartMissionDialogView, AbstractConfirmStartMissionDialogView);
AUTORYN_REGISTER(ConfirmStartDailyMissionDialogView, AbstractConfirmStartMissionDialogView);

namespace
{
class ConfirmStartMissionDialogPresenter : public AbstractConfirmDialogPresenter<IMission, AbstractConfirmStartMissionDialogView>
{
public:
    using AbstractConfirmDialogPresenter::AbstractConfirmDialogPresenter;

protected:
    void ConfirmButtonClicked() override
    {
        // The condition is tested again at the click, because the button only shows it. On a
        // refusal the reason is posted as a warning, and no mission is selected.
        if (const Ref<ICommandData> canStart = DataOf(Model()->CanStart()); !canStart->IsOk())
            return Post<WarningMessageEvent>(canStart->ToString());

        // Must come before both routes: StartGameControlEvent carries no mission, so the selection
        // is the only thing here that names it.
        MissionSelection::Instance().SetMission(Model());
        // With the pause state active a drive is already running, so the selected vehicle is sent
        // to the mission instead of the game being started again. The state may be null, hence the
        // first test.
        if (const Ref<State>& map = FsmInfo::Instance().GamePauseState; map && map->IsActive())
            return Post<TeleportToMissionControlEvent>(SelectedVehicle(), Model());

        Post<DestroyDialogControlEvent>(DialogType::ConfirmCategoryUpgrade);
        Post<StartGameControlEvent>();
    }

private:
    void SubscribeEvents() override
    {
        AbstractConfirmDialogPresenter::SubscribeEvents();
        RefreshOn(Model()->Changed);
        // A changed start condition touches only the button, so this handler updates that alone;
        // the mission's Changed event refreshes everything.
        Follow(Model()->CanStartChanged, [this] { View().SetCanStart(DataOf(Model()->CanStart())); });
    }

    void SetViewFields() override
    {
        // A mission need not have a config record; without one an empty tag is passed on.
        View().SetMissionTag(Model()->ConfigMissionInfo() ? Model()->ConfigMissionInfo()->Tag() : "");
        // The index counts from 0 and the title from 1, so index 0 is shown as mission 1.
        View().SetMissionIndex(Model()->MissionIndex() + 1);
        View().SetCanStart(DataOf(Model()->CanStart()));
        View().SetAwardView(_awardView.View(), _extraAwardView.View());
    }

    // The award is read from the model through a function rather than stored, so the cache can ask
    // for the current one whenever its view is needed.
    ViewCache<AbstractView> _awardView{this, [this] { return Model()->MissionAward(); }, GetOrCreateMissionAwardView};
    ViewCache<AbstractView> _extraAwardView{this, [this] { return Model()->ExtraAward(); }, GetOrCreateMissionAwardView};
};

class ConfirmStartDailyMissionDialogPresenter final : public ConfirmStartMissionDialogPresenter
{
    using ConfirmStartMissionDialogPresenter::ConfirmStartMissionDialogPresenter;

    void ConfirmButtonClicked() override
    {
        // The pack changes only if the mission can really start. With no pack, or a start that is
        // refused, the city's selection stays as it was, and the call below still gives the
        // warning.
        if (const Ref<IMissionPack> pack = PackOf(Model()); pack && Model()->CanStart()->IsOk())
            CurrentPlayer().GetCity()->SetSelectedMissionPack(pack);
        ConfirmStartMissionDialogPresenter::ConfirmButtonClicked();
    }
};
}

void AbstractConfirmStartMissionDialogView::SetMissionTag(const std::string& tag)
{
    // The tag becomes a name key that fills the text parameter of the title; SetMissionIndex fills
    // the numeric one, so the two can be set in either order.
    _titleText->AddParameter(TextParameters::Text1, PlayerKeyBuilder::BuildMissionPackNameKey(tag));
}

void AbstractConfirmStartMissionDialogView::SetMissionIndex(int number)
{
    _titleText->AddParameter(TextParameters::Num1, number);
}

void AbstractConfirmStartMissionDialogView::SetCanStart(const Ref<ICommandData>& data)
{
    ShowIsPossible(*ConfirmButton(), data->IsOk());
}

void AbstractConfirmStartMissionDialogView::SetAwardView(const Handle<AbstractView>& awardView,
                                                         const Handle<AbstractView>& extraAwardView)
{
    UiTools::AddChild(_awardViewRoot, awardView);
    UiTools::AddChild(_awardViewRoot, extraAwardView);
}

Ref<IPresenter> ConfirmStartMissionDialogView::CreatePresenter()
{
    return MakeRef<ConfirmStartMissionDialogPresenter>(*this);
}

Ref<IPresenter> ConfirmStartDailyMissionDialogView::CreatePresenter()
{
    return MakeRef<ConfirmStartDailyMissionDialogPresenter>(*this);
}
}
