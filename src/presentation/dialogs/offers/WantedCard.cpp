/*
 * Makes one card the wanted one for a visit or a job, and takes that back afterwards. SeekCard
 * writes the card into the configuration row of the suitcase type, sets a counter as the player's
 * job and starts a check that runs every frame. That check undoes both and disconnects itself once
 * the visit or job is over, or if it never began in time.
 */
#include "presentation/dialogs/offers/WantedCard.h"

#include "control/FsmInfo.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "platform/base/Global.h"
#include "platform/base/Timers.h"
#include <map>

namespace Autoryn::Presentation
{
namespace
{
constexpr double MaxArrivalSeconds = 5.0; // For the request to be taken and the screen to fade

// Holds one watch per suitcase type; a further call for the same type replaces the entry. The job
// counter, by contrast, is shared by both types.
Global<std::map<SuitcaseType, Connection>> watches;

/// Looked up at each use, since a new configuration replaces the rows.
void SetSpecificCard(SuitcaseType suitcaseType, const Ref<ICard>& card)
{
    if (const Ref<SuitcaseInfo> info = ConfigHelper::LastSuccessConfig()->SuitcaseInfos().GetOr(suitcaseType))
        info->SpecificCardToGenerate = card;
}

// Vehicle and upgrade cards count up to the next level, so with 3 remaining the counter is made
// for 3; any other card counts as 1.
int MissingCount(const Ref<ICard>& card)
{
    if (const Ref<VehicleCard> vehicleCard = As<VehicleCard>(card))
        return vehicleCard->Vehicle()->Upgradable().RemainToNextLevel();
    if (const Ref<VehicleUpgradeCard> upgradeCard = As<VehicleUpgradeCard>(card))
        return upgradeCard->UpgradeCategory()->Upgradable().RemainToNextLevel();
    return 1;
}

// For the store, its window state must be active; for a job, being anywhere but in the menu is
// enough. Before the states are built the answer is no.
bool IsSeeking(SuitcaseType suitcaseType)
{
    const FsmInfo& states = FsmInfo::Instance();
    return states.IsBuilt() &&
           (suitcaseType == SuitcaseType::Store ? states.StoreWindowState->IsActive() : !states.MenuState->IsActive());
}
}

void SeekCard(SuitcaseType suitcaseType, const Ref<ICard>& card)
{
    SetSpecificCard(suitcaseType, card);
    if (card)
        CurrentPlayer().SetJobMoneyCounter(MakeRef<DailyCardCounter>(card, MissingCount(card)));

    (*watches)[suitcaseType] = Timers::EveryFrame([suitcaseType, arriveBy = Timers::Now() + MaxArrivalSeconds]() mutable {
        if (IsSeeking(suitcaseType))
        {
            // Once the visit has been seen, the deadline drops to zero, so the first frame outside
            // ends it. Called at 100, the deadline is 105; arriving at 102 sets 0, and leaving at
            // 300 ends the watch at once. Without an arrival it ends at 105.
            arriveBy = 0.0;
        }
        else if (Timers::Now() >= arriveBy)
        {
            SetSpecificCard(suitcaseType, nullptr);
            CurrentPlayer().SetJobMoneyCounter(nullptr);
            (*watches)[suitcaseType].Disconnect();
        }
    });
}
}
