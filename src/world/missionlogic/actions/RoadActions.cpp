/*
 * Lets a mission script change the map, the navigator and the roads: markers, navigation targets,
 * link lengths, traffic and traffic lights. The work is done at once in Run, on systems fetched
 * through their Current functions or on objects named by the fields. EnableTraffic and
 * SetCrossroadState, when it holds the lights, also leave a callback with LevelLogic that undoes
 * the change when the mission closes. Markers, navigation targets and link lengths get no such
 * callback here, so a script that wants them undone must run another action.
 */
#include "core/KestrovLogger.h"
#include "core/geometry/Conversions.h"
#include "economy/city/City.h"
#include "economy/core/persistence/PlayerManager.h"
#include "platform/base/Describe.h"
#include "platform/base/Strings.h"
#include "world/interface/IMapMarkers.h"
#include "world/missionlogic/actions/ActionHelpers.h"
#include "world/navigation/NavigationSystem.h"
#include "world/traffic/Crossroad.h"
#include "world/traffic/TrafficManager.h"

namespace Autoryn::World
{
using namespace Economy;

/// Marks an object, or each of its children, on the map.
class AddRemoveMarker final : public InstantAction
{
public:
    AUTORYN_REFLECTED(AddRemoveMarker);

private:
    void Run() override
    {
        Transform& target = OwnerOr(_target).GetTransform();
        // A single target is wrapped in a list, so that both cases share the loop. With
        // AddToChilds the target itself gets no marker, only its children do.
        for (Transform* marked : _addToChilds ? target.Children() : std::vector{&target})
            _add ? Mark(*marked) : Unmark(*marked);
    }

    void Mark(Transform& target) const
    {
        // Without a map the marker is skipped, but the navigation target below is still added.
        if (const auto map = IMapMarkers::Current())
            map->AddMarker(&target.GetObject(), EnumName(_iconType), static_cast<int>(_iconType));
        if (_addNavigation)
            LevelLogic::Current()->AddTarget(&target, EnumName(_iconType), false);
    }

    // Needs only the object: the navigation target is taken away whatever AddNavigation says, so
    // the removing action need not repeat the settings of the adding one.
    static void Unmark(Transform& target)
    {
        if (const auto map = IMapMarkers::Current(); map && map->ContainsMarker(&target.GetObject()))
            map->RemoveMarker(&target.GetObject());
        LevelLogic::Current()->RemoveTarget(&target);
    }

    ObjectParameter _target;
    Parameter<bool> _add = true;
    Parameter<bool> _addToChilds = false;
    Parameter<bool> _addNavigation = false;
    ParkingPlaceVisibility _iconType = ParkingPlaceVisibility::ObjectTarget;
};

AUTORYN_DESCRIBE(AddRemoveMarker, InstantAction)
{
    type.Field("Target", &AddRemoveMarker::_target)
        .Field("Add", &AddRemoveMarker::_add)
        .Field("AddToChilds", &AddRemoveMarker::_addToChilds)
        .Field("AddNavigation", &AddRemoveMarker::_addNavigation)
        .Field("IconType", &AddRemoveMarker::_iconType);
}

/// Offers the active ones among some objects to the navigator; an empty list switches it off.
class SetNavigationTarget final : public InstantAction
{
public:
    AUTORYN_REFLECTED(SetNavigationTarget);

private:
    void Run() override
    {
        // Both sides have to be told: the navigator stops, and the city forgets its possible
        // target.
        if (_targets.empty())
        {
            NavigationSystem::DisableNavigation();
            PlayerManager::GetCity()->SetPossibleNavigationTarget(std::nullopt);
            return;
        }
        std::vector<Vector3g> positions;
        // Null and inactive objects are passed over. If that leaves none, the navigator is not
        // touched, unlike with an empty list, and the city receives a list without positions.
        for (const Handle<SceneObject> target : _targets)
            if (target && target->IsActiveSelf())
            {
                positions.push_back(Core::ToVector3g(target->GetTransform().Position()));
                NavigationSystem::SetNavigatorTarget(target->GetTransform().Position());
            }
        PlayerManager::GetCity()->SetPossibleNavigationTargets(std::move(positions));
    }

    ObjectParameters _targets;
};

AUTORYN_DESCRIBE(SetNavigationTarget, InstantAction)
{
    type.Field("Targets", &SetNavigationTarget::_targets);
}

/// One direction of a road. A waypoint's number is the digits of its name.
struct LinkDescription
{
    AUTORYN_REFLECTED(LinkDescription);

