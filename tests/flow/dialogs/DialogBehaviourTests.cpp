/*
 * Drives the game's dialogs through the DialogScreen fixture and checks what they show, what they
 * post and what they change in the player's economy. A test usually arranges the player, car or
 * mission, opens a dialog by its show event, presses a button or the back key, and lets time run
 * before it looks again. Results are read from two places: the live dialog, and the list of posted
 * events, which grows over a test, so loops take its size beforehand and compare with the growth.
 * Shared objects such as FsmInfo, Services, GameSounds and MissionSelection carry state into the
 * dialogs, so they have to be set before the dialog that depends on them opens. A loop over
 * several dialogs must bring the screen back to rest before its next round. The small classes
 * among the tests stand in for the sound player, the advert provider, the state of the game and an
 * award with a chosen number of cards.
 */
#include "DialogScreen.h"
#include "control/FsmInfo.h"
#include "control/events/GameFlowEvents.h"
#include "control/events/MenuEvents.h"
#include "control/events/TutorialEvents.h"
#include "economy/city/GameSounds.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/GameInfo.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/core/events/RequestEvents.h"
#include "economy/core/events/SelectionEvents.h"
#include "economy/core/persistence/PersistanceStorage.h"
#include "economy/garage/cards/CardUpgradable.h"
#include "economy/garage/cards/ICard.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/player/CompareSaveEntity.h"
#include "economy/player/PlayerDataInfo.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/player/store/MoneyPurchase.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "economy/player/tutorials/Tutorial.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Theme.h"
#include "platform/canvas/controls/Slider.h"
#include "platform/canvas/controls/Toggle.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/services/Services.h"
#include "platform/services/SupportDesk.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "presentation/dialogs/driving/InGamePauseDialogView.h"
#include "presentation/dialogs/general/CompareSaveDialogView.h"
#include "presentation/dialogs/missions/MissionMenuTooltipDialogView.h"
#include "presentation/dialogs/missions/SpeedupMissionDialogView.h"
#include "presentation/dialogs/purchases/AbstractConfirmPurchaseDialog.h"
#include "presentation/dialogs/results/AfterMissionDialogViews.h"
#include "presentation/garage/LevelBarViews.h"
#include "presentation/missions/MissionsMenuButtonViews.h"
#include "presentation/repair/RepairCardViews.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/base/TooltipTutorialTargetWidget.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/messages/MessageManager.h"
#include "ui/kit/widgets/StatusWidgets.h"

namespace Autoryn::Presentation
{
namespace
{
using Dialogs = DialogScreen;

// Reads how many items a refused command is short of. The result must be a refusal for lack of
// items, because its data is taken as item quantities without a check.
std::int64_t Missing(const Ref<CommandResult>& result)
{
    return As<ItemQuantityCommandData>(result->GetCommandData())->Delta;
}

/// The keys of every localised text, each followed by a bar.
std::string Keys(const Handle<Component>& root)
{
    std::string keys;
    // Takes the source strings, not the translated words, so the checks hold whatever the wording
    // is. The bar keeps the end of one key from joining the start of the next into a false match.
    for (const Handle<LocalizedText>& text : root->GetComponentsInChildren<LocalizedText>())
        keys += text->SourceString() + "|";
    return keys;
}

// Checks the result at two moments: at 1.6 seconds the awards are still playing and the money is
// unchanged, and 12 seconds later they have been paid and the dialog has gone.
TEST_F(Dialogs, TheResultPaysItsAwardsOnlyAfterPlayingThem)
{
    const std::int64_t money = Owned(ItemType::Money);
    Mission()->SetFinishedTime(DateTime::UtcNow());
    // Only the newest award of each kind is this mission's.
    const auto older = MakeRef<ItemsAward>(AwardType::MissionAward, ItemType::Money, 1000);
    // Added before the 150 with the same type and item, which makes it the older of the two.
    CurrentPlayer().AddAward(older);
    CurrentPlayer().AddAward(MakeRef<ItemsAward>(AwardType::MissionAward, ItemType::Money, 150));
    // The last argument sets this award apart from the 150. Both are paid, so the two count as
    // different kinds although type and item agree.
    CurrentPlayer().AddAward(MakeRef<ItemsAward>(AwardType::MissionAward, ItemType::Money, 40, true));

    Open<ShowMissionCompleteDialogControlEvent>(true, Mission());
    Run(1.6f);
    EXPECT_EQ(Current(), DialogType::MissionComplete);
    // Paying on opening would already fail here, before the longer run hides the difference.
    EXPECT_EQ(Owned(ItemType::Money), money);

    Run(12.0f);
    EXPECT_TRUE(IsAtRest());
    // 150 and 40 make the 190. Had the older award been paid as well, the sum would be 1190.
    EXPECT_EQ(Owned(ItemType::Money), money + 190);
    // The two paid awards have left the list and the older one is still there, unpaid, so payment
    // and removal go together.
    EXPECT_EQ(CurrentPlayer().Awards(), std::vector<Ref<IAward>>{older});
}

// The award is put in place before a failed result opens. It must still be in the list afterwards,
// and the count of one also relies on the player starting without awards.
TEST_F(Dialogs, AFailedMissionPaysNothing)
{
    CurrentPlayer().AddAward(MakeRef<ItemsAward>(AwardType::MissionAward, ItemType::Money, 150));
    Open<ShowMissionCompleteDialogControlEvent>(false, Mission());
    Run(2.0f);
    EXPECT_TRUE(IsAtRest());
    EXPECT_EQ(CurrentPlayer().Awards().size(), 1u);
}

// The player has the experience for the next level before the dialog opens, yet the level is
// raised by the dialog and not by the gain. It is therefore read twice, right after opening and
// after the dialog has gone.
TEST_F(Dialogs, TheLevelRisesAfterItsBannerHasBeenSeen)
{
    const int level = CurrentPlayer().GetLevel();
    // Adds exactly what is missing, so one level is due and the expected value is level + 1, not
    // more.
    CurrentPlayer().Inventory()->Add(ItemType::Experience, CurrentPlayer().Upgradable().RemainToNextLevel());
    Open<ShowPlayerLevelUpDialogControlEvent>(ThePlayer());
    EXPECT_EQ(CurrentPlayer().GetLevel(), level);
    Run(2.5f);
    EXPECT_TRUE(IsAtRest());
    EXPECT_EQ(CurrentPlayer().GetLevel(), level + 1);
}

// No button is pressed here: opening the dialog is enough to bring it back to rest with both
// events posted.
TEST_F(Dialogs, TheGameFinishesByItselfAtTheStartOfTheSameMission)
{
    FsmInfo::Instance().MissionState = MakeRef<FsmMissionState>(Return::No, nullptr);
    // The mission to return to comes from the current mission state, as the show event carries the
    // player and no mission.
    FsmInfo::Instance().MissionState->Mission = Mission();
    Open<ShowGameFinishDialogControlEvent>(ThePlayer());
    EXPECT_TRUE(IsAtRest());
    EXPECT_EQ(Posted<TeleportToMissionControlEvent>().size(), 1u);
    EXPECT_EQ(Posted<GameFinishedControlEvent>().size(), 1u);
}

// The last mission has none after it in its pack, so confirming cannot lead to a next start. The
// game is finished once and no teleport is posted.
TEST_F(Dialogs, DrivingOnAfterTheLastMissionOfAPackLeadsToTheMap)
{
    Open<ShowConfirmMissionNextDialogControlEvent>(Pack()->Missions().back());
    Press("ConfirmButton");
    EXPECT_TRUE(Posted<TeleportToMissionControlEvent>().empty());
    EXPECT_EQ(Posted<GameFinishedControlEvent>().size(), 1u);
}

TEST_F(Dialogs, TheWayToTheMapAfterAMissionCountsWhatWaitsInTheGarage)
{
    // An ordinary mission's dialog is opened first, so the badge is seen to change while the
    // dialog is up and not just when it is built.
    Open<ShowConfirmMissionNextDialogControlEvent>(Mission());
    const Handle<Transform> badge = Dialog()->GetTransform().Find("Window/Buttons/MapButton/Badge");
    // The hidden badge below proves something only if the garage has no news yet, so a count other
    // than zero stops the test.
    ASSERT_EQ(CurrentPlayer().GetGarage()->GetGarageNotificationCount(), 0);
    EXPECT_FALSE(badge->GetObject().IsActiveSelf());

    // A part that can now be upgraded is news in the garage.
    Own(ItemType::Money, 100000);
    // Fills the cards for one level. Together with the money owned, nothing is left to hold the
    // upgrade back, which is what the garage counts as news.
    Part()->Upgradable().AddCards(Part()->Upgradable().RemainToNextLevel());
    Run(0.1f);
    const int count = CurrentPlayer().GetGarage()->GetGarageNotificationCount();
    // With a count of zero the badge would rightly stay hidden, and the checks that follow would
    // be about nothing.
    ASSERT_GT(count, 0);
    EXPECT_TRUE(badge->GetObject().IsActiveSelf());
    // Compared with the garage's own count and not with a fixed number, so other news in the
    // garage does not break the test.
    EXPECT_EQ(badge->Find("Text")->GetComponent<Label>()->Text(), std::to_string(count));
}

TEST_F(Dialogs, ARetryAfterTheTimeRanOutShowsAClockWhereOtherEndingsShowTheFinishFlag)
{
    Open<ShowConfirmMissionRestartDialogControlEvent>(Mission());
    // The view is used directly because the show event carries the mission alone and says nothing
    // of how it was lost.
    const auto& view = *As<ConfirmMissionRestartDialogView>(Dialog());
    const Handle<Image> icon = Dialog()->GetTransform().Find("Window/Body/Story/Picture/Icon")->GetComponent<Image>();
    // Asks the image for its sprite at each call, since SetFailure swaps the sprite on the same
    // image.
    const auto shows = [&] { return icon->GetSprite()->Name; };
    // Before SetFailure is called the picture is already the flag, so a view that is told nothing
    // shows the ordinary ending.
    EXPECT_EQ(shows(), "icon_flag");

    view.SetFailure(true, "");
    EXPECT_EQ(shows(), "icon_clock");
    EXPECT_EQ(icon->GetColor(), Theme::Current().ColorOf("lightBlue"));
    // Going back matters as much as going there: sprite and colour must both be set for either
    // ending, or the clock's light blue would stay on the flag.
    view.SetFailure(false, "");
    EXPECT_EQ(shows(), "icon_flag");
    EXPECT_EQ(icon->GetColor(), Theme::Current().ColorOf("green"));
}

TEST_F(Dialogs, AJobThatComesOrGoesAfterAMissionSwapsTheWayBackAndItsProgress)
{
    Open<ShowConfirmMissionRestartDialogControlEvent>(Mission());
    // Looks at the object's own active flag, not at its parents, so a part that is switched off is
    // told from one that merely sits under a hidden parent.
    const auto shown = [this](const char* path) { return Dialog()->GetTransform().Find(path)->GetObject().IsActiveSelf(); };
    // The three parts are checked together because they change as one: with a job the back button
    // and the job's progress show, without it the map button does.
    const auto expectJob = [&](bool isJob) {
        EXPECT_EQ(shown("Window/Buttons/BackButton"), isJob);
        EXPECT_EQ(shown("Window/Buttons/MapButton"), !isJob);
        EXPECT_EQ(shown("Window/Body/Job"), isJob);
    };
    expectJob(false);

    // A money counter on the player is what makes the dialog treat the drive as a job. It is set
    // while the dialog is open, so the dialog has to notice the change itself.
    CurrentPlayer().SetJobMoneyCounter(MakeRef<DailyMissionItemCounter>(VehicleKind::Universal, ItemType::Money, 500));
    Run(0.1f);
    expectJob(true);
    const Handle<Transform> job = Dialog()->GetTransform().Find("Window/Body/Job");
    // Exactly one child, so the progress was built once. The next line takes that child by index
    // and needs it to exist.
    ASSERT_EQ(job->Children().size(), 1u);
    // A handle turns false when its object is destroyed, which lets the test tell destruction from
    // mere hiding further down.
    const Handle<SceneObject> progress = HandleOf(&job->Children()[0]->GetObject());

    CurrentPlayer().SetJobMoneyCounter(nullptr);
    Run(0.1f);
    // Taking the counter away has to restore the first state in full, map button included.
    expectJob(false);
    EXPECT_FALSE(progress) << "The old task's progress is given up";
    PressBackKey();
    EXPECT_EQ(Posted<GameFinishedControlEvent>().size(), 1u) << "A campaign mission leads back to the map";
    EXPECT_TRUE(Posted<GameJobFinishedControlEvent>().empty());
}

// Two rules of the pause: the back key works through its close buttons, and a vehicle that breaks
// meanwhile takes the screen over.
TEST_F(Dialogs, ThePauseKeepsTheBackKeyForItsCloseButtonsAndGivesWayToABrokenVehicle)
{
    Open<ShowInGamePauseDialogControlEvent>(ThePlayer());
    // With its close buttons inactive the pause offers no way out, so the back key must leave it
    // open.
    for (const Handle<IButton>& button : As<InGamePauseDialogView>(Dialog())->CloseButtons())
        button->SetActive(false);
    PressBackKey();
    EXPECT_EQ(Current(), DialogType::InGamePause);

    // Health at zero breaks the vehicle under the open pause, and no button is pressed to make
    // room for the next dialog.
    Car()->SetHealth(0.0f);
    Run(1.0f);
    EXPECT_EQ(Current(), DialogType::VehicleBroken);
    // The pause goes with None. Close is the result when a player dismisses a dialog, and nobody
    // did so here.
    EXPECT_EQ(Posted<HideDialogControlEvent>().at(0)->Result, HideDialogResult::None);
}

// A driver taps the pause's buttons where they always are, whether or not a job's earnings towards a purchase show there.
TEST_F(Dialogs, ThePausesButtonsStayWhereTheyAreWhenTheBarOfAJobsEarningsShows)
{
    // Collects the rectangles in the order of the names, not of the hierarchy, so the same index
    // means the same button in both measurements.
    const auto buttons = [this] {
        std::vector<Rect> rects;
        for (const char* name : {"ResumeButton", "RestartButton", "SettingsButton", "QuitButton", "CloseButton"})
            for (const Handle<IButton>& button : Dialog()->GetComponentsInChildren<IButton>())
                if (As<Component>(button)->GetObject().Name() == name)
                    rects.push_back(UiTools::GetWorldRect(RectTransform::Of(As<Component>(button)->GetTransform())));
        return rects;
    };
    Open<ShowInGamePauseDialogControlEvent>(ThePlayer());
    Run(1.0f);
    const std::vector<Rect> alone = buttons();
    // Five names must give five rectangles. A button that is missing or found twice would shift
    // the indexes used below.
    ASSERT_EQ(alone.size(), 5u);
    // The pause is closed and given a second to go, so the second measurement comes from a fresh
    // opening with the counter already set.
    Open<CloseDialogControlEvent>(DialogType::InGamePause);
    Run(1.0f);

    CurrentPlayer().SetJobMoneyCounter(MakeRef<DailyMissionItemCounter>(VehicleKind::Universal, ItemType::Money, 500));
    Open<ShowInGamePauseDialogControlEvent>(ThePlayer());
    Run(1.0f);
    // If the bar did not show, both measurements would be of the same layout and would agree
    // without proving anything.
    ASSERT_TRUE(Dialog()->GetTransform().Find("Window/Body/Job")->GetObject().IsActiveInHierarchy());
    const std::vector<Rect> besideTheBar = buttons();
    ASSERT_EQ(besideTheBar.size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i)
    {
        // Half a unit of play allows for rounding in the layout, and a real shift would be larger.
        EXPECT_NEAR(besideTheBar[i].X, alone[i].X, 0.5f) << i;
        EXPECT_NEAR(besideTheBar[i].Y, alone[i].Y, 0.5f) << i;
    }
    // And the bar lies within the screen, clear of the buttons.
    const Rect screen = UiTools::GetWorldRect(*Canvas()->GetComponent<RectTransform>());
    const Rect bar = UiTools::GetWorldRect(RectTransform::Of(*Dialog()->GetTransform().Find("Window/Body/Job")));
    EXPECT_GE(bar.Y, screen.Y);
    // Index 3 is QuitButton, the fourth name in the list above. The bar's far edge may touch that
    // button's near edge but not pass it.
    EXPECT_LE(bar.Y + bar.Height, besideTheBar[3].Y);
}

// The text is cut into pages at each page mark, and both the next button and the back key turn
// them. A page turned past the last one closes the dialog.
TEST_F(Dialogs, AMessageTurnsItsPagesAndANewOneStartsAtTheFirst)
{
    Open<ShowMessageTutorialDialogControlEvent>("one<page>two<page>three", "");
    Press("NextButton");
    EXPECT_EQ(Texts(Dialog()), "two|");

    // Sent while the first message is on its second page. Keeping the old page number would show
    // "five" here.
    Open<ShowMessageTutorialDialogControlEvent>("four<page>five", "");
    EXPECT_EQ(Texts(Dialog()), "four|");
    PressBackKey();
    EXPECT_EQ(Texts(Dialog()), "five|");
    // "five" is the second page of two, so this press has no page left to turn to and ends the
    // message.
    Press("NextButton");
    EXPECT_TRUE(IsAtRest());
}

TEST_F(Dialogs, AMessageHidesItsNextButtonWhileAPageTurnsAndTheBackKeyWaitsForIt)
{
    Open<ShowMessageTutorialDialogControlEvent>("one<page>two<page>three", "");
    // Reads the flag behind the button's animation, which changes as soon as the turn begins,
    // whatever the button looks like at that moment.
    const auto showsNext = [this] { return Dialog()->Saver().GetBool("ShowNextButton"); };
    EXPECT_TRUE(showsNext());
    // The click is followed by just 0.05 seconds, which catches the page in the middle of its
    // turn, while the button is hidden.
    Click(Dialog(), "NextButton");
    Run(0.05f);
    EXPECT_FALSE(showsNext());
    // Calls the view's own handler, so the key surely reaches this dialog during the turn.
    As<ICanProcessAndroidBackButtonView>(Dialog())->OnAndroidBackButtonClick();
    Run(0.6f);
    EXPECT_TRUE(showsNext());
    // Had the key been remembered or acted on, the message would by now stand at "three".
    EXPECT_EQ(Texts(Dialog()), "two|") << "The key went by while the button was hidden";
}

TEST_F(Dialogs, AFadeTutorialLightsItsTargetAndTurnsItsPages)
{
    // The target is a real button placed on the canvas, because the dialog sizes its hole by the
    // target's rectangle.
    const Handle<SceneObject> button = Instantiate(Resources::RequireTemplate("ui/kit/GreenButton"), {.Parent = Canvas()});
    const auto target = button->GetComponent<IButton>()->GetTooltipTutorialTarget();
    // The second page holds a placeholder and the value for it: "two #TEXT1#" with "cars" has to
    // come out as "two cars".
    Open<ShowFadeTutorialDialogControlEvent>(
        std::vector<FadeTutorialPage>{{"one", {}, target}, {"two #TEXT1#", {{"#TEXT1#", "cars"}}, target}});
    // The hole is 20 units wider than the button, so the light leaves a margin around it.
    EXPECT_NEAR(RectTransform::Of(*Dialog()->GetObject().Find("Hole")).Size().x, RectTransform::Of(*button).Size().x + 20.0f,
                0.5f);

    Press("NextButton");
    // Compares the beginning only, as the dialog has other texts after the page's own, such as
    // those of its buttons.
    EXPECT_TRUE(Texts(Dialog()).starts_with("two cars|"));
    // New pages arrive while the second of the old ones is up. Two presses then end the dialog:
    // one turns to "four", the other closes it.
    Open<ShowFadeTutorialDialogControlEvent>(std::vector<FadeTutorialPage>{{"three", {}, target}, {"four", {}, target}});
    EXPECT_TRUE(Texts(Dialog()).starts_with("three|")) << "New pages start at the first";
    Press("NextButton");
    Press("NextButton");
    EXPECT_TRUE(IsAtRest());
}

TEST_F(Dialogs, AWarningNamesItsStateInItsTitleAndTextAndTheCloudTutorialIsAlwaysTheFirstCloudWarning)
{
    // Builds the two keys that a state needs. For NoDataExists they end in "title_NoDataExists&"
    // and "description_NoDataExists&", and the closing ampersand keeps a shorter state name from
    // matching a longer one.
    const auto shows = [this](std::string_view state) {
        const std::string keys = Keys(Dialog());
        for (const char* part : {"title_", "description_"})
            EXPECT_NE(keys.find(Format("&prefabs.dialogs.warningDialog.{0}{1}&", part, state)), std::string::npos) << keys;
    };
    // Goes through the whole enumeration, so a state added later is checked as well and needs a
    // title and a description of its own.
    for (const WarningDialogViewState state : EnumValues<WarningDialogViewState>())
    {
        Open<ShowWarningDialogControlEvent>(state);
        ASSERT_EQ(Current(), DialogType::Warning);
        shows(EnumName(state));
        Press("OkButton");
        // The next round opens the same dialog type, so the former one must have gone or its texts
        // would be the ones examined.
        ASSERT_TRUE(IsAtRest());
    }
    // This dialog is asked for by its type, with the player as model and no warning state, and
    // still has to show the keys of Cloud1.
    Open<ShowDialogControlEvent>(DialogType::CloudTutorial, ThePlayer());
    ASSERT_EQ(Current(), DialogType::CloudTutorial);
    shows("Cloud1");
}

/// Hears the sound with which a dialog asks its question.
struct Questions final : ISoundPlayer
{
    void PlaySound(const std::string& name, float volume) override
    {
        if (name == "Question")
            Heard.push_back(volume);
    }
    std::vector<std::string> ManOuchSoundNames() const override { return {}; }

