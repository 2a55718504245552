#pragma once

#include "economy/core/RepeatedAction.h"
#include "economy/missions/IMission.h"

#include <vector>

namespace Autoryn::Economy
{
struct MissionPackInfo;

/// A chain of missions that the player plays one after another. Its id is the tag that they share.
class IMissionPack : public virtual IEntity,
                     public virtual IExpiring,
                     public virtual ITimeDependent,
                     public virtual IShowable,
                     public virtual IChangable
{
public:
    virtual const std::vector<Ref<IMission>>& Missions() const = 0;
    virtual std::vector<Ref<IMission>> AvailableMissions() const = 0;
    /// The first mission that is not finished.
    virtual Ref<IMission> FirstAvailableMission() const = 0;
    /// The mission to offer: failing an available one the last, but none once a pack other than a challenge is complete.
    virtual Ref<IMission> FirstAvailableOrDefaultMission() const = 0;
    virtual Ref<IMission> SelectedMission() const = 0;
    virtual int MissionsCount() const = 0;
    virtual int CompletedMissionCount() const = 0;
    /// Replaces a generated mission of the pack by a fresh one with the same id and progress; empty when none was made.
    virtual Ref<IMission> RecreateMission(Ref<IMission> mission) = 0;

    virtual const MissionPackInfo& GetMissionPackInfo() const = 0;
    virtual void SetMissionPackInfo(const MissionPackInfo& info) = 0;
    virtual VehicleKind GetVehicleKind() const = 0;
    virtual bool IsEnabledForVehicle(const Ref<VehicleSaleInfo>& vehicle) const = 0;
    virtual std::string GetRequiredVehicleId() const = 0;
    /// The pack requires no particular vehicle.
    virtual bool IsChallenge() const = 0;

    virtual bool IsLocked() const = 0;
    virtual Ref<CommandResult> CanUnlock() = 0;
    virtual bool IsComplete() const = 0;
    virtual bool CanComplete() const = 0;
    virtual bool CanRemove() const = 0;
    virtual bool IsSelected() const = 0;
    virtual void SetIsSelected(bool isSelected) = 0;
    virtual int NewCount() const = 0;
    /// The player should be told that the first available mission can be played.
    virtual bool IsNeedToShowNewAvailable() const = 0;
    /// Whatever the value, withdraws the notice until the next long absence or reload.
    virtual void SetIsNeedToShowNewAvailable(bool) = 0;

    Event<> Completed;
    Event<bool> CanCompleteChanged;
    Event<bool> CanRemoveChanged;
    Event<Ref<IMissionPack>, Ref<IMission>, bool> MissionFinished;
    Event<Ref<IMissionPack>, Ref<IMission>, float> MissionStarted;
    Event<Ref<IMissionPack>, bool> IsSelectedChanged;
    Event<Ref<IMissionPack>, bool> LockedChanged;
    Event<Ref<IMission>, Ref<IMission>> SelectedMissionChanged; // New, old
    Event<Ref<CommandResult>> CanUnlockChanged;
    Event<Ref<CommandResult>, Ref<IMissionPack>, Ref<IMission>> CanStartFirstAvailableMissionChanged;
};
}
