/*
 * Plays awards on screen and checks how they are shown, paid and taken off the player's list. Play
 * adds an award, asks for its visualizer and queues it; the test then runs the frame loop and
 * compares what the player owns and what is still pending. A suitcase posts a request for its
 * dialog instead, and the test answers by calling Use on the suitcase itself. The later tests turn
 * to list views, which order their rows or follow a storage, and to the dialog of the daily award.
 */
#include "ShopScreen.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/player/awards/ComplexAward.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/player/items/ConversionRule.h"
#include "platform/base/Reflection.h"
#include "presentation/awards/AwardViews.h"
#include "presentation/awards/AwardVisualizerViews.h"
#include "presentation/awards/DailyAwardDialogView.h"
#include "presentation/bars/ItemBarViews.h"
#include "presentation/items/ConversionRuleView.h"
#include "presentation/items/ItemStorageView.h"
#include "ui/kit/tweens/EffectTweens.h"
#include "ui/kit/widgets/StatusWidgets.h"

namespace Autoryn::Presentation
{
namespace
{
class AwardScreen : public ShopScreen
{
protected:
    static Ref<ItemsAward> Items(ItemType type, std::int64_t count)
    {
        return MakeRef<ItemsAward>(AwardType::MissionAward, type, count);
    }

    // The award is with the player before its view is asked for. The returned handle turns false
    // when the visualizer has finished and is gone.
    static Handle<AbstractAwardVisualizerView> Play(const Ref<IAward>& award)
    {
        CurrentPlayer().AddAward(award);
        const Handle<AbstractAwardVisualizerView> view = GetOrCreateAwardVisualizerView(award);
        QueueAwardViews({view});
        return view;
    }

    static bool IsPending(const Ref<IAward>& award) { return std::ranges::count(CurrentPlayer().Awards(), award) > 0; }

