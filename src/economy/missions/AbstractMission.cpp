/*
 * Runs a mission from open offer to finished, failed or canceled, and keeps the clocks, waits and
 * awards that go with it. Commands built at initialisation decide whether a transition may run;
 * the transitions set the new state before they raise events, so listeners read it as it now
 * stands. UpdateTime drives two kinds of time: the mission and offer clocks while the game is
 * played, and the real-time waits since a success while it is paused. Those waits come from UTC
 * dates plus offsets bought with speed-ups. The start condition and the required waits are worked
 * out on demand and cached.
 */
#include "economy/missions/AbstractMission.h"

#include "core/formula/ParserContext.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/GameInfo.h"
#include "economy/core/Relay.h"
#include "economy/core/commands/BasicCommands.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/MissionCommands.h"
#include "economy/missions/campaign/AbstractMissionExtension.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/awards/EmptyAward.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/player/items/ItemStorage.h"
#include "platform/base/Global.h"
#include "platform/base/Math.h"

namespace Autoryn::Economy
{
namespace
{
// About 11.6 days. GetTimeSinceFinished returns it for a mission without a success, so that a wait
// between replays does not hold back the first run.
constexpr float TimeSinceNever = 1'000'000; // Seconds; long enough to pass any wait
constexpr float LastSecondOfDay = 86399;

Global<Event<std::string, Ref<ItemQuantity>>> speedupCommandApplied;

/// A time still to come, as a save made on a clock that ran ahead has, counts as now: otherwise a wait of a day would last two.
float SecondsSince(DateTime time)
{
    return std::max(0.0f, static_cast<float>((DateTime::UtcNow() - time).TotalSeconds()));
}

// Anything past the end collapses to -1, so a wait that is over keeps one value and
// UpdateTimeSinceFinished stops raising its event. With 3600 required, 3000 waited gives 600, 3600
// gives 0 and 3700 gives -1.
float RemainingWait(float required, float waited)
{
    const float remaining = required - waited;
    return remaining < 0 ? -1 : remaining;
}

// Turns a missing command, as before OnInitialize, and a command that gives no answer into two
// different results, so callers such as IsOnOffer can use the result without a null test.
Ref<CommandResult> ResultOf(const Ref<ICommand>& command)
{
    if (!command)
        return EmptyCommand::Result();
    const Ref<CommandResult> result = command->CanExecute();
    return result ? result : ImpossibleCommand::Result();
}
}

// Counters, dates and bought waiting time move over; state, awards and the shown flag do not.
// AbstractMission::IsFinished also looks at the finished date, so the copy can count as finished
// while its own state is still Open.
void IMission::CopyProgressFrom(const IMission& other)
{
    SetCompleteCount(other.CompleteCount());
    SetAttemptCount(other.AttemptCount());
    SetFinishedTime(other.FinishedTime());
    SetLastFinishedTime(other.LastFinishedTime());
    SetBestTime(other.BestTime());
    SetTimeSinceOffset(other.TimeSinceOffset());
    SetTimeSinceParentOffset(other.TimeSinceParentOffset());
}

bool IMission::IsOnOffer()
{
    const Ref<CommandResult> result = CanStart();
    // A lack of items does not take the mission off offer, since the player can still gather them;
    // other refusals do.
    return result->IsOk() || result->GetCommandStatus() == CommandStatus::NotEnoughItems;
}

Event<std::string, Ref<ItemQuantity>>& AbstractMission::SpeedupCommandApplied()
{
    return *speedupCommandApplied;
}

// A missing award becomes an EmptyAward, so MissionAward() is not null before the first success.
// The extra award starts out null.
AbstractMission::AbstractMission(MissionTerms terms)
    : _difficulty(terms.Level), _missionAward(terms.Award ? terms.Award : MakeRef<EmptyAward>()), _timeLimit(terms.TimeLimit),
      _damageLimit(terms.DamageLimit), _expireTimeLimit(terms.ExpireTimeLimit)
{
}

// Defined here, where MissionCommands.h is included, because the header only forward-declares the
// command types it holds.
AbstractMission::~AbstractMission() = default;

void AbstractMission::CollectChildren(EntityList& children) const
{
    children.Add(_missionAward, _extraAward);
}

// A mission that already has a vehicle, say one set through SetVehicle, registers with it here, as
// Start does for a new run. What is connected or created here must be undone in OnUninitialize.
void AbstractMission::OnInitialize()
{
    _cachedStartCondition.Reset();
    ListenToParent();
    if (const Ref<VehicleSaleInfo> vehicle = Vehicle())
        vehicle->AddActiveMission(this);
    EntityList().Add(_missionAward, _extraAward).Initialize();
    CreateCommands();
}

// Leaves _vehicleId in place, so a later OnInitialize can register with the same vehicle again.
void AbstractMission::OnUninitialize()
{
    _parentFinished.Disconnect();
    if (const Ref<VehicleSaleInfo> vehicle = Vehicle())
        vehicle->RemoveActiveMission(this);
    EntityList().Add(_missionAward, _extraAward).Uninitialize();
    DestroyCommands();
}

void AbstractMission::ApplyConfig(IConfig& config)
{
    // SetStartConditionExpression does not touch the cache, so it is dropped here; the next
    // StartCondition() parses the text that the configuration has set.
    ForgetStartCondition();
    config.Update(*this);
}

void AbstractMission::SetConfigMissionInfo(const MissionInfo& info)
{
    // The mission keeps its own immutable copy, so the caller's info need not outlive the call.
    _configMissionInfo = std::make_shared<const MissionInfo>(info);
}

// State

void AbstractMission::Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime)
{
    _vehicleId = vehicle ? vehicle->Id() : std::string();
    // Must be a reading of the mission clock, which runs on across attempts. Started at 200 with a
    // limit of 60, the mission has 60 s left while _missionTime is 200 and none at 260.
    _startTime = currentTime;
    _state = MissionState::InProgress;
    ++_attemptCount;
    Change();
    MissionStarted.Raise(this, currentTime);
    // Looked up again rather than taken from the parameter: a MissionStarted listener may have
    // switched the vehicle, or finished the mission and so cleared the id.
    if (const Ref<VehicleSaleInfo> runner = Vehicle())
        runner->AddActiveMission(this);
}

