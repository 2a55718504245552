#pragma once

#include "economy/missions/campaign/CampaignWorldObjectLink.h"
#include "platform/base/Enum.h"
#include "platform/scene/Component.h"
#include "world/vehicles/camera/DriftCamera.h"
#include <map>

namespace Autoryn
{
class Script;
}

namespace Autoryn::Economy
{
class ICampaignMission;
class IMission;
class IMissionPack;
class SimpleWorldObject;
}

namespace Autoryn::World
{
class HidableObject;
class Mission;
class ResourceLink;
class Vehicle;

enum class NavigatorState : int;

AUTORYN_ENUM(LevelMissionState, Stop, InProgress, Complete, Fail);

/// Something to be undone when the mission closes.
class IDisposable : public virtual Object
{
public:
    virtual void Dispose() = 0;
};

/// Turns a campaign mission of the model into an object in the world, keeps what its scripts register, and clears it all away.
class LevelLogic final : public Component, public IDriftCameraHost
{
public:
    AUTORYN_REFLECTED(LevelLogic);

    using MissionState = LevelMissionState;

    /// The newest one; none until it has been loaded.
    static Handle<LevelLogic> Current();
    /// Mission objects started since the program started.
    static int StartedMissionInSession();

    /// Hands the controls and the game camera over to the vehicle.
    static void TakeControlOf(const Handle<Vehicle>& vehicle, bool resetCamera);

    /// A mission without a template starts nothing.
    void OnMissionStarted(const Ref<Economy::IMission>& mission, float currentTime);
    /// A job is driven at the time of day of the place it was chosen at, when every mission there is driven at the same
    /// time, as the night's are; otherwise by day.
    void SetTimeOfJob(const Ref<Economy::IMissionPack>& pack) const;
    void OnMissionFinished(const Ref<Economy::IMission>& mission, bool completed);

    void StartMission(const Handle<SceneObject>& missionTemplate, const Ref<Economy::IMission>& blMission);
    void CloseMission();
    void CompleteMission();
    void FailMission();

    // None between missions.
    const Handle<Mission>& CurrentMission() const { return _currentMission; }
    const Ref<Economy::ICampaignMission>& CurrentCampaignMission() const { return _currentCampaignMission; }
    // These keep their values after the mission has closed.
    const Handle<SceneObject>& CurrentMissionPrefab() const { return _currentMissionPrefab; }
    MissionState CurrentMissionState() const { return _currentMissionState; }
    float MissionTime() const { return _missionTime; }

    /// A line that a script of the mission has said, by its text key.
    void SetLastLine(std::string key, const Script& script);
    /// Keeps the last line as the reason why the script fails the mission, when it was said in the state that fails it or in
    /// the state whose end led there: a state that loses says why as it begins. An older line, such as the call to park, is
    /// no reason, and a failure without one has none.
    void KeepLastLineAsFailReason(const Script& script);
    /// Empty when the mission was not failed for a reason of its script's; each mission starts without one.
    const std::string& FailReason() const { return _failReason; }

    /// Where the player is to go, oldest first.
    std::vector<Handle<Transform>> Targets() const;
    void AddTarget(const Handle<Transform>& target, const std::string& iconName, bool createMarker);
    void RemoveTarget(const Handle<Transform>& target);
    /// A marker on the minimap.
    Ref<Economy::SimpleWorldObject> CreateSimpleWorldObject(const Transform& at, const std::string& iconName) const;

    /// Until the last of these is removed, they stand in for the mission's parking places and polygons.
    void AddRequiredObject(const Handle<Transform>& object);
    void RemoveRequiredObject(const Handle<Transform>& object);
    /// A place or polygon that its script has finished with while it was set aside stays off when the others come back.
    void KeepOff(const SceneObject& goal);

    void AddHidableObject(const Handle<HidableObject>& object);
    void RemoveHidableObject(const HidableObject* object);
    void HideObjects(bool hide);

    void AddDisposableObject(const Ref<IDisposable>& disposable);
    /// Leaves the object in the city if the mission succeeds.
    void AddMissionObject(const ResourceLink& link, const Vector3& position, const Quaternion& rotation);

    /// The mission's parking places, and the boxes of the town that a job is to be parked in, kept while they are near.
    std::vector<Handle<Transform>> MissionParkings() const override;
    /// Between missions, while a job runs, nothing is kept: what a job's box switches on it switches off itself.
    void WhenMissionCloses(std::function<void()> action) override;
    /// A box of the town that the running job is to be parked in. The views of the town's places hand them over, as the
    /// world does not know them; an empty handle or one that was added already is left out.
    void AddJobParking(const Handle<Transform>& place);
    void RemoveJobParking(const Transform& place);

    std::vector<Handle<SceneObject>> MissionParkPrefabs; // Each child of each is a mission's template

private:
    struct Target
    {
        Handle<Transform> Place;
        Ref<Economy::SimpleWorldObject> Marker; // May be none
    };

    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

    void InitMission();
    void GiveSelectedVehicleBack() const;
    void LeavePlaceholdersBehind() const;
    void ClearTargets();
    void SuggestTargets() const;

    std::map<std::string, Handle<SceneObject>> _missionCache;
    Handle<SceneObject> _destroyLaterRoot;

    Handle<Mission> _currentMission;
    Handle<SceneObject> _currentMissionPrefab;
    Ref<Economy::ICampaignMission> _currentCampaignMission;
    MissionState _currentMissionState = MissionState::Stop;
    float _missionTime = 0.0f; // Seconds of physics
    struct Line
    {
        std::string Key;
        std::string ScriptName; // Its name,
        std::string State;      // the state that said it,
        std::string Then;       // and the state that follows when that one has done
    };
    Line _lastLine;
    std::string _failReason;

    std::vector<Target> _possibleTargets;
    std::vector<Ref<IDisposable>> _disposables;
    std::vector<Economy::CampaignWorldObjectLink> _missionWorldObjectLinks;
    std::vector<Handle<HidableObject>> _hidables;

    std::vector<Handle<Transform>> _requiredObjects;
    std::vector<Handle<Transform>> _jobParkings;
    // What the first required object has set aside.
    std::vector<Handle<SceneObject>> _suspendedGoals;
    std::optional<Vector3> _navTarget;
    NavigatorState _navState{};
};
}
