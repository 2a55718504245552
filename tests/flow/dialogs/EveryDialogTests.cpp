/*
 * Opens each dialog in a table and leaves it by each of its listed exits, one test per pair of
 * dialog and exit. An entry holds a function that prepares the player and builds the request, and
 * the exits with the event each should post. The table is flattened into pairs, and the one test
 * body posts the request, takes the exit twice, then checks that the machine is back at rest and
 * that the exit's action was posted once. Models are built inside the test because they read and
 * change the fixture's player.
 */
#include "DialogScreen.h"
#include "control/events/GameFlowEvents.h"
#include "control/events/MenuEvents.h"
#include "control/events/TutorialEvents.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/events/RequestEvents.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/generation/MissionPackGenerator.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/player/CompareSaveEntity.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/awards/ComplexAward.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/player/store/MoneyPurchase.h"
#include "economy/player/store/SuitcasePurchase.h"

namespace Autoryn::Presentation
{
namespace
{
// These words share Exit::Control with real button names, so no button in the table may bear one
// of them.
constexpr char BackKey[] = "BackKey";
constexpr char CloseRequest[] = "CloseRequest"; // Whoever opened it takes it away
constexpr char Waiting[] = "Waiting";           // It goes by itself

// One way out of a dialog. A null Posts means that no event is counted for this way; the dialog
// must still go.
struct Exit
{
    std::string Control;                   // A button's name, or one of the above
    const std::type_info* Posts = nullptr; // What its action posts, once
};

struct DialogCase
{
    // Opens the test name, so it must be unique in the table and keep to the letters and digits
    // gtest accepts.
    std::string Name;
    // Runs in the test body, not when the table is built, since gtest collects the parameters
    // before a fixture and its player exist.
    std::function<Ref<ShowDialogControlEvent>()> Request;
    std::vector<Exit> Exits;
};

template <class T>
Exit Posting(std::string control)
{
    return {std::move(control), &typeid(T)};
}

// Only the confirm exit can carry an event here; the close button and the back key are listed
// without one.
std::vector<Exit> Confirming(Exit confirm = {"ConfirmButton"})
{
    return {std::move(confirm), {"CloseButton"}, {BackKey}};
}

template <class T>
std::vector<Exit> Confirming()
{
    return Confirming(Posting<T>("ConfirmButton"));
}

class EveryDialog : public DialogScreen, public testing::WithParamInterface<std::pair<DialogCase, Exit>>
{
public:
    static std::vector<DialogCase> Cases();

protected:
    // Acts on the view passed in, not on the current dialog, so a second call aims at the same
    // view. A waiting exit matches no branch and does nothing.
    static void Take(const Exit& exit, const Handle<AbstractDialogView>& view)
    {
        if (exit.Control == BackKey)
            As<ICanProcessAndroidBackButtonView>(view)->OnAndroidBackButtonClick();
        else if (exit.Control == CloseRequest)
            GameEventSystem::Post<CloseDialogControlEvent>(view->GetDialogType());
        else if (exit.Control != Waiting)
            Click(view, exit.Control);
    }

private:
    // Turns a model maker into a request maker. The model is made when the returned function is
    // called, which is why entries pass ThePlayer or FirstMission as functions and not their
    // results.
    template <class GetModel>
    static auto For(DialogType type, GetModel model)
    {
        return [=] { return MakeRef<ShowDialogControlEvent>(type, model()); };
    }

    static GameStore& Store() { return *CurrentPlayer().GetGameStore(); }
    static Ref<IEntity> FirstMission() { return Mission(); }
    // Marks the player's own first mission as finished. That is what sets the driveOn case of the
    // next-mission dialog apart from the toMap case, which uses the same mission unfinished.
    static Ref<IEntity> FinishedFirstMission()
    {
        Mission()->SetFinishedTime(DateTime::UtcNow());
        return Mission();
    }
    static Ref<IEntity> OpenPart() { return Part(); }
    static Ref<IEntity> CardOffer() { return CardOnSale(); }
    static Ref<IEntity> Money() { return Registered(MakeRef<ItemsAward>(AwardType::WatchAD, ItemType::Money, 250)); }
    static Ref<IEntity> Kit() { return Registered(MakeRef<ItemQuantity>(ItemType::RepairLarge, 1)); }

    // Builds a separate mission from the first one's info, with its own id and the given row. It
    // is returned unregistered so that callers can set conditions and times before Registered
    // initializes it.
    static Ref<BaseCampaignMission> MissionWith(const MissionInfo& row)
    {
        const auto mission = MakeRef<BaseCampaignMission>(As<BaseCampaignMission>(Mission())->GetMissionInfo());
        mission->SetId("extra");
        mission->SetConfigMissionInfo(row);
        return mission;
    }

