#include "presentation/world/CityRelays.h"

#include "core/KestrovLogger.h"
#include "core/geometry/Conversions.h"
#include "economy/city/City.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/missions/kinds/PickupMission.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "economy/settings/texts/Localization.h"
#include "platform/base/Format.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTime.h"
#include "ui/root/core/UiRoot.h"
#include "ui/root/managers/FadeManager.h"
#include "world/engine/services/DeveloperOptions.h"
#include "world/missionlogic/LevelLogic.h"
#include "world/navigation/NavigationSystem.h"
#include "world/vehicles/camera/CameraMovement.h"

namespace Autoryn::Presentation
{
using namespace Economy;
using namespace World;

namespace
{
constexpr float JobStartMessageSeconds = 4;

/// The map's name of the district that a place lies in, or nothing where the map names none.
std::string DistrictOf(const ParkingPlace& place)
{
    // The map's label of a district is its zone's name behind this prefix.
    const std::string mapLabel = "map.district." + NavigationSystem::GetZoneNameStatic(place.Position());
    return Localization::Instance().GetLangText(mapLabel, std::string());
}

bool IsVeiled()
{
    return Ui::UiRoot::Exists() && Ui::UiRoot::Instance().GetFadeManager().InFade();
}

/// A job's start message, which waits for the veil over the loading to lift: its seconds ran under the veil, and the player
/// saw about two of them.
struct JobAnnouncement
{
    Ref<ShowMessageEvent> Message;
    Connection WaitingForTheView;
    Connection TourProgress; // A pizza tour's deliveries, each of which says where the next pizza goes

    void Post(Ref<ShowMessageEvent> message)
    {
        WaitingForTheView.Disconnect();
        if (!IsVeiled())
            return GameEventSystem::Instance().AddEvent(message);
        Message = std::move(message);
        WaitingForTheView = FrameLoop::Instance().Hook(FramePhase::Animate, [this] {
            if (IsVeiled())
                return;
            GameEventSystem::Instance().AddEvent(std::exchange(Message, nullptr));
            WaitingForTheView.Disconnect();
        });
    }
};

void Announce(JobAnnouncement& announcement, const char* key, const std::string& value)
{
    const auto message = MakeRef<ShowMessageEvent>(Format(Localization::Instance().GetLangText(key), value));
    message->SetDuration(JobStartMessageSeconds);
    announcement.Post(message);
}

/// Says, as a job starts, what it asks of the player: where the passenger or the cargo is going, or how many pizzas there
/// are to deliver. The garbage round says its own.
void AnnounceJob(JobAnnouncement& announcement, const Ref<IMission>& mission)
{
    const bool isRide = Is<TaxiMission>(mission);
    if (isRide || Is<PickupMission>(mission))
    {
        const Ref<ParkingPlace> destination = As<IFreerideMission>(mission)->Destination();
        if (const std::string district = destination ? DistrictOf(*destination) : std::string(); !district.empty())
            Announce(announcement, isRide ? "mission.taxi.start" : "mission.pickup.start", district);
    }
    else if (const Ref<ComplexMission> tour = As<ComplexMission>(mission))
        Announce(announcement, "mission.pizza.start", std::to_string(tour->TotalMissionCount()));
}

/// A tour goes on from one customer to the next under the same clock: the next pizza's pin and the clock running again came
/// with no word, and read as a second job begun unasked. Each delivery with more to come says where the next one goes, or,
/// where the customers may be served in any order, how many are left.
void FollowTour(JobAnnouncement& announcement, const Ref<IMission>& mission)
{
    announcement.TourProgress.Disconnect();
    const Ref<ComplexMission> tour = As<ComplexMission>(mission);
    if (!tour)
        return;
    announcement.TourProgress = tour->FinishedMissionCountChanged.Connect([&announcement](const Ref<ComplexMission>& run,
                                                                                          int64_t finished) {
        if (finished >= run->TotalMissionCount())
            return;
        const auto next = std::ranges::find_if(run->Missions(), [](const Ref<IMission>& each) { return !each->IsFinished(); });
        const Ref<IFreerideMission> delivery = next != run->Missions().end() ? As<IFreerideMission>(*next) : nullptr;
        const Ref<ParkingPlace> destination = delivery ? delivery->Destination() : nullptr;
        const std::string district = Is<SequentialComplexMission>(run) && destination ? DistrictOf(*destination) : std::string();
        if (!district.empty())
            return Announce(announcement, "mission.pizza.next", district);
        Announce(announcement, "mission.pizza.start", std::to_string(run->TotalMissionCount() - finished));
    });
}

void OnMissionStarted(const City& city, JobAnnouncement& announcement, const Ref<IMission>& mission)
{
    AnnounceJob(announcement, mission);
    FollowTour(announcement, mission);
    const Handle<LevelLogic> logic = LevelLogic::Current();
    if (!logic)
        return;
    if (const Ref<ICampaignMission> level = As<ICampaignMission>(mission))
        logic->OnMissionStarted(level, static_cast<float>(FrameTime::UnscaledNow()));
    else if (mission->GetMissionKind() == MissionKind::FreerideMission)
        logic->SetTimeOfJob(city.GetSelectedMissionPack());
}

void OnMissionFinished(City& city, const Ref<IMission>& mission, bool completed)
{
    if (const Handle<CameraMovement> camera = CameraMovement::Instance())
        camera->OnMissionFinish(completed);
    const Ref<ICampaignMission> level = As<ICampaignMission>(mission);
    if (!level)
        return;
    if (const Handle<LevelLogic> logic = LevelLogic::Current())
        logic->OnMissionFinished(level, completed);
    if (DeveloperOptions::IsEnabled())
        Core::KestrovLogger::Log(mission->Id() + (completed ? " Completed" : " Failed"));
    city.ClearNavigationTargetForce();
}

void OnNavigationTargetChanged(const std::optional<Vector3g>& target)
{
    if (!target)
        return NavigationSystem::DisableNavigation();
    NavigationSystem::SetNavigatorState(NavigatorState::On);
    NavigationSystem::SetNavigatorTarget(ToVector3(*target));
}
}

Connections RelayCityEvents(City& city)
{
    Connections relays;
    // The job places stand at the kerb, where a passenger or a load is set down; the configuration may move them.
    const auto placeKerbs = [&city] {
        std::vector<Vector3> places;
        for (const Ref<ParkingPlace>& place : city.ParkingPlaces())
            places.push_back(ToVector3(place->Position()));
        NavigationSystem::SetKerbPlaces(std::move(places));
    };
    placeKerbs();
    relays += ConfigHelper::ConfigApplied().Connect([placeKerbs](const Ref<Player>&, const Ref<Config>&) { placeKerbs(); });
    const auto announcement = std::make_shared<JobAnnouncement>();
    relays += city.MissionStarted.Connect(
        [&city, announcement](const Ref<IMission>& mission) { OnMissionStarted(city, *announcement, mission); });
    relays += city.MissionFinished.Connect(
        [&city](const Ref<IMission>& mission, bool completed) { OnMissionFinished(city, mission, completed); });
    relays += city.PlayerNavigationTargetChanged.Connect(&OnNavigationTargetChanged);
    relays += city.PossibleNavigationTargetsChanged.Connect(&NavigationSystem::SetNearestTarget);
    return relays;
}
}
