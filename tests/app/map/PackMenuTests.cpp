#include "MapGame.h"
#include "app/screens/ScreenBoxes.h"
#include "control/FsmInfo.h"
#include "control/events/GameFlowEvents.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/SelectionEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/settings/GameSettings.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/input/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "playtest/Observer.h"
#include "presentation/dialogs/garage/ConfirmVehiclePurchaseDialogView.h"
#include "presentation/markers/WorldMapMarkerViews.h"
#include "presentation/windows/CampaignDebugWindowView.h"
#include "presentation/windows/PauseGameWindowView.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/views/ViewFactory.h"
#include "ui/kit/widgets/GroupWidgets.h"

namespace Autoryn::Presentation
{
namespace
{
class PackMenu : public Testing::MapGame
{
protected:
    /// The campaign behind a player who owns the cars that it asks for.
    static void FinishCampaign()
    {
        for (const char* vehicleId : {"chevy", "ranger", "vento"})
            Own(vehicleId);
        for (const char* tag : {"school", "parking", "harbour", "night", "challenge"})
            Pass(tag);
    }
};

TEST_F(PackMenu, ALockedMissionOnlyTellsWhatItNeedsAndAnOpenOneCanBeStarted)
{
    Pass("school", 1);
    OpenMap();
    Play(R"(click Mission4/MissionButton
            until dialog MissionMenuTooltip)");
    EXPECT_EQ(SelectedPack().SelectedMission()->Id(), "school_2");

    Play(R"(click Mission1/MissionButton
            click Actions/StartButton
            until mission == school_1)");
}

TEST_F(PackMenu, AMissionThatNeedsUpgradesLeadsToTheGarage)
{
    Pass("school", 2);
    OpenMap();
    Play(R"(click Actions/StartButton
            until dialog ConfirmGoToGarageUpgrades
            click ConfirmButton
            until window GarageMenu)");
}

TEST_F(PackMenu, AFinishedPackOffersWorkUntilTheNextVehicleCanBeBought)
{
    Pass("school");
    OpenMap();
    Play(R"(expect controls has EarnButton
            expect controls lacks NextPackButton
            expect controls lacks Actions/StartButton)");

    GiveMoney(Shortfall("chevy"));
    Play(R"(click NextPackButton
            until dialog ConfirmVehiclePurchase
            expect controls lacks EarnButton)");
    TakeRewards();
    Play("expect vehicle.id == chevy");
    EXPECT_EQ(SelectedPack().SelectedMission()->Id(), "parking_1");

    // Once it is owned, the finished pack keeps the car chosen, and the same button only moves on.
    Play(R"(click Pack_school/PackButton
            wait 1
            expect vehicle.id == chevy
            click NextPackButton
            wait 1
            expect vehicle.id == chevy
            expect dialog == None)");
    EXPECT_EQ(SelectedPack().GetMissionPackInfo().MissionPackTag(), "parking");
}

// Once the campaign is done, a finished pack offers work in the car chosen, whatever pack required it, and its pin shows that
// car; the last pack's "Next car" sells one of the cars that no pack requires on the spot.
TEST_F(PackMenu, AfterTheCampaignAFinishedPackOffersWorkInTheCarChosen)
{
    FinishCampaign();
    OpenMap();
    Economy::Garage& garage = *ThePlayer().GetGarage();
    garage.SetSelectedVehicleInfo(garage.GetVehicleById("vento"));
    SelectPack("night");
    Play("expect vehicle.id == vento\nexpect controls has EarnButton\nexpect controls lacks NextPackButton");
    GiveMoney(Shortfall("bruno"));
    Play(R"(click NextPackButton
            until dialog ConfirmVehiclePurchase)");
    const Ref<VehicleSaleInfo> bruno = garage.GetVehicleById("bruno");
    EXPECT_TRUE(ViewFactory::GetView<ConfirmVehiclePurchaseDialogView>(bruno->GetCardPurchase()));
    Play("click ConfirmButton\nwait 2\nthrough CloseButton");
    ASSERT_TRUE(bruno->IsPurchased());

    const auto packOf = [](std::string_view tag) {
        const auto packs = ThePlayer().GetCity()->GetMissionPacks();
        return *std::ranges::find(packs, tag,
                                  [](const Ref<IMissionPack>& pack) { return pack->GetMissionPackInfo().MissionPackTag(); });
    };
    const auto pinCar = [&](std::string_view tag) {
        return ViewFactory::GetView<MissionPackWorldMapMarkerView>(packOf(tag))->RequiredVehicleImage()->GetSprite();
    };
    // Bought there, it is the car the map offers work in from then on.
    Play("expect vehicle.id == bruno\nexpect controls has EarnButton");
    EXPECT_EQ(pinCar("night"), SpriteManager::GetCarIconSpriteById("bruno"));

    // Each car works where it is chosen: the Vento in the harbour, the Mulo after dark, Bruno anywhere; a challenge has no jobs.
    for (const auto& [vehicleId, tag] : {std::pair{"vento", "harbour"}, {"ranger", "night"}, {"bruno", "parking"}})
    {
        SCOPED_TRACE(vehicleId);
        garage.SetSelectedVehicleInfo(garage.GetVehicleById(vehicleId));
        SelectPack(tag);
        for (const char* pin : {"school", "parking", "harbour", "night"})
            EXPECT_EQ(pinCar(pin), SpriteManager::GetCarIconSpriteById(vehicleId)) << pin;
        EXPECT_EQ(pinCar("challenge"), SpriteManager::GetCarIconSpriteById(packOf("challenge")->GetRequiredVehicleId()));
        Play(fmt::format(R"(expect vehicle.id == {0}
                            expect controls has EarnButton
                            expect controls lacks NextPackButton
                            click EarnButton
                            until window HudMenu
                            expect vehicle.id == {0})",
                         vehicleId));
        EXPECT_EQ(ThePlayer().JobMoneyCounter()->RequiredCount(), Shortfall("strale"));
        // The pause names the car that the coins are for, as the card beside the button did.
        Play(R"(key Escape
                until dialog InGamePause
                expect texts has towards:
                expect texts has Strale
                key Escape
                until dialog None)");
        // Back to the map, as a mission is left.
        Economy::GameEventSystem::Post<Control::GameFinishedControlEvent>();
        Play("until window PauseMenu\nwait 1");
    }