    static Ref<IEntity> ForAnyVehicle()
    {
        // A copy, so clearing the required car leaves the configured row as it was.
        MissionInfo row = *Mission()->ConfigMissionInfo();
        row.required_car.clear();
        return Registered(MissionWith(row));
    }

    static Ref<IEntity> NeedingUpgrades()
    {
        const Ref<BaseCampaignMission> mission = MissionWith(*Mission()->ConfigMissionInfo());
        // The selected car's id becomes part of the variable name: an id of abc would give
        // abc_component_upgraded >= 12.
        mission->SetStartConditionExpression(Car()->Id() + "_component_upgraded >= 12");
        return Registered(mission);
    }

    static Ref<IEntity> AfterAWait()
    {
        const Ref<BaseCampaignMission> mission = MissionWith(*Mission()->ConfigMissionInfo());
        mission->SetStartConditionExpression("time_since_finished >= 3600");
        // Finished just now, so the time since then is near zero and the condition of at least
        // 3600 does not hold yet. The elapsed time is updated last, once both finish times are set
        // and the mission is registered.
        mission->SetFinishedTime(DateTime::UtcNow());
        mission->SetLastFinishedTime(DateTime::UtcNow());
        Registered(mission)->UpdateTimeSinceFinished();
        return mission;
    }

    static Ref<IEntity> PizzaTour()
    {
        // Tries the configured slots in order until one generates a ComplexMission; other kinds
        // fail the cast and are passed over. If no slot yields one, the model is null.
        for (const SlotInfo& slot : ConfigHelper::LastSuccessConfig()->Slots())
            if (const auto tour = As<ComplexMission>(
                    MissionPackGenerator::GenerateMission({.mission_id = "tour", .procedure_slot_id = slot.SlotId()}, 0)))
                return Registered(tour);
        return nullptr;
    }

    // Gives back a model maker, so the award is applied during the test and not while the table is
    // built. It picks the last suitcase, relying on the award to append the new one.
    static auto Awarded(SuitcaseType type)
    {
        return [type] {
            MakeRef<SuitcaseAward>(AwardType::MissionAward, type, VehicleKind::Universal, 0)->ApplyAward();
            return CurrentPlayer().Suitcases().back();
        };
    }

    static Ref<IEntity> TwoSaves()
    {
        const auto saves = Registered(MakeRef<CompareSaveEntity>());
        saves->LocalPlayerMetaInfo = PlayerMetaInfo::BuildMetaInfo(CurrentPlayer());
        PlayerMetaInfo cloud = saves->LocalPlayerMetaInfo;
        // The cloud side is a copy of the local one with only its type changed, so both saves
        // describe the same progress.
        cloud.MetaInfoType = PlayerMetaInfoType::Cloud;
        saves->SetRemotePlayerInfo({CloudLoadResult::AnotherDevice, {"text", cloud}});
        return saves;
    }

    // Adds exactly the cards the next level still needs, so cards are not what is missing, then
    // leaves no money but 500 crystals to convert. Some cases call it only for this setup and drop
    // the returned part.
    static Ref<IEntity> LackingMoney(Ref<VehicleComponent> part)
    {
        part->Upgradable().AddCards(part->Upgradable().RemainToNextLevel());
        Own(ItemType::Money, 0);
        Own(ItemType::Crystal, 500);
        return part;
    }

