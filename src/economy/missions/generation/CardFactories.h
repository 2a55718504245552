#pragma once

#include "economy/garage/cards/CardKind.h"
#include "economy/missions/generation/CardSources.h"

#include <functional>
#include <string_view>

namespace Autoryn::Economy
{
class ICard;

/// Makes one card, or nothing when there is no candidate.
using CardFactory = std::function<Ref<ICard>()>;

/// The ways to make a card for a suitcase of one record. It lives for one generation, and must outlive its factories.
class CardFactories
{
public:
    explicit CardFactories(const SuitcaseInfo& info) : _info(info), _sources(info) {}

    /// Keeps the cards of vehicles, parts and looks to one car's (see `CardSources::AimAt`).
    void AimAt(Ref<VehicleSaleInfo> vehicle) { _sources.AimAt(std::move(vehicle)); }

    /// The factory for an entry of a record's `slots`: a keyword such as "vehicle_pickup", or "vehicle.ID",
    /// "upgrade.ID", "upgrade.TYPE" or "upgrade.ID.TYPE", and likewise "visual...". Anything else gives a random card.
    CardFactory GetCardGenerator(std::string_view description, VehicleKind currentKind);

    Ref<ICard> GenerateCard(CardType type, VehicleKind kind);
    Ref<ICard> GenerateCard();
    /// Money, crystals or a repair kit.
    Ref<ICard> GenerateResourceCard();
    Ref<ICard> GenerageMoneyCard() const;
    Ref<ICard> GenerageCrystalCard() const;
    Ref<ICard> GenerageRepairCard() const;

private:
    /// Each is one bit, at the position of its weight in `UpgradeProbabilities`.
    enum Source
    {
        Component = 1,
        Visual = 2,
        Color = 4,
        Vehicle = 8
    };

    /// Draws among the sources by weight, falling through to the others when the one drawn has no candidate.
    Ref<ICard> GenerageRandomCard(int sources, VehicleKind kind);
    Ref<ICard> Draw(int source, VehicleKind kind);
    CardFactory KeywordFactory(std::string_view keyword, VehicleKind currentKind);
    CardFactory SpecificFactory(std::string_view description);
    CardFactory ComponentFactory(const Ref<VehicleSaleInfo>& vehicle, VehicleComponentType type);
    CardFactory VisualFactory(const Ref<VehicleSaleInfo>& vehicle, UpgradeType type);

    Ref<ICard> CardFor(const Ref<VehicleSaleInfo>& vehicle) const;
    Ref<ICard> CardFor(const Ref<VehicleComponent>& component) const;
    static Ref<ICard> CardFor(const Ref<VehicleUpgrade>& upgrade);
    static Ref<ICard> CardFor(const Ref<VehicleUpgradeColor>& color);

    const SuitcaseInfo& _info;
    CardSources _sources;
};
}