void AbstractMission::Finish(bool completed)
{
    // A listener may release the last other reference to this mission; the members used after the
    // events need it alive.
    const auto keepAlive = RefOf(this);
    if (completed)
        RecordSuccess();
    else
    {
        _state = MissionState::Failed;
        Change();
    }
    // Listeners can still ask for Vehicle() here. That is why the vehicle is told, and the id
    // cleared, only after the event.
    MissionFinished.Raise(this, completed);
    if (const Ref<VehicleSaleInfo> vehicle = Vehicle())
        vehicle->RemoveActiveMission(this);
    _vehicleId.clear();
}

void AbstractMission::RecordSuccess()
{
    _lastFinishedTime = DateTime::UtcNow();
    // Has to come before _state becomes Finished. IsFinished() is true in that state, so the first
    // success would otherwise never get its date.
    if (!IsFinished())
        _finishedTime = _lastFinishedTime;
    // The wait for a replay starts over from this success, so time bought for the previous wait no
    // longer counts. The parent offset stays, as the parent's date has not moved.
    _timeSinceOffset = 0;
    _state = MissionState::Finished;
    Change();
    ++_completeCount;
    // Each slot is emptied before its award is handed over, so code that runs inside AddAward
    // cannot collect it twice. A replay pays only if a new award was set in the meantime.
    for (Ref<IAward>* slot : {&_missionAward, &_extraAward})
        if (const Ref<IAward> award = std::exchange(*slot, nullptr))
            CurrentPlayer().AddAward(award);
    SetIsShowed(true);
    // The -1 that stands for no result must not reach std::min, which would keep it for good. From
    // -1, a success at 95 stores 95; a later 80 would store 80.
    _bestTime = _bestTime < 0 ? _missionTime : std::min(_bestTime, _missionTime);
}

