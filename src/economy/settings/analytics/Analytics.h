#pragma once

#include "economy/settings/analytics/AnalyticEvent.h"
#include "platform/base/Ref.h"

namespace Autoryn::Economy
{
class IGameEvent;
class VehicleSaleInfo;
enum class ItemType : int;
enum class VehicleParameterType : int;

class IAnalyticsPlatform : public virtual Object
{
public:
    /// Never throws. It may add parameters, which the platforms after it then see.
    virtual void SendEvent(AnalyticEvent& event) = 0;
};

namespace Analytics
{
/// In sending order.
std::vector<Ref<IAnalyticsPlatform>>& Platforms();

void SendToAllPlatformEvent(AnalyticEvent& event);
void SendToAllPlatformEvent(AnalyticEvent&& event);

/// Sends the analytics form of an event that a state machine has handled.
void OnGameEventAdded(const Ref<IGameEvent>& gameEvent);
}

/// Parameters that describe the current player and the selected vehicle.
namespace AnalyticsUtils
{
inline constexpr char PlayerLevelKey[] = "PlayerLevel";
inline constexpr char PlayerExpirienceKey[] = "PlayerExpirience";
inline constexpr char PlayerMoneyKey[] = "PlayerMoney";
inline constexpr char VehicleIdKey[] = "VehicleId";
inline constexpr char VehicleParamPrefix[] = "Vehicle_";

AnalyticParameter PlayerLevelParam();
AnalyticParameter PlayerExpirienceParam();
AnalyticParameter PlayerMoneyParam();
AnalyticParameter VehicleIdParam();
AnalyticParameter VehicleLuxuryParam();
AnalyticParameter VehicleEfficiencyParam();
AnalyticParameter VehicleAccelerateParam();
AnalyticParameter VehicleDurabilityParam();

int64_t GetPlayerLevel();
int64_t GetPlayerItemCount(ItemType itemType);
AnalyticParameter GetVehicleParameter(VehicleParameterType parameterType);
AnalyticParameter GetVehicleParameter(VehicleParameterType parameterType, const VehicleSaleInfo& vehicle);
}
}
