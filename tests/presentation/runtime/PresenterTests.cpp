/*
 * Exercises how a presenter ties an entity to its view, and how ViewCache and ViewCacheList keep
 * child views in step with the model. A Shelf carries the lists and the events; ShelfPresenter
 * hears the events, passes models on to its caches and leaves what happened in the fields of
 * ShelfView, where the tests read it. ViewFactory looks views up by model, so a test can ask again
 * for the view of a given Shelf. NextFrame lets put-off work run, which is how the tests tell what
 * happens at once from what waits.
 */
#include "economy/config/ConfigHelper.h"
#include "economy/core/entities/AbstractEntity.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/PlayerManager.h"
#include "platform/base/Describe.h"
#include "platform/scene/FrameLoop.h"
#include "platform/support/TestContent.h"
#include "presentation/runtime/ViewCache.h"
#include "support/ExpectedErrors.h"

#include <gtest/gtest.h>

namespace Autoryn::Presentation::RuntimeTests
{
struct Shelf : AbstractEntity
{
    static Ref<Shelf> Create()
    {
        auto shelf = MakeRef<Shelf>();
        shelf->Register(EntityContainer::Instance());
        shelf->Initialize();
        return shelf;
    }

    std::vector<Ref<Shelf>> Boxes;
    std::vector<Ref<Shelf>> Labels;
    std::vector<Ref<Shelf>> Stickers;
    Ref<Shelf> Cover;
    Event<> Changed;
    Event<Ref<Shelf>> Stuck;
    Event<Ref<Shelf>> Unstuck;
    Event<Ref<Shelf>> Labelled;
    int Unbindings = 0; // Of its badges
};

/// Shown on the canvas.
struct PosterView : AbstractWindowView
{
    Ref<IPresenter> CreatePresenter() override { return nullptr; }
};

AUTORYN_REGISTER(PosterView, AbstractWindowView);

/// A view class that no template offers.
struct LabelView : AbstractWindowView
{
    Ref<IPresenter> CreatePresenter() override { return nullptr; }
};

/// A plain view, which is given up as its holder asks.
struct BadgeView : AbstractView
{
    Ref<IPresenter> CreatePresenter() override;
};

AUTORYN_REGISTER(BadgeView, AbstractView);

struct BadgePresenter : AbstractPresenter<Shelf, BadgeView>
{
    using AbstractPresenter::AbstractPresenter;

    // The count is kept on the model because the tests read it after the view is gone.
    void Uninitialize() override { ++Model()->Unbindings; }
};

// Stands below BadgePresenter because that class has to be complete here, while it needs BadgeView
// complete itself.
Ref<IPresenter> BadgeView::CreatePresenter()
{
    return MakeRef<BadgePresenter>(*this);
}

struct ShelfView : AbstractWindowView
{
    Ref<IPresenter> CreatePresenter() override;

    int Fills = 0;
    int LabelsAdded = 0;
    std::vector<std::size_t> StickerLists;
    std::vector<Handle<ShelfView>> Boxes;
    Event<> Thrown;
};

AUTORYN_REGISTER(ShelfView, AbstractWindowView);

struct ShelfPresenter : AbstractPresenter<Shelf, ShelfView>
{
    using AbstractPresenter::AbstractPresenter;

    void SubscribeEvents() override
    {
        RefreshOn(Model()->Changed);
        // The handler takes its own model out of the container while Thrown is still being raised.
        // The view is gone when Unregister returns, yet the presenter must live on until the
        // handler ends.
        Listen(View().Thrown, [this] {
            Model()->Unregister(EntityContainer::Instance());
            EXPECT_FALSE(HasView());
        });
        Listen(Model()->Stuck, [this](const Ref<Shelf>& sticker) { _stickers.AddModel(sticker); });
        Listen(Model()->Unstuck, [this](const Ref<Shelf>& sticker) { _stickers.RemoveModel(sticker); });
        // The label joins the model's list before the cache hears of it, since the cache checks a
        // model against the list that its source returns.
        Listen(Model()->Labelled, [this](const Ref<Shelf>& label) {
            Model()->Labels.push_back(label);
            _labels.AddModel(label);
        });
    }

    void SetViewFields() override
    {
        ++View().Fills;
        View().Boxes = _boxes.ViewList();
    }

