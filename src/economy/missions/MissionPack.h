/*
 * Groups missions that are locked, unlocked, completed and expired as one unit, with the state
 * kept in plain flags that the queries return directly. Two commands call back into the pack: one
 * runs `Unlock`, the other starts whatever `FirstAvailableMission` returns. Their answers depend
 * on the lock and completion flags, the mission list and the completed count, so a change to any
 * of these can change what the commands allow.
 */
#pragma once

#include "economy/config/WorldRecords.h"
#include "economy/missions/AbstractMission.h"
#include "economy/missions/IMissionPack.h"

#include <unordered_map>

namespace Autoryn::Economy
{
// Forward declarations are enough here, because the header only holds these commands through
// `Ref`.
class MissionPackCanStartFirstAvailableCommand;
class MissionPackUnlockCommand;

/// Links its missions into a chain, unlocks itself, offers completion, and replaces generated missions that have ended.
class MissionPack : public AbstractEntity, public IMissionPack
{
public:
    AUTORYN_REFLECTED(MissionPack);

    static std::string DefaultFreerideStoreSuitcaseAwardId();
    static std::string DefaultCampaignStoreSuitcaseAwardId();

    MissionPack();
    MissionPack(std::vector<Ref<IMission>> missions, VehicleKind vehicleKind, float expireTimeLimit = NoExpiry);
    ~MissionPack() override;

    void Register(EntityContainer& container) override;
    void UpdateTime(float deltaTime) override;

    // Hands out the pack's own vector by reference, so a caller that changes the pack while
    // iterating must take a copy first.
    const std::vector<Ref<IMission>>& Missions() const override { return _missions; }
    std::vector<Ref<IMission>> AvailableMissions() const override;
    Ref<IMission> FirstAvailableMission() const override;
    Ref<IMission> FirstAvailableOrDefaultMission() const override;
    Ref<IMission> SelectedMission() const override { return _selectedMission; }
    int MissionsCount() const override { return static_cast<int>(_missions.size()); }
    int CompletedMissionCount() const override;
    Ref<IMission> RecreateMission(Ref<IMission> mission) override;

    const MissionPackInfo& GetMissionPackInfo() const override { return _missionPackInfo; }
    // Replaces the record alone: `_vehicleKind` is a separate field and stays as it was, and no
    // event is raised here.
    void SetMissionPackInfo(const MissionPackInfo& info) override { _missionPackInfo = info; }
    VehicleKind GetVehicleKind() const override { return _vehicleKind; }
    bool IsEnabledForVehicle(const Ref<VehicleSaleInfo>& vehicle) const override;
    std::string GetRequiredVehicleId() const override;
    // The same empty id makes the unlock command skip its vehicle lookup and purchase test.
    bool IsChallenge() const override { return GetRequiredVehicleId().empty(); }

    bool IsLocked() const override { return _isLocked; }
    void SetIsLocked(bool isLocked);
    Ref<CommandResult> CanUnlock() override;
    // Does not ask `CanUnlock` first. The conditions are tested in `MissionPackUnlockCommand`,
    // whose action calls this.
    void Unlock() { SetIsLocked(false); }

    bool IsComplete() const override { return _isComplete; }
    bool CanComplete() const override { return _canComplete; }
    bool CanRemove() const override { return _canRemove; }
    /// Does nothing unless `CanComplete`.
    void Complete();
    bool UpdateCanComplete();

    float ExpireTimeLimit() const { return _expireTimeLimit; }
    float LifeTime() const { return _lifeTime; }
    float ExpireRemainTime() const override;
    // Zero already counts as expired: with 0.5 seconds left the pack still lasts, at exactly 0 it
    // does not.
    bool IsExpired() const { return ExpireRemainTime() <= 0; }

    bool IsSelected() const override { return _isSelected; }
    void SetIsSelected(bool isSelected) override;
    bool IsShowed() const override;
    /// Has no effect: the pack is as shown as its first available mission.
    void SetIsShowed(bool) override {}
    // The pack counts as one item however many missions it holds: an unseen pack of five adds 1,
    // not 5.
    int NewCount() const override { return IsShowed() ? 0 : 1; }
    bool IsNeedToShowNewAvailable() const override { return _isNeedToShowNewAvailable.value_or(false); }
    // The argument is ignored. Even `true` empties the optional, after which the getter answers
    // false until a value is stored again.
    void SetIsNeedToShowNewAvailable(bool) override { _isNeedToShowNewAvailable.reset(); }

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void ListenTo(const Ref<IMission>& mission);
    void SetSelectedMission(const Ref<IMission>& mission);
    void UpdateCanRemove();
    void OfferFirstAvailableMission();
    void RaiseIsShowedChanged();

    void OnMissionStarted(const Ref<IMission>& mission, float time);
    void OnMissionFinished(const Ref<IMission>& mission, bool completed);
    void OnMissionIsSelectedChanged(const Ref<IMission>& mission, bool isSelected);
    void OnCanUnlockChanged(const Ref<CommandResult>& result);
    void OnCanStartFirstAvailableChanged(const Ref<CommandResult>& result);

    MissionPackInfo _missionPackInfo;
    VehicleKind _vehicleKind = VehicleKind::None;
    // Order matters: the unlock command takes the front mission as the one whose start test it
    // watches.
    std::vector<Ref<IMission>> _missions;
    Ref<IMission> _selectedMission;
    Ref<IAward> _award; // Only old saves carry these two
    bool _isAwardApplied = false;

    float _expireTimeLimit = NoExpiry; // Seconds for which a completed pack lasts
    float _lifeTime = 0;               // Seconds since completion
    bool _isLocked = true;
    bool _isUnlocking = false;
    bool _isSelected = false;
    bool _isComplete = false;
    bool _canComplete = false;
    bool _canRemove = false;
    std::optional<bool> _isNeedToShowNewAvailable; // While set, it follows the start-first-available command

    // The pack owns its commands, while they refer back through a `WeakRef`, so the two do not
    // keep each other alive.
    Ref<MissionPackUnlockCommand> _unlockCommand;
    Ref<MissionPackCanStartFirstAvailableCommand> _startFirstAvailableMissionCommand;
    // The key is a bare address and keeps no mission alive. An entry must go when its mission
    // does, or a later mission at the same address would find it.
    std::unordered_map<const IMission*, Connections> _missionConnections;
};
}
