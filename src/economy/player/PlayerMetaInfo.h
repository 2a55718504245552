#pragma once

#include "platform/base/DateTime.h"
#include "platform/base/Decimal.h"
#include "platform/base/Enum.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
class Player;

AUTORYN_ENUM(PlayerMetaInfoType, None, Local, Cloud);

/// A flat summary that is stored beside a saved game, so that a local and a cloud save can be compared.
struct PlayerMetaInfo
{
    AUTORYN_REFLECTED(PlayerMetaInfo);

    /// Reads this device's identity, once at start-up. Until then summaries name no device.
    static void Initialize();
    static const std::string& DeviceIdCached();
    static PlayerMetaInfo BuildMetaInfo(const Player& player);

    PlayerMetaInfoType MetaInfoType = PlayerMetaInfoType::Local; // Not saved
    int SaveVersion = 0;
    std::string DeviceId;
    std::string DeviceName;
    std::string DeviceModel;
    std::string DeviceType;
    DateTime SaveTime;
    std::string PlayerUniqueId;
    std::string SocialLocalUserName;
    int64_t Money = 0;
    int64_t Crystal = 0;
    int64_t Cards = 0; // Applied, not held
    int64_t SessionNumber = 0;
    int64_t TotalMoneySpent = 0;
    int64_t TotalCrystalsSpent = 0;
    Decimal RealMoneySpent;
    double TotalGameTime = 0.0; // Seconds
};
}