    ViewCacheList<ShelfView> _boxes{this, [this] { return Model()->Boxes; }};
    ViewCacheList<BadgeView> _stickers{
        this, [this] { return Model()->Stickers; },
        [this](const std::vector<Handle<BadgeView>>& views) { View().StickerLists.push_back(views.size()); }};
    ViewCache<BadgeView> _cover{this, [this] { return Model()->Cover; }};
    // The empty braces leave the callback for the whole list unset, so that the one for each new
    // view can be given.
    ViewCacheList<LabelView> _labels{
        this, [this] { return Model()->Labels; }, {}, [this](const Handle<LabelView>&) { ++View().LabelsAdded; }};
};

Ref<IPresenter> ShelfView::CreatePresenter()
{
    return MakeRef<ShelfPresenter>(*this);
}

struct Presenter : testing::Test
{
    Presenter()
    {
        // Templates have to be there before the first view is asked for. LabelView has no entry,
        // and the test of the missing template relies on that.
        Content.Write("Views/shelf.json",
                      R"({"templates": {"ShelfView": {"ShelfView": {}}, "PosterView": {"rect": "fill", "PosterView": {}},
                                       "BadgeView": {"rect": "fill", "BadgeView": {}}}})");
        // The null in the middle must yield no view: three entries give two boxes.
        Model->Boxes = {Shelf::Create(), nullptr, Shelf::Create()};
        View = ViewFactory::GetOrCreateView<ShelfView>(Model);
    }

    static void NextFrame() { FrameLoop::Instance().RunFrame(0.02f); }

    Testing::TestContent Content;
    Ref<Shelf> Model = Shelf::Create();
    Handle<ShelfView> View;
};

TEST_F(Presenter, ChangesWhileTheViewIsHiddenBecomeOneRefresh)
{
    EXPECT_EQ(ViewFactory::GetOrCreateView<ShelfView>(Model), View);
    Model->Changed.Raise();
    Model->Changed.Raise();
    // The first fill came with the binding. The two raises wait for the frame and make one
    // refresh, so the count goes from 1 to 2.
    EXPECT_EQ(View->Fills, 1);
    NextFrame();
    EXPECT_EQ(View->Fills, 2);
    Model->Changed.Raise();
    EXPECT_EQ(View->Fills, 3);
}

TEST_F(Presenter, ACacheKeepsTheViewsThatStayAndGivesUpTheOthers)
{
    NextFrame();
    const auto before = View->Boxes;
    // The model is left with the null and the last shelf, so the second of the two old views must
    // be kept and the first one given up.
    Model->Boxes.erase(Model->Boxes.begin());
    Model->Changed.Raise();
    NextFrame();
    EXPECT_FALSE(before.at(0));
    EXPECT_EQ(View->Boxes, std::vector{before.at(1)});
}

TEST_F(Presenter, ItSitsOutAConfigurationChangeAndThenSubscribesOnce)
{
    NextFrame();
    ConfigHelper::ConfigBeforeApply().Raise(nullptr, nullptr);
    // Raised between the two configuration events, this reaches nobody. Applying then fills the
    // view a second time and the last raise a third; a doubled subscription would count further.
    Model->Changed.Raise();
    EXPECT_EQ(View->Fills, 1);
    ConfigHelper::ConfigApplied().Raise(nullptr, nullptr);
    Model->Changed.Raise();
    EXPECT_EQ(View->Fills, 3);
}

TEST_F(Presenter, AModelWhoseViewHasNoTemplateIsLeftOutWithOneComplaint)
{
    const Testing::ExpectedErrors errors;
    NextFrame();
    for (int label = 0; label < 2; ++label)
        Model->Labelled.Raise(Shelf::Create());
    Model->Changed.Raise();
    NextFrame();
    EXPECT_EQ(View->LabelsAdded, 0);
    EXPECT_EQ(errors.Count(), 1u);
    EXPECT_TRUE(errors.Contains("No template under Views offers"));
}

TEST_F(Presenter, AWorldViewGoesUnderTheCityAndACanvasViewWaitsForItsCaller)
{
    const Handle<SceneObject> city = SceneObject::Create("City");
    ViewFactory::SetCityRoot(city);
    const Ref<Shelf> model = Shelf::Create();
    // The template of ShelfView has no rect and the view lands under the city; that of PosterView
    // has one, and the view stays without a parent.
    EXPECT_EQ(ViewFactory::GetOrCreateView<ShelfView>(model)->GetTransform().Parent(), &city->GetTransform());
    EXPECT_FALSE(ViewFactory::GetOrCreateView<PosterView>(model)->GetTransform().Parent());
    EXPECT_FALSE(ViewFactory::GetView<PosterView>(Model));
}