    std::vector<float> Heard;
};

// Each row pairs a request with whether its dialog asks aloud. The rows differ in how they are
// built but share one base event, so a single loop can post them.
TEST_F(Dialogs, EveryDialogAsksItsQuestionAloudButTheLevelUpTheSavesAndTheSkipButton)
{
    const auto heard = MakeRef<Questions>();
    // The listener has to be in place before the first dialog opens, or its question would go
    // unheard.
    GameSounds::SetPlayer(heard);
    const auto saves = Registered(MakeRef<CompareSaveEntity>());
    const std::pair<Ref<ShowDialogControlEvent>, bool> dialogs[] = {
        {MakeRef<ShowWarningDialogControlEvent>(WarningDialogViewState::NoDataExists), true},
        {MakeRef<ShowConfirmResetProgressDialogControlEvent>(ThePlayer()), true},
        {MakeRef<ShowCameraSettingsDialogControlEvent>(), true},
        {MakeRef<ShowMessageTutorialDialogControlEvent>("one", ""), true},
        {MakeRef<ShowPlayerLevelUpDialogControlEvent>(ThePlayer()), false},
        {MakeRef<ShowCompareSaveDialogControlEvent>(CompareSaveDialogViewState::LoadSave, saves), false},
        {MakeRef<ShowSkipTutorialDialogControlEvent>(), false},
    };
    for (const auto& [request, asks] : dialogs)
    {
        // The list is emptied for each dialog, so a count never includes the question of the one
        // before.
        heard->Heard.clear();
        GameEventSystem::Instance().AddEvent(request);
        Run(0.1f);
        // Compares the whole list: one question at volume 1, or none. A question asked twice or
        // more softly fails too.
        EXPECT_EQ(heard->Heard, asks ? std::vector<float>{1.0f} : std::vector<float>{}) << EnumName(request->DialogType);
        // The dialog is destroyed and the screen checked for rest, since the next request needs a
        // screen with no dialog on it.
        Open<DestroyDialogControlEvent>(request->DialogType);
        Run(2.0f);
        ASSERT_TRUE(IsAtRest()) << EnumName(request->DialogType);
    }
}

// As the machines pass back through a dialog that they close again at once, on their way to the store.
TEST_F(Dialogs, ADialogClosedInTheFrameThatShowedItAsksNothing)
{
    // The sound belongs to a dialog that stays, not to the request for one. Closing it before a
    // frame has run must therefore leave the list empty.
    const auto heard = MakeRef<Questions>();
    GameSounds::SetPlayer(heard);
    // Shows and closes by plain posts, with no run of time in the test between the two.
    GameEventSystem::Post<ShowConfirmResetProgressDialogControlEvent>(ThePlayer());
    ASSERT_EQ(Current(), DialogType::ConfirmResetProgress);
    GameEventSystem::Post<CloseDialogControlEvent>(DialogType::ConfirmResetProgress);
    Run(1.0f);
    EXPECT_TRUE(IsAtRest());
    EXPECT_TRUE(heard->Heard.empty());

    // The same dialog, left open this time, does ask. Without this the silence above could come
    // from a listener that hears nothing.
    Open<ShowConfirmResetProgressDialogControlEvent>(ThePlayer());
    EXPECT_EQ(heard->Heard.size(), 1u);
}

// The order of the events is the rule here: the dialogs that may lie underneath close first, then
// the game learns how the mission is left, and the cancel comes last.
TEST_F(Dialogs, LeavingAMissionTellsTheGameHowBeforeItIsCancelled)
{
    using Order = std::vector<std::string>;
    // Quitting also reports the vehicle as not broken and forbids a restart. Restarting allows it
    // and says nothing of the vehicle.
    const std::pair<DialogType, Order> ways[] = {
        {DialogType::ConfirmGameQuit, {"close VehicleBroken", "close InGamePause", "broken no", "can restart no", "cancel"}},
        {DialogType::ConfirmGameRestart, {"close VehicleBroken", "close InGamePause", "can restart yes", "cancel"}},
    };
    for (const auto& [type, expected] : ways)
    {
        // Events of the first round are still in the list in the second, so reading starts where
        // this round began.
        const std::size_t before = Posted<IGameEvent>().size();
        Open<ShowDialogControlEvent>(type, Mission());
        Press("ConfirmButton");
        Order order;
        const auto events = Posted<IGameEvent>();
        for (std::size_t i = before; i < events.size(); ++i)
        {
            // Turns the events that matter into words and passes over the rest, so further events
            // in between do no harm while a change of order does.
            const IGameEvent* event = events[i].Get();
            if (const auto* close = As<CloseDialogControlEvent>(event))
                order.push_back("close " + std::string(EnumName(close->DialogType)));
            else if (const auto* broken = As<GameVehicleBrokenControlEvent>(event))
                order.push_back(broken->IsVehicleBroken ? "broken yes" : "broken no");
            else if (const auto* restart = As<GameCanRestartControlEvent>(event))
                order.push_back(restart->CanRestart ? "can restart yes" : "can restart no");
            else if (Is<CancelMissionControlEvent>(event))
                order.push_back("cancel");
        }
        EXPECT_EQ(order, expected) << EnumName(type);
        EXPECT_TRUE(IsAtRest());
    }
}

// A question about leaving makes no sense once the mission is over. It closes as if dismissed and
// must not cancel what has already ended.
TEST_F(Dialogs, AQuestionToLeaveAMissionLapsesWhenTheMissionEndsByItself)
{
    for (const DialogType type : {DialogType::ConfirmGameQuit, DialogType::ConfirmGameRestart})
    {
        Open<ShowDialogControlEvent>(type, Mission());
        ASSERT_EQ(Current(), type);
        // Raises the mission's own signal while the question is open, and no button is pressed.
        Mission()->MissionFinished.Raise(Mission(), true);
        Run(0.6f);
        ASSERT_TRUE(IsAtRest()) << EnumName(type);
        // The hide of this round is the last one in the list, hence back and not an index.
        EXPECT_EQ(Posted<HideDialogControlEvent>().back()->Result, HideDialogResult::Close);
    }
    // Checked after both rounds, so neither the quit nor the restart question may have let its
    // answer through.
    EXPECT_TRUE(Posted<GameCanRestartControlEvent>().empty());
    EXPECT_TRUE(Posted<CancelMissionControlEvent>().empty());
}

TEST_F(Dialogs, AnsweringTheRatingQuestionEndsItForGoodAndAskingForHelpLeavesItOpen)
{
    // The local desk reports a request for the help page as a signal, so the test can count
    // requests without a page being opened.
    const auto desk = As<LocalSupportDesk>(Services::Instance().SupportDesk);
    ASSERT_TRUE(desk);
    int helpPages = 0;
    int ignored = 0;
    const Connection help = desk->HelpPageRequested.Connect([&] { ++helpPages; });
    const Connection ignoring = CurrentPlayer().GetPlayerDataInfo()->RateGameDialogIgnored.Connect([&] { ++ignored; });

    Open<ShowRateGameDialogControlEvent>();
    // Asking for help is not an answer: the page is requested and the question stays open.
    Press("NeedImprovementsButton");
    EXPECT_EQ(helpPages, 1);
    EXPECT_EQ(Current(), DialogType::RateGame);
    // Closing gives no answer either, so the signal that ends the question for good must not have
    // come.
    Press("CloseButton");
    EXPECT_TRUE(IsAtRest());
    EXPECT_EQ(ignored, 0) << "Closed, it may ask again";

    // Both dialogs end the matter by their confirm button: the one that asks for a rating and the
    // one that asks whether to stop asking.
    for (const DialogType type : {DialogType::RateGame, DialogType::ConfirmDisableRateGame})
    {
        const int before = ignored;
        Open<ShowDialogControlEvent>(type, ThePlayer());
        ASSERT_EQ(Current(), type);
        Press("ConfirmButton");
        EXPECT_TRUE(IsAtRest());
        // Counted from before the press, so each of the two dialogs has to raise the signal once
        // by itself.
        EXPECT_EQ(ignored, before + 1) << EnumName(type);
    }
    EXPECT_TRUE(CurrentPlayer().GetPlayerDataInfo()->IsIgnoreRateGameDialog());
    // Still the one request from the start, so confirming does not open the help page.
    EXPECT_EQ(helpPages, 1);
}

// The back key stands for a press of a close button. With none showing it does nothing, and with
// one showing it closes without confirming.
TEST_F(Dialogs, TheBackKeyClosesOnlyWhileACloseButtonShows)
{
    Open<ShowConfirmResetProgressDialogControlEvent>(ThePlayer());
    // Checked for being empty below, since back() on an empty list would be undefined and the loop
    // would switch nothing off.
    const auto closeButtons = As<AbstractConfirmDialogView>(Dialog())->CloseButtons();
    ASSERT_FALSE(closeButtons.empty());
    for (const Handle<IButton>& button : closeButtons)
        button->SetActive(false);
    PressBackKey();
    EXPECT_EQ(Current(), DialogType::ConfirmResetProgress);

    // One of the close buttons is enough to give the key its meaning back.
    closeButtons.back()->SetActive(true);
    PressBackKey();
    EXPECT_TRUE(IsAtRest());
    EXPECT_EQ(Posted<HideDialogControlEvent>().at(0)->Result, HideDialogResult::Close);
    // The way out must not be taken for consent: no reset of the progress was asked for.
    EXPECT_TRUE(Posted<ResetProgressEvent>().empty());
}

// An open confirmation depends on its model. When the award leaves the container the dialog has to
// go too, and by the ordinary hide, which the posted event proves.
TEST_F(Dialogs, AConfirmationWhoseModelIsTakenAwayClosesThroughItsMachine)
{
    const auto award = Registered(MakeRef<ItemsAward>(AwardType::WatchAD, ItemType::Money, 250));
    Open<ShowConfirmApplyAwardDialogControlEvent>(award);
    ASSERT_EQ(Current(), DialogType::ConfirmApplyAward);
    // Nothing is pressed or posted by the test after this, so the close below is the dialog's own
    // answer to losing its model.
    award->Unregister(EntityContainer::Instance());
    Run(0.6f);
    EXPECT_TRUE(IsAtRest());
    const auto hides = Posted<HideDialogControlEvent>();
    // Exactly one hide, so the loss of the model does not close the dialog twice.
    ASSERT_EQ(hides.size(), 1u);
    EXPECT_EQ(hides[0]->Result, HideDialogResult::Close);
}

// Runs the same award through both buttons. Money and award must move together: confirmed, 250
// comes in and the award goes; closed, neither changes.
TEST_F(Dialogs, AnAwardIsPaidOnlyWhenItsQuestionIsConfirmed)
{
    for (const std::string_view button : {"CloseButton", "ConfirmButton"})
    {
        const auto award = MakeRef<ItemsAward>(AwardType::WatchAD, ItemType::Money, 250);
        // Each round adds a new award of its own. The one left over from the closed round stays
        // with the player, so the count below looks for this award and not for the size of the
        // list.
        CurrentPlayer().AddAward(award);
        const std::int64_t money = Owned(ItemType::Money);
        Open<ShowConfirmApplyAwardDialogControlEvent>(award);
        ASSERT_EQ(Current(), DialogType::ConfirmApplyAward);
        Press(button);
        EXPECT_TRUE(IsAtRest());
        const bool paid = button == "ConfirmButton";
        EXPECT_EQ(Owned(ItemType::Money), money + (paid ? 250 : 0)) << button;
        EXPECT_EQ(std::ranges::count(CurrentPlayer().Awards(), award), paid ? 0 : 1) << button;
    }
}

TEST_F(Dialogs, ASuitcaseAwardShowsTheSmallestStoreSuitcaseThatHoldsItsCards)
{
    // Gives the number of cards directly, so the cases can sit exactly at and just beyond the size
    // of a suitcase.
    struct CardsAward final : SuitcaseAward
    {
        explicit CardsAward(std::int64_t cards) : _cards(cards) {}
        std::int64_t FreeCardCount() const override { return _cards; }
        std::int64_t _cards;
    };

    // The store lists its suitcases of 6, 14, 30 and 60 cards largest first, so the choice cannot lean on its order.
    std::ranges::reverse(CurrentPlayer().GetGameStore()->SuitcasePurchases());
    // The sizes 6, 14, 30 and 60 belong to suitcase1 to suitcase4. 7 no longer fits 6 and takes
    // the 14, while 14 itself still fits it. 61 is more than the largest holds, which is shown all
    // the same.
    const struct
    {
        std::int64_t Cards;
        const char* Shown;
    } cases[] = {{0, "suitcase1"}, {7, "suitcase2"}, {14, "suitcase2"}, {60, "suitcase4"}, {61, "suitcase4"}};
    for (const auto& [cards, shown] : cases)
    {
        Open<ShowConfirmApplyAwardDialogControlEvent>(Registered(MakeRef<CardsAward>(cards)));
        ASSERT_EQ(Current(), DialogType::ConfirmApplyAward);
        // Without this an unknown name could give an empty icon on both sides, and the comparison
        // would pass.
        ASSERT_TRUE(SpriteManager::GetGamePurchaseStoreIcon(shown));
        const Handle<Transform> icon = Dialog()->GetTransform().Find("Window/Body/Story/Picture/Icon");
        EXPECT_EQ(icon->GetObject().GetComponent<Image>()->GetSprite(), SpriteManager::GetGamePurchaseStoreIcon(shown))
            << cards << " cards";
        GameEventSystem::Post<CloseDialogControlEvent>(DialogType::ConfirmApplyAward);
        // Time for the dialog to go, so the next case opens it afresh with its own award.
        Run(0.6f);
    }
}

TEST_F(Dialogs, AnOfferOfTheStoreIsTitledByTheNameThatTheStoreGivesIt)
{
    GameStore& store = *CurrentPlayer().GetGameStore();
    // Opens the offer, reads its title and closes it again, so each purchase is read from a newly
    // opened dialog.
    const auto titleOf = [&](const Ref<GamePurchase>& purchase, bool forRealMoney) {
        if (forRealMoney)
            Open<ShowConfirmIAPPurchaseDialogControlEvent>(purchase, IAPPurchaseDialogViewState::None);
        else
            Open<ShowConfirmPurchaseDialogControlEvent>(purchase);
        // Both events lead to the same dialog type, which is why one closing event serves for
        // both.
        EXPECT_EQ(Current(), DialogType::ConfirmPurchase);
        const std::string title = Dialog()->GetTransform().Find("Window/Header/Title")->GetObject().GetComponent<Label>()->Text();
        GameEventSystem::Post<CloseDialogControlEvent>(DialogType::ConfirmPurchase);
        Run(0.6f);
        return title;
    };
    // Suitcases, coins and crystals, each kind in all its sizes.
    const auto check = [&](const auto& purchases, bool forRealMoney) {
        // With a single purchase the check for different titles would hold by itself.
        ASSERT_GE(purchases.size(), 2u);
        std::set<std::string> titles;
        for (const auto& purchase : purchases)
        {
            const std::string title = titleOf(purchase, forRealMoney);
            EXPECT_EQ(title, TextParameters::LocalizeString(StoreKeyBuilder::BuildGamePurchaseTitleKey(purchase->Id())));
            titles.insert(title);
        }
        // A set drops duplicates, so two purchases with the same title make it smaller than the
        // list.
        EXPECT_EQ(titles.size(), purchases.size()) << "each is told from the others";
    };
    check(store.SuitcasePurchases(), false);
    check(store.MoneyPurchases(), false);
    check(store.IAPPurchases(), true);
}

// Whatever lies underneath must not shine through, so the dim has to be opaque. Three kinds of
// suitcase are tried, as the dialog may dress itself by kind.
TEST_F(Dialogs, ASuitcaseHidesTheDialogsBeneathItWhole)
{
    // It opens over the result of a mission, or over the upgrade that a tutorial's gift is for.
    for (const SuitcaseType type : {SuitcaseType::CampaignMission, SuitcaseType::WheelOfFortune, SuitcaseType::Store})
    {
        // Applying the award is what gives the player the suitcase, which is then the last in the
        // list.
        MakeRef<SuitcaseAward>(AwardType::MissionAward, type, VehicleKind::Universal, 0)->ApplyAward();
        Ref<Suitcase> suitcase = CurrentPlayer().Suitcases().back();
        Open<ShowDialogControlEvent>(DialogType::Suitcase, std::move(suitcase));
        Run(1.0f);
        ASSERT_EQ(Current(), DialogType::Suitcase);
        const Handle<Transform> dim = Dialog()->GetTransform().Find("Dim");
        ASSERT_TRUE(dim);
        // Just below 1 to allow for the rounding of a fade that ends there.
        EXPECT_GE(dim->GetObject().GetComponent<Image>()->GetColor().A, 0.999f) << EnumName(type);
        GameEventSystem::Post<CloseDialogControlEvent>(DialogType::Suitcase);
        Run(0.6f);
    }
}

TEST_F(Dialogs, AnAnimatedDialogMakesRoomWhileAMessageWaits)
{
    // In the game, where the queue of plain messages is shown.
    FsmInfo::Instance().GameState = MakeRef<State>(Return::No, nullptr);
    // The state must be active and not merely set, as the next lines rely on the message being
    // shown.
    FsmInfo::Instance().GameState->Activate();
    MessageManager& messages = MessageManager::Instance();
    messages.GetMessageWidget().AddMessage("Hello", 1.0f);
    Run(0.1f);
    // The message is already up when the dialog opens, so the flag has to be right from the start
    // and not only on a later change.
    Open<ShowCameraSettingsDialogControlEvent>();
    const auto hasMessage = [this] {
        // The cast is to a reference: a dialog without an animated window makes it throw, and the
        // test fails instead of reading a wrong object.
        return dynamic_cast<AnimatorDialogWindow&>(Dialog()->GetDialogWindow()).Saver().GetBool("HasMessage");
    };
    EXPECT_TRUE(hasMessage());
    // Takes the message away while the dialog stays open, and the flag must follow.
    messages.HideAllMessages();
    Run(0.1f);
    EXPECT_FALSE(hasMessage());
}

// The controls write to the settings, and the settings write back to the controls. Both directions
// are checked.
TEST_F(Dialogs, TheCameraFollowsItsControls)
{
    const Economy::CameraSettings& camera = *PlayerManager::Settings()->GetCameraSettings();
    Open<ShowCameraSettingsDialogControlEvent>();
    // The slider's steps are twentieths of the position: 11 gives 11 / 20 = 0.55, and below 0.25
    // gives 5.
    Dialog()->GetObject().GetComponentInChildren<Slider>()->SetValue(11.0f);
    Dialog()->GetObject().GetComponentInChildren<Toggle>()->SetOn(false);
    EXPECT_FLOAT_EQ(camera.CameraNormalizedPosition(), 0.55f);
    // The toggle and the setting run opposite ways: switched off, the toggle gives a camera mode
    // of true.
    EXPECT_TRUE(camera.CameraMode());
    EXPECT_NE(Texts(Dialog()).find("0.55|"), std::string::npos);

    const Ref<GameSettings> before = PlayerManager::Settings();
    // Loading puts a new settings object in place of the old one. A dialog that held on to the
    // object it opened with would miss the change that follows.
    PlayerManager::LoadSettings();
    ASSERT_NE(PlayerManager::Settings(), before);
    PlayerManager::Settings()->GetCameraSettings()->SetCameraNormalizedPosition(0.25f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(Dialog()->GetObject().GetComponentInChildren<Slider>()->Value(), 5.0f) << "It follows the settings loaded";
}

TEST_F(Dialogs, AnUnaffordableCardLeadsToAConversionThatBuysIt)
{
    const Ref<CardPurchase> purchase = CardOnSale();
    Own(ItemType::Money, 1);
    Own(ItemType::Crystal, 500);
    const std::int64_t rate = ConfigHelper::LastSuccessConfig()->GetGlobalVariables().GemToCoinConversion();
    // Whole crystals, rounded up: at a rate of 100, a shortfall of 250 gives (250 + 99) / 100 = 3,
    // while 200 gives exactly 2. The shortfall is the price less the one coin owned.
    const std::int64_t crystals = (Missing(purchase->CanPurchase()) + rate - 1) / rate;

    Open<ShowConfirmPurchaseDialogControlEvent>(purchase);
    Press("ConfirmButton");
    // The purchase dialog is replaced and not dismissed, so its hide carries None.
    EXPECT_EQ(Posted<HideDialogControlEvent>().at(0)->Result, HideDialogResult::None);
    ASSERT_EQ(Current(), DialogType::ConvertCrystals) << "The offer waits for the hide, or the busy machine drops it";
    // One press both converts the crystals and buys the card, as the last check of the count
    // shows.
    Press("ConfirmButton");
    EXPECT_EQ(Owned(ItemType::Crystal), 500 - crystals);
    // The one coin and the converted shortfall make up the price and are spent to the last.
    // Rounding the crystals up leaves no change in coins.
    EXPECT_EQ(Owned(ItemType::Money), 0);
    EXPECT_EQ(purchase->PurchasesCount(), 1);
}

// Calls the answer to a refusal directly, with refusals made by hand, so each kind of missing item
// can be tried without arranging a purchase that lacks it.
TEST_F(Dialogs, ARefusedPurchaseOffersOnlyWhatCanBeBought)
{
    const Ref<CardPurchase> purchase = CardOnSale();
    // Missing crystals are offered with the purchase as model, missing coins with the object
    // handed in as the last argument, here the car. Unknown means that no dialog is expected.
    const struct
    {
        Ref<ICommandData> Refusal;
        DialogType Offer;
        Ref<IEntity> Model;
    } cases[] = {
        {MakeRef<ItemQuantityCommandData>(ItemType::Crystal, 3, 5), DialogType::OfferBuyCrystals, purchase},
        {MakeRef<ItemQuantityCommandData>(ItemType::Money, 3, 5), DialogType::ConvertCrystals, Car()},
        // Buying cards takes no purchase as its model, and nothing sells stars.
        {MakeRef<ItemQuantityCommandData>(ItemType::Cards, 1, 1), DialogType::Unknown, nullptr},
        {MakeRef<ItemQuantityCommandData>(ItemType::RepairLarge, 1, 1), DialogType::Unknown, nullptr},
        {MakeRef<ItemQuantityCommandData>(ItemType::Star, 1, 1), DialogType::Unknown, nullptr},
    };
    for (const auto& [refusal, offer, model] : cases)
    {
        // Counts from before the call, so a second offer for the same refusal would be seen, as
        // would one where none is due.
        const std::size_t before = Posted<ShowDialogControlEvent>().size();
        AnswerRefusedPurchase(purchase, refusal, Car());
        const auto shown = Posted<ShowDialogControlEvent>();
        ASSERT_EQ(shown.size(), before + (offer == DialogType::Unknown ? 0 : 1)) << refusal->ToString();
        if (offer != DialogType::Unknown)
        {
            EXPECT_EQ(shown.back()->DialogType, offer);
            EXPECT_EQ(shown.back()->Model, model);
        }
    }
    // Items that cannot be offered are passed over in silence, without even a warning.
    EXPECT_TRUE(Posted<WarningMessageEvent>().empty());
    // A refusal that is not about items has no offer to lead to, so here the player is told in
    // words.
    AnswerRefusedPurchase(purchase, CommandData::GetData(CommandStatus::MaxLevelReached), Car());
    EXPECT_EQ(Posted<WarningMessageEvent>().size(), 1u);
}

TEST_F(Dialogs, ACrystalPackWaitsForItsTransactionAndClosesWhenItEnds)
{
    const Ref<ItemsIAPGamePurchase> pack = CurrentPlayer().GetGameStore()->IAPPurchases().at(0);
    // The ways a transaction can end, with the warnings due for each. An empty value stands for
    // success. A player who cancels knows it already, so only the declined payment is reported.
    const std::pair<std::optional<PurchaseResult>, std::size_t> ends[] = {
        {std::nullopt, 0}, {PurchaseResult::UserCancelled, 0}, {PurchaseResult::PaymentDeclined, 1}};
    for (const auto& [failure, warnings] : ends)
    {
        const std::size_t warnedBefore = Posted<WarningMessageEvent>().size();
        Open<ShowConfirmIAPPurchaseDialogControlEvent>(pack, IAPPurchaseDialogViewState::None);
        const Handle<AbstractDialogView> view = Dialog();
        const Handle<Component> confirm = view->GetTransform().Find("Window/Buttons/ConfirmButton");
        EXPECT_TRUE(confirm->GetObject().IsActiveInHierarchy());
        // The same dialog is asked for again with another state. It must change in place, which
        // the comparison with the first view proves.
        Open<ShowConfirmIAPPurchaseDialogControlEvent>(pack, IAPPurchaseDialogViewState::WaitTransaction);
        EXPECT_EQ(Dialog(), view);
        EXPECT_FALSE(confirm->GetObject().IsActiveInHierarchy()) << "The transaction runs";

        if (failure)
            pack->IAPPurchaseFailed.Raise(pack, *failure);
        else
            pack->PurchaseCompleted.Raise(pack);
        // Success and failure close the dialog alike, so the check for rest is the same for both.
        Run(0.6f);
        EXPECT_TRUE(IsAtRest());
        const auto warned = Posted<WarningMessageEvent>();
        // Compared with the count before this round, since warnings from earlier rounds stay in
        // the list.
        ASSERT_EQ(warned.size(), warnedBefore + warnings);
        if (warnings)
        {
            EXPECT_EQ(warned.back()->Message,
                      TextParameters::LocalizeString("&prefabs.store.purchaseFailMessage_PaymentDeclined&"));
        }
    }
}

// Follows the chain of offers when both currencies are short: the conversion leads on to crystals,
// and that second offer goes away by itself when the coins arrive some other way.
TEST_F(Dialogs, AConversionWithoutCrystalsOffersThemAndThatOfferClosesOnceItIsNotNeeded)
{
    Own(ItemType::Money, 1);
    Own(ItemType::Crystal, 0);
    Open<ShowOfferConvertCrystalsDialogControlEvent>(CardOnSale());
    Press("ConfirmButton");
    // With no crystals to convert the press must change nothing in the purse.
    EXPECT_EQ(Owned(ItemType::Money), 1);
    ASSERT_EQ(Current(), DialogType::OfferBuyCrystals);

    // Coins enough for the card arrive while crystals are on offer. The whole 4000 remains below,
    // so the offer closes without buying the card.
    Own(ItemType::Money, 4000);
    Run(0.6f);
    EXPECT_TRUE(IsAtRest());
    EXPECT_EQ(Owned(ItemType::Money), 4000);
}

TEST_F(Dialogs, AConversionNoLongerNeededSpendsNoCrystalsAndRunsTheRefusedCommand)
{
    const Ref<VehicleComponent> part = Part();
    ICardUpgradable& levels = part->Upgradable();
    // The cards are made complete, so coins are the one thing missing and the conversion is the
    // right offer.
    levels.AddCards(levels.RemainToNextLevel());
    const int level = levels.CurrentLevelIndex();
    Own(ItemType::Money, 0);
    Own(ItemType::Crystal, 500);
    Open<ShowOfferConvertCrystalsDialogControlEvent>(part);
    ASSERT_EQ(Current(), DialogType::ConvertCrystals);

    Own(ItemType::Money, 100000); // Earned while the offer waited
    Press("ConfirmButton");
    EXPECT_TRUE(IsAtRest());
    // The confirmation still does what the player wanted, the upgrade, but pays for it with the
    // coins that are there now.
    EXPECT_EQ(levels.CurrentLevelIndex(), level + 1);
    EXPECT_EQ(Owned(ItemType::Crystal), 500);
    EXPECT_TRUE(Posted<ShowOfferBuyCrystalsDialogControlEvent>().empty());
}

TEST_F(Dialogs, AnOfferOfCardsCountsWhatIsMissing)
{
    ICardUpgradable& levels = Car()->Upgradable();
    const int required = levels.RequiredToNextLevel();
    ASSERT_GT(required, 1);
    // Brings the collected cards to exactly one, whatever the count was: with 4 collected it adds
    // 1 - 4 = -3.
    levels.AddCards(1 - levels.CardsCollected());
    Open<ShowOfferBuyCardsDialogControlEvent>(Car());
    EXPECT_NE(Texts(Dialog()).find("1/" + std::to_string(required)), std::string::npos) << Texts(Dialog());
    // Searches inactive buttons too. A button that is hidden then answers false, while one that
    // does not exist is reported as a failure and not mistaken for hidden.
    const auto shown = [this](std::string_view name) {
        for (const Handle<IButton>& button : Dialog()->GetComponentsInChildren<IButton>(Search::IncludeInactive))
            if (As<Component>(button)->GetObject().Name() == name)
                return As<Component>(button)->GetObject().IsActiveInHierarchy();
        ADD_FAILURE() << "No button " << name;
        return false;
    };
    // A card can be bought or earned, so both ways show.
    EXPECT_TRUE(shown("ConfirmButton") && shown("EarnButton"));
    EXPECT_FALSE(shown("GoToShopButton")) << "A card can be sought in suitcases";
}

TEST_F(Dialogs, AnOfferOfRepairKitsClosesOnceAKitArrives)
{
    // The offer is for someone without a kit. One already in stock would make it pointless from
    // the start.
    Own(ItemType::RepairLarge, 0);
    const auto kit = Registered(MakeRef<ItemQuantity>(ItemType::RepairLarge, 1));
    Open<ShowOfferBuyCardsDialogControlEvent>(kit);
    ASSERT_EQ(Current(), DialogType::OfferBuyCards);
    // Changes the inventory in a way that has nothing to do with kits, to show that the dialog
    // looks at what changed.
    Own(ItemType::Money, Owned(ItemType::Money) + 1);
    Run(0.6f);
    EXPECT_EQ(Current(), DialogType::OfferBuyCards) << "Not every change brings a kit";

    Own(ItemType::RepairLarge, 1);
    Run(0.6f);
    EXPECT_TRUE(IsAtRest());
    EXPECT_EQ(Posted<HideDialogControlEvent>().at(0)->Result, HideDialogResult::Close);
    // The dialog leaves because the need has gone, not by way of the store.
    EXPECT_TRUE(Posted<StoreButtonClickEvent>().empty());
}

TEST_F(Dialogs, AWantedCardIsForgottenWhenTheStoreIsNotOpen)
{
    // The wish lies in the configuration of the store's suitcase, which outlives the dialog. It
    // therefore has to be taken back if the player does not go on to the store.
    const auto wanted = [] {
        return ConfigHelper::LastSuccessConfig()->SuitcaseInfos().GetOr(SuitcaseType::Store)->SpecificCardToGenerate;
    };
    Open<ShowOfferBuyCardsDialogControlEvent>(Part());
    Press("ConfirmButton");
    // Confirming notes which card the next store suitcase should contain and starts a money
    // counter for it.
    EXPECT_EQ(wanted(), Part()->GetCardPurchase()->Card());
    EXPECT_TRUE(CurrentPlayer().JobMoneyCounter());

    // Six seconds pass without the store opening, after which the card and the counter must both
    // be gone.
    Run(6.0f);
    EXPECT_FALSE(wanted());
    EXPECT_FALSE(CurrentPlayer().JobMoneyCounter());
}

TEST_F(Dialogs, ARepairWithoutCrystalsOffersTheSmallestPackThatCoversIt)
{
    Own(ItemType::Crystal, 0);
    Car()->SetHealth(0.0f);
    Open<ShowVehicleBrokenDialogControlEvent>(CurrentPlayer().GetGarage());
    Press("RepairButton");

    // Reads how many crystals the offered pack brings, from the purchase that the event carries.
    // The at call throws if no offer was posted.
    const std::int64_t offered =
        As<GamePurchase>(Posted<ShowConfirmIAPPurchaseDialogControlEvent>().at(0)->Model)->IncomingItemCount();
    EXPECT_GE(offered, Car()->RepairGemsCost());
    // No pack may lie between the cost and the offer. With a cost of 30 and packs of 20, 40 and
    // 80, an offer of 40 passes; an offer of 80 fails, since 40 is less than 80 and still covers
    // the 30.
    for (const auto& pack : CurrentPlayer().GetGameStore()->IAPPurchases())
        EXPECT_TRUE(pack->IncomingItemCount() >= offered || pack->IncomingItemCount() < Car()->RepairGemsCost());

    // The vehicle is whole again by other means, so the same button now just confirms, with no
    // crystals owned and none needed.
    Car()->RepairTotal();
    Run(0.2f);
    Press("RepairButton");
    EXPECT_EQ(Posted<HideDialogControlEvent>().back()->Result, HideDialogResult::Confirm);
}

// An advert that ends when the test says so. Show keeps the completion callback, and calling End
// with a result plays the part of the advert finishing, failing or being skipped.
class ScriptedAds final : public IVideoAds
{
public:
    std::string ProviderName() const override { return "Scripted"; }
    bool IsSupported() const override { return true; }
    bool IsInitialized() const override { return true; }
    void Initialize() override {}
    bool IsReady(std::string_view) const override { return Ready; }
    // Nothing ends by itself. Until the test calls End the dialog stays in its waiting state, and
    // End is empty before the first Show.
    void Show(std::string_view, std::function<void(VideoResult)> completed) override { End = std::move(completed); }

    std::function<void(VideoResult)> End;
    // Can be turned off while a dialog is open, to play a provider that has run out of adverts.
    bool Ready = true;
};

TEST_F(Dialogs, AVehicleMendedByCardsGreysTheCardsOfTheBrokenDialog)
{
    Car()->SetHealth(0.0f);
    Open<ShowVehicleBrokenDialogControlEvent>(CurrentPlayer().GetGarage());
    const Handle<Transform> cards = Dialog()->GetTransform().Find("Window/Body/Cards");
    const Handle<Transform> kits = cards->Find("ItemStorageRepairCardView");
    ASSERT_TRUE(kits) << "The animation knows the repair cards by this name";
    ASSERT_TRUE(kits->GetComponent<VehicleBrokenItemStorageRepairCardView>());
    // The blocker starts out inactive, so it is the mending that brings it up below.
    EXPECT_FALSE(cards->Find("BlockRepairButton")->GetObject().IsActiveSelf());

    // Full health, reached behind the dialog's back, as a repair card would do it.
    Car()->SetHealth(1.0f);
    Run(0.2f);
    EXPECT_FALSE(Dialog()->Saver().GetBool("IsBrokenForGui"));
    // The dialog stays open over a whole vehicle. Its cards have to look unusable and be covered
    // as well.
    EXPECT_TRUE(cards->GetComponent<CanvasGroup>()->IsGray());
    EXPECT_TRUE(cards->Find("BlockRepairButton")->GetObject().IsActiveSelf()) << "A tap on a card now only warns";
}

TEST_F(Dialogs, ABrokenVehicleOffersTheWayBackOfAJobAndARestartOnlyWhileItCannotDrive)
{
    Car()->SetHealth(0.0f);
    Open<ShowVehicleBrokenDialogControlEvent>(CurrentPlayer().GetGarage());
    // Takes the button's name alone, as the four buttons asked about share one parent.
    const auto shown = [this](const char* button) {
        return Dialog()->GetTransform().Find(std::string("Window/Buttons/") + button)->GetObject().IsActiveSelf();
    };
    EXPECT_TRUE(shown("GarageButton") && shown("RestartButton"));
    EXPECT_FALSE(shown("BackButton"));

    // The job and the mended half of the health arrive together, but they act on different
    // buttons: the job swaps garage for back, the health takes the restart away.
    CurrentPlayer().SetJobMoneyCounter(MakeRef<DailyMissionItemCounter>(VehicleKind::Universal, ItemType::Money, 500));
    Car()->SetHealth(0.5f);
    Run(0.1f);
    EXPECT_TRUE(shown("BackButton"));
    EXPECT_FALSE(shown("GarageButton"));
    EXPECT_FALSE(shown("RestartButton")) << "It can drive again, though it is still damaged";
    // Damaged and unable to drive are two things: at half health the repair part of the dialog
    // still counts the vehicle as broken, although the restart has gone.
    EXPECT_TRUE(Dialog()->Saver().GetBool("IsBrokenForGui"));
}

// When the mission ends under such a dialog, the dialog goes with None and the result follows,
// carrying the same mission and outcome that were signalled.
TEST_F(Dialogs, AMissionThatEndsUnderADrivingDialogGivesWayToItsResult)
{
    const auto ads = MakeRef<ScriptedAds>();
    Services::Instance().VideoAds = ads;
    const auto mission = Mission();
    FsmInfo::Instance().MissionState = MakeRef<FsmMissionState>(Return::No, nullptr);
    FsmInfo::Instance().MissionState->Mission = mission;
    // Activated here, unlike in a test that only needs to look the mission up, because this one
    // depends on the reaction to the mission's end.
    FsmInfo::Instance().MissionState->Activate();
    // Each case opens its dialog and names the outcome to signal, so both a completed and a failed
    // mission are carried through to the result.
    const std::pair<std::function<void()>, bool> cases[] = {
        {[this] {
             Car()->SetHealth(0.0f);
             Open<ShowVehicleBrokenDialogControlEvent>(CurrentPlayer().GetGarage());
         },
         true},
        {[this] {
             CurrentPlayer().GetPlayerDriftInfo()->SetTiresHealth(0.0f);
             Open<ShowTiresBurnedDialogControlEvent>(ThePlayer());
         },
         false},
    };
    for (const auto& [open, completed] : cases)
    {
        const std::size_t before = Posted<ShowMissionCompleteDialogControlEvent>().size();
        open();
        // Read before the mission ends, as by then the result has taken the dialog's place. It
        // names the case when a check fails.
        const DialogType type = Current();
        ASSERT_NE(type, DialogType::Unknown);
        mission->MissionFinished.Raise(mission, completed);
        Run(0.6f);
        const auto results = Posted<ShowMissionCompleteDialogControlEvent>();
        ASSERT_EQ(results.size(), before + 1) << EnumName(type);
        EXPECT_EQ(results.back()->Completed, completed);
        EXPECT_EQ(results.back()->Model, mission);
        EXPECT_EQ(Posted<HideDialogControlEvent>().back()->Result, HideDialogResult::None);
        EXPECT_EQ(Current(), DialogType::MissionComplete);
        // The result needs this long to play to its end, and the next case must not open over it.
        Run(12.0f);
        ASSERT_TRUE(IsAtRest());
    }
}

// Two things react to the end of the mission, and their order matters. The posted events are
// written down as "reset" and "hide" and compared as a sequence.
TEST_F(Dialogs, AMissionThatEndsInTheBrokenVehicleTutorialEndsTheTutorialBeforeItsDialogGoes)
{
    const auto mission = Mission();
    FsmInfo::Instance().MissionState = MakeRef<FsmMissionState>(Return::No, nullptr);
    FsmInfo::Instance().MissionState->Mission = mission;
    FsmInfo::Instance().MissionState->Activate();
    Car()->SetHealth(0.0f);
    Open<ShowVehicleBrokenDialogControlEvent>(CurrentPlayer().GetGarage());
    ASSERT_EQ(Current(), DialogType::VehicleBroken);
    const Ref<Tutorial> tutorial = CurrentPlayer().GetTutorial(TutorialType::VehicleBrokenTutorial);
    ASSERT_TRUE(tutorial);
    // Only an active tutorial needs the reset, so it has to be set before the mission ends.
    CurrentPlayer().SetActiveTutorial(tutorial);

    const std::size_t before = Posted<IGameEvent>().size();
    // The events are read straight after this signal, with no run of time between, so both must be
    // posted while it is being raised.
    mission->MissionFinished.Raise(mission, false);
    std::vector<std::string> order;
    // Skips what was posted before the signal, and counts a hide only if it is for the broken
    // vehicle's dialog.
    for (const Ref<IGameEvent>& event : Posted<IGameEvent>() | std::views::drop(before))
        if (Is<ResetTutorialControlEvent>(event))
            order.emplace_back("reset");
        else if (const auto hide = As<HideDialogControlEvent>(event); hide && hide->DialogType == DialogType::VehicleBroken)
            order.emplace_back("hide");
    // Otherwise the tutorial would take the hide request for a step of its own.
    EXPECT_EQ(order, (std::vector<std::string>{"reset", "hide"}));
    // Cleared before time runs on, so the result that follows plays out without a tutorial active.
    CurrentPlayer().SetActiveTutorial(nullptr);
    Run(12.0f);
    EXPECT_TRUE(IsAtRest());
}

// The same button is tried twice with different endings. After a failure the dialog returns for
// another attempt, and after the advert has run the tyres are mended and the dialog is done.
TEST_F(Dialogs, TheTyresComeBackQuietlyAfterAFailedAdvertAndMendAfterAWatchedOne)
{
    const auto ads = MakeRef<ScriptedAds>();
    Services::Instance().VideoAds = ads;
    const auto heard = MakeRef<Questions>();
    GameSounds::SetPlayer(heard);
    PlayerDriftInfo& tires = *CurrentPlayer().GetPlayerDriftInfo();
    tires.SetTiresHealth(0.0f);
    Open<ShowTiresBurnedDialogControlEvent>(ThePlayer());
    // The question asked on opening. The count must still be one after the dialog has been away
    // and come back.
    ASSERT_EQ(heard->Heard.size(), 1u);

    Press("AdvertisementButton");
    // The dialog steps aside while the advert runs. It is hidden and not closed, so it can return.
    EXPECT_FALSE(Dialog()->Visible());
    ads->End(VideoResult::Failed);
    Run(2.0f);
    EXPECT_TRUE(Dialog()->Visible());
    EXPECT_TRUE(tires.IsTiresBurned());
    EXPECT_EQ(heard->Heard.size(), 1u) << "The question is not asked again";

    Press("AdvertisementButton");
    // Skipped is not a failure here: the tyres are mended just as if the advert had been seen to
    // the end.
    ads->End(VideoResult::Skipped);
    Run(0.6f);
    EXPECT_TRUE(IsAtRest());
    EXPECT_FALSE(tires.IsTiresBurned());
}

// Covers an advert that outlasts its dialog. The reward belongs to the advert's end, so it must
// arrive even if the dialog was closed in the meantime.
TEST_F(Dialogs, BeforeAMissionAFailedTyresAdvertLeavesTheWayBackAndAWatchedOneStartsTheMissionEvenWithoutItsDialog)
{
    const auto ads = MakeRef<ScriptedAds>();
    Services::Instance().VideoAds = ads;
    PlayerDriftInfo& tires = *CurrentPlayer().GetPlayerDriftInfo();
    tires.SetTiresHealth(0.0f);
    Open<ShowTiresRestoreDialogControlEvent>(Mission());
    Press("AdvertisementButton");
    ads->End(VideoResult::Failed);
    Run(0.6f);
    EXPECT_TRUE(As<Component>(Dialog())->IsActiveAndEnabled()) << "The back key reaches only what is active";
    PressBackKey();
    // Out of this dialog the back key leads to the mission's tooltip, not to an empty screen.
    EXPECT_EQ(Current(), DialogType::MissionMenuTooltip);
    Open<CloseDialogControlEvent>(DialogType::MissionMenuTooltip);

    Open<ShowTiresRestoreDialogControlEvent>(Mission());
    Press("AdvertisementButton");
    // Closed while the advert still runs. The callback kept by the advert is now all that is left
    // to mend the tyres and start the mission.
    Open<CloseDialogControlEvent>(DialogType::TiresRestore);
    ASSERT_TRUE(IsAtRest());
    ads->End(VideoResult::Finished);
    Run(0.1f);
    EXPECT_FALSE(tires.IsTiresBurned());
    // One teleport in the whole test, so the failed advert of the first half started nothing.
    EXPECT_EQ(Posted<TeleportToMissionControlEvent>().size(), 1u);
}

TEST_F(Dialogs, TheBackKeyWaitsForAMissionOnlyWhileTheWaitButtonShows)
{
    // A mission of the test's own, built on the same information. It is given another id so that
    // it can be registered beside the one it was made from.
    const auto waiting = MakeRef<BaseCampaignMission>(As<BaseCampaignMission>(Mission())->GetMissionInfo());
    waiting->SetId("waiting");
    // The condition asks for 3600 seconds since the last finish. With the finish set to now about
    // 0 have passed, so the mission has to wait.
    waiting->SetStartConditionExpression("time_since_finished >= 3600");
    waiting->SetFinishedTime(DateTime::UtcNow());
    waiting->SetLastFinishedTime(DateTime::UtcNow());
    // The elapsed time is a stored value, so it is brought up to date before a dialog asks whether
    // the mission can start.
    Registered(waiting)->UpdateTimeSinceFinished();
    CurrentPlayer().GetPlayerDriftInfo()->SetTiresHealth(0.0f);

    // Two dialogs with a wait button, each with the mission that gives it a reason to open: one
    // still has to wait, the other is held up by the burned tyres.
    const std::pair<DialogType, Ref<IMission>> waits[] = {{DialogType::SpeedupMission, waiting},
                                                          {DialogType::TiresRestore, Mission()}};
    for (const auto& [type, mission] : waits)
    {
        Open<ShowDialogControlEvent>(type, mission);
        ASSERT_EQ(Current(), type);
        const Handle<Transform> wait = Dialog()->GetTransform().Find("Window/Buttons/WaitButton");
        ASSERT_TRUE(wait);
        // The button is hidden by hand, since the dialog itself shows it. The key must then have
        // no effect.
        wait->GetObject().SetActive(false);
        PressBackKey();
        EXPECT_EQ(Current(), type) << "The key is the wait button's, not a way out of its own";

        wait->GetObject().SetActive(true);
        PressBackKey();
        EXPECT_EQ(Current(), DialogType::MissionMenuTooltip) << EnumName(type);
        EXPECT_EQ(Posted<ShowMissionMenuTooltipDialogControlEvent>().back()->Model, mission);
        Open<CloseDialogControlEvent>(DialogType::MissionMenuTooltip);
        ASSERT_TRUE(IsAtRest());
    }
    // Waiting costs and gives nothing: no mission has started and the tyres are as burned as
    // before.
    EXPECT_TRUE(Posted<TeleportToMissionControlEvent>().empty());
    EXPECT_TRUE(CurrentPlayer().GetPlayerDriftInfo()->IsTiresBurned());
}

TEST_F(Dialogs, TyresThatAreAlreadyWholeSendTheRestoreDialogBackToTheMission)
{
    // The tyres are left untouched, so there is nothing to restore and the dialog hands over to
    // the tooltip without a press.
    Open<ShowTiresRestoreDialogControlEvent>(Mission());
    EXPECT_EQ(Current(), DialogType::MissionMenuTooltip);
    EXPECT_EQ(Posted<MissionSelectedControlEvent>().size(), 1u);
}

TEST_F(Dialogs, AMissionThatCannotStartIsOnlyWarnedOf)
{
    const auto mission = MakeRef<BaseCampaignMission>(As<BaseCampaignMission>(Mission())->GetMissionInfo());
    mission->SetId("locked");
    // The player has not passed six missions, so the start is refused when the dialog is
    // confirmed.
    mission->SetStartConditionExpression("missions_passed >= 6");
    Registered(mission);
    // Remembered to show that a refused start does not even change which mission is selected.
    const Ref<IMission> selected = MissionSelection::Instance().Mission();
    Open<ShowConfirmStartMissionDialogControlEvent>(mission);
    Press("ConfirmButton");
    EXPECT_TRUE(IsAtRest());
    ASSERT_EQ(Posted<WarningMessageEvent>().size(), 1u);
    // The warning is the refusal's own text and not one made up by the dialog, so it names the
    // condition that failed.
    EXPECT_EQ(Posted<WarningMessageEvent>()[0]->Message, mission->CanStart()->GetCommandData()->ToString());
    EXPECT_TRUE(Posted<StartGameControlEvent>().empty() && Posted<TeleportToMissionControlEvent>().empty());
    EXPECT_EQ(MissionSelection::Instance().Mission(), selected);
}

TEST_F(Dialogs, AVehicleShortOfMoneyOffersAConversionForItselfWhileItsDialogWaits)
{
    // Set up before the dialog, as in the other tests here that open a vehicle's purchase dialog.
    Instantiate(Resources::RequireTemplate("Prefabs/GameCamera"));
    const Ref<VehicleSaleInfo> car = CarForSale();
    // Without coins the card cannot be paid for, whatever its price is.
    Own(ItemType::Money, 0);
    Open<ShowConfirmVehiclePurchaseDialogControlEvent>(car->GetCardPurchase());
    Press("ConfirmButton");
    // Unlike the dialog of a single card, this one stays open while the conversion is offered.
    EXPECT_TRUE(Posted<HideDialogControlEvent>().empty());
    const auto offers = Posted<ShowOfferConvertCrystalsDialogControlEvent>();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]->Model, car) << "The vehicle's conversion buys its card and closes this dialog";
    EXPECT_FALSE(car->IsPurchased());
}

TEST_F(Dialogs, AVehicleOnSaleShowsItsDurabilityItsCoinBonusAndTheMissionsMadeForIt)
{
    Instantiate(Resources::RequireTemplate("Prefabs/GameCamera"));
    const Ref<VehicleSaleInfo> car = CarForSale();
    // Works out the expected number from the city's packs, so the test does not depend on how many
    // missions are configured.
    std::int64_t missions = 0;
    for (const Ref<IMissionPack>& pack : CurrentPlayer().GetCity()->GetMissionPacks())
        if (pack->GetRequiredVehicleId() == car->Id())
            missions += pack->MissionsCount();
    // A pack is made for the vehicle that its first mission names, in any case.
    missions += Pack()->MissionsCount();
    MissionInfo row = *Mission()->ConfigMissionInfo();
    row.required_car = car->Id();
    // Taken as unsigned char because toupper is undefined for negative values, which a plain char
    // can hold.
    std::ranges::transform(row.required_car, row.required_car.begin(), [](unsigned char c) { return std::toupper(c); });
    Mission()->SetConfigMissionInfo(row);

    Open<ShowConfirmVehiclePurchaseDialogControlEvent>(car->GetCardPurchase());
    // The texts asked for share one parent, so callers name just the last part of the path.
    const auto text = [this](const std::string& path) {
        return Dialog()->GetTransform().Find("Window/Body/Story/Details/" + path)->GetComponent<Label>()->Text();
    };
    const float durability = car->VehicleParams().GetScaledParameter(VehicleParameterType::Durability);
    const float luxury = car->VehicleParams().GetScaledParameter(VehicleParameterType::Luxury);
    EXPECT_NE(text("Description").find(Format("<b>{0}</b>", missions)), std::string::npos) << text("Description");
    // Rounded up, so a small remainder still counts as a full point.
    EXPECT_EQ(text("Health/Value"), std::to_string(static_cast<int>(std::ceil(durability))));
    EXPECT_EQ(text("Bonus/Value"), Format("{0}%", static_cast<int>(std::ceil(luxury))));

    car->SetHealth(0.5f);
    Run(0.1f);
    // Health scales the durability before the rounding: 125 at half health is 62.5 and shows as
    // 63. The dialog has to follow the change while open.
    EXPECT_EQ(text("Health/Value"), std::to_string(static_cast<int>(std::ceil(0.5f * durability))));
}

TEST_F(Dialogs, BurnedTyresOfferTheSmallestCrystalPackThatCoversThemWhateverTheStoreOrder)
{
    // Turns the list around, so taking the first pack that is large enough would offer one that is
    // too big.
    std::ranges::reverse(CurrentPlayer().GetGameStore()->IAPPurchases());
    CurrentPlayer().GetPlayerDriftInfo()->SetTiresHealth(0.0f);
    Own(ItemType::Crystal, 0);
    Open<ShowTiresBurnedDialogControlEvent>(ThePlayer());
    Press("RestoreButton");
    const auto offers = Posted<ShowConfirmIAPPurchaseDialogControlEvent>();
    ASSERT_EQ(offers.size(), 1u);
    // A pack of 40 is the smallest that covers the tyres in this configuration.
    EXPECT_EQ(As<GamePurchase>(offers[0]->Model)->IncomingItemCount(), 40);
    // An offer is not a payment, so the tyres stay burned until something has been bought.
    EXPECT_TRUE(CurrentPlayer().GetPlayerDriftInfo()->IsTiresBurned());
}

// The level bar is one view per vehicle and can be destroyed by another holder. The dialog must
// cope with losing it and build it again when the vehicle next reports a change.
TEST_F(Dialogs, ALevelBarThatAnotherHolderGivesUpComesBackWithTheNextChange)
{
    Instantiate(Resources::RequireTemplate("Prefabs/GameCamera"));
    const Ref<VehicleSaleInfo> car = CarForSale();
    Open<ShowConfirmVehiclePurchaseDialogControlEvent>(car->GetCardPurchase());
    const Handle<Transform> root = Dialog()->GetTransform().Find("Window/Body/Story/Details/LevelBar");
    const Handle<VehicleSaleInfoLevelBarView> shared = ViewFactory::GetView<VehicleSaleInfoLevelBarView>(car);
    // Makes sure that the bar destroyed below is the one this dialog holds, and not some other
    // view of the same vehicle.
    ASSERT_TRUE(shared && shared->GetTransform().IsChildOf(*root));

    shared->DestroyView(true); // As a mission's tooltip does with the same bar when it closes
    Run(0.1f);
    ASSERT_FALSE(shared);
    // Reports a change without altering the vehicle, which is all the dialog needs to look at its
    // bar again.
    car->Change();
    Run(0.1f);
    const Handle<VehicleSaleInfoLevelBarView> bar = ViewFactory::GetView<VehicleSaleInfoLevelBarView>(car);
    ASSERT_TRUE(bar);
    // A new bar somewhere else would not do: it has to sit in the place where the old one was.
    EXPECT_TRUE(bar->GetTransform().IsChildOf(*root));
}

TEST_F(Dialogs, TheUpgradesThatAMissionLacksAreCountedAndTheBackKeyReturnsToItsTooltip)
{
    const auto mission = MakeRef<BaseCampaignMission>(As<BaseCampaignMission>(Mission())->GetMissionInfo());
    mission->SetId("upgrades");
    mission->SetConfigMissionInfo(*Mission()->ConfigMissionInfo());
    // Asks for five upgraded components of the test's car. The number comes back as the second
    // half of the progress text.
    mission->SetStartConditionExpression(Car()->Id() + "_component_upgraded >= 5");
    Registered(mission);
    // Takes the comparison out of the refusal, so the test knows how far the player is without
    // assuming a number.
    const auto upgraded = ComparisonOf(mission->CanStart()->GetCommandData());
    ASSERT_TRUE(upgraded);
    Open<ShowConfirmGoToGarageUpgradesMissionDialogControlEvent>(mission);
    // The bars on both sides make it a whole text: "|1/5|" is not found in "|11/5|".
    EXPECT_NE(Texts(Dialog()).find("|" + std::to_string(upgraded->Current) + "/5|"), std::string::npos) << Texts(Dialog());
    // The requirement is spelled out, so the plain description is not needed and stays hidden.
    EXPECT_FALSE(Dialog()->GetTransform().Find("Window/Body/Description")->GetObject().IsActiveSelf());

    PressBackKey();
    EXPECT_EQ(Posted<HideDialogControlEvent>().at(0)->Result, HideDialogResult::Close);
    ASSERT_EQ(Current(), DialogType::MissionMenuTooltip);
    // The tooltip has to be that of the very mission the player came from.
    EXPECT_EQ(Dialog()->Id(), mission->Id());
    EXPECT_TRUE(Posted<GarageUpgradesButtonClickEvent>().empty());
    Open<CloseDialogControlEvent>(DialogType::MissionMenuTooltip);

    // A vehicle that the garage does not have leaves the bar's place empty.
    MissionInfo row = *Mission()->ConfigMissionInfo();
    // No vehicle has this id, so the lookup in the garage finds nothing, and the dialog must still
    // open.
    row.required_car = "sold";
    mission->SetConfigMissionInfo(row);
    Open<ShowConfirmGoToGarageUpgradesMissionDialogControlEvent>(mission);
    ASSERT_EQ(Current(), DialogType::ConfirmGoToGarageUpgrades);
    EXPECT_TRUE(Dialog()->GetTransform().Find("Window/Body/LevelBar")->Children().empty());
    Open<CloseDialogControlEvent>(DialogType::ConfirmGoToGarageUpgrades);

    // A mission without a record names no vehicle, so its description stands in for the requirement.
    const auto unnamed = MakeRef<BaseCampaignMission>(As<BaseCampaignMission>(Mission())->GetMissionInfo());
    unnamed->SetId("unnamed");
    unnamed->SetStartConditionExpression(Car()->Id() + "_component_upgraded >= 5");
    Registered(unnamed);
    Open<ShowConfirmGoToGarageUpgradesMissionDialogControlEvent>(unnamed);
    ASSERT_EQ(Current(), DialogType::ConfirmGoToGarageUpgrades);
    EXPECT_TRUE(Dialog()->GetTransform().Find("Window/Body/Description")->GetObject().IsActiveSelf());
    EXPECT_FALSE(Dialog()->GetTransform().Find("Window/Body/Requirement")->GetObject().IsActiveSelf());
    // A number sign would be a placeholder, such as #TEXT1#, that was left unfilled because there
    // is no vehicle to name.
    EXPECT_EQ(Texts(Dialog()).find('#'), std::string::npos) << Texts(Dialog());
}

// The configuration may spell a vehicle's id in other letters; the garage knows it all the same.
TEST_F(Dialogs, AMissionTooltipFindsItsVehicleWhateverTheLettersOfItsId)
{
    MissionInfo row = *Mission()->ConfigMissionInfo();
    row.required_car = Car()->Id();
    std::ranges::transform(row.required_car, row.required_car.begin(), [](unsigned char c) { return std::toupper(c); });
    // If the id had no small letters, upper case would change nothing and the test would pass
    // without testing anything.
    ASSERT_NE(row.required_car, Car()->Id());
    const auto mission = MakeRef<BaseCampaignMission>(As<BaseCampaignMission>(Mission())->GetMissionInfo());
    mission->SetId("letters");
    mission->SetConfigMissionInfo(row);
    // The condition keeps the id as the garage spells it, so the mission's record is the only
    // place with the other spelling.
    mission->SetStartConditionExpression(Car()->Id() + "_component_upgraded >= 5");
    Registered(mission);

    Open<ShowMissionMenuTooltipDialogControlEvent>(mission);
    ASSERT_EQ(Current(), DialogType::MissionMenuTooltip);
    const Handle<VehicleSaleInfoLevelBarView> bar = ViewFactory::GetView<VehicleSaleInfoLevelBarView>(Car());
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->GetTransform().IsChildOf(Dialog()->GetTransform()));
    Open<CloseDialogControlEvent>(DialogType::MissionMenuTooltip);
}

