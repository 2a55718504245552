/*
 * Sums the items of the player's waiting daily awards by type, lets the configuration's global
 * variables turn those sums and the absence into one reward, and puts that in the awards' place.
 */
#include "presentation/world/InactiveAward.h"

#include "core/KestrovLogger.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/player/Player.h"
#include "economy/player/awards/ItemsAward.h"

namespace Autoryn::Presentation
{
using namespace Economy;

void GrantInactiveAward(Player& player, TimeSpan absence)
{
    if (absence.Days() == 0)
        return;
    Core::KestrovLogger::Log("Inactive money award");

    // Gathered here and removed after the loop, so that the list being walked does not change
    // underneath it.
    std::vector<Ref<ItemsAward>> dailyAwards;
    OrderedMap<ItemType, Ref<ItemQuantity>> totals;
    for (const Ref<IAward>& award : player.Awards())
    {
        const Ref<ItemsAward> items = As<ItemsAward>(award);
        if (!items || award->GetAwardType() != AwardType::DailyAward)
            continue;
        dailyAwards.push_back(items);
        for (const Ref<ItemQuantity>& item : items->AwardItems())
        {
            Ref<ItemQuantity>& total = totals[item->GetItemType()];
            // The first item of a type finds no total and counts from 0: awards of 100 and 150
            // give 100, then 250.
            total = MakeRef<ItemQuantity>(item->GetItemType(), item->Quantity() + (total ? total->Quantity() : 0));
        }
    }

    const Ref<ItemQuantity> reward = ConfigHelper::LastSuccessConfig()->GetGlobalVariables().GetInactiveReward(absence, totals);
    // Nothing has been removed yet, so without a reward the daily awards stay as they were.
    if (!reward)
        return;
    for (const Ref<ItemsAward>& award : dailyAwards)
        player.RemoveAward(award);
    player.AddAward(MakeRef<ItemsAward>(AwardType::DailyAward, nullptr, ItemQuantities{reward}));
}
}
