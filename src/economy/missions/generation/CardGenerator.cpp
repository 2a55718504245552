#include "economy/missions/generation/CardGenerator.h"

#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/generation/CardFactories.h"
#include "economy/missions/generation/SuitcaseSolver.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/Suitcase.h"
#include "platform/base/Error.h"
#include "platform/base/Global.h"

namespace Autoryn::Economy
{
namespace
{
using Cards = CardGenerator::Cards;

constexpr int TriesPerCard = 10;
constexpr int StoreConfigurationId = -1;

Global<CardGeneratorSettings> settings;
Global<Random> sharedRandom;

bool MergesWithAny(const Cards& cards, const Ref<ICard>& card)
{
    return std::ranges::any_of(cards, [&](const Ref<ICard>& held) { return held->CanMerge(card); });
}

bool IsMoneyCard(const Ref<ICard>& card)
{
    const auto items = As<ItemsCard>(card);
    return items && items->GetItemQuantity()->GetItemType() == ItemType::Money;
}

/// The slot description that asks for exactly this card; empty for cards that cannot be asked for.
std::string DescriptionOf(const Ref<ICard>& wanted)
{
    if (const auto card = As<VehicleCard>(wanted); card && card->Vehicle())
        return "vehicle." + card->Vehicle()->Id();
    if (const auto card = As<VehicleUpgradeCard>(wanted); card && card->UpgradeCategory())
        return fmt::format("upgrade.{}.{}", card->UpgradeCategory()->CarId(), card->UpgradeCategory()->ComponentType());
    return {};
}

/// Asks the slots in turn, then tops the list up with resources.
Cards FillSlots(const SuitcaseInfo& info, int cardCount, const std::vector<CardFactory>& slots, CardFactories& factories)
{
    Cards cards;
    const bool uniqueOnly = info.UniqueCardsOnly();
    for (int64_t tries = 0; !slots.empty() && std::ssize(cards) < cardCount && tries < int64_t{cardCount} * TriesPerCard; ++tries)
    {
        const Ref<ICard> card = slots[static_cast<size_t>(tries) % slots.size()]();
        if (card && (!uniqueOnly || IsMoneyCard(card) || !MergesWithAny(cards, card)))
            cards.push_back(card);
    }
    for (int64_t tries = (cardCount - std::ssize(cards)) * TriesPerCard; tries > 0 && std::ssize(cards) < cardCount; --tries)
        if (const Ref<ICard> card = factories.GenerateResourceCard())
            cards.push_back(card);
    sharedRandom->Shuffle(cards);
    return cards;
}

/// Makes a few attempts and keeps the best: first one that is full, then the one nearest the wanted share of vehicle cards.
Cards BestAttempt(const SuitcaseInfo& info, int cardCount, FunctionRef<Cards()> generate)
{
    const auto maxShare = static_cast<float>(info.MaxVehicleCardsPercent());
    const auto minShare = static_cast<float>(info.MinVehicleCardsPercent());
    Cards best;
    bool isBestFull = false;
    float bestMiss = 0;
    for (int attempt = 0; attempt < CardGenerator::MaxAttemptCount; ++attempt)
    {
        Cards cards = generate();
        int64_t total = 0;
        int64_t vehicleCards = 0;
        for (const Ref<ICard>& card : cards)
        {
            total += card->Count();
            vehicleCards += Is<VehicleCard>(card) ? card->Count() : 0;
        }
        const float share = static_cast<float>(vehicleCards * 100) / static_cast<float>(total); // Not a number without cards
        const bool isFull = total == cardCount;
        if (isFull && minShare <= share && share <= maxShare)
            return cards;

        const float miss = share > maxShare ? share - maxShare : minShare - share;
        if (attempt == 0 || (isFull && !isBestFull) || (share > 0 && isFull == isBestFull && miss < bestMiss))
        {
            best = std::move(cards);
            isBestFull = isFull;
            bestMiss = miss;
        }
    }
    return best;
}

/// One card for each vehicle within the player's reach, and then for each of their components, the ones that the store's
/// weights favour first. A card that they rule out, as for a part that already holds the cards for its next level or one
/// of a car long outgrown, is not offered: a short day's offers would otherwise be filled with just those.
Cards GenerateAllCardsForStore(const SuitcaseInfo& info)
{
    std::vector<Ref<VehicleSaleInfo>> vehicles = CurrentPlayer().GetGarage()->VehiclesSaleInfos();
    std::erase_if(vehicles, [](const Ref<VehicleSaleInfo>& vehicle) { return vehicle->GetVehicleKind() == VehicleKind::None; });
    vehicles = CardSources::WithinReach(std::move(vehicles), info.DeltaVehicle(), false);

    std::vector<std::pair<Ref<ICard>, float>> weighed;
    for (const Ref<VehicleSaleInfo>& vehicle : vehicles)
        if (vehicle->Upgradable().CardsRemain() >= 1)
            weighed.emplace_back(MakeRef<VehicleCard>(vehicle), vehicle->CardSelectProbability());
    for (const Ref<VehicleSaleInfo>& vehicle : vehicles)
        for (const Ref<VehicleComponent>& component : vehicle->Components())
            if (component->Upgradable().MaxLevel() >= 2)
                weighed.emplace_back(MakeRef<VehicleUpgradeCard>(component), component->CardSelectProbability());
    std::erase_if(weighed, [](const auto& card) { return !(card.second > 0.0f); });
    std::ranges::stable_sort(weighed, std::ranges::greater{}, [](const auto& card) { return card.second; });

    Cards cards;
    for (auto& [card, weight] : weighed)
        cards.push_back(std::move(card));
    return cards;
}
}

CardGeneratorSettings& CardGenerator::Settings()
{
    return *settings;
}

Random& CardGenerator::SharedRandom()
{
    return *sharedRandom;
}

void CardGenerator::SetAllCardProbabilities(const OrderedMap<CardType, float>& weights)
{
    for (const auto& [type, weight] : weights)
        settings->AllProbabilities[type] = weight;
}

void CardGenerator::SetResourceCardProbabilities(const OrderedMap<CardType, float>& weights)
{
    for (const auto& [type, weight] : weights)
        settings->ResourceProbabilities[type] = weight;
}

void CardGenerator::SetUpgradeListProbabilities(const std::vector<float>& weights)
{
    std::vector<float>& current = settings->UpgradeProbabilities;
    current.resize(std::max(current.size(), weights.size()));
    std::ranges::copy(weights, current.begin());
}

SuitcaseInfo& CardGenerator::GetSuitcaseInfo(SuitcaseType suitcaseType, int configurationId)
{
    const Ref<Config> config = ConfigHelper::LastSuccessConfig();
    Ref<SuitcaseInfo> info = configurationId != 0 ? config->GetSuitcaseInfoById(configurationId) : nullptr;
    if (!info)
        info = config->SuitcaseInfos().GetOr(suitcaseType);
    if (!info)
        Fail("The configuration has no suitcase of type {}", suitcaseType);
    return *info;
}

void CardGenerator::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}