// Each case gives a mission one start condition and lists the rows that must be visible, in order,
// with their marks. The rows are compared as a whole, so an extra row fails as well as a missing
// one.
TEST_F(Dialogs, AMissionTooltipShowsARowForEachRequirementThatTheMissionHas)
{
    // The mark's image is switched on and off by its enabled flag, so the row itself being active
    // says nothing about whether the requirement is met.
    const auto done = [](const Transform& row) { return row.Find("Mark/Done")->GetComponent<Image>()->IsEnabled(); };
    const struct
    {
        std::string Condition;
        std::vector<std::pair<std::string, bool>> Rows; // Shown, with whether it is met
    } cases[] = {
        {"missions_passed >= 6", {{"CompleteMissionCount", false}}},
        {"missions_passed >= 0", {{"CompleteMissionCount", true}}},
        {"tires_restore_remain_time <= 0", {}}, // The tyres are whole, and nothing else is asked
        {"missions_passed >= 0 and time_since_finished >= 3600", {{"CompleteMissionCount", true}}}, // Never finished
        {"is_selected_" + Car()->Id(), {{"VehicleLevel", true}}},
    };
    int number = 0;
    for (const auto& [condition, rows] : cases)
    {
        const auto mission = MakeRef<BaseCampaignMission>(As<BaseCampaignMission>(Mission())->GetMissionInfo());
        // Every case registers another mission, from tooltip1 onwards, so no two share an id.
        mission->SetId("tooltip" + std::to_string(++number));
        mission->SetStartConditionExpression(condition);
        Registered(mission);
        Open<ShowMissionMenuTooltipDialogControlEvent>(mission);
        ASSERT_EQ(Current(), DialogType::MissionMenuTooltip);
        const Handle<Transform> block = Dialog()->GetTransform().Find("Bubble/Panel/Requirements");
        std::vector<std::pair<std::string, bool>> shown;
        // Rows that do not apply are still in the list but inactive, so only the active ones are
        // collected.
        for (const Transform* row : block->Find("Rows")->Children())
            if (row->GetObject().IsActiveSelf())
                shown.emplace_back(row->GetObject().Name(), done(*row));
        EXPECT_EQ(shown, rows) << condition;
        // Without a single row the block itself must go, or an empty frame would be left in the
        // bubble.
        EXPECT_EQ(block->GetObject().IsActiveSelf(), !rows.empty()) << condition;
        Open<CloseDialogControlEvent>(DialogType::MissionMenuTooltip);
    }
}

