/*
 * Takes the store window, the card buttons and the repair dialogs through what a player does with
 * them, and checks the requests and warnings they post. The store tests press offers or execute
 * purchases directly; offers made by hand are registered and initialized before they are shown. A
 * plain test without a screen fixes the numbers of the card progress. RepairScreen adds a damaged
 * vehicle and an empty stock of repair kits, and its tests run the dialog callbacks themselves.
 * Much of the checking compares counts before and after a step, as Posted returns everything since
 * the start.
 */
#include "ShopScreen.h"
#include "control/events/MenuEvents.h"
#include "economy/config/VehicleRecords.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/player/store/MoneyPurchase.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "platform/animation/Animator.h"
#include "platform/base/Strings.h"
#include "presentation/awards/AwardVisualizerViews.h"
#include "presentation/cards/ItemsCardButtonViews.h"
#include "presentation/cards/UpgradableCardButtonViews.h"
#include "presentation/cards/VisualCardsDebugWindowView.h"
#include "presentation/repair/RepairCardViews.h"
#include "presentation/repair/RepairDialogViews.h"
#include "presentation/repair/VehicleSaleInfoRepairView.h"
#include "presentation/store/StoreOfferViews.h"
#include "presentation/store/StoreWindowView.h"
#include "world/engine/services/AdvertisementsManager.h"

