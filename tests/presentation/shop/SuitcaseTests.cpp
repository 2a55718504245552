/*
 * Opens the suitcase dialogs on a canvas and checks what can be picked, when each dialog may close
 * and what it shows meanwhile. A test puts a suitcase into the current player's hands, opens a
 * dialog on it, reaches a card's view through the card itself, selects it and lets time pass with
 * Run wherever an animation or an advert has to finish. Outcomes are read from the suitcase, from
 * the events that Posted returns and from the scene objects under the dialog.
 * AdvertisementsManager is reached as a single instance: tests that need adverts start it
 * themselves, and others count on none being ready, so the moment of that Start call is part of
 * what is tested.
 */
#include "ShopScreen.h"
#include "economy/garage/cards/Cards.h"
#include "economy/player/PlayerDataInfo.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "platform/animation/Animator.h"
#include "platform/base/Format.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "presentation/cards/CardButtonView.h"
#include "presentation/suitcases/RouletteSuitcaseDialogView.h"
#include "presentation/suitcases/ShuffleSuitcaseDialogView.h"
#include "presentation/suitcases/StoreSuitcaseDialogView.h"
#include "ui/kit/base/LayoutHelpers.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/base/UiTools.h"
#include "world/engine/services/AdvertisementsManager.h"
#include "world/vehicles/effects/OpenableBox.h"

#include <set>
#include <tuple>

namespace Autoryn::Presentation
{
namespace
{
class SuitcaseScreen : public ShopScreen
{
protected:
    // Goes through the award rather than building a suitcase by hand, so its cards and counts are
    // those the award produces. Applying the award puts the new suitcase at the end of the
    // player's list, which is why back() is the one just given.
    static Ref<Suitcase> Give(SuitcaseType type, AwardType awardType = AwardType::MissionAward)
    {
        MakeRef<SuitcaseAward>(awardType, type, VehicleKind::Universal, 0)->ApplyAward();
        return CurrentPlayer().Suitcases().back();
    }

