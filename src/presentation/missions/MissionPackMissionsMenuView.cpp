/*
 * Runs the menu of one mission pack: a strip with a button for each mission, a further one for
 * earning unless the pack is a challenge, and one action button for the selected entry. The
 * presenter turns the model's checks into command data, which the view translates into button
 * states, captions and a waiting time. Model events lead either to a full refresh or to a narrower
 * update of the actions, the remaining time or the selection. Subscriptions to the selected
 * mission and to the next vehicle are kept apart, because those objects change while the menu
 * lives, and they must be renewed whenever either is replaced. Scrolling runs as a routine that
 * waits for a reset to end before it focuses a button.
 */
#include "presentation/missions/MissionPackMissionsMenuView.h"

#include "control/events/GameFlowEvents.h"
#include "core/formula/Conditions.h"
#include "economy/city/City.h"
#include "economy/city/CityState.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/events/SelectionEvents.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/campaign/AbstractMissionExtension.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/awards/AwardUtils.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "presentation/missions/MissionsMenuButtonViews.h"
#include "presentation/missions/NextVehicle.h"
#include "presentation/runtime/ViewCache.h"
#include "presentation/world/WorldContainer.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/ScrollHelpers.h"
#include "ui/kit/controls/ScrollSnap.h"

namespace Autoryn::Presentation
{
namespace
{
// How the keys of some requirements begin.
constexpr std::string_view TiresWaitKey = "tires_restore_remain_time";
// These are compared as prefixes, so a key may carry more text after them.
constexpr std::string_view OwnWaitKey = "time_since_finished";
constexpr std::string_view ParentWaitKey = "time_since_parent_finished";
constexpr const char* UpgradesKey = "_component_upgraded"; // After the vehicle's id

/// The requirement that an answer is about; empty when it names none.
std::string RequirementKey(const Ref<ICommandData>& data)
{
    // An answer without a key gives an empty string, which matches none of the prefixes above, so
    // callers need no separate test.
    const auto keyed = As<ICommandDataWithKey>(data);
    return keyed ? keyed->Key() : std::string();
}

// Stands for a check that has no mission or vehicle to ask. It lets the view's setters dereference
// their data without testing for null, and its status is not Ok.
Ref<ICommandData> NoAnswer()
{
    return CommandData::GetData(CommandStatus::UnknownError);
}

// Main and extra award count together, so the strip compares missions by all they pay.
float AwardWeight(const Ref<IMission>& mission)
{
    return AwardUtils::GetAwardWeight(mission->MissionAward()) + AwardUtils::GetAwardWeight(mission->ExtraAward());
}

bool ContainsPackSuitcase(const Ref<IAward>& award)
{
    // One suitcase of the pack type among the award's suitcases is enough.
    return std::ranges::any_of(AwardExtention::GetAwards<SuitcaseAward>(award), [](const Ref<SuitcaseAward>& suitcase) {
        return suitcase->GetAwardType() == AwardType::MissionPackAward;
    });
}

// The pack itself is also a model in the strip. Not being a mission, it gets the earn button.
Handle<AbstractView> GetOrCreateMissionsMenuButtonView(const Ref<IEntity>& model)
{
    if (Is<IMission>(model))
        return ViewFactory::GetOrCreateView<MissionMissionsMenuButtonView>(model);
    return ViewFactory::GetOrCreateView<EarnMissionsMenuButtonView>(model);
}

// Decides what the menu offers. The selected mission, or its absence, chooses between starting or
// skipping a wait and earning or moving on to the next vehicle's pack.
class MissionPackMissionsMenuPresenter final : public AbstractPresenter<IMissionPack, MissionPackMissionsMenuView>
{
    using AbstractPresenter::AbstractPresenter;
    using Self = MissionPackMissionsMenuPresenter;

    /// None while the earn entry is selected.
    Ref<IMission> Selected() const { return Model()->SelectedMission(); }

