/*
 * Times applying the default configuration to a player that has already been started. Settings,
 * player and configuration are fetched before the loop, so only the call that applies them is
 * measured.
 */
#include "economy/config/ConfigHelper.h"
#include "economy/config/ConfigManager.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/PersistanceStorage.h"
#include "economy/core/persistence/PlayerManager.h"
#include "platform/base/Global.h"

#include <benchmark/benchmark.h>

namespace Autoryn::Economy
{
namespace
{
void ApplyBuiltInConfig(benchmark::State& state)
{
    const ScopeExit cleanUp(ResetGlobals);
    // The storage goes in before the settings and the player are asked for.
    EntityContainer::Instance().SetPersistanceStorage(MakeRef<MemoryPersistanceStorage>());
    PlayerManager::LoadSettings();
    PlayerManager::Instance();
    const Ref<Config> config = ConfigManager::ConfigDefaultContainer()->GetData();
    for (auto _ : state)
        ConfigHelper::Apply(config);
}
BENCHMARK(ApplyBuiltInConfig)->Unit(benchmark::kMillisecond);
}
}
