// What a dialog does with a tap while it comes in.

#include "../map/MapGame.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasSystem.h"
#include "playtest/Observer.h"

namespace Autoryn
{
namespace
{
using namespace Testing;

/// How much of a control is drawn: the product of the groups' alphas around what a finger hits there.
float Opacity(const Playtest::VisibleControl& control)
{
    float alpha = 1.0f;
    if (const Handle<SceneObject> hit = CanvasSystem::Instance().Raycast(control.Point).Target)
        for (const Handle<CanvasGroup>& group : hit->GetComponentsInParent<CanvasGroup>())
            alpha *= group->IsEnabled() ? group->Alpha() : 1.0f;
    return alpha;
}

/// Taps a dialog's button twice as it comes in: in the first frame that a finger can reach it, as it begins to show, as the
/// second tap of a double tap that opened it would, which does nothing; and a fifth of a second after it can be seen, as a
/// quick player does, which is taken.
void ExpectTakesOnlyTheTapOfOneWhoSeesIt(Playtest::Session& session, std::string_view dialog, std::string_view button)
{
    SCOPED_TRACE(dialog);
    std::optional<Playtest::VisibleControl> control;
    ASSERT_TRUE(session.WaitUntil(
        [&] { return Playtest::DialogName() == dialog && (control = Playtest::FindControl(button)).has_value(); }, 30.0f));
    ASSERT_LT(Opacity(*control), 0.25f) << "it can be reached only once it is drawn, so the tap below comes too late";
    session.Tap(control->Point);
    session.Wait(0.1f);
    EXPECT_EQ(Playtest::DialogName(), dialog) << "a tap as it began to show";

    ASSERT_TRUE(session.WaitUntil([&] { return (control = Playtest::FindControl(button)) && Opacity(*control) >= 0.5f; }, 2.0f));
    session.Wait(0.2f);
    control = Playtest::FindControl(button);
    ASSERT_TRUE(control);
    session.Tap(control->Point);
    EXPECT_TRUE(session.WaitUntil([&] { return Playtest::DialogName() != dialog; }, 1.0f)) << "the tap of one who sees it";
}

class DialogEntry : public MapGame
{
};

TEST(DialogEntryOfANewPlayer, TheFirstBriefingAndTheLessonsResultTakeATapAsSoonAsTheyAreSeen)
{
    Playtest::Session session({.Render = false});
    Playtest::Interpreter play(session);
    play.Run("draw off\nuntil window LoadingMenu");
    ExpectTakesOnlyTheTapOfOneWhoSeesIt(session, "MessageTutorial", "NextButton");

    play.Run("through FadeTutorialDialogView/NextButton\nkey Up down\nwait 2\nkey Up up\ndrive\nuntil dialog Suitcase\ntry "
             "through Stage/Cards/SelectButton\nclick Stage/CloseButton");
    ExpectTakesOnlyTheTapOfOneWhoSeesIt(session, "ConfirmMissionNext", "ConfirmButton");
}

TEST_F(DialogEntry, ThePauseThePurchaseAndTheDailyRewardTakeATapOnlyOnceTheyAreSeen)
{
    Play("click StartButton\nuntil window PauseMenu\nwait 1\nthrough CloseButton\nclick Actions/StartButton\nuntil window "
         "HudMenu\nwait 2\nkey Escape");
    ExpectTakesOnlyTheTapOfOneWhoSeesIt(_session, "InGamePause", "InGamePauseDialogView/ResumeButton");

    Reload();
    Play("through CloseButton\naway 90000");
    ExpectTakesOnlyTheTapOfOneWhoSeesIt(_session, "DailyAward", "ApplyButton");

    Play("until dialog None\nthrough CloseButton\nclick StoreButton\nuntil window StoreMenu\nwait 1\nclick "
         "SuitcasePurchaseStoreView/PurchaseButton");
    ExpectTakesOnlyTheTapOfOneWhoSeesIt(_session, "ConfirmPurchase", "ConfirmButton");
}
}
}