    void SubscribeEvents() override
    {
        const Player& player = CurrentPlayer();
        Listen(Model()->Completed, [this] { OnCompleted(); });
        Listen(Model()->IsSelectedChanged, [this] { UpdateViewActive(); });
        Listen(Model()->SelectedMissionChanged, [this] { OnSelectedMissionChanged(); });
        Listen(Model()->Changed, [this] { OnChanged(); });
        Listen(player.GetPlayerDriftInfo()->TiresRestoreRemainTimeChanged, [this] { OnRemainTimeChanged(); });
        Listen(player.GetGarage()->Changed, [this] { OnGarageChanged(); });
        // The active city state takes part in deciding whether the menu shows, so a change in the
        // city has to repeat that check.
        Listen(player.GetCity()->Changed, [this] { OnChanged(); });
        // A pack passed elsewhere may leave this one's next car with nothing more to lead to.
        Listen(player.GetCity()->MissionFinished, [this] { OnGarageChanged(); });
        // Must come before SubscribeVehicleEvents, which connects to whatever vehicle this call
        // has settled on.
        _nextVehicle.Update(*Model());
        SubscribeMissionEvents();
        SubscribeVehicleEvents();

        Listen(View().EarnButton().ButtonClicked, [this] { OnEarnButtonClicked(); });
        Listen(View().SelectNextPackButton().ButtonClicked, [this] { _nextVehicle.GoToItsPack(); });
        Listen(View().StartButton().ButtonClicked, [this] { OnStartButtonClicked(); });
        Listen(View().SpeedupButton().ButtonClicked, [this] { OnSpeedupButtonClicked(); });
    }

    // Clears the two sets that are filled by hand with +=, as opposed to the connections made
    // through Listen.
    void UnsubscribeEvents() override
    {
        _missionConnections.Clear();
        _vehicleConnections.Clear();
    }

    void SubscribeMissionEvents()
    {
        // Cleared before the null check, so that moving to the earn entry also drops the previous
        // mission's connections.
        _missionConnections.Clear();
        const Ref<IMission> mission = Selected();
        if (!mission)
            return;
        _missionConnections += mission->CanStartChanged.Connect(this, &Self::OnActionsChanged);
        _missionConnections += mission->CanSpeedupChanged.Connect(this, &Self::OnActionsChanged);
        // The two timers have a handler of their own, which updates only the start state and the
        // time label, since the choice of button does not hang on each tick.
        _missionConnections += mission->RemainTimeSinceFinishedChanged.Connect(this, &Self::OnRemainTimeChanged);
        _missionConnections += mission->RemainTimeSinceParentFinishedChanged.Connect(this, &Self::OnRemainTimeChanged);
    }

    void SubscribeVehicleEvents()
    {
        // As with missions, the old vehicle is dropped even when there is no new one.
        _vehicleConnections.Clear();
        const Ref<VehicleSaleInfo>& vehicle = _nextVehicle.Vehicle();
        if (!vehicle)
            return;
        _vehicleConnections += vehicle->GetCardPurchase()->CanPurchaseChanged.Connect(this, &Self::OnActionsChanged);
        _vehicleConnections += vehicle->Purchased.Connect(this, &Self::OnNextVehiclePurchased);
    }

    // What the view shows

    void SetViewFields() override
    {
        ShowActions();
        ShowAwardWeights();
        View().SetMissionsMenuButtonViews(_missionsMenuButtonViews.ViewList());
        ShowSelection();
        UpdateViewActive();
    }

    void UpdateViewActive()
    {
        const Ref<CityState>& state = CurrentPlayer().GetCity()->ActiveState();
        // Three conditions hold together: the city has an active state, this pack is the selected
        // one, and the pack's vehicle kinds share at least one flag with those of the state.
        View().SetActive(state && Model()->IsSelected() && HasAnyFlag(Model()->GetVehicleKind(), state->GetVehicleKind()));
    }