TEST_F(Presenter, ItSurvivesLosingItsViewInsideItsOwnHandler)
{
    const Handle<ShelfView> box = View->Boxes.front();
    View->Thrown.Raise();
    NextFrame();
    EXPECT_FALSE(View || box);
}

TEST_F(Presenter, AVisibleViewGivenUpWithoutDisablingStaysUnboundUntilItsParentHides)
{
    const Handle<SceneObject> panel = SceneObject::Create("Panel");
    const Handle<BadgeView> badge = ViewFactory::GetOrCreateView<BadgeView>(Model);
    badge->GetTransform().SetParent(&panel->GetTransform(), false);
    NextFrame();

    badge->DestroyView(false);
    // Giving up twice must unbind once, so Unbindings stays at 1. The object stays visible with an
    // empty id until the panel is hidden.
    badge->DestroyView(false);
    NextFrame();
    ASSERT_TRUE(badge);
    EXPECT_TRUE(badge->GetObject().IsActiveInHierarchy());
    EXPECT_EQ(badge->Id(), "");
    EXPECT_EQ(Model->Unbindings, 1);
    EXPECT_FALSE(ViewFactory::GetView<BadgeView>(Model));

    panel->SetActive(false);
    NextFrame();
    EXPECT_FALSE(badge);
}

TEST_F(Presenter, AViewGoesAtOnceWhenDisabledOrOutOfSightAndIsUnboundWhenDestroyedFromOutside)
{
    const std::pair<const char*, std::function<void(BadgeView&)>> endings[] = {
        {"given up with disabling", [](BadgeView& view) { view.DestroyView(true); }},
        {"given up while hidden",
         [](BadgeView& view) {
             view.SetActive(false);
             view.DestroyView(false);
         }},
        {"destroyed from outside", [](BadgeView& view) { view.GetObject().Destroy(); }},
    };
    for (const auto& [name, end] : endings)
    {
        SCOPED_TRACE(name);
        const Ref<Shelf> model = Shelf::Create();
        const Handle<BadgeView> badge = ViewFactory::GetOrCreateView<BadgeView>(model);
        NextFrame();
        end(*badge);
        NextFrame();
        EXPECT_FALSE(badge);
        EXPECT_EQ(model->Unbindings, 1);
        EXPECT_NE(ViewFactory::GetOrCreateView<BadgeView>(model), badge);
    }
}
TEST_F(Presenter, ACacheTakesEachShownModelOnceAndForgetsViewsGivenUpElsewhere)
{
    NextFrame();
    const Ref<Shelf> stray = Shelf::Create();
    const Ref<Shelf> first = Shelf::Create();
    // The stray is not in Stickers, so the cache ignores it. The next model is listed and raised
    // twice, which still makes one report of one view.
    Model->Stuck.Raise(stray);
    Model->Stickers.push_back(first);
    Model->Stuck.Raise(first);
    Model->Stuck.Raise(first);
    EXPECT_EQ(View->StickerLists, std::vector<std::size_t>{1});

    // The cache has to notice that this view was destroyed behind its back; otherwise the next
    // report would count two views. Removing the stray, which was never shown, reports nothing.
    ViewFactory::GetView<BadgeView>(first)->DestroyView(true);
    Model->Unstuck.Raise(stray);
    const Ref<Shelf> second = Shelf::Create();
    Model->Stickers = {second};
    Model->Stuck.Raise(second);
    EXPECT_EQ(View->StickerLists, (std::vector<std::size_t>{1, 1}));

    Model->Cover = Shelf::Create();
    Model->Changed.Raise();
    const Handle<BadgeView> cover = ViewFactory::GetView<BadgeView>(Model->Cover);
    ASSERT_TRUE(cover);
    Model->Changed.Raise();
    EXPECT_EQ(ViewFactory::GetView<BadgeView>(Model->Cover), cover);
    Model->Cover = nullptr;
    Model->Changed.Raise();
    EXPECT_TRUE(cover->IsViewDestroyed());
}

TEST_F(Presenter, AfterThePlayerIsUnloadedItFollowsNothingButIsStillUnboundOnce)
{
    const Ref<Shelf> model = Shelf::Create();
    const Handle<BadgeView> badge = ViewFactory::GetOrCreateView<BadgeView>(model);
    NextFrame();
    const int fills = View->Fills;
    PlayerManager::PlayerBeforeUnloaded().Raise(nullptr);
    Model->Changed.Raise();
    EXPECT_EQ(View->Fills, fills);

    // The presenter is deaf to its model by now, but giving up the view must still run
    // Uninitialize, and just once.
    badge->DestroyView(true);
    EXPECT_EQ(model->Unbindings, 1);
}
}
