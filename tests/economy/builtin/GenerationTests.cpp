#include "economy/builtin/BuiltInGame.h"

#include "economy/core/entities/EntityContainer.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/generation/AbstractMissionSlot.h"
#include "economy/missions/generation/CardGenerator.h"
#include "economy/missions/generation/CardSources.h"
#include "economy/missions/generation/MissionPackGenerator.h"
#include "economy/missions/generation/MissionSlots.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/missions/kinds/GarbageMission.h"
#include "economy/missions/kinds/PickupMission.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "economy/player/awards/AwardUtils.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/player/items/ItemManager.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "platform/base/Global.h"
#include "platform/base/Random.h"
#include "platform/base/Strings.h"

#include <malloc.h>
#include <unistd.h>

namespace Autoryn::Economy
{
namespace
{
class Generation : public BuiltInGame
{
protected:
    /// Suitcases that are earned, suitcases that are bought, and the single cards of the store.
    enum class Source
    {
        Award,
        Bought,
        Offer
    };

    /// Midway through the game, so that there is a choice of cards.
    Generation()
    {
        while (_player->GetLevel() < 10)
            GainLevel();
        for (const char* vehicleId : {"chevy", "ranger"})
            _garage->GetVehicleById(vehicleId)->Upgradable().AddCards(1);
    }

    Ref<AbstractFreerideMission> Job(int number) const
    {
        const SlotInfo& slot = _config->Slots()[static_cast<size_t>(number) % _config->Slots().size()];
        return As<AbstractFreerideMission>(
            MissionPackGenerator::GenerateMission({.mission_id = "job", .procedure_slot_id = slot.SlotId()}, number));
    }

    /// Runs the step 10,000 times, and expects the last nine tenths to leave nothing behind.
    static void Repeat(FunctionRef<void(int)> step)
    {
        constexpr int Count = 10'000;
        constexpr size_t Slack = 32 * 1024; // Bytes; a leak of one small block in each step is several times this
        size_t entities = 0;
        size_t heap = 0;
        for (int number = 0; number < Count; ++number)
        {
            if (number == Count / 10)
            {
                entities = EntityContainer::Instance().Count();
                heap = mallinfo2().uordblks;
            }
            step(number);
            ASSERT_FALSE(HasFailure()) << "in step " << number;
        }
        EXPECT_EQ(EntityContainer::Instance().Count(), entities);
        EXPECT_LE(mallinfo2().uordblks, heap + Slack);
    }

    /// No two cards of a list merge, apart from resources, and each card keeps the promises of its source. The built-in
    /// records have every delta at 0, so cards are only for the player's own vehicles, and for the next to buy in the store.
    static void CheckCards(const std::vector<Ref<ICard>>& cards, const SuitcaseInfo& info, Source source, VehicleKind kind,
                           const Ref<ICard>& wanted = nullptr)
    {
        const bool kindOnly = std::ranges::all_of(info.SlotsSplited(), [](const std::string& slot) {
            return slot.ends_with("_currentkind") || slot == "moneycard" || slot == "gemcard" || slot == "repaircard" ||
                   slot == "randomresource";
        });
        for (const Ref<ICard>& card : cards)
        {
            EXPECT_GT(card->Count(), 0);
            const auto merges = [&](const Ref<ICard>& other) { return other->CanMerge(card); };
            EXPECT_TRUE(Is<ItemsCard>(card) || std::ranges::count_if(cards, merges) == 1);
            if (wanted && card->CanMerge(wanted))
                continue; // The wanted card goes past the sources
            if (const auto items = As<ItemsCard>(card))
            {
                EXPECT_GE(items->GetItemQuantity()->Quantity(), 1);
                continue;
            }
            const Ref<VehicleSaleInfo> vehicle = VehicleOf(card);
            ASSERT_TRUE(vehicle);
            // The store also offers the cards of the next car to buy.
            EXPECT_TRUE(vehicle->IsPurchased() || (source == Source::Offer && Is<VehicleCard>(card))) << vehicle->Id();
            EXPECT_TRUE(!kindOnly || HasAnyFlag(vehicle->GetVehicleKind(), kind)) << vehicle->Id();

            const int level = info.UpgradePotentialLevel() ? vehicle->Upgradable().PotentialLevelIndex()
                                                           : vehicle->Upgradable().CurrentLevelIndex();
            const bool isCapped = source != Source::Bought;
            if (Is<VehicleCard>(card))
            {
                EXPECT_LE(card->Count(), vehicle->Upgradable().CardsRemain());
                EXPECT_TRUE(!isCapped || card->Count() <= info.VehicleCardCount());
            }
            else if (const auto component = As<VehicleUpgradeCard>(card); component && source != Source::Offer)
            {
                EXPECT_LE(card->Count(), component->UpgradeCategory()->Upgradable().CardsRemain());
                EXPECT_LE(component->UpgradeCategory()->UnlockLevel() - level, info.DeltaUpgrade());
                EXPECT_TRUE(!isCapped || card->Count() <= info.UpgradeCardCount());
            }
            else if (const auto visual = As<VisualUpgradeCard>(card))
            {
                EXPECT_TRUE(visual->Upgrade()->IsLocked() && visual->Upgrade()->Level() > 0);
                const int visualLevel = info.VisualUpgradePotentialLevel() ? vehicle->Upgradable().PotentialLevelIndex()
                                                                           : vehicle->Upgradable().CurrentLevelIndex();
                EXPECT_LE(visual->Upgrade()->UpgradeCategory()->UnlockLevel() - visualLevel, info.DeltaVisualUpgrade());
            }
            else if (const auto color = As<SkinColorCard>(card))
            {
                EXPECT_TRUE(color->GetColor()->IsLocked() && color->GetColor()->Index() > 0);
                EXPECT_FALSE(color->GetColor()->GetVehicleSkin()->IsLocked());
            }
        }
    }

    static void Stock(ICardUpgradable& track) { track.AddCards(track.RemainToNextLevel()); }
    /// Gives a closed part the cards of its first step that costs some.
    static void StockToOpen(VehicleComponent& part)
    {
        ICardUpgradable& track = part.Upgradable();
        track.AddCards(std::max(0, track.GetFirstRequiredCardToNextLevelZeroFree() - track.CardsCollected()));
    }
    static void StockAll(VehicleSaleInfo& vehicle)
    {
        Stock(vehicle.Upgradable());
        for (const Ref<VehicleComponent>& part : vehicle.Components())
            part->IsLocked() ? StockToOpen(*part) : Stock(part->Upgradable());
    }

