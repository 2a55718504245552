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

/// Whether a card brings its track nearer to a level that it does not yet hold the cards for, on a part that is open or that
/// the levels its car holds the cards for will open. Cards of other kinds always do.
bool IsLacking(const Ref<ICard>& card)
{
    if (const auto vehicle = As<VehicleCard>(card))
        return vehicle->Vehicle() && CardSources::Lacks(vehicle->Vehicle()->Upgradable());
    if (const auto part = As<VehicleUpgradeCard>(card))
        return part->UpgradeCategory() && CardSources::Lacks(*part->UpgradeCategory());
    return true;
}

/// What the cars aimed at lack, nearest first, as many as the day has room for. Of a car that lacks more than that, the
/// cards that the store's slots dealt come first. A card for a track that already holds the cards of its next level, or for
/// a car outgrown, is never among them: the player has no use for it.
Cards CardsForTheCarsAimedAt(int cardCount, const Cards& dealt)
{
    Cards cards;
    for (const Ref<VehicleSaleInfo>& vehicle : CardSources::CarsAimedAt())
    {
        const std::ptrdiff_t room = cardCount - std::ssize(cards);
        if (room <= 0)
            break;
        Cards own{MakeRef<VehicleCard>(vehicle)};
        if (vehicle->IsPurchased())
            for (const Ref<VehicleComponent>& component : vehicle->Components())
                own.push_back(MakeRef<VehicleUpgradeCard>(component));
        std::erase_if(own, [](const Ref<ICard>& card) { return !IsLacking(card); });
        if (std::ssize(own) > room)
        {
            std::ranges::stable_partition(own, [&](const Ref<ICard>& card) { return MergesWithAny(dealt, card); });
            own.resize(static_cast<size_t>(room));
        }
        std::ranges::move(own, std::back_inserter(cards));
    }
    return cards;
}

/// The day of the wanted cards: each takes the place of the dealt card that it merges with, the others the places of dealt
/// cards that are not wanted, in order. Places left over are dropped; wanted cards left over follow.
Cards PlaceAmong(const Cards& dealt, const Cards& wanted)
{
    Cards day(dealt.size());
    std::vector<bool> isPlaced(wanted.size());
    for (size_t place = 0; place < dealt.size(); ++place)
        for (size_t index = 0; index < wanted.size(); ++index)
            if (!isPlaced[index] && wanted[index]->CanMerge(dealt[place]))
            {
                day[place] = wanted[index];
                isPlaced[index] = true;
                break;
            }
    size_t next = 0;
    const auto nextUnplaced = [&]() -> Ref<ICard> {
        while (next < wanted.size() && isPlaced[next])
            ++next;
        if (next == wanted.size())
            return nullptr;
        isPlaced[next] = true;
        return wanted[next];
    };
    for (Ref<ICard>& card : day)
        if (!card)
            card = nextUnplaced();
    std::erase(day, nullptr);
    while (const Ref<ICard> card = nextUnplaced())
        day.push_back(card);
    return day;
}

/// The car whose needs an earned suitcase, the wheel's among them, deals for: the nearest of the cars aimed at, of the
/// suitcase's kind, that the player owns and that lacks cards, or else the car driven, whose looks are still to be won. A
/// job's tip is of the kind of the car that drove it, so it is that car's while it lacks cards, and then the next car of its
/// kind that does. A card that the player seeks comes on top, whatever car it is of.
Ref<VehicleSaleInfo> CarTheSuitcaseAimsAt(VehicleKind kind)
{
    std::vector<Ref<VehicleSaleInfo>> aimed = CardSources::CarsAimedAt();
    std::erase_if(aimed, [&](const Ref<VehicleSaleInfo>& vehicle) { return !HasAnyFlag(vehicle->GetVehicleKind(), kind); });
    for (const Ref<VehicleSaleInfo>& vehicle : aimed)
        if (vehicle->IsPurchased() && CardSources::LacksAny(*vehicle))
            return vehicle;
    return aimed.empty() || !aimed.front()->IsPurchased() ? nullptr : aimed.front();
}

/// The cars owned whose needs a suitcase is filled for, nearest first: those of the cars aimed at that lack cards, or the car
/// of the card that the player seeks alone.
std::vector<Ref<VehicleSaleInfo>> CarsTheSuitcaseAimsAt(const SuitcaseInfo& info)
{
    if (const Ref<ICard>& wanted = info.SpecificCardToGenerate)
    {
        if (const auto vehicle = As<VehicleCard>(wanted); vehicle && vehicle->Vehicle())
            return {vehicle->Vehicle()};
        if (const auto part = As<VehicleUpgradeCard>(wanted); part && part->UpgradeCategory())
            return {part->UpgradeCategory()->Vehicle()};
    }
    std::vector<Ref<VehicleSaleInfo>> aimed = CardSources::CarsAimedAt();
    std::erase_if(
        aimed, [](const Ref<VehicleSaleInfo>& vehicle) { return !vehicle->IsPurchased() || !CardSources::LacksAny(*vehicle); });
    return aimed;
}