TEST_F(Dialogs, AMissionTooltipTurnsTheTutorialArrowOfItsRequirementsToTheSideWithMoreRoom)
{
    // The tooltip's place depends on the mission's button, so the button is put on the canvas and
    // moved to either side.
    const Handle<MissionMissionsMenuButtonView> button = ViewFactory::GetOrCreateView<MissionMissionsMenuButtonView>(Mission(2));
    UiTools::AddChild(Canvas(), button);
    const Rect screen = UiTools::GetWorldRect(*Canvas()->GetComponent<RectTransform>());
    for (const bool isOnLeft : {true, false})
    {
        // A fifth or four fifths of the way across: clearly on one half of the screen, so there is
        // no doubt which side has more room.
        const float x = screen.X + screen.Width * (isOnLeft ? 0.2f : 0.8f);
        button->GetTransform().SetPosition({x, screen.Y + screen.Height * 0.5f, 0.0f});
        Open<ShowMissionMenuTooltipDialogControlEvent>(Mission(2));
        ASSERT_EQ(Current(), DialogType::MissionMenuTooltip);
        const auto& arrow =
            *As<TooltipTutorialTargetWidget>(As<MissionMenuTooltipDialogView>(Dialog())->GetRequirementsTooltipTutorialTarget());
        // Position, scale and angle must agree. For a button on the left the arrow stands at the
        // right edge, mirrored and turned to 270 degrees; for one on the right it stands at the
        // left edge, unmirrored, at 90 degrees.
        EXPECT_EQ(arrow.ArrowNormalziedPosition, Vector2(isOnLeft ? 1.0f : 0.0f, 0.5f)) << isOnLeft;
        EXPECT_EQ(arrow.ArrowScale, Vector3(isOnLeft ? -1.0f : 1.0f, 1.0f, 1.0f)) << isOnLeft;
        EXPECT_EQ(arrow.ArrowAngle, isOnLeft ? 270.0f : 90.0f) << isOnLeft;
        Open<CloseDialogControlEvent>(DialogType::MissionMenuTooltip);
    }
}