    static bool LacksCards(const Ref<ICard>& card)
    {
        if (const auto part = As<VehicleUpgradeCard>(card))
            return CardSources::Lacks(*part->UpgradeCategory());
        return CardSources::Lacks(As<VehicleCard>(card)->Vehicle()->Upgradable());
    }

    /// After the campaign: the Vento driven, Bruno bought and Strale not yet, and the cars outgrown with their tracks
    /// emptied, so that they lack cards as much as any. The Vento holds the cards of its next level, and the part that this
    /// level opens holds its first cards. Of the Vento's tracks only one open part's lacks cards; it is returned.
    Ref<VehicleComponent> AfterTheCampaign()
    {
        for (const char* vehicleId : {"chevy", "ranger", "vento", "bruno"})
        {
            _player->Inventory()->Add(ItemType::Money, _garage->GetVehicleById(vehicleId)->GetCarInfo()->Cost());
            _garage->GetVehicleById(vehicleId)->GetCardPurchase()->CanPurchase()->Execute(true);
        }
        const Ref<VehicleSaleInfo> vento = _garage->GetVehicleById("vento");
        _garage->SetSelectedVehicleInfo(vento);
        for (const char* vehicleId : {"pico", "chevy", "ranger"})
        {
            const Ref<VehicleSaleInfo> outgrown = _garage->GetVehicleById(vehicleId);
            outgrown->Upgradable().SetCardsCollected(0);
            for (const Ref<VehicleComponent>& part : outgrown->Components())
                part->Upgradable().SetCardsCollected(0);
        }
        Stock(vento->Upgradable());
        Ref<VehicleComponent> lacking;
        for (const Ref<VehicleComponent>& part : vento->Components())
            if (part->IsLocked())
                StockToOpen(*part);
            else if (CardSources::Lacks(part->Upgradable()))
            {
                if (lacking)
                    Stock(part->Upgradable());
                else
                    lacking = part;
            }
        EXPECT_TRUE(lacking);
        return lacking;
    }

