#pragma once

#include "economy/player/items/ItemType.h"
#include "platform/base/Event.h"

#include <functional>

namespace Autoryn::Economy
{
class AnalyticEvent;
class GameSettings;
class Player;
class VehicleSaleInfo;

/// Reports changes of the player's model to analytics, plays the sounds of garage and store, and asks for a save after the
/// changes that are worth keeping.
class AnalyticEventManager
{
public:
    /// "PlayerInventoryChanged"; the quantity is negative for spending.
    static AnalyticEvent CreateItemsChangesEvent(const std::string& eventId, ItemType itemType, int64_t quantity);

    /// Tells whether the garage shows its upgrade categories, the only place where fitting an upgrade makes a sound.
    static void SetGarageActiveTest(std::function<bool()> isGarageActive);

    void Initialize(Player& player);
    void Uninitialize();

private:
    void WatchGarage(Player& player);
    void WatchMissions(Player& player);
    void WatchSpending(Player& player);
    void WatchSettings(const Ref<GameSettings>& settings);
    void SubscribeToVehicle(const Ref<VehicleSaleInfo>& vehicle);

    Connections _connections;
    Connections _settingsConnections;
    Connections _selectedVehicleConnections;
};
}
