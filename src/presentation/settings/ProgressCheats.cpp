/*
 * Moves a player's progress forward by driving the ordinary economy objects. Unlocking raises each
 * vehicle, then its components, then its visuals, adding the cards and money that each step asks
 * for, and finally puts the money balance back to where it began. The mission cheat writes a
 * finished record straight into each open mission. Each cheat calls Change on the vehicles,
 * missions or packs it has altered.
 */
#include "presentation/settings/ProgressCheats.h"

#include "core/KestrovLogger.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/missions/AbstractMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemStorage.h"

namespace Autoryn::Presentation
{
using namespace Economy;

namespace
{
/// What the unlocked things would have cost.
struct Totals
{
    std::int64_t Cards = 0;
    std::int64_t Money = 0;
    // A count of the items that were still locked, not a price.
    std::int64_t Visuals = 0;
};

int GiveRemainingCards(ICardUpgradable& track)
{
    // A negative remainder becomes 0, so cards are never taken away.
    const int cards = std::max(0, track.CardsRemain());
    track.AddCards(cards);
    return cards;
}

/// For a vehicle or a component. It stops short at a level that asks for anything but cards and money.
template <class Part>
void RaiseToLastLevel(Part& part, IItemStorage& inventory, Totals& totals)
{
    totals.Cards += GiveRemainingCards(part.Upgradable());
    // Runs until an upgrade leaves the level index unchanged. Starting at -1 lets a part at index
    // 0 in: with indexes 0, 1, 2 and no further rise, the pass that begins at 2 executes once more
    // without effect and the loop ends.
    for (int level = -1; level != part.Upgradable().CurrentLevelIndex();)
    {
        level = part.Upgradable().CurrentLevelIndex();
        const Ref<ICommandData> check = DataOf(part.CanUpgrade());
        // Lacking items is acceptable here because the money is added just below; any other status
        // but RequiredOk ends the raise for this part.
        if (check->GetCommandStatus() != CommandStatus::NotEnoughItems && check->GetCommandStatus() != CommandStatus::RequiredOk)
            return;
        if (const auto price = As<ItemQuantityCommandData>(check); price && price->ItemType == ItemType::Money)
        {
            // Adds the whole price, whatever the player already holds. UnlockUpgrades evens out
            // the difference at the end.
            inventory.Add(ItemType::Money, price->Total);
            totals.Money += price->Total;
        }
        // CanUpgrade is asked again, after the money has been added, rather than executing the
        // earlier check.
        part.CanUpgrade()->Execute(true);
    }
}

void Unlock(ILockable& visual, Totals& totals)
{
    // Counted before unlocking, while IsLocked still tells the old state.
    totals.Visuals += visual.IsLocked() ? 1 : 0;
    visual.Unlock();
}

void UnlockVisuals(const VehicleSaleInfo& vehicle, Totals& totals)
{
    std::vector<Ref<VehicleSkin>> skins;
    for (const Ref<VehicleUpgradeCategory>& category : vehicle.UpgrageCategories())
    {
        for (const Ref<VehicleUpgrade>& upgrade : category->Upgrades())
        {
            Unlock(*upgrade, totals);
            // Skins are remembered here, and their colours are unlocked once the upgrades of all
            // categories are done.
            if (const auto skin = As<VehicleSkin>(upgrade))
                skins.push_back(skin);
        }
    }
    for (const Ref<VehicleSkin>& skin : skins)
        for (const Ref<VehicleUpgradeColor>& color : skin->Colors())
            Unlock(*color, totals);
}

void MarkFinished(AbstractMission& mission)
{
    // One UTC time serves both fields, so the first and last finish agree.
    const DateTime longAgo = DateTime::UtcNow() - TimeSpan::FromDays(30);
    mission.SetAttemptCount(1);
    mission.SetCompleteCount(1);
    mission.SetFinishedTime(longAgo);
    mission.SetLastFinishedTime(longAgo);
    mission.SetBestTime(100.0f);
    mission.SetMissionState(MissionState::Finished);
    mission.SetIsShowed(true);
    // Announced last, when all the fields above are set.
    mission.Change();
}
}

void ProgressCheats::UnlockUpgrades(Player& player)
{
    IItemStorage& inventory = *player.Inventory();
    const std::int64_t moneyBefore = inventory.CountOf(ItemType::Money);
    // A late level costs more than a beginner may hold.
    const std::int64_t moneyLimit = player.MoneyLimit();
    player.SetMoneyLimit(Player::NoMoneyLimit);
    Totals totals;
    for (const Ref<VehicleSaleInfo>& vehicle : player.GetGarage()->VehiclesSaleInfos())
    {
        RaiseToLastLevel(*vehicle, inventory, totals);
        for (const Ref<VehicleComponent>& component : vehicle->Components())
            RaiseToLastLevel(*component, inventory, totals);
        UnlockVisuals(*vehicle, totals);
        vehicle->Change();
    }

    // Brings the money back to moneyBefore in either direction. From 1000 down to 700, spent is
    // 300 and is added; from 1000 up to 1200, spent is -200 and 200 is removed.
    if (const std::int64_t spent = moneyBefore - inventory.CountOf(ItemType::Money); spent > 0)
        inventory.Add(ItemType::Money, spent);
    else if (spent < 0)
        inventory.Remove(ItemType::Money, -spent);
    // The limit returns only after the balance is settled, so the correction above is not subject
    // to it.
    player.SetMoneyLimit(moneyLimit);
    KestrovLogger::LogFormat("cards:{0}, money:{1}, visuals: {2}", totals.Cards, totals.Money, totals.Visuals);
}

void ProgressCheats::FinishAllMissions(Player& player)
{
    // Loops over copies of the packs and missions, so a change to either list during the loop
    // cannot invalidate the iteration.
    for (const Ref<IMissionPack>& pack : std::vector(player.GetCampaign()->MissionPacks()))
    {
        // Missions already finished keep their own times and counts.
        for (const Ref<IMission>& mission : std::vector(pack->Missions()))
            if (!mission->IsFinished())
                MarkFinished(*As<AbstractMission>(mission));
        pack->Change();
    }
}

void ProgressCheats::GetUpgradeCards(Player& player)
{
    const Ref<VehicleSaleInfo> vehicle = player.GetGarage()->SelectedVehicleInfo();
    // Gives cards only; no level is raised here.
    GiveRemainingCards(vehicle->Upgradable());
    for (const Ref<VehicleComponent>& component : vehicle->Components())
        GiveRemainingCards(component->Upgradable());
    vehicle->Change();
}
}
