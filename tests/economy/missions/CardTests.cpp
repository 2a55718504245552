/*
 * Checks which cards come out of slot expressions, how suitcases and store lists are filled, and
 * how the solver keeps to its count and its number of distinct cards. The tests write expressions
 * into the shared Store() info, then ask CardFactories, CardGenerator or SuitcaseSolver for cards
 * and compare names, counts and totals. Config rows are changed before Begin(), which sets up the
 * player and the city; a test that changes one later has to pass it to the running city itself.
 */
#include "economy/missions/SmallTown.h"

#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleUpgrade.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/generation/CardFactories.h"
#include "economy/missions/generation/CardGenerator.h"
#include "economy/missions/generation/SuitcaseSolver.h"
#include "economy/player/awards/Suitcase.h"

#include <chrono>

namespace Autoryn::Economy
{
class CardGeneration : public SmallTown
{
protected:
    // Hands out a reference, so what a test writes here is what the next generation reads. A field
    // keeps its value until the test writes it again.
    static SuitcaseInfo& Store() { return CardGenerator::GetSuitcaseInfo(SuitcaseType::Store, 0); }

    // Turns a card into text that sets and counts can compare, by trying the card types in turn.
    // Resource names carry their quantity, as in "Money 1", while vehicle and component names
    // leave the card count out. A card that fits none of the casts counts as "colour", and a null
    // one as "nothing".
    static std::string NameOf(const Ref<ICard>& card)
    {
        if (const auto items = As<ItemsCard>(card))
            return fmt::format("{} {}", items->GetItemQuantity()->GetItemType(), items->GetItemQuantity()->Quantity());
        if (const auto vehicle = As<VehicleCard>(card))
            return vehicle->Vehicle()->Id();
        if (const auto component = As<VehicleUpgradeCard>(card))
            return fmt::format("{} {}", component->UpgradeCategory()->CarId(), component->UpgradeCategory()->ComponentType());
        if (const auto visual = As<VisualUpgradeCard>(card))
            return visual->Upgrade()->UpgradeId();
        return card ? "colour" : "nothing";
    }