namespace Autoryn::Presentation
{
namespace
{
using StoreScreen = ShopScreen;

TEST_F(StoreScreen, OffersAskForTheirConfirmationEvenWhenTooDear)
{
    GameStore& store = *CurrentPlayer().GetGameStore();
    store.UpdateTime(1.0f);
    const auto window = Show<StoreWindowView>(&CurrentPlayer());
    window->SetViewState(StoreViewState::Cards, true);
    Run(1.5f);
    EXPECT_TRUE(store.IsShowed());
    // Each group is opened in turn, since the clicks below need its offers to have views.
    window->SetViewState(StoreViewState::Money, false);
    Run(1.5f);
    window->SetViewState(StoreViewState::IAP, false);
    Run(1.5f);

    Click(ViewFactory::GetView<MoneyPurchaseStoreView>(store.MoneyPurchases().back()), "PurchaseButton");
    Click(ViewFactory::GetView<ItemsIAPPurchaseStoreView>(store.IAPPurchases().front()), "PurchaseButton");
    const auto requests = Posted<ShowConfirmPurchaseDialogControlEvent>();
    // Both clicks must ask, in this order. The request for the second is of a derived type, so
    // Posted finds it here as well.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]->Model, store.MoneyPurchases().back());
    EXPECT_TRUE(Is<ShowConfirmIAPPurchaseDialogControlEvent>(requests[1]));

    // What is bought arrives through the store's own award list.
    const std::int64_t before = Owned(ItemType::Money);
    // These pay for the offer, and the gain is measured in money.
    CurrentPlayer().Inventory()->Add(ItemType::Crystal, 1000);
    // Executed directly, past the confirmation, which only posts a request here.
    store.MoneyPurchases().front()->CanPurchase()->Execute(true);
    Run(3.0f);
    EXPECT_EQ(Owned(ItemType::Money) - before, store.MoneyPurchases().front()->IncomingItemCount());

    store.UpdatePurchases();
    Run(0.1f);
    // One view for each current offer: views of the offers that were replaced must be gone.
    EXPECT_EQ(window->GetComponentsInChildren<CardPurchaseStoreView>().size(), store.CardPurchases().size());
}

TEST_F(StoreScreen, NewCardOffersCountAsSeenOnlyWhileTheCardGroupIsOnScreen)
{
    GameStore& store = *CurrentPlayer().GetGameStore();
    const auto window = Show<StoreWindowView>(&CurrentPlayer());
    window->SetViewState(StoreViewState::Cards, true);
    Run(1.5f);
    ASSERT_TRUE(store.IsShowed());

    // Offers that arrive under the player's eyes are seen, twice over.
    for (int round = 0; round < 2; ++round)
    {
        // New offers would be unseen again, so IsShowed must turn true within this half second.
        // The second round shows that it was not a matter of the first opening.
        store.UpdatePurchases();
        Run(0.5f);
        EXPECT_TRUE(store.IsShowed()) << "round " << round;
    }

    // Offers that arrive while the store is away stay new until it is back.
    window->GetObject().SetActive(false);
    store.UpdatePurchases();
    Run(0.5f);
    EXPECT_FALSE(store.IsShowed());
    window->GetObject().SetActive(true);
    // The card group is asked for again after the window is back, and only then are the offers
    // expected to count as seen.
    window->SetViewState(StoreViewState::Cards, true);
    Run(1.5f);
    EXPECT_TRUE(store.IsShowed());
}

TEST_F(StoreScreen, PlaysOnlyWhatWasBoughtAndTellsOfAnyRefund)
{
    Show<StoreWindowView>(&CurrentPlayer());
    const auto levelUp = MakeRef<ItemsAward>(AwardType::PlayerLevelUp, ItemType::Money, 10);
    const auto refund = MakeRef<ItemsAward>(AwardType::PurchaseOdd, ItemType::Crystal, 5);
    const std::int64_t crystals = Owned(ItemType::Crystal);
    CurrentPlayer().AddAward(levelUp);
    CurrentPlayer().AddAward(refund);
    // Nothing to show: it is sent back to idle as it shows, which ends its visualizer inside the announcement.
    CurrentPlayer().AddAward(MakeRef<ItemsAward>(AwardType::Purchase, ItemType::Money, 0));
    // A level-up was not bought, so it gets no visualizer here and is the one award left at the
    // end.
    EXPECT_FALSE(ViewFactory::GetView<AbstractAwardVisualizerView>(levelUp));
    ASSERT_TRUE(ViewFactory::GetView<AbstractAwardVisualizerView>(refund));

    Run(0.1f);
    const auto warnings = Posted<WarningMessageEvent>();
    // The refund alone is announced, with its amount; neither the level-up nor the empty purchase
    // posts a warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0]->Message.find("You get 5"), std::string::npos) << warnings[0]->Message;
    Run(3.0f);
    EXPECT_EQ(Owned(ItemType::Crystal) - crystals, 5);
    EXPECT_EQ(CurrentPlayer().Awards(), std::vector<Ref<IAward>>{levelUp});
}

TEST_F(StoreScreen, AMoneyCardOnOfferShowsItsAmount)
{
    const auto offer = MakeRef<CardPurchase>(MakeRef<ItemsCard>(MakeRef<ItemQuantity>(ItemType::Money, 250)));
    offer->Register(EntityContainer::Instance());
    offer->Initialize();
    EXPECT_NE(Texts(Show<CardPurchaseStoreView>(offer)).find("+250"), std::string::npos);
}

TEST_F(StoreScreen, ARepairKitOnOfferShowsTheKitsOfItsCard)
{
    const auto card = MakeRef<ItemsCard>(MakeRef<ItemQuantity>(ItemType::RepairMiddle, 2));
    const auto offer = MakeRef<CardPurchase>(card);
    offer->Register(EntityContainer::Instance());
    offer->Initialize();
    const auto shown = Show<CardPurchaseStoreView>(offer)->GetComponentsInChildren<AbstractCardButtonView>();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(Is<RepairItemsCardButtonView>(shown[0]));
    // The button is bound to the item quantity inside the card, not to the card, so that
    // quantity's id is the one to compare.
    EXPECT_EQ(shown[0]->Id(), card->GetItemQuantity()->Id());
}

TEST_F(StoreScreen, ABoughtCardOfferPlaysItsCardsBoughtAnimation)
{
    GameStore& store = *CurrentPlayer().GetGameStore();
    store.UpdateTime(1.0f);
    // Passes over offers whose command reports the card as applied already, as those would not
    // count a purchase below.
    const auto offer = std::ranges::find_if(store.CardPurchases(), [](const Ref<CardPurchase>& purchase) {
        return DataOf(purchase->CanPurchase())->GetCommandStatus() != CommandStatus::CardAlreadyApplied;
    });
    ASSERT_NE(offer, store.CardPurchases().end());
    // Holds the offer itself, so that it no longer depends on the iterator into the store's list.
    const Ref<CardPurchase> bought = *offer;
    const auto view = Show<CardPurchaseStoreView>(bought);
    const auto card = view->GetComponentInChildren<AbstractCardButtonView>();
    ASSERT_TRUE(card);
    Animator& animator = *card->GetComponentInChildren<Animator>();
    EXPECT_FALSE(animator.GetBool("StorePurchased"));

    // Enough of both currencies, whichever the offer asks for.
    CurrentPlayer().Inventory()->Add(ItemType::Money, 1000000);
    CurrentPlayer().Inventory()->Add(ItemType::Crystal, 1000);
    bought->CanPurchase()->Execute(true);
    ASSERT_EQ(bought->PurchasesCount(), 1);
    EXPECT_TRUE(animator.GetBool("StorePurchased"));
}

TEST_F(StoreScreen, AnOffersCountIsWorkedOutAgainAtEachLevelAndEachShowing)
{
    Player& player = CurrentPlayer();
    const Ref<MoneyPurchase> offer = player.GetGameStore()->MoneyPurchases().front();
    // The formula makes the shown number tell the level: level 2, for example, gives 2007. The
    // last digit tells the two formulas apart.
    offer->SetIncomingExpression("level * 1000 + 7");
    const auto view = Show<MoneyPurchaseStoreView>(offer);
    const auto shows = [&](std::int64_t count) { return Texts(view).find(std::to_string(count)) != std::string::npos; };
    EXPECT_TRUE(shows(player.GetLevel() * 1000 + 7));

    // Gives just the experience that is lacking, and UpdateLevel then takes the step.
    player.Inventory()->Add(ItemType::Experience, player.Upgradable().RemainToNextLevel());
    player.UpdateLevel();
    EXPECT_TRUE(shows(player.GetLevel() * 1000 + 7)) << "the new level is shown at once";

    // A formula may read more than the level, and nothing announces those.
    view->SetActive(false);
    // The formula is swapped while the view is hidden, so the new count can come only from showing
    // it again.
    offer->SetIncomingExpression("level * 1000 + 8");
    view->SetActive(true);
    EXPECT_TRUE(shows(player.GetLevel() * 1000 + 8));
}

TEST_F(StoreScreen, ACardOfferThatIsNoLongerNeededWarnsInsteadOfAskingForConfirmation)
{
    const Ref<VehicleSaleInfo> vehicle = CurrentPlayer().GetGarage()->SelectedVehicleInfo();
    // So many collected cards leave the vehicle in need of none.
    vehicle->Upgradable().SetCardsCollected(100000);
    const auto offer = MakeRef<CardPurchase>(MakeRef<VehicleCard>(vehicle));
    offer->Register(EntityContainer::Instance());
    offer->Initialize();

    Click(Show<CardPurchaseStoreView>(offer), "PurchaseButton");
    EXPECT_TRUE(Posted<ShowConfirmPurchaseDialogControlEvent>().empty());
    const auto warnings = Posted<WarningMessageEvent>();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]->Message, "You need no more of these cards.");
}