    // Hands back the model it was given, so the same setup can wrap the player in one case and a
    // mission in the other.
    template <class T>
    static Ref<IEntity> WithBurnedTires(Ref<T> model)
    {
        CurrentPlayer().GetPlayerDriftInfo()->SetTiresHealth(0.0f);
        Own(ItemType::Crystal, 500);
        return model;
    }
};

std::vector<DialogCase> EveryDialog::Cases()
{
    using enum DialogType;
    // Three of the four ways share an event. Taking one of them posts it once, so the test then
    // expects a count of one for all three and zero for the teleport.
    const std::vector<Exit> driveOn = {
        Posting<TeleportToMissionControlEvent>("ConfirmButton"), Posting<GameFinishedControlEvent>("MapButton"),
        Posting<GameFinishedControlEvent>("CloseButton"), Posting<GameFinishedControlEvent>(BackKey)};
    // While the next mission cannot start, each way leads to the map, which shows what it waits for.
    const std::vector<Exit> toMap = {
        Posting<GameFinishedControlEvent>("ConfirmButton"), Posting<GameFinishedControlEvent>("MapButton"),
        Posting<GameFinishedControlEvent>("CloseButton"), Posting<GameFinishedControlEvent>(BackKey)};
    return {
        {"Warning",
         [] { return MakeRef<ShowWarningDialogControlEvent>(WarningDialogViewState::SaveCorrupted); },
         {{"OkButton"}, {BackKey}}},
        {"CloudTutorial", For(CloudTutorial, ThePlayer), {{"OkButton"}, {BackKey}}},
        {"QuitApplication", For(ConfirmApplicationQuit, ThePlayer), Confirming<ApplicationQuitEvent>()},
        {"ResetProgress", For(ConfirmResetProgress, ThePlayer), Confirming<ResetProgressEvent>()},
        {"ResetTutorial", For(ConfirmResetTutorial, ThePlayer), Confirming<ResetTutorialEvent>()},
        {"DisableRate", For(ConfirmDisableRateGame, ThePlayer), Confirming()},
        {"Rate", For(RateGame, ThePlayer), Confirming()},
        {"QuitMission", For(ConfirmGameQuit, FirstMission), Confirming<CancelMissionControlEvent>()},
        {"RestartMission", For(ConfirmGameRestart, FirstMission), Confirming<CancelMissionControlEvent>()},
        {"Camera", For(CameraSettings, ThePlayer), {{"CloseButton"}, {BackKey}}},
        {"ApplySave", For(ConfirmApplySave, [] { return Registered(MakeRef<PlayerMetaInfoEntity>()); }),
         Confirming<CloseDialogControlEvent>()},
        {"Message",
         [] {
             return MakeRef<ShowMessageTutorialDialogControlEvent>("&prefabs.dialogs.messageTutorialDialogView.RepairTutorial_1&",
                                                                   "");
         },
         {{"NextButton"}, {BackKey}}},
        {"Fade",
         [] {
             return MakeRef<ShowFadeTutorialDialogControlEvent>(
                 std::vector<FadeTutorialPage>{{.TextKey = "&dialogs.next.text&"}});
         },
         {{"NextButton"}, {BackKey}}},

        {"CardPurchase",
         For(ConfirmPurchase,
             [] {
                 Own(ItemType::Money, 100000);
                 return CardOffer();
             }),
         Confirming()},
        {"MoneyPurchase",
         For(ConfirmPurchase,
             [] {
                 Own(ItemType::Crystal, 500);
                 return Store().MoneyPurchases().front();
             }),
         Confirming()},
        {"SuitcasePurchase",
         For(ConfirmPurchase, [] { return Store().SuitcasePurchases().back(); }),
         {{"CloseButton"}, {BackKey}}},
        {"CrystalPack", For(ConfirmPurchase, [] { return Store().IAPPurchases().front(); }), {{"CloseButton"}, {BackKey}}},
        {"VehiclePurchase",
         For(ConfirmVehiclePurchase,
             [] {
                 // Placed in the scene before the request is made, so the camera is there when the
                 // dialog opens.
                 Instantiate(Resources::RequireTemplate("Prefabs/GameCamera"));
                 Own(ItemType::Money, 5000);
                 return CarForSale()->GetCardPurchase();
             }),
         Confirming()},
        {"CategoryUpgrade",
         For(ConfirmCategoryUpgrade,
             [] {
                 LackingMoney(Part());
                 // Must follow LackingMoney, which sets money to zero. The cards and the 500
                 // crystals from that call remain.
                 Own(ItemType::Money, 5000);
                 return Part();
             }),
         {{"CloseButton"}, {BackKey}}},
        {"LockedCategoryUpgrade", For(ConfirmCategoryUpgrade, [] { return Part(true); }), {{"CloseButton"}}},
        {"GoToUpgrades",
         For(ConfirmGoToGarageUpgrades, NeedingUpgrades),
         {Posting<GarageUpgradesButtonClickEvent>("ConfirmButton")}},

        {"Award", For(ConfirmApplyAward, Money), Confirming()},
        {"SuitcaseAward",
         For(ConfirmApplyAward,
             [] {
                 // Registered but not applied: the dialog shows the award itself, whereas Awarded
                 // applies one and shows the suitcase that comes of it.
                 return Registered(
                     MakeRef<SuitcaseAward>(AwardType::PlayerLevelUp, SuitcaseType::PlayerLevelUp, VehicleKind::Universal, 0));
             }),
         {{"ConfirmButton"}}},
        {"DailyAward", For(DailyAward, Money), {{"ApplyButton"}}},
        {"AdvertItems", For(ConfirmWatchAd, Money), Confirming()},
        {"AdvertAward", For(ConfirmWatchAd, [] { return Registered(MakeRef<ComplexAward>()); }), Confirming()},

        {"CardsForPart", For(OfferBuyCards, OpenPart), Confirming<StoreButtonClickEvent>()},
        {"CardsForVehicle", For(OfferBuyCards, Car), Confirming<StoreButtonClickEvent>()},
        {"CardsForKit", For(OfferBuyCards, Kit), {{"CloseButton"}, {BackKey}}},
        {"CrystalsForPart", For(OfferBuyCrystals, OpenPart), Confirming<StoreButtonClickEvent>()},
        {"CrystalsForVehicle", For(OfferBuyCrystals, Car), Confirming<StoreButtonClickEvent>()},
        {"CrystalsForPurchase", For(OfferBuyCrystals, CardOffer), Confirming<StoreButtonClickEvent>()},
        {"CrystalsForMission", For(OfferBuyCrystals, FirstMission), Confirming<StoreButtonClickEvent>()},
        {"CrystalsForSuitcase",
         For(OfferBuyCrystals,
             [] { return Registered(CurrentPlayer().CreateSpecialSuitcase(Part()->GetCardPurchase()->Card())); }),
         Confirming<StoreButtonClickEvent>()},
        {"MoneyForPart", For(OfferBuyMoney, OpenPart), Confirming<StoreButtonClickEvent>()},
        {"MoneyForVehicle", For(OfferBuyMoney, Car), Confirming<StoreButtonClickEvent>()},
        {"MoneyForPurchase", For(OfferBuyMoney, CardOffer), Confirming<StoreButtonClickEvent>()},
        {"MoneyForPizza", For(OfferBuyMoney, PizzaTour), Confirming<StoreButtonClickEvent>()},
        {"ConvertForPizza", For(ConvertCrystals, PizzaTour), {{"CloseButton"}, {BackKey}}},
        {"ConvertForPart", For(ConvertCrystals, [] { return LackingMoney(Part()); }), Confirming()},
        {"ConvertForVehicle",
         For(ConvertCrystals,
             [] {
                 LackingMoney(Part());
                 return CarForSale();
             }),
         Confirming()},
        {"ConvertForPurchase",
         For(ConvertCrystals,
             [] {
                 LackingMoney(Part());
                 return CardOffer();
             }),
         Confirming()},

        {"Pause", For(InGamePause, ThePlayer), {{"ResumeButton"}, {"CloseButton"}, {BackKey}}},
        {"Broken",
         For(VehicleBroken,
             [] {
                 Own(ItemType::Crystal, 500);
                 Car()->SetHealth(0.0f);
                 return CurrentPlayer().GetGarage();
             }),
         {{"RepairButton"}}},
        {"SpeedUpRepair",
         For(SpeedUpRepair,
             [] {
                 Car()->SetHealth(0.5f);
                 return ThePlayer();
             }),
         {{"CloseButton"}, {BackKey}}},
        {"UseRepair", For(UseRepair, Kit), {{"CloseButton"}, {BackKey}}},
        {"TiresBurned", For(TiresBurned, [] { return WithBurnedTires(ThePlayer()); }), {{"RestoreButton"}}},
        {"TiresRestore",
         For(TiresRestore, [] { return WithBurnedTires(Mission()); }),
         {Posting<TeleportToMissionControlEvent>("RestoreButton")}},
        {"NextMission", For(ConfirmMissionNext, FinishedFirstMission), driveOn},
        {"NextMissionWaits", For(ConfirmMissionNext, FirstMission), toMap},
        {"RepeatMission", For(ConfirmMissionRestart, FirstMission), driveOn},
        {"PackComplete", For(MissionPackComplete, [] { return Pack(); }), Confirming()},
        {"StartChallenge", For(ConfirmStartMission, ForAnyVehicle), {{"CloseButton"}}},
        {"StartMission", For(ConfirmStartMission, FirstMission), Confirming<StartGameControlEvent>()},
        {"SpeedupMission", For(SpeedupMission, AfterAWait), {{CloseRequest}}},

        {"MissionComplete",
         [] {
             // Set before the request is built, so the success dialog opens on a finished mission.
             // The failed case leaves the time alone.
             Mission()->SetFinishedTime(DateTime::UtcNow());
             return MakeRef<ShowMissionCompleteDialogControlEvent>(true, Mission());
         },
         {{Waiting}}},
        {"MissionFailed", [] { return MakeRef<ShowMissionCompleteDialogControlEvent>(false, Mission()); }, {{Waiting}}},
        {"LevelUp", For(PlayerLevelUp, ThePlayer), {{Waiting}}},
        {"GameFinish", For(GameFinish, ThePlayer), {{Waiting}}},

        {"MissionTooltip", For(MissionMenuTooltip, [] { return Mission(2); }), {{CloseRequest}}},
        {"PartTooltip", For(VehicleComponentMenuTooltip, OpenPart), {{CloseRequest}}},
        {"LockedPartTooltip", For(VehicleComponentMenuTooltip, [] { return Part(true); }), {{CloseRequest}}},
        {"Pointer", For(SelectTutorial, ThePlayer), {{CloseRequest}}},
        {"SkipTutorial", For(SkipTutorial, ThePlayer), {{CloseRequest}}},
        {"CompareSave",
         [] { return MakeRef<ShowCompareSaveDialogControlEvent>(CompareSaveDialogViewState::ChooseSave, TwoSaves()); },
         {{CloseRequest}}},
        {"Suitcase", For(DialogType::Suitcase, Awarded(SuitcaseType::CampaignMission)), {{CloseRequest}}},
        {"Wheel", For(DialogType::Suitcase, Awarded(SuitcaseType::WheelOfFortune)), {{CloseRequest}}},
    };
}

std::vector<std::pair<DialogCase, Exit>> EveryExit()
{
    // Warning has two exits and so gives two parameters, one for OkButton and one for BackKey.
    // Each pair carries the whole dialog case, because the test also counts the events of the
    // exits it did not take.
    std::vector<std::pair<DialogCase, Exit>> exits;
    for (const DialogCase& dialog : EveryDialog::Cases())
        for (const Exit& exit : dialog.Exits)
            exits.emplace_back(dialog, exit);
    return exits;
}

TEST_P(EveryDialog, OpensAndLeavesOnce)
{
    const auto& [dialog, exit] = GetParam();
    const Ref<ShowDialogControlEvent> request = dialog.Request();
    GameEventSystem::Instance().AddEvent(request);
    // No frame is run after the event is added, so the machine must already be in the dialog state
    // here or the assertion below fails. The handle is taken now because a dialog that closes
    // itself can no longer be fetched after the run.
    const Handle<AbstractDialogView> view = Dialog();
    ASSERT_EQ(Current(), request->DialogType);
    Run(0.5f);
    // A dialog that confirms itself may be gone by now.
    for (const char* unresolved : {"#NUM", "#TEXT", "_ICON#", "dialogs.", "common."})
        EXPECT_TRUE(!view || Texts(view).find(unresolved) == std::string::npos) << Texts(view);

    // Counts posted events of exactly the expected type; an event of a derived class does not
    // match. A way without Posts counts zero.
    const auto actionsOf = [this](const Exit& way) {
        return std::ranges::count_if(Posted<IGameEvent>(),
                                     [&](const Ref<IGameEvent>& event) { return way.Posts && typeid(*event) == *way.Posts; });
    };
    // No frame runs between the two taps, so the second reaches a view that has just taken the
    // first. It must not lead to a second action.
    for (int tap = 0; tap < 2; ++tap)
        Take(exit, view);
    // The taps themselves may post nothing: the action is due only after frames have run and the
    // dialog leaves.
    EXPECT_EQ(actionsOf(exit), 0) << "acted while on the screen";

    // A waiting dialog gets a run of 12 to go by itself; the others get 0.6, as in Press.
    Run(exit.Control == Waiting ? 12.0f : 0.6f);
    EXPECT_TRUE(IsAtRest());
    EXPECT_FALSE(view);
    for (const Exit& way : dialog.Exits)
        if (way.Posts)
        {
            // In QuitMission, ConfirmButton must give one CancelMissionControlEvent, while
            // CloseButton and the back key must give none. Comparing pointers works because both
            // come from Posting, which yields the same one for the same type.
            EXPECT_EQ(actionsOf(way), way.Posts == exit.Posts ? 1 : 0) << way.Control;
        }
}

// With the empty prefix, a test is called EveryDialog.OpensAndLeavesOnce/Camera_BackKey, for
// example.
INSTANTIATE_TEST_SUITE_P(, EveryDialog, testing::ValuesIn(EveryExit()),
                         [](const auto& test) { return test.param.first.Name + "_" + test.param.second.Control; });
}
}