/// The cars that a suitcase may still be filled from when the cars lacking cards cannot fill it: the car driven and those
/// not below it in luxury, unless locked. None without a car driven, which leaves the weights alone to decide.
std::vector<Ref<VehicleSaleInfo>> CarsNotOutgrown()
{
    const Ref<Garage> garage = CurrentPlayer().GetGarage();
    const Ref<VehicleSaleInfo> driven = garage ? garage->SelectedVehicleInfo() : nullptr;
    if (!driven)
        return {};
    std::vector<Ref<VehicleSaleInfo>> cars = garage->VehiclesSaleInfos();
    std::erase_if(cars, [&](const Ref<VehicleSaleInfo>& vehicle) {
        return vehicle != driven && (vehicle->IsLocked() || vehicle->GetVehicleKind() == VehicleKind::None ||
                                     vehicle->StoreVehicleParams().Luxury < driven->StoreVehicleParams().Luxury);
    });
    return cars;
}

int64_t TotalCount(const Cards& cards)
{
    int64_t total = 0;
    for (const Ref<ICard>& card : cards)
        total += card->Count();
    return total;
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
    return GenerateSuitcase(awardType, suitcaseType, currentKind, configurationId, true);
}

Ref<Suitcase> CardGenerator::GenerateSuitcase(AwardType awardType, SuitcaseType suitcaseType, VehicleKind currentKind,
                                              int configurationId, bool isAimed)
{
    const SuitcaseInfo& info = GetSuitcaseInfo(suitcaseType, configurationId);
    CardFactories factories(info);
    if (isAimed)
        factories.AimAt(CarTheSuitcaseAimsAt(currentKind));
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
    // The slots deal by the weights alone: the day picks its cars from what they dealt below.
    Cards cards =
        GenerateSuitcase(AwardType::None, SuitcaseType::Store, VehicleKind::Universal, StoreConfigurationId, false)->Cards();
    std::erase_if(cards, [](const Ref<ICard>& card) { return Is<ItemsCard>(card); });

    const SuitcaseInfo& info = GetSuitcaseInfo(SuitcaseType::Store, 0);
    const int cardCount = info.CardCount();
    if (std::ssize(cards) < cardCount)
        for (const Ref<ICard>& card : GenerateAllCardsForStore(info))
            if (std::ssize(cards) < cardCount && !MergesWithAny(cards, card))
                cards.push_back(card);
    sharedRandom->Shuffle(cards);

    // Of what the slots dealt, the day keeps what the car driven lacks, and then what the next cars lack; the rest gives
    // way to those. A day of fewer cards than the store has room for is better than one filled with cards for the cars
    // outgrown or for tracks that hold their next level. Only when the cars aimed at lack nothing are the slots' cards
    // kept, those the player can use now.
    Cards wanted = CardsForTheCarsAimedAt(cardCount, cards);
    if (wanted.empty())
    {
        for (const Ref<ICard>& card : cards)
            if (IsLacking(card) && !MergesWithAny(wanted, card))
                wanted.push_back(card);
        for (const Ref<ICard>& card : GenerateAllCardsForStore(info))
            if (std::ssize(wanted) < cardCount && IsLacking(card) && !MergesWithAny(wanted, card))
                wanted.push_back(card);
    }
    return PlaceAmong(cards, wanted);
}

// A suitcase is filled with what the nearest car that lacks cards needs; when its tracks cannot take all the cards, with what
// the next such car needs as well, and so on, as a suitcase of the Vento's cards once gave the Bruno's brakes four times what
// they lacked and a card of the Vento's own track, which held its next level, while two of its parts stood at 0/2. When the
// cars that lack cards together cannot fill it, it is dealt over every car but those outgrown and those still locked: what
// none of them can take is paid back as the odd.
Cards CardGenerator::GenerateSuicaseInfoCardList(SuitcaseInfo& info, int cardCount, int, int maxDistinct)
{
    const auto generate = [&](std::vector<Ref<VehicleSaleInfo>> aimedAt) {
        CardSources sources(info);
        sources.AimAt(std::move(aimedAt));
        return BestAttempt(info, cardCount, [&] {
            return SuitcaseSolver(info, sources, cardCount, maxDistinct, _fillingCounts).GenerateSuicaseCardList();
        });
    };
    const std::vector<Ref<VehicleSaleInfo>> aimed = CarsTheSuitcaseAimsAt(info);
    for (auto last = aimed.begin(); last != aimed.end(); ++last)
        if (Cards cards = generate({aimed.begin(), std::next(last)}); TotalCount(cards) >= cardCount)
            return cards;
    std::vector<Ref<VehicleSaleInfo>> notOutgrown = CarsNotOutgrown();
    for (const Ref<VehicleSaleInfo>& vehicle : aimed)
        if (std::ranges::find(notOutgrown, vehicle) == notOutgrown.end())
            notOutgrown.insert(notOutgrown.begin(), vehicle);
    return generate(std::move(notOutgrown));
}
}