    // Looks the view up by the card's view model and does not create one, so a dialog must already
    // be open on the suitcase. The handle can be empty for a card that has no view.
    static Handle<AbstractCardButtonView> ViewOf(const Ref<ICard>& card)
    {
        return ViewFactory::GetView<AbstractCardButtonView>(GetCardViewModel(card));
    }
};

// A suitcase fills the screen, over the garage's car among others: faded in, the car showed through it.
TEST_F(SuitcaseScreen, ASuitcaseComesInWholeFromItsFirstFrame)
{
    // The dialog is inserted and shown by hand so that sampling starts with the first frame after
    // ShowDialog. A failed ASSERT leaves only this lambda, so the second dialog is still checked.
    const auto expectWhole = [this](const Handle<AbstractDialogView>& dialog) {
        UiTools::InsertChild(Canvas(), dialog, 0);
        dialog->ShowDialog();
        const Handle<CanvasGroup> group = dialog->GetComponent<CanvasGroup>();
        ASSERT_TRUE(group);
        int shown = 0;
        for (int frame = 0; frame < 30; ++frame)
        {
            Run(0.02f);
            // Frames at zero are allowed, as the dialog may stay hidden for a while. Once it shows
            // at all it must be at exactly 1, so a single frame at 0.5 fails the test.
            if (group->Alpha() > 0.0f)
            {
                ++shown;
                EXPECT_EQ(group->Alpha(), 1.0f) << dialog->GetObject().Name() << ", frame " << frame;
            }
        }
        // Without this, a dialog that stayed hidden for all 30 frames would pass with nothing
        // compared.
        EXPECT_GT(shown, 0) << dialog->GetObject().Name();
    };
    expectWhole(ViewFactory::GetOrCreateView<StoreSuitcaseDialogView>(Give(SuitcaseType::CampaignMission)));
    expectWhole(ViewFactory::GetOrCreateView<RouletteSuitcaseDialogView>(Give(SuitcaseType::WheelOfFortune, AwardType::None)));
}

// Follows one suitcase through its whole life: closing is refused, the free cards are taken, one
// advert brings over the held cards, the rest are taken, and the closing callback uses the
// suitcase up.
TEST_F(SuitcaseScreen, FreePicksComeBeforeClosingAndAnAdvertFreesTheRest)
{
    AdvertisementsManager::Instance().Start();
    const Ref<Suitcase> suitcase = Give(SuitcaseType::CampaignMission);
    const auto dialog = Show<StoreSuitcaseDialogView>(suitcase);
    Click(dialog, "CloseButton");
    EXPECT_TRUE(Posted<HideDialogControlEvent>().empty());

    const int free = suitcase->FreeCardCount();
    // Integer division selects each free card twice in a row: with two free cards the indexes are
    // 0, 0, 1, 1. The second select must not use up a pick or apply the card again.
    for (int i = 0; i < 2 * free; ++i)
        ViewOf(suitcase->Cards()[i / 2])->Select();
    EXPECT_EQ(std::ssize(suitcase->AppliedCards()), free);
    Run(1.0f);

    // The object's path tells which group holds the card. The leading slash matters: "/Cards/"
    // does not match inside "/AwardCards/", so the two checks cannot both be met by one parent.
    const auto last = ViewOf(suitcase->Cards().back());
    EXPECT_NE(last->GetObject().Path().find("/AwardCards/"), std::string::npos);
    last->Select();
    Run(5.4f);
    Run(2.0f);
    EXPECT_NE(last->GetObject().Path().find("/Cards/"), std::string::npos);
    // The loop reaches the last card again, although it was selected above to start the advert, so
    // the equality also proves that it is not applied twice.
    for (int i = free; i < suitcase->CardCount(); ++i)
        ViewOf(suitcase->Cards()[i])->Select();
    EXPECT_EQ(std::ssize(suitcase->AppliedCards()), suitcase->CardCount());
    Run(4.0f);

    Click(dialog, "CloseButton");
    dialog->HideDialog();
    dialog->DestroyView(false);
    Run(1.0f);
    EXPECT_FALSE(dialog);
    // The callback runs after the view is gone, so it has to finish the suitcase without the
    // dialog: mark it used and take it off the player's list.
    Posted<HideDialogControlEvent>().at(0)->AfterHideCallback();
    EXPECT_TRUE(suitcase->IsUsed());
    EXPECT_TRUE(CurrentPlayer().Suitcases().empty());
}

// The cards that an advert adds are held as a fan beside it, and stand upright once they have flown to the others.
TEST_F(SuitcaseScreen, TheAdvertsCardsAreHeldAsAFan)
{
    AdvertisementsManager::Instance().Start();
    const Ref<Suitcase> suitcase = Give(SuitcaseType::CampaignMission);
    const auto dialog = Show<StoreSuitcaseDialogView>(suitcase);
    Run(1.0f);
    // Turns an Euler angle, which wraps at 360, into a signed lean, so that cards to either side
    // of upright can be compared: 350 becomes -10, while 10 stays 10.
    const auto tilt = [](const Transform& slot) {
        const float z = slot.EulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    };
    std::vector<const Transform*> hand;
    // Inactive slots are left out because both the index and the hand's size go into the expected
    // angle; counting an unused slot would shift every card's place in the fan.
    for (const Transform* slot : dialog->GetTransform().Find("Stage/AwardCards")->Children())
        if (slot->GetObject().IsActiveSelf())
            hand.push_back(slot);
    ASSERT_GE(hand.size(), 2u);
    for (int i = 0; i < std::ssize(hand); ++i)
        EXPECT_NEAR(tilt(*hand[i]), CardsLayoutGroup::GetCardAngleZ(i, static_cast<int>(hand.size())), 0.01f) << i;

    // The free picks come first, as a held card brings its advert only once they are spent.
    const int free = suitcase->FreeCardCount();
    for (int i = 0; i < free; ++i)
        ViewOf(suitcase->Cards()[i])->Select();
    const auto last = ViewOf(suitcase->Cards().back());
    last->Select();
    // Covers both the advert and the flight. The path is asserted before the angle, since a card
    // still in the fan would be leaning for good reason.
    Run(7.4f);
    ASSERT_NE(last->GetObject().Path().find("/Cards/"), std::string::npos);
    EXPECT_NEAR(tilt(last->GetTransform()), 0.0f, 0.01f);
}

// A job's suitcase holds four cards back for an advert, and the outer pair lean furthest: their lower corners must still lie on
// the panel that offers them.
TEST_F(SuitcaseScreen, AFullHandStaysOnTheAdvertsPanel)
{
    AdvertisementsManager::Instance().Start();
    const auto dialog = Show<StoreSuitcaseDialogView>(Give(SuitcaseType::FreerideMission));
    Run(1.0f);
    // The panel and the card corners are both taken in world space, so they can be compared
    // directly although they hang under different parents.
    const Rect panel = UiTools::GetWorldRect(RectTransform::Of(*dialog->GetTransform().Find("Stage/Advert")));
    int held = 0;
    for (const Transform* slot : dialog->GetTransform().Find("Stage/AwardCards")->Children())
    {
        if (!slot->GetObject().IsActiveSelf())
            continue;
        ++held;
        // The corners are those of the card inside the slot, with its lean applied. All four are
        // tested, not only the lower pair.
        for (const Vector3& corner : RectTransform::Of(*slot->Find("Card")).WorldCorners())
            EXPECT_TRUE(panel.Contains(Vector2(corner.x, corner.y))) << held << ": " << corner.x << ", " << corner.y;
    }
    // Keeps the test from passing on an empty hand, where the loop would have checked no corner.
    EXPECT_EQ(held, 4);
}

TEST_F(SuitcaseScreen, APickedCardIsNotTakenTwiceAndOnlyTheLastSuitcaseAsksForARating)
{
    CurrentPlayer().GetPlayerDataInfo()->SetRateMeExpression("not(ignored)");
    // Both suitcases are given before the first is opened, so one is still waiting when the first
    // closes. A braced list is evaluated left to right, so suitcases.back() is also the last on
    // the player's list.
    const std::vector<Ref<Suitcase>> suitcases{Give(SuitcaseType::CampaignMission), Give(SuitcaseType::CampaignMission)};
    // Yields an empty string when nothing was posted, so a missing warning shows up as a failed
    // comparison instead of a read from an empty vector.
    const auto lastWarning = [this] {
        const auto warnings = Posted<WarningMessageEvent>();
        return warnings.empty() ? std::string() : warnings.back()->Message;
    };

    for (const Ref<Suitcase>& suitcase : suitcases)
    {
        const auto dialog = Show<StoreSuitcaseDialogView>(suitcase);
        const auto pick = [&](int index) { ViewOf(suitcase->Cards()[index])->Select(); };
        // Two free picks are needed to tell the messages apart: after card 0 is taken another pick
        // must remain, or the repeated select would already meet the state in which all free cards
        // are gone.
        ASSERT_GE(suitcase->FreeCardCount(), 2);
        pick(0);
        pick(0);
        EXPECT_EQ(lastWarning(), "This card is yours already.");
        for (int i = 1; i < suitcase->FreeCardCount(); ++i)
            pick(i);
        // The same select as before gets a different answer now that no free pick is left.
        pick(0);
        EXPECT_EQ(lastWarning(), "The cards are yours!");
        EXPECT_EQ(std::ssize(suitcase->AppliedCards()), suitcase->FreeCardCount());

        Run(4.0f);
        Click(dialog, "CloseButton");
        // Posted still holds the first round's event during the second, so the newest one is
        // taken.
        Posted<HideDialogControlEvent>().back()->AfterHideCallback();
        EXPECT_TRUE(suitcase->IsUsed());
        // The first round expects no rating request and the second exactly one, so closing a
        // suitcase while another waits must not ask.
        EXPECT_EQ(Posted<ShowRateGameDialogControlEvent>().size(), suitcase == suitcases.back() ? 1u : 0u);
        dialog->DestroyView(false);
    }
}

TEST_F(SuitcaseScreen, AFaceDownCardCountsOneOnlyWhileItCanStillBeHad)
{
    const Ref<Suitcase> suitcase = Give(SuitcaseType::CampaignMission);
    const int free = suitcase->FreeCardCount();
    ASSERT_LT(free, suitcase->CardCount());
    Show<StoreSuitcaseDialogView>(suitcase);
    // Reads the animators afresh on each call, in the order of the suitcase's cards, so that whole
    // states can be compared before and after a change.
    const auto counts = [&] {
        std::vector<int> shown;
        for (const Ref<ICard>& card : suitcase->Cards())
            shown.push_back(ViewOf(card)->GetComponentInChildren<Animator>()->GetInteger("CardCount"));
        return shown;
    };
    // One entry for each card, with 1 for those that are free. Two free cards out of five would
    // give 1, 1, 0, 0, 0.
    std::vector<int> expected(suitcase->Cards().size(), 0);
    std::fill_n(expected.begin(), free, 1);
    EXPECT_EQ(counts(), expected) << "no advert can bring the rest";

    // Adverts start while the dialog is already open, so the held cards have to change from 0 to 1
    // without the dialog being shown again.
    AdvertisementsManager::Instance().Start();
    Run(1.0f);
    ASSERT_TRUE(AdvertisementsManager::Instance().IsReady());
    std::ranges::fill(expected, 1);
    EXPECT_EQ(counts(), expected);

    ViewOf(suitcase->Cards()[0])->Select();
    // A turned card carries its real count instead of the 1 of a face-down card. No time passes
    // between the select and the reading, so the animator's value must be set by the select
    // itself.
    expected[0] = static_cast<int>(GetRealCardCount(GetCardViewModel(suitcase->Cards()[0])));
    EXPECT_EQ(counts(), expected);
}

TEST_F(SuitcaseScreen, TheBackKeyClosesOnlyWhileTheCloseButtonShows)
{
    const Ref<Suitcase> wheel = Give(SuitcaseType::WheelOfFortune, AwardType::None);
    const auto roulette = Show<RouletteSuitcaseDialogView>(wheel);
    // Before a spin the wheel has no close button, and the back key does nothing at all, not even
    // warn.
    EXPECT_FALSE(roulette->CloseButton().IsActive());
    roulette->OnAndroidBackButtonClick();
    EXPECT_TRUE(Posted<WarningMessageEvent>().empty());
    roulette->DestroyView(false);

    const Ref<Suitcase> suitcase = Give(SuitcaseType::CampaignMission);
    const auto dialog = Show<StoreSuitcaseDialogView>(suitcase);
    // Here the button shows from the start, so the back key acts as a press on it: with free cards
    // left it is answered by a warning and not by closing.
    ASSERT_TRUE(dialog->CloseButton().IsActive());
    dialog->OnAndroidBackButtonClick();
    // A total of one is enough to check because the wheel above posted no warning.
    ASSERT_EQ(Posted<WarningMessageEvent>().size(), 1u);
    EXPECT_EQ(Posted<WarningMessageEvent>()[0]->Message, "Turn your free cards over first.");

    for (int i = 0; i < suitcase->FreeCardCount(); ++i)
        ViewOf(suitcase->Cards()[i])->Select();
    dialog->OnAndroidBackButtonClick();
    EXPECT_EQ(Posted<HideDialogControlEvent>().size(), 1u);
}

TEST_F(SuitcaseScreen, ACardThatCannotBeShownDoesNotHoldTheDialogOpen)
{
    // The card that has no view is the Star one. Only the Money card is selected below, and the
    // dialog must close although two picks were granted.
    const auto card = [](ItemType type) { return MakeRef<ItemsCard>(MakeRef<ItemQuantity>(type, 5)); };
    const auto suitcase = MakeRef<Suitcase>(AwardType::None, SuitcaseType::Store,
                                            std::vector<Ref<ICard>>{card(ItemType::Star), card(ItemType::Money)}, 2, 2);
    CurrentPlayer().AddSuitcase(suitcase);
    const auto dialog = Show<StoreSuitcaseDialogView>(suitcase);
    ViewOf(suitcase->Cards().back())->Select();
    Click(dialog, "CloseButton");
    EXPECT_EQ(Posted<HideDialogControlEvent>().size(), 1u);

    // Up to five cards stay in one row; the larger counts are halved and rounded up for two rows,
    // so 7 gives 4 and 15 gives 8. Only the first entry names std::pair, which fixes the type for
    // the bare braces after it.
    for (const auto& [cards, columns] : {std::pair{0, 0}, {2, 2}, {5, 5}, {6, 3}, {7, 4}, {9, 5}, {14, 7}, {15, 8}})
        EXPECT_EQ(dialog->GetColumnCount(cards), columns);
}

// The level-up gift of a single coins card closed on "The cards are yours!".
TEST_F(SuitcaseScreen, ASuitcaseIsClosedWithWordsForWhatItHeld)
{
    const auto card = [](ItemType type) -> Ref<ICard> { return MakeRef<ItemsCard>(MakeRef<ItemQuantity>(type, 200)); };
    // The wording turns on the contents: coins and crystals alone make a "reward", while one other
    // item among them, such as RepairSmall, makes it "cards". A mission pack adds the sentence
    // about the map whichever of the two applies. The last row holds only the start of that
    // sentence, since the rows are matched as substrings.
    const struct
    {
        AwardType Award;
        std::vector<ItemType> Items;
        std::string Words;
    } rows[] = {
        {AwardType::PlayerLevelUp, {ItemType::Money}, "The reward is yours!"},
        {AwardType::MissionAward, {ItemType::Money, ItemType::Crystal}, "The reward is yours!"},
        {AwardType::MissionPackAward, {ItemType::Crystal}, "The reward is yours! The map shows where to drive next."},
        {AwardType::PlayerLevelUp, {ItemType::Money, ItemType::RepairSmall}, "The cards are yours!"},
        {AwardType::MissionPackAward, {ItemType::Money, ItemType::RepairSmall}, "The cards are yours! The map shows"},
    };
    for (const auto& row : rows)
    {
        std::vector<Ref<ICard>> cards;
        for (const ItemType type : row.Items)
            cards.push_back(card(type));
        const int count = static_cast<int>(cards.size());
        // Both counts equal the number of cards, so every card is a free pick and the closing
        // words appear without an advert.
        const auto suitcase = MakeRef<Suitcase>(row.Award, SuitcaseType::Store, cards, count, count);
        CurrentPlayer().AddSuitcase(suitcase);
        const auto dialog = Show<StoreSuitcaseDialogView>(suitcase);
        for (const Ref<ICard>& each : suitcase->Cards())
            ViewOf(each)->Select();
        Run(4.0f);
        const std::string texts = Texts(dialog);
        EXPECT_NE(texts.find(row.Words), std::string::npos) << row.Words << ": " << texts;
        // The other wording must be absent too, or a dialog that showed both sentences would pass.
        EXPECT_EQ(texts.find(row.Words.starts_with("The reward") ? "cards are" : "reward is"), std::string::npos) << texts;
        dialog->HideDialog();
        dialog->DestroyView(false);
        Run(1.0f);
    }
}

TEST_F(SuitcaseScreen, TheWheelPicksTheCardInTheMiddleAndShowsItUntilItIsCollected)
{
    const Ref<Suitcase> suitcase = Give(SuitcaseType::WheelOfFortune, AwardType::None);
    const auto dialog = Show<RouletteSuitcaseDialogView>(suitcase);
    Click(dialog, "SpinButton");
    // Polls for the pick because the moment the wheel stops is not fixed here. The limit of 100
    // steps, ten seconds in all, lets a wheel that never stops fail at the assertion below instead
    // of hanging the run.
    for (int i = 0; i < 100 && suitcase->AppliedCards().empty(); ++i)
        Run(0.1f);
    ASSERT_EQ(suitcase->AppliedCards().size(), 1u);
    // The card's position is brought into the dialog's own space, so x is its distance from the
    // dialog's origin whatever the canvas's scale or place.
    EXPECT_NEAR(dialog->GetTransform().InverseTransformPoint(ViewOf(suitcase->AppliedCards()[0])->GetTransform().Position()).x,
                0.0f, 91.0f);
    Run(1.0f);
    // A long wait with no input: the dialog must not close by itself, and the prize stays until
    // the close button is pressed.
    Run(10.0f);
    EXPECT_TRUE(Posted<HideDialogControlEvent>().empty());
    ASSERT_TRUE(dialog->CloseButton().IsActive());
    Click(dialog, "CloseButton");
    EXPECT_EQ(Posted<HideDialogControlEvent>().size(), 1u);
}

// The wheel opens on its strip and its Spin button at once: a large, blurred picture of a wheel stood before them, and a press on
// Spin in that time did nothing.
TEST_F(SuitcaseScreen, TheWheelOpensOnItsStripAndCanBeSpunAtOnce)
{
    const auto dialog =
        ViewFactory::GetOrCreateView<RouletteSuitcaseDialogView>(Give(SuitcaseType::WheelOfFortune, AwardType::None));
    UiTools::InsertChild(Canvas(), dialog, 0);
    dialog->ShowDialog();
    // The group that holds the strip and the button is fetched once and read after the loop, when
    // half a second has passed.
    const Handle<CanvasGroup> stage = dialog->GetTransform().Find("Stage")->GetComponent<CanvasGroup>();
    for (float seconds = 0; seconds < 0.5f; seconds += 0.02f)
    {
        Run(0.02f);
        EXPECT_FALSE(dialog->GetObject().Find("Case")->IsActiveInHierarchy()) << seconds << " s";
    }
    EXPECT_EQ(stage->Alpha(), 1.0f);
    // Being visible is not enough for a press: a canvas group that does not block raycasts lets
    // the pointer through to whatever lies behind it.
    EXPECT_TRUE(stage->BlocksRaycasts());
}

// The wheel's caption names what its strip can stop on; it once promised a card over a strip that was half coins.
TEST_F(SuitcaseScreen, TheWheelSaysWhatItCanGive)
{
    const Ref<Suitcase> wheel = Give(SuitcaseType::WheelOfFortune, AwardType::None);
    const std::string texts = Texts(Show<RouletteSuitcaseDialogView>(wheel));
    // As gives an empty reference for a card of another kind, so that is tested before the
    // quantity is read; such cards simply do not match.
    const auto holds = [&](ItemType type) {
        return std::ranges::any_of(wheel->Cards(), [&](const Ref<ICard>& card) {
            const auto items = As<ItemsCard>(card);
            return items && items->GetItemQuantity()->GetItemType() == type;
        });
    };
    // Makes sure the strip really holds what the caption is expected to name, so the check on the
    // words below is not made against a strip without coins or crystals.
    ASSERT_TRUE(holds(ItemType::Money) && holds(ItemType::Crystal)) << "the wheel's slots always hold coins and crystals";
    for (const char* prize : {"a card", "coins", "crystals"})
        EXPECT_NE(texts.find(prize), std::string::npos) << prize << " is not named in " << texts;
}

// The cards stay out of sight while the suitcase is a box whose lid is still shut; once they show, the box is no longer filmed,
// and it goes with the dialog.
TEST_F(SuitcaseScreen, TheCardsComeOutOfTheBoxOnceItsLidIsUp)
{
    const auto dialog = ViewFactory::GetOrCreateView<StoreSuitcaseDialogView>(Give(SuitcaseType::CampaignMission));
    UiTools::InsertChild(Canvas(), dialog, 0);
    dialog->ShowDialog();
    const Handle<World::OpenableBox> box = dialog->Box();
    ASSERT_TRUE(box);
    // The dialog shows the box as a picture: the image under "Case" must use the very texture that
    // the box is rendered into.
    EXPECT_EQ(dialog->GetObject().Find("Case")->GetComponent<TextureImage>()->GetTexture(), box->GetRenderTexture());
    bool opened = false;
    const Connection watch = box->BoxOpened.Connect([&] { opened = true; });
    const auto stage = dialog->GetObject().Find("Stage")->GetComponent<CanvasGroup>();

    // Both checks also run for the frame in which BoxOpened fires, so even then the cards are
    // still hidden and the box still active. The limit is 100 frames, or two seconds.
    for (int frame = 0; !opened && frame < 100; ++frame)
    {
        Run(0.02f);
        EXPECT_EQ(stage->Alpha(), 0.0f) << frame;
        EXPECT_TRUE(box->GetObject().IsActiveInHierarchy()) << frame;
    }
    ASSERT_TRUE(opened);
    EXPECT_TRUE(box->Open());
    Run(1.0f);
    EXPECT_EQ(stage->Alpha(), 1.0f);
    // The box is only switched off at this point, as its handle is still valid; it goes away when
    // the dialog is destroyed below.
    EXPECT_FALSE(box->GetObject().IsActiveInHierarchy());

    dialog->HideDialog();
    dialog->DestroyView(false);
    Run(1.0f);
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(box);
}

// A suitcase that no offer of the store made, such as one that a mission's award brings after a restart, looks as that award
// did: as the smallest of the store's suitcases, with its free picks on the label. Its cards, in the case and laid out face
// down, are of the same colour: a brown suitcase opened on blue cards.
TEST_F(SuitcaseScreen, ASuitcaseOpensAsTheOneThatWasBoughtOrAwarded)
{
    // Opens the suitcase, reduces its look to coat colour, card back and label, and takes the
    // dialog down again, so that bought and awarded suitcases can be compared as plain values.
    const auto look = [this](const Ref<Suitcase>& suitcase) {
        const auto dialog = Show<StoreSuitcaseDialogView>(suitcase);
        // A set keeps only distinct values, so a size of one means that the shell and the cards in
        // the case share a colour. Colours go in as text because a set needs elements it can
        // order.
        std::set<std::string> coats;
        for (const Handle<Renderer>& renderer : dialog->Box()->GetComponentsInChildren<Renderer>(Search::IncludeInactive))
            if (renderer->GetObject().Name() == "Shell" || renderer->GetObject().Name() == "Cards")
            {
                const Color coat = renderer->GetColor();
                coats.insert(Format("{0} {1} {2} {3}", coat.R, coat.G, coat.B, coat.A));
            }
        std::set<std::string> backs;
        for (const Ref<ICard>& card : suitcase->Cards())
            if (const Handle<AbstractCardButtonView> view = ViewOf(card))
                if (const Handle<SceneObject> back = view->GetObject().Find("Turn/Back"))
                {
                    const Ref<Sprite>& sprite = back->GetComponent<Image>()->GetSprite();
                    backs.insert(sprite ? sprite->Name : std::string());
                }
        const std::string label = dialog->Box()->Text();
        dialog->DestroyView(false);
        Run(0.1f);
        EXPECT_EQ(coats.size(), 1u);
        EXPECT_EQ(backs.size(), 1u);
        // The empty fallbacks matter when a size check above has failed: EXPECT carries on, and
        // begin() of an empty set must not be dereferenced.
        return std::tuple(coats.empty() ? std::string() : *coats.begin(), backs.empty() ? std::string() : *backs.begin(), label);
    };

    // A copy of the store's list, so that sorting it leaves the store's own order alone.
    std::vector<Ref<SuitcasePurchase>> purchases = CurrentPlayer().GetGameStore()->SuitcasePurchases();
    std::ranges::stable_sort(purchases, {}, [](const auto& purchase) { return purchase->IncomingItemCount(); });
    std::set<std::string> coats;
    std::set<std::string> backs;
    std::string smallest;
    std::string smallestBack;
    for (const Ref<SuitcasePurchase>& purchase : purchases)
    {
        const Ref<Suitcase> suitcase = purchase->GenerateSuitcase(nullptr);
        CurrentPlayer().AddSuitcase(suitcase);
        const auto [coat, back, label] = look(suitcase);
        EXPECT_EQ(label, std::to_string(purchase->IncomingItemCount())) << purchase->Id();
        coats.insert(coat);
        backs.insert(back);
        // The purchases are in ascending order of size, so the first one through supplies the look
        // that awarded suitcases are measured against.
        if (smallest.empty())
            std::tie(smallest, smallestBack) = std::pair(coat, back);
    }
    // As many distinct coats and backs as there are purchases means that no two offers look alike.
    EXPECT_EQ(coats.size(), purchases.size());
    EXPECT_EQ(backs.size(), purchases.size());

    for (const SuitcaseType type : {SuitcaseType::CampaignMission, SuitcaseType::PlayerLevelUp})
    {
        const Ref<Suitcase> suitcase = Give(type);
        // An awarded suitcase has fewer free picks than even the smallest offer, so no offer
        // matches it by count. It borrows the smallest one's colours but keeps its own number on
        // the label.
        ASSERT_LT(suitcase->FreeCardCount(), purchases.front()->IncomingItemCount());
        EXPECT_EQ(look(suitcase), std::tuple(smallest, smallestBack, std::to_string(suitcase->FreeCardCount())))
            << EnumName(type);
    }
}

TEST_F(SuitcaseScreen, PastTheFreePicksAnAdvertEarnsExactlyTheCardThatWasClicked)
{
    const Ref<Suitcase> suitcase = Give(SuitcaseType::SecretSpot);
    // Kept as a number because the advert raises FreeCardCount; the checks at the end compare with
    // the value from before.
    const int free = suitcase->FreeCardCount();
    ASSERT_LT(free, suitcase->CardCount());
    const auto dialog = Show<ShuffleSuitcaseDialogView>(suitcase);
    // The order is fixed: the case is opened, then the cards are shuffled, and each step gets time
    // to play out before the next press or pick.
    for (const char* button : {"OpenButton", "ShuffleButton"})
    {
        Click(dialog, button);
        Run(1.5f);
    }
    for (int i = 0; i < free; ++i)
        ViewOf(suitcase->Cards()[i])->Select();

    // No advert is ready yet.
    const Ref<ICard> wanted = suitcase->Cards()[free];
    ViewOf(wanted)->Select();
    const auto warnings = Posted<WarningMessageEvent>();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]->Message, "No video is ready. Try again in a moment.");
    EXPECT_EQ(std::ssize(suitcase->AppliedCards()), free);

