#include "presentation/world/CityRelays.h"

#include "core/KestrovLogger.h"
#include "core/geometry/Conversions.h"
#include "economy/city/City.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "economy/settings/texts/Localization.h"
#include "platform/base/Format.h"
#include "platform/scene/FrameTime.h"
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
constexpr float TaxiStartMessageSeconds = 4;

/// Names the district that the passenger is going to, as the map names it, so that the player knows which way to set off.
void AnnounceTaxiDestination(const TaxiMission& ride)
{
    const Ref<ParkingPlace> destination = ride.Destination();
    if (!destination)
        return;
    const Localization& texts = Localization::Instance();
    // The map's label of a district is its zone's name behind this prefix.
    const std::string mapLabel = "map.district." + NavigationSystem::GetZoneNameStatic(destination->Position());
    const std::string district = texts.GetLangText(mapLabel, std::string());
    if (district.empty())
        return;
    const auto message = MakeRef<ShowMessageEvent>(Format(texts.GetLangText("mission.taxi.start"), district));
    message->SetDuration(TaxiStartMessageSeconds);
    GameEventSystem::Instance().AddEvent(message);
}

void OnMissionStarted(const Ref<IMission>& mission)
{
    if (const Ref<TaxiMission> ride = As<TaxiMission>(mission))
        AnnounceTaxiDestination(*ride);
    if (const Ref<ICampaignMission> level = As<ICampaignMission>(mission); level && LevelLogic::Current())
        LevelLogic::Current()->OnMissionStarted(level, static_cast<float>(FrameTime::UnscaledNow()));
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
    relays += city.MissionStarted.Connect(&OnMissionStarted);
    relays += city.MissionFinished.Connect(
        [&city](const Ref<IMission>& mission, bool completed) { OnMissionFinished(city, mission, completed); });
    relays += city.PlayerNavigationTargetChanged.Connect(&OnNavigationTargetChanged);
    relays += city.PossibleNavigationTargetsChanged.Connect(&NavigationSystem::SetNearestTarget);
    return relays;
}
}