    static Ref<VehicleSaleInfo> VehicleOf(const Ref<ICard>& card)
    {
        if (const auto vehicle = As<VehicleCard>(card))
            return vehicle->Vehicle();
        if (const auto component = As<VehicleUpgradeCard>(card))
            return component->UpgradeCategory()->Vehicle();
        if (const auto visual = As<VisualUpgradeCard>(card))
            return visual->Upgrade()->UpgradeCategory()->Vehicle();
        if (const auto color = As<SkinColorCard>(card))
            return color->GetColor()->GetVehicleSkin()->UpgradeCategory()->Vehicle();
        return nullptr;
    }
};

bool Lists(const std::vector<std::string>& ids, const ParkingPlace& place)
{
    return std::ranges::any_of(ids, [&](const std::string& id) { return EqualsIgnoreCase(id, place.Id()); });
}

void CheckCargo(const PickupMission& run, const SlotInfo& slot)
{
    const ItemType goods = run.Items().at(0)->GetItemQuantity()->GetItemType();
    EXPECT_NE(goods, ItemType::Garbage);
    for (const Ref<ItemQuantityWorldObject>& item : run.Items())
        EXPECT_TRUE(item->GetItemQuantity()->GetItemType() == goods && item->GetItemQuantity()->Quantity() == 1);
    EXPECT_GE(run.TotalItemsCount(), slot.MinCargoCount());
    EXPECT_LE(run.TotalItemsCount(), slot.MaxCargoCount());
    EXPECT_LE(static_cast<float>(ItemManager::GetItemCost(goods) * run.Items().size()), slot.MaxPrice());
}

/// Distinct clients out of the radius, each paid its share of the tour's award.
void CheckTour(const ComplexMission& tour, const SlotInfo& slot)
{
    std::set<std::string> clients;
    int64_t money = 0;
    int64_t experience = 0;
    for (const Ref<IMission>& stop : tour.Missions())
    {
        const Ref<ParkingPlace> client = As<IFreerideMission>(stop)->Destination();
        clients.insert(client->Id());
        EXPECT_TRUE(Lists(slot.DestinationParkingsIds(), *client)) << client->Id();
        EXPECT_GT(AbstractMissionSlot::GetDistance(*client, *tour.StartPlace(), true), slot.MinDeliveryRadiusSqr());
        money += AwardExtention::GetBaseMoneyAwardQuantity(stop->MissionAward());
        experience += AwardExtention::GetBaseExperienceAwardQuantity(stop->MissionAward());
    }
    EXPECT_EQ(std::ssize(clients), tour.TotalMissionCount());
    EXPECT_LE(tour.TotalMissionCount(), slot.MaxClientCount());
    EXPECT_EQ(AwardExtention::GetBaseMoneyAwardQuantity(tour.MissionAward()), money);
    EXPECT_EQ(AwardExtention::GetBaseExperienceAwardQuantity(tour.MissionAward()), experience);
}

std::string Describe(const AbstractFreerideMission& job)
{
    return fmt::format("{} {} {:.0f} {};", job.StartPlace()->Id(), job.Destination() ? job.Destination()->Id() : "tour",
                       job.TimeLimit(), AwardExtention::GetBaseMoneyAwardQuantity(job.MissionAward()));
}
}

TEST_F(Generation, TenThousandJobsKeepTheirSlotsPromises)
{
    Repeat([&](int number) {
        const SlotInfo& slot = _config->Slots()[static_cast<size_t>(number) % _config->Slots().size()];
        const Ref<AbstractFreerideMission> job = Job(number);
        ASSERT_TRUE(job && job->StartPlace());
        job->Register(EntityContainer::Instance());
        job->Initialize();

        EXPECT_TRUE(HasAnyFlag(job->GetFreerideMissionType(), slot.MissionType()));
        EXPECT_GT(AwardExtention::GetBaseMoneyAwardQuantity(job->MissionAward()), 0);
        EXPECT_EQ(AwardExtention::GetAwards<SuitcaseAward>(job->MissionAward()).size(), 1u);
        EXPECT_TRUE(job->TimeLimit() >= 60 && job->TimeLimit() < _player->GetCity()->WorldObjectExpireTimeLimit())
            << job->TimeLimit();
        if (const auto tour = As<ComplexMission>(job))
            CheckTour(*tour, slot);
        else if (const auto garbage = As<GarbageMission>(job))
            EXPECT_EQ(garbage->RequiredItemCount(), slot.MinCargoCount());
        else
        {
            EXPECT_TRUE(Lists(slot.DestinationParkingsIds(), *job->Destination())) << job->Destination()->Id();
            EXPECT_GE(AbstractMissionSlot::GetDistance(*job->StartPlace(), *job->Destination()),
                      AbstractMissionSlot::MIN_DISTANCE);
        }
        EXPECT_TRUE(Lists(slot.StartParkingsIds(), *job->StartPlace())) << job->StartPlace()->Id();
        if (const auto run = As<PickupMission>(job))
            CheckCargo(*run, slot);
        if (const auto taxi = As<TaxiMission>(job))
        {
            EXPECT_GE(taxi->Passangers()->Quantity(), 1);
            EXPECT_LE(taxi->Passangers()->Quantity(), TaxiMissionSlot::MaxPassangerCount);
            EXPECT_TRUE(job->CanStart()->IsOk()) << "the passengers must fit into the first car";
        }

        job->Uninitialize();
        job->Unregister(EntityContainer::Instance());
    });
}

TEST_F(Generation, TenThousandSuitcasesAndOffersOfEveryKindKeepTheirPromises)
{
    const std::vector<SuitcaseType> types = EnumValues<SuitcaseType>();
    const std::vector<Ref<SuitcasePurchase>>& offers = _player->GetGameStore()->SuitcasePurchases();
    ASSERT_FALSE(offers.empty());
    std::vector<Ref<VehicleSaleInfo>> wantable = _garage->VehiclesSaleInfos();
    std::erase_if(wantable, [](const Ref<VehicleSaleInfo>& vehicle) { return vehicle->Upgradable().CardsRemain() < 1; });
    ASSERT_FALSE(wantable.empty());

    Repeat([&](int number) {
        const size_t round = static_cast<size_t>(number) / (types.size() + 2);
        const size_t which = static_cast<size_t>(number) % (types.size() + 2);
        const VehicleKind kind = number % 2 == 0 ? VehicleKind::LightWeight : VehicleKind::Pickup;
        SCOPED_TRACE(fmt::format("step {}", number));
        if (which < types.size())
        {
            // Every third suitcase is asked for a wanted vehicle card, as a card offer does.
            const SuitcaseType type = types[which];
            SuitcaseInfo& info = CardGenerator::GetSuitcaseInfo(type, 0);
            const Ref<ICard> wanted = round % 3 == 0 ? MakeRef<VehicleCard>(wantable[round % wantable.size()]) : nullptr;
            info.SpecificCardToGenerate = wanted;
            const ScopeExit forget([&] { info.SpecificCardToGenerate = nullptr; });

            const Ref<Suitcase> suitcase = MakeRef<SuitcaseAward>(type, kind, 0)->CreateSuitcase();
            _player->AddSuitcase(suitcase);
            EXPECT_EQ(suitcase->CardCount(), info.CardCount());
            EXPECT_EQ(suitcase->MaxApplyCardCount(), type == SuitcaseType::WheelOfFortune ? 1 : suitcase->CardCount());
            EXPECT_EQ(suitcase->FreeCardCount(), info.FreeCardCount());
            EXPECT_TRUE(!wanted ||
                        std::ranges::any_of(suitcase->Cards(), [&](const auto& card) { return card->CanMerge(wanted); }));
            CheckCards(suitcase->Cards(), info, Source::Award, kind, wanted);
            _player->RemoveSuitcase(suitcase);
        }
        else if (which == types.size())
        {
            const SuitcasePurchase& offer = *offers[round % offers.size()];
            SuitcaseInfo& info = CardGenerator::GetSuitcaseInfo(SuitcaseType::Store, 0);
            const int paidFor = static_cast<int>(offer.IncomingItemCount()) - offer.RepairCardCount();
            const auto cards = _player->GetCardGenerator()->GenerateSuicaseInfoCardList(info, paidFor, offer.MinDistinctCount(),
                                                                                        offer.MaxDistinctCount());
            CheckCards(cards, info, Source::Bought, VehicleKind::Universal);
            int total = 0;
            for (const Ref<ICard>& card : cards)
                total += card->Count();
            EXPECT_EQ(total, paidFor) << offer.Id();
            EXPECT_LE(std::ssize(cards), offer.MaxDistinctCount()) << offer.Id();
        }
        else
        {
            const auto cards = _player->GetCardGenerator()->GenerateStoreCardList();
            const SuitcaseInfo& info = CardGenerator::GetSuitcaseInfo(SuitcaseType::Store, 0);
            EXPECT_LE(std::ssize(cards), info.CardCount());
            EXPECT_TRUE(std::ranges::none_of(cards, [](const Ref<ICard>& card) { return Is<ItemsCard>(card); }));
            CheckCards(cards, info, Source::Offer, VehicleKind::Universal);
        }
    });
}

TEST_F(Generation, AnotherProcessGivesTheSameJobs)
{
    // This style starts the program anew. The fixture's seed gives it the same player, but its random streams differ.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AbstractMissionSlot::SharedRandom() = ExpressionParser::SharedRandom() = Random::Shared() = Random(getpid());
    std::string jobs;
    for (int number = 0; number < 12; ++number)
        jobs += Describe(*Job(number));
    EXPECT_EXIT((fmt::print(stderr, "{}", jobs), _exit(0)), testing::ExitedWithCode(0), jobs);
}
}