TEST_F(Dialogs, AnAdvertForAnEmptyAwardGivesNothingAndKeepsTheGameGoing)
{
    const auto ads = MakeRef<ScriptedAds>();
    Services::Instance().VideoAds = ads;
    // An award with no items at all. The dialog still opens for it and has to get through the
    // advert without an item to show or to pay.
    const auto empty = MakeRef<ItemsAward>(AwardType::WatchAD, nullptr, ItemQuantities{});
    CurrentPlayer().AddAward(empty);
    const std::int64_t money = Owned(ItemType::Money);
    Open<ShowConfirmWatchAdControlEvent>(empty);
    ASSERT_EQ(Current(), DialogType::ConfirmWatchAd);

    Press("ConfirmButton");
    ads->End(VideoResult::Finished);
    Run(0.6f);
    EXPECT_TRUE(IsAtRest());
    EXPECT_EQ(Owned(ItemType::Money), money);
}

TEST_F(Dialogs, AnAdvertForARepairKitMendsTheSelectedVehicleByWhatTheKitHolds)
{
    const auto ads = MakeRef<ScriptedAds>();
    Services::Instance().VideoAds = ads;
    // A quarter of the health leaves room to mend: the sum below stays within full health for a
    // kit of up to 75 points.
    Car()->SetHealth(0.25f);
    const auto award = MakeRef<ItemsAward>(AwardType::WatchAD, ItemType::RepairSmall, 1);
    CurrentPlayer().AddAward(award);
    // Taken from the award itself, so the test follows the configured size of the kit.
    const std::uint64_t capacity = award->AwardItems().front()->Capacity();
    ASSERT_GT(capacity, 0u);
    const std::int64_t kits = Owned(ItemType::RepairSmall);
    Open<ShowConfirmWatchAdControlEvent>(award);
    ASSERT_EQ(Current(), DialogType::ConfirmWatchAd);
    const std::string texts = Texts(Dialog());
    EXPECT_NE(texts.find("\"HealthPoint\""), std::string::npos) << "A kit is shown as the health it gives: " << texts;
    EXPECT_NE(texts.find(std::to_string(capacity)), std::string::npos) << texts;

    Press("ConfirmButton");
    ads->End(VideoResult::Finished);
    Run(0.6f);
    // Each point of the kit is a hundredth of the health: a kit of 25 would bring 0.25 up to 0.5.
    EXPECT_FLOAT_EQ(Car()->Health(), 0.25f + static_cast<float>(capacity) * 0.01f);
    EXPECT_EQ(Owned(ItemType::RepairSmall), kits) << "The kit is used at once, not kept";
    // The award is used up together with the kit and cannot be claimed a second time.
    EXPECT_EQ(std::ranges::count(CurrentPlayer().Awards(), award), 0);
}