// The next car to buy may be among the cards of the day; its card is bought as the car, through the cars screen's own dialog,
// as a card bought in the store left out the colours of its paint that come with a purchase.
TEST_F(StoreScreen, TheCardOfACarNotYetBoughtOpensThatCarsPurchase)
{
    // The condition on forSale keeps the first car that is not yet bought.
    Ref<VehicleSaleInfo> forSale;
    for (const Ref<VehicleSaleInfo>& vehicle : CurrentPlayer().GetGarage()->VehiclesSaleInfos())
        if (!vehicle->IsPurchased() && !forSale)
            forSale = vehicle;
    ASSERT_TRUE(forSale);
    const auto offer = MakeRef<CardPurchase>(MakeRef<VehicleCard>(forSale));
    offer->Register(EntityContainer::Instance());
    offer->Initialize();

    Click(Show<CardPurchaseStoreView>(offer), "PurchaseButton");
    EXPECT_TRUE(Posted<ShowConfirmPurchaseDialogControlEvent>().empty());
    const auto requests = Posted<ShowConfirmVehiclePurchaseDialogControlEvent>();
    ASSERT_EQ(requests.size(), 1u);
    // The request carries the car's own purchase and not the offer that was clicked.
    EXPECT_EQ(requests[0]->Model, forSale->GetCardPurchase());
}