namespace Autoryn::Economy
{
// After the campaign, the cards of the day, the wheel and the suitcases bought are for the car that the player drives, not
// for those outgrown.
TEST_F(Generation, TheStoreTheWheelAndTheSuitcasesOfferCardsForTheCarDriven)
{
    for (const char* vehicleId : {"chevy", "ranger", "vento", "bruno", "strale"})
    {
        _player->Inventory()->Add(ItemType::Money, _garage->GetVehicleById(vehicleId)->GetCarInfo()->Cost());
        _garage->GetVehicleById(vehicleId)->GetCardPurchase()->CanPurchase()->Execute(true);
    }
    for (const char* vehicleId : {"pico", "chevy", "ranger", "vento"})
        for (int level = 0; level < 3; ++level)
            Raise(*_garage->GetVehicleById(vehicleId));

    // One of Bruno's parts already holds the cards for its next level and more: it is dealt no more until it is upgraded.
    const Ref<VehicleComponent> stocked = _garage->GetVehicleById("bruno")->Components().front();
    stocked->Upgradable().AddCards(stocked->Upgradable().RemainToNextLevel() + 4);

    for (const char* driven : {"vento", "bruno", "strale", "ranger"})
    {
        SCOPED_TRACE(driven);
        _garage->SetSelectedVehicleInfo(_garage->GetVehicleById(driven));
        std::map<std::string, int> store;
        std::map<std::string, int> wheel;
        std::map<std::string, int> bought;
        std::map<std::string, int> parts; // Of Bruno's, wherever they are dealt
        int outgrownLooks = 0;
        const auto count = [&](const std::vector<Ref<ICard>>& cards, std::map<std::string, int>& counts) {
            for (const Ref<ICard>& card : cards)
                if (const Ref<VehicleSaleInfo> vehicle = VehicleOf(card))
                {
                    ++counts[vehicle->Id()];
                    const bool isLook = Is<VisualUpgradeCard>(card) || Is<SkinColorCard>(card);
                    outgrownLooks += isLook && (vehicle->Id() == "pico" || vehicle->Id() == "chevy") ? 1 : 0;
                    if (const auto part = As<VehicleUpgradeCard>(card); part && vehicle->Id() == "bruno")
                        ++parts[part->UpgradeCategory() == stocked ? "stocked" : "other"];
                }
        };
        for (int round = 0; round < 200; ++round)
        {
            count(_player->GetCardGenerator()->GenerateStoreCardList(), store);
            const Ref<Suitcase> suitcase =
                MakeRef<SuitcaseAward>(SuitcaseType::WheelOfFortune, VehicleKind::Universal, 0)->CreateSuitcase();
            count(suitcase->Cards(), wheel);
            for (const Ref<SuitcasePurchase>& offer : _player->GetGameStore()->SuitcasePurchases())
                count(offer->GenerateSuitcase(nullptr)->Cards(), bought);
        }
        for (auto* counts : {&store, &wheel, &bought})
        {
            int total = 0;
            std::string shares;
            for (const auto& [id, cards] : *counts)
            {
                total += cards;
                shares += fmt::format("{} {}; ", id, cards);
            }
            fmt::print("{}: {}\n", driven, shares);
            EXPECT_GE((*counts)[driven] * 2, total) << shares;
            EXPECT_LE(((*counts)["pico"] + (*counts)["chevy"]) * 10, total) << shares;
        }
        // Paints and parts of the looks of cars long outgrown are not offered at all, nor anything of theirs in a suitcase.
        EXPECT_EQ(outgrownLooks, 0);
        if (std::string_view(driven) != "ranger")
        {
            EXPECT_EQ(bought["pico"] + bought["chevy"], 0);
        }
        if (std::string_view(driven) == "bruno")
        {
            const auto others = std::ranges::count_if(_garage->GetVehicleById("bruno")->Components(), [&](const auto& part) {
                return part != stocked && !part->IsLocked() && part->Upgradable().CardsRemain() > 0;
            });
            fmt::print("bruno's parts: stocked {}, {} others {}\n", parts["stocked"], others, parts["other"]);
            EXPECT_EQ(parts["stocked"], 0);
            EXPECT_GT(parts["other"], 0);
        }
    }
}

// After the campaign the Vento is driven, with Bruno bought and Strale not yet: the cards of the day are what the Vento lacks,
// and then what Bruno lacks; once the Vento lacks nothing, what Bruno lacks and Strale's own cards; and once Bruno lacks
// nothing too, Strale's own alone. Never a card for a track that already holds its next level, nor one for the cars
// outgrown: the day once offered the Mulo's own card over the three it needed, and the Corso's parts.
TEST_F(Generation, TheCardsOfTheDayAreWhatTheCarDrivenLacksAndThenWhatTheNextCarsLack)
{
    const Ref<VehicleComponent> lacking = AfterTheCampaign();
    const int dayLength = CardGenerator::GetSuitcaseInfo(SuitcaseType::Store, 0).CardCount();
    struct Stage
    {
        const char* Name;
        std::function<void()> Before;
        std::map<std::string, int> Cards; // The cars that a day may offer cards of, and how many; -1 for any number
        bool IsShort;
    };
    for (const Stage& stage :
         {Stage{"the Vento lacks one part's cards", [] {}, {{"vento", 1}, {"bruno", -1}}, false},
          Stage{"the Vento lacks nothing", [&] { Stock(lacking->Upgradable()); }, {{"bruno", -1}, {"strale", -1}}, false},
          Stage{"only Strale lacks cards", [&] { StockAll(*_garage->GetVehicleById("bruno")); }, {{"strale", 1}}, true}})
    {
        SCOPED_TRACE(stage.Name);
        stage.Before();
        for (int round = 0; round < 20; ++round)
        {
            const std::vector<Ref<ICard>> cards = _player->GetCardGenerator()->GenerateStoreCardList();
            std::map<std::string, int> dealt;
            for (const Ref<ICard>& card : cards)
            {
                const Ref<VehicleSaleInfo> vehicle = VehicleOf(card);
                ASSERT_TRUE(vehicle && (Is<VehicleCard>(card) || Is<VehicleUpgradeCard>(card)));
                EXPECT_TRUE(LacksCards(card)) << vehicle->Id();
                EXPECT_TRUE(vehicle->IsPurchased() || Is<VehicleCard>(card)) << vehicle->Id();
                ++dealt[vehicle->Id()];
            }
            for (const auto& [id, count] : dealt)
                EXPECT_TRUE(stage.Cards.contains(id)) << id;
            for (const auto& [id, count] : stage.Cards)
                EXPECT_TRUE(count < 0 || dealt[id] == count) << id << " " << dealt[id];
            EXPECT_EQ(std::ssize(cards), stage.IsShort ? 1 : dayLength) << "a day of what the player can use may be short";
        }
    }
}

// The wheel, from the same save, gives cards and looks for the Vento while it lacks any card, and only parts that lack
// cards; once it lacks none, for Bruno, the next car owned that does; once no car owned lacks any, only the Vento's looks
// and coins, crystals and repair kits. It once gave cards and paints of the Pico and the Corso after the campaign.
TEST_F(Generation, TheWheelGivesWhatTheCarDrivenLacksAndThenWhatTheNextCarOwnedLacks)
{
    const Ref<VehicleComponent> lacking = AfterTheCampaign();
    const Ref<VehicleSaleInfo> vento = _garage->GetVehicleById("vento");
    const Ref<VehicleSaleInfo> bruno = _garage->GetVehicleById("bruno");
    struct Stage
    {
        const char* Name;
        std::function<void()> Before;
        Ref<VehicleSaleInfo> Aimed; // Whose cards the wheel gives
        bool HasCards;              // Whether among them are cards of tracks, or only looks
    };
    for (const Stage& stage : {Stage{"the Vento lacks one part's cards", [] {}, vento, true},
                               Stage{"the Vento lacks nothing", [&] { Stock(lacking->Upgradable()); }, bruno, true},
                               Stage{"no car owned lacks cards", [&] { StockAll(*bruno); }, vento, false}})
    {
        SCOPED_TRACE(stage.Name);
        stage.Before();
        int tracks = 0;
        int looks = 0;
        for (int round = 0; round < 100; ++round)
        {
            const Ref<Suitcase> wheel =
                MakeRef<SuitcaseAward>(SuitcaseType::WheelOfFortune, VehicleKind::Universal, 0)->CreateSuitcase();
            for (const Ref<ICard>& card : wheel->Cards())
                if (const Ref<VehicleSaleInfo> vehicle = VehicleOf(card))
                {
                    EXPECT_EQ(vehicle->Id(), stage.Aimed->Id());
                    const bool isLook = Is<VisualUpgradeCard>(card) || Is<SkinColorCard>(card);
                    EXPECT_TRUE(isLook || LacksCards(card)) << vehicle->Id();
                    ++(isLook ? looks : tracks);
                }
        }
        EXPECT_EQ(tracks > 0, stage.HasCards) << tracks;
        EXPECT_GT(looks, 0);
    }
}

// As in a save after the campaign: the Vento holds the cards of its next level, which opens the Suspension, and every open
// part holds its own. The Suspension's first cards are the Vento's need, and the day and the wheel deal them before Bruno's;
// a part that a level not yet carded would open is not dealt. Both once dealt only Bruno's cards, and the Suspension stood
// at 0/2 the moment the Vento went up.
TEST_F(Generation, APartThatTheCarsCardedLevelOpensIsDealtBeforeTheNextCarsCards)
{
    Stock(AfterTheCampaign()->Upgradable());
    const Ref<VehicleSaleInfo> vento = _garage->GetVehicleById("vento");
    const int opened = vento->Upgradable().PotentialLevelIndex();
    Ref<VehicleComponent> opening;
    for (const Ref<VehicleComponent>& part : vento->Components())
        if (part->IsLocked())
        {
            part->Upgradable().SetCardsCollected(0);
            if (part->UnlockLevel() <= opened)
                opening = part;
        }
    ASSERT_TRUE(opening);
    ASSERT_TRUE(std::ranges::any_of(vento->Components(), [&](const auto& part) { return part->UnlockLevel() > opened; }));
    const auto isOpening = [&](const Ref<ICard>& card) {
        const auto part = As<VehicleUpgradeCard>(card);
        return part && part->UpgradeCategory() == opening;
    };

    int wheelCards = 0;
    for (int round = 0; round < 20; ++round)
    {
        int dayCards = 0;
        for (const Ref<ICard>& card : _player->GetCardGenerator()->GenerateStoreCardList())
        {
            const Ref<VehicleSaleInfo> vehicle = VehicleOf(card);
            ASSERT_TRUE(vehicle);
            EXPECT_TRUE(vehicle != vento || isOpening(card)) << "a card the Vento has no use for yet";
            dayCards += isOpening(card) ? 1 : 0;
        }
        EXPECT_EQ(dayCards, 1);
        const Ref<Suitcase> wheel =
            MakeRef<SuitcaseAward>(SuitcaseType::WheelOfFortune, VehicleKind::Universal, 0)->CreateSuitcase();
        for (const Ref<ICard>& card : wheel->Cards())
            if (const Ref<VehicleSaleInfo> vehicle = VehicleOf(card))
            {
                EXPECT_EQ(vehicle, vento) << vehicle->Id();
                const bool isLook = Is<VisualUpgradeCard>(card) || Is<SkinColorCard>(card);
                EXPECT_TRUE(isLook || isOpening(card)) << "a card of a track that holds its next level";
                wheelCards += isOpening(card) ? 1 : 0;
            }
    }
    EXPECT_GT(wheelCards, 0);
}

// A suitcase bought, or a series' reward, from a save after the campaign: the Vento chosen holds its next level, which opens
// the Suspension, still at 0 cards, and Bruno lacks its Brakes' cards alone. A suitcase that the Suspension can take is all
// Suspension cards; a larger one takes Bruno's Brakes as well; one that they cannot fill together is dealt by the weights, as
// before. Such a suitcase once gave Bruno's Brakes four times what they lacked and a card of the Vento's own track, which
// held its next level, and nothing for the Suspension.
TEST_F(Generation, ASuitcaseHoldsWhatTheCarChosenLacksAndThenWhatTheNextCarsLack)
{
    Stock(AfterTheCampaign()->Upgradable());
    const Ref<VehicleSaleInfo> vento = _garage->GetVehicleById("vento");
    const Ref<VehicleSaleInfo> bruno = _garage->GetVehicleById("bruno");
    for (const Ref<VehicleComponent>& part : vento->Components())
        if (part->IsLocked())
            part->Upgradable().SetCardsCollected(0);
    StockAll(*bruno);
    const Ref<VehicleComponent> brakes = bruno->Components().at(1);
    brakes->Upgradable().SetCardsCollected(0);
    ASSERT_TRUE(CardSources::Lacks(*brakes));

    std::map<std::string, int> room; // What the tracks that lack cards can take, by car; the cars outgrown lack all theirs
    std::vector<Ref<VehicleComponent>> lacking;
    for (const Ref<VehicleSaleInfo>& vehicle : {vento, bruno})
        for (const Ref<VehicleComponent>& part : vehicle->Components())
            if (CardSources::Lacks(*part))
            {
                lacking.push_back(part);
                room[vehicle->Id()] += part->Upgradable().CardsRemain();
            }
    ASSERT_EQ(lacking.size(), 2u) << "the Vento's Suspension and Bruno's Brakes";
    ASSERT_FALSE(CardSources::Lacks(vento->Upgradable()));

    int aimed = 0;
    for (const Ref<SuitcasePurchase>& offer : _player->GetGameStore()->SuitcasePurchases())
    {
        const int cardCount = static_cast<int>(offer->IncomingItemCount() - offer->RepairCardCount());
        SCOPED_TRACE(fmt::format("{}, {} cards", offer->Id(), cardCount));
        const bool forVento = cardCount <= room["vento"];
        if (!forVento && cardCount > room["vento"] + room["bruno"])
            continue;
        ++aimed;
        for (int round = 0; round < 20; ++round)
        {
            const Ref<Suitcase> suitcase = offer->GenerateSuitcase(nullptr);
            int cards = 0;
            for (const Ref<ICard>& card : suitcase->Cards())
            {
                if (Is<ItemsCard>(card))
                {
                    EXPECT_NE(As<ItemsCard>(card)->GetItemQuantity()->GetItemType(), ItemType::Crystal) << "no refund";
                    continue;
                }
                const Ref<VehicleSaleInfo> vehicle = VehicleOf(card);
                ASSERT_TRUE(vehicle);
                EXPECT_TRUE(vehicle == vento || (!forVento && vehicle == bruno)) << vehicle->Id();
                EXPECT_FALSE(Is<VehicleCard>(card)) << vehicle->Id() << "'s own track holds its next level";
                cards += card->Count();
                if (const auto part = As<VehicleUpgradeCard>(card))
                {
                    EXPECT_NE(std::ranges::find(lacking, part->UpgradeCategory()), lacking.end()) << vehicle->Id();
                }
            }
            EXPECT_EQ(cards, cardCount);
        }
    }
    EXPECT_GE(aimed, 2) << "a suitcase for the Vento alone and one for both";
}

// A card that the player seeks, from an offer of a car other than the one chosen, keeps a suitcase bought for it to that car
// where that car's tracks can take it all: aimed at the Vento chosen, whose Suspension lacks cards, it would hold the Vento's
// cards and leave out the sought Bruno's Brakes.
TEST_F(Generation, ASuitcaseBoughtForASoughtCardIsFilledForThatCardsCar)
{
    AfterTheCampaign();
    const Ref<VehicleSaleInfo> bruno = _garage->GetVehicleById("bruno");
    const Ref<VehicleComponent> brakes = bruno->Components().at(1);
    ASSERT_TRUE(CardSources::Lacks(*brakes));
    int room = 0; // What Bruno's tracks that lack cards can take
    if (CardSources::Lacks(bruno->Upgradable()))
        room += bruno->Upgradable().CardsRemain();
    for (const Ref<VehicleComponent>& part : bruno->Components())
        if (CardSources::Lacks(*part))
            room += part->Upgradable().CardsRemain();

    SuitcaseInfo& info = CardGenerator::GetSuitcaseInfo(SuitcaseType::Store, 0);
    info.SpecificCardToGenerate = MakeRef<VehicleUpgradeCard>(brakes);
    const ScopeExit forget([&] { info.SpecificCardToGenerate = nullptr; });
    int kept = 0;
    for (const Ref<SuitcasePurchase>& offer : _player->GetGameStore()->SuitcasePurchases())
    {
        const int cardCount = static_cast<int>(offer->IncomingItemCount() - offer->RepairCardCount());
        SCOPED_TRACE(fmt::format("{}, {} cards", offer->Id(), cardCount));
        kept += cardCount <= room;
        for (int round = 0; round < 10; ++round)
        {
            const Ref<Suitcase> suitcase = offer->GenerateSuitcase(nullptr);
            for (const Ref<ICard>& card : suitcase->Cards())
            {
                if (const Ref<VehicleSaleInfo> vehicle = VehicleOf(card); vehicle && cardCount <= room)
                {
                    EXPECT_EQ(vehicle, bruno) << vehicle->Id();
                }
            }
        }
    }
    EXPECT_GE(kept, 1) << "a suitcase of Bruno's cards alone";
}

// With every part, open or closed, holding the cards for its next level and only the Pico short of cards of its own, the day's
// slots find one card, and the offers that fill the day up are only those that the weights allow: none for a part that waits for
// its upgrade.
TEST_F(Generation, AShortDayOfOffersIsFilledOnlyWithCardsThatAreDealt)
{
    for (const Ref<VehicleSaleInfo>& vehicle : _garage->VehiclesSaleInfos())
    {
        if (vehicle->Id() != "pico")
            vehicle->Upgradable().AddCards(vehicle->Upgradable().CardsRemain());
        for (const Ref<VehicleComponent>& part : vehicle->Components())
            part->IsLocked() ? StockToOpen(*part) : Stock(part->Upgradable());
    }
    int offers = 0;
    int waiting = 0;
    for (int round = 0; round < 50; ++round)
        for (const Ref<ICard>& card : _player->GetCardGenerator()->GenerateStoreCardList())
        {
            ++offers;
            if (const auto part = As<VehicleUpgradeCard>(card))
                waiting += part->UpgradeCategory()->CardSelectProbability() > 0 ? 0 : 1;
        }
    EXPECT_GT(offers, 0);
    EXPECT_EQ(waiting, 0) << "of " << offers << " offers";
}

// A day whose slots deal nothing is filled with the cards that the weights favour most: the car driven comes before those
// outgrown, which come first by their price, and a part that already holds the cards for its next level is left.
TEST_F(Generation, AShortDayOfOffersPutsTheCarDrivenFirst)
{
    for (const char* vehicleId : {"chevy", "ranger", "vento", "bruno"})
    {
        _player->Inventory()->Add(ItemType::Money, _garage->GetVehicleById(vehicleId)->GetCarInfo()->Cost());
        _garage->GetVehicleById(vehicleId)->GetCardPurchase()->CanPurchase()->Execute(true);
    }
    for (const char* vehicleId : {"pico", "chevy", "ranger", "vento"})
        for (int level = 0; level < 3; ++level)
            Raise(*_garage->GetVehicleById(vehicleId));
    const Ref<VehicleSaleInfo> bruno = _garage->GetVehicleById("bruno");
    const Ref<VehicleComponent> stocked = bruno->Components().front();
    stocked->Upgradable().AddCards(stocked->Upgradable().RemainToNextLevel());
    _garage->SetSelectedVehicleInfo(bruno);

    // Slots that deal nothing leave the whole day to the filling.
    SuitcaseInfo& info = CardGenerator::GetSuitcaseInfo(SuitcaseType::Store, 0);
    const ScopeExit restore([&, slots = info.slots] { info.slots = slots; });
    info.slots.clear();
    const std::vector<Ref<ICard>> cards = _player->GetCardGenerator()->GenerateStoreCardList();
    ASSERT_EQ(std::ssize(cards), info.CardCount());
    std::string dealt;
    int forBruno = 0;
    for (const Ref<ICard>& card : cards)
    {
        const Ref<VehicleSaleInfo> vehicle = VehicleOf(card);
        ASSERT_TRUE(vehicle);
        dealt += vehicle->Id() + (Is<VehicleCard>(card) ? " " : " part; ");
        forBruno += vehicle == bruno ? 1 : 0;
        if (const auto part = As<VehicleUpgradeCard>(card))
        {
            EXPECT_NE(part->UpgradeCategory(), stocked);
            EXPECT_GT(part->UpgradeCategory()->CardSelectProbability(), 0.0f);
        }
    }
    EXPECT_GE(forBruno, 2) << dealt;
}

// The cards of the day are dealt for the car driven then and stay, whichever car is chosen, until their period ends: they were
// dealt again each time the player chose another car in the garage and went back to the store.
TEST_F(Generation, TheCardsOfTheDayStayWhicheverCarIsChosenUntilTheirPeriodEnds)
{
    GameStore& store = *_player->GetGameStore();
    const auto buy = [&](const char* vehicleId) {
        _player->Inventory()->Add(ItemType::Money, _garage->GetVehicleById(vehicleId)->GetCarInfo()->Cost());
        _garage->GetVehicleById(vehicleId)->GetCardPurchase()->CanPurchase()->Execute(true);
    };
    const auto choose = [&](const char* vehicleId) {
        _garage->SetSelectedVehicleInfo(_garage->GetVehicleById(vehicleId));
        _clock->AdvanceSeconds(1);
        _player->UpdateTime(false, 1);
    };
    const auto dealtFor = [&](const char* vehicleId) {
        return std::ranges::any_of(store.CardPurchases(), [&](const Ref<CardPurchase>& offer) {
            return VehicleOf(offer->Card()) == _garage->GetVehicleById(vehicleId);
        });
    };
    for (const char* vehicleId : {"chevy", "ranger", "vento", "bruno"})
        buy(vehicleId);
    choose("vento");
    // The day was dealt for the first car; a new period deals it for the Vento.
    _clock->AdvanceSeconds(store.GenerationCardPurchasesTimeRemain());
    _player->UpdateTime(false, store.GenerationCardPurchasesTimeRemain());
    const std::vector<Ref<CardPurchase>> dealt = store.CardPurchases();
    ASSERT_FALSE(dealt.empty());
    EXPECT_TRUE(dealtFor("vento"));
    const float remain = store.GenerationCardPurchasesTimeRemain();
    store.SetIsShowed(true);

    int changes = 0;
    const Connection counting = store.CardPurchasesChanged.Connect([&](const auto&) { ++changes; });
    const std::vector<const char*> chosen{"bruno", "ranger", "vento", "chevy", "bruno"};
    for (const char* vehicleId : chosen)
    {
        choose(vehicleId);
        EXPECT_EQ(store.CardPurchases(), dealt) << vehicleId;
    }
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(store.IsShowed()) << "offers seen stay seen";
    EXPECT_NEAR(store.GenerationCardPurchasesTimeRemain(), remain - std::ssize(chosen), 0.01f);

    // A new period deals afresh, for the car chosen then.
    _clock->AdvanceSeconds(store.GenerationCardPurchasesTimeRemain());
    _player->UpdateTime(false, store.GenerationCardPurchasesTimeRemain());
    EXPECT_NE(store.CardPurchases(), dealt);
    EXPECT_TRUE(dealtFor("bruno"));
    EXPECT_FALSE(store.IsShowed());
}

// With the car driven wanting nothing, the day offers the next car's purchase at the car's price. Once the car is bought, here
// or on the cars screen, that offer is spent: the day is dealt again for the car driven, and offers the new car's own cards
// at a card's price. It went on offering "Bruno Vehicle 0/3" for 12000 coins.
TEST_F(Generation, TheOfferOfTheNextCarIsSpentWithItsPurchase)
{
    GameStore& store = *_player->GetGameStore();
    const Ref<VehicleSaleInfo> vento = _garage->GetVehicleById("vento");
    const Ref<VehicleSaleInfo> bruno = _garage->GetVehicleById("bruno");
    const auto buy = [&](const Ref<VehicleSaleInfo>& vehicle) {
        _player->Inventory()->Add(ItemType::Money, vehicle->GetCarInfo()->Cost());
        vehicle->GetCardPurchase()->CanPurchase()->Execute(true);
    };
    const auto step = [&] {
        _clock->AdvanceSeconds(1);
        _player->UpdateTime(false, 1);
    };
    buy(vento);
    _garage->SetSelectedVehicleInfo(vento);
    StockAll(*vento);
    _clock->AdvanceSeconds(store.GenerationCardPurchasesTimeRemain());
    _player->UpdateTime(false, store.GenerationCardPurchasesTimeRemain());
    ASSERT_EQ(store.CardPurchases().size(), 1u);
    ASSERT_EQ(VehicleOf(store.CardPurchases().front()->Card()), bruno);
    EXPECT_EQ(store.CardPurchases().front()->SpeindingItemCount(), bruno->GetCarInfo()->Cost());

    buy(bruno);
    step();
    EXPECT_EQ(_garage->SelectedVehicleInfo(), vento);
    ASSERT_FALSE(store.CardPurchases().empty());
    for (const Ref<CardPurchase>& offer : store.CardPurchases())
    {
        EXPECT_EQ(VehicleOf(offer->Card()), bruno);
        EXPECT_LT(offer->SpeindingItemCount(), bruno->GetCarInfo()->Cost() / 10) << "a card's price, not the car's";
    }
}
}

