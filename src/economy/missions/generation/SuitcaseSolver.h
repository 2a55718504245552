#pragma once

#include "economy/missions/generation/CardSources.h"

#include <optional>

namespace Autoryn::Economy
{
class AbstractCard;
class ICard;

/// Composes a bought suitcase of a given number of cards from a few visual cards, at most two vehicles, and distinct components
/// whose counts fill the rest exactly. It counts the ways in which the components can fill each split, scores the splits, and
/// draws one filling of the best, each with the same chance. One solver makes one attempt.
class SuitcaseSolver
{
public:
    /// `table` is scratch storage, which the caller may keep from one attempt to the next.
    SuitcaseSolver(const SuitcaseInfo& info, CardSources& sources, int cardCount, int maxDistinct, std::vector<double>& table);

    /// At most `maxDistinct` cards whose counts add up to at most `cardCount`.
    std::vector<Ref<ICard>> GenerateSuicaseCardList();

private:
    struct ConfigurationInfo
    {
        int Visual = 0; // Visual upgrade and colour cards
        Ref<AbstractCard> First;
        Ref<AbstractCard> Second; // The same as First when there is one vehicle
        int VehicleCount = 0;     // The vehicle cards' counts together
        int DistinctUpgrades = 0;
    };

    void CollectUniqueUpgrades();
    void CollectVehicles();
    void GenerateSuitcasePossibleCards();
    void CountFillings();
    /// The ways to choose `distinct` of the first `prefix` possible components, with counts that add up to `cards`.
    double Fillings(int cards, int distinct, size_t prefix) const;
    double& Entry(int cards, int distinct, size_t prefix);
    size_t Place(int cards, int distinct, size_t prefix) const;
    std::optional<ConfigurationInfo> FindConfiguration();
    std::vector<Ref<ICard>> CreateResult(const ConfigurationInfo& configuration);
    std::vector<Ref<ICard>> CreateDefaultResult();
    std::vector<Ref<ICard>> DrawFilling(int cards, int distinct);
    bool IsWanted(const ICard& card) const;
    /// A lone card is a poor prize, so a visual card takes its place while there are any.
    Ref<ICard> UniqueInPlaceOfSingle(const Ref<ICard>& card);

    const SuitcaseInfo& _info;
    CardSources& _sources;
    int _cardCount;
    int _maxDistinct;
    int _fillableDistinct = 0;   // The most distinct components of any filling: each takes a card, and only so many were drawn
    std::vector<double>& _table; // Doubles, because the counts outgrow any integer

    // Each card starts with all the count that its vehicle or component still takes.
    WeightTable<AbstractCard> _uniqueUpgrades;
    WeightTable<AbstractCard> _vehicles;
    std::vector<Ref<AbstractCard>> _possible;
};
}