TEST_F(Dialogs, AnOfferOfAnAdvertLapsesWhenNoAdvertIsReady)
{
    const auto ads = MakeRef<ScriptedAds>();
    Services::Instance().VideoAds = ads;
    const auto award = Registered(MakeRef<ItemsAward>(AwardType::WatchAD, ItemType::Money, 250));
    Open<ShowConfirmWatchAdControlEvent>(award);
    ASSERT_EQ(Current(), DialogType::ConfirmWatchAd);

    // The provider runs dry while the offer is open. No event announces it, so the dialog has to
    // keep asking whether an advert is ready.
    ads->Ready = false;
    Run(1.0f);
    EXPECT_TRUE(IsAtRest());
    const auto hides = Posted<HideDialogControlEvent>();
    ASSERT_FALSE(hides.empty());
    EXPECT_EQ(hides[0]->Result, HideDialogResult::Close);
}

TEST_F(Dialogs, AWaitIsBoughtOffAndTheMissionStarts)
{
    const auto mission = MakeRef<BaseCampaignMission>(As<BaseCampaignMission>(Mission())->GetMissionInfo());
    mission->SetId("waiting");
    mission->SetStartConditionExpression("time_since_finished >= 3600");
    // 3000 of the 3600 seconds have passed, so 600 remain, which the dialog shows as "10m 0s".
    const DateTime finished = DateTime::UtcNow().AddSeconds(-3000.0);
    mission->SetFinishedTime(finished);
    mission->SetLastFinishedTime(finished);
    Registered(mission)->UpdateTimeSinceFinished();
    Own(ItemType::Crystal, 0);
    Open<ShowSpeedupMissionDialogControlEvent>(mission);
    // Part of a key in the texts would mean that a text has no translation.
    EXPECT_EQ(Texts(Dialog()).find("dialogs."), std::string::npos) << Texts(Dialog());
    EXPECT_NE(Texts(Dialog()).find("|10m 0s|"), std::string::npos) << "What remains of the wait: " << Texts(Dialog());

    Press("SpeedupButton");
    // The first press, without crystals, leads to the offer and starts nothing.
    EXPECT_EQ(Posted<ShowOfferBuyCrystalsDialogControlEvent>().size(), 1u);
    // With no crystals owned, what is missing is the whole price. Given exactly that, the second
    // press leaves zero.
    Own(ItemType::Crystal, Missing(mission->CanSpeedup()));
    Press("SpeedupButton");
    EXPECT_EQ(Owned(ItemType::Crystal), 0);
    EXPECT_EQ(Posted<TeleportToMissionControlEvent>().size(), 1u);
}