    // A mission picked to be played again takes the car it was written for.
    Play(R"(click Mission5/MissionButton
            until dialog MissionMenuTooltip
            expect vehicle.id == chevy
            through CloseButton
            expect controls has Actions/StartButton)");
}

// After the campaign a mission of another car's pack is driven in the car it was written for, but only lent: the car the
// player chose comes back with the pack's jobs, with the garage, and after the mission.
TEST_F(PackMenu, AMissionOfAnotherCarsPackLendsItsCarAndTheChosenOneComesBack)
{
    FinishCampaign();
    Economy::Garage& garage = *ThePlayer().GetGarage();
    // The pickup opens with a player level that this fixture does not reach.
    garage.GetVehicleById("ranger")->Unlock();
    garage.SetSelectedVehicleInfo(garage.GetVehicleById("ranger"));
    OpenMap();
    SelectPack("night");
    Play("expect vehicle.id == ranger");

    // Read, the mission names the car it is driven in and shows it chosen above; the pack's jobs take the Mulo again.
    Play(R"(click Mission5/MissionButton
            until dialog MissionMenuTooltip
            expect vehicle.id == vento
            expect texts has Vento
            through CloseButton
            click EarnMissionsMenuButtonView/NextVehicleButton
            wait 1
            expect vehicle.id == ranger)");

    // Read and left for the garage: the Mulo waits there.
    Play(R"(click Mission5/MissionButton
            until dialog MissionMenuTooltip
            through CloseButton
            expect vehicle.id == vento
            click GarageButton
            until window GarageMenu
            wait 1
            expect vehicle.id == ranger)");
    EXPECT_EQ(ThePlayer().GetGarage()->SelectedVehicleInfo()->Id(), "ranger");

    // Played, the mission is driven in the Vento, and the Mulo is back once it is over.
    Play("click StartButton\nuntil window PauseMenu\nwait 1");
    SelectPack("night");
    Play(R"(click Mission5/MissionButton
            until dialog MissionMenuTooltip
            click Actions/StartButton
            until window HudMenu
            expect vehicle.id == vento)");
    Economy::GameEventSystem::Post<Control::GameFinishedControlEvent>();
    Play(R"(until window PauseMenu
            wait 1
            expect vehicle.id == ranger
            click GarageButton
            until window GarageMenu
            wait 1
            expect vehicle.id == ranger)");

    // Read, then the pack's jobs begun: the job is driven in the Mulo.
    Play("click StartButton\nuntil window PauseMenu\nwait 1");
    SelectPack("night");
    Play(R"(click Mission5/MissionButton
            until dialog MissionMenuTooltip
            through CloseButton
            expect vehicle.id == vento
            click EarnMissionsMenuButtonView/NextVehicleButton
            wait 1
            click EarnButton
            until window HudMenu
            expect vehicle.id == ranger)");

    // A restart keeps the player's choice.
    Reload();
    EXPECT_EQ(ThePlayer().GetGarage()->SelectedVehicleInfo()->Id(), "ranger");
}

// The map comes out from under a veil that lifts over about a second. A tap on Earn once the button shows through starts the
// job, as a tap a second later does: the veil used to swallow it while it faded.
TEST_F(PackMenu, EarnTappedAsTheMapComesIntoSightStartsTheJob)
{
    for (const char* vehicleId : {"chevy", "ranger", "vento", "bruno"})
        Own(vehicleId);
    for (const char* tag : {"school", "parking", "harbour", "night", "challenge"})
        Pass(tag);
    Reload();
    Play("click StartButton\nuntil window PauseMenu\nwait 0.3");
    const std::vector<Testing::ScreenBox> earn = Testing::Shown("Actions", "EarnButton");
    ASSERT_EQ(earn.size(), 1u);
    const Vector2 middle = (earn[0].Min + earn[0].Max) / 2.0f;
    Play(fmt::format("press {} {}\nrelease\nwait 0.5\nexpect window != PauseMenu\nuntil window HudMenu\nexpect mission == job",
                     middle.x, Screen::Size().y - middle.y));
}

// Bruno is asked for by no pack. Chosen when the game starts, it opened the map on no pack, "Choose a place on the map", where
// Earn was not to be had.
TEST_F(PackMenu, ACarThatNoPackAsksForOpensTheMapOnWorkAfterAStart)
{
    FinishCampaign();
    Economy::Garage& garage = *ThePlayer().GetGarage();
    GiveMoney(Shortfall("bruno"));
    garage.GetVehicleById("bruno")->GetCardPurchase()->CanPurchase()->Execute(true);
    garage.SetSelectedVehicleInfo(garage.GetVehicleById("bruno"));
    OpenMap();
    Play("expect vehicle.id == bruno\nexpect controls has EarnButton\nclick EarnButton\nuntil window HudMenu\nexpect mission == "
         "job");
}

TEST_F(PackMenu, EarningSetsTheMissingMoneyAsTheGoal)
{
    Pass("school");
    OpenMap();
    const std::int64_t missing = Shortfall("chevy");
    const std::int64_t held = Money();
    ASSERT_GT(held, 0);
    // The car's card beside the button counts the coins held of its price; the job's bar and its pause count the same.
    const std::string onTheCard = fmt::format("{}/{}", held, held + missing);
    EXPECT_TRUE(std::ranges::any_of(Playtest::VisibleTexts(), [&](const std::string& text) { return text.ends_with(onTheCard); }))
        << onTheCard;
    Play("click EarnButton\nuntil window HudMenu");
    EXPECT_EQ(ThePlayer().JobMoneyCounter()->RequiredCount(), missing);
    Play("wait 1\nkey Escape\nuntil dialog InGamePause\nwait 1");
    const std::vector<std::string> paused = Playtest::VisibleTexts();
    EXPECT_NE(std::ranges::find(paused, onTheCard), paused.end()) << onTheCard;
    Play("key Escape\nuntil dialog None");

    // The goal belongs to the job, and goes once the menu is back.
    Play("wait 2");
    EXPECT_TRUE(ThePlayer().JobMoneyCounter());
    Economy::GameEventSystem::Post<Control::GameJobFinishedControlEvent>();
    Play("until window GarageMenu\nwait 1");
    EXPECT_FALSE(ThePlayer().JobMoneyCounter());
}

// With more than the price in the purse, the card still counts the coins held, and follows them as they change.
TEST_F(PackMenu, TheNextCarsCardCountsTheCoinsHeldBeyondItsPrice)
{
    Pass("school");
    OpenMap();
    const std::int64_t price = Money() + Shortfall("chevy");
    const auto cardReads = [&](std::int64_t held) {
        const std::string expected = fmt::format("{} / {}", held, price);
        const std::vector<std::string> texts = Playtest::VisibleTexts();
        return std::ranges::any_of(texts, [&](const std::string& text) { return text.ends_with(expected); });
    };
    GiveMoney(Shortfall("chevy") + 1500);
    Play("wait 1");
    EXPECT_TRUE(cardReads(price + 1500));
    EXPECT_FALSE(cardReads(price));
    GiveMoney(250);
    Play("wait 1");
    EXPECT_TRUE(cardReads(price + 1750));
}

TEST_F(PackMenu, AChallengeThatWaitsOffersToSkipTheWaitUntilItIsOver)
{
    Pass("school");
    Pass("parking");
    Pass("challenge");
    OpenMap();
    SelectPack("challenge");
    Play(R"(expect controls lacks NextVehicleButton
            expect controls lacks Actions/StartButton
            click Actions/SpeedupButton
            until dialog SpeedupMission
            click WaitButton
            away 90000
            through CloseButton
            until controls has Actions/StartButton
            expect controls lacks Actions/SpeedupButton)");
}

// After the campaign a challenge driven from the map is not started again by the button that offered work: back on the map,
// whether the drive was left for it or the garage's Drive opened it, the chosen car's pack is chosen again, with its Earn.
TEST_F(PackMenu, AfterAChallengeTheMapOffersTheChosenCarsWorkAgain)
{
    FinishCampaign();
    for (const Ref<IMissionPack>& pack : ThePlayer().GetCity()->GetMissionPacks())
        for (const Ref<Economy::IMission>& mission :
             pack->IsChallenge() ? pack->Missions() : std::vector<Ref<Economy::IMission>>{})
        {
            mission->SetFinishedTime(DateTime::UtcNow() - TimeSpan::FromDays(2));
            mission->SetLastFinishedTime(DateTime::UtcNow() - TimeSpan::FromDays(2));
        }
    OpenMap();
    const std::string carsPack = SelectedPack().GetMissionPackInfo().MissionPackTag();
    SelectPack("challenge");
    Play(R"(click Actions/StartButton
            through ConfirmButton
            until window HudMenu
            wait 1)");
    ASSERT_TRUE(SelectedPack().IsChallenge());
    Economy::GameEventSystem::Post<Control::GameFinishedControlEvent>();
    Play(R"(until window PauseMenu
            wait 1
            expect controls has EarnButton
            expect controls lacks Actions/StartButton)");
    EXPECT_EQ(SelectedPack().GetMissionPackInfo().MissionPackTag(), carsPack);

    // Left chosen, as the last drive leaves it, it is not what the garage's Drive opens on either.
    for (const Ref<IMissionPack>& pack : ThePlayer().GetCity()->GetMissionPacks())
        if (pack->IsChallenge())
            ThePlayer().GetCity()->SetSelectedMissionPack(pack);
    ASSERT_TRUE(SelectedPack().IsChallenge());
    OpenMap();
    Play("expect controls has EarnButton\nexpect controls lacks Actions/StartButton");
    EXPECT_EQ(SelectedPack().GetMissionPackInfo().MissionPackTag(), carsPack);
}

// The buttons of a pack's missions name them at the size of the buttons beside them, in every language: none is set smaller
// to fit.
TEST_F(PackMenu, TheMissionButtonsNamesFitAtTheirFullSizeInEveryLanguage)
{
    Pass("school");
    Pass("parking");
    Pass("challenge");
    OpenMap();
    for (const Economy::LanguageCode language : EnumValues<Economy::LanguageCode>())
    {
        Economy::PlayerManager::Settings()->SetLocale(language);
        for (const char* tag : {"parking", "challenge"})
        {
            SelectPack(tag);
            Play("wait 0.5");
            int names = 0;
            for (const Handle<Label>& label : Scene::Instance().FindComponents<Label>())
            {
                if (label->GetObject().Path().find("MissionButton/Face/Text") == std::string::npos ||
                    !label->GetObject().IsActiveInHierarchy())
                    continue;
                ++names;
                EXPECT_LE(label->PreferredWidth(), label->GetRect().Size().x)
                    << EnumName(language) << " " << tag << ": \"" << label->Text() << "\" is set smaller to fit";
            }
            EXPECT_GE(names, 3) << EnumName(language) << " " << tag;
        }
    }
}

TEST_F(PackMenu, TheMapPaysAwardsAndThenOffersANewChallengeOnlyOnce)
{
    Pass("school");
    Pass("parking");
    OpenMap();
    Play("expect dialog == ConfirmStartMission");

    const std::int64_t money = Money();
    ThePlayer().AddAward(MakeRef<ItemsAward>(AwardType::None, ItemType::Money, 25));
    EXPECT_EQ(Money(), money) << "paid under a dialog";
    Play("click CloseButton\nwait 2\nexpect dialog == None");
    EXPECT_EQ(Money(), money + 25);
}

TEST_F(PackMenu, TheTutorialAfterTheSchoolGivesTheSecondVehicle)
{
    Pass("school");
    ThePlayer().GetTutorial(TutorialType::BuyVehicleTutorial)->SetIsCompleted(false);
    OpenMap();
    const std::int64_t money = Money();
    Play("expect tutorial == BuyVehicleTutorial");
    TakeRewards();
    Play("expect tutorial == None\nexpect vehicle.id == chevy");
    EXPECT_EQ(Money(), money);
}

TEST_F(PackMenu, WithoutAGiftTheVehicleTutorialOnlyPointsAtThePackOfTheNextVehicle)
{
    const auto tutorial = [] { return As<ITutorialWithSuitcase>(ThePlayer().GetTutorial(TutorialType::BuyVehicleTutorial)); };
    const auto pointsAtThePack = [&](std::string_view vehicle) {
        tutorial()->SetIsCompleted(false);
        OpenMap();
        Play(R"(if dialog == ConfirmStartMission click CloseButton
                until tutorial == BuyVehicleTutorial
                until dialog MessageTutorial
                click NextButton
                until dialog SelectTutorial
                click Highlight
                until tutorial == None
                wait 1
                expect dialog == ConfirmVehiclePurchase)");
        EXPECT_TRUE(tutorial()->IsCompleted()) << vehicle;
        const Ref<VehicleSaleInfo> wanted = ThePlayer().GetGarage()->GetVehicleById(vehicle);
        EXPECT_TRUE(ViewFactory::GetView<ConfirmVehiclePurchaseDialogView>(wanted->GetCardPurchase())) << vehicle;
        EXPECT_FALSE(wanted->IsPurchased()) << vehicle;
    };

    // The gift for the second vehicle has been given before.
    Pass("school");
    tutorial()->SetIsSuitcaseAlreadyGifted(true);
    pointsAtThePack("chevy");

    // The tutorial gives no vehicle after that one. A challenge is offered first.
    Own("chevy");
    Pass("parking");
    pointsAtThePack("ranger");
}

TEST_F(PackMenu, TheVehicleTutorialEnteredFromTheCarsBeginsWithItsGift)
{
    Pass("school");
    ThePlayer().GetTutorial(TutorialType::BuyVehicleTutorial)->SetIsCompleted(false);
    Reload();
    Play(R"(click CarsButton
            until window CarsMenu
            click chevy/SelectButton
            until tutorial == BuyVehicleTutorial
            wait 1
            expect dialog == ConfirmVehiclePurchase
            until dialog MessageTutorial
            click NextButton
            until dialog Suitcase
            through OpenButton SpinButton
            through Stage/Cards/SelectButton ApplyButton Stage/CloseButton
            expect tutorial == BuyVehicleTutorial
            click Highlight
            until tutorial == None
            wait 2)");
    EXPECT_TRUE(ThePlayer().GetTutorial(TutorialType::BuyVehicleTutorial)->IsCompleted());
    EXPECT_TRUE(ThePlayer().GetGarage()->GetVehicleById("chevy")->IsPurchased());
}

// A player who holds the second vehicle's price, from the start or from coins that come in while the coach speaks, is shown
// the pack and buys the car himself: the coach neither calls him short nor hands him its price.
TEST_F(PackMenu, ThePlayerWhoCanPayForTheSecondVehicleIsNotToldHeIsShort)
{
    const auto tutorial = [] { return As<ITutorialWithSuitcase>(ThePlayer().GetTutorial(TutorialType::BuyVehicleTutorial)); };
    Pass("school");
    const size_t suitcases = ThePlayer().Suitcases().size();
    for (const bool paidWhileHeSpeaks : {true, false})
    {
        SCOPED_TRACE(paidWhileHeSpeaks ? "paid while he speaks" : "paid before");
        tutorial()->SetIsCompleted(false);
        tutorial()->SetIsSuitcaseAlreadyGifted(false);
        OpenMap();
        Play(R"(if dialog == ConfirmStartMission click CloseButton
                until tutorial == BuyVehicleTutorial
                until dialog MessageTutorial)");
        if (paidWhileHeSpeaks)
        {
            EXPECT_EQ(ThePlayer().Suitcases().size(), suitcases + 1) << "no gift for one who is short";
            GiveMoney(Shortfall("chevy") + 10);
        }
        const std::int64_t money = Money();
        Play(R"(click NextButton
                until dialog SelectTutorial
                click Highlight
                wait 3
                expect tutorial == None
                expect dialog == ConfirmVehiclePurchase)");
        EXPECT_EQ(ThePlayer().Suitcases().size(), suitcases);
        EXPECT_EQ(Money(), money);
    }
    Play("click ConfirmButton\nwait 2\nthrough CloseButton");
    EXPECT_TRUE(ThePlayer().GetGarage()->GetVehicleById("chevy")->IsPurchased());
    EXPECT_EQ(Money(), 10);
}

TEST_F(PackMenu, FromTheCarsThePlayerWhoCanPayForTheSecondVehicleBuysItWithNoGift)
{
    Pass("school");
    GiveMoney(Shortfall("chevy") + 10);
    const size_t suitcases = ThePlayer().Suitcases().size();
    ThePlayer().GetTutorial(TutorialType::BuyVehicleTutorial)->SetIsCompleted(false);
    Reload();
    Play(R"(click CarsButton
            until window CarsMenu
            click chevy/SelectButton
            wait 4
            expect dialog == ConfirmVehiclePurchase
            expect tutorial != BuyVehicleTutorial
            click ConfirmButton
            wait 2
            through CloseButton)");
    EXPECT_EQ(ThePlayer().Suitcases().size(), suitcases);
    EXPECT_TRUE(ThePlayer().GetGarage()->GetVehicleById("chevy")->IsPurchased());
    EXPECT_EQ(Money(), 10);
}

TEST_F(PackMenu, TutorialsLeadToTheChallengesAndBack)
{
    Own("chevy");
    Pass("school");
    Pass("parking", 2);
    ThePlayer().GetTutorial(TutorialType::ChallengeAvailableTutorial)->SetIsCompleted(false);
    OpenMap();
    Play("expect tutorial == ChallengeAvailableTutorial\nthrough Highlight NextButton\nexpect tutorial == None");
    EXPECT_TRUE(SelectedPack().IsChallenge());

    SelectedPack().Missions().front()->SetAttemptCount(1);
    ThePlayer().GetTutorial(TutorialType::ChallengeFinishTutorial)->SetIsCompleted(false);
    Play(R"(click Mission1/MissionButton
            until tutorial == ChallengeFinishTutorial
            through Highlight NextButton
            expect tutorial == None)");
    EXPECT_FALSE(SelectedPack().IsChallenge());
}

class UpgradeTutorial : public PackMenu
{
protected:
    /// From the map's advice to upgrade, through the garage and the gift, to the open upgrade dialog whose confirm button it
    /// points at.
    /// Up to the words that hand over the gift, said over the open upgrade dialog.
    void PlayToTheGift()
    {
        Pass("school", 2);
        ThePlayer().GetTutorial(TutorialType::UpgradeVehicleTutorial)->SetIsCompleted(false);
        OpenMap();
        Play(R"(click Actions/StartButton
                 until dialog FadeTutorial
                 click NextButton
                 click Highlight
                 until window GarageMenu
                 until dialog MessageTutorial
                 click NextButton
                 click Highlight
                 click Highlight
                 until dialog FadeTutorial
                 click NextButton
                 wait 1
                 expect dialog == ConfirmCategoryUpgrade
                 until dialog MessageTutorial
                 wait 1)");
    }

