#include "economy/missions/generation/SuitcaseSolver.h"

#include "core/KestrovLogger.h"
#include "core/RandomUtil.h"
#include "economy/config/EconomyRecords.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/generation/CardGenerator.h"

#include <numeric>

namespace Autoryn::Economy
{
namespace
{
constexpr float WantedVehicleBonus = 10'000;
constexpr float WantedComponentBonus = 100'000;

/// Draws a card by weight and takes it out of the table; empty once the table has no weight left.
Ref<AbstractCard> Take(WeightTable<AbstractCard>& table)
{
    const Ref<AbstractCard> card = RandomUtil::GetRandomItem(table);
    std::erase_if(table, [&](const auto& entry) { return entry.first == card; });
    return card;
}

/// Lowers the two counts at random until they add up to `total`, leaving each at least 1.
void ShareOut(AbstractCard& first, AbstractCard& second, int total)
{
    while (first.Count() + second.Count() > total)
    {
        const bool lowerFirst = second.Count() == 1 || (first.Count() > 1 && CardGenerator::SharedRandom().NextDouble() < 0.5);
        AbstractCard& card = lowerFirst ? first : second;
        card.SetCount(card.Count() - 1);
    }
}
}

SuitcaseSolver::SuitcaseSolver(const SuitcaseInfo& info, CardSources& sources, int cardCount, int maxDistinct,
                               std::vector<double>& table)
    : _info(info), _sources(sources), _cardCount(std::max(0, cardCount)), _maxDistinct(std::max(0, maxDistinct)), _table(table)
{
}

std::vector<Ref<ICard>> SuitcaseSolver::GenerateSuicaseCardList()
{
    CollectUniqueUpgrades();
    CollectVehicles();
    GenerateSuitcasePossibleCards();
    CountFillings();
    const std::optional<ConfigurationInfo> configuration = FindConfiguration();
    return configuration ? CreateResult(*configuration) : CreateDefaultResult();
}

bool SuitcaseSolver::IsWanted(const ICard& card) const
{
    return card.CanMerge(_info.SpecificCardToGenerate);
}

void SuitcaseSolver::CollectUniqueUpgrades()
{
    for (const auto& [upgrade, weight] : _sources.Upgrades(VehicleKind::Universal))
        if (weight > 0)
            _uniqueUpgrades.emplace_back(MakeRef<VisualUpgradeCard>(upgrade), weight);
    for (const auto& [color, weight] : _sources.Colors(VehicleKind::Universal))
        if (weight > 0)
            _uniqueUpgrades.emplace_back(MakeRef<SkinColorCard>(color), weight);
}

void SuitcaseSolver::CollectVehicles()
{
    for (const auto& [vehicle, weight] : _sources.Vehicles(VehicleKind::Universal))
        if (const auto card = MakeRef<VehicleCard>(vehicle, vehicle->Upgradable().CardsRemain()); weight > 0)
            _vehicles.emplace_back(card, weight + (IsWanted(*card) ? WantedVehicleBonus : 0));
    CardGenerator::SharedRandom().Shuffle(_vehicles);
}

/// Draws components until there are two to spare and the largest of them could fill the suitcase by themselves.
void SuitcaseSolver::GenerateSuitcasePossibleCards()
{
    WeightTable<AbstractCard> components;
    for (const auto& [component, weight] : _sources.Components(VehicleKind::Universal))
        if (const auto card = MakeRef<VehicleUpgradeCard>(component, component->Upgradable().CardsRemain()); weight > 0)
            components.emplace_back(card, weight + (IsWanted(*card) ? WantedComponentBonus : 0));

    std::multiset<int64_t> largest;
    while (std::reduce(largest.begin(), largest.end()) < _cardCount || std::ssize(_possible) - 2 < _maxDistinct)
    {
        const Ref<AbstractCard> card = Take(components);
        if (!card)
            return;
        _possible.push_back(card);
        largest.insert(card->Count());
        if (std::ssize(largest) > _maxDistinct)
            largest.erase(largest.begin());
    }
}

size_t SuitcaseSolver::Place(int cards, int distinct, size_t prefix) const
{
    const size_t row = prefix * (static_cast<size_t>(_fillableDistinct) + 1) + static_cast<size_t>(distinct);
    return row * (static_cast<size_t>(_cardCount) + 1) + static_cast<size_t>(cards);
}

double& SuitcaseSolver::Entry(int cards, int distinct, size_t prefix)
{
    return _table[Place(cards, distinct, prefix)];
}

double SuitcaseSolver::Fillings(int cards, int distinct, size_t prefix) const
{
    return distinct > _fillableDistinct ? 0 : _table[Place(cards, distinct, prefix)];
}

// The table leaves out the numbers of distinct components that nothing can fill, which would all be 0. A table as deep as the
// most distinct cards allowed grows with that number alone, and so does the scoring of its splits, squared: a suitcase allowed
// 100,000 distinct cards took half a minute to buy and held hundreds of megabytes, to count ways that do not exist.
void SuitcaseSolver::CountFillings()
{
    _fillableDistinct = std::min({_maxDistinct, _cardCount, static_cast<int>(_possible.size())});
    const size_t size =
        (static_cast<size_t>(_cardCount) + 1) * (static_cast<size_t>(_fillableDistinct) + 1) * (_possible.size() + 1);
    if (size > _table.capacity())
        KestrovLogger::InfoFormat("Allocated {0} Mb", static_cast<float>(size * sizeof(double)) / (1024 * 1024));
    _table.assign(size, 0);

    Entry(0, 0, 0) = 1;
    for (size_t index = 0; index < _possible.size(); ++index)
        for (int distinct = 0; distinct <= _fillableDistinct; ++distinct)
            for (int cards = 0; cards <= _cardCount; ++cards)
            {
                const double ways = Entry(cards, distinct, index);
                if (ways == 0)
                    continue;
                Entry(cards, distinct, index + 1) += ways;
                const int most = distinct < _fillableDistinct ? std::min(_possible[index]->Count(), _cardCount - cards) : 0;
                for (int taken = 1; taken <= most; ++taken)
                    Entry(cards + taken, distinct + 1, index + 1) += ways;
            }
}

std::optional<SuitcaseSolver::ConfigurationInfo> SuitcaseSolver::FindConfiguration()
{
    const CardGeneratorSettings& factors = CardGenerator::Settings();
    const int64_t vehicleShare = int64_t{_cardCount} * _info.MaxVehicleCardsPercent() / 100;
    const auto vehicleCountFactor = [&](int count) -> double {
        if (count == 0)
            return factors.VehicleZeroCardCountFactor;
        if (count <= vehicleShare)
            return CardGenerator::SharedRandom().NextDouble() * factors.VehicleProbabilityRandomFactor;
        return 1 / (static_cast<double>(count - vehicleShare + 1) * factors.VehicleCardCountFactor);
    };

    double bestScore = 0;
    std::optional<ConfigurationInfo> best;
    // Scores the split for each number of components that is left beside its visual cards and vehicles.
    const auto consider = [&](ConfigurationInfo split, int vehicles, double weight) {
        const double visualPenalty = std::max(1.0, factors.VisualCardCountFactor * std::pow(_maxDistinct / 2 - split.Visual, 2));
        const double vehiclePenalty = std::max(1.0f, static_cast<float>(vehicles - 1) * factors.VehicleCountFactor);
        // Splits of more distinct components than can fill the rest have no ways, and score nothing.
        const int rest = _cardCount - split.Visual - split.VehicleCount;
        const int most = std::min({_maxDistinct - split.Visual - vehicles, _fillableDistinct, rest});
        for (; split.DistinctUpgrades <= most; ++split.DistinctUpgrades)
        {
            const double ways = Fillings(rest, split.DistinctUpgrades, _possible.size());
            const double score =
                ways == 0 ? 0 : weight * ways * vehicleCountFactor(split.VehicleCount) / visualPenalty / vehiclePenalty;
            if (score > bestScore)
            {
                bestScore = score;
                best = split;
            }
        }
    };

    if (_vehicles.empty())
        consider({}, 0, 1);
    // More visual cards than the suitcase holds leave no count of vehicle cards to score.
    for (int visual = 0; visual <= std::min(_maxDistinct, _cardCount); ++visual)
        for (auto first = _vehicles.begin(); first != _vehicles.end(); ++first)
            for (auto second = first; second != _vehicles.end(); ++second)
            {
                const int available = first->first->Count() + (first == second ? 0 : second->first->Count());
                const double weight = std::pow(double{first->second} * second->second, factors.VehicleProbabilityFactor);
                for (int count = 0; count <= std::min(available, _cardCount) - visual; ++count)
                    consider({visual, first->first, second->first, count}, first == second ? 1 : 2, weight);
            }
    return best;
}

/// Walks the possible components backwards, giving each a count with a chance in proportion to the fillings that it leaves.
std::vector<Ref<ICard>> SuitcaseSolver::DrawFilling(int cards, int distinct)
{
    std::vector<Ref<ICard>> filling;
    for (size_t index = _possible.size(); distinct > 0 && index-- > 0;)
    {
        const double all = Fillings(cards, distinct, index + 1);
        std::vector<std::pair<int, float>> chances;
        for (int taken = 0; taken <= std::min(cards, _possible[index]->Count()); ++taken)
            if (const double ways = Fillings(cards - taken, taken == 0 ? distinct : distinct - 1, index); ways > 0)
                chances.emplace_back(taken, static_cast<float>(ways / all));

        if (const int taken = RandomUtil::GetRandomItem(chances); taken > 0)
        {
            _possible[index]->SetCount(taken);
            filling.push_back(_possible[index]);
            cards -= taken;
            --distinct;
        }
    }
    return filling;
}

Ref<ICard> SuitcaseSolver::UniqueInPlaceOfSingle(const Ref<ICard>& card)
{
    const Ref<ICard> unique = card->Count() == 1 && !IsWanted(*card) ? Take(_uniqueUpgrades) : nullptr;
    return unique ? unique : card;
}

std::vector<Ref<ICard>> SuitcaseSolver::CreateResult(const ConfigurationInfo& configuration)
{
    const auto& [visual, first, second, vehicleCount, distinctUpgrades] = configuration;
    std::vector<Ref<ICard>> result = DrawFilling(_cardCount - vehicleCount - visual, distinctUpgrades);
    for (int i = 0; i < visual; ++i)
        if (const Ref<AbstractCard> card = Take(_uniqueUpgrades))
            result.push_back(card);

    if (vehicleCount >= 2 && first != second)
    {
        ShareOut(*first, *second, vehicleCount);
        result.insert(result.end(), {first, second});
    }
    else if (vehicleCount > 0)
    {
        first->SetCount(vehicleCount);
        result.push_back(first);
    }

    for (Ref<ICard>& card : result)
        if (Is<VehicleUpgradeCard>(card))
            card = UniqueInPlaceOfSingle(card);
    return result;
}

/// When nothing fills the suitcase exactly: the wanted card and then others at random, each as full as fits.
std::vector<Ref<ICard>> SuitcaseSolver::CreateDefaultResult()
{
    for (const auto& [card, weight] : _vehicles)
        _possible.push_back(card);
    CardGenerator::SharedRandom().Shuffle(_possible);
    std::ranges::stable_partition(_possible, [&](const Ref<AbstractCard>& card) { return IsWanted(*card); });

    std::vector<Ref<ICard>> result;
    int room = _cardCount;
    for (const Ref<AbstractCard>& card : _possible)
    {
        if (room == 0 || std::ssize(result) == _maxDistinct)
            break;
        card->SetCount(std::min(card->Count(), room));
        room -= card->Count();
        result.push_back(UniqueInPlaceOfSingle(card));
    }
    return result;
}
}