TEST_F(StoreScreen, TheDebugWindowTakesItsCardsWithIt)
{
    // Counted before the window exists. Destroying it must remove what it registered within the
    // call, as no frame runs before the last check.
    const std::size_t before = EntityContainer::Instance().Count();
    const auto window = Show<VisualCardsDebugWindowView>(&CurrentPlayer());
    EXPECT_GT(EntityContainer::Instance().Count(), before);
    window->DestroyView(true);
    EXPECT_EQ(EntityContainer::Instance().Count(), before);
}

TEST(CardProgress, HasTwoUnitsForEachLevel)
{
    // Each row gives the levels with the cards they ask for, the current level, the cards
    // collected and the result. In the first row level 1 gives two units and 2 of 4 cards half a
    // unit, so 2.5. In the third row the level that asks for no cards counts as passed, and 1 of 4
    // cards makes 2.25. In the last two a level that asks for none stays at 2.0 until a single
    // card fills its unit and makes 3.0.
    const std::tuple<std::vector<UpgradeLevel>, int, int, float> cases[] = {
        {{{2}, {4}, {8}}, 1, 2, 2.5f}, {{{2}, {4}, {8}}, 3, 0, 7.0f}, {{{0}, {4}}, 0, 1, 2.25f},
        {{{2}, {0}}, 1, 0, 2.0f},      {{{2}, {0}}, 1, 1, 3.0f},
    };
    for (const auto& [levels, level, cards, progress] : cases)
    {
        CardUpgradable<UpgradeLevel> track;
        track.SetLevels(levels);
        track.SetCurrentLevelIndex(level);
        track.SetCardsCollected(cards);
        // Exact comparison works here, because halves and quarters have no rounding in a float.
        EXPECT_EQ(GetCollectedCardProgress(track), progress);
    }
}

TEST_F(StoreScreen, ACardIsMarkedWhileTheJobAsksForIt)
{
    // Makes a new registered card on each call, so the card in a job is never the very card on
    // show; the match is by item type.
    const auto card = [](ItemType type) {
        const auto made = MakeRef<ItemsCard>(MakeRef<ItemQuantity>(type, 5));
        made->Register(EntityContainer::Instance());
        made->Initialize();
        return made;
    };
    const Ref<ItemsCard> money = card(ItemType::Money);
    const auto view = Show<CurrencyItemsCardButtonView>(money);
    const auto marked = [&] { return view->GetComponentInChildren<Animator>()->GetBool("IsJobCard"); };

    const auto moneyKits = MakeRef<ItemQuantity>(ItemType::Money, 1);
    // Each row has a job, then whether the money card, a crystal card and a bare quantity of money
    // are marked. A job that counts money marks both card and quantity, a job that counts cards
    // marks the card alone, and no job marks nothing.
    const std::tuple<Ref<DailyMissionElement>, bool, bool, bool> cases[] = {
        {MakeRef<DailyMissionItemCounter>(VehicleKind::None, ItemType::Money, 100), true, false, true},
        {MakeRef<DailyCardCounter>(card(ItemType::Money), 3), true, false, false},
        {MakeRef<DailyCardCounter>(card(ItemType::Crystal), 3), false, true, false},
        {nullptr, false, false, false},
    };
    for (const auto& [counter, moneyCard, crystalCard, moneyQuantity] : cases)
    {
        CurrentPlayer().SetJobMoneyCounter(counter);
        // The card on show gets a frame to follow the job; GetIsJobCard is asked directly.
        Run(0.1f);
        EXPECT_EQ(marked(), moneyCard);
        EXPECT_EQ(GetIsJobCard(card(ItemType::Crystal)), crystalCard);
        EXPECT_EQ(GetIsJobCard(moneyKits), moneyQuantity);
    }
}

TEST_F(StoreScreen, AVehicleCardAnnouncesOnlyTheFirstLevelThatItsCardsReach)
{
    const Ref<VehicleSaleInfo> vehicle = CurrentPlayer().GetGarage()->SelectedVehicleInfo();
    const auto card = MakeRef<VehicleCard>(vehicle);
    card->Register(EntityContainer::Instance());
    card->Initialize();
    const auto view = Show<VehicleSaleInfoCardButtonView>(card);
    Animator& animator = *view->GetComponentInChildren<Animator>();

    auto& track = vehicle->Upgradable();
    // Adds just the cards that are lacking: with 10 required and 4 collected since the last level,
    // for example, it adds 6.
    track.AddCards(track.GetFirstRequiredCardToNextLevelZeroFree() - track.CollectedAfterLastLevel());
    EXPECT_TRUE(animator.GetBool("LevelUnlocked"));
    // A trigger stays set until something takes it, so it is cleared by hand; otherwise the next
    // check would see the old one.
    animator.ResetTrigger("LevelUnlocked");
    track.AddCards(1000);
    EXPECT_FALSE(animator.GetBool("LevelUnlocked")) << "the level reached before is no longer the current one";
}

