/*
 * Declares the common base of missions and the terms they are created with. Derived classes choose
 * the commands through the Create... factories and react through the On... hooks, while the base
 * keeps state, clocks and progress. Values named RemainTime... are the ones stored by the last
 * refresh, whereas those named GetRemainTime... are worked out anew. Commands exist only while the
 * mission is initialised, and the Can... queries answer through them.
 */
#pragma once

#include "economy/config/IConfig.h"
#include "economy/core/entities/AbstractEntity.h"
#include "economy/missions/IMission.h"

#include <limits>
#include <memory>

namespace Autoryn::Economy
{
class ICommand;
class MissionSpeedupCommand;

/// A time or damage limit that is never reached. It is finite, unlike `NoExpiry`.
inline constexpr float NoLimit = std::numeric_limits<float>::max();
// Infinity passes through the expiry checks unharmed: it equals itself, and it is never at or
// below zero, so such an offer does not expire.
inline constexpr float NoExpiry = std::numeric_limits<float>::infinity();

/// What every mission is made with.
struct MissionTerms
{
    Difficulty Level = Difficulty::Normal;
    Ref<IAward> Award;         // None stands for an empty award
    float TimeLimit = NoLimit; // Seconds on the mission clock
    float DamageLimit = NoLimit;
    float ExpireTimeLimit = NoExpiry; // Seconds for which the offer stays open
};

/// The state, clocks, start condition, awards and commands of a mission.
class AbstractMission : public AbstractEntity, public virtual IMission, public virtual IConfigurable
{
public:
    /// Raised with the mission's id and the cost after any mission was sped up.
    static Event<std::string, Ref<ItemQuantity>>& SpeedupCommandApplied();

    ~AbstractMission() override;

    /// The transitions test nothing: the commands decide when each may run.
    virtual void Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime);
    // True records a success and hands over the awards; false marks a failure and keeps them for
    // another attempt.
    virtual void Finish(bool completed);
    virtual void Cancel();

    void ApplyConfig(IConfig& config) override;
    void UpdateTime(float deltaTime) override;

    MissionState GetMissionState() const override { return _state; }
    /// Raises nothing.
    void SetMissionState(MissionState state) { _state = state; }
    Difficulty GetDifficulty() const override { return _difficulty; }
    Ref<IAward> MissionAward() const override { return _missionAward; }
    // Replaces the award without raising an event. After a success the slot is null, so a mission
    // that should pay again needs a new award here.
    void SetMissionAward(Ref<IAward> award) { _missionAward = std::move(award); }
    Ref<IAward> ExtraAward() const override { return _extraAward; }
    void SetExtraAward(Ref<IAward> award) { _extraAward = std::move(award); }
    float DamageLimit() const override { return _damageLimit; }
    bool IsFinished() const override;
    bool IsActive() const override;
    bool IsPaused() const override;
    bool IsLocked() const override { return _isLocked; }
    bool IsSelected() const override { return _isSelected; }
    void SetIsSelected(bool isSelected) override;
    /// False only for a campaign mission that the player could start and has not yet seen.
    bool IsShowed() const override;
    void SetIsShowed(bool isShowed) override;
    /// The stored flag behind `IsShowed`.
    bool WasShowed() const { return _isShowed; }
    Ref<VehicleSaleInfo> Vehicle() const override;
    void SetVehicle(const VehicleSaleInfo& vehicle);
    bool IsEnabledForVehicle(const Ref<VehicleSaleInfo>& vehicle) const override;
    bool IsEnabledForVehicle(VehicleKind kind) const override;
    // No target by default; missions that lead somewhere override it.
    std::optional<Vector3g> TargetPosition() const override { return std::nullopt; }

    float TimeLimit() const override { return _timeLimit; }
    float ExpireTimeLimit() const override { return _expireTimeLimit; }
    void SetExpireTimeLimit(float limit) { _expireTimeLimit = limit; }
    float StartTime() const override { return _startTime; }
    float PassedTime() const override { return _missionTime; }
    float RemainTime() const override;
    // Strictly past the limit, unlike RemainTime() reaching zero. With start 10 and limit 60, a
    // clock at 70 has no time left but is not yet out of time; at 70.5 it is.
    bool IsOutOfTime() const { return _missionTime > _startTime + _timeLimit; }
    float LifeTimeInThisState() const override { return _timeInState; }
    float ExpireRemainTime() const override;
    // True only for an open offer with a finite limit, since ExpireRemainTime() is infinite
    // otherwise.
    bool IsExpired() const { return ExpireRemainTime() <= 0; }

