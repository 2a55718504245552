#pragma once

#include "economy/city/City.h"
#include "economy/config/Config.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/AbstractFreerideMission.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/player/Player.h"
#include "economy/support/FakeGame.h"
#include "platform/base/Clock.h"
#include "platform/base/MainThread.h"

#include <gtest/gtest.h>

namespace Autoryn::Economy
{
/// A new player in free ride, who owns "car" and "truck" but not "limo", in a town with a depot and three places 200, 300 and
/// 400 m from it. Every job pays 100 experience and 250 money and allows 60 s, but the taxi pays 2 for each metre.
class SmallTown : public testing::Test
{
protected:
    SmallTown();

    /// Loads the player. A test may change `_config` first.
    void Begin();
    void SetStatus(GameStatus status);
    /// Moves the wall clock and the model on, and runs what was queued.
    void Tick(float seconds);
    Ref<VehicleSaleInfo> Select(std::string_view vehicleId);
    int64_t Count(ItemType type) const { return _player->Inventory()->CountOf(type); }
    /// Applies the pending awards and tells how much money they paid.
    int64_t CollectMoney();

    /// The job that is due for the vehicle after that many jobs.
    template <class T>
    Ref<T> Job(std::string_view vehicleId, int passed)
    {
        return As<T>(_city->GetJobMissionContainer().GetMission(Select(vehicleId)->GetVehicleKind(), passed, false));
    }
    /// Starts the mission, and from then on queues its finish or fail as soon as either is due, as the screens do.
    void Start(const Ref<IMission>& mission, bool finishWhenDue = true);

    std::shared_ptr<VirtualClock> _clock = VirtualClock::Install();
    Ref<FakeGame> _game = MakeRef<FakeGame>();
    Ref<Config> _config;
    Ref<Player> _player;
    Ref<City> _city;
    Connections _connections;
};
}