TEST_F(Dialogs, AWaitThatRunsOutWhileItsDialogIsUpLetsTheMissionStartForNothing)
{
    // Reports the main menu with no mission selected, which is the state of the game in which the
    // waiting times go on.
    struct OnTheMap final : IGameStateSource
    {
        GameStatus Status() const override { return GameStatus::MainMenu; }
        GameMode Mode() const override { return GameMode::StartScreen; }
        bool IsSplashScreen() const override { return false; }
        bool IsTiresBurnedStateActive() const override { return false; }
        Ref<IMission> SelectedMission() const override { return nullptr; }
    };
    GameInfo::Initialize(MakeRef<OnTheMap>()); // Where the waits run
    const auto mission = MakeRef<BaseCampaignMission>(As<BaseCampaignMission>(Mission())->GetMissionInfo());
    mission->SetId("waiting");
    mission->SetStartConditionExpression("time_since_finished >= 3600");
    mission->SetFinishedTime(DateTime::UtcNow().AddSeconds(-3000.0));
    mission->SetLastFinishedTime(DateTime::UtcNow().AddSeconds(-3000.0));
    Registered(mission)->UpdateTimeSinceFinished();
    Own(ItemType::Crystal, 0);
    // Opened while 600 seconds are still to go, so the dialog starts with the wait and has to
    // notice its end.
    Open<ShowSpeedupMissionDialogControlEvent>(mission);
    ASSERT_EQ(Current(), DialogType::SpeedupMission);

    // One second past the 3600, so the condition holds from now on.
    mission->SetLastFinishedTime(DateTime::UtcNow().AddSeconds(-3601.0));
    mission->UpdateTime(1.0f); // A second of the game's clock
    Run(0.1f);
    ASSERT_TRUE(mission->CanStart()->IsOk());
    EXPECT_NE(Texts(Dialog()).find("The wait is over"), std::string::npos) << Texts(Dialog());

    // A refusal of another kind says so in place of the wait.
    auto& view = *As<SpeedupMissionDialogView>(Dialog());
    // Hands the view a refusal that has nothing to do with time, which the mission itself would
    // not give here.
    view.SetCanStart(CommandData::GetData(CommandStatus::VehicleIsBroken));
    Run(0.1f);
    EXPECT_NE(Texts(Dialog()).find("Try again later"), std::string::npos) << Texts(Dialog());
    // An ampersand would be the edge of a key that was shown instead of its text.
    EXPECT_EQ(Texts(Dialog()).find("&"), std::string::npos) << Texts(Dialog());
    // Puts the mission's true answer back before the press, so the view is not left with the
    // made-up refusal.
    view.SetCanStart(DataOf(mission->CanStart()));
    Run(0.1f);

    Press("SpeedupButton");
    EXPECT_TRUE(Posted<ShowOfferBuyCrystalsDialogControlEvent>().empty()) << "No crystals are missing";
    EXPECT_TRUE(IsAtRest());
    EXPECT_EQ(Posted<TeleportToMissionControlEvent>().size(), 1u);
    // The mission started without a payment, since a price could not have been met with no
    // crystals.
    EXPECT_EQ(Owned(ItemType::Crystal), 0);
}

TEST_F(Dialogs, TheComparisonShowsBothSavesAndCannotBeDismissed)
{
    const auto saves = Registered(MakeRef<CompareSaveEntity>());
    saves->LocalPlayerMetaInfo = PlayerMetaInfo::BuildMetaInfo(CurrentPlayer());
    Open<ShowCompareSaveDialogControlEvent>(CompareSaveDialogViewState::LoadSaveWithFade, saves);
    // While a save is still loading there is nothing to compare, so no card may be built yet.
    EXPECT_TRUE(Dialog()->GetComponentsInChildren<SaveMetaInfoWidget>().empty());

    // The cloud save starts as a copy of the local one and differs only in its type, which is how
    // the choice is recognised below.
    PlayerMetaInfo cloud = saves->LocalPlayerMetaInfo;
    cloud.MetaInfoType = PlayerMetaInfoType::Cloud;
    saves->SetRemotePlayerInfo({CloudLoadResult::AnotherDevice, {"text", cloud}});
    Open<ShowCompareSaveDialogControlEvent>(CompareSaveDialogViewState::ChooseSave, saves);
    // The comparison has to be answered, so the back key gives a warning and the cards are still
    // there for the click that follows.
    PressBackKey();
    EXPECT_EQ(Posted<WarningMessageEvent>().size(), 1u);

    // The card at index 1 is the cloud save.
    Click(Dialog()->GetComponentsInChildren<SaveMetaInfoWidget>().at(1), "ChooseButton");
    const auto choice = As<PlayerMetaInfoEntity>(Posted<ShowConfirmApplySaveDialogControlEvent>().at(0)->Model);
    EXPECT_EQ(choice->MetaInfo.MetaInfoType, PlayerMetaInfoType::Cloud);
}

// The values are chosen to be unlike each other, so each one found on the card can come from one
// field or one sum.
TEST_F(Dialogs, ASaveCardTellsWhereByWhomAndWithWhatItsGameWasPlayed)
{
    const auto saves = Registered(MakeRef<CompareSaveEntity>());
    saves->LocalPlayerMetaInfo = PlayerMetaInfo::BuildMetaInfo(CurrentPlayer());
    PlayerMetaInfo cloud = saves->LocalPlayerMetaInfo;
    cloud.MetaInfoType = PlayerMetaInfoType::Cloud;
    cloud.SaveVersion = 5;
    cloud.DeviceId = "device-17";
    cloud.DeviceName = "Kitchen tablet";
    cloud.SocialLocalUserName = "Sam";
    cloud.DeviceModel = "Tab 9";
    cloud.DeviceType = "Handheld";
    cloud.Money = 321;
    cloud.TotalMoneySpent = 400;
    cloud.Crystal = 56;
    cloud.TotalCrystalsSpent = 44;
    cloud.Cards = 78;
    // 86400 + 7200 + 180 + 4 seconds: one day, two hours, three minutes and four seconds.
    cloud.TotalGameTime = 93784.0;
    saves->SetRemotePlayerInfo({CloudLoadResult::AnotherDevice, {"text", cloud}});
    Open<ShowCompareSaveDialogControlEvent>(CompareSaveDialogViewState::ChooseSave, saves);

    // The bar in front lets the first text be searched like the others, as a whole between two
    // bars.
    const std::string card = "|" + Texts(Dialog()->GetComponentsInChildren<SaveMetaInfoWidget>().at(1));
    // 721 is the 321 coins owned plus 400 spent, and 100 is the 56 crystals plus 44 spent. The
    // card shows both what is there and what was earned in all.
    for (const char* shown : {"Cloud", "5", "device-17", "Kitchen tablet", "Sam", "Tab 9", "Handheld", "321", "721", "56", "100",
                              "78", "1d 02h 03m 04s"})
        EXPECT_NE(card.find(Format("|{0}|", shown)), std::string::npos) << shown << " in " << card;
    EXPECT_EQ(card.find("&"), std::string::npos) << card;
}

TEST_F(Dialogs, ACloudChoiceReplacesThePlayerOnceItsDialogHasGone)
{
    // Records are kept in memory, so the test can write a save and hand its text over as the
    // cloud's.
    const auto storage = MakeRef<MemoryPersistanceStorage>();
    EntityContainer::Instance().SetPersistanceStorage(storage);
    Own(ItemType::Money, 4321);
    // Written while the player has 4321 coins. The purse is then set to 1, so the amount at the
    // end tells which save is in use.
    ASSERT_TRUE(PlayerManager::WriteSaveRecords());
    Own(ItemType::Money, 1);
    // Kept for its address alone: a different one at the end means that the player was replaced
    // and not merely changed.
    const Player* local = &CurrentPlayer();

    const auto saves = Registered(MakeRef<CompareSaveEntity>());
    saves->LocalPlayerMetaInfo = PlayerMetaInfo::BuildMetaInfo(CurrentPlayer());
    PlayerMetaInfo cloud = saves->LocalPlayerMetaInfo;
    cloud.MetaInfoType = PlayerMetaInfoType::Cloud;
    saves->SetRemotePlayerInfo({CloudLoadResult::AnotherDevice, {storage->Records().Dump(), cloud}});
    // Left behind by an earlier comparison whose dialog went before the choice was answered.
    const auto stale = MakeRef<PlayerMetaInfoEntity>();
    stale->SetId(saves->Id() + "2");
    stale->OnConfirmButtonClicked = [] { ADD_FAILURE() << "An earlier cloud save was applied"; };
    Registered(stale);

    Open<ShowCompareSaveDialogControlEvent>(CompareSaveDialogViewState::ChooseSave, saves);
    // A second click on the same card must reuse the choice already registered, and the comparison
    // of the two models checks this.
    for (int click = 0; click < 2; ++click)
        Click(Dialog()->GetComponentsInChildren<SaveMetaInfoWidget>().at(1), "ChooseButton");
    const auto choices = Posted<ShowConfirmApplySaveDialogControlEvent>();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0]->Model, choices[1]->Model) << "One choice, registered once";

    // Here the choice opens over the comparison; this machine shows one dialog at a time.
    Open<CloseDialogControlEvent>(DialogType::CompareSave);
    Open<ShowConfirmApplySaveDialogControlEvent>(choices[0]->Model);
    Press("ConfirmButton");
    // The player is replaced after the dialog has gone, so the test gives it time to go before
    // looking.
    Run(0.6f);
    EXPECT_TRUE(IsAtRest());
    EXPECT_NE(&CurrentPlayer(), local);
    EXPECT_EQ(Owned(ItemType::Money), 4321);
    // The choice has served its purpose and must have left the container, so that it is not found
    // by a later comparison.
    EXPECT_FALSE(EntityContainer::Instance().GetModelById<PlayerMetaInfoEntity>(choices[0]->Model->Id()));
}

TEST_F(Dialogs, AnUpgradeShortOfItemsOffersThemForTheVehicleWhileThePartIsLockedButMoneyAlwaysForThePart)
{
    // Cards are looked at before coins: where both are missing, the offer is for cards. For a
    // locked part those cards are the vehicle's, but the offer of coins keeps the part as its
    // model.
    const struct
    {
        bool Locked;
        bool HasCards;
        DialogType Offer;
        bool ForVehicle;
    } cases[] = {
        {false, false, DialogType::OfferBuyCards, false},
        {false, true, DialogType::ConvertCrystals, false},
        {true, false, DialogType::OfferBuyCards, true},
        {true, true, DialogType::ConvertCrystals, false},
    };
    for (const auto& [locked, hasCards, offer, forVehicle] : cases)
    {
        const Ref<VehicleComponent> part = Part(locked);
        // A locked part waits for the vehicle's level, so the vehicle's cards decide the outcome,
        // not the part's own.
        ICardUpgradable& levels = locked ? static_cast<ICardUpgradable&>(Car()->Upgradable()) : part->Upgradable();
        // Either exactly enough cards for the next level or none at all, whatever earlier rounds
        // have left.
        levels.AddCards(hasCards ? levels.RemainToNextLevel() : -levels.CardsCollected());
        Own(ItemType::Money, 0);
        Open<ShowConfirmCategoryUpgradeDialogControlEvent>(part);
        ASSERT_EQ(Current(), DialogType::ConfirmCategoryUpgrade);

        const std::size_t before = Posted<ShowDialogControlEvent>().size();
        Press("ConfirmButton");
        const auto shown = Posted<ShowDialogControlEvent>();
        // The upgrade dialog stays open and one offer is posted. Rest is reached below by closing
        // the upgrade dialog.
        ASSERT_EQ(shown.size(), before + 1) << locked << hasCards;
        EXPECT_EQ(shown.back()->DialogType, offer) << locked << hasCards;
        EXPECT_EQ(shown.back()->Model, forVehicle ? Ref<IEntity>(Car()) : Ref<IEntity>(part)) << locked << hasCards;
        Open<CloseDialogControlEvent>(DialogType::ConfirmCategoryUpgrade);
        ASSERT_TRUE(IsAtRest());
    }
}

TEST_F(Dialogs, AnUpgradeSaysWhatItUpgradesAndWhyItCannot)
{
    const std::string prefix = "&prefabs.dialogs.confirmCategoryUpgradeDialog.";
    const Ref<VehicleComponent> full = Part();
    // At the highest level there is nothing left to upgrade to, which is the second reason for a
    // refusal tried here.
    full->Upgradable().SetCurrentLevelIndex(full->Upgradable().MaxLevel());
    const struct
    {
        Ref<VehicleComponent> Part;
        const char* Button;
        const char* Description;
        bool ShowsVehicleCard;
    } cases[] = {
        {Part(true), "VehicleUpgradeCategoryIsLocked", "VehicleUpgradeCategoryIsLocked", true},
        {full, "Ok", "MaxLevelReached", false},
    };
    for (const auto& [part, button, description, showsVehicleCard] : cases)
    {
        Open<ShowConfirmCategoryUpgradeDialogControlEvent>(part);
        ASSERT_EQ(Current(), DialogType::ConfirmCategoryUpgrade);
        const std::string keys = Keys(Dialog());
        EXPECT_NE(keys.find(prefix + "confirm_button_" + button + "&"), std::string::npos) << keys;
        EXPECT_NE(keys.find(prefix + "description_" + description + "&"), std::string::npos) << keys;
        // A locked part is opened by raising the vehicle, so the vehicle's card is what the player
        // has to look at.
        EXPECT_EQ(keys.find("&shop.card.vehicle&") != std::string::npos, showsVehicleCard) << keys;
        Open<CloseDialogControlEvent>(DialogType::ConfirmCategoryUpgrade);
        ASSERT_TRUE(IsAtRest());
    }

    Open<ShowConfirmCategoryUpgradeDialogControlEvent>(full);
    Press("ConfirmButton");
    const auto warnings = Posted<WarningMessageEvent>();
    ASSERT_EQ(warnings.size(), 1u);
    // The reason withheld from the button's label comes as a warning once the button is pressed.
    EXPECT_EQ(warnings[0]->Message, TextParameters::LocalizeString(prefix + "confirm_button_MaxLevelReached&"));
    EXPECT_EQ(Current(), DialogType::ConfirmCategoryUpgrade);
}