namespace Autoryn::Economy
{
namespace
{
/// The garage of a save that has passed the whole campaign, as it was played: every car but Strale bought (Bruno only in
/// `withBruno`), and each car's tracks as the campaign left them. The Mulo is chosen. Its own track and its open parts
/// hold the cards of their next levels, and so does the Suspension that its next level opens: all it waits for is coins.
/// The Vento is left the same; Bruno has no card.
class FinishedCampaign : public Generation
{
protected:
    void SetUpGarage(bool withBruno)
    {
        for (const char* vehicleId : {"chevy", "ranger", "vento", "bruno"})
        {
            if (!withBruno && std::string_view(vehicleId) == "bruno")
                continue;
            _player->Inventory()->Add(ItemType::Money, _garage->GetVehicleById(vehicleId)->GetCarInfo()->Cost());
            _garage->GetVehicleById(vehicleId)->GetCardPurchase()->CanPurchase()->Execute(true);
        }
        // Cards of the car's own track, then of its parts in order, as the campaign's save holds them.
        const std::map<std::string, std::vector<int>> cards{{"pico", {18, 9, 2, 0}},
                                                            {"chevy", {10, 2, 2, 12}},
                                                            {"ranger", {4, 2, 2, 12}},
                                                            {"vento", {6, 2, 8, 4}},
                                                            {"bruno", {0, 0, 0, 0}}};
        for (const auto& [vehicleId, counts] : cards)
        {
            const Ref<VehicleSaleInfo> vehicle = _garage->GetVehicleById(vehicleId);
            vehicle->Upgradable().SetCardsCollected(counts[0]);
            for (size_t part = 0; part < vehicle->Components().size(); ++part)
                vehicle->Components()[part]->Upgradable().SetCardsCollected(part + 1 < counts.size() ? counts[part + 1] : 0);
        }
        _garage->SetSelectedVehicleInfo(Mulo());
    }