    std::string StartWaypointName;
    std::string EndWaypointName;
    float Weight = 0.0f; // Metres
};

AUTORYN_DESCRIBE(LinkDescription)
{
    type.Field("StartWaypointName", &LinkDescription::StartWaypointName)
        .Field("EndWaypointName", &LinkDescription::EndWaypointName)
        .Field("Weight", &LinkDescription::Weight);
}

// Gives links between waypoints a new length. As an entry covers one direction, a road open both
// ways needs two entries, with start and end swapped.
class ChangeLinksWeight final : public InstantAction
{
public:
    AUTORYN_REFLECTED(ChangeLinksWeight);

private:
    // A link that cannot be changed is skipped, so that a mistake neither invents a road nor holds up the script.
    void Run() override
    {
        const Handle<NavigationSystem> navigation = NavigationSystem::Current();
        for (const LinkDescription& link : _links)
        {
            const std::optional<int> start = NumberOf(link.StartWaypointName);
            const std::optional<int> end = NumberOf(link.EndWaypointName);
            // The names are checked before the navigation system, so a wrong name is logged even
            // when there is none to change.
            if (!start || !end)
                Core::KestrovLogger::Error("Incorrect waypoint name", &Owner());
            else if (navigation)
                try
                {
                    navigation->ChangeLinkDistance(*start, *end, link.Weight);
                }
                catch (const Error& error)
                {
                    Core::KestrovLogger::Error(error.what(), &Owner());
                }
        }
    }

    // Takes the name by value because it strips it. All digits are joined, wherever they stand:
    // "Waypoint 12" gives 12, but "Road2 Point15" gives 215. A minus sign is dropped like any
    // other character.
    static std::optional<int> NumberOf(std::string name)
    {
        std::erase_if(name, [](char c) { return c < '0' || c > '9'; });
        return TryParseInt(name);
    }

    // Begins with one blank entry, ready to be filled in.
    std::vector<LinkDescription> _links{1};
};

AUTORYN_DESCRIBE(ChangeLinksWeight, InstantAction)
{
    type.Field("Links", &ChangeLinksWeight::_links);
}

/// Until the mission closes.
class EnableTraffic final : public InstantAction
{
public:
    AUTORYN_REFLECTED(EnableTraffic);

private:
    void Run() override
    {
        const Handle<TrafficManager> traffic = TrafficManager::Current();
        if (!traffic)
            return;
        // The present setting is captured before it is overwritten below; the other way round, the
        // callback would only restore the new one.
        LevelLogic::Current()->WhenMissionCloses([traffic, enabled = traffic->IsEnabled()] {
            // The traffic may be gone by the time the mission closes, so the handle is tested
            // again.
            if (traffic)
                traffic->SetEnabled(enabled);
        });
        traffic->SetEnabled(_enable);
    }

    Parameter<bool> _enable = true;
};

AUTORYN_DESCRIBE(EnableTraffic, InstantAction)
{
    type.Field("Enable", &EnableTraffic::_enable);
}

/// Holds a crossroad's lights until the mission closes, or lets them switch by themselves again.
class SetCrossroadState final : public InstantAction
{
public:
    AUTORYN_REFLECTED(SetCrossroadState);

private:
    void Run() override
    {
        const Handle<Crossroad> crossroad = &Require<Crossroad>(_crossroad);
        if (_autoswitch)
            return crossroad->Reset();

        // Switched off before the lights are set, so that the crossroad's own cycle does not
        // replace the states chosen here.
        crossroad->AutoSwitching = false;
        // The exchange marks the crossroad as held and tells whether it was so before. Only the
        // first hold registers the callback; a later action that merely changes the lights adds no
        // second one.
        if (!std::exchange(crossroad->IsHeld, true))
            LevelLogic::Current()->WhenMissionCloses([crossroad] {
                if (crossroad)
                    crossroad->Reset();
            });
        // Paths count from 0. With four paths and PathNumber 1, path 1 gets PathState and paths 0,
        // 2 and 3 get OtherPathesState. A number outside the range, such as -1, gives all of them
        // OtherPathesState.
        for (int path = 0; path < std::ssize(crossroad->Pathes); ++path)
            crossroad->SetPathTrafficLightsState(path, path == _pathNumber.Get() ? _pathState : _otherPathesState);
    }

    ObjectParameter _crossroad;
    Parameter<bool> _autoswitch = false;
    Parameter<int> _pathNumber = 0;
    TrafficLightState _pathState = TrafficLightState::Green;
    TrafficLightState _otherPathesState = TrafficLightState::Red;
};

AUTORYN_DESCRIBE(SetCrossroadState, InstantAction)
{
    type.Field("Crossroad", &SetCrossroadState::_crossroad)
        .Field("Autoswitch", &SetCrossroadState::_autoswitch)
        .Field("PathNumber", &SetCrossroadState::_pathNumber)
        .Field("PathState", &SetCrossroadState::_pathState)
        .Field("OtherPathesState", &SetCrossroadState::_otherPathesState);
}
}
