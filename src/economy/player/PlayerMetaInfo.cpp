/*
 * Builds the summary of a player that goes beside a save. One global summary holds this device's
 * identity: Initialize fills it from DeviceInfo, and BuildMetaInfo copies it and adds the player's
 * own figures. Initialize has to run first, or the device fields of a built summary stay empty.
 */
#include "economy/player/PlayerMetaInfo.h"

#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/io/DeviceInfo.h"

namespace Autoryn::Economy
{
namespace
{
/// A summary that names this device and nothing else.
Global<PlayerMetaInfo> ThisDevice;
}

AUTORYN_DESCRIBE(PlayerMetaInfo)
{
    // Keys do not follow the order of the lines: "b" stands between "5" and "6". The sixteen keys
    // 0 to 9 and a to f are all taken, so a new field needs one outside that range.
    type.FullName("Autoryn.Economy.Existing.PlayerMetaInfo")
        .Saved("0", "SaveVersion", &PlayerMetaInfo::SaveVersion)
        .Saved("1", "DeviceId", &PlayerMetaInfo::DeviceId)
        .Saved("2", "DeviceName", &PlayerMetaInfo::DeviceName)
        .Saved("3", "DeviceModel", &PlayerMetaInfo::DeviceModel)
        .Saved("4", "DeviceType", &PlayerMetaInfo::DeviceType)
        .Saved("5", "SaveTime", &PlayerMetaInfo::SaveTime)
        .Saved("b", "PlayerUniqueId", &PlayerMetaInfo::PlayerUniqueId)
        .Saved("c", "SocialLocalUserName", &PlayerMetaInfo::SocialLocalUserName)
        .Saved("6", "Money", &PlayerMetaInfo::Money)
        .Saved("7", "Crystal", &PlayerMetaInfo::Crystal)
        .Saved("d", "Cards", &PlayerMetaInfo::Cards)
        .Saved("f", "SessionNumber", &PlayerMetaInfo::SessionNumber)
        .Saved("8", "TotalMoneySpent", &PlayerMetaInfo::TotalMoneySpent)
        .Saved("9", "TotalCrystalsSpent", &PlayerMetaInfo::TotalCrystalsSpent)
        .Saved("e", "RealMoneySpent", &PlayerMetaInfo::RealMoneySpent)
        .Saved("a", "TotalGameTime", &PlayerMetaInfo::TotalGameTime);
}

void PlayerMetaInfo::Initialize()
{
    const DeviceInfo& device = DeviceInfo::Current();
    ThisDevice->DeviceId = device.UniqueId;
    ThisDevice->DeviceName = device.Name;
    ThisDevice->DeviceModel = device.Model;
    // Kept as the name of the enum value, so the text does not depend on the enum's numbering.
    ThisDevice->DeviceType = EnumName(device.Type);
}

const std::string& PlayerMetaInfo::DeviceIdCached()
{
    return ThisDevice->DeviceId;
}

PlayerMetaInfo PlayerMetaInfo::BuildMetaInfo(const Player& player)
{
    // A copy by value, so the player's figures never reach the shared device summary.
    PlayerMetaInfo info = *ThisDevice;
    info.SaveVersion = player.SaveVersion();
    // A player who has not been saved yet gets the earliest date, which sorts before that of a
    // real save.
    info.SaveTime = player.LastSaveTime().value_or(DateTime::MinValue());
    info.PlayerUniqueId = player.UserId();
    info.SocialLocalUserName = player.SocialLocalUserName();
    info.Money = player.Inventory()->CountOf(ItemType::Money);
    info.Crystal = player.Inventory()->CountOf(ItemType::Crystal);
    info.Cards = player.CardsGranted();
    info.SessionNumber = player.SessionNumber();
    info.TotalMoneySpent = player.TotalMoneySpent();
    info.TotalCrystalsSpent = player.TotalCrystalsSpent();
    info.RealMoneySpent = player.RealMoneySpent();
    info.TotalGameTime = player.TotalGameTime();
    return info;
}
}