Ref<Suitcase> CardGenerator::GenerateSuitcaseByType(AwardType awardType, SuitcaseType suitcaseType, VehicleKind currentKind,
                                                    int configurationId)
{
    const SuitcaseInfo& info = GetSuitcaseInfo(suitcaseType, configurationId);
    CardFactories factories(info);
    std::vector<CardFactory> slots;
    for (const std::string& description : info.SlotsSplited())
        slots.push_back(factories.GetCardGenerator(description, currentKind));
    sharedRandom->Shuffle(slots);
    if (const std::string wanted = DescriptionOf(info.SpecificCardToGenerate); !wanted.empty())
        slots.insert(slots.begin(), factories.GetCardGenerator(wanted, VehicleKind::None));

    const int cardCount = info.CardCount();
    Cards cards = BestAttempt(info, cardCount, [&] { return FillSlots(info, cardCount, slots, factories); });
    const int maxPicks = suitcaseType == SuitcaseType::WheelOfFortune ? 1 : cardCount;
    return MakeRef<Suitcase>(awardType, suitcaseType, std::move(cards), maxPicks, info.FreeCardCount());
}

Cards CardGenerator::GenerateStoreCardList()
{
    Cards cards =
        GenerateSuitcaseByType(AwardType::None, SuitcaseType::Store, VehicleKind::Universal, StoreConfigurationId)->Cards();
    std::erase_if(cards, [](const Ref<ICard>& card) { return Is<ItemsCard>(card); });

    const SuitcaseInfo& info = GetSuitcaseInfo(SuitcaseType::Store, 0);
    if (const int cardCount = info.CardCount(); std::ssize(cards) < cardCount)
        for (const Ref<ICard>& card : GenerateAllCardsForStore(info))
            if (std::ssize(cards) < cardCount && !MergesWithAny(cards, card))
                cards.push_back(card);
    sharedRandom->Shuffle(cards);
    return cards;
}

Cards CardGenerator::GenerateSuicaseInfoCardList(SuitcaseInfo& info, int cardCount, int, int maxDistinct)
{
    CardSources sources(info);
    return BestAttempt(info, cardCount, [&] {
        return SuitcaseSolver(info, sources, cardCount, maxDistinct, _fillingCounts).GenerateSuicaseCardList();
    });
}
}