    /// Exactly one of the four buttons shows.
    void ShowActions()
    {
        MissionPackMissionsMenuView& view = View();
        // Computed once and used twice: it sets the speedup button's look, and its type decides
        // below which button shows.
        const Ref<ICommandData> canSpeedup = GetCanSpeedupSelectedMission();
        view.SetCanEarn(CommandData::Ok());
        view.SetCanSelectNextPack(GetCanSelectNextPackCommandData());
        view.SetCanStartSelectedMission(GetCanStartSelectedMission());
        view.SetCanSpeedupSelectedMission(canSpeedup);

        const bool hasMission = static_cast<bool>(Selected());
        // A price means that there is a wait to be skipped, whether or not the player can pay it.
        // So a selected mission with a price shows the speedup button and hides the start button.
        const bool isWaiting = Is<ItemQuantityCommandData>(canSpeedup);
        view.EarnButton().SetActive(!hasMission && !_nextVehicle.IsWithinReach());
        view.SelectNextPackButton().SetActive(!hasMission && _nextVehicle.IsWithinReach());
        view.StartButton().SetActive(hasMission && !isWaiting);
        view.SetSpeedupButtonActive(isWaiting);
    }

    void ShowAwardWeights()
    {
        const std::vector<Ref<IMission>>& missions = Model()->Missions();
        // Taking the minimum and maximum of an empty range is undefined, so an empty pack must
        // leave here.
        if (missions.empty())
            return;
        std::vector<float> weights;
        std::ranges::transform(missions, std::back_inserter(weights), AwardWeight);
        // Weights are scaled to the pack's own range: 2, 5 and 8 become 0, 0.5 and 1. When all are
        // equal the result is 0, which also avoids dividing by zero.
        const auto [least, most] = std::ranges::minmax(weights);
        // The weights keep the order of the missions, so one index serves both. A mission whose
        // button is not found, or is of another type, is skipped.
        for (std::size_t i = 0; i < missions.size(); ++i)
            if (const auto button = As<MissionMissionsMenuButtonView>(_missionsMenuButtonViews.GetViewById(missions[i]->Id())))
                button->SetNormalizedAwardWeight(most > least ? (weights[i] - least) / (most - least) : 0.0f,
                                                 ContainsPackSuitcase(missions[i]->MissionAward()));
    }

    void ShowSelection()
    {
        // Stays null when no mission is selected in an unfinished pack. The focus then falls back
        // to the first entry of the strip.
        Handle<AbstractView> button;
        if (Selected())
            button = _missionsMenuButtonViews.GetViewById(Selected()->Id());
        else if (Model()->IsComplete())
            button = _missionsMenuButtonViews.GetViewById(Model()->Id());
        View().SetSelectedMissionsMenuButtonView(button);
    }

    std::vector<Ref<IEntity>> GetMissionsMenuButtonModels() const
    {
        std::vector<Ref<IEntity>> models(Model()->Missions().begin(), Model()->Missions().end());
        // The pack goes in last, which puts the earn button at the end of the strip. A challenge
        // has no such entry.
        if (!Model()->IsChallenge())
            models.push_back(Model());
        return models;
    }

    // Checks

    Ref<ICommandData> GetCanSelectNextPackCommandData() const
    {
        if (!_nextVehicle.Vehicle())
            return NoAnswer();
        // The status also selects the button's caption, so a vehicle still to be bought and one
        // already owned can read differently.
        return CommandData::GetData(_nextVehicle.Vehicle()->IsPurchased() ? CommandStatus::Ok : CommandStatus::RequiredOk);
    }

    Ref<ICommandData> GetCanStartSelectedMission() const { return Selected() ? DataOf(Selected()->CanStart()) : NoAnswer(); }

    /// The price of skipping the selected mission's wait; none when it has no such wait.
    Ref<ItemQuantityCommandData> TimerPrice() const
    {
        // The cast does the sorting: an answer from CanSpeedup that is not a price gives null,
        // just as having no selected mission does.
        return Selected() ? As<ItemQuantityCommandData>(DataOf(Selected()->CanSpeedup())) : nullptr;
    }

