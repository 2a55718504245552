/*
 * Generates taxi, pickup, garbage and pizza jobs, one slot class for each. A slot draws its places
 * and load from the shared random stream, puts distances, counts or costs into the parser context,
 * and only then evaluates the formulas for pay and time limit, which read those constants. Pay and
 * the optional suitcase award are joined into the mission's award. A slot that finds no usable
 * place or cargo returns null, and exceptions from the pay formulas pass to the caller.
 */
#include "economy/missions/generation/MissionSlots.h"

#include "economy/core/formulas/ExpressionParser.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/missions/kinds/DeliveryMission.h"
#include "economy/missions/kinds/GarbageMission.h"
#include "economy/missions/kinds/PickupMission.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/ComplexAward.h"
#include "economy/player/items/ItemManager.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "platform/base/Describe.h"
#include "platform/base/Math.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(TaxiMissionSlot, AbstractMissionSlot)
{
    DescribeSlot(type.FullName("Autoryn.Economy.Missions.Generation.TaxiMissionSlot"), "0123456");
}

AUTORYN_DESCRIBE(PickupMissionSlot, AbstractMissionSlot)
{
    DescribeSlot(type.FullName("Autoryn.Economy.Missions.Generation.PickupMissionSlot"), "0123456");
}

AUTORYN_DESCRIBE(PizzaMissionSlot, AbstractMissionSlot)
{
    DescribeSlot(type.FullName("Autoryn.Economy.Missions.Generation.PizzaMissionSlot"), "0123456");
}

AUTORYN_DESCRIBE(GarbageMissionSlot, AbstractMissionSlot)
{
    type.FullName("Autoryn.Economy.Missions.Generation.GarbageMissionSlot")
        .Saved("0", "_lastPosition", &GarbageMissionSlot::_lastPosition);
    // The slot's own field takes key 0, so the keys handed to DescribeSlot start at 1 here, where
    // the other slots start at 0.
    DescribeSlot(type, "1234567");
}

// The order of the draws in each slot is part of what makes a seed give the same job again.

Difficulty TaxiMissionSlot::GetDifficulty(int passangerCount)
{
    if (passangerCount < 2)
        return Difficulty::Easy;
    return passangerCount < 3 ? Difficulty::Normal : Difficulty::Hard;
}

void TaxiMissionSlot::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}

Ref<IMission> TaxiMissionSlot::GenerateMission(const Ref<IAward>& suitcaseAward, int missionCompleteCount)
{
    // The upper bound is exclusive, hence the + 1: the draw gives 1 to MaxPassangerCount. It comes
    // before the places, so swapping the two would change the job that a seed gives.
    const int passangerCount = SharedRandom().Next(1, MaxPassangerCount + 1);
    const auto places = GetRandomPlaces(2);
    if (places.empty())
        return nullptr;

    // The constants must be in the context before EvaluatePay and GetMissionTimeLimit run. Pay is
    // evaluated first in a statement of its own, which fixes the order of any draws that the
    // formulas make.
    SetCommonConstants(missionCompleteCount);
    _parserContext.AddConstant(DistanceKey, GetDistance(*places[0], *places[1]));
    const Ref<IAward> award = CreateMissionAward(EvaluatePay(), suitcaseAward);
    const auto mission = MakeRef<TaxiMission>(places[0], places[1], MakeRef<ItemQuantity>(ItemType::Human, passangerCount),
                                              Terms(award, GetMissionTimeLimit()));
    mission->MoneyExpression = MoneyExpression;
    mission->ExperienceExpression = ExperienceExpression;
    return mission;
}

void PickupMissionSlot::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}

Ref<IMission> PickupMissionSlot::GenerateMission(const Ref<IAward>& suitcaseAward, int missionCompleteCount)
{
    const auto places = GetRandomPlaces(2);
    if (places.empty())
        return nullptr;
    const auto cargo = GenerateItemList();
    if (cargo.empty())
        return nullptr;

    // Each cargo entry holds a single piece, so adding one unit price per entry gives the price of
    // the whole load: four pieces at 10 make 40.
    uint64_t cost = 0;
    uint64_t capacity = 0;
    for (const auto& item : cargo)
    {
        cost += ItemManager::GetItemCost(item->GetItemQuantity()->GetItemType());
        capacity += item->GetItemQuantity()->Capacity();
    }
    SetCommonConstants(missionCompleteCount);
    _parserContext.AddConstant(DistanceKey, GetDistance(*places[0], *places[1]));
    _parserContext.AddConstant(ItemsCostKey, cost);
    _parserContext.AddConstant(ItemsCountKey, cargo.size());
    _parserContext.AddConstant(ItemsCapacityKey, capacity);
    const Ref<IAward> award = CreateMissionAward(EvaluatePay(), suitcaseAward);
    // The time limit is cut to a whole number, so 95.7 becomes 95.
    return MakeRef<PickupMission>(places[0], places[1], cargo, Terms(award, std::trunc(GetMissionTimeLimit())));
}