void AbstractMission::Cancel()
{
    _state = MissionState::Canceled;
    Change();
}

bool AbstractMission::IsFinished() const
{
    // The date covers what the state cannot: a mission that succeeded once and was then started
    // again, or failed, still counts as finished.
    return _state == MissionState::Finished || _finishedTime > DateTime::MinValue();
}

bool AbstractMission::IsActive() const
{
    return _state == MissionState::InProgress && IsEnabledForVehicle(Vehicle());
}

bool AbstractMission::IsPaused() const
{
    // The camera's settings leave the town going on under them, but nobody drives while they are open.
    return !GameInfo::IsPlaying() || GameInfo::IsCameraSettingsOpen();
}

void AbstractMission::SetIsSelected(bool isSelected)
{
    // The flag is stored before the hooks and the event run, so they read the new value, and
    // setting the same value again does nothing.
    if (std::exchange(_isSelected, isSelected) == isSelected)
        return;
    if (isSelected)
        OnSelect();
    else
        OnDeselect();
    IsSelectedChanged.Raise(this, isSelected);
}

bool AbstractMission::IsShowed() const
{
    const auto start = As<ICheckCanExecuteWithVehicle>(_startCommand);
    if (GetMissionKind() == MissionKind::FreerideMission || _isShowed || !start)
        return true;
    // One vehicle in the garage that may start the mission is enough to make it count as not yet
    // shown.
    return std::ranges::none_of(CurrentPlayer().GetGarage()->VehiclesSaleInfos(),
                                [&](const Ref<VehicleSaleInfo>& vehicle) { return start->CanInternalExecute(vehicle)->IsOk(); });
}

void AbstractMission::SetIsShowed(bool isShowed)
{
    // Listeners get the derived answer, not the flag: a freeride mission reports true even when
    // the flag is cleared.
    if (std::exchange(_isShowed, isShowed) != isShowed)
        IsShowedChanged.Raise(IsShowed());
}

void AbstractMission::SetVehicle(const VehicleSaleInfo& vehicle)
{
    _vehicleId = vehicle.Id();
}

Ref<VehicleSaleInfo> AbstractMission::Vehicle() const
{
    return EntityContainer::Instance().GetModelById<VehicleSaleInfo>(_vehicleId);
}

bool AbstractMission::IsEnabledForVehicle(const Ref<VehicleSaleInfo>& vehicle) const
{
    return vehicle && IsEnabledForVehicle(vehicle->GetVehicleKind()) && vehicle->IsPurchased();
}

bool AbstractMission::IsEnabledForVehicle(VehicleKind kind) const
{
    // The mission's kind is a set of flags, so one shared flag is enough to admit the vehicle.
    return HasAnyFlag(GetVehicleKind(), kind);
}

// Clocks

void AbstractMission::UpdateTime(float deltaTime)
{
    const auto keepAlive = RefOf(this);
    if (IsPaused())
    {
        // With an unfinished parent and no success of its own, the mission has no wait running
        // yet, so there is nothing to refresh.
        const Ref<IMission> parent = ParentMission();
        if (parent && !parent->IsFinished() && !IsFinished())
            return;
        UpdateTimeSinceFinished();
        // The local reference keeps the command alive through its update, even if that update
        // leads to DestroyCommands.
        if (const Ref<MissionSpeedupCommand> speedup = _speedupCommand)
            speedup->UpdateTime(deltaTime);
        return;
    }

    if (_state == MissionState::InProgress)
    {
        // Remembered so that the timeout is raised once, on the step that crosses the limit. With
        // start 10 and limit 60, a step from 69.5 to 70.5 raises it; the next begins with nothing
        // left and stays silent.
        const bool hadTimeLeft = RemainTime() > 0;
        // Only what was played of the step: the first one after a load or a hitch also holds the seconds spent there.
        _missionTime += std::min(deltaTime, GameInfo::PlayedInStep());
        MissionTimeChanged.Raise(this);
        if (hadTimeLeft && RemainTime() <= 0)
            MissionTimeout.Raise(this);
    }
    if (_state == MissionState::Open)
    {
        const float remainBefore = ExpireRemainTime();
        SetLifeTimeInThisState(_timeInState + deltaTime);
        // A zero step raises the event only if a listener to the line above changed the expiry,
        // for instance with SetExpireTimeLimit.
        if (deltaTime > 0 || ExpireRemainTime() != remainBefore)
            ExpireRemainTimeChanged.Raise();
    }
}

