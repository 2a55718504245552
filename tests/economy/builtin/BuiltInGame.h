#pragma once

#include "economy/city/City.h"
#include "economy/config/Config.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/player/Player.h"
#include "economy/support/FakeGame.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

namespace Autoryn::Economy
{
/// A new player in the main menu, under the configuration that the game ships with.
class BuiltInGame : public testing::Test
{
protected:
    explicit BuiltInGame(int seed = 1);

    void SetStatus(GameStatus status);
    int64_t Count(ItemType type) const { return _player->Inventory()->CountOf(type); }
    /// Gives the experience for the next level and takes it, but not its suitcase.
    void GainLevel();
    /// Gives the cards and the money for the next level of a vehicle or component, and takes it.
    template <class T>
    void Raise(T& upgradable)
    {
        upgradable.Upgradable().AddCards(upgradable.Upgradable().RemainToNextLevel());
        _player->Inventory()->Add(ItemType::Money, _player->MoneyLimit());
        upgradable.CanUpgrade()->Execute(true);
    }

    std::shared_ptr<VirtualClock> _clock = VirtualClock::Install();
    Ref<FakeGame> _game = MakeRef<FakeGame>();
    Ref<Player> _player;
    Ref<Garage> _garage;
    Ref<Config> _config;
};
}