std::vector<Ref<ItemQuantityWorldObject>> PickupMissionSlot::GenerateItemList() const
{
    // Without slot info the budget grows with the square root of the level: 20 at level 0, 40 at
    // level 3, 60 at level 8.
    const double maxPrice = SlotInfo ? SlotInfo->MaxPrice() : 20 * std::sqrt(CurrentPlayer().GetLevel() + 1.0);
    const auto costOf = [](ItemType type) { return static_cast<double>(ItemManager::GetItemCost(type)); };

    std::vector<ItemType> goods = EnumValues<ItemType>();
    // The type is picked by index, so the list needs a fixed order for a seed to find the same
    // type again.
    std::ranges::sort(goods);
    // Dropping goods without a price keeps the division below from dividing by zero. Dropping
    // those of which the budget cannot buy MinCargoCount pieces keeps the range of the count from
    // being empty.
    std::erase_if(goods, [&](ItemType type) {
        const Ref<IItem> item = ItemManager::TryGetItem(type);
        return type == ItemType::Garbage || !item || item->Capacity() == 0 || costOf(type) == 0 ||
               MinCargoCount * costOf(type) > maxPrice;
    });
    if (goods.empty())
        return {};

    const ItemType type = goods[static_cast<size_t>(SharedRandom().Next(static_cast<int>(goods.size())))];
    // The count runs from half of what the budget buys up to all of it, within the two limits. A
    // budget of 40 and a price of 5 buy 8 pieces, so the draw is from 4 to 8 if the limits allow.
    const int most = std::min(ToInt(maxPrice / costOf(type)), MaxCargoCount);
    const int count = SharedRandom().Next(std::max(MinCargoCount, most / 2), most + 1);
    std::vector<Ref<ItemQuantityWorldObject>> cargo;
    for (int i = 0; i < count; ++i)
        cargo.push_back(MakeRef<ItemQuantityWorldObject>(MakeRef<ItemQuantity>(type, 1)));
    return cargo;
}

void GarbageMissionSlot::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}

Ref<IMission> GarbageMissionSlot::GenerateMission(const Ref<IAward>& suitcaseAward, int missionCompleteCount)
{
    // Slot info, when present, replaces the formula. The count is then stored as a constant, so
    // that the pay and time formulas can depend on it.
    const int64_t requiredCount =
        SlotInfo ? SlotInfo->MinCargoCount() : ExpressionParser::EvaluateLong(RequiredCountExpression, &_parserContext);
    _parserContext.AddConstant(RequiredCountKey, requiredCount);
    SetCommonConstants(missionCompleteCount);
    const Ref<IAward> award = CreateMissionAward(EvaluatePay(), suitcaseAward);
    // An empty list has to be caught before the draw, which would leave no valid index.
    if (StartParkings.empty())
        return nullptr;
    const Ref<ParkingPlace> start =
        StartParkings[static_cast<size_t>(SharedRandom().Next(static_cast<int>(StartParkings.size())))];
    return MakeRef<GarbageMission>(requiredCount, start, Terms(award, GetMissionTimeLimit()));
}

void PizzaMissionSlot::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}