float AbstractMission::RemainTime() const
{
    // Under NoLimit the sum stays finite, so the result is a huge number rather than infinity.
    return std::max(0.0f, _startTime + _timeLimit - _missionTime);
}

float AbstractMission::ExpireRemainTime() const
{
    // Only an open offer can expire. Started missions report infinity, which IsExpired() reads as
    // not expired. An offer of 300 s that has been open for 120 has 180 left.
    if (_state != MissionState::Open || _expireTimeLimit == NoExpiry)
        return NoExpiry;
    return std::max(0.0f, _expireTimeLimit - _timeInState);
}

void AbstractMission::SetLifeTimeInThisState(float time)
{
    _timeInState = time;
    MissionTimeInStateChanged.Raise(this);
}

// Parent and start condition

void AbstractMission::SetParentMission(const Ref<IMission>& parent)
{
    const Ref<IMission> oldParent = ParentMission();
    if (parent == oldParent)
        return;
    _parentMission = parent;
    ListenToParent();
    UpdateIsLocked();
    // Must go before the refresh below, which would otherwise hold the new parent's wait against
    // the former one's requirement.
    _cachedRequiredTimeSinceParentFinished.reset();
    UpdateTimeSinceFinished();
    ParentMissionSwitched.Raise(parent, oldParent);
}

void AbstractMission::ListenToParent()
{
    const Ref<IMission> parent = ParentMission();
    _parentFinished = parent ? parent->MissionFinished.Connect(this, &AbstractMission::OnParentMissionFinished) : Connection();
}

// MissionFinished is raised for failures too, so success is not assumed: UpdateIsLocked asks the
// parent, which has recorded its result by then. The caches are dropped before the waits are
// refreshed, so these use new requirements.
void AbstractMission::OnParentMissionFinished()
{
    UpdateIsLocked();
    ForgetStartCondition();
    UpdateTimeSinceFinished();
}

void AbstractMission::UpdateIsLocked()
{
    const Ref<IMission> parent = ParentMission();
    const bool isLocked = !parent || !parent->IsFinished();
    if (std::exchange(_isLocked, isLocked) != isLocked)
        IsLockedChanged.Raise(isLocked);
}

void AbstractMission::ForgetStartCondition()
{
    _cachedStartCondition.Reset();
    _cachedRequiredTimeSinceFinished.reset();
    _cachedRequiredTimeSinceParentFinished.reset();
}

Ref<ConditionExpression> AbstractMission::StartCondition()
{
    if (!_cachedStartCondition)
    {
        ParserContext context;
        const auto addVariable = [&](const Ref<CounterVariable>& variable) { context.AddExpression(variable->Name(), variable); };
        // The mission owns the cached condition, and the condition holds these variables. A strong
        // reference back would form a cycle and keep the mission alive for good.
        const WeakRef<IMission> self(this);
        addVariable(MakeRef<TimeSinceFinishSelfExpression>(self));
        addVariable(MakeRef<TimeSinceParentFinishSelfExpression>(self));
        addVariable(MakeRef<TimeToNextDaySinceParentFinishSelfExpression>(self));
        addVariable(MakeRef<TiresRestoreRemainTimeSelfExpression>(CurrentPlayer().GetPlayerDriftInfo()));
        context.AddConstant("mission_complete_count", static_cast<float>(_completeCount));
        _cachedStartCondition = ExpressionParser::ParseCondition(_startConditionExpression, &context);
    }
    return _cachedStartCondition;
}

