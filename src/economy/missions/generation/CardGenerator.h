#pragma once

#include "economy/config/IConfig.h"
#include "economy/garage/VehicleKind.h"
#include "economy/garage/cards/CardKind.h"
#include "economy/player/awards/AwardType.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Random.h"
#include "platform/base/Ref.h"

#include <memory>
#include <vector>

namespace Autoryn::Economy
{
class ICard;
class Suitcase;
struct SuitcaseInfo;

/// The weights of card generation. They outlive any one generator: a configuration changes only those that it names.
struct CardGeneratorSettings
{
    float VehicleProbabilityFactor = 1;
    float VehicleProbabilityRandomFactor = 1;
    float VisualCardCountFactor = 2;
    float VehicleCountFactor = 1;
    float VehicleCardCountFactor = 5;
    float VehicleZeroCardCountFactor = 0.1f;

    OrderedMap<CardType, float> AllProbabilities = {{CardType::Money, 13},          {CardType::Crystal, 9},
                                                    {CardType::Repair, 11},         {CardType::Vehicle, 22},
                                                    {CardType::VehicleUpgrade, 22}, {CardType::VisualUpgrade, 6}};
    OrderedMap<CardType, float> ResourceProbabilities = {{CardType::Money, 26}, {CardType::Crystal, 18}, {CardType::Repair, 21}};
    std::vector<float> UpgradeProbabilities = {1, 1, 2, 1}; // Component, visual upgrade, colour, vehicle
};

/// Decides which cards a suitcase holds and which the store offers.
class CardGenerator : public virtual Object, public virtual IConfigurable
{
public:
    using Cards = std::vector<Ref<ICard>>;

    static constexpr int MaxAttemptCount = 3;

    static CardGeneratorSettings& Settings();
    /// The stream of shuffles and of the solver's random factors.
    static Random& SharedRandom();
    static void SetAllCardProbabilities(const OrderedMap<CardType, float>& weights);
    static void SetResourceCardProbabilities(const OrderedMap<CardType, float>& weights);
    static void SetUpgradeListProbabilities(const std::vector<float>& weights);
    /// The applied configuration's record of that id, or else its default for the type. Throws when it has neither.
    static SuitcaseInfo& GetSuitcaseInfo(SuitcaseType suitcaseType, int configurationId);

    void ApplyConfig(IConfig& config) override;

    Ref<Suitcase> GenerateSuitcaseByType(AwardType awardType, SuitcaseType suitcaseType, VehicleKind currentKind,
                                         int configurationId);
    /// The single cards that the store offers.
    Cards GenerateStoreCardList();
    /// The contents of a bought suitcase: at most `maxDistinct` cards whose counts add up to at most `cardCount`.
    Cards GenerateSuicaseInfoCardList(SuitcaseInfo& info, int cardCount, int minDistinct, int maxDistinct);

private:
    /// With `isAimed`, the cards of vehicles, parts and looks are those of the one car that the suitcase is for.
    Ref<Suitcase> GenerateSuitcase(AwardType awardType, SuitcaseType suitcaseType, VehicleKind currentKind, int configurationId,
                                   bool isAimed);

    std::vector<double> _fillingCounts; // Storage that the solver reuses from one bought suitcase to the next
};
}
