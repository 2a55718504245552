/*
 * Supplies the presenters for yes-or-no questions whose answer is a fixed action. One factory
 * picks the presenter by dialog type: questions about the player get a small action to run, and
 * questions about the running mission share a presenter that quits or restarts it. The dialog for
 * rating the game has a further button, so it creates its own presenter and bypasses the factory.
 */
#include "presentation/dialogs/general/SimpleConfirmations.h"

#include "control/events/GameFlowEvents.h"
#include "economy/core/events/RequestEvents.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerDataInfo.h"
#include "platform/base/Describe.h"
#include "platform/render/Window.h"
#include "ui/kit/base/LocalizedText.h"
#include "world/engine/services/HelpshiftManager.h"

namespace Autoryn::Presentation
{
namespace
{
// The market scheme is handled by the store app on Android, not by a browser.
constexpr char StorePageUrl[] = "market://details?id=com.kestrov.autoryn";

// Shared by two dialogs: the one that turns the rating request off, and the rating dialog itself
// once the player agrees to rate.
void IgnoreRateGameDialog()
{
    CurrentPlayer().GetPlayerDataInfo()->RateGameDialogIgnore();
}

// Holds what differs between the simple questions as a function, so a new one needs only a case in
// the factory and no class of its own.
class PlayerConfirmationPresenter final : public AbstractConfirmDialogPresenter<Player, AbstractConfirmDialogView>
{
public:
    PlayerConfirmationPresenter(AbstractConfirmDialogView& view, std::function<void()> action)
        : AbstractConfirmDialogPresenter(view), _action(std::move(action))
    {
    }

private:
    void ConfirmButtonClicked() override { _action(); }

    std::function<void()> _action;
};

/// Quits or restarts the running mission. The question lapses when the mission ends by itself.
class LeaveMissionPresenter final : public AbstractConfirmDialogPresenter<IFreerideMission, AbstractConfirmDialogView>
{
public:
    LeaveMissionPresenter(AbstractConfirmDialogView& view, bool restarts)
        : AbstractConfirmDialogPresenter(view), _restarts(restarts)
    {
    }

private:
    void SubscribeEvents() override
    {
        // Takes the same path as the close button, so a mission that has ended can no longer be
        // quit or restarted from here.
        Listen(Model()->MissionFinished, [this] { OnCloseButtonClicked(); });
        AbstractConfirmDialogPresenter::SubscribeEvents();
    }

    void SetViewFields() override
    {
        AbstractConfirmDialogPresenter::SetViewFields();
        // This presenter serves both the quit and the restart view, but only the latter has texts
        // to set. For the quit view the cast gives null, and its texts stay as they are.
        auto* restart = dynamic_cast<ConfirmGameRestartDialogView*>(&View());
        if (!restart)
            return;
        if (Model()->GetMissionKind() == MissionKind::FreerideMission)
            restart->SetTexts("&dialogs.restartJob.title&", "&dialogs.restartJob.text&");
        else
            restart->SetTexts("&dialogs.restartMission.title&", "&dialogs.restartMission.text&");
    }

    void ConfirmButtonClicked() override
    {
        // The question can be asked on top of either of these dialogs, so both are told to close
        // whichever was open.
        Post<CloseDialogControlEvent>(DialogType::VehicleBroken);
        Post<CloseDialogControlEvent>(DialogType::InGamePause);
        // Sent only when quitting. A mission without a vehicle counts as not broken, because the
        // null test comes before IsBroken.
        if (!_restarts)
            Post<GameVehicleBrokenControlEvent>(Model()->Vehicle() && Model()->Vehicle()->IsBroken());
        // Posted ahead of the cancel event, so that the choice between quitting and restarting is
        // announced before the mission's end is requested.
        Post<GameCanRestartControlEvent>(_restarts, false);
        Post<CancelMissionControlEvent>();
    }

    bool _restarts;
};

class RateGameDialogPresenter final : public AbstractConfirmDialogPresenter<Player, RateGameDialogView>
{
    using AbstractConfirmDialogPresenter::AbstractConfirmDialogPresenter;

    void SubscribeEvents() override
    {
        AbstractConfirmDialogPresenter::SubscribeEvents();
        // Opens the help pages. The handler itself neither closes the dialog nor marks the rating
        // request as ignored.
        Listen(View().NeedImprovementsButton().ButtonClicked, [] { HelpshiftManager::Instance().ShowFAQClick(); });
    }

    void ConfirmButtonClicked() override
    {
        // Agreeing to rate also ends further requests; this is noted before the store page takes
        // over the screen.
        IgnoreRateGameDialog();
        Window::OpenUrl(StorePageUrl);
    }
};

Ref<IPresenter> CreateConfirmationPresenter(DialogType type, AbstractConfirmDialogView& view)
{
    switch (type)
    {
    case DialogType::ConfirmApplicationQuit:
        return MakeRef<PlayerConfirmationPresenter>(view, [] { GameEventSystem::Post<ApplicationQuitEvent>(); });
    case DialogType::ConfirmResetProgress:
        return MakeRef<PlayerConfirmationPresenter>(view, [] { GameEventSystem::Post<ResetProgressEvent>(); });
    case DialogType::ConfirmResetTutorial:
        return MakeRef<PlayerConfirmationPresenter>(view, [] { GameEventSystem::Post<ResetTutorialEvent>(); });
    case DialogType::ConfirmDisableRateGame: return MakeRef<PlayerConfirmationPresenter>(view, IgnoreRateGameDialog);
    // Every type without a case of its own lands here and gets the mission presenter:
    // ConfirmGameRestart restarts, any other quits. A new question about the player therefore
    // needs its own case, or confirming it would cancel a mission.
    default: return MakeRef<LeaveMissionPresenter>(view, type == DialogType::ConfirmGameRestart);
    }
}
}

Ref<IPresenter> ConfirmGameRestartDialogView::CreatePresenter()
{
    return CreateConfirmationPresenter(DialogType::ConfirmGameRestart, *this);
}

void ConfirmGameRestartDialogView::SetTexts(const std::string& titleKey, const std::string& textKey)
{
    _titleText->SetSourceString(titleKey);
    _descriptionText->SetSourceString(textKey);
}

// The body of this template member is visible in this file alone, so each alias from the header
// has to be instantiated here. One that is used only elsewhere would fail to link.
template <DialogType Type>
Ref<IPresenter> SimpleConfirmDialogView<Type>::CreatePresenter()
{
    return CreateConfirmationPresenter(Type, *this);
}

Ref<IPresenter> RateGameDialogView::CreatePresenter()
{
    return MakeRef<RateGameDialogPresenter>(*this);
}

AUTORYN_REGISTER(ConfirmApplicationQuitDialogView, AbstractConfirmDialogView);
AUTORYN_REGISTER(ConfirmResetProgressDialogView, AbstractConfirmDialogView);
AUTORYN_REGISTER(ConfirmResetTutorialDialogView, AbstractConfirmDialogView);
AUTORYN_REGISTER(ConfirmDisableRateGameDialogView, AbstractConfirmDialogView);
AUTORYN_REGISTER(ConfirmGameQuitDialogView, AbstractConfirmDialogView);

AUTORYN_DESCRIBE(ConfirmGameRestartDialogView, AbstractConfirmDialogView)
{
    type.Field("TitleText", &ConfirmGameRestartDialogView::_titleText)
        .Field("DescriptionText", &ConfirmGameRestartDialogView::_descriptionText);
}

AUTORYN_DESCRIBE(RateGameDialogView, AbstractConfirmDialogView)
{
    type.Field("NeedImprovementsButton", &RateGameDialogView::_needImprovementsButton);
}
}
