/*
 * Swaps the running configuration under a live player. Apply finishes what is under way, takes the
 * player down, binds the new document and brings the player back, with an event on either side.
 * ApplyDownloaded wraps this with recovery, since a failure midway leaves a player that cannot be
 * kept. The last applied document is held in one global state that the rest of the game reads.
 */
#include "economy/config/ConfigHelper.h"

#include "economy/city/City.h"
#include "economy/config/ConfigManager.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/AbstractMission.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/missions/generation/CardGenerator.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemManager.h"
#include "platform/base/Global.h"

namespace Autoryn::Economy
{
namespace
{
struct State
{
    Ref<Config> LastSuccess;
    CustomEvent<Ref<Player>, Ref<Config>> BeforeApply;
    CustomEvent<Ref<Player>, Ref<Config>> Applied;
};

Global<State> state;

// Swallows the exception after logging it, so that one mission that cannot be finished stops
// neither the others nor the new document.
void GiveUp(AbstractMission& mission)
{
    KestrovLogger::WarnFormat("Detected campaign mission InProgress {} trying to cancel", mission.Id());
    try
    {
        mission.Finish(false);
    }
    catch (const std::exception& error)
    {
        KestrovLogger::Exception(fmt::format("Detected campaign mission InProgress {} failed to cancel", mission.Id()), error);
    }
}

// Empties the vehicle in both places that hold its cargo: its own inventory, and the items that
// the city lists under it as owner.
void Unload(const Ref<VehicleSaleInfo>& vehicle, City& city)
{
    if (!vehicle->Inventory()->Items().empty())
        KestrovLogger::WarnFormat("Detected vehicle with items in Inventory {} try to clear", vehicle->Id());
    vehicle->Clear();
    for (const auto& item : city.GetItemsByOwner(vehicle))
        city.RemoveItemQuantityWorldObject(item);
}
}

bool ConfigHelper::Apply(Ref<Config> config)
{
    if (!config)
        return false;

    // These two bindings come before the player is fetched, so a fault found here throws while the
    // player is still initialized and its missions are still running.
    ItemManager items;
    config->Update(items);
    const auto generator = MakeRef<CardGenerator>();
    config->Update(*generator);

    const Ref<Player> player = &CurrentPlayer();
    player->SetCardGenerator(generator);
    InProgressMissionFinish(*player);

    // Handlers still see an initialized player and the old document, which is null on the first
    // apply.
    state->BeforeApply.Raise(player, state->LastSuccess);
    player->Uninitialize();
    {
        // Strict evaluation covers the binding alone; the scope ends before Initialize runs.
        const ExpressionParser::StrictValues strict;
        player->ApplyConfig(*config);
    }
    // Set between binding and Initialize: a failed binding leaves the old document in place, while
    // Initialize and the Applied handlers already find the new one.
    state->LastSuccess = config;
    player->Initialize();
    state->Applied.Raise(player, config);
    return true;
}

bool ConfigHelper::ApplyDownloaded(Ref<Config> config)
{
    // Taken before Apply, which may replace LastSuccess and still throw afterwards, from
    // Initialize or a handler. Read in the catch block, it could be the failed document itself.
    const Ref<Config> lastGood = state->LastSuccess;
    try
    {
        if (!Apply(std::move(config)))
            return false;
        KestrovLogger::Log("New config applied");
        return true;
    }
    catch (const std::exception& error)
    {
        KestrovLogger::Exception(error);
        ConfigManager::DiscardStoredConfig(lastGood);
        // With this empty, ConfigManager::GetCurrentConfigName takes the running family from the
        // stored document, which DiscardStoredConfig has just replaced.
        state->LastSuccess.Reset();
        PlayerManager::Destroy();
        return false;
    }
}

void ConfigHelper::InProgressMissionFinish(Player& player)
{
    const auto missions = player.GetCampaign()->Missions(); // Finishing one may replace it
    for (const Ref<IMission>& mission : missions)
        if (mission && mission->GetMissionState() == MissionState::InProgress)
            GiveUp(*As<AbstractMission>(mission));

    for (const Ref<VehicleSaleInfo>& vehicle : player.GetGarage()->VehiclesSaleInfos())
        Unload(vehicle, *player.GetCity());
}

Ref<Config> ConfigHelper::LastSuccessConfig()
{
    return state->LastSuccess;
}

void ConfigHelper::SetLastSuccessConfig(Ref<Config> config)
{
    state->LastSuccess = std::move(config);
}

CustomEvent<Ref<Player>, Ref<Config>>& ConfigHelper::ConfigBeforeApply()
{
    return state->BeforeApply;
}

CustomEvent<Ref<Player>, Ref<Config>>& ConfigHelper::ConfigApplied()
{
    return state->Applied;
}
}
