/*
 * Runs the life of a mission's object in the world. A started mission is matched by its id to a
 * cached template, which is instantiated and later torn down by CloseMission; starting another
 * mission closes the open one first. Meanwhile scripts register targets, hidable and required
 * objects and undo actions here, and closing undoes or drops them in a fixed order. Targets feed
 * both the minimap markers and the city's navigation suggestions, while required objects set the
 * mission's own goals aside for a time. The parking boxes of jobs are kept apart and outlast a
 * mission.
 */
#include "world/missionlogic/LevelLogic.h"

#include "core/KestrovLogger.h"
#include "core/geometry/Conversions.h"
#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/SimpleWorldObject.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/scene/FrameTime.h"
#include "platform/script/Script.h"
#include "world/engine/ResourceManager.h"
#include "world/engine/objects/DestroyWhenInvisible.h"
#include "world/engine/objects/Polygon.h"
#include "world/interface/IMapMarkers.h"
#include "world/interface/IMissionViews.h"
#include "world/missionlogic/Mission.h"
#include "world/missionlogic/placeholders/Visualizers.h"
#include "world/navigation/NavigationSystem.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Surroundings.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"
#include "world/vehicles/environment/EnvironmentManager.h"

namespace Autoryn::World
{
using namespace Economy;
using Core::KestrovLogger;
using Core::ToVector3g;

namespace
{
Global<Handle<LevelLogic>> current;
// Kept outside the component, so the count carries on when another level logic is created.
Global<int> startedMissions;

// Lets a plain function stand in the list of disposables. Each wrapper is a new object, so the
// duplicate check in AddDisposableObject does not merge two actions that do the same.
class ClosingAction final : public IDisposable
{
public:
    explicit ClosingAction(std::function<void()> action) : _action(std::move(action)) {}
    void Dispose() override { _action(); }

private:
    std::function<void()> _action;
};

// Undoes CreateSimpleWorldObject in reverse: the marker is uninitialized before it leaves the
// container. A target that was added without a marker passes none.
void RemoveMarker(const Ref<SimpleWorldObject>& marker)
{
    if (!marker)
        return;
    marker->Uninitialize();
    marker->Unregister(EntityContainer::Instance());
}
}

AUTORYN_DESCRIBE(LevelLogic, Component)
{
    type.Field("MissionParkPrefabs", &LevelLogic::MissionParkPrefabs);
}

Handle<LevelLogic> LevelLogic::Current()
{
    return *current;
}

int LevelLogic::StartedMissionInSession()
{
    return *startedMissions;
}

void LevelLogic::TakeControlOf(const Handle<Vehicle>& vehicle, bool resetCamera)
{
    if (const auto views = IMissionViews::Current())
        views->SetPlayerVehicle(vehicle);
    else
        SetCurrentPlayerVehicle(vehicle);
    if (const auto camera = CameraMovement::Instance())
        camera->SetTargetVehicleObjectGameView(vehicle, resetCamera);
}

void LevelLogic::OnCreated()
{
    KestrovLogger::Log("The level logic was created");
    *current = this;

    // The children of this object are templates too and come last. As try_emplace keeps the first
    // entry for a name, a template from MissionParkPrefabs wins over a child of the same name
    // here.
    std::vector<Handle<SceneObject>> groups = MissionParkPrefabs;
    groups.push_back(&GetObject());
    for (const Handle<SceneObject>& group : groups)
        for (const Transform* child : group->GetTransform().Children())
            _missionCache.try_emplace(child->GetObject().Name(), &child->GetObject());
    _destroyLaterRoot = SceneObject::Create("DestroyLaterRoot", this);
}

void LevelLogic::OnDestroyed()
{
    KestrovLogger::Log("The level logic was destroyed");
}

void LevelLogic::OnPhysicsStep()
{
    // The clock stops while the game is not playing and once the mission is complete or failed.
    if (_currentMission && _currentMissionState == MissionState::InProgress && GameInfo::IsPlaying())
        _missionTime += FrameTime::FixedDelta;
}

void LevelLogic::OnMissionStarted(const Ref<IMission>& mission, float /*currentTime*/)
{
    // Templates are found by their object's name. When none matches, a mission that is already
    // open stays open.
    if (const auto found = _missionCache.find(mission->Id()); found != _missionCache.end())
        StartMission(found->second, mission);
}

void LevelLogic::SetTimeOfJob(const Ref<IMissionPack>& pack) const
{
    const Handle<EnvironmentManager> environment = EnvironmentManager::Instance();
    if (!environment)
        return;
    // The index that the missions seen so far agree on. One without a template, without settings
    // or with a negative index ends the search, as does one that differs: 2 and 2 give 2, but 2
    // and 3, or 2 and -1, give the default, and so does an empty or null pack.
    std::optional<int> shared;
    for (const Ref<IMission>& mission : pack ? pack->Missions() : std::vector<Ref<IMission>>{})
    {
        const auto found = _missionCache.find(mission->Id());
        const Handle<Mission> settings = found != _missionCache.end() ? found->second->GetComponent<Mission>() : nullptr;
        const int time = settings ? settings->SunTimeIndex : -1;
        if (time < 0 || (shared && *shared != time))
        {
            shared.reset();
            break;
        }
        shared = time;
    }
    environment->SetCampaignMissionTime(shared.value_or(EnvironmentManager::DefaultSunTimeIndex));
}

void LevelLogic::OnMissionFinished(const Ref<IMission>& mission, bool completed)
{
    if (completed)
    {
        CompleteMission();
        // The links have to be handed over before CloseMission, which clears them.
        if (const auto level = As<ICampaignMission>(mission))
            for (const CampaignWorldObjectLink& link : _missionWorldObjectLinks)
                level->AddCampaignWorldObjectLink(link);
    }
    else
        FailMission();
    CloseMission();
    NavigationSystem::DisableNavigation();
}

void LevelLogic::SetLastLine(std::string key, const Script& script)
{
    // The following state is noted now, since the script may have moved on to it by the time it
    // fails the mission. It stays empty when the current state is not in the script's table.
    const auto state = script.States.find(script.StateName());
    _lastLine = {std::move(key), script.Name, script.StateName(), state == script.States.end() ? "" : state->second.Then};
}

void LevelLogic::KeepLastLineAsFailReason(const Script& script)
{
    // A line said in state A, with B to follow, counts when the same script fails the mission in A
    // or in B, but not in C. Scripts are compared by name.
    const bool isOwn =
        _lastLine.ScriptName == script.Name && (_lastLine.State == script.StateName() || _lastLine.Then == script.StateName());
    _failReason = isOwn ? _lastLine.Key : "";
}

void LevelLogic::StartMission(const Handle<SceneObject>& missionTemplate, const Ref<IMission>& blMission)
{
    // Closing comes first because it resets the campaign mission, which has to be set again before
    // InitMission: the briefing and the first target's suggestion depend on it. A mission that is
    // not a campaign mission leaves it empty and gets neither.
    CloseMission();
    _lastLine = {};
    _failReason.clear();
    _currentCampaignMission = As<ICampaignMission>(blMission);
    _currentMissionState = MissionState::Stop;
    _currentMissionPrefab = missionTemplate;
    InitMission();
    ++*startedMissions;
}

void LevelLogic::InitMission()
{
    // Cleared here as well, because CloseMission returns early when no mission is open, and links
    // can be added without one.
    _missionWorldObjectLinks.clear();
    ClearTargets();
    _currentMissionState = MissionState::InProgress;
    _missionTime = 0.0f;

    // Inactive at first: a parking placeholder adds its target when it is enabled, and that needs an open mission.
    const auto object = Instantiate(ResourceManager::GetPrefab(_currentMissionPrefab), {.Parent = this, .Active = false});
    object->SetName(_currentMissionPrefab->Name());
    _currentMission = object->GetOrAddComponent<Mission>();
    object->SetActive(true);

    // A negative index leaves the time of day as it is.
    if (const auto environment = EnvironmentManager::Instance(); environment && _currentMission->SunTimeIndex >= 0)
        environment->SetCampaignMissionTime(_currentMission->SunTimeIndex);
    if (const std::string briefing = _currentMission->BriefingLocalized(); _currentCampaignMission && !briefing.empty())
        GameEventSystem::Post<ShowCharacterMessageEvent>(briefing, _currentCampaignMission->GetMissionInfo().Tag);
}

void LevelLogic::CompleteMission()
{
    // Only marks the outcome; the object stays until CloseMission.
    if (_currentMission)
        _currentMissionState = MissionState::Complete;
}

void LevelLogic::FailMission()
{
    if (_currentMission)
        _currentMissionState = MissionState::Fail;
}

void LevelLogic::CloseMission()
{
    // StartMission closes unconditionally, so a mission that has been closed already must pass
    // through here without effect.
    if (!_currentMission)
        return;

    // All of them, so that none acts in the frame that the object has left.
    for (const Handle<Script>& script : _currentMission->GetComponentsInChildren<Script>())
        script->SetEnabled(false);
    GiveSelectedVehicleBack();

    // The newest first, so that a setting changed twice ends as it began.
    for (const auto disposables = std::exchange(_disposables, {}); const auto& disposable : disposables | std::views::reverse)
        disposable->Dispose();
    _missionWorldObjectLinks.clear();
    _hidables.clear();
    // With this list empty, a RemoveRequiredObject that arrives during the teardown returns at
    // once and restores neither the goals nor the navigator.
    _requiredObjects.clear();
    // Goals still set aside are forgotten, not switched on again, as they belong to the mission
    // that is going.
    _suspendedGoals.clear();

    // Has to come before the destruction, which would take the placeholders along as children of
    // the mission.
    LeavePlaceholdersBehind();
    // The member is emptied before the object is switched off, so calls that this sets off find no
    // open mission: AddTarget adds nothing, and RemoveTarget suggests no new navigation targets.
    const Handle<Mission> mission = std::exchange(_currentMission, nullptr);
    mission->GetObject().SetActive(false);
    mission->GetObject().Destroy();

    ClearTargets();
    if (const auto map = IMapMarkers::Current())
        map->ClearMarkers();
    if (const auto navigation = NavigationSystem::Current())
        navigation->ResetAllModifications();
    Surroundings::RespawnPositions().clear();
    _currentCampaignMission.Reset();
}

// Returns control to the vehicle selected in the player's data when the mission has put the player
// in another. Nothing changes without views, a selection or an object for the selected vehicle, or
// when the player already has it.
void LevelLogic::GiveSelectedVehicleBack() const
{
    const Handle<IMissionViews> views = IMissionViews::Current();
    const Ref<VehicleSaleInfo> selected = views ? PlayerManager::SelectedVehicleSaleInfo() : nullptr;
    const Handle<Vehicle> vehicle = selected ? views->FindVehicleObject(selected) : nullptr;
    if (!vehicle || vehicle == CurrentPlayerVehicle())
        return;
    TakeControlOf(vehicle, false);
    views->SetHealthWidgetActive(selected, true);
}

void LevelLogic::LeavePlaceholdersBehind() const
{
    // Boxes to park in as well: nothing in sight vanishes in front of the camera.
    for (const Handle<BaseVisualizer>& placeholder : _currentMission->GetComponentsInChildren<BaseVisualizer>())
    {
        if (!placeholder->IsInstantiated())
            continue;
        // The new root hangs under the level logic and not under the mission, so the placeholder
        // outlives the mission's object.
        placeholder->GetTransform().SetParent(_destroyLaterRoot);
        placeholder->GetObject().GetOrAddComponent<DestroyWhenInvisible>();
    }
}

std::vector<Handle<Transform>> LevelLogic::Targets() const
{
    // Places whose transform has gone are left out, though their entries stay in the list.
    std::vector<Handle<Transform>> places;
    for (const Target& target : _possibleTargets)
        if (target.Place)
            places.push_back(target.Place);
    return places;
}

void LevelLogic::AddTarget(const Handle<Transform>& target, const std::string& iconName, bool createMarker)
{
    if (!_currentMission)
        return;
    _possibleTargets.push_back({target, createMarker ? CreateSimpleWorldObject(*target, iconName) : nullptr});
    // The city is told only when the list goes from empty to one. A second target added while the
    // first stands waits for the next suggestion, which RemoveTarget may make.
    if (_possibleTargets.size() == 1 && _currentCampaignMission)
        SuggestTargets();
}

void LevelLogic::RemoveTarget(const Handle<Transform>& target)
{
    const auto found = std::ranges::find(_possibleTargets, target, &Target::Place);
    if (found == _possibleTargets.end())
        return;
    // A copy, because the erasure invalidates the iterator while the marker and place are still
    // needed.
    const Target removed = *found;
    _possibleTargets.erase(found);
    RemoveMarker(removed.Marker);

    if (!_currentMission || !_currentCampaignMission || !removed.Place)
        return;
    // New suggestions are made only if the player was being guided to the removed place, that is,
    // to a point less than 1 unit from it: 0.4 counts, 1.0 does not. Otherwise the present
    // guidance stays. When the last target goes, the suggestion is an empty list.
    const std::optional<Vector3g> guidedTo = PlayerManager::GetCity()->PlayerNavigationTarget();
    if (guidedTo && Vector3g::Distance(*guidedTo, ToVector3g(removed.Place->Position())) < 1.0f)
        SuggestTargets();
}

void LevelLogic::ClearTargets()
{
    // The list is emptied before the first marker goes. Unlike RemoveTarget, this suggests nothing
    // to the city.
    for (const Target& target : std::exchange(_possibleTargets, {}))
        RemoveMarker(target.Marker);
}

void LevelLogic::SuggestTargets() const
{
    std::vector<Vector3g> positions;
    for (const Handle<Transform>& target : Targets())
        positions.push_back(ToVector3g(target->Position()));
    PlayerManager::GetCity()->SetPossibleNavigationTargets(std::move(positions));
}

Ref<SimpleWorldObject> LevelLogic::CreateSimpleWorldObject(const Transform& at, const std::string& iconName) const
{
    const auto object = MakeRef<SimpleWorldObject>();
    object->SetPosition(ToVector3g(at.Position()), 0.0f);
    object->SetIconName(iconName);
    // Position and icon are set before this, so the container and the views receive a marker that
    // is already filled in.
    object->Register(EntityContainer::Instance());
    object->Initialize();
    if (const auto views = IMissionViews::Current())
        views->AddMiniMapMarker(object);
    return object;
}

void LevelLogic::AddRequiredObject(const Handle<Transform>& object)
{
    if (!_currentMission || std::ranges::find(_requiredObjects, object) != _requiredObjects.end())
        return;
    // Only the first required object sets the goals aside; later ones find that done. The
    // navigator's target and state are saved before anything is switched off, as losing a goal's
    // target can bring new suggestions.
    if (_requiredObjects.empty())
    {
        _navTarget = NavigationSystem::NavigatorTarget();
        _navState = NavigationSystem::GetNavigatorState();
        HideObjects(true);
        for (const auto& parking : _currentMission->GetComponentsInChildren<ParkingVisualizer>())
            _suspendedGoals.push_back(&parking->GetObject());
        for (const auto& polygon : _currentMission->GetComponentsInChildren<Polygon>())
            _suspendedGoals.push_back(&polygon->GetObject());
        for (const Handle<SceneObject>& goal : _suspendedGoals)
            goal->SetActive(false);
    }
    _requiredObjects.push_back(object);
    AddTarget(object, EnumName(ParkingPlaceVisibility::CampaignTarget), true);
}

void LevelLogic::RemoveRequiredObject(const Handle<Transform>& object)
{
    // An object that is not listed must not go on to the restoring below, which belongs to the
    // removal of the last one.
    if (std::erase(_requiredObjects, object) == 0)
        return;
    RemoveTarget(object);
    if (!_requiredObjects.empty())
        return;

    HideObjects(false);
    // The list is taken over whole, so a KeepOff that comes while these are switched on no longer
    // has an effect. Goals destroyed in the meantime are skipped.
    for (const Handle<SceneObject>& goal : std::exchange(_suspendedGoals, {}))
        if (goal)
            goal->SetActive(true);
    // Last of all, since goals add their targets again when enabled and may change the guidance;
    // the saved values then have the final word.
    NavigationSystem::SetNavigatorState(_navState);
    NavigationSystem::SetNavigatorTarget(_navTarget);
}

void LevelLogic::KeepOff(const SceneObject& goal)
{
    // The goal is off already, so forgetting it is enough: RemoveRequiredObject switches on only
    // what is still listed.
    std::erase_if(_suspendedGoals, [&](const Handle<SceneObject>& suspended) { return suspended.Get() == &goal; });
}

void LevelLogic::AddHidableObject(const Handle<HidableObject>& object)
{
    if (!object)
        return;
    _hidables.push_back(object);
    // Noted at once, because HideObjects(false) relies on it even if no hiding came before.
    object->WasActive = object->GetObject().IsActiveSelf();
}

void LevelLogic::RemoveHidableObject(const HidableObject* object)
{
    std::erase_if(_hidables, [&](const Handle<HidableObject>& hidable) { return hidable == object; });
}

void LevelLogic::HideObjects(bool hide)
{
    // A copy: showing one may create another.
    for (const Handle<HidableObject>& hidable : std::vector(_hidables))
    {
        // An object that was off before the hiding is left alone both times, while one that was on
        // goes off and comes back. Hiding and showing have to alternate, as a second hiding would
        // record the hidden state.
        if (hide)
            hidable->WasActive = hidable->GetObject().IsActiveSelf();
        if (hidable->WasActive)
            hidable->GetObject().SetActive(!hide);
    }
}

void LevelLogic::AddDisposableObject(const Ref<IDisposable>& disposable)
{
    // An object added twice is kept once, and so disposed of once.
    if (std::ranges::find(_disposables, disposable) == _disposables.end())
        _disposables.push_back(disposable);
}

void LevelLogic::WhenMissionCloses(std::function<void()> action)
{
    // Kept for the next mission that closes, it took the view from above away from the box of a later job.
    if (_currentMission)
        AddDisposableObject(MakeRef<ClosingAction>(std::move(action)));
}

void LevelLogic::AddJobParking(const Handle<Transform>& place)
{
    // Boxes that have gone are swept out at each addition, so the list does not grow as the town's
    // places come and go.
    std::erase_if(_jobParkings, [](const Handle<Transform>& kept) { return !kept; });
    if (place && std::ranges::find(_jobParkings, place) == _jobParkings.end())
        _jobParkings.push_back(place);
}

void LevelLogic::RemoveJobParking(const Transform& place)
{
    std::erase_if(_jobParkings, [&](const Handle<Transform>& kept) { return !kept || kept.Get() == &place; });
}

void LevelLogic::AddMissionObject(const ResourceLink& link, const Vector3& position, const Quaternion& rotation)
{
    // Only collected here: OnMissionFinished passes the links to a completed campaign mission, and
    // otherwise CloseMission drops them.
    _missionWorldObjectLinks.push_back({link.Path(), ToVector3g(position), ToVector3g(ToEuler(rotation))});
}

std::vector<Handle<Transform>> LevelLogic::MissionParkings() const
{
    // Inactive placeholders count too, so places that a required object has set aside are still
    // reported. The boxes of jobs follow, and are the only entries when no mission is open.
    std::vector<Handle<Transform>> places;
    if (_currentMission)
        for (const auto& parking : _currentMission->GetComponentsInChildren<ParkingVisualizer>(Search::IncludeInactive))
            places.push_back(&parking->GetTransform());
    for (const Handle<Transform>& place : _jobParkings)
        if (place)
            places.push_back(place);
    return places;
}
}