    /// The price of new tyres; none unless the selected mission waits for them.
    Ref<ItemQuantityCommandData> TiresPrice() const
    {
        // Checks the reason why the mission cannot start, so the price of tyres is not offered
        // when something else holds it back.
        if (!RequirementKey(GetCanStartSelectedMission()).starts_with(TiresWaitKey))
            return nullptr;
        return As<ItemQuantityCommandData>(DataOf(CurrentPlayer().GetPlayerDriftInfo()->CanRestoreTiresTotal()));
    }

    Ref<ICommandData> GetCanSpeedupSelectedMission() const
    {
        // The mission's own wait comes before the tyres. OnSpeedupButtonClicked tests in the same
        // order, so the dialog that opens matches the price on which the button was shown; change
        // both together.
        if (const auto price = TimerPrice())
            return price;
        if (const auto price = TiresPrice())
            return price;
        return NoAnswer();
    }

    // The model's events

    void OnIsActiveChanged(bool isActive) override
    {
        AbstractPresenter::OnIsActiveChanged(isActive);
        // Runs on activation and deactivation alike. In an inactive hierarchy the scroll is reset
        // but no focus routine starts.
        if (CanSet())
            View().ResetMissionPackMenuScroll();
    }

    void OnChanged()
    {
        Refresh();
        UpdateViewActive();
    }

    void OnActionsChanged()
    {
        SetViewField([this] { ShowActions(); });
    }

    void OnRemainTimeChanged()
    {
        // Touches only the start button and the time label. Which button shows is left to
        // OnActionsChanged.
        SetViewField([this] { View().SetCanStartSelectedMission(GetCanStartSelectedMission()); });
    }

    void OnSelectedMissionChanged()
    {
        // Done outside SetViewField, so the connections follow the selection whether or not the
        // view can take fields at the moment.
        SubscribeMissionEvents();
        SetViewField([this] {
            ShowActions();
            ShowSelection();
        });
    }

    void OnGarageChanged()
    {
        // A false answer means that the subscriptions and the buttons can stay as they are.
        if (!_nextVehicle.Update(*Model()))
            return;
        SubscribeVehicleEvents();
        OnActionsChanged();
    }

    void OnNextVehiclePurchased()
    {
        // Bought, a car with no missions left no longer leads on, and the next one takes its place.
        if (_nextVehicle.Update(*Model()))
            SubscribeVehicleEvents();
        // Called whatever Update answered: if the same vehicle stays, its purchase still turns the
        // next pack's status from RequiredOk to Ok.
        OnActionsChanged();
    }

    void OnCompleted()
    {
        // Posting a null mission asks for the earn entry to be selected. A challenge has none, and
        // a pack that is not selected must not disturb the current selection.
        if (Model()->IsSelected() && !Model()->IsChallenge())
            Post<MissionSelectedControlEvent>(nullptr, false);
        SetViewField([this] {
            ShowSelection();
            // In an ordinary pack the last button is the earn entry, in a challenge the last
            // mission. An empty list has no back(), hence the test.
            if (const auto buttons = _missionsMenuButtonViews.ViewList(); !buttons.empty())
                View().ShowMissionsMenuButtonView(buttons.back());
        });
    }

    // The buttons

    void OnStartButtonClicked()
    {
        // An Ok answer teleports the selected vehicle to the mission. Otherwise the click leads on
        // only if the key starts with the required vehicle's id and the upgrades key: for an id
        // "car7" that is "car7_component_upgraded". Other refusals do nothing.
        const Ref<IMission> mission = Selected();
        const Ref<ICommandData> data = GetCanStartSelectedMission();
        if (data->IsOk())
            Post<TeleportToMissionControlEvent>(SelectedVehicle(), mission);
        else if (mission &&
                 RequirementKey(data).starts_with(AbstractMissionExtension::GetRequiredVehicleId(*mission) + UpgradesKey))
            Post<ShowConfirmGoToGarageUpgradesMissionDialogControlEvent>(mission);
    }