// Waits

float AbstractMission::GetTimeSinceFinished() const
{
    return IsFinished() ? SecondsSince(_lastFinishedTime) + _timeSinceOffset : TimeSinceNever;
}

/// The parent's first success, or for the head of a chain the player's creation. None while the parent is unfinished.
std::optional<DateTime> AbstractMission::ParentReferenceTime() const
{
    if (const Ref<IMission> parent = ParentMission())
        return parent->IsFinished() ? std::optional(parent->FinishedTime()) : std::nullopt;
    const auto player = EntityContainer::Instance().GetModelById<Player>("Player");
    return player ? player->CreationTime().value_or(DateTime::UtcNow()) : DateTime::UtcNow();
}

float AbstractMission::GetTimeSinceParentFinished() const
{
    const std::optional<DateTime> reference = ParentReferenceTime();
    // Without a reference date the wait has not begun: zero leaves the whole required time to go,
    // and the offset is ignored.
    return reference ? SecondsSince(*reference) + _timeSinceParentOffset : 0;
}

float AbstractMission::GetTimeToNextDaySinceParentFinished() const
{
    const std::optional<DateTime> reference = ParentReferenceTime();
    if (!reference)
        return 0;
    // A parent that was bought early counts as finished that much later, so skipping one wait does not shorten the next.
    DateTime base = reference->WithKind(DateTimeKind::Utc);
    // The cap of a day less one second lets the parent's bought time move the base forward by one
    // midnight at most.
    if (const Ref<IMission> parent = ParentMission())
        base = base.AddSeconds(std::min(parent->TimeSinceParentOffset(), LastSecondOfDay));
    // Midnight is the player's local one, but the result counts from the unshifted reference, as
    // GetTimeSinceParentFinished does. A parent finished at 20:00 gives 4 h, or 14400. With 5 h
    // bought by the parent the base is 01:00 the next day, and the result 28 h, or 100800.
    const DateTime nextMidnight = base.ToLocalTime().AddDays(1).Date().ToUniversalTime();
    return static_cast<float>((nextMidnight - *reference).TotalSeconds());
}

float AbstractMission::GetRemainTimeSinceFinished()
{
    // The requirement is worked out once and kept until ForgetStartCondition; the time waited is
    // read afresh on each call.
    if (!_cachedRequiredTimeSinceFinished)
        _cachedRequiredTimeSinceFinished = static_cast<float>(AbstractMissionExtension::GetRequiredTimeSinceFinished(*this));
    return RemainingWait(*_cachedRequiredTimeSinceFinished, GetTimeSinceFinished());
}

float AbstractMission::GetRemainTimeSinceParentFinished()
{
    if (!_cachedRequiredTimeSinceParentFinished)
        _cachedRequiredTimeSinceParentFinished =
            static_cast<float>(AbstractMissionExtension::GetRequiredTimeSinceParentFinished(*this));
    return RemainingWait(*_cachedRequiredTimeSinceParentFinished, GetTimeSinceParentFinished());
}

void AbstractMission::UpdateTimeSinceFinished()
{
    // The new value is stored before the event, so listeners that read RemainTimeSinceFinished()
    // get it.
    if (const float remain = GetRemainTimeSinceFinished(); std::exchange(_remainTimeSinceFinished, remain) != remain)
        RemainTimeSinceFinishedChanged.Raise();
    if (const float remain = GetRemainTimeSinceParentFinished(); std::exchange(_remainTimeSinceParentFinished, remain) != remain)
        RemainTimeSinceParentFinishedChanged.Raise();
}

