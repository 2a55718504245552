/*
 * Turns slot descriptions and card types into cards for one suitcase record. A description is
 * parsed once, into a closure that makes a new card at each call, so most of the drawing happens
 * when a slot is asked and not when it is read. A weighted draw from the sources picks a vehicle,
 * part or look, and the matching CardFor overload wraps it in a card. A null item becomes a null
 * card, which passes up unchanged as the sign that there was no candidate, so callers must expect
 * it.
 */
#include "economy/missions/generation/CardFactories.h"

#include "core/ParseHelper.h"
#include "core/RandomUtil.h"
#include "economy/config/EconomyRecords.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/generation/CardGenerator.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "platform/base/Math.h"
#include "platform/base/Strings.h"

#include <bit>

namespace Autoryn::Economy
{
namespace
{
Ref<ICard> ItemsCardOf(ItemType type, int64_t count)
{
    return MakeRef<ItemsCard>(MakeRef<ItemQuantity>(type, count));
}

// The table is taken by value, so the filter trims a copy and the entries left keep their weights
// relative to each other.
template <class T, class Keep>
Ref<T> DrawAmong(WeightTable<T> table, Keep keep)
{
    std::erase_if(table, [&](const auto& entry) { return !keep(*entry.first); });
    return RandomUtil::GetRandomItem(table);
}

// Compares the key with what the getter returns for each element; the first match in list order
// wins, and null means no match.
template <class T, class Key>
Ref<T> FindBy(const std::vector<Ref<T>>& list, Key key, Key (T::*keyOf)() const)
{
    const auto found = std::ranges::find(list, key, keyOf);
    return found != list.end() ? *found : nullptr;
}
}

Ref<ICard> CardFactories::CardFor(const Ref<VehicleSaleInfo>& vehicle) const
{
    // A null vehicle is what a draw without candidates hands over, and a vehicle with no cards
    // remaining has no use for another.
    if (!vehicle || vehicle->Upgradable().CardsRemain() < 1)
        return nullptr;
    // The count is capped at what the vehicle can still take: with 3 cards remaining and a record
    // that asks for 5, the card counts 3. The minimum is taken in 64 bits, before the narrowing to
    // int.
    return MakeRef<VehicleCard>(
        vehicle, static_cast<int>(std::min<int64_t>(vehicle->Upgradable().CardsRemain(), _info.VehicleCardCount())));
}

Ref<ICard> CardFactories::CardFor(const Ref<VehicleComponent>& component) const
{
    if (!component || component->Upgradable().CardsRemain() < 1)
        return nullptr;
    return MakeRef<VehicleUpgradeCard>(
        component, static_cast<int>(std::min<int64_t>(component->Upgradable().CardsRemain(), _info.UpgradeCardCount())));
}

// Looks carry no count here, so null is the only case without a card.
Ref<ICard> CardFactories::CardFor(const Ref<VehicleUpgrade>& upgrade)
{
    return upgrade ? MakeRef<VisualUpgradeCard>(upgrade) : nullptr;
}

Ref<ICard> CardFactories::CardFor(const Ref<VehicleUpgradeColor>& color)
{
    return color ? MakeRef<SkinColorCard>(color) : nullptr;
}

Ref<ICard> CardFactories::GenerageMoneyCard() const
{
    return ItemsCardOf(ItemType::Money, _info.MoneyCountForCard());
}

Ref<ICard> CardFactories::GenerageCrystalCard() const
{
    return ItemsCardOf(ItemType::Crystal, _info.CrystalCountForCard());
}

Ref<ICard> CardFactories::GenerageRepairCard() const
{
    // A middle kit is worth four small ones, and a large kit nine.
    const int64_t worth = _info.RepairCountForCard();
    // Rounds the worth to the nearest number of kits, but gives at least one: a worth of 14 in
    // large kits is 14 / 9 = 1.56, hence 2, and a worth of 0 still gives one small kit.
    const auto kits = [&](ItemType type, double unit) {
        return ItemsCardOf(type, std::max<int64_t>(1, ToInt64(Round(static_cast<double>(worth) / unit))));
    };
    if (worth < 4)
        return kits(ItemType::RepairSmall, 1);
    // The largest kit that fits the worth is chosen: 3 gives three small kits, 8 gives two middle
    // ones, 9 gives one large.
    return worth < 9 ? kits(ItemType::RepairMiddle, 4) : kits(ItemType::RepairLarge, 9);
}

Ref<ICard> CardFactories::GenerateCard(CardType type, VehicleKind kind)
{
    switch (type)
    {
    case CardType::Vehicle: return Draw(Vehicle, kind);
    case CardType::VehicleUpgrade: return Draw(Component, kind);
    case CardType::VisualUpgrade: return GenerageRandomCard(Visual | Color, kind);
    case CardType::Money: return GenerageMoneyCard();
    case CardType::Crystal: return GenerageCrystalCard();
    case CardType::Repair: return GenerageRepairCard();
    default: return nullptr;
    }
}

Ref<ICard> CardFactories::GenerateCard()
{
    return GenerateCard(RandomUtil::GetRandomItem(CardGenerator::Settings().AllProbabilities), VehicleKind::Universal);
}

Ref<ICard> CardFactories::GenerateResourceCard()
{
    return GenerateCard(RandomUtil::GetRandomItem(CardGenerator::Settings().ResourceProbabilities), VehicleKind::Universal);
}

// Takes exactly one source bit, not a combination: any value other than the three named cases is
// drawn as a vehicle.
Ref<ICard> CardFactories::Draw(int source, VehicleKind kind)
{
    switch (source)
    {
    case Component: return CardFor(RandomUtil::GetRandomItem(_sources.Components(kind)));
    case Visual: return CardFor(RandomUtil::GetRandomItem(_sources.Upgrades(kind)));
    case Color: return CardFor(RandomUtil::GetRandomItem(_sources.Colors(kind)));
    default: return CardFor(RandomUtil::GetRandomItem(_sources.Vehicles(kind)));
    }
}

Ref<ICard> CardFactories::GenerageRandomCard(int sources, VehicleKind kind)
{
    // The shift binds before the mask, so bit 1 tests for 2 and reads the weight at index 1.
    // Visual | Color is 6 and takes the weights at 1 and 2. The list of weights must therefore
    // hold at least four entries.
    OrderedMap<int, float> weights;
    for (size_t bit = 0; bit < 4; ++bit)
        if (sources & 1 << bit)
            weights[1 << bit] = CardGenerator::Settings().UpgradeProbabilities[bit];
    // Zero is no source, so drawing it ends the loop; this relies on an emptied table giving zero.
    while (const int source = RandomUtil::GetRandomItem(weights))
    {
        if (const Ref<ICard> card = Draw(source, kind))
            return card;
        // A source that gave nothing is taken out before the next draw, so each is tried at most
        // once and the loop must end.
        weights.erase(source);
    }
    return nullptr;
}

CardFactory CardFactories::GetCardGenerator(std::string_view description, VehicleKind currentKind)
{
    // Keywords are compared whole and exactly, before the description is split into parts. A
    // description that neither reader accepts still gets a factory, so the result is never empty.
    if (CardFactory factory = KeywordFactory(description, currentKind))
        return factory;
    if (CardFactory factory = SpecificFactory(description))
        return factory;
    return [this] { return GenerateCard(); };
}

CardFactory CardFactories::KeywordFactory(std::string_view keyword, VehicleKind currentKind)
{
    if (keyword == "randomresource")
        return [this] { return GenerateResourceCard(); };
    if (keyword == "moneycard")
        return [this] { return GenerageMoneyCard(); };
    if (keyword == "gemcard")
        return [this] { return GenerageCrystalCard(); };
    if (keyword == "repaircard")
        return [this] { return GenerageRepairCard(); };

    using enum VehicleKind;
    constexpr int AnyUpgrade = Component | Visual | Color;
    // Built anew at each call because some rows hold the current kind. The closure below copies
    // its row, since the table is gone by the time it runs.
    const struct
    {
        std::string_view Keyword;
        int Sources;
        VehicleKind Kind;
    } rules[] = {
        {"randomvehicle", Vehicle, Universal},
        {"randomupgrade", Component, Universal},
        {"randomvisual", Visual, Universal},
        {"randomcolor", Color, Universal},
        {"randomvisualorcolor", Visual | Color, Universal},
        {"vehicle_currentkind", Vehicle, currentKind},
        {"upgrade_currentkind", Component, currentKind},
        {"visual_currentkind", Visual, currentKind},
        {"color_currentkind", Color, currentKind},
        {"visual_or_color_currentkind", Visual | Color, currentKind},
        {"vehicle_pickup", Vehicle, Pickup},
        {"upgrade_pickup", Component, Pickup},
        {"visual_pickup", Visual, Pickup},
        {"color_pickup", Color, Pickup},
        {"vehicle_lightweight", Vehicle, LightWeight},
        {"upgrade_lightweight", Component, LightWeight},
        {"visual_lightweight", Visual, LightWeight},
        {"color_lightweight", Color, LightWeight},
        {"any_upgrade_currentkind", AnyUpgrade, currentKind},
        {"any_upgrade_lightweight", AnyUpgrade, LightWeight},
        {"any_upgrade_pickup", AnyUpgrade, Pickup},
        {"any_currentkind", AnyUpgrade | Vehicle, currentKind},
    };
    for (const auto& rule : rules)
        if (rule.Keyword == keyword)
            return [this, rule] {
                // A single source is drawn directly, without its weight in the settings and with
                // nothing to fall back on. A mix such as AnyUpgrade, 1 + 2 + 4 = 7, goes through
                // the weighted draw.
                const bool isMix = !std::has_single_bit(static_cast<unsigned>(rule.Sources));
                return isMix ? GenerageRandomCard(rule.Sources, rule.Kind) : Draw(rule.Sources, rule.Kind);
            };
    return nullptr;
}

CardFactory CardFactories::SpecificFactory(std::string_view description)
{
    std::vector<std::string> parts = SplitAny(description, ";.", SplitMode::SkipEmpty);
    if (parts.size() != 2 && parts.size() != 3)
        return nullptr;
    for (std::string& part : parts)
        part = ToLower(Trim(part));

    // The second part is tried as a vehicle id first. If it is none, a description of two parts
    // may still name a type, but one of three parts has named an unknown car and is refused.
    const Ref<VehicleSaleInfo> vehicle = CurrentPlayer().GetGarage()->GetVehicleById(parts[1]);
    const bool namesVehicleOnly = vehicle && parts.size() == 2;
    if (!vehicle && parts.size() == 3)
        return nullptr;

    if (parts[0] == "vehicle" && namesVehicleOnly)
        return [this, vehicle] { return CardFor(vehicle); };
    // The car is held by value because the closure runs after this method returns. The table is
    // fetched at each call and narrowed to this car's components, so the weights and filters of
    // the sources still apply.
    if (parts[0] == "upgrade" && namesVehicleOnly)
        return [this, vehicle] {
            return CardFor(DrawAmong(_sources.Components(vehicle->GetVehicleKind()),
                                     [&](const VehicleComponent& component) { return component.Vehicle() == vehicle; }));
        };
    if (parts[0] == "visual" && namesVehicleOnly)
        return [this, vehicle] {
            return CardFor(DrawAmong(_sources.Upgrades(vehicle->GetVehicleKind()), [&](const VehicleUpgrade& upgrade) {
                return upgrade.UpgradeCategory()->Vehicle() == vehicle;
            }));
        };
    // With two parts the vehicle is null by now, as the forms that name only a car have returned
    // above. The last part is thus the type in both "upgrade.TYPE" and "upgrade.ID.TYPE".
    if (parts[0] == "upgrade")
        return ComponentFactory(vehicle, ParseHelper::ParseEnumValue<VehicleComponentType>(parts.back()));
    if (parts[0] == "visual")
        return VisualFactory(vehicle, ParseHelper::ParseEnumValue<UpgradeType>(parts.back()));
    // Reached by an unknown first word, and by "vehicle" with an unknown id or with a third part.
    return nullptr;
}

// With a vehicle, these two go straight to its part, past the filters of the sources: a wanted card takes this road.

CardFactory CardFactories::ComponentFactory(const Ref<VehicleSaleInfo>& vehicle, VehicleComponentType type)
{
    if (type == VehicleComponentType::None)
        return nullptr;
    if (!vehicle)
        return [this, type] {
            return CardFor(DrawAmong(_sources.Components(VehicleKind::Universal),
                                     [&](const VehicleComponent& component) { return component.ComponentType() == type; }));
        };
    // The lookup is done once, here: a car without such a part gives no factory, and the slot
    // becomes a random card. A part that is found but has no cards remaining keeps its factory,
    // which then returns null.
    const Ref<VehicleComponent> component = FindBy(vehicle->Components(), type, &VehicleComponent::ComponentType);
    if (!component)
        return nullptr;
    return [this, component] { return CardFor(component); };
}

CardFactory CardFactories::VisualFactory(const Ref<VehicleSaleInfo>& vehicle, UpgradeType type)
{
    if (type == UpgradeType::None)
        return nullptr;
    // Without a car, the type is sought among the visual upgrades of the Universal kind, by
    // weight.
    if (!vehicle)
        return [this, type] {
            return CardFor(DrawAmong(_sources.Upgrades(VehicleKind::Universal),
                                     [&](const VehicleUpgrade& upgrade) { return upgrade.GetUpgradeType() == type; }));
        };
    const Ref<VehicleUpgradeCategory> category =
        FindBy(vehicle->UpgrageCategories(), type, &VehicleUpgradeCategory::GetUpgradeType);
    if (!category)
        return nullptr;
    // The upgrades are copied, shuffled and searched for the first locked one at each call, which
    // picks among the locked ones without regard to weights and sees those unlocked since. When
    // none is locked the card is null. Shuffling the copy leaves the category's own order alone.
    return [category] {
        std::vector<Ref<VehicleUpgrade>> upgrades = category->Upgrades();
        CardGenerator::SharedRandom().Shuffle(upgrades);
        return CardFor(FindBy(upgrades, true, &VehicleUpgrade::IsLocked));
    };
}
}
