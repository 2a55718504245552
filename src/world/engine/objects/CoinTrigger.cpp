/*
 * Pays the player for driving into a coin and remembers when it was taken. At the start a coin
 * either hides, if the running campaign mission recorded it too recently, or puts a marker on the
 * map. On contact it is destroyed, its marker goes, the award is added and the time is written
 * where the next start looks for it.
 */
#include "world/engine/objects/CoinTrigger.h"

#include "economy/city/GameSounds.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/player/Player.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/items/ItemStorage.h"
#include "platform/base/Describe.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"
#include "world/interface/IMapMarkers.h"
#include "world/missionlogic/LevelLogic.h"
#include "world/vehicles/PlayerVehicle.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
Ref<Player> FindPlayer()
{
    return EntityContainer::Instance().GetModelById<Player>(PlayerManager::PlayerID);
}

/// When each coin of the running campaign mission was taken; null outside one.
OrderedMap<std::string, double>* TakenCoins()
{
    const Handle<LevelLogic> logic = LevelLogic::Current();
    const auto mission = logic ? logic->CurrentCampaignMission() : nullptr;
    return mission ? &mission->CoinTaken() : nullptr;
}
}

AUTORYN_REGISTER(CoinTrigger, Component);

std::string CoinTrigger::Key() const
{
    // The parent's name identifies the coin, so parents need different names for their coins to be
    // remembered apart.
    const Transform* parent = GetTransform().ParentOrNull();
    return (parent ? parent->GetObject() : GetObject()).Name();
}

void CoinTrigger::OnStart()
{
    const Ref<Player> player = FindPlayer();
    if (!player)
        return;

    const auto* taken = TakenCoins();
    // Time is the player's total game time. A coin taken at 1000 is hidden at 1200, since 200 is
    // below 300, and is back at 1300 exactly. A hidden coin gets no marker.
    if (taken && taken->contains(Key()) && player->TotalGameTime() - taken->GetOr(Key()) < ReturnTime)
        GetObject().SetActive(false);
    else if (const Handle<IMapMarkers> map = IMapMarkers::Current())
        map->AddMarker(&GetObject(), "Coin", 0);
}

void CoinTrigger::OnTriggerEnter(Collider& other)
{
    // The vehicle's other colliders may enter before the coin is gone.
    if (GetObject().IsDoomed() || !IsPlayerBody(other.AttachedBody()))
        return;
    const Ref<Player> player = FindPlayer();
    if (!player)
        return;

    // Dooming the object comes first, so that a further collider is turned away by the check above
    // and the coin pays once.
    GetObject().Destroy();
    if (const Handle<IMapMarkers> map = IMapMarkers::Current())
        map->RemoveMarker(&GetObject());

    const int money = ConfigHelper::LastSuccessConfig()->GetGlobalVariables().CoinReward();
    const auto plain = MakeRef<ItemsAward>(AwardType::InMissionAward, ItemType::Money, money);
    player->AddAward(MakeRef<RoundedItemsAward>(MakeRef<LuxuryItemsAward>(plain)));
    GameSounds::Play("Balloon");
    // Outside a campaign mission nothing is recorded. A later taking overwrites the earlier time.
    if (auto* taken = TakenCoins())
        (*taken)[Key()] = player->TotalGameTime();
}
}