// The offer is made for the part, but what it pays for depends on the part's state at the moment
// of the press. The lock is opened while the offer waits, and the title and the payment have to
// change over together.
TEST_F(Dialogs, TheConversionForALockedPartPaysForTheVehicleUntilThePartUnlocksAndThenForThePart)
{
    const Ref<VehicleComponent> part = Part(true);
    ICardUpgradable& car = Car()->Upgradable();
    car.AddCards(car.RemainToNextLevel());
    Own(ItemType::Money, 0);
    Own(ItemType::Crystal, 5000);
    Open<ShowOfferConvertCrystalsDialogControlEvent>(part);
    ASSERT_EQ(Current(), DialogType::ConvertCrystals);
    const std::string title = "&prefabs.dialogs.vehicleUpgradeCategoryConvertCrystalsDialog.title_";
    EXPECT_NE(Keys(Dialog()).find(title + "VehicleUpgradeCategoryIsLocked&"), std::string::npos) << Keys(Dialog());

    // Raises the vehicle level by level, with cards and coins topped up each time. If an upgrade
    // is ever refused the assertion leaves the test, so the loop cannot run on for ever.
    while (part->IsLocked()) // Levels won elsewhere while the offer waits
    {
        car.AddCards(car.RemainToNextLevel());
        Own(ItemType::Money, 1000000);
        ASSERT_TRUE(Car()->CanUpgrade()->IsOk());
        Car()->CanUpgrade()->Execute(true);
    }
    ICardUpgradable& levels = part->Upgradable();
    // The part now has its cards and the purse is emptied, so once more only coins are missing and
    // the offer still has a purpose.
    levels.AddCards(levels.RemainToNextLevel());
    Own(ItemType::Money, 0);
    Run(0.1f);
    EXPECT_NE(Keys(Dialog()).find(title + "Ok&"), std::string::npos) << Keys(Dialog());

    // Both levels are read here, after the loop, so the press alone accounts for the difference.
    const int carLevel = car.CurrentLevelIndex();
    const int partLevel = levels.CurrentLevelIndex();
    Press("ConfirmButton");
    EXPECT_TRUE(IsAtRest());
    EXPECT_EQ(levels.CurrentLevelIndex(), partLevel + 1);
    EXPECT_EQ(car.CurrentLevelIndex(), carLevel);
    EXPECT_EQ(Owned(ItemType::Money), 0) << "Exactly the shortfall of the part's upgrade";
}

TEST_F(Dialogs, TheUpgradeShowsItsNewPriceOnlyAfterItsAnimation)
{
    Own(ItemType::Money, 100000);
    // More cards than one level takes, so the next price is worth showing after the upgrade.
    Part()->Upgradable().AddCards(1000);
    Open<ShowConfirmCategoryUpgradeDialogControlEvent>(Part());
    const Handle<Component> cost = Dialog()->GetTransform().Find("Window/Body/Story/Details/Cost");
    const std::string before = Texts(cost);

    // Carried out directly, as if by the machine behind the dialog, so the dialog learns of it
    // only by the part's change.
    Part()->CanUpgrade()->Execute(true);
    // Still during the animation: the old price must stand until it is over, and 1.4 seconds after
    // the upgrade the new one has to be there.
    Run(0.4f);
    EXPECT_EQ(Texts(cost), before);
    Run(1.0f);
    EXPECT_NE(Texts(cost), before);
}

// After a successful upgrade the next level is refused for lack of cards. The dialog must report
// the success first, and show that refusal only when it is opened again.
TEST_F(Dialogs, AnUpgradeThatLeavesTheNextLevelOutOfReachSaysThatItWorked)
{
    const std::string prefix = "&prefabs.dialogs.confirmCategoryUpgradeDialog.description_";
    const Ref<VehicleComponent> part = Part();
    ICardUpgradable& levels = part->Upgradable();
    // Looked up at each call, because the dialog is closed and opened again in between and an
    // earlier handle would point to an object that has gone.
    const auto cost = [this] { return Dialog()->GetTransform().Find("Window/Body/Story/Details/Cost"); };
    const auto confirm = [this]() -> IButton& {
        return *Dialog()->GetTransform().Find("Window/Buttons/ConfirmButton")->GetComponent<IButton>();
    };
    const auto says = [&](const std::string& description) {
        return Keys(Dialog()).find(prefix + description + "&") != std::string::npos;
    };

    // Upgraded in the dialog, or in the conversion of crystals that takes its place while the coins are short.
    for (const bool converts : {false, true})
    {
        SCOPED_TRACE(converts ? "converted" : "paid");
        // Cards for exactly one level, so none are left towards the next and its refusal is
        // certain.
        levels.AddCards(levels.RemainToNextLevel());
        Own(ItemType::Money, 100000);
        const int level = levels.CurrentLevelIndex();
        Open<ShowConfirmCategoryUpgradeDialogControlEvent>(part);
        EXPECT_TRUE(says("Ok")) << Keys(Dialog());

        // The offer takes the dialog's place, and the dialog comes back once it has paid for the upgrade.
        if (converts)
            Open<CloseDialogControlEvent>(DialogType::ConfirmCategoryUpgrade);
        part->CanUpgrade()->Execute(true); // As the garage's machine, or the offer, does on the confirmation
        if (converts)
            Open<ShowConfirmCategoryUpgradeDialogControlEvent>(part);
        // At once, as the upgrade's flourish begins, and after it.
        for (const float wait : {0.1f, 2.0f})
        {
            Run(wait);
            ASSERT_EQ(levels.CurrentLevelIndex(), level + 1);
            ASSERT_EQ(Current(), DialogType::ConfirmCategoryUpgrade);
            EXPECT_TRUE(says("Upgraded_Cards")) << Keys(Dialog()) << " after " << wait << " s";
            EXPECT_FALSE(cost()->GetObject().IsActiveInHierarchy()) << "The next level's refusal, after " << wait << " s";
            EXPECT_FALSE(confirm().IsValid()) << "A button that would only say that the cards are short, after " << wait << " s";
        }

        // Opened again, the dialog is about the next level alone, which it does not offer as if it could be had: it says
        // what the level waits for, and its greyed button still leads to the offer of the cards.
        Press("CloseButton");
        Run(1.0f);
        ASSERT_TRUE(IsAtRest());
        // A fresh opening ends the report of the last upgrade, even though nothing about the part
        // has changed since.
        Open<ShowConfirmCategoryUpgradeDialogControlEvent>(part);
        Run(0.1f);
        EXPECT_TRUE(says("NotEnoughItems_Cards")) << Keys(Dialog());
        EXPECT_FALSE(says("Ok")) << "Fit the next level of this part?";
        EXPECT_FALSE(cost()->GetObject().IsActiveInHierarchy()) << "Not possible right now";
        EXPECT_FALSE(confirm().IsValid());
        const std::size_t before = Posted<ShowDialogControlEvent>().size();
        // An invalid button still takes presses, and its press is the way to the offer.
        Press("ConfirmButton");
        const auto shown = Posted<ShowDialogControlEvent>();
        ASSERT_EQ(shown.size(), before + 1);
        EXPECT_EQ(shown.back()->DialogType, DialogType::OfferBuyCards) << "the offer of cards is a press away";
        Open<CloseDialogControlEvent>(DialogType::ConfirmCategoryUpgrade);
        Run(1.0f);
        ASSERT_TRUE(IsAtRest());
    }
}

// A locked part's dialog raises the vehicle's level, which opens the part: that is what it says it did, not that the part
// was upgraded.
TEST_F(Dialogs, AVehiclesNewLevelOpenedFromALockedPartSaysThatItUnlockedThePart)
{
    const std::string prefix = "&prefabs.dialogs.confirmCategoryUpgradeDialog.description_";
    const Ref<VehicleComponent> part = Part(true);
    ICardUpgradable& car = Car()->Upgradable();
    car.AddCards(car.RemainToNextLevel());
    Own(ItemType::Money, 100000);
    Open<ShowConfirmCategoryUpgradeDialogControlEvent>(part);
    // The starting point: the dialog speaks of the lock, although everything needed to raise the
    // vehicle is there.
    EXPECT_NE(Keys(Dialog()).find(prefix + "VehicleUpgradeCategoryIsLocked&"), std::string::npos) << Keys(Dialog());
    Car()->CanUpgrade()->Execute(true); // As the garage's machine does on the confirmation
    Run(2.0f);
    ASSERT_FALSE(part->IsLocked()) << "the vehicle's next level opens the part";
    ASSERT_EQ(Current(), DialogType::ConfirmCategoryUpgrade);
    EXPECT_NE(Keys(Dialog()).find(prefix + "Unlocked_Cards&"), std::string::npos) << Keys(Dialog());
    // Searched without the rest of the key, so the word is ruled out in whatever variant it might
    // appear.
    EXPECT_EQ(Keys(Dialog()).find(prefix + "Upgraded"), std::string::npos) << Keys(Dialog());

    // The part, open now, is upgraded next in the same dialog: that is what it then says it did.
    part->Upgradable().AddCards(part->Upgradable().RemainToNextLevel());
    Run(2.0f);
    // The press is made as well as the upgrade itself, since it marks the new request: what the
    // dialog reports next must be about the part and no longer about the lock.
    Press("ConfirmButton");
    part->CanUpgrade()->Execute(true); // As the garage's machine does on the confirmation
    Run(2.0f);
    EXPECT_NE(Keys(Dialog()).find(prefix + "Upgraded_Cards&"), std::string::npos) << Keys(Dialog());
    EXPECT_EQ(Keys(Dialog()).find(prefix + "Unlocked"), std::string::npos) << Keys(Dialog());
}

TEST_F(Dialogs, AComponentTooltipTellsHowFarTheNextLevelIs)
{
    const Ref<VehicleComponent> part = Part();
    ICardUpgradable& levels = part->Upgradable();
    const int required = levels.RequiredToNextLevel();
    // Two cards more than needed. The text must show the true count, so a level that takes 10
    // reads "12/10" and is not cut to "10/10".
    levels.AddCards(required + 2);
    Open<ShowVehicleComponentMenuTooltipDialogControlEvent>(part);
    const auto flag = [this](const char* name) { return Dialog()->Saver().GetBool(name); };
    const auto shows = [this](const std::string& text) { return Texts(Dialog()).find(text) != std::string::npos; };
    EXPECT_TRUE(shows(std::to_string(required + 2) + "/" + std::to_string(required) + "|")) << Texts(Dialog());
    // Enough cards make the part wait for its upgrade, and the three flags exclude each other
    // here.
    EXPECT_TRUE(flag("IsWaitUpgrade"));
    EXPECT_FALSE(flag("IsLocked") || flag("IsMaxLevel"));
    EXPECT_TRUE(shows("|+")) << "What the next level adds";

    // Moved to the last level while the tooltip is open, so its flags and texts have to follow the
    // part.
    levels.SetCurrentLevelIndex(levels.MaxLevel());
    Run(0.1f);
    EXPECT_TRUE(flag("IsMaxLevel")) << "Its look hides the cards";
    EXPECT_FALSE(flag("IsWaitUpgrade"));
    EXPECT_FALSE(shows("|+")) << "The last level adds nothing";
}

TEST_F(Dialogs, TooltipsAndPointersShowAndGo)
{
    // One round for each tooltip or pointer, with a component both unlocked and locked, as the two
    // states fill different texts.
    const std::pair<DialogType, Ref<IEntity>> dialogs[] = {{DialogType::VehicleComponentMenuTooltip, Part()},
                                                           {DialogType::VehicleComponentMenuTooltip, Part(true)},
                                                           {DialogType::MissionMenuTooltip, Mission(2)},
                                                           {DialogType::SelectTutorial, ThePlayer()},
                                                           {DialogType::SkipTutorial, ThePlayer()}};
    for (const auto& [type, model] : dialogs)
    {
        Open<ShowDialogControlEvent>(type, model);
        ASSERT_EQ(Current(), type);
        // A number sign left in the texts would be a placeholder that got no value.
        EXPECT_EQ(Texts(Dialog()).find('#'), std::string::npos) << Texts(Dialog());
        Open<CloseDialogControlEvent>(type);
        EXPECT_TRUE(IsAtRest());
    }
}
// Follows one hide from start to finish. The first callback runs at once with the dialog still
// visible, the second after the animation when it has gone, and a new dialog can open only from
// then on.
TEST_F(Dialogs, AHideRunsItsCallbacksAroundTheHideAnimationAndTheNextDialogOpensFromRest)
{
    Open<ShowConfirmCategoryUpgradeDialogControlEvent>(Part());
    const Handle<AbstractDialogView> view = Dialog();
    // Asks for another part, yet the view stays the same one.
    Open<ShowConfirmCategoryUpgradeDialogControlEvent>(Part(true));
    EXPECT_EQ(Dialog(), view) << "A second request for the open dialog keeps it as it is";
    Open<CloseDialogControlEvent>(DialogType::ConfirmApplicationQuit);
    EXPECT_EQ(Current(), DialogType::ConfirmCategoryUpgrade) << "Not the open dialog";

    std::vector<std::string> calls;
    GameEventSystem::Post<HideDialogControlEvent>(
        DialogType::ConfirmCategoryUpgrade, [&] { calls.push_back(view->Visible() ? "before, seen" : "before, gone"); },
        [&] {
            // The handle is tested first, because the view may have been destroyed by the time
            // this callback runs.
            calls.push_back(view && view->Visible() ? "after, seen" : "after, gone");
            GameEventSystem::Post<ShowRateGameDialogControlEvent>();
        },
        false, HideDialogResult::Close);
    // Asked for while the first dialog is still on its way out. The request is not kept for later,
    // as the dialog found at the end shows.
    GameEventSystem::Post<ShowConfirmApplicationQuitDialogControlEvent>();
    // No time has run since the hide was posted, so the first callback is called within the post
    // and the second still waits.
    EXPECT_EQ(calls, std::vector<std::string>{"before, seen"});
    Run(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"before, seen", "after, gone"}));
    EXPECT_EQ(Current(), DialogType::RateGame) << "Only what the callback asked for, once the first had gone";
}
}
}
