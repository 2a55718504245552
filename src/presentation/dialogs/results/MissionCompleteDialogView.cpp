/*
 * Shows how a mission ended, plays its awards and pays them after the dialog is hidden. The
 * presenter picks the awards as it starts and has views made for them, which the view puts into
 * its queue. From then on the view watches its animator and the queue on each update, and raises
 * `CloseButtonClicked` once nothing is left to play. The presenter answers by hiding the dialog
 * and pays from the callback of the hide.
 */
#include "presentation/dialogs/results/MissionCompleteDialogView.h"

#include "economy/city/GameSounds.h"
#include "economy/missions/IMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/IAward.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "presentation/awards/AwardVisualizerViews.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/messages/VisualizerQueue.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(MissionCompleteDialogView, AbstractAnimatorDialogView)
{
    using Self = MissionCompleteDialogView;
    type.Field("TitleLabel", &Self::_titleLabel)
        .Field("VisualizerQueueWidget", &Self::_visualizerQueueWidget)
        .Method("OnShowStarted", &Self::OnShowStarted);
}

namespace
{
// Walks the whole list and keeps the last match: with plain mission awards A and C and an extra
// one B, false gives C and true gives B. Null if none matches.
Ref<IAward> LastMissionAward(bool isExtra)
{
    Ref<IAward> last;
    for (const Ref<IAward>& award : CurrentPlayer().Awards())
        if (award->GetAwardType() == AwardType::MissionAward && award->IsExtra() == isExtra)
            last = award;
    return last;
}

class MissionCompleteDialogPresenter final : public AbstractDialogPresenter<IMission, MissionCompleteDialogView>
{
    using AbstractPresenter::AbstractPresenter;

    void Initialize() override
    {
        // Leaves at most two awards, the plain one before the extra one. The list is kept, so what
        // is paid later is what was shown, even if the player gains other awards meanwhile.
        for (const bool isExtra : {false, true})
            if (const Ref<IAward> award = LastMissionAward(isExtra))
                _awards.push_back(award);
    }

    void SubscribeEvents() override
    {
        // The callback holds a reference of its own to the presenter, which keeps `_awards` alive
        // until they are paid.
        Listen(View().CloseButtonClicked,
               [this] { RequestHide(View(), HideDialogResult::None, [self = RefOf(this)] { self->PayAwards(); }); });
    }

    void SetViewFields() override { View().SetAwardViews(_awardViews.ViewList()); }

    /// A mission that was won on an earlier day counts as finished too.
    void PayAwards()
    {
        // While the mission is unfinished the awards stay with the player, neither applied nor
        // removed.
        if (!Model()->IsFinished())
            return;
        for (const Ref<IAward>& award : _awards)
        {
            award->ApplyAward();
            CurrentPlayer().RemoveAward(award);
        }
    }

    std::vector<Ref<IAward>> _awards;
    ViewCacheList<AbstractView> _awardViews{this, [this] { return _awards; }, {}, {}, GetOrCreateAwardVisualizerView};
};
}

Ref<IPresenter> MissionCompleteDialogView::CreatePresenter()
{
    return MakeRef<MissionCompleteDialogPresenter>(*this);
}

void MissionCompleteDialogView::SetId(const std::string& id, bool isInstantiated)
{
    _visualizerQueueWidget->Init(); // Binding already fills the queue
    AbstractAnimatorDialogView::SetId(id, isInstantiated);
}

void MissionCompleteDialogView::SetViewState(MissionCompletesDialogViewState state)
{
    SwitchState(GetAnimatorDialogWindow().Saver(), _state, state);
    _titleLabel->SetSourceString(DialogsKeyBuilder::BuildMissionCompleteTitleKey(state));
}

void MissionCompleteDialogView::SetAwardViews(const std::vector<Handle<AbstractView>>& views)
{
    for (const Handle<AbstractView>& view : views)
        _visualizerQueueWidget->AddMessage(As<IVisualizer>(view));
}

bool MissionCompleteDialogView::IsInWait() const
{
    return GetAnimatorDialogWindow().Saver().GetAnimator().CurrentState().Is("Wait");
}

// Acts only in "Wait", and no longer once closing has begun, or the close would be requested again
// on each update. A completed mission closes when the queue is empty and its last visualizer has
// gone; any other result closes on the first update in "Wait", whatever the queue holds.
void MissionCompleteDialogView::OnUpdate()
{
    if (!IsInWait() || IsClosing())
        return;
    const bool playsAwards = _state == MissionCompletesDialogViewState::Completed;
    if (playsAwards && _visualizerQueueWidget->HasMessage())
        _visualizerQueueWidget->ShowNextMessage();
    else if (!playsAwards || !_visualizerQueueWidget->HasVisibleVisualizer())
        DoCloseButtonClicked();
}

void MissionCompleteDialogView::OnShowStarted()
{
    GameSounds::Play(_state == MissionCompletesDialogViewState::Completed ? "Win" : "Loose");
}

// Without a listener the dialog hides with no callback, so this way pays nothing.
void MissionCompleteDialogView::DoCloseButtonClicked()
{
    // Nobody listens when the mission had gone before the dialog opened, and it must close all the same.
    if (CloseButtonClicked.HasListeners())
        CloseButtonClicked.Raise();
    else
        RequestHide(*this, HideDialogResult::None);
}
}
