#pragma once

#include "core/commands/CommandData.h"
#include "core/formula/Expression.h"
#include "core/geometry/Vector3g.h"
#include "economy/core/Capabilities.h"
#include "economy/core/CoreNames.h"
#include "economy/core/RepeatedAction.h"
#include "economy/core/entities/IEntity.h"
#include "economy/garage/VehicleKind.h"
#include "economy/missions/MissionEnums.h"
#include "platform/base/DateTime.h"

#include <optional>

namespace Autoryn::Economy
{
class CommandResult;
class IAward;
class ItemQuantity;
class ParkingPlace;
class VehicleSaleInfo;
struct MissionInfo;

/// A job or a campaign level. It is acted on through its commands: ask `CanStart()`, then execute the result.
/// All durations are in seconds and all dates in UTC.
class IMission : public virtual IEntity,
                 public virtual IChangable,
                 public virtual IExpiring,
                 public virtual IShowable,
                 public virtual ITimeDependent
{
public:
    virtual MissionKind GetMissionKind() const = 0;
    virtual VehicleKind GetVehicleKind() const = 0;
    virtual MissionState GetMissionState() const = 0;
    virtual Difficulty GetDifficulty() const = 0;
    virtual Ref<IAward> MissionAward() const = 0;
    virtual Ref<IAward> ExtraAward() const = 0;
    virtual float DamageLimit() const = 0;
    /// Completed now or at any earlier time.
    virtual bool IsFinished() const = 0;
    virtual bool IsActive() const = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsLocked() const = 0;
    virtual bool IsSelected() const = 0;
    virtual void SetIsSelected(bool isSelected) = 0;
    /// The vehicle that runs the mission.
    virtual Ref<VehicleSaleInfo> Vehicle() const = 0;
    virtual bool IsEnabledForVehicle(const Ref<VehicleSaleInfo>& vehicle) const = 0;
    virtual bool IsEnabledForVehicle(VehicleKind kind) const = 0;
    virtual std::optional<Vector3g> TargetPosition() const = 0;

    // Clocks
    virtual float TimeLimit() const = 0;
    virtual float ExpireTimeLimit() const = 0;
    virtual float StartTime() const = 0;
    virtual float PassedTime() const = 0;
    virtual float RemainTime() const = 0;
    virtual float LifeTimeInThisState() const = 0;

    // Progress, which is saved
    virtual int AttemptCount() const = 0;
    virtual void SetAttemptCount(int count) = 0;
    virtual int CompleteCount() const = 0;
    virtual void SetCompleteCount(int count) = 0;
    virtual float BestTime() const = 0;
    virtual void SetBestTime(float time) = 0;
    virtual DateTime FinishedTime() const = 0;
    virtual void SetFinishedTime(DateTime time) = 0;
    virtual DateTime LastFinishedTime() const = 0;
    virtual void SetLastFinishedTime(DateTime time) = 0;
    virtual float TimeSinceOffset() const = 0;
    virtual void SetTimeSinceOffset(float offset) = 0;
    virtual float TimeSinceParentOffset() const = 0;
    virtual void SetTimeSinceParentOffset(float offset) = 0;
    /// Takes over the other mission's counts, finish times, best time and offsets.
    void CopyProgressFrom(const IMission& other);

    // Place in the campaign
    virtual Ref<IMission> ParentMission() const = 0;
    virtual void SetParentMission(const Ref<IMission>& parent) = 0;
    virtual int MissionIndex() const = 0;
    virtual void SetMissionIndex(int index) = 0;
    virtual const std::string& MissionTag() const = 0;
    virtual void SetMissionTag(std::string tag) = 0;
    /// Null when the mission was not made from a row of the configuration.
    virtual const MissionInfo* ConfigMissionInfo() const = 0;
    virtual void SetConfigMissionInfo(const MissionInfo& info) = 0;
    virtual const std::string& StartConditionExpression() const = 0;
    virtual void SetStartConditionExpression(std::string expression) = 0;
    /// Parsed on first use; throws when the text is malformed.
    virtual Ref<ConditionExpression> StartCondition() = 0;

    // Waits that the start condition imposes
    virtual float GetTimeSinceFinished() const = 0;
    virtual float GetTimeSinceParentFinished() const = 0;
    virtual float GetTimeToNextDaySinceParentFinished() const = 0;
    /// As of the last `UpdateTimeSinceFinished`; -1 when the wait is over.
    virtual float RemainTimeSinceFinished() const = 0;
    virtual float RemainTimeSinceParentFinished() const = 0;
    virtual void UpdateTimeSinceFinished() = 0;
    /// Pays the cost and skips the mission's own wait, or the one since its parent finished.
    virtual void Speedup(const Ref<ItemQuantity>& cost, bool parent) = 0;

    // Commands. While the mission is not initialised they answer with a result that is not ok.
    virtual Ref<CommandResult> CanStart() = 0;
    /// Ok means that there is a reason to fail.
    virtual Ref<CommandResult> CanFail() = 0;
    virtual Ref<CommandResult> CanFinish() = 0;
    virtual Ref<CommandResult> CanCancel() = 0;
    virtual Ref<CommandResult> CanSpeedup() = 0;
    /// The start test as if that vehicle were selected; empty when the start command offers no such test.
    virtual Ref<ICommandData> CanStartWithVehicle(const Ref<VehicleSaleInfo>& vehicle) = 0;
    /// It can start, or lacks only items, which the player may still buy.
    bool IsOnOffer();

    Event<Ref<CommandResult>> CanStartChanged;
    Event<Ref<CommandResult>> CanFailChanged;
    Event<Ref<CommandResult>> CanFinishChanged;
    Event<Ref<CommandResult>> CanCancelChanged;
    Event<Ref<CommandResult>> CanSpeedupChanged;
    Event<Ref<IMission>, float> MissionStarted; // With the mission clock
    Event<Ref<IMission>, bool> MissionFinished; // True on success
    Event<Ref<IMission>> MissionTimeout;
    Event<Ref<IMission>> MissionTimeChanged;
    Event<Ref<IMission>> MissionTimeInStateChanged;
    Event<Ref<IMission>, Ref<IMission>> ParentMissionSwitched; // New, old
    Event<Ref<IMission>, bool> IsSelectedChanged;
    Event<bool> IsLockedChanged;
    Event<Ref<IMission>, Ref<ItemQuantity>> OnMissionSpeedup; // With the cost
    Event<> RemainTimeSinceFinishedChanged;
    Event<> RemainTimeSinceParentFinishedChanged;
};

/// A mission that leads from one parking place to another.
class IFreerideMission : public virtual IMission
{
public:
    virtual FreerideMissionType GetFreerideMissionType() const = 0;
    virtual Ref<ParkingPlace> StartPlace() const = 0;
    virtual Ref<ParkingPlace> Destination() const = 0;
};
}