    Ref<VehicleSaleInfo> Mulo() const { return _garage->GetVehicleById("ranger"); }

    /// The player pays for the Mulo's next level and its engine's: now the engine lacks cards for its next level.
    void UpgradeTheMulo()
    {
        _player->Inventory()->Add(ItemType::Money, _player->MoneyLimit());
        Mulo()->CanUpgrade()->Execute(true);
        _player->Inventory()->Add(ItemType::Money, _player->MoneyLimit());
        Mulo()->Components().front()->CanUpgrade()->Execute(true);
        ASSERT_TRUE(CardSources::Lacks(*Mulo()->Components().front()));
    }

    /// The cars whose cards or looks each source deals, over many deals.
    std::map<std::string, std::set<std::string>> Deal()
    {
        std::map<std::string, std::set<std::string>> cars;
        const auto note = [&](const char* source, const std::vector<Ref<ICard>>& cards) {
            for (const Ref<ICard>& card : cards)
                if (const Ref<VehicleSaleInfo> vehicle = VehicleOf(card))
                    cars[source].insert(vehicle->Id() + (Is<VehicleCard>(card) || Is<VehicleUpgradeCard>(card) ? "" : " looks"));
        };
        const auto earned = [&](SuitcaseType type, VehicleKind kind) {
            return MakeRef<SuitcaseAward>(AwardType::MissionAward, type, kind, 0)->CreateSuitcase()->Cards();
        };
        for (int round = 0; round < 40; ++round)
        {
            note("day", _player->GetCardGenerator()->GenerateStoreCardList());
            note("wheel", earned(SuitcaseType::WheelOfFortune, VehicleKind::Universal));
            note("job tip", earned(SuitcaseType::FreerideMission, Mulo()->GetVehicleKind()));
            note("level-up", earned(SuitcaseType::PlayerLevelUp, VehicleKind::Universal));
            for (const Ref<SuitcasePurchase>& offer : _player->GetGameStore()->SuitcasePurchases())
                note("bought", offer->GenerateSuitcase(nullptr)->Cards());
        }
        return cars;
    }

