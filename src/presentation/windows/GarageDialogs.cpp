/*
 * Picks at most one dialog for a garage at rest, by trying the candidates in a fixed order and
 * stopping at the first that applies. The choice is stateless apart from a flag that limits the
 * memory warning to one showing, so callers may ask again whenever something changes.
 */
#include "presentation/windows/GarageDialogs.h"

#include "control/FsmInfo.h"
#include "control/events/DialogEvents.h"
#include "economy/player/awards/ItemsAward.h"
#include "platform/base/Global.h"
#include "platform/io/DeviceInfo.h"
#include "presentation/windows/WindowPresenter.h"

namespace Autoryn::Presentation
{
namespace
{
constexpr int MinimumMemoryMegabytes = 768;

Global<bool> hasWarnedAboutMemory;

// Both machines must be idle: no garage submenu open and no garage dialog showing.
bool IsGarageAtRest()
{
    return FsmInfo::Instance().GarageNoneViewState->IsActive() && FsmInfo::Instance().GarageDialogEmptyState->IsActive();
}

bool StartDailyAwardDialog(const Player& player)
{
    for (const Ref<IAward>& award : AwardsOfType(player, {AwardType::DailyAward}))
    {
        // A daily award of another class is passed over, and the search goes on.
        if (Is<ItemsAward>(award))
        {
            GameEventSystem::Post<ShowDailyAwardDialogControlEvent>(award);
            return true;
        }
    }
    return false;
}

/// Daily awards and those for an advert are shown in their own ways.
std::vector<Ref<IAward>> AwardsToApply(const Player& player)
{
    std::vector<Ref<IAward>> awards = player.Awards();
    std::erase_if(awards, [](const Ref<IAward>& award) {
        return award->GetAwardType() == AwardType::DailyAward || award->GetAwardType() == AwardType::WatchAD;
    });
    return awards;
}

bool IsShortOfMemory()
{
    // 512 counts as short, 768 does not, and an unknown size of 0 never triggers the warning.
    const int megabytes = DeviceInfo::Current().SystemMemoryMegabytes; // 0 when unknown
    return megabytes != 0 && megabytes < MinimumMemoryMegabytes;
}
}

void ShowDesiredGarageDialog(Player& player)
{
    if (!IsGarageAtRest() || StartDailyAwardDialog(player))
        return;
    if (const std::vector<Ref<IAward>> awards = AwardsToApply(player); !awards.empty())
    {
        // A true result starts the choice over with the awards read anew, so a level gained on the
        // way can still be offered. A false result ends it here, and neither the level nor the
        // memory warning is considered.
        if (HandOverAwards(player, awards))
            ShowDesiredGarageDialog(player);
    }
    else if (player.Upgradable().CanUpgrade())
        GameEventSystem::Post<ShowPlayerLevelUpDialogControlEvent>(RefOf(&player));
    else if (IsShortOfMemory() && !std::exchange(*hasWarnedAboutMemory, true))
        GameEventSystem::Post<ShowWarningDialogControlEvent>(WarningDialogViewState::MinimumSystemRequirements);
}
}