void AbstractMission::Speedup(const Ref<ItemQuantity>& cost, bool parent)
{
    // The extra second carries the wait past its end instead of exactly onto it. With 600 s left
    // of 3600, 601 is added: 3601 counts as waited and the remainder becomes -1, where 600 would
    // leave 0.
    const float skipped = (parent ? _remainTimeSinceParentFinished : _remainTimeSinceFinished) + 1;
    // A failed payment leaves the offsets untouched and raises nothing.
    if (!CurrentPlayer().Inventory()->TryPay(cost->GetItemType(), cost->Quantity()))
        return;
    (parent ? _timeSinceParentOffset : _timeSinceOffset) += skipped;
    OnSpeedupPaid();
    UpdateTimeSinceFinished();
    OnMissionSpeedup.Raise(this, cost);
    SpeedupCommandApplied().Raise(Id(), cost);
}

// Commands

Ref<ICommand> AbstractMission::CreateStartCommand()
{
    return MakeRef<MissionStartCommand>(*this);
}

Ref<ICommand> AbstractMission::CreateFinishCommand()
{
    return MakeRef<MissionFinishCommand>(*this);
}

Ref<ICommand> AbstractMission::CreateFailCommand()
{
    return MakeRef<MissionFailCommand>(*this);
}

Ref<ICommand> AbstractMission::CreateCancelCommand()
{
    return MakeRef<MissionCancelCommand>(*this);
}

void AbstractMission::CreateCommands()
{
    // The factories are virtual, so this runs from OnInitialize: in the constructor, overrides in
    // derived classes would not be reached. Each must return a command, as it is dereferenced
    // below.
    _startCommand = CreateStartCommand();
    _finishCommand = CreateFinishCommand();
    _failCommand = CreateFailCommand();
    _cancelCommand = CreateCancelCommand();
    _speedupCommand = MakeRef<MissionSpeedupCommand>(*this);

    _commandRelays += Relay(_speedupCommand->CanExecuteChanged, CanSpeedupChanged);
    _commandRelays += Relay(_startCommand->CanExecuteChanged, CanStartChanged);
    _commandRelays += Relay(_finishCommand->CanExecuteChanged, CanFinishChanged);
    _commandRelays += Relay(_failCommand->CanExecuteChanged, CanFailChanged);
    _commandRelays += Relay(_cancelCommand->CanExecuteChanged, CanCancelChanged);
    // IsShowed() depends on whether the start command can run, so a change there may change the
    // answer without the flag being touched.
    _commandRelays += _startCommand->CanExecuteChanged.Connect(this, [this] { IsShowedChanged.Raise(IsShowed()); });
}

void AbstractMission::DestroyCommands()
{
    // Relays go first, so a command that reports a change while being disposed no longer reaches
    // the mission's listeners.
    _commandRelays.Clear();
    DisposeCommand(_speedupCommand);
    for (Ref<ICommand>* command : {&_startCommand, &_finishCommand, &_failCommand, &_cancelCommand})
        DisposeCommand(*command);
}

Ref<CommandResult> AbstractMission::CanStart()
{
    return ResultOf(_startCommand);
}

Ref<CommandResult> AbstractMission::CanFail()
{
    return ResultOf(_failCommand);
}

Ref<CommandResult> AbstractMission::CanFinish()
{
    return ResultOf(_finishCommand);
}

Ref<CommandResult> AbstractMission::CanCancel()
{
    return ResultOf(_cancelCommand);
}

Ref<CommandResult> AbstractMission::CanSpeedup()
{
    return ResultOf(_speedupCommand);
}

Ref<ICommandData> AbstractMission::CanStartWithVehicle(const Ref<VehicleSaleInfo>& vehicle)
{
    const auto start = As<ICheckCanExecuteWithVehicle>(_startCommand);
    // Null means that the start command is missing or cannot judge a single vehicle, so callers
    // must test the result.
    return start ? start->CanInternalExecute(vehicle) : nullptr;
}
}