    // Started only now, with the dialog open, so the very card that was refused can be tried
    // again.
    AdvertisementsManager::Instance().Start();
    Run(1.0f);
    ViewOf(wanted)->Select();
    Run(6.0f);
    // Still the one warning from the refused click, so the second click was accepted without
    // complaint.
    EXPECT_EQ(Posted<WarningMessageEvent>().size(), 1u);
    // The advert grants exactly one more pick, and it goes straight to the clicked card, which is
    // therefore the last one applied.
    EXPECT_EQ(suitcase->FreeCardCount(), free + 1);
    ASSERT_EQ(std::ssize(suitcase->AppliedCards()), free + 1);
    EXPECT_EQ(suitcase->AppliedCards().back(), wanted);
}

TEST_F(SuitcaseScreen, AShuffledCardTurnsOverWhenItIsPicked)
{
    const Ref<Suitcase> suitcase = Give(SuitcaseType::SecretSpot);
    const auto dialog = Show<ShuffleSuitcaseDialogView>(suitcase);
    for (const char* button : {"OpenButton", "ShuffleButton"})
    {
        Click(dialog, button);
        Run(1.5f);
    }
    const auto card = ViewOf(suitcase->Cards().front());
    // A card lying face down gives nothing away, so its view has no text until the turn has played
    // after the select.
    EXPECT_EQ(Texts(card), "");
    card->Select();
    Run(1.0f);
    EXPECT_NE(Texts(card), "");
}
}
}