    void OnSpeedupButtonClicked()
    {
        // The prices are asked for again at the click, since a wait may have ended after the
        // button was drawn.
        if (TimerPrice())
            Post<ShowSpeedupMissionDialogControlEvent>(Selected());
        else if (TiresPrice())
            Post<ShowTiresRestoreDialogControlEvent>(Selected());
    }

    void OnEarnButtonClicked()
    {
        const Ref<ItemQuantityCommandData> shortfall = ShortfallOf(_nextVehicle.CanBuy());
        // Only a lack of money can be worked off in a job. With no shortfall, or one of another
        // item, the job starts without a new counter.
        if (shortfall && shortfall->ItemType == ItemType::Money)
        {
            // The pause and the job's end say which car the coins are for, as the card beside this button does.
            const auto counter = MakeRef<DailyMissionItemCounter>(VehicleKind::Universal, ItemType::Money, shortfall->Delta);
            counter->SetPurpose(GarageKeyBuilder::BuildVehicleNameKey(_nextVehicle.Id()));
            // What is held is the total less what is lacking. With a Total of 5000 and a Delta of
            // 1800, the counter asks for 1800 and records 3200 as held at the start.
            counter->SetHeldAtStart(shortfall->Total - shortfall->Delta);
            CurrentPlayer().SetJobMoneyCounter(counter);
        }
        // Comes after the counter has been set, so that the job finds it when it starts.
        WorldContainer::Instance().StartJob();
    }