    void PlayToTheUpgrade()
    {
        PlayToTheGift();
        Play(R"(click NextButton
                 until dialog Suitcase
                 through OpenButton SpinButton
                 through Stage/Cards/SelectButton ApplyButton Stage/CloseButton
                 expect tutorial == UpgradeVehicleTutorial)");
    }
};

// The dialog under the gift's words shows the part's cards, which the first lessons' suitcases have mostly filled (3/2), so
// that the gift is only the coins the upgrade costs: the words said "Upgrades take cards and coins. Here is a suitcase to get
// you started!", as if nothing were there yet. They say that the gift brings what the upgrade still lacks, cards or coins.
TEST_F(UpgradeTutorial, TheGiftsWordsSayItBringsWhatTheUpgradeStillLacks)
{
    const auto& parts = ThePlayer().GetGarage()->GetVehicleById("pico")->Components();
    ICardUpgradable& engine =
        (*std::ranges::find(parts, VehicleComponentType::Engine, &VehicleComponent::ComponentType))->Upgradable();
    engine.AddCards(engine.RemainToNextLevel() + 1);
    PlayToTheGift();
    const Ref<Suitcase> gift =
        As<ITutorialWithSuitcase>(ThePlayer().GetTutorial(TutorialType::UpgradeVehicleTutorial))->TutorialAwardSuitcase();
    ASSERT_TRUE(gift);
    EXPECT_TRUE(std::ranges::all_of(gift->Cards(), [](const Ref<ICard>& card) { return Is<ItemsCard>(card); }));
    const std::vector<std::string> texts = Playtest::VisibleTexts();
    EXPECT_NE(std::ranges::find(texts, "3/2"), texts.end()) << fmt::format("{}", fmt::join(texts, " | "));
    const auto words =
        std::ranges::find_if(texts, [](const std::string& text) { return text.find("suitcase") != std::string::npos; });
    ASSERT_NE(words, texts.end()) << fmt::format("{}", fmt::join(texts, " | "));
    EXPECT_NE(words->find("still lacks"), std::string::npos) << *words;
    EXPECT_EQ(words->find("get you started"), std::string::npos) << *words;
}

TEST_F(UpgradeTutorial, LeadsThroughItsGiftToTheMissionThatTheUpgradeOpens)
{
    PlayToTheUpgrade();
    Play(R"(click Highlight
            until dialog ConfirmStartMission
            expect tutorial == UpgradeVehicleTutorial
            click Highlight
            until mission == school_3)");
    EXPECT_TRUE(ThePlayer().GetTutorial(TutorialType::UpgradeVehicleTutorial)->IsCompleted());
}

// A part that already has its cards, as after the first lessons' suitcases, is given only what it lacks: its card in the gift
// would read more than its next level needs (5/2), and its tile after the upgrade less (3/4).
TEST_F(UpgradeTutorial, AGiftForAPartThatHasItsCardsAddsNoCards)
{
    const auto engine = [] {
        const auto& parts = ThePlayer().GetGarage()->GetVehicleById("pico")->Components();
        return *std::ranges::find(parts, VehicleComponentType::Engine, &VehicleComponent::ComponentType);
    };
    engine()->Upgradable().AddCards(3);
    PlayToTheUpgrade();
    EXPECT_EQ(engine()->Upgradable().CardsCollected(), 3);
    Play("click Highlight\nuntil dialog ConfirmStartMission");
    EXPECT_EQ(engine()->Upgradable().CardsCollected(), 1);
    EXPECT_EQ(engine()->Upgradable().RequiredToNextLevel(), 4);
}

TEST_F(UpgradeTutorial, EndsWithBackWhenTheUpgradeOffersNoMission)
{
    PlayToTheUpgrade();
    Control::FsmInfo::Instance().CanShowConfirmGoToMapDialogView = false;
    Play(R"(click Highlight
            wait 2
            expect dialog == ConfirmCategoryUpgrade
            until dialog SelectTutorial
            click Highlight
            until dialog SelectTutorial
            expect tutorial == UpgradeVehicleTutorial
            click Highlight
            until window PauseMenu
            expect tutorial == None)");
    EXPECT_TRUE(ThePlayer().GetTutorial(TutorialType::UpgradeVehicleTutorial)->IsCompleted());
}

TEST_F(PackMenu, ASelectionMarksMissionsOfOnePlaceWithoutAGapAndForgetsWhereTheVehicleWasParked)
{
    OpenMap();
    Control::SelectedMissionState& selection = *Control::FsmInfo::Instance().SelectedMissionState;
    const auto mission = [](std::string_view id) { return EntityContainer::Instance().GetModelById<IMission>(std::string(id)); };
    std::vector<std::string> marks;
    Connections connections;
    for (const std::string_view id : {"school_1", "school_2", "parking_1"})
        connections += mission(id)->IsSelectedChanged.Connect(
            [&marks](const Ref<IMission>& marked, bool on) { marks.push_back(marked->Id() + (on ? " on" : " off")); });
    int changes = 0;
    connections += selection.MissionChanged.Connect([&changes] { ++changes; });

    selection.SetMission(mission("school_1"));
    marks.clear();
    selection.SetMission(mission("school_2"));
    EXPECT_EQ(marks, (std::vector<std::string>{"school_2 on", "school_1 off"})) << "one tag, one place";
    marks.clear();
    selection.SetMission(mission("parking_1"));
    EXPECT_EQ(marks, (std::vector<std::string>{"school_2 off", "parking_1 on"}));

    changes = 0;
    GameEventSystem::Post<MissionSelectedControlEvent>(mission("parking_1"), true);
    EXPECT_EQ(changes, 0) << "the same mission again";
    EXPECT_TRUE(selection.IsParked);
    selection.SetMission(nullptr);
    EXPECT_FALSE(selection.IsParked);
    EXPECT_EQ(changes, 1);
}

TEST_F(PackMenu, TheDevelopersListStartsAMissionThatIsStillLocked)
{
    Pass("school", 1);
    OpenMap();
    const auto list = ViewFactory::GetOrCreateView<CampaignDebugWindowView>(RefOf(&ThePlayer()));
    const auto map = ViewFactory::GetView<PauseGameWindowView>(RefOf(&ThePlayer()));
    UiTools::AddChild(map, list);
    Play("wait 1");

    const auto entry = ViewFactory::GetView<CampaignMissionMenuView>(SelectedPack().Missions().back());
    entry->MissionButton().ButtonClicked.Raise();
    Play("until mission == school_4");
}

TEST_F(PackMenu, TheDevelopersListHasAPageForEachTagInTheOrderOfTheCampaign)
{
    OpenMap();
    const auto list = ViewFactory::GetOrCreateView<CampaignDebugWindowView>(RefOf(&ThePlayer()));
    UiTools::AddChild(ViewFactory::GetView<PauseGameWindowView>(RefOf(&ThePlayer())), list);
    Play("wait 1");

    std::vector<std::string> tags;
    std::vector<int> lastOnPage;
    for (const Ref<IMission>& mission : ThePlayer().GetCampaign()->Missions())
    {
        const auto scripted = As<BaseCampaignMission>(mission);
        if (!scripted)
            continue;
        const std::string& tag = scripted->GetMissionInfo().Tag;
        if (std::ranges::find(tags, tag) == tags.end())
        {
            tags.push_back(tag);
            lastOnPage.push_back(-1);
        }
        const auto entry = ViewFactory::GetView<CampaignMissionMenuView>(scripted);
        ASSERT_TRUE(entry) << mission->Id();
        const auto page = entry->GetComponentInParent<ViewGroupWidget>();
        const int index = static_cast<int>(std::ranges::find(tags, tag) - tags.begin());
        EXPECT_EQ(page->GetTransform().SiblingIndex(), index) << mission->Id();
        EXPECT_GT(entry->GetTransform().SiblingIndex(), lastOnPage[index]) << "in campaign order: " << mission->Id();
        lastOnPage[index] = entry->GetTransform().SiblingIndex();
    }
    EXPECT_GT(tags.size(), 2u);
}
}
}
