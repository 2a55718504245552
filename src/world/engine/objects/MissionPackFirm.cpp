/*
 * Keeps a firm's building in step with a mission pack of the player's campaign. Enabling it, or
 * loading a player, looks the pack up by its id, connects to its events and shows its state; each
 * event shows it again. Disabling drops the pack and the connections.
 */
#include "world/engine/objects/MissionPackFirm.h"

#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "world/engine/objects/Decorations.h"

namespace Autoryn::World
{
using namespace Economy;

AUTORYN_DESCRIBE(MissionPackFirm, Component)
{
    type.Field("PackTag", &MissionPackFirm::PackTag);
}

void MissionPackFirm::OnEnabled()
{
    _playerLoaded = PlayerManager::PlayerLoaded().Connect([this](const Ref<Player>&, bool) { Watch(); });
    // The player may have been loaded before this was enabled, and then no event would come.
    Watch();
}

void MissionPackFirm::OnDisabled()
{
    _playerLoaded.Disconnect();
    _packConnections.Clear();
    _pack = nullptr;
}

void MissionPackFirm::Watch()
{
    // A newly loaded player brings other packs, so the old one must be let go before the search,
    // which may find nothing.
    _packConnections.Clear();
    _pack = nullptr;
    const Ref<Player> player = EntityContainer::Instance().GetModelById<Player>(PlayerManager::PlayerID);
    if (!player || !player->GetCampaign())
        return;
    for (const Ref<IMissionPack>& pack : player->GetCampaign()->MissionPacks())
        if (pack->Id() == PackTag)
            _pack = pack;
    if (!_pack)
        return;
    _packConnections += _pack->LockedChanged.Connect([this](const Ref<IMissionPack>&, bool) { Show(); });
    _packConnections += _pack->MissionFinished.Connect([this](const Ref<IMissionPack>&, const Ref<IMission>&, bool) { Show(); });
    Show();
}

void MissionPackFirm::Show() const
{
    // The count of finished missions serves as the level, and UpdateVisual limits it to the models
    // there are.
    if (const Handle<FirmVisualsReference> visual = GetComponent<FirmVisualsReference>(); visual && _pack)
        visual->UpdateVisual(_pack->IsLocked(), _pack->CompletedMissionCount());
}
}