    NextVehicle _nextVehicle;
    // The list holds two kinds of button under one base type, so it needs the factory function to
    // choose between them.
    ViewCacheList<AbstractMissionsMenuButtonView> _missionsMenuButtonViews{
        this, [this] { return GetMissionsMenuButtonModels(); }, {}, {}, GetOrCreateMissionsMenuButtonView};
    // Kept apart from the vehicle's connections, so that a new selection can clear these without
    // losing the others.
    Connections _missionConnections;
    Connections _vehicleConnections;
};
}

AUTORYN_DESCRIBE(MissionPackMissionsMenuView, AbstractView)
{
    using Self = MissionPackMissionsMenuView;
    // Ties each name to its private handle. The accessors and setters dereference these handles
    // without a test, so they have to be bound before a presenter uses the view.
    type.Field("MissionPacksScrollWidget", &Self::_missionPacksScrollWidget)
        .Field("EarnButton", &Self::_earnButton)
        .Field("SelectNextPackButton", &Self::_selectNextPackButton)
        .Field("StartButton", &Self::_startButton)
        .Field("SpeedupButton", &Self::_speedupButton)
        .Field("SpeedupGroup", &Self::_speedupGroup)
        .Field("MissionRemainTimeValueLabel", &Self::_missionRemainTimeValueLabel)
        .Field("ScrollSnap", &Self::_scrollSnap);
}

void MissionPackMissionsMenuView::SetCanEarn(const Ref<ICommandData>& data)
{
    ShowIsPossible(*_earnButton, data->IsOk());
}

void MissionPackMissionsMenuView::SetCanSelectNextPack(const Ref<ICommandData>& data)
{
    // The caption depends on the data as well as the button's look, so this must be called again
    // when the status changes.
    _selectNextPackButton->GetLocalizedText()->SetSourceString(MapKeyBuilder::BuildSelectNextMissionPackButtonKey(data));
    ShowIsPossible(*_selectNextPackButton, data->IsOk());
}

void MissionPackMissionsMenuView::SetCanStartSelectedMission(const Ref<ICommandData>& data)
{
    const std::string key = RequirementKey(data);
    // A lack of upgrades leaves the button valid, since it then leads to the garage.
    _startButton->SetIsValid(data->IsOk() || key.find(UpgradesKey) != std::string::npos);
    // Only an Ok answer counts as prepared. With upgrades lacking, the button is therefore valid
    // but not prepared, and looks different from a real start.
    _startButton->SetIsPrepare(data->IsOk());

    // A comparison is read as a time only under these keys; other requirements may compare
    // quantities that are no durations.
    const bool isAboutTime = key.starts_with(OwnWaitKey) || key.starts_with(ParentWaitKey) || key.starts_with(TiresWaitKey);
    const std::optional<Comparison> times = isAboutTime ? ComparisonOf(data) : std::nullopt;
    // The absolute difference works on either side of the requirement: required 3600 with current
    // 600 leaves 3000, and required 0 with current 40 leaves 40.
    if (times)
        _missionRemainTimeValueLabel->AddParameters(TimeParameters(*times, std::abs(times->Required - times->Current)));
    // Hides the label's parent, not just the label, so everything grouped with it goes too when
    // there is no wait.
    UiTools::SetActive(_missionRemainTimeValueLabel->GetTransform().Parent(), times && !data->IsOk());
}

void MissionPackMissionsMenuView::SetCanSpeedupSelectedMission(const Ref<ICommandData>& data)
{
    // A price that the player cannot pay still leaves the button valid, so a click can open the
    // dialog. Other answers that are not Ok make it invalid.
    _speedupButton->SetIsValid(data->IsOk() || Is<ItemQuantityCommandData>(data));
    _speedupButton->SetIsPrepare(data->IsOk());
}

void MissionPackMissionsMenuView::SetMissionsMenuButtonViews(const std::vector<Handle<AbstractMissionsMenuButtonView>>& views)
{
    // A mission that has been replaced keeps its place in the strip.
    int index = 0;
    // Each view is inserted at its index in the list, so the strip's order follows the models,
    // with the earn entry after the missions.
    for (const Handle<AbstractMissionsMenuButtonView>& view : views)
        UiTools::InsertChild(&_scrollSnap->ChildsTransform(), view, index++);
}

void MissionPackMissionsMenuView::ShowMissionsMenuButtonView(const Handle<AbstractView>& button)
{
    // Stops the earlier request even if no new one can start, so an outdated focus never arrives
    // later. While the object is inactive the request is dropped, not stored.
    _pendingFocus.Stop();
    if (GetObject().IsActiveInHierarchy())
        _pendingFocus = StartRoutine(FocusAfterReset(button));
}

void MissionPackMissionsMenuView::ResetMissionPackMenuScroll()
{
    _missionPacksScrollWidget->ResetScroll();
    // Null leaves the choice to the routine, which looks up the selected button only after the
    // reset.
    ShowMissionsMenuButtonView(nullptr);
}

// The handle is taken by value because the routine lives on past the call that started it, when a
// reference to the caller's argument could dangle.
Routine MissionPackMissionsMenuView::FocusAfterReset(Handle<AbstractView> button)
{
    // Waits at least one frame before it first asks about progress, so a reset requested in this
    // frame has had time to begin.
    do
        co_await Wait::NextFrame();
    while (_missionPacksScrollWidget->InProgress());

    // Read after the wait, so a selection made in the meantime is the one that gets the focus.
    if (!button)
        button = _selectedMissionMenuButtonView;
    const Handle<Transform> target = button ? Handle<Transform>(&button->GetTransform()) : _scrollSnap->GetTargetByIndex(0);
    // The target is null in an empty strip, and a button may have left the strip during the wait.
    // In both cases the scroll stays where the reset put it.
    if (target && target->Parent() == &_scrollSnap->ChildsTransform())
        _scrollSnap->FocusTarget(target, ScrollSnapFocusType::Lerp);
}

Ref<IPresenter> MissionPackMissionsMenuView::CreatePresenter()
{
    return MakeRef<MissionPackMissionsMenuPresenter>(*this);
}

void MissionPackMissionsMenuView::OnDisabled()
{
    // A focus still waiting must not carry on once the menu is disabled; showing it again makes a
    // new request.
    _pendingFocus.Stop();
    AbstractView::OnDisabled();
}
}