    /// Where the visualizer's coins are flying.
    static Transform* TargetOf(const Handle<AbstractParticleItemsAwardVisualizerView>& view)
    {
        // The field is found by its name at run time and cast without a check, so renaming it or
        // changing its type in FireworkTween breaks this line and not the build.
        const FireworkTween& tween = *view->GetComponentInChildren<FireworkTween>(Search::IncludeInactive);
        return static_cast<Handle<Transform>*>(TypeOf(tween)->FindField("TargetPosition")->Address(AddressOf(tween)))->Get();
    }
};

TEST_F(AwardScreen, EveryKindOfItemsAwardGetsItsVisualizerAndIsPaidOnce)
{
    using enum ItemType;
    // Always 40 items, so a bonus of 25% comes to 10.
    const auto luxury = [](ItemType type) { return MakeRef<LuxuryItemsAward>(Items(type, 40)); };
    // Without a bonus a luxury award is played as a plain one. The first two are played before the bonus comes.
    CurrentPlayer().SetBonusForLuxury(0.0f);
    // The order of the rows counts, as the bonus changes partway. The luxury crystals get the
    // plain visualizer even with a bonus, and rounding is the outer wrapper around luxury.
    const std::pair<Ref<ItemsAward>, std::string> cases[] = {
        {luxury(Money), "ParticleItemsAwardVisualizerView"},
        {MakeRef<RoundedItemsAward>(luxury(Money)), "RoundedParticleItemsAwardVisualizerView"},
        {Items(Star, 2), "ItemsAwardVisualizerView"},
        {Items(Money, 0), "ParticleItemsAwardVisualizerView"},
        {luxury(Crystal), "ParticleItemsAwardVisualizerView"},
        {luxury(Money), "LuxuryParticleItemsAwardVisualizerView"},
        {MakeRef<RoundedItemsAward>(Items(Money, 40)), "RoundedParticleItemsAwardVisualizerView"},
        {MakeRef<RoundedItemsAward>(luxury(Money)), "RoundedLuxuryParticleItemsAwardVisualizerView"},
        {MakeRef<RoundedItemsAward>(Items(Star, 1)), "RoundedItemsAwardVisualizerView"},
    };
    for (const auto& [award, viewClass] : cases)
    {
        SCOPED_TRACE(viewClass);
        // The bindings refer into the table, so their addresses tell which row this is; with
        // copies the bonus would never come.
        if (&award == &cases[2].first)
            CurrentPlayer().SetBonusForLuxury(25.0f);
        const ItemType type = award->AwardItems().front()->GetItemType();
        const std::int64_t before = Owned(type);
        const auto view = Play(award);
        EXPECT_EQ(ClassName(*view), viewClass);
        // Stops while the visualizer is still on screen, so that its texts can be read.
        Run(0.7f);
        if (Is<LuxuryParticleItemsAwardVisualizerView>(view))
        {
            EXPECT_EQ(Texts(view), "40|+25%|10|");
        }
        Run(2.0f);
        // The award's quantity is read after playing, so the gain must match what the award says
        // at the end.
        EXPECT_EQ(Owned(type) - before, award->AwardItems().front()->Quantity());
        EXPECT_FALSE(IsPending(award));
        EXPECT_FALSE(view);
    }
}

TEST_F(AwardScreen, AtMostTwentyCoinsFlyToTheBarAndEachArrivesOnce)
{
    Show<PlayerMoneyBarView>(&CurrentPlayer());
    // Three coins fly as three particles, while 500 share the limit of twenty.
    for (const auto& [coins, particles] : {std::pair{3, 3}, {500, 20}})
    {
        int arrived = 0;
        const auto view = As<AbstractParticleItemsAwardVisualizerView>(Play(Items(ItemType::Money, coins)));
        const Connection counting = view->ItemParticleAnimationCompleted.Connect([&] { ++arrived; });
        Run(3.0f);
        EXPECT_EQ(arrived, particles);
    }
}

TEST_F(AwardScreen, CoinsFlyToTheBarThatIsThereWhenTheJobChanges)
{
    // With no bar anywhere the coins have no target, and the award is still paid.
    const auto award = Items(ItemType::Money, 5);
    const auto view = As<AbstractParticleItemsAwardVisualizerView>(Play(award));
    Run(0.1f);
    ASSERT_EQ(view->GetState(), VisualizerState::Show);
    EXPECT_EQ(TargetOf(view), nullptr);

    const auto bar = ViewFactory::GetOrCreateView<PlayerMoneyBarView>(&CurrentPlayer());
    UiTools::InsertChild(Canvas(), bar, 0);
    // The flying coins had no target when they set out; the change of the job makes the visualizer
    // look for a bar again.
    CurrentPlayer().SetJobMoneyCounter(MakeRef<DailyMissionItemCounter>(VehicleKind::Universal, ItemType::Money, 100));
    EXPECT_EQ(TargetOf(view), &bar->GetComponentInChildren<ItemContainerTargetWidget>(Search::IncludeInactive)->GetTransform());
    Run(3.0f);
    EXPECT_FALSE(IsPending(award));
}

TEST_F(AwardScreen, AStoreSuitcaseIsPlayedAsASuitcase)
{
    const auto award = MakeRef<StoreSuitcasePurchaseAward>(AwardType::Purchase, "none");
    CurrentPlayer().AddAward(award);
    EXPECT_TRUE(Is<SuitcaseAwardVisualizerView>(GetOrCreateAwardVisualizerView(award)));
}

TEST_F(AwardScreen, AComplexAwardWaitsForItsSuitcaseToBeUsed)
{
    const std::int64_t before = Owned(ItemType::Money);
    const auto suitcase = MakeRef<SuitcaseAward>(SuitcaseType::CampaignMission, VehicleKind::Universal, 0);
    const auto award = MakeRef<ComplexAward>(std::vector<Ref<IAward>>{suitcase, Items(ItemType::Money, 30)});
    Play(award);
    // Six seconds pass with the dialog unanswered, and the 30 coins must still be unpaid: the
    // whole award waits for the suitcase.
    Run(6.0f);
    ASSERT_EQ(Posted<ShowSuitcaseDialogControlEvent>().size(), 1u);
    EXPECT_EQ(Owned(ItemType::Money), before);

    As<Suitcase>(Posted<ShowSuitcaseDialogControlEvent>().front()->Model)->Use();
    Run(3.0f);
    EXPECT_EQ(Owned(ItemType::Money), before + 30);
    EXPECT_EQ(CurrentPlayer().Suitcases().size(), 1u);
    EXPECT_FALSE(IsPending(award));
}

TEST_F(AwardScreen, SuitcasesAreOpenedOneAfterAnotherAndAPaidAwardOpensNone)
{
    const auto three = MakeRef<SuitcaseAward>(SuitcaseType::CampaignMission, VehicleKind::Universal, 0);
    // The award starts with one suitcase, so adding two makes three.
    three->AwardItems().front()->Add(2);
    const auto paid = MakeRef<SuitcaseAward>(SuitcaseType::CampaignMission, VehicleKind::Universal, 0);
    paid->ApplyAward();
    // Counted after the paid award has given its suitcase, so the final count rises by three and
    // not by four.
    const std::size_t suitcases = CurrentPlayer().Suitcases().size();

    Play(paid);
    Play(three);
    std::vector<Ref<IEntity>> opened;
    // Runs second by second until the award is gone, with a limit of 20 rounds so that a stuck
    // queue fails instead of hanging.
    for (int i = 0; i < 20 && IsPending(three); ++i)
    {
        Run(1.0f);
        std::vector<Ref<IEntity>> waiting;
        // Posted returns old requests too, so those already answered are left out. Using the
        // suitcase below lets the next one be asked for.
        for (const auto& request : Posted<ShowSuitcaseDialogControlEvent>())
            if (std::ranges::count(opened, request->Model) == 0)
                waiting.push_back(request->Model);
        ASSERT_LE(waiting.size(), 1u) << "one dialog at a time";
        if (!waiting.empty())
        {
            opened.push_back(waiting[0]);
            As<Suitcase>(waiting[0])->Use();
        }
    }
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(CurrentPlayer().Suitcases().size(), suitcases + 3);
    EXPECT_FALSE(IsPending(paid));
    EXPECT_FALSE(IsPending(three));
}

TEST_F(AwardScreen, ListsSortTheirRowsAndCountASuitcasesFreePicks)
{
    // Crystals come first here, so a list that puts money first has sorted and one that gives 5
    // before 70 has kept the order.
    const auto items = MakeRef<ItemsAward>(
        ItemQuantities{MakeRef<ItemQuantity>(ItemType::Crystal, 5), MakeRef<ItemQuantity>(ItemType::Money, 70)});
    const auto suitcase = MakeRef<SuitcaseAward>(SuitcaseType::CampaignMission, VehicleKind::Universal, 0);
    const auto award = MakeRef<ComplexAward>(std::vector<Ref<IAward>>{suitcase, items});
    CurrentPlayer().AddAward(award);

    EXPECT_EQ(Texts(Show<MissionComplexAwardView>(award)), std::to_string(suitcase->FreeCardCount()) + "|70|5|");
    EXPECT_EQ(Texts(Show<MissionInfoItemsAwardView>(items)), "5|70|");
    EXPECT_EQ(Texts(Show<ItemsAwardView>(items)), "x70|x5|");
}

TEST_F(AwardScreen, ItemListsFollowTheirModels)
{
    const auto rule =
        MakeRef<ConversionRule>(Items(ItemType::Crystal, 10)->AwardItems(), Items(ItemType::Money, 1000)->AwardItems());
    const auto storage = MakeRef<ItemStorage<ItemQuantity>>();
    for (const Ref<IEntity>& model : {Ref<IEntity>(rule), Ref<IEntity>(storage)})
    {
        model->Register(EntityContainer::Instance());
        model->Initialize();
    }
    EXPECT_EQ(Texts(Show<ConversionRuleView>(rule)), "x10|x1000|");

    const auto list = Show<ItemStorageView>(storage);
    storage->Add(ItemType::Money, 5);
    storage->Add(ItemType::Star, 2);
    Run(0.1f);
    EXPECT_EQ(Texts(list), "x5|x2|");
    storage->Remove(ItemType::Money, 5);
    EXPECT_EQ(Texts(list), "x2|");

    // What comes while the list is hidden is there when it shows again.
    list->SetActive(false);
    storage->Add(ItemType::Crystal, 3);
    list->SetActive(true);
    Run(0.1f);
    // The lengths are compared because either order of the two rows will do.
    EXPECT_EQ(Texts(list).size(), std::string("x3|x2|").size());
    EXPECT_NE(Texts(list).find("x3|"), std::string::npos);
}

TEST_F(AwardScreen, TheDailyAwardIsPassedOnOnceAndUnpaid)
{
    const std::int64_t before = Owned(ItemType::Money);
    const auto daily = MakeRef<ItemsAward>(AwardType::DailyAward, ItemType::Money, 150);
    CurrentPlayer().AddAward(daily);
    // Taken with the daily award on the list. One award goes and one comes, so the count must end
    // the same even after two clicks.
    const std::size_t pending = CurrentPlayer().Awards().size();
    const auto dialog = Show<DailyAwardDialogView>(daily);
    Click(dialog, "ApplyButton");
    Click(dialog, "ApplyButton");
    // No dialog machine runs here, so the test calls the callbacks that would pass the award on.
    for (const auto& request : Posted<HideDialogControlEvent>())
        request->BeforeHideCallback();

    ASSERT_EQ(CurrentPlayer().Awards().size(), pending);
    const Ref<ItemsAward> passed = As<ItemsAward>(CurrentPlayer().Awards().back());
    EXPECT_EQ(passed->GetAwardType(), AwardType::WatchAD);
    EXPECT_EQ(passed->AwardItems().front()->Quantity(), 150);
    EXPECT_EQ(Owned(ItemType::Money), before);
}
}
}