    int AttemptCount() const override { return _attemptCount; }
    void SetAttemptCount(int count) override { _attemptCount = count; }
    int CompleteCount() const override { return _completeCount; }
    void SetCompleteCount(int count) override { _completeCount = count; }
    float BestTime() const override { return _bestTime; }
    void SetBestTime(float time) override { _bestTime = time; }
    DateTime FinishedTime() const override { return _finishedTime; }
    void SetFinishedTime(DateTime time) override { _finishedTime = time; }
    DateTime LastFinishedTime() const override { return _lastFinishedTime; }
    void SetLastFinishedTime(DateTime time) override { _lastFinishedTime = time; }
    float TimeSinceOffset() const override { return _timeSinceOffset; }
    void SetTimeSinceOffset(float offset) override { _timeSinceOffset = offset; }
    float TimeSinceParentOffset() const override { return _timeSinceParentOffset; }
    void SetTimeSinceParentOffset(float offset) override { _timeSinceParentOffset = offset; }

    // Null when there is no parent, and also once the parent has been destroyed, so callers must
    // test it.
    Ref<IMission> ParentMission() const override { return _parentMission.Lock(); }
    void SetParentMission(const Ref<IMission>& parent) override;
    int MissionIndex() const override { return _missionIndex; }
    // Stored as given; neither the parent nor the lock follows from it.
    void SetMissionIndex(int index) override { _missionIndex = index; }
    const std::string& MissionTag() const override { return _missionTag; }
    void SetMissionTag(std::string tag) override { _missionTag = std::move(tag); }
    // Null until a configuration has set it. The pointer stays valid until the next
    // SetConfigMissionInfo or the end of the mission.
    const MissionInfo* ConfigMissionInfo() const override { return _configMissionInfo.get(); }
    void SetConfigMissionInfo(const MissionInfo& info) override;
    const std::string& StartConditionExpression() const override { return _startConditionExpression; }
    // Leaves a condition that is already parsed in place; ApplyConfig drops the cache for changes
    // that come through a configuration.
    void SetStartConditionExpression(std::string expression) override { _startConditionExpression = std::move(expression); }
    Ref<ConditionExpression> StartCondition() override;

    float GetTimeSinceFinished() const override;
    float GetTimeSinceParentFinished() const override;
    float GetTimeToNextDaySinceParentFinished() const override;
    // Seconds left, or -1 once the wait is over. Not const, because the first call fills the
    // cached requirement.
    float GetRemainTimeSinceFinished();
    float GetRemainTimeSinceParentFinished();
    // As of the last UpdateTimeSinceFinished(), which UpdateTime calls only while paused; Speedup
    // takes its amount from this stored value.
    float RemainTimeSinceFinished() const override { return _remainTimeSinceFinished; }
    float RemainTimeSinceParentFinished() const override { return _remainTimeSinceParentFinished; }
    void UpdateTimeSinceFinished() override;
    // With `parent` the wait since the parent's success is skipped, otherwise the wait since the
    // mission's own. Nothing happens if the player cannot pay.
    void Speedup(const Ref<ItemQuantity>& cost, bool parent) override;

    // This and the four queries below return a result even without a command, so it can be used
    // directly.
    Ref<CommandResult> CanStart() override;
    Ref<CommandResult> CanFail() override;
    Ref<CommandResult> CanFinish() override;
    Ref<CommandResult> CanCancel() override;
    Ref<CommandResult> CanSpeedup() override;
    // Unlike the queries above, this may return null.
    Ref<ICommandData> CanStartWithVehicle(const Ref<VehicleSaleInfo>& vehicle) override;

    /// Empty while the mission is not initialised.
    const Ref<ICommand>& StartCommand() const { return _startCommand; }
    const Ref<ICommand>& FinishCommand() const { return _finishCommand; }
    const Ref<ICommand>& FailCommand() const { return _failCommand; }
    const Ref<ICommand>& CancelCommand() const { return _cancelCommand; }

protected:
    explicit AbstractMission(MissionTerms terms);

    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override;
    // The four factories run at each initialisation and must not return null. An override may use
    // a command of its own; without ICheckCanExecuteWithVehicle on the start command,
    // CanStartWithVehicle returns null and IsShowed() is true.
    virtual Ref<ICommand> CreateStartCommand();
    virtual Ref<ICommand> CreateFinishCommand();
    virtual Ref<ICommand> CreateFailCommand();
    virtual Ref<ICommand> CreateCancelCommand();
    // This and OnDeselect run after the flag has changed but before IsSelectedChanged is raised.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    /// Runs once a speed-up has been paid for, before anyone is told.
    virtual void OnSpeedupPaid() {}

