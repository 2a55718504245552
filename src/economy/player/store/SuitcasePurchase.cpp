/*
 * Turns a paid purchase into a suitcase of cards and gives crystals back for the cards that could
 * not be generated. CheckPurchase first makes sure that the configuration can fill a suitcase, and
 * Deliver then has GenerateSuitcase draw the cards, add the repair cards and work out the refund.
 * Deliver passes in an empty award that collects the refund, so the crystals reach the player
 * beside the suitcase and not inside it.
 */
#include "economy/player/store/SuitcasePurchase.h"

#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/generation/CardGenerator.h"
#include "economy/player/Player.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/awards/Suitcase.h"
#include "platform/base/Describe.h"
#include "platform/base/Random.h"

namespace Autoryn::Economy
{
namespace
{
Ref<SuitcaseInfo> FindStoreSuitcaseInfo()
{
    // Null until a configuration has been loaded, which CheckPurchase turns into a refusal.
    const Ref<Config> config = ConfigHelper::LastSuccessConfig();
    return config ? config->SuitcaseInfos().GetOr(SuitcaseType::Store) : nullptr;
}

/// Takes out the first of the smallest stacks, sparing the card that the player asked for, and returns its count.
int RemoveSmallestStack(std::vector<Ref<ICard>>& cards, const Ref<ICard>& wanted)
{
    auto smallest = cards.end();
    for (auto card = cards.begin(); card != cards.end(); ++card)
        if (!(*card)->CanMerge(wanted) && (smallest == cards.end() || (*card)->Count() < (*smallest)->Count()))
            smallest = card;
    // Nothing is taken out when the list is empty or each card can merge with the wanted one.
    if (smallest == cards.end())
        return 0;

    // Read before the erase, which invalidates the iterator.
    const int count = (*smallest)->Count();
    cards.erase(smallest);
    return count;
}
}

AUTORYN_DESCRIBE(SuitcasePurchase, IGamePurchase, AbstractEntity)
{
    type.FullName("Autoryn.Economy.Store.SuitcasePurchase")
        .Saved("0", "_purchasesCount", &SuitcasePurchase::_purchasesCount)
        .Saved("2", "name", &SuitcasePurchase::_name)
        .Saved("1", "Id", &SuitcasePurchase::_id)
        .KeyOnly();
}

int SuitcasePurchase::RepairCardCount() const
{
    return static_cast<int>(EvaluateCount(RepairCardCountExpression));
}

int SuitcasePurchase::MinDistinctCount() const
{
    return static_cast<int>(EvaluateCount(MinDistinctCountExpression));
}

int SuitcasePurchase::MaxDistinctCount() const
{
    return static_cast<int>(EvaluateCount(MaxDistinctCountExpression));
}

// Dereferences the store suitcase info without a test, so CheckPurchase must have passed first.
Ref<Suitcase> SuitcasePurchase::GenerateSuitcase(const Ref<ItemsAward>& oddCrystal) const
{
    const int count = static_cast<int>(IncomingItemCount());
    const int repair = RepairCardCount();
    const Ref<SuitcaseInfo> info = FindStoreSuitcaseInfo();
    std::vector<Ref<ICard>> cards = CurrentPlayer().GetCardGenerator()->GenerateSuicaseInfoCardList(
        *info, count - repair, MinDistinctCount(), MaxDistinctCount());

    // With 10 cards sold, 2 of them repair cards, the generator is asked for 8; if its stacks add
    // up to 5, then 3 are missing. A stack of 1 removed below to make room raises that to 4, so
    // its card is refunded too.
    int missing = count - repair;
    for (const auto& card : cards)
        missing -= card->Count();

    // A refund needs a place of its own among the cards shown.
    if (missing > 0 && std::ssize(cards) >= MaxDistinctCount())
        missing += RemoveSmallestStack(cards, info->SpecificCardToGenerate);
    if (RepairCardType != ItemType::None)
        cards.push_back(MakeRef<ItemsCard>(MakeRef<ItemQuantity>(RepairCardType, repair)));

    // Nothing was paid for a free suitcase, so nothing is given back, or it would be a well of crystals.
    if (missing > 0 && SpeindingItemCount() > 0)
    {
        const auto refund = MakeRef<ItemQuantity>(ItemType::Crystal, RefundFor(missing, count, repair));
        if (oddCrystal)
            oddCrystal->AwardItems().push_back(refund);
        else
            cards.push_back(MakeRef<ItemsCard>(refund));
    }

    // Without this the repair and refund cards would always come last.
    Random().Shuffle(cards);
    // Counts stacks, not single cards, and is read before the list is moved away.
    const int picks = static_cast<int>(cards.size());
    auto suitcase = MakeRef<Suitcase>(AwardType::None, SuitcaseType::Store, std::move(cards), picks, picks);
    suitcase->SetPurchaseId(Id());
    return suitcase;
}

// Gives back the missing cards' share of the price, less the value of the repair cards. For 4
// missing of 10 at a price of 100, with 2 middle repair cards, that is 40 - 2 * 4 = 32. The result
// is at least 1, even when the repair cards outweigh the share.
int64_t SuitcasePurchase::RefundFor(int missingCards, int totalCards, int repairCards) const
{
    // The repair cards that were delivered count against it, at 1, 4 or 9 crystals by size.
    const int64_t repairSize = static_cast<int>(RepairCardType) - static_cast<int>(ItemType::RepairSmall) + 1;
    return std::max<int64_t>(1, missingCards * SpeindingItemCount() / std::max(1, totalCards) -
                                    repairCards * repairSize * repairSize);
}

void SuitcasePurchase::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}

Ref<ICommandData> SuitcasePurchase::CheckPurchase() const
{
    // Refuse before any crystals are taken for a suitcase that cannot be filled.
    if (!FindStoreSuitcaseInfo() || MinDistinctCountExpression.empty() || MaxDistinctCountExpression.empty())
        return CommandData::GetData(CommandStatus::Error);
    return GamePurchaseForItems::CheckPurchase();
}

void SuitcasePurchase::Deliver()
{
    Player& player = CurrentPlayer();
    // Starts empty and is added to the player only if GenerateSuitcase put a refund in it.
    const auto refund = MakeRef<ItemsAward>(AwardType::PurchaseOdd, player.Inventory(), ItemQuantities());
    player.AddSuitcase(GenerateSuitcase(refund));
    if (!refund->AwardItems().empty())
        player.AddAward(refund);
}
}
