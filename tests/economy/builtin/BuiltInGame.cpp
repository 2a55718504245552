/*
 * Sets up a seeded game in the main menu with storage in memory, and keeps the player, garage and
 * configuration for the tests. The seed and the storage come before the settings are loaded, so
 * that loading uses both.
 */
#include "economy/builtin/BuiltInGame.h"

#include "economy/config/ConfigHelper.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/PersistanceStorage.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/awards/IAward.h"
#include "platform/base/Random.h"

namespace Autoryn::Economy
{
BuiltInGame::BuiltInGame(int seed)
{
    SeedSource::SetSeed(seed);
    GameInfo::Initialize(_game);
    SetStatus(GameStatus::MainMenu);
    EntityContainer::Instance().SetPersistanceStorage(MakeRef<MemoryPersistanceStorage>());
    PlayerManager::LoadSettings();
    _player = PlayerManager::Instance().GetPlayer();
    _garage = _player->GetGarage();
    _config = ConfigHelper::LastSuccessConfig();
}

void BuiltInGame::SetStatus(GameStatus status)
{
    _game->CurrentStatus = status;
    GameInfo::Recompute();
}

void BuiltInGame::GainLevel()
{
    _player->Inventory()->Add(ItemType::Experience, _player->Upgradable().RemainToNextLevel());
    _player->UpdateLevel();
    // The loop runs over a copy, because RemoveAward changes the player's own list.
    for (const Ref<IAward>& award : std::vector(_player->Awards()))
        _player->RemoveAward(award);
}
}