    /// Deals from every source in both states of the Mulo, and checks whose cards each gave.
    void CheckEveryDeal(bool withBruno)
    {
        SCOPED_TRACE(withBruno ? "Bruno owned" : "Bruno not bought");
        SetUpGarage(withBruno);
        const auto isEarned = [](std::string_view source) { return source != "day" && source != "bought"; };
        // The Mulo's luxury leaves the Pico and the Corso behind: no deal is for them, even when nothing else fills it.
        const auto isOutgrown = [](const std::string& car) { return car.starts_with("pico") || car.starts_with("chevy"); };
        {
            SCOPED_TRACE("the Mulo waits for coins");
            ASSERT_FALSE(CardSources::LacksAny(*Mulo()));
            for (const auto& [source, cars] : Deal())
                for (const std::string& car : cars)
                {
                    const bool isRight = withBruno            ? car.starts_with("bruno")
                                         : isEarned(source)   ? car == "ranger looks"
                                         : source == "bought" ? !isOutgrown(car)
                                                              : car == "bruno";
                    EXPECT_TRUE(isRight) << source << ": " << car;
                }
        }
        SCOPED_TRACE("the Mulo lacks cards");
        UpgradeTheMulo();
        const std::map<std::string, std::set<std::string>> cars = Deal();
        for (const char* source : {"day", "wheel", "job tip", "level-up", "bought"})
        {
            ASSERT_TRUE(cars.contains(source)) << source;
            EXPECT_TRUE(cars.at(source).contains("ranger")) << source;
            for (const std::string& car : cars.at(source))
            {
                const bool isNext =
                    car.starts_with("bruno") || (!withBruno && std::string_view(source) == "bought" && !isOutgrown(car));
                EXPECT_TRUE(car.starts_with("ranger") || (!isEarned(source) && isNext)) << source << ": " << car;
            }
        }
    }
};

// After the campaign, with the Mulo chosen: while it lacks cards, the wheel and every suitcase earned, a job's tip among them,
// deal the Mulo's cards and looks alone, and the cards of the day and a suitcase bought deal the Mulo's first, leaving only
// what its tracks cannot take to the next car. While it lacks none, waiting only for coins, they deal for the next car that
// does: Bruno, owned and with no card; not yet bought, the day offers Bruno itself and the rest give the Mulo's looks. A job's
// tip and a level's suitcase were dealt by the weights alone: they gave Bruno's and the Vento's parts beside the Mulo's, the
// Corso's at the Mulo's own weight, and the Mulo's own card while its track held its next level. A suitcase bought that the
// cars lacking cards could not fill was filled by the weights over every car, the Corso's cards among them.
TEST_F(FinishedCampaign, EveryDealIsForTheMuloWhileItLacksCardsAndThenForTheNextCar)
{
    CheckEveryDeal(true);
}

TEST_F(FinishedCampaign, EveryDealIsForTheMuloWhileItLacksCardsAndThenForTheNextCarWithBrunoNotBought)
{
    CheckEveryDeal(false);
}
}
}
