/*
 * Applies the configuration to the player and the parts the player holds. Levels and tutorials
 * come first, then the garage, the city and the store, which the formula check reads. If that
 * check or the one on card prices throws, the campaign, the drift info and the fortune wheel are
 * not reached. The file also sets the item lists and places the coins of the world.
 */
#include "economy/city/City.h"
#include "economy/config/binding/FormulaCheck.h"
#include "economy/config/binding/Reconcile.h"
#include "economy/garage/Garage.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/missions/daily/DailyFortuneWheel.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerDataInfo.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/awards/AwardWorldHolder.h"
#include "economy/player/items/ItemManager.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/tutorials/Tutorial.h"
#include "economy/player/tutorials/TutorialFactory.h"

namespace Autoryn::Economy
{
namespace
{
void UpdateLevels(Player& player, const Config& config)
{
    std::vector<UpgradeLevel> levels;
    // The rows are taken in table order, so a row's place decides which level its experience
    // belongs to.
    for (const PlayerLevelInfo& row : config.PlayerLevels())
        levels.push_back({static_cast<int>(row.Experience())});
    player.Upgradable().SetLevels(std::move(levels));
    player.SetMoneyLimit(RowOrEmpty(config.PlayerLevels(), &PlayerLevelInfo::PlayerLevel, player.GetLevel()).MoneyLimit());

    // Only a fresh player takes levels here; the others take them as they earn experience.
    if (player.GetLevel() == 0)
        while (player.Upgradable().CanUpgrade())
            player.UpdateLevel(&config);
}

/// Leaves a tutorial of the right kind under every type. A replaced one hands on its flags.
void UpdateTutorials(Player& player)
{
    for (const TutorialType type : EnumValues<TutorialType>())
    {
        const Ref<Tutorial> stored = player.GetTutorial(type);
        // Made for each type even if it is then thrown away, since its class shows what the stored
        // tutorial should be.
        const Ref<Tutorial> fresh = CreateTutorial(type, stored && stored->IsCompleted());
        // typeid compares the exact run-time classes, so a stored tutorial of a base or derived
        // class is still replaced. A match keeps the stored object with all its state, except for
        // a stub, which is renewed each time.
        if (stored && typeid(*stored) == typeid(*fresh) && !Is<TutorialStub>(fresh))
            continue;

        // Carrying this flag over keeps a replaced tutorial from giving its suitcase a second
        // time.
        const auto storedGiver = As<ITutorialWithSuitcase>(stored);
        if (const auto giver = As<ITutorialWithSuitcase>(fresh); giver && storedGiver)
            giver->SetIsSuitcaseAlreadyGifted(storedGiver->IsSuitcaseAlreadyGifted());
        player.Tutorials()[type] = fresh;
    }
}

void UpdateFortuneWheel(DailyFortuneWheel& wheel, const GlobalVariables& variables)
{
    wheel.SetPeriod(variables.FortuneWheelPeriod());
    wheel.SetMaxAvailableCount(static_cast<int>(variables.FortuneWheelMaxCount()));
    const int spins = std::max(0, wheel.AvailableCount());
    // A maximum of zero or less means no upper limit. With 5 spins stored, a maximum of 3 leaves 3
    // and a maximum of 0 leaves 5; a stored -1 has already become 0.
    wheel.SetAvailableCount(wheel.MaxAvailableCount() > 0 ? std::min(spins, wheel.MaxAvailableCount()) : spins);
}
}

// The items and costs are set through static functions, so they are shared and the manager passed
// in is not used.
void Config::Update(ItemManager&)
{
    ItemManager::SetItems(GetItems());
    ItemManager::SetItemCosts(GetItemCosts());
}

void Config::Update(Player& player)
{
    UpdateLevels(player, *this);
    UpdateTutorials(player);

    // Each of these reads those before it.
    player.GetGarage()->ApplyConfig(*this);
    player.GetCity()->ApplyConfig(*this);
    player.GetGameStore()->ApplyConfig(*this);
    CheckDeferredFormulas(player, *this);
    CheckCardPrices(*player.GetGarage());
    player.GetCampaign()->ApplyConfig(*this);
    player.GetPlayerDriftInfo()->ApplyConfig(*this);
    player.CalculateBonusForLuxury();

    const GlobalVariables& variables = GetGlobalVariables();
    // Wrapped so that an error from the wheel's period or count names the table and row.
    InRow("global_variables", "1", [&] { UpdateFortuneWheel(*player.FortuneWheel(), variables); });
    player.GetPlayerDataInfo()->SetRateMeExpression(variables.RateMeExpr());
    player.GetPlayerDataInfo()->SetInterstitialAdExpression(variables.InterstitialAdExpression());
}

void Config::Update(AwardWorldHolder& holder)
{
    // A holder whose id has no coin row keeps the position it has.
    if (const CoinInfo* row = FindRow(Coins(), &CoinInfo::coin_id, holder.Id()))
        holder.SetPosition(row->Position());
}

Ref<AwardWorldHolder> CoinInfo::CreateAwardWorldHolder(Ref<IAward> award) const
{
    const auto holder = MakeRef<AwardWorldHolder>(std::move(award), Position(), 0.0f);
    // Update(AwardWorldHolder&) finds the coin's row by this id, so without it the holder would
    // not follow a changed position.
    holder->SetId(coin_id);
    return holder;
}
}