    // Draws 200 times from one factory and keeps the distinct names, so the result shows what can
    // come and not how often. With four equally likely names, a given one would be missing with a
    // chance of (3/4)^200, about 10^-25. The kind passed is Pickup, which is what the slots that
    // speak of the current kind refer to.
    static std::set<std::string> Outcomes(std::string_view slot)
    {
        CardFactories factories(Store());
        const CardFactory factory = factories.GetCardGenerator(slot, VehicleKind::Pickup);
        std::set<std::string> names;
        for (int i = 0; i < 200; ++i)
            names.insert(NameOf(factory()));
        return names;
    }
};

TEST_F(CardGeneration, SlotsYieldWhatTheyDescribe)
{
    Begin();
    // Slots with a dot or semicolon name a car, a component or both, and letter case and a space
    // after the separator make no difference: "upgrade;car. brakes" still finds "car Brakes".
    // Where nothing matches, the factory yields a null card, so the expected set holds "nothing"
    // and is not empty.
    const std::pair<const char*, std::set<std::string>> cases[] = {
        {"randomvehicle", {"car", "truck", "limo"}},
        {"vehicle_currentkind", {"truck"}},
        {"upgrade_lightweight", {"car Engine", "car Brakes"}},
        {"visual_pickup", {"nothing"}},
        {"any_upgrade_pickup", {"truck Engine"}},
        {"randomvisualorcolor", {"alloy", "colour"}},
        {"vehicle.LIMO", {"limo"}},
        {"upgrade.engine", {"car Engine", "truck Engine"}},
        {"upgrade;car. brakes", {"car Brakes"}},
        {"upgrade.limo", {"nothing"}},
        {"visual.car.wheels", {"alloy"}},
    };
    for (const auto& [slot, expected] : cases)
        EXPECT_EQ(Outcomes(slot), expected) << slot;
    // An unknown last word does not lead to "nothing" but to a wide choice, wider than that of any
    // row above, the largest of which has three names.
    EXPECT_GT(Outcomes("upgrade.car.nonsense").size(), 6u);

    Store().delta_vehicle_expr = "0";
    EXPECT_EQ(Outcomes("vehicle_lightweight"), std::set<std::string>{"car"});
    // The worth decides both size and number of the kits: 3 gives three small ones, 6 two middle
    // ones and 13 a single large one. A worth of 0 still gives one small kit.
    for (const auto& [worth, kit] :
         {std::pair("0", "RepairSmall 1"), {"3", "RepairSmall 3"}, {"6", "RepairMiddle 2"}, {"13", "RepairLarge 1"}})
    {
        Store().repair_expr = worth;
        // Taking the first name is valid because 200 draws put at least one into the set.
        EXPECT_EQ(*Outcomes("repaircard").begin(), kit);
    }
}

TEST_F(CardGeneration, AComponentIsCardedWithinReachOfTheLevelTakenOrOfTheLevelThatTheCardsReach)
{
    _config->car_levels->at(0).components = "Engine";
    _config->car_levels->push_back({.car_id = "car", .level = "3", .cards = "20", .components = "Brakes"});
    Begin();
    const Ref<VehicleSaleInfo> car = _player->GetGarage()->GetVehicleById("car");
    // Brakes come with level 3 and the car stays at level index 1, so a delta of 1 reaches 2 and
    // falls short, while 2 reaches 3. A potential of 1 helps once 40 cards have been added. Cards
    // add up from row to row, so the last row still has those 40 and shows that they do nothing
    // without a delta or a potential. The order of the rows matters.
    const struct
    {
        const char* Delta;
        const char* Potential;
        int CardsAdded;
        bool IsCarded;
    } cases[] = {{"1", "0", 0, false}, {"2", "0", 0, true}, {"0", "1", 0, false}, {"0", "1", 40, true}, {"0", "0", 0, false}};
    for (const auto& [delta, potential, cardsAdded, isCarded] : cases)
    {
        car->Upgradable().AddCards(cardsAdded);
        Store().delta_upgrade = delta;
        Store().upgrade_potential_level = potential;
        EXPECT_EQ(Outcomes("randomupgrade").contains("car Brakes"), isCarded) << delta << " " << potential;
    }
    EXPECT_EQ(car->Upgradable().CurrentLevelIndex(), 1) << "the cards alone take no level";
}

TEST_F(CardGeneration, AKindWithoutAPurchaseShowsItsCheapestInSuitcasesAndNothingInTheStore)
{
    for (const auto& [id, luxury] : {std::pair("van", "1"), {"bus", "2"}, {"coach", "3"}})
    {
        // A copy, so that the first car keeps its own id, kind and luxury.
        CarInfo car = _config->cars->front();
        car.car_id = id;
        car.vehicle_kind = "Wagon";
        car.luxury = luxury;
        _config->cars->push_back(car);
        _config->car_levels->push_back({.car_id = id, .level = "1", .cards = "10"}); // Not owned from the start
    }
    Begin();
    EXPECT_EQ(Outcomes("randomvehicle"), (std::set<std::string>{"car", "limo", "truck", "van"}));

    Store().slots.clear();
    Store().card_count_expr = "100";
    std::set<std::string> offers;
    for (const Ref<ICard>& card : _player->GetCardGenerator()->GenerateStoreCardList())
        offers.insert(NameOf(card));
    // Finding the limo proves that a list of this size reaches vehicles that are not bought, which
    // gives the missing van below its meaning.
    EXPECT_TRUE(offers.contains("limo"));
    EXPECT_FALSE(offers.contains("van"));
}

TEST_F(CardGeneration, ASuitcaseHoldsTheWantedCardAndTopsUpWithResources)
{
    Begin();
    Store().slots = "vehicle_pickup";
    Store().unique_cards_only = "1";
    // The wanted card stays in the shared info until it is replaced or set to null, so it would
    // also affect later generations. Here the limo and the slot's truck take two of the three
    // places, which leaves one for the top-up.
    Store().SpecificCardToGenerate = MakeRef<VehicleCard>(_player->GetGarage()->GetVehicleById("limo"));
    const auto cards =
        _player->GetCardGenerator()->GenerateSuitcaseByType(AwardType::None, SuitcaseType::Store, VehicleKind::None, 0)->Cards();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(std::ranges::count(cards, "limo", NameOf), 1);
    EXPECT_EQ(std::ranges::count(cards, "truck", NameOf), 1);

    // A wanted component comes by its car and type, whatever the slots ask for.
    Store().slots = "moneycard";
    Store().SpecificCardToGenerate =
        MakeRef<VehicleUpgradeCard>(_player->GetGarage()->GetVehicleById("truck")->Components().front());
    const auto withPart =
        _player->GetCardGenerator()->GenerateSuitcaseByType(AwardType::None, SuitcaseType::Store, VehicleKind::None, 0)->Cards();
    // One component and two money cards make up the three. unique_cards_only is still "1", so that
    // setting does not keep equal resource cards apart.
    EXPECT_EQ(std::ranges::count(withPart, "truck Engine", NameOf), 1);
    EXPECT_EQ(std::ranges::count(withPart, "Money 1", NameOf), 2);
    Store().SpecificCardToGenerate = nullptr;

    // The slot still asks for money, yet the store list has three offers and no resource among
    // them.
    const auto offers = _player->GetCardGenerator()->GenerateStoreCardList();
    EXPECT_EQ(offers.size(), 3u);
    EXPECT_EQ(std::ranges::count_if(offers, [](const Ref<ICard>& card) { return Is<ItemsCard>(card); }), 0);
}

TEST_F(CardGeneration, ASuitcaseWithoutSlotsHoldsResourcesAndOneOfNoCardsIsEmpty)
{
    Begin();
    CardGenerator& generator = *_player->GetCardGenerator();
    Store().slots.clear();
    const auto resources = generator.GenerateSuitcaseByType(AwardType::None, SuitcaseType::Store, VehicleKind::Universal, 0);
    EXPECT_EQ(resources->CardCount(), 3);
    EXPECT_TRUE(std::ranges::all_of(resources->Cards(), [](const Ref<ICard>& card) { return Is<ItemsCard>(card); }));

    Store().card_count_expr = "0";
    EXPECT_EQ(generator.GenerateSuitcaseByType(AwardType::None, SuitcaseType::Store, VehicleKind::Universal, 0)->CardCount(), 0);
    EXPECT_TRUE(generator.GenerateStoreCardList().empty());

    CardFactories factories(Store());
    EXPECT_FALSE(factories.GenerateCard(CardType::Teleport, VehicleKind::Universal));
    // The second pair of parentheses runs the factory. A kind without vehicles shows as a null
    // card from that call, so callers have to test the card.
    EXPECT_FALSE(factories.GetCardGenerator("any_currentkind", VehicleKind::None)()) << "no vehicle is of no kind";
}

TEST_F(CardGeneration, BoughtSuitcasesKeepWithinTheirLimitsAndFillUpWhenTheyCan)
{
    for (const char* visualWeight : {"1", "0"})
    {
        _config->global_variables->front().visual_upgrade_probability_expr = visualWeight;
        // The first pass has no player yet and sets up the town with the new weight. The second
        // keeps the town and passes the changed variables to the city.
        _player ? _city->SetGlobalVariables(_config->GetGlobalVariables()) : Begin();
        for (const int cardCount : {0, 1, 7, 25, 60, 500})
            for (int maxDistinct = 0; maxDistinct <= 7; ++maxDistinct)
            {
                SCOPED_TRACE(fmt::format("{} cards, {} distinct", cardCount, maxDistinct));
                std::vector<Ref<ICard>> seen;
                int total = 0;
                for (const Ref<ICard>& card :
                     _player->GetCardGenerator()->GenerateSuicaseInfoCardList(Store(), cardCount, 0, maxDistinct))
                {
                    EXPECT_GT(card->Count(), 0);
                    // Compared before the card joins the list, as it would otherwise be held
                    // against itself. Two entries that could merge would use up two distinct
                    // places for one card.
                    EXPECT_TRUE(std::ranges::none_of(seen, [&](const Ref<ICard>& other) { return other->CanMerge(card); }));
                    seen.push_back(card);
                    total += card->Count();
                }
                EXPECT_LE(std::ssize(seen), maxDistinct);
                // A lone component card is given only once the alloy wheels and both colours are in.
                const auto isLoneComponent = [](const Ref<ICard>& card) {
                    return Is<VehicleUpgradeCard>(card) && card->Count() == 1;
                };
                const auto isVisual = [](const Ref<ICard>& card) {
                    return Is<VisualUpgradeCard>(card) || Is<SkinColorCard>(card);
                };
                // Passes if there is no lone component, if visuals have no weight, or if three
                // visual cards are in: one alloy and two colours.
                EXPECT_TRUE(std::ranges::none_of(seen, isLoneComponent) || *visualWeight == '0' ||
                            std::ranges::count_if(seen, isVisual) == 3);
                EXPECT_LE(total, cardCount);
                // An exact total is demanded for up to 60 cards, three distinct ones and weighted
                // visuals. Elsewhere the total may fall short, as it must with 0 distinct cards
                // allowed, but it may not exceed the count.
                const bool canFill = cardCount <= 60 && maxDistinct == 3 && *visualWeight == '1';
                EXPECT_TRUE(!canFill || total == cardCount) << total;
            }
    }
}

TEST_F(CardGeneration, ASuitcaseThatNothingFillsExactlyHoldsNoMoreThanItsCount)
{
    // Five vehicles of 10 cards each and no components: no pair fills 25, so the cards are dealt out in turn until 25 are
    // given, and the vehicles that no longer fit stay out.
    _config->global_variables->front().upgrade_category_probability_expr = "0";
    for (UpgradeCategoryLevelInfo& row : *_config->car_upgrade_levels)
        row.cards_expr = "0";
    for (CarLevelInfo& row : *_config->car_levels)
        if (row.cards != "0")
            row.cards = "10";
    for (const char* id : {"van", "bus"})
    {
        CarInfo car = _config->cars->front();
        car.car_id = id;
        _config->cars->push_back(car);
        _config->car_levels->push_back({.car_id = id, .level = "1", .cards = "0"});
        _config->car_levels->push_back({.car_id = id, .level = "2", .cards = "10"});
    }
    Begin();
    Store().delta_vehicle_expr = "5";
    // Repeated because the cards are drawn at random.
    for (int i = 0; i < 20; ++i)
    {
        const auto cards = _player->GetCardGenerator()->GenerateSuicaseInfoCardList(Store(), 25, 0, 4);
        int total = 0;
        for (const Ref<ICard>& card : cards)
            total += card->Count();
        ASSERT_EQ(total, 25);
        // Two vehicles hold at most 20 cards, so a third is needed for 25. A fourth is allowed but
        // must not appear.
        ASSERT_EQ(cards.size(), 3u);
    }
}

TEST_F(CardGeneration, AllowingFarMoreDistinctCardsThanExistCostsNoMoreThanAllowingAll)
{
    Begin();
    // Sources are built before the clock starts, so the time covers the solver alone. The table
    // belongs to the caller and outlives the solver, which lets its size be compared afterwards.
    const auto solve = [](int maxDistinct, std::vector<double>& table) {
        CardSources sources(Store());
        const auto start = std::chrono::steady_clock::now();
        const auto cards = SuitcaseSolver(Store(), sources, 100, maxDistinct, table).GenerateSuicaseCardList();
        EXPECT_FALSE(cards.empty());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> enough, plenty;
    solve(100, enough);
    // The counting table and the scoring once went as deep as the allowance: this took half a minute and 300 MB.
    EXPECT_LT(solve(100'000, plenty), 2.0);
    EXPECT_EQ(plenty.size(), enough.size());
}
}