TEST_F(StoreScreen, APartsCardAnnouncesTheLevelBelowItsTrackAndALockedPartAnnouncesNone)
{
    const Ref<VehicleSaleInfo> vehicle = CurrentPlayer().GetGarage()->SelectedVehicleInfo();
    const auto& parts = vehicle->Components();
    const auto unlocked = std::ranges::find_if(parts, [](const auto& part) { return !part->IsLocked(); });
    const auto locked = std::ranges::find_if(parts, [](const auto& part) { return part->IsLocked(); });
    ASSERT_NE(unlocked, parts.end());
    ASSERT_NE(locked, parts.end());
    // The same steps run on a part that is open and on one that is locked, and IsLocked gives the
    // expected result of both checks.
    for (const Ref<VehicleComponent>& part : {*unlocked, *locked})
    {
        SCOPED_TRACE(part->Id());
        const auto card = MakeRef<VehicleUpgradeCard>(part);
        card->Register(EntityContainer::Instance());
        card->Initialize();
        const auto view = Show<VehicleUpgradeCardButtonView>(card);

        auto& track = part->Upgradable();
        track.AddCards(track.GetFirstRequiredCardToNextLevelZeroFree() - track.CollectedAfterLastLevel());
        EXPECT_EQ(view->GetComponentInChildren<Animator>()->GetBool("LevelUnlocked"), !part->IsLocked());
        Run(0.1f);
        // The text names the level one below the index of the track: an index of 2 reads "Level 1
        // ready".
        const std::string ready = "Level " + std::to_string(track.PotentialLevelIndex() - 1) + " ready";
        EXPECT_EQ(Texts(view).find(ready) != std::string::npos, !part->IsLocked()) << Texts(view);
        view->DestroyView(true);
    }
}

class RepairScreen : public ShopScreen
{
protected:
    RepairScreen()
    {
        Vehicle().SetHealth(0.3f);
        for (const ItemType type : {ItemType::RepairSmall, ItemType::RepairMiddle, ItemType::RepairLarge})
        {
            // Adding one first makes sure that the inventory has an entry for the type; removing
            // the whole quantity then leaves it at zero, whatever the player started with.
            CurrentPlayer().Inventory()->Add(type, 1);
            Kits(type)->Remove(Kits(type)->Quantity());
        }
    }

    static VehicleSaleInfo& Vehicle() { return *CurrentPlayer().GetGarage()->SelectedVehicleInfo(); }
    static Ref<ItemQuantity> Kits(ItemType type) { return CurrentPlayer().Inventory()->GetItemQuantity(type); }
    // Works only when a list or dialog has already made the view of these kits, since GetView
    // creates none.
    static void Choose(ItemType type) { ViewFactory::GetView<RepairItemsCardButtonView>(Kits(type))->Select(); }
};

TEST_F(RepairScreen, TheGarageOffersWhatIsMissingAndClosesWhenTheVehicleIsWhole)
{
    AdvertisementsManager::Instance().Start();
    // Large kits are in stock and middle ones are not, so choosing a middle one brings the offer
    // to buy cards.
    Kits(ItemType::RepairLarge)->Add(3);
    const auto dialog = Show<SpeedUpRepairDialogView>(&CurrentPlayer());
    Choose(ItemType::RepairMiddle);
    EXPECT_EQ(Posted<ShowOfferBuyCardsDialogControlEvent>().size(), 1u);

    const std::size_t entities = EntityContainer::Instance().Count();
    Click(dialog, "AdvertisementButton");
    EXPECT_EQ(Posted<RewardedAdvertisementControlEvent>().size(), 1u);
    // Asking for the advert must leave no new entity behind in the container.
    EXPECT_EQ(EntityContainer::Instance().Count(), entities);

    // A small card takes the advert's place.
    Kits(ItemType::RepairSmall)->Add(1);
    EXPECT_FALSE(dialog->GetComponentInChildren<ItemStorageRepairCardView>()->AdvertisementsButton().IsActive());
    Choose(ItemType::RepairSmall);
    EXPECT_EQ(Posted<SelectRepairCardControlEvent>().size(), 1u);

    Vehicle().RepairOn(1.0f);
    // The repair is noticed in the next frame, where three dialogs are asked to close.
    EXPECT_TRUE(Posted<CloseDialogControlEvent>().empty());
    Run(0.1f);
    EXPECT_EQ(Posted<CloseDialogControlEvent>().size(), 3u);
}

