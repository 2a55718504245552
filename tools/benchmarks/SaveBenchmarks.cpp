#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/PersistanceStorage.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemStorage.h"
#include "platform/base/Global.h"

#include <benchmark/benchmark.h>

namespace Autoryn::Economy
{
namespace
{
/// The part of a save that holds the main thread. Every vehicle, upgrade and mission is written whether or not it is owned, so
/// the record hardly grows with progress; a high level adds the missions that it generates.
void RecordGameForSave(benchmark::State& state)
{
    const ScopeExit cleanUp(ResetGlobals);
    EntityContainer::Instance().SetPersistanceStorage(MakeRef<MemoryPersistanceStorage>());
    PlayerManager::LoadSettings();
    Player& player = CurrentPlayer();
    player.Inventory()->Add(ItemType::Experience, 10'000'000);
    for (int level = 0; level < 100; ++level)
        player.UpdateLevel();
    player.UpdateTime(true, 86400.0f);
    for (auto _ : state)
        PlayerManager::WriteSaveRecords();
}
BENCHMARK(RecordGameForSave)->Unit(benchmark::kMillisecond);
}
}
