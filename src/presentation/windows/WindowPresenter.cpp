/*
 * Divides pending awards into those paid at once and those that a dialog must confirm, and
 * requests the tutorials that can start; it keeps no state of its own, working on the player it is
 * given.
 */
#include "presentation/windows/WindowPresenter.h"

#include "control/events/DialogEvents.h"
#include "control/events/TutorialEvents.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/player/tutorials/Tutorial.h"

namespace Autoryn::Presentation
{
std::vector<Ref<IAward>> AwardsOfType(const Player& player, std::initializer_list<AwardType> types)
{
    std::vector<Ref<IAward>> awards;
    for (const Ref<IAward>& award : player.Awards())
        if (std::ranges::find(types, award->GetAwardType()) != types.end())
            awards.push_back(award);
    return awards;
}

bool NeedsConfirmation(const Ref<IAward>& award)
{
    const AwardType type = award->GetAwardType();
    return Is<SuitcaseAward>(award) && (type == AwardType::PlayerLevelUp || type == AwardType::MissionPackAward);
}

bool HandOverAwards(Player& player, const std::vector<Ref<IAward>>& awards)
{
    for (const Ref<IAward>& award : awards)
    {
        if (NeedsConfirmation(award))
        {
            // The award stays with the player for now: only the path below applies and removes it.
            GameEventSystem::Post<ShowConfirmApplyAwardDialogControlEvent>(award);
            continue;
        }
        award->ApplyAward();
        player.RemoveAward(award);
    }
    // A suitcase of another type was paid above and still gives false; an empty list gives true.
    return std::ranges::none_of(awards, [](const Ref<IAward>& award) { return Is<SuitcaseAward>(award); });
}

void RequestStartableTutorials(Player& player, std::optional<TutorialType> except)
{
    // Without a value, except equals no type and nothing is skipped.
    for (const auto& [type, tutorial] : OrderedMap(player.Tutorials()))
        if (type != except && tutorial->CanStart())
            RequestTutorial(type);
}
}