    void SetLifeTimeInThisState(float time);

    /// Appends the saved rows of every mission. Each class has its own ten keys, in the order of the rows.
    template <class T>
    static void DescribeProgress(TypeBuilder<T>& type, std::string_view keys)
    {
        // Each key is one character, picked by position: with "abcdefghij", AttemptCount is saved
        // under "a" and Id under "j". Changing the order would make existing saves load into the
        // wrong fields. State, clocks, vehicle and extra award are not among these rows, so a
        // mission restored from them alone is known as finished by FinishedTime.
        type.Saved(keys.substr(0, 1), "AttemptCount", &AbstractMission::_attemptCount)
            .Saved(keys.substr(1, 1), "CompleteCount", &AbstractMission::_completeCount)
            .Saved(keys.substr(2, 1), "BestTime", &AbstractMission::_bestTime)
            .Saved(keys.substr(3, 1), "FinishedTime", &AbstractMission::_finishedTime)
            .Saved(keys.substr(4, 1), "LastFinishedTime", &AbstractMission::_lastFinishedTime)
            .Saved(keys.substr(5, 1), "TimeSinceOffset", &AbstractMission::_timeSinceOffset)
            .Saved(keys.substr(6, 1), "TimeSinceParentOffset", &AbstractMission::_timeSinceParentOffset)
            .Saved(keys.substr(7, 1), "MissionAward", &AbstractMission::_missionAward)
            .Saved(keys.substr(8, 1), "_isShowed", &AbstractMission::_isShowed)
            .Saved(keys.substr(9, 1), "Id", &T::_id);
    }

private:
    friend class MissionStartCommand;

    void CreateCommands();
    void DestroyCommands();
    void ListenToParent();
    void OnParentMissionFinished();
    void UpdateIsLocked();
    void ForgetStartCondition();
    void RecordSuccess();
    std::optional<DateTime> ParentReferenceTime() const;

    MissionState _state = MissionState::Open;
    Difficulty _difficulty;
    Ref<IAward> _missionAward; // Handed over, and cleared, by the next success
    // Null unless set; handed over and cleared together with the mission award.
    Ref<IAward> _extraAward;
    // Held by id and looked up on each use, so the mission does not keep the vehicle alive. Finish
    // clears it after its event.
    std::string _vehicleId;
    bool _isSelected = false;
    bool _isLocked = false;
    bool _isShowed = false;

    float _timeLimit;
    float _damageLimit;
    float _expireTimeLimit;
    // Reading of _missionTime at the start of the attempt; the time limit counts from here.
    float _startTime = 0;
    float _missionTime = 0; // Never reset, not even by a replay
    // Seconds as an open offer; UpdateTime adds to it in no other state.
    float _timeInState = 0;

    int _attemptCount = 0;
    int _completeCount = 0;
    float _bestTime = -1;   // Negative until the first success
    DateTime _finishedTime; // The first success; the least date means never
    // The latest success, from which the wait for a replay is counted.
    DateTime _lastFinishedTime;
    float _timeSinceOffset = 0; // Waiting time bought with speed-ups
    // Added to the time since the parent's success. Child missions read it too, to place the
    // midnight their own wait ends at.
    float _timeSinceParentOffset = 0;

    // Weak, so that a chain of missions does not keep its earlier members alive.
    WeakRef<IMission> _parentMission;
    Connection _parentFinished;
    int _missionIndex = 0;
    std::string _missionTag;
    std::shared_ptr<const MissionInfo> _configMissionInfo;

    // Without a configured condition, the expression itself holds nothing back.
    std::string _startConditionExpression = "true";
    Ref<ConditionExpression> _cachedStartCondition;
    // Empty means not yet worked out, which differs from a requirement of zero.
    std::optional<float> _cachedRequiredTimeSinceFinished;
    std::optional<float> _cachedRequiredTimeSinceParentFinished;
    // Last values announced; a refresh raises an event only when it differs from them.
    float _remainTimeSinceFinished = 0;
    float _remainTimeSinceParentFinished = 0;

    Ref<ICommand> _startCommand;
    Ref<ICommand> _finishCommand;
    Ref<ICommand> _failCommand;
    Ref<ICommand> _cancelCommand;
    // Kept by its own type, because UpdateTime also passes time on to it.
    Ref<MissionSpeedupCommand> _speedupCommand;
    Connections _commandRelays;
};
}