TEST_F(RepairScreen, TheGarageDialogFollowsTheVehicleThatIsChosenNow)
{
    Garage& garage = *CurrentPlayer().GetGarage();
    const Ref<VehicleSaleInfo> first = garage.SelectedVehicleInfo();
    const auto others = std::ranges::find_if(garage.VehiclesSaleInfos(), [&](const auto& vehicle) { return vehicle != first; });
    ASSERT_NE(others, garage.VehiclesSaleInfos().end());
    const Ref<VehicleSaleInfo> second = *others;
    second->SetHealth(0.5f);
    const auto dialog = Show<SpeedUpRepairDialogView>(&CurrentPlayer());
    const auto closings = [this] {
        std::vector<DialogType> closed;
        for (const auto& request : Posted<CloseDialogControlEvent>())
            closed.push_back(request->DialogType);
        return closed;
    };
    const std::vector threeDialogs{DialogType::OfferBuyCards, DialogType::UseRepair, DialogType::SpeedUpRepair};

    garage.SetSelectedVehicleInfo(second);
    Run(0.1f);
    const auto shown = dialog->GetComponentsInChildren<VehicleSaleInfoRepairView>();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->Id(), second->Id());
    first->RepairOn(1.0f);
    Run(0.1f);
    EXPECT_TRUE(closings().empty()) << "the vehicle chosen before no longer counts";
    second->RepairOn(1.0f);
    Run(0.1f);
    EXPECT_EQ(closings(), threeDialogs);

    // Choosing a vehicle that is whole closes them too, once the frame has run.
    second->SetHealth(0.5f);
    // The first vehicle was made whole above. The old three requests are still in the record, so
    // three more make six.
    garage.SetSelectedVehicleInfo(first);
    EXPECT_EQ(closings().size(), 3u);
    Run(0.1f);
    EXPECT_EQ(closings().size(), 6u);
}

TEST_F(RepairScreen, TheAdvertButtonWarnsWhenNoVideoIsReadyOrNoRepairIsNeeded)
{
    const auto list = Show<ItemStorageRepairCardView>(CurrentPlayer().Inventory());
    const std::size_t before = Posted<WarningMessageEvent>().size();
    ASSERT_TRUE(list->AdvertisementsButton().IsActive());
    // The button is active though not valid: it can be pressed, and the press explains itself with
    // a warning.
    EXPECT_FALSE(list->AdvertisementsButton().IsValid());
    Click(list, "AdvertisementButton");

    AdvertisementsManager::Instance().Start();
    // The advert service needs this time before a video is ready.
    Run(1.0f);
    ASSERT_TRUE(AdvertisementsManager::Instance().IsReady());
    EXPECT_TRUE(list->AdvertisementsButton().IsValid());
    Vehicle().RepairOn(1.0f);
    Click(list, "AdvertisementButton");

    std::vector<std::string> warnings;
    // Skips the warnings that were there before the first press.
    for (const auto& warning : Posted<WarningMessageEvent>() | std::views::drop(before))
        warnings.push_back(warning->Message);
    EXPECT_EQ(warnings, (std::vector<std::string>{"No video is ready. Try again in a moment.", "The car needs no repair."}));
    EXPECT_TRUE(Posted<RewardedAdvertisementControlEvent>().empty());
}