Ref<IMission> PizzaMissionSlot::GenerateMission(const Ref<IAward>& suitcaseAward, int missionCompleteCount)
{
    constexpr int MetresPerExtraStop = 25;
    constexpr float FallbackSecondsPerClient = 80;

    // Shuffles a copy. Shuffling StartParkings itself would make each result depend on the jobs
    // generated before it, and the same seed would no longer pick the same pizzeria.
    std::vector<Ref<ParkingPlace>> pizzerias = StartParkings;
    SharedRandom().Shuffle(pizzerias);
    if (pizzerias.empty())
        return nullptr;
    const Ref<ParkingPlace> pizzeria = pizzerias.front();
    const std::vector<Ref<ParkingPlace>> clients = ChooseClients(*pizzeria);
    if (clients.empty())
        return nullptr;
    const int count = static_cast<int>(clients.size());
    const bool isSequential = SharedRandom().Next() % 2 == 1;

    SetCommonConstants(missionCompleteCount);
    const float route = isSequential ? CalcDistanceForSequential(pizzeria, clients) : CalcDistanceForParallel(pizzeria, clients);
    // Each client after the first adds a flat 25 to the route: four clients add 75, a single one
    // adds nothing.
    _parserContext.AddConstant(DistanceKey, static_cast<float>(MetresPerExtraStop * (count - 1)) + route);
    const Pay pay = EvaluatePay();
    // Only a failing time formula is absorbed here, with 80 for each client, so 240 for three. A
    // failure in EvaluatePay above still leaves the method.
    float timeLimit;
    try
    {
        timeLimit = GetMissionTimeLimit();
    }
    catch (const std::exception&)
    {
        timeLimit = FallbackSecondsPerClient * static_cast<float>(count);
    }

    std::vector<Ref<IMission>> deliveries;
    for (const Ref<ParkingPlace>& client : clients)
        deliveries.push_back(GenerateSinglePizzaDeliveryMission(pizzeria, client, pay));
    // The evaluated pay is for one client: each delivery carries it once, and the tour's award is
    // that pay times the count, so 50 money and three clients make 150. The braces take experience
    // first, then money.
    const MissionTerms terms = Terms(CreateMissionAward({count * pay.Experience, count * pay.Money}, suitcaseAward), timeLimit);
    if (isSequential)
        return MakeRef<SequentialComplexMission>(std::move(deliveries), terms);
    return MakeRef<ParallelComplexMission>(std::move(deliveries), terms);
}

std::vector<Ref<ParkingPlace>> PizzaMissionSlot::ChooseClients(const ParkingPlace& pizzeria) const
{
    std::vector<Ref<ParkingPlace>> clients = DestinationParkings;
    // A client has to pass two distance tests against squared limits. The second, on the straight
    // line, allows a tenth of the squared radius: if that were 1000, a client 10 away would give
    // 100 and be dropped.
    std::erase_if(clients, [&](const Ref<ParkingPlace>& client) {
        return GetDistance(*client, pizzeria, true) <= MinDeliveryRadiusSqr ||
               Vector3g::DistanceSquared(client->Position(), pizzeria.Position()) <= MinDeliveryRadiusSqr / 10;
    });
    SharedRandom().Shuffle(clients);
    // Slot info gives the fixed maximum and makes no draw. Otherwise the size depends on the
    // level: at level 12 the draw is 0 to 2, so the tour has 2 to 4 clients. Cutting the list
    // after the shuffle leaves a random choice, and the max with 0 stops a negative number from
    // turning into a huge size.
    const int largestTour = SlotInfo ? MaxClientCount : SharedRandom().Next(CurrentPlayer().GetLevel() / 4) + 2;
    clients.resize(std::min(clients.size(), static_cast<size_t>(std::max(0, largestTour))));
    return clients;
}

Ref<IMission> PizzaMissionSlot::GenerateSinglePizzaDeliveryMission(const Ref<ParkingPlace>& start,
                                                                   const Ref<ParkingPlace>& client, Pay pay)
{
    const ItemQuantities onePizza = {MakeRef<ItemQuantity>(ItemType::Pizza, 1)};
    // Only the award is set, so a single delivery gets no time limit from here; the limit computed
    // for the job goes to the whole tour.
    return MakeRef<DeliveryMission>(
        start, client, onePizza, MissionTerms{.Award = MakeRef<ComplexAward>(AwardType::InMissionAward, CreatePayAwards(pay))});
}

// Follows the clients in the order given, which is the order in which they are delivered, and does
// not add a way back to the start.
float PizzaMissionSlot::CalcDistanceForSequential(Ref<ParkingPlace> from, const std::vector<Ref<ParkingPlace>>& clients)
{
    float route = 0;
    for (const Ref<ParkingPlace>& client : clients)
    {
        route += GetDistance(*from, *client);
        from = client;
    }
    return route;
}

// Estimates a tour in free order by going to the nearest client left each time, which need not be
// the shortest tour. On a line from 0 with clients at 5 and -2 it goes 2 and then 7, so 9, where
// the given order would make 12. The list is taken by value because it is used up on the way.
float PizzaMissionSlot::CalcDistanceForParallel(Ref<ParkingPlace> from, std::vector<Ref<ParkingPlace>> clients)
{
    float route = 0;
    while (!clients.empty())
    {
        // Each client left is measured once a step, so that a way missing from the table is reported once; the first of
        // equals wins.
        size_t nearest = 0;
        float shortest = 0;
        for (size_t index = 0; index < clients.size(); ++index)
            if (const float distance = GetDistance(*from, *clients[index]); index == 0 || distance < shortest)
            {
                nearest = index;
                shortest = distance;
            }
        route += shortest;
        // Has to precede the erase, which removes the element that nearest points at.
        from = clients[nearest];
        clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(nearest));
    }
    return route;
}
}
