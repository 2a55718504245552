/*
 * Passes analytics events to an ordered list of platforms and builds the parameters that describe
 * the player and the selected vehicle. A game event enters through OnGameEventAdded, is turned
 * into an analytics event and then goes to the platforms one after another, which share the same
 * object. The parameter helpers read the state held by PlayerManager at the moment of the call.
 */
#include "economy/settings/analytics/Analytics.h"

#include "economy/core/events/GameEvent.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/player/Player.h"
#include "economy/settings/analytics/AnalyticsPlatforms.h"
#include "platform/base/Global.h"

namespace Autoryn::Economy
{
namespace
{
struct Dispatcher
{
    // AmazonAnalyticsPlatform adds install and player parameters to the shared event, so
    // FaceBookAnalyticsPlatform after it sees them and the three before it do not. Reordering the
    // list changes what is sent.
    std::vector<Ref<IAnalyticsPlatform>> Platforms = {
        MakeRef<EngineAnalyticsPlatform>(),    MakeRef<HelpshiftBreadcrumbAnalyticsPlatform>(),
        MakeRef<AppsFlyerAnalyticsPlatform>(), MakeRef<AmazonAnalyticsPlatform>(),
        MakeRef<FaceBookAnalyticsPlatform>(),
    };
};

Global<Dispatcher> dispatcher;
}

std::vector<Ref<IAnalyticsPlatform>>& Analytics::Platforms()
{
    return dispatcher->Platforms;
}

void Analytics::SendToAllPlatformEvent(AnalyticEvent& event)
{
    for (const Ref<IAnalyticsPlatform>& platform : Platforms())
        platform->SendEvent(event);
}

void Analytics::SendToAllPlatformEvent(AnalyticEvent&& event)
{
    // A named rvalue reference is an lvalue, so this calls the overload above and not itself.
    SendToAllPlatformEvent(event);
}

void Analytics::OnGameEventAdded(const Ref<IGameEvent>& gameEvent)
{
    // Events of another kind, and those for which CreateAnalyticEvent returns null, are skipped.
    if (const auto reportable = As<AbstractGameEvent>(gameEvent))
        if (const Ref<AnalyticEvent> event = reportable->CreateAnalyticEvent())
            SendToAllPlatformEvent(*event);
}

AnalyticParameter AnalyticsUtils::PlayerLevelParam()
{
    return {PlayerLevelKey, GetPlayerLevel()};
}

AnalyticParameter AnalyticsUtils::PlayerExpirienceParam()
{
    return {PlayerExpirienceKey, GetPlayerItemCount(ItemType::Experience)};
}

AnalyticParameter AnalyticsUtils::PlayerMoneyParam()
{
    return {PlayerMoneyKey, GetPlayerItemCount(ItemType::Money)};
}

AnalyticParameter AnalyticsUtils::VehicleIdParam()
{
    return {VehicleIdKey, PlayerManager::SelectedVehicleSaleInfo()->Id()};
}

AnalyticParameter AnalyticsUtils::VehicleLuxuryParam()
{
    return GetVehicleParameter(VehicleParameterType::Luxury);
}

AnalyticParameter AnalyticsUtils::VehicleEfficiencyParam()
{
    return GetVehicleParameter(VehicleParameterType::Efficiency);
}

AnalyticParameter AnalyticsUtils::VehicleAccelerateParam()
{
    return GetVehicleParameter(VehicleParameterType::Accelerate);
}

AnalyticParameter AnalyticsUtils::VehicleDurabilityParam()
{
    return GetVehicleParameter(VehicleParameterType::Durability);
}

int64_t AnalyticsUtils::GetPlayerLevel()
{
    return PlayerManager::Instance().GetPlayer()->GetLevel();
}

int64_t AnalyticsUtils::GetPlayerItemCount(ItemType itemType)
{
    return PlayerManager::Instance().GetPlayer()->Inventory()->CountOf(itemType);
}

AnalyticParameter AnalyticsUtils::GetVehicleParameter(VehicleParameterType parameterType)
{
    // Dereferences the selected vehicle without a null check, so one must be selected.
    return GetVehicleParameter(parameterType, *PlayerManager::SelectedVehicleSaleInfo());
}

AnalyticParameter AnalyticsUtils::GetVehicleParameter(VehicleParameterType parameterType, const VehicleSaleInfo& vehicle)
{
    // Luxury, for example, is sent under the key Vehicle_Luxury.
    return {VehicleParamPrefix + EnumName(parameterType), vehicle.VehicleParams().GetParameter(parameterType)};
}
}