TEST_F(RepairScreen, OnTheRoadAMissingCardOnlyWarns)
{
    Show<VehicleBrokenItemStorageRepairCardView>(CurrentPlayer().Inventory());
    const std::size_t warnings = Posted<WarningMessageEvent>().size();
    Choose(ItemType::RepairMiddle);
    EXPECT_EQ(Posted<WarningMessageEvent>().size(), warnings + 1);
    EXPECT_TRUE(Posted<ShowDialogControlEvent>().empty());
}

TEST_F(RepairScreen, AWholeVehicleSendsTheRepairDialogsAwayAndKeepsItsCards)
{
    // Whole before the dialog is shown, so the dialog sends requests to destroy, not to close.
    Vehicle().RepairOn(1.0f);
    Show<SpeedUpRepairDialogView>(&CurrentPlayer());
    std::vector<DialogType> destroyed;
    for (const auto& request : Posted<DestroyDialogControlEvent>())
        destroyed.push_back(request->DialogType);
    EXPECT_EQ(destroyed, (std::vector{DialogType::OfferBuyCards, DialogType::UseRepair, DialogType::SpeedUpRepair}));

    const Ref<ItemQuantity> kits = Kits(ItemType::RepairLarge);
    kits->Add(1);
    Click(Show<UseRepairDialogView>(kits), "ConfirmButton");
    // The card would be spent in this callback, which runs after the dialog has hidden. The
    // vehicle is whole, so it warns and the card stays.
    Posted<HideDialogControlEvent>().back()->AfterHideCallback();
    EXPECT_EQ(kits->Quantity(), 1);
    ASSERT_FALSE(Posted<WarningMessageEvent>().empty());
    EXPECT_EQ(Posted<WarningMessageEvent>().back()->Message, "The car needs no repair.");
}

// A card gives back the same health points on every car, and the car's health is counted in points: a card that said a
// share of the health promised Bruno, whose health is twice the small car's, twice what it gave.
TEST_F(RepairScreen, ACardSaysTheHealthPointsThatItGivesBackOnACarOfAnyDurability)
{
    Garage& garage = *CurrentPlayer().GetGarage();
    const Ref<VehicleSaleInfo> bruno = garage.GetVehicleById("bruno");
    CurrentPlayer().Inventory()->Add(ItemType::Money, bruno->GetCarInfo()->Cost());
    bruno->GetCardPurchase()->CanPurchase()->Execute(true);
    garage.SetSelectedVehicleInfo(bruno);
    // Starts low so that the gain is not cut short by full health.
    bruno->SetHealth(0.1f);
    for (const ItemType type : {ItemType::RepairSmall, ItemType::RepairMiddle, ItemType::RepairLarge})
    {
        SCOPED_TRACE(EnumName(type));
        const Ref<ItemQuantity> kits = Kits(type);
        kits->Add(1);
        const std::string card = Texts(ViewFactory::GetOrCreateView<RepairItemsCardButtonView>(kits));
        const auto dialog = Show<UseRepairDialogView>(kits);
        const std::string question = Texts(dialog);
        const int before = bruno->GetHealthPoints();
        Click(dialog, "ConfirmButton");
        Posted<HideDialogControlEvent>().back()->AfterHideCallback();
        const std::string gained = std::to_string(bruno->GetHealthPoints() - before);
        // The space after the number keeps 20 from matching 200.
        EXPECT_TRUE(Contains(card, "+" + gained + " ")) << card;
        EXPECT_TRUE(Contains(question, " " + gained + " ")) << question;
        EXPECT_FALSE(Contains(card + question, "%"));
        dialog->DestroyView(true);
        // Back to the same health, so each kit starts from the same point.
        bruno->SetHealth(0.1f);
    }
}

TEST_F(RepairScreen, ConfirmingSpendsOneCard)
{
    const Ref<ItemQuantity> kits = Kits(ItemType::RepairSmall);
    kits->Add(2);
    const auto dialog = Show<UseRepairDialogView>(kits);
    Click(dialog, "ConfirmButton");
    Posted<HideDialogControlEvent>().at(0)->AfterHideCallback();
    EXPECT_EQ(kits->Quantity(), 1);
    // Capacity counts in hundredths of full health here: a kit of 20, for example, takes 0.3 to
    // 0.5.
    EXPECT_FLOAT_EQ(Vehicle().Health(), 0.3f + static_cast<float>(kits->GetItem()->Capacity()) * 0.01f);
}
}
}
