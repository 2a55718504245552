/*
 * Runs a chain of missions in which each has the one before as its parent, and works out from
 * their finished flags which one to offer and whether the pack is complete. OnInitialize links the
 * chain, then sets up the pack's two commands; from there the missions' events drive the
 * selection, the completion and the notice of a playable mission. UpdateTime hands the clock to
 * the missions, ages a complete pack towards its expiry and, in the main menu, swaps ended jobs
 * for generated ones. The player's campaign lists the same missions, so RecreateMission has to
 * change both lists.
 */
#include "economy/missions/MissionPack.h"

#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/core/commands/BasicCommands.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/AbstractFreerideMission.h"
#include "economy/missions/MissionPackCommands.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/campaign/AbstractMissionExtension.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/missions/generation/MissionPackGenerator.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/IAward.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/base/MainThread.h"

namespace Autoryn::Economy
{
// Completion and the selected mission are not saved; `OnInitialize` derives both from the
// missions.
AUTORYN_DESCRIBE(MissionPack, AbstractEntity, IMissionPack)
{
    type.FullName("Autoryn.Economy.Missions.MissionPack")
        .Saved("0", "VehicleKind", &MissionPack::_vehicleKind)
        .Saved("7", "ExpireTimeLimit", &MissionPack::_expireTimeLimit)
        .Saved("3", "Award", &MissionPack::_award)
        .Saved("4", "IsAwardApplied", &MissionPack::_isAwardApplied)
        .Saved("2", "Missions", &MissionPack::_missions)
        .Saved("8", "_lifeTime", &MissionPack::_lifeTime)
        .Saved("6", "Id", &MissionPack::_id);
}

namespace
{
constexpr double LongAbsenceHours = 4;

// Canceled counts as ended here, unlike in the end commands, so a cancelled job is replaced too.
bool HasEnded(const IMission& mission)
{
    return mission.GetMissionState() != MissionState::Open && mission.GetMissionState() != MissionState::InProgress;
}

/// Puts the successor in the old mission's place, or closes the gap when there is none.
void Replace(std::vector<Ref<IMission>>& missions, const Ref<IMission>& old, const Ref<IMission>& successor)
{
    if (successor)
        std::replace(missions.begin(), missions.end(), old, successor);
    else
        std::erase(missions, old);
}
}

std::string MissionPack::DefaultFreerideStoreSuitcaseAwardId()
{
    return CurrentPlayer().GetCity()->GetGlobalVariables().FreeridePackSuitcaseId();
}

std::string MissionPack::DefaultCampaignStoreSuitcaseAwardId()
{
    return CurrentPlayer().GetCity()->GetGlobalVariables().CampaignPackSuitcaseId();
}

MissionPack::MissionPack() = default;

MissionPack::MissionPack(std::vector<Ref<IMission>> missions, VehicleKind vehicleKind, float expireTimeLimit)
    : _vehicleKind(vehicleKind), _missions(std::move(missions)), _expireTimeLimit(expireTimeLimit)
{
}

MissionPack::~MissionPack() = default;

void MissionPack::Register(EntityContainer& container)
{
    // Null entries must go before anything walks the list, since the loops over `_missions` use
    // each entry unchecked.
    std::erase(_missions, nullptr);
    AbstractEntity::Register(container);
}

void MissionPack::CollectChildren(EntityList& children) const
{
    children.Add(_missions);
}

void MissionPack::OnInitialize()
{
    Ref<IMission> previous;
    for (const Ref<IMission>& mission : _missions)
    {
        // Index and parent are set before the mission is initialised. Three missions get the
        // indices 0, 1 and 2, and the first has no parent.
        mission->SetMissionIndex(previous ? previous->MissionIndex() + 1 : 0);
        mission->SetParentMission(previous);
        mission->Initialize();
        ListenTo(mission);
        previous = mission;
    }
    // The pack listens to each mission only after initialising it, so a selection made by then is
    // picked up here.
    const auto selected = std::ranges::find_if(_missions, [](const Ref<IMission>& mission) { return mission->IsSelected(); });
    SetSelectedMission(selected != _missions.end() ? *selected : nullptr);
    // Set directly and not through `Complete()`, so a pack that loads with all its missions
    // finished does not raise Completed again. A pack without missions counts as complete.
    _isComplete = !FirstAvailableMission();
    UpdateCanComplete();
    UpdateCanRemove();

    Player& player = CurrentPlayer();
    _connections += player.GetGarage()->VehicleUnlocked.Connect(this, &MissionPack::RaiseIsShowedChanged);
    _connections += player.SessionEnterAfterTimeUpdate.Connect(this, [this](TimeSpan timeAway) {
        if (timeAway.TotalHours() >= LongAbsenceHours)
            OfferFirstAvailableMission();
    });

    _unlockCommand = MakeRef<MissionPackUnlockCommand>(*this);
    _connections += _unlockCommand->CanExecuteChanged.Connect(this, &MissionPack::OnCanUnlockChanged);
    _startFirstAvailableMissionCommand = MakeRef<MissionPackCanStartFirstAvailableCommand>(*this);
    _connections +=
        _startFirstAvailableMissionCommand->CanExecuteChanged.Connect(this, &MissionPack::OnCanStartFirstAvailableChanged);
    // The connections above report only changes, so the first attempt to unlock is made by hand.
    // The call below needs the start command to exist, so it cannot move up.
    CanUnlock()->Execute(true);
    OfferFirstAvailableMission();
}

// The commands go before the missions they test. The mission connections are cleared before the
// children are uninitialised, so the pack does not react to events raised on the way down.
void MissionPack::OnUninitialize()
{
    DisposeCommand(_startFirstAvailableMissionCommand);
    DisposeCommand(_unlockCommand);
    SetSelectedMission(nullptr);
    _missionConnections.clear();
    Children().Uninitialize();
}

// Connections are kept per mission so that one mission can be let go alone. The entry also serves
// `RecreateMission` as proof that a mission belongs to this pack.
void MissionPack::ListenTo(const Ref<IMission>& mission)
{
    Connections& connections = _missionConnections[mission.Get()];
    connections += mission->MissionFinished.Connect(this, &MissionPack::OnMissionFinished);
    connections += mission->MissionStarted.Connect(this, &MissionPack::OnMissionStarted);
    connections += mission->IsShowedChanged.Connect(this, &MissionPack::RaiseIsShowedChanged);
    connections += mission->IsSelectedChanged.Connect(this, &MissionPack::OnMissionIsSelectedChanged);
}

void MissionPack::UpdateTime(float deltaTime)
{
    // The pack's life time runs only once it is complete; until then the expiry does not come
    // nearer.
    if (_isComplete)
    {
        const float remainBefore = ExpireRemainTime();
        _lifeTime += deltaTime;
        if (deltaTime > 0 || ExpireRemainTime() != remainBefore)
            ExpireRemainTimeChanged.Raise();
        UpdateCanRemove();
    }
    // The loop walks a copy, because `RecreateMission` replaces or erases entries of `_missions`.
    // A paused mission still gets its time if it is selected or is the next to play, as others
    // rest.
    for (const Ref<IMission>& mission : std::vector(_missions))
    {
        if (!mission->IsPaused() || mission->IsSelected() || mission == FirstAvailableMission())
            mission->UpdateTime(deltaTime);
        if (GameInfo::IsMainMenu() && HasEnded(*mission))
            RecreateMission(mission);
    }
}

// The mission is taken by value, which keeps the old one alive after its place in the list is
// overwritten. Campaign missions and missions of other packs give null and are left alone. The
// erase stands last in the test, so only a mission that is really being replaced loses its
// connections.
Ref<IMission> MissionPack::RecreateMission(Ref<IMission> mission)
{
    const auto old = As<AbstractFreerideMission>(mission);
    if (!old || old->GetFreerideMissionType() == FreerideMissionType::Campaign || !_missionConnections.erase(mission.Get()))
        return nullptr;

    EntityContainer& container = EntityContainer::Instance();
    // Read before the old mission is taken down, so that the teardown cannot affect the answer.
    const bool wasSelected = old->IsSelected();
    // The old mission leaves the container before the successor, which has the same id, is
    // registered.
    old->Uninitialize();
    old->Unregister(container);

    const Ref<IMission> successor = MissionPackGenerator::RegenerateMission(*old);
    Replace(_missions, mission, successor);
    if (const auto player = container.GetModelById<Player>("Player"))
        Replace(player->GetCampaign()->Missions(), mission, successor);
    // The steps follow the order of `OnInitialize`: index and parent first, then initialising,
    // then listening.
    if (successor)
    {
        successor->SetIsShowed(old->WasShowed());
        successor->Register(container);
        successor->SetMissionIndex(old->MissionIndex());
        successor->SetParentMission(old->ParentMission());
        successor->Initialize();
        ListenTo(successor);
    }
    // In a chain A, B, C where B is replaced, C gets the new B as its parent. If none was made, C
    // gets A, so the chain stays connected.
    for (const Ref<IMission>& next : _missions)
        if (next->ParentMission() == mission)
            next->SetParentMission(successor ? successor : old->ParentMission());
    // The commands are rebound only now that the list and the parents agree again.
    _unlockCommand->Rebind();
    _startFirstAvailableMissionCommand->Rebind();
    Change();

    // The selection passes to the successor, or to nothing. If the old mission is still the
    // selected one after that, the next step clears it, so the pack does not hold on to a mission
    // it has dropped.
    if (wasSelected)
        MissionSelection::Instance().SetMission(successor);
    if (_selectedMission == mission)
        SetSelectedMission(nullptr);
    return successor;
}

// Queries

std::vector<Ref<IMission>> MissionPack::AvailableMissions() const
{
    std::vector<Ref<IMission>> available = _missions;
    std::erase_if(available, [](const Ref<IMission>& mission) { return mission->IsFinished(); });
    return available;
}

// Null means that no unfinished mission is left, which is also how the pack recognises completion.
Ref<IMission> MissionPack::FirstAvailableMission() const
{
    const auto first = std::ranges::find_if(_missions, [](const Ref<IMission>& mission) { return !mission->IsFinished(); });
    return first != _missions.end() ? *first : nullptr;
}

Ref<IMission> MissionPack::FirstAvailableOrDefaultMission() const
{
    if (_missions.empty() || (_isComplete && !IsChallenge()))
        return nullptr;
    const Ref<IMission> first = FirstAvailableMission();
    return first ? first : _missions.back();
}

int MissionPack::CompletedMissionCount() const
{
    return static_cast<int>(std::ranges::count_if(_missions, [](const Ref<IMission>& mission) { return mission->IsFinished(); }));
}

// One shared flag is enough; without a vehicle the answer is no.
bool MissionPack::IsEnabledForVehicle(const Ref<VehicleSaleInfo>& vehicle) const
{
    return vehicle && HasAnyFlag(vehicle->GetVehicleKind(), _vehicleKind);
}

// The first mission speaks for the whole chain.
std::string MissionPack::GetRequiredVehicleId() const
{
    return _missions.empty() || !_missions.front() ? "" : AbstractMissionExtension::GetRequiredVehicleId(*_missions.front());
}

// The pack is as new as the mission to play next. With none left, or while that mission is not
// initialised, it counts as shown.
bool MissionPack::IsShowed() const
{
    const Ref<IMission> first = FirstAvailableMission();
    return !first || !first->IsInitialized() || first->IsShowed();
}

// A pack that is not complete has no expiry yet. With a limit of 600 and a life time of 590 there
// are 10 seconds left; a tick of 15 more gives 0, not -5.
float MissionPack::ExpireRemainTime() const
{
    return _expireTimeLimit == NoExpiry || !_isComplete ? NoExpiry : std::max(0.0f, _expireTimeLimit - _lifeTime);
}

// Lock, completion and selection

Ref<CommandResult> MissionPack::CanUnlock()
{
    // Before initialising and after disposal there is no command to ask, so an empty result stands
    // in.
    return _unlockCommand ? _unlockCommand->CanExecute() : EmptyCommand::Result();
}

void MissionPack::SetIsLocked(bool isLocked)
{
    if (std::exchange(_isLocked, isLocked) != isLocked)
        LockedChanged.Raise(this, isLocked);
}

void MissionPack::OnCanUnlockChanged(const Ref<CommandResult>& result)
{
    // Listeners of the unlock may make the command test again; that echo is not passed on.
    if (_isUnlocking)
        return;
    if (result->IsOk())
    {
        _isUnlocking = true;
        // The flag falls at the end of this block, before CanUnlockChanged goes out, so a test set
        // off by its listeners is handled as usual.
        const ScopeExit done([this] { _isUnlocking = false; });
        result->Execute(true);
    }
    CanUnlockChanged.Raise(result);
}

// Works once: `UpdateCanComplete()` turns `_canComplete` false, so a second call returns at the
// top. All flags are settled before Completed is raised, and listeners see the final state.
void MissionPack::Complete()
{
    if (!_canComplete)
        return;
    _isComplete = true;
    UpdateCanComplete();
    UpdateCanRemove();
    Completed.Raise();
    Change();
}

bool MissionPack::UpdateCanComplete()
{
    const bool canComplete = !_isComplete && !FirstAvailableMission();
    if (std::exchange(_canComplete, canComplete) != canComplete)
        CanCompleteChanged.Raise(canComplete);
    return canComplete;
}

// Expiry comes with time alone, so `UpdateTime` calls this on every tick of a complete pack.
void MissionPack::UpdateCanRemove()
{
    const bool canRemove = _isComplete && IsExpired();
    if (std::exchange(_canRemove, canRemove) != canRemove)
        CanRemoveChanged.Raise(canRemove);
}

void MissionPack::SetIsSelected(bool isSelected)
{
    if (std::exchange(_isSelected, isSelected) != isSelected)
        IsSelectedChanged.Raise(this, isSelected);
}

void MissionPack::SetSelectedMission(const Ref<IMission>& mission)
{
    // The exchange is made before the event goes out, so listeners find `_selectedMission` already
    // changed.
    if (mission != _selectedMission)
        SelectedMissionChanged.Raise(mission, std::exchange(_selectedMission, mission));
}

// The notice has three states: empty when none is pending, true when it should be shown, and false
// when it waits for the mission to become startable.
void MissionPack::OfferFirstAvailableMission()
{
    _isNeedToShowNewAvailable = _startFirstAvailableMissionCommand->CanExecute()->IsOk();
}

void MissionPack::OnCanStartFirstAvailableChanged(const Ref<CommandResult>& result)
{
    CanStartFirstAvailableMissionChanged.Raise(result, this, FirstAvailableMission());
    // Only a pending notice follows the command's answer; an empty one stays empty until it is
    // offered again.
    if (_isNeedToShowNewAvailable.has_value())
        OfferFirstAvailableMission();
}

void MissionPack::RaiseIsShowedChanged()
{
    IsShowedChanged.Raise(IsShowed());
}

// Events of the missions

void MissionPack::OnMissionIsSelectedChanged(const Ref<IMission>& mission, bool isSelected)
{
    // Either order of events works when the selection moves from A to B. If B reports first, the
    // later event of A no longer matches `_selectedMission` and clears nothing.
    if (isSelected)
        SetSelectedMission(mission);
    else if (mission == _selectedMission)
        SetSelectedMission(nullptr);
}

void MissionPack::OnMissionStarted(const Ref<IMission>& mission, float time)
{
    MissionStarted.Raise(this, mission, time);
    // Starting the mission on offer settles its notice; starting another one, such as a replay,
    // leaves it pending.
    if (mission == FirstAvailableMission())
        _isNeedToShowNewAvailable.reset();
    Change();
}

// Runs for failures too. They leave the mission unfinished, so it stays the first available one
// and the pack cannot complete.
void MissionPack::OnMissionFinished(const Ref<IMission>& mission, bool completed)
{
    MissionFinished.Raise(this, mission, completed);
    UpdateCanComplete();
    RaiseIsShowedChanged();
    Change();

    // Deferred, because the vehicle is still busy with this mission. A notice set to false comes up when the wait is over.
    MainThread::Post(this, [this, ended = WeakRef<IMission>(mission)] {
        const Ref<IMission> next = FirstAvailableMission();
        // After a failure the next mission is the ended one itself; after a success it is the one
        // whose parent has just ended. A mission that can start at once needs no waiting notice,
        // and nothing happens if the ended mission is gone by now.
        if (next && ended && (next == ended || next->ParentMission() == ended) && !next->CanStart()->IsOk())
            _isNeedToShowNewAvailable = false;
    });
}
}
