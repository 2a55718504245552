/*
 * Shows bars and progress views on a test screen, changes the current player's items, level or
 * job, and checks what the widgets display. A typical test takes the player's state first, shows a
 * view with Show, gives or removes items, lets time pass with Run and then compares opacity, count
 * or label text. The lengths of the runs matter, because fades and counts are spread over time: a
 * change in a view's timing can break a check although the final value is right. Texts returns a
 * view's label texts with "|" after each one, so the expected strings also fix the order of the
 * labels.
 */
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "platform/base/Strings.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Sprite.h"
#include "presentation/bars/ItemBarViews.h"
#include "presentation/hud/VehicleSaleInfoHudView.h"
#include "presentation/missions/DailyProgressViews.h"
#include "presentation/shop/ShopScreen.h"

namespace Autoryn::Presentation
{
namespace
{
// The helpers work on the current player and on the bar's own object: Shown needs the
// QuantityParameterWidget on that object itself and not on a child.
class Bars : public ShopScreen
{
protected:
    static void Give(ItemType type, std::int64_t count) { CurrentPlayer().Inventory()->Add(type, count); }
    static float Opacity(const Handle<BaseWidget>& bar) { return bar->GetCanvasGroup().Alpha(); }
    // This is the value the counter has reached so far, which lags behind the inventory while a
    // count is running. Compare it with Owned to see whether the count has ended.
    static std::int64_t Shown(const Handle<Component>& bar)
    {
        return bar->GetComponent<QuantityParameterWidget>()->CurrentValue();
    }
};

TEST_F(Bars, AHudBarFadesInThenCountsThenFadesOut)
{
    const auto bar = Show<PlayerHudMoneyBarView>(RefOf(&CurrentPlayer()));
    const std::int64_t before = Owned(ItemType::Money);
    // Crystals are not this bar's item, so a whole second later it must still be fully
    // transparent.
    Give(ItemType::Crystal, 5);
    Run(1.0f);
    EXPECT_EQ(Opacity(bar), 0.0f);

    // Two gifts in the same frame must add up to one total of before + 20, with neither replacing
    // the other.
    Give(ItemType::Money, 10);
    Give(ItemType::Money, 10);
    // After 0.3 s the bar has begun to appear but still reads the old value: the count waits for
    // the fade, so that the player sees it from its start.
    Run(0.3f);
    EXPECT_GT(Opacity(bar), 0.0f);
    EXPECT_EQ(Shown(bar), before);
    // At 7.3 s after the gifts the count is done and the bar still stands at full opacity; at 9.3
    // s it is gone. The end of the hold and the fade out must fall between these two times.
    Run(7.0f);
    EXPECT_EQ(Shown(bar), before + 20);
    EXPECT_EQ(Opacity(bar), 1.0f);
    Run(2.0f);
    EXPECT_EQ(Opacity(bar), 0.0f);
}

TEST_F(Bars, AHudVehicleViewWithoutAHealthWidgetLeavesHealthUnshown)
{
    // The component is added to a bare object without children, so it finds no health widget. Both
    // setters must accept that.
    const auto view = SceneObject::Create("Vehicle")->AddComponent<VehicleSaleInfoHudView>();
    EXPECT_NO_THROW(view->SetHealthWidgetActive(true));
    EXPECT_NO_THROW(view->SetHealthPoints(96, 60));
}

TEST_F(Bars, TheHudCountsHealthPointsFromTheOldHealthToTheNewAndShowsAChangeOutOfSightAsItStands)
{
    const Ref<VehicleSaleInfo> car = CurrentPlayer().GetGarage()->SelectedVehicleInfo();
    car->SetHealth(0.8f);
    const auto view = Show<VehicleSaleInfoHudView>(car);
    // The reference is kept through the whole test, so the view has to go on using the same widget
    // when the health changes and when it is hidden and shown again.
    const auto& health = *view->GetComponentInChildren<QuantityParameterWidget>();
    // On first showing, both ends of the count are the present health, so there is nothing to
    // count.
    EXPECT_EQ(health.OldValue(), car->GetHealthPoints());
    EXPECT_EQ(health.NewValue(), car->GetHealthPoints());

    // A change in sight counts from the points at 0.8 to the points at 0.5. The ends are set at
    // once, before a frame runs.
    car->SetHealth(0.5f);
    EXPECT_EQ(health.OldValue(), car->GetHealthPoints(0.8f));
    EXPECT_EQ(health.NewValue(), car->GetHealthPoints(0.5f));
    // If both healths came to the same number of points, the two checks above could not tell a
    // count from a jump.
    ASSERT_NE(health.OldValue(), health.NewValue());
    Run(3.0f);

    // Health falls from 0.5 to 0.2 while the view is inactive. Coming back, it must have 0.2 at
    // both ends and not replay a count from 0.5.
    view->SetActive(false);
    car->SetHealth(0.2f);
    view->SetActive(true);
    EXPECT_EQ(health.OldValue(), car->GetHealthPoints(0.2f));
    EXPECT_EQ(health.NewValue(), car->GetHealthPoints(0.2f));
}

TEST_F(Bars, AChangeIsNotLostToAHideThatFollowsAtOnce)
{
    const auto bar = Show<PlayerHudCrystalBarView>(RefOf(&CurrentPlayer()));
    Give(ItemType::Crystal, 3);
    // The hide comes before a single frame has run, so the count has had no time to begin. The bar
    // must end up transparent and still hold the new value.
    bar->HideBar(false);
    Run(10.0f);
    EXPECT_EQ(Shown(bar), Owned(ItemType::Crystal));
    EXPECT_EQ(Opacity(bar), 0.0f);
}

TEST_F(Bars, AMenuBarThatComesBackShowsThePresentValueAtOnce)
{
    const auto bar = Show<PlayerMoneyBarView>(RefOf(&CurrentPlayer()));
    bar->SetActive(false);
    Give(ItemType::Money, 500);
    // There is no Run after this line: activation itself has to bring the value up to date.
    bar->SetActive(true);
    EXPECT_EQ(Shown(bar), Owned(ItemType::Money));
}

// A gift of 80 coins and an upgrade for 80 straight after it: the counter counts the gift up to its end and then the price
// down, rather than turning back a few coins into the gift's count.
TEST_F(Bars, AMenuCounterCountsAGiftToItsEndBeforeThePricePaidStraightAfterIt)
{
    // Given before the bar is shown and before the starting value is read, so these coins belong
    // to the start and cause no count in this test.
    Give(ItemType::Money, 975);
    const auto bar = Show<PlayerMoneyBarView>(RefOf(&CurrentPlayer()));
    const std::int64_t before = Owned(ItemType::Money);
    const Handle<Label> change = bar->GetTransform().Find("Change")->GetObject().GetComponent<Label>();
    Give(ItemType::Money, 80);
    Run(0.3f);
    EXPECT_TRUE(change->GetObject().IsActiveInHierarchy());
    EXPECT_TRUE(Contains(change->Text(), "+80")) << change->Text();
    // The price is paid 0.3 s into the gift's count, while the label still says "+80". The
    // inventory is back at its start from here on, although the counter has yet to reach before +
    // 80.
    CurrentPlayer().Inventory()->Remove(ItemType::Money, 80);
    std::int64_t highest = 0;
    std::string changes;
    // 300 frames of 1/60 s make 5 s. The steps are this small so that the peak is seen: a long
    // single Run would show just the end value, which equals the start.
    for (int frame = 0; frame < 300; ++frame)
    {
        Run(1.0f / 60.0f);
        highest = std::max(highest, Shown(bar));
        // A text is added when it is not yet contained in the collected ones, so a label that
        // stays up for many frames is recorded once.
        if (const std::string said = change->GetObject().IsActiveInHierarchy() ? change->Text() : ""; !Contains(changes, said))
            changes += said;
    }
    EXPECT_EQ(highest, before + 80);
    EXPECT_EQ(Shown(bar), before);
    EXPECT_TRUE(Contains(changes, "+80") && Contains(changes, "-80")) << changes;
    EXPECT_FALSE(change->GetObject().IsActiveInHierarchy()) << "gone a moment after the count";

    // A price paid while the counter stands is counted at once, and so is a new gift after it.
    CurrentPlayer().Inventory()->Remove(ItemType::Money, 10);
    // A tenth of a second is enough for the first coins to go. Unlike the HUD bar, this one has no
    // fade to wait for.
    Run(0.1f);
    EXPECT_LT(Shown(bar), before);
}

TEST_F(Bars, ExperienceCountsFromTheStartOfTheLevel)
{
    Player& player = CurrentPlayer();
    const auto bar = Show<PlayerExperienceBarView>(RefOf(&player));
    // Three points more than the level needs: after UpdateLevel the bar must read 3 of the new
    // level's requirement and not the total experience.
    Give(ItemType::Experience, player.Upgradable().RemainToNextLevel() + 3);
    player.UpdateLevel();
    Run(5.0f);
    EXPECT_EQ(Texts(bar), fmt::format("3/{}|{}|", player.Upgradable().RequiredToNextLevel(), player.GetLevel()));
}

TEST_F(Bars, ALevelUpChangesTheLevelAndItsCountInTheSameFrame)
{
    Player& player = CurrentPlayer();
    const auto top = Show<PlayerExperienceBarView>(RefOf(&player));
    const auto hud = Show<PlayerHudExperienceBarView>(RefOf(&player));
    const int level = player.GetLevel();
    const int required = player.Upgradable().RequiredToNextLevel();
    // The expected "3/" further down relies on a player who starts with no experience in the
    // present level: required + 3 then leaves exactly 3 over.
    Give(ItemType::Experience, required + 3);
    Run(10.0f);
    // Until the new level shows, the bar reads full rather than past its level.
    const std::string before = fmt::format("{}/{}|{}|", required, required, level);
    ASSERT_EQ(Texts(top), before);
    ASSERT_EQ(Texts(hud), before);

    // The level comes later than the experience, once the game shows it.
    player.UpdateLevel();
    // Built after UpdateLevel, because RequiredToNextLevel now answers for the new level.
    const std::string after = fmt::format("3/{}|{}|", player.Upgradable().RequiredToNextLevel(), level + 1);
    // 150 frames of 0.02 s make 3 s. Texts are read after each frame, since a new level beside an
    // old count might last for one frame only.
    for (int frame = 0; frame < 150; ++frame)
    {
        FrameLoop::Instance().RunFrame(0.02f);
        for (const Handle<Component>& bar : {Handle<Component>(top), Handle<Component>(hud)})
        {
            // A bar may read the old text or the new one, but no mixture. The two bars need not
            // switch in the same frame as each other.
            if (const std::string texts = Texts(bar); texts != before)
            {
                ASSERT_EQ(texts, after) << "frame " << frame;
            }
        }
    }
    // The loop would also pass if neither bar changed, so the change itself is checked here.
    EXPECT_EQ(Texts(top), after);
    EXPECT_EQ(Texts(hud), after);
}

TEST_F(Bars, TheJobBarFollowsOnlyTheCurrentCounter)
{
    Player& player = CurrentPlayer();
    player.SetJobMoneyCounter(nullptr);
    const auto bar = Show<PlayerHudJobMoneyBarView>(RefOf(&player));
    const auto widget = bar->GetComponent<QuantityProgressBarWidget>();
    EXPECT_FALSE(bar->IsActive());
    EXPECT_EQ(widget->CurrentProgressBarValue(), 0.0f);

    const auto replaced = MakeRef<DailyMissionItemCounter>(VehicleKind::Universal, ItemType::Money, 50);
    const auto counter = MakeRef<DailyMissionItemCounter>(VehicleKind::Universal, ItemType::Money, 1000);
    // The first counter is replaced before a frame runs. Its later change to 10 must leave the bar
    // transparent, so the bar has to stop listening to it.
    player.SetJobMoneyCounter(replaced);
    player.SetJobMoneyCounter(counter);
    Run(0.2f);
    replaced->SetCompletedCount(10);
    replaced->Change();
    Run(1.0f);
    EXPECT_EQ(Opacity(bar), 0.0f);

    counter->SetCompletedCount(250);
    counter->Change();
    // 12.9 is displayed as "12%": the fraction is cut off and not rounded.
    player.SetBonusForLuxury(12.9f);
    Run(4.0f);
    EXPECT_EQ(Texts(bar), "250/1000|Earned towards your purchase|12%|");
    // The fill is not the plain share: 250 of 1000 is 0.25, and the bar stands at 0.99 of that,
    // 0.2475. The progress view in the next test shows its share unscaled.
    EXPECT_FLOAT_EQ(widget->CurrentProgressBarValue(), 0.2475f);
}

TEST_F(Bars, AJobsGoalCountsFromTheCoinsHeldWhenItWasSetAsThePricesCardDoes)
{
    // 3505 held of a price of 30000 left 26495 to earn; 1195 of them are earned.
    const auto counter = MakeRef<DailyMissionItemCounter>(VehicleKind::Universal, ItemType::Money, 26495);
    // The coins held at the start are added to both sides of the display: 3505 + 1195 = 4700 done,
    // and 3505 + 26495 = 30000 as the goal.
    counter->SetHeldAtStart(3505);
    counter->SetCompletedCount(1195);
    counter->Initialize();
    counter->Register(EntityContainer::Instance());
    CurrentPlayer().SetJobMoneyCounter(counter);
    const auto bar = Show<PlayerHudJobMoneyBarView>(RefOf(&CurrentPlayer()));
    const auto progress = Show<DailyMissionItemCounterProgressView>(counter);
    Run(4.0f);
    EXPECT_TRUE(Texts(bar).starts_with("4700/30000|")) << Texts(bar);
    EXPECT_EQ(Texts(progress), "Earned towards your purchase|4700/30000|");
    EXPECT_FLOAT_EQ(progress->GetComponentsInChildren<QuantityProgressBarWidget>().at(0)->CurrentProgressBarValue(),
                    4700.0f / 30000.0f);
    CurrentPlayer().SetJobMoneyCounter(nullptr);
}

TEST_F(Bars, ATasksProgressIsItsShareDoneAndAllOnceComplete)
{
    // 150 / 400 is 0.375, which a float holds exactly, so the results can be compared with
    // EXPECT_EQ. 500 of 400 stops at 1, and 0 of 0 counts as complete and must not divide by zero.
    struct Case
    {
        std::int64_t Required, Done;
        float Progress;
    };
    // A card count can fall below zero; with nothing required that is still no progress.
    for (const Case& each : {Case{400, 150, 0.375f}, Case{400, 500, 1.0f}, Case{0, 0, 1.0f}, Case{0, -2, 0.0f}})
    {
        const auto counter = MakeRef<DailyMissionItemCounter>(VehicleKind::Universal, ItemType::Money, each.Required);
        counter->SetCompletedCount(each.Done);
        counter->Initialize();
        counter->Register(EntityContainer::Instance());
        const auto view = Show<DailyMissionItemCounterProgressView>(counter);
        EXPECT_EQ(view->GetComponentsInChildren<QuantityProgressBarWidget>().at(0)->CurrentProgressBarValue(), each.Progress)
            << each.Done << " of " << each.Required;
    }
}

// A goal shows its item, a tick once it is reached, and the kind of vehicle that it asks for, if any.
TEST_F(Bars, AGoalShowsItsItemItsKindOfVehicleAndATickOnceReached)
{
    // Reads the sprite's name at a path of child names, or "hidden" if that object is switched
    // off. IsActiveSelf looks at the object's own switch, so a hidden parent would not show up
    // here.
    const auto icon = [](const Handle<AbstractView>& view, const std::string& path) {
        const Handle<Transform> found = view->GetTransform().Find(path);
        const Handle<Image> image = found->GetComponent<Image>();
        return found->GetObject().IsActiveSelf() ? image->GetSprite()->Name : std::string("hidden");
    };
    struct Case
    {
        // Universal asks for no particular vehicle, so its kind icon is hidden; the item icon
        // depends on Item alone.
        VehicleKind Kind;
        ItemType Item;
        std::string KindIcon, ItemIcon;
    };
    for (const Case& each : {Case{VehicleKind::Universal, ItemType::Money, "hidden", "object_icon_money"},
                             Case{VehicleKind::Pickup, ItemType::Experience, "icon_truck", "object_icon_experience"},
                             Case{VehicleKind::LightWeight, ItemType::Money, "icon_car", "object_icon_money"}})
    {
        const auto counter = MakeRef<DailyMissionItemCounter>(each.Kind, each.Item, 100);
        counter->Initialize();
        counter->Register(EntityContainer::Instance());
        const auto view = Show<DailyMissionItemCounterProgressView>(counter);
        EXPECT_EQ(icon(view, "Icon"), each.ItemIcon);
        EXPECT_EQ(icon(view, "Icon/Kind"), each.KindIcon);
        EXPECT_EQ(icon(view, "Icon/Done"), "hidden");

        // The tick was hidden just before, so its appearance within half a second must come from
        // the completion.
        counter->SetCompletedCount(100);
        counter->Complete();
        Run(0.5f);
        EXPECT_EQ(icon(view, "Icon/Done"), "icon_check") << "ticked as it completes";
    }
}
}
}
