/*
 * Exercises the interface kit by spawning widgets from JSON, feeding them touches, events or
 * values, stepping the frame loop by hand and comparing what is then drawn. The fixture Kit
 * supplies a root canvas and sets the time scale to 0, so whatever moves here does so although the
 * scaled clock stands still. Tests of messages go through the global event queue, or switch the
 * manager off and drive a queue themselves. Much depends on the exact amount of time run between
 * two steps, since the checks look into the middle of fades, waits and glides.
 */
#include "control/FsmInfo.h"
#include "economy/city/GameSounds.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/garage/VehicleKind.h"
#include "economy/missions/MissionEnums.h"
#include "platform/base/MainThread.h"
#include "platform/base/Strings.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasSystem.h"
#include "platform/canvas/Theme.h"
#include "platform/canvas/controls/ScrollArea.h"
#include "platform/canvas/controls/Selectable.h"
#include "platform/canvas/controls/Toggle.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/canvas/layout/UprightPlace.h"
#include "platform/canvas/text/RichText.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTime.h"
#include "platform/support/TestContent.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/Flipable.h"
#include "ui/kit/base/LayoutHelpers.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/base/TooltipTutorialTargetWidget.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/ProgressBar.h"
#include "ui/kit/controls/ScrollHelpers.h"
#include "ui/kit/controls/ScrollSnap.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/kit/messages/MessageManager.h"
#include "ui/kit/messages/MessageVisualizers.h"
#include "ui/kit/messages/MessageWidgets.h"
#include "ui/kit/messages/VisualizerQueue.h"
#include "ui/kit/tweens/EffectTweens.h"
#include "ui/kit/widgets/CardWidgets.h"
#include "ui/kit/widgets/RequirementWidgets.h"
#include "ui/kit/widgets/RouletteScrollWidget.h"
#include "ui/kit/widgets/StatusWidgets.h"
#include "ui/kit/widgets/TextWidgets.h"
#include "ui/kit/widgets/TooltipWidget.h"
#include "ui/kit/widgets/VehicleWidgets.h"
#include "ui/root/maps/ClearOfGoals.h"
#include "world/engine/objects/Decorations.h"

#include <gmock/gmock.h>
#include <optional>
#include <set>

namespace Autoryn::Ui
{
namespace
{
// Shared ground for the tests below. Time passes only inside Run, Touch, Spawn or a direct call to
// RunFrame or RunFor, so code between two such calls sees one and the same frame.
struct Kit : testing::Test
{
    /// The interface must work while the game is paused.
    Kit() { FrameTime::SetScale(0.0f); }

    // Puts the object under the root canvas and lets 0.1 s pass before handing out its component,
    // so layout and start-up are behind it. The JSON must give the object a Widget, because the
    // result is dereferenced here. A test that has to see an object before its first frame calls
    // Content.Spawn itself.
    template <class Widget>
    Widget& Spawn(std::string_view json)
    {
        const Handle<SceneObject> object = Content.Spawn(json, {.Parent = Screen});
        Run(0.1f);
        return *object->GetComponent<Widget>();
    }

    static void Run(float seconds) { FrameLoop::Instance().RunFor(seconds); }
    // The path is relative to the widget's own object, and "." reads the label on that object
    // itself. A missing child or a child without a Label breaks the precondition, as both results
    // are dereferenced.
    static std::string TextOf(const Component& widget, std::string_view path)
    {
        return widget.GetObject().Find(path)->GetComponent<Label>()->Text();
    }

    // Sends one phase for finger 0 and then lets 0.04 s pass, so that the phase is handled before
    // the next one is injected. A press and a release through here therefore take 0.08 s in total,
    // which counts in tests of flicks and holds.
    static void Touch(TouchPhase phase, Vector2 position)
    {
        Input::InjectTouch(0, phase, position);
        Run(0.04f);
    }

    // Content has to stay declared before Screen, whose initialiser spawns from it. Members are
    // built in the order of declaration and destroyed in reverse.
    Testing::TestContent Content;
    Handle<SceneObject> Screen = Content.Spawn(R"({"base": "ui/theme/Canvas"})");
};

TEST_F(Kit, ALabelMovesToTheAttachPointOfAnIconAndStaysWhereThereIsNone)
{
    // Pairs a fragment of the icon's JSON with whether the label is expected to move: an image
    // without a sprite, a sprite without the attach point, and a store picture that has it.
    const std::pair<std::string, bool> icons[] = {
        {R"("Image": {})", false},
        {R"("sprite": "dot")", false},
        {R"("sprite": "gamePurchase_icon_com.kestrov.autoryn.gems1")", true},
    };
    for (const auto& [image, moves] : icons)
    {
        Image& icon = Spawn<Image>(R"({"rect": "96 80", "/Label": {"rect": "20 20"}, )" + image + "}");
        const Handle<SceneObject> label = icon.GetObject().Find("Label");
        const auto height = [&] { return UiTools::GetCenterWorldPosition(*label->GetComponent<RectTransform>()).y; };
        // The attach point of the store picture lies below the place where the label starts, so a
        // move shows as a smaller y. The frames run before the second reading let the layout have
        // its say, and the label must still be at the new place after them.
        const float before = height();
        EXPECT_EQ(AttachPoint::Attach(&icon, "QuantityLabel", *label), moves) << image;
        Run(0.1f);
        EXPECT_EQ(height() < before, moves) << image;
    }
}

TEST_F(Kit, ATutorialsBubbleStepsAsideOfWhatIsKeptClearButNeverOntoWhatItPointsAt)
{
    // The panel covers 330 by 400 units near the upper left corner and carries the component that
    // marks it as ground to keep clear. The arrow below stands 400 units left of the middle, so a
    // bubble hung straight over its tail would come into the panel's way.
    Component& panel = Spawn<TutorialKeepClear>(R"({"rect": "topLeft 16 -100 330 400", "TutorialKeepClear": {}})");
    FadeTutorialArrowWidget& tooltip = Spawn<FadeTutorialArrowWidget>(R"({
        "rect": "fill", "/Arrow": {"rect": "-400 -200 10 10", "/Tail": {"rect": "0 50 0 0"}}, "/Bubble": {"rect": "300 100"},
        "/Margin": {"rect": "fill 24"},
        "FadeTutorialArrowWidget": {"RestrictionRectTransform": "Margin", "TextRectTransform": "Bubble", "ArrowAttachPoint": "Arrow/Tail"}
    })");
    const auto box = [](const Component& part) { return UiTools::GetWorldRect(*part.GetComponent<RectTransform>()); };
    // Measured anew at each call, because the bubble moves between the checks. The arrow's box is
    // taken once, as it stays put.
    const auto bubble = [&] { return box(*tooltip.GetObject().Find("Bubble")->GetComponent<RectTransform>()); };
    const Rect arrow = box(*tooltip.GetObject().Find("Arrow")->GetComponent<RectTransform>());
    Run(0.1f);
    EXPECT_FALSE(bubble().Overlaps(box(panel)));
    EXPECT_GE(bubble().Y, arrow.YMax()) << "Still above what it points at";
    EXPECT_FALSE(bubble().Overlaps(arrow));

    // Switching the panel off is the control for the first half: with the same arrow and bubble,
    // the bubble goes back over the arrow, which shows that the panel was what had pushed it
    // aside.
    panel.GetObject().SetActive(false);
    Run(0.1f);
    EXPECT_NEAR(bubble().Center().x, arrow.Center().x, 1.0f) << "Over the arrow's tail once nothing is in the way";
}

TEST_F(Kit, CardsFanOutFromTheMiddleOfTheirLowerEdgeAndAskForTheRoomOfTheFan)
{
    // {index, total, degrees}: two or three cards take the inner pair, four and more the wide one, and the fifth on stand up.
    const std::tuple<int, int, float> angles[] = {{0, 1, 0},   {0, 2, -10}, {1, 2, 10}, {2, 3, 0}, {0, 4, -30}, {1, 6, 30},
                                                  {2, 6, -10}, {3, 6, 10},  {4, 6, 0},  {5, 6, 0}, {0, 0, -30}, {-1, 4, 0}};
    // Two cards lean -10 and 10 degrees; of six, the first pair leans -30 and 30 and the second
    // -10 and 10. The last two entries fix the edges of the input: a total of 0 falls among the
    // wide fans and gives -30, and an index of -1 gives an upright card.
    for (const auto& [index, total, degrees] : angles)
        EXPECT_EQ(CardsLayoutGroup::GetCardAngleZ(index, total), degrees) << index << " of " << total;

    // Names the cards by their index, "0", "1" and so on, which the loop over the six cards uses
    // to find them again. Each is 100 wide and 150 high, the numbers behind the expected sizes.
    const auto fan = [&](int count) -> CardsLayoutGroup& {
        std::string cards;
        for (int i = 0; i < count; ++i)
            cards += fmt::format(R"(, "/{}": {{"rect": "100 150"}})", i);
        return Spawn<CardsLayoutGroup>(R"({"rect": "600 400", "CardsLayoutGroup": {})" + cards + "}");
    };
    // A card turns about the middle of its lower edge, so an upper corner lies at 50 units across
    // and 150 up before the turn. Turned by 10 degrees, it reaches 50 * cos + 150 * sin = 75.29
    // sideways and 150 * cos + 50 * sin = 156.40 up.
    const float cos10 = std::cos(10 * DegreesToRadians), sin10 = std::sin(10 * DegreesToRadians);
    // The width is twice the farthest reach, as the fan is symmetrical. For four cards the outer
    // pair at 30 degrees gives 2 * (43.30 + 75) = 236.60, but the height still comes from the
    // inner pair: 156.40 at 10 degrees against 154.90 at 30.
    const std::tuple<int, float, float> sizes[] = {
        {1, 100, 150}, {2, 2 * (50 * cos10 + 150 * sin10), 150 * cos10 + 50 * sin10}, {4, 236.60f, 150 * cos10 + 50 * sin10}};
    for (const auto& [count, width, height] : sizes)
    {
        const CardsLayoutGroup& group = fan(count);
        EXPECT_NEAR(group.GetLayoutSize(0).Preferred, width, 0.01f) << count;
        EXPECT_NEAR(group.GetLayoutSize(1).Preferred, height, 0.01f) << count;
    }

    const CardsLayoutGroup& six = fan(6);
    // The expected lean of each of the six cards, in sibling order. The loop also checks that all
    // share the pivot in the middle of the lower edge, and that the two upright ones are raised by
    // 25 units while the leaning four stay at 0.
    const float leans[] = {-30, 30, -10, 10, 0, 0};
    for (int i = 0; i < 6; ++i)
    {
        const RectTransform& card = RectTransform::Of(*six.GetObject().Find(std::to_string(i)));
        EXPECT_EQ(card.Pivot(), Vector2(0.5f, 0.0f)) << i;
        EXPECT_EQ(card.AnchoredPosition(), Vector2(0.0f, i < 4 ? 0.0f : 25.0f)) << i;
        // A rotation of -30 degrees can also be read as 330, so the angle is folded into the half
        // turns before it is compared.
        EXPECT_NEAR(UiTools::WrapAngle(card.GetTransform().EulerAngles().z), leans[i], 0.01f) << i;
    }
}

TEST(UiTools, AnglesWrapIntoAHalfTurnEachWayAndASpringStepsByMilliseconds)
{
    // Whole turns are taken off until the angle lies between -180 and 180, and both ends are kept
    // as they are: 540 and 900 end at 180, while -540 ends at -180. An angle just past the end
    // changes sign, as 181 becomes -179.
    const std::pair<float, float> angles[] = {{540, 180}, {-180, -180}, {181, -179}, {-540, -180}, {900, 180}, {725, 5}};
    for (const auto& [angle, wrapped] : angles)
        EXPECT_EQ(UiTools::WrapAngle(angle), wrapped) << angle;

    // The elapsed time is capped at one second, so a long stall gives the same step as one second
    // does.
    EXPECT_EQ(UiTools::SpringLerp(8.0f, 2.0f), UiTools::SpringLerp(8.0f, 1.0f));
    // Less than half a millisecond makes no step at all, hence exactly 0.
    EXPECT_EQ(UiTools::SpringLerp(8.0f, 0.0004f), 0.0f);
    // 0.1 s is 100 steps of a millisecond. With a strength of 10, a step leaves 1 - 10 * 0.001 =
    // 0.99 of the distance, so 0.99 to the power of 100, about 0.366, is left and 0.634 has been
    // covered.
    EXPECT_NEAR(UiTools::SpringLerp(10.0f, 0.1f), 1.0f - std::pow(0.99f, 100.0f), 1e-5f);

    const Rect area(0, 0, 100, 100);
    // The result is how far the rectangle sticks out, with the sign of the side. This one spans
    // -10 to 120 against 0 to 100 and sticks out on both sides, so -10 and 20 are added up. The
    // next spans 90 to 110 and starts at y = -5, which gives 10 and -5.
    EXPECT_EQ(UiTools::ConstrainRect({-10, 20, 130, 50}, area), Vector2(-10 + 20, 0));
    EXPECT_EQ(UiTools::ConstrainRect({90, -5, 20, 50}, area), Vector2(10, -5));
    EXPECT_EQ(UiTools::RelationRect({30, 10, 40, 50}, area), Vector2(30, 10));
}

// Turns an empty reference into the word "none", so that lookups which are expected to find
// nothing can stand in the same table as those that find a picture.
std::string NameOf(const Ref<Sprite>& sprite)
{
    return sprite ? sprite->Name : "none";
}

TEST_F(Kit, TheThemeHasThePicturesThatCodeAsksForByName)
{
    using Economy::StatusMessageKind;
    // Pairs a lookup with the name of the picture it must give. The counter keys are taken with or
    // without their ampersands and in either case. A character without a picture falls back to the
    // second name. A reward's share picks one of ten piles: 0.35 lies in the fourth tenth and
    // gives pile 4. The last two rows show that a lookup in one atlas does not find a picture of
    // another.
    const std::pair<Ref<Sprite>, std::string> lookups[] = {
        {SpriteManager::GetImageByStatusMessageKind(StatusMessageKind::PlayerGasoline), "fuel_icon"},
        {SpriteManager::GetImageByStatusMessageKind(StatusMessageKind::VehicleHealth), "parking_repair"},
        {SpriteManager::GetImageByStatusMessageKind(StatusMessageKind::MissionTime), "time_icon"},
        {SpriteManager::GetImageByStatusMessageKind(StatusMessageKind::Collision), "message_icon"},
        {SpriteManager::GetImageByStatusMessageKind(StatusMessageKind::None), "none"},
        {SpriteManager::GetCounterImageByKeyValue("&Star&"), "star_icon"},
        {SpriteManager::GetCounterImageByKeyValue("KEY"), "key_icon"},
        {SpriteManager::GetCounterImageByKeyValue("&coins&"), "none"},
        {SpriteManager::GetUpgradeIconSprite(Economy::UpgradeType::None), "upgrade_icon_none"},
        {SpriteManager::GetCharacterBrif("stranger", "teacher"), "character_brif_teacher"},
        {SpriteManager::GetMissionRewardIconSprite(0.05f), "missionReward_icon_1"},
        {SpriteManager::GetMissionRewardIconSprite(0.35f), "missionReward_icon_4"},
        {SpriteManager::GetMissionRewardIconSprite(1.0f), "missionReward_icon_10"},
        {SpriteManager::TryGetExtendedSprite(AtlasName::GameAtlas, "fuel_icon"), "fuel_icon"},
        {SpriteManager::TryGetExtendedSprite(AtlasName::CardAtlas, "fuel_icon"), "none"},
    };
    for (const auto& [sprite, name] : lookups)
        EXPECT_EQ(NameOf(sprite), name);
    // The lookups above touch three of the ten piles. A gap among the others would surface only
    // with a reward of just that size, so the whole row of names is checked here.
    for (int pile = 1; pile <= 10; ++pile)
        EXPECT_TRUE(Sprite::Find(fmt::format("missionReward_icon_{}", pile))) << pile;

    // Each kind of icon, by its prefix, in the atlas that is loaded where it is shown.
    const std::pair<std::string_view, AtlasName> prefixes[] = {
        {"object_icon_", AtlasName::MainAtlas},
        {"upgrade_icon_", AtlasName::CardAtlas},
        {"component_icon_", AtlasName::CardAtlas},
        {"cars_icon_", AtlasName::CardAtlas},
        {"character_brif_", AtlasName::MainAtlas},
        {"character_icon_", AtlasName::MainAtlas},
        {"gamePurchase_icon_", AtlasName::MainAtlas},
        {"itemsCard_icon_", AtlasName::CardAtlas},
        {"missionReward_icon_", AtlasName::MenuAtlas},
        {"miniMap_icon_", AtlasName::GameAtlas},
        {"worldMap_icon_", AtlasName::MenuAtlas},
        {"parkingIndicator_icon_", AtlasName::GameAtlas},
        {"missionPackWorldMapMarker_info_icon_", AtlasName::MainAtlas},
        {"vehicleParameter_icon_", AtlasName::MenuAtlas},
        {"language_", AtlasName::MainAtlas},
    };
    // Gathers the pictures of the atlases one after the other. Both loops further down search this
    // list, so an atlas that came out empty is reported first.
    std::vector<Ref<Sprite>> all;
    for (const AtlasName atlas : EnumValues<AtlasName>())
    {
        const std::vector<Ref<Sprite>> sprites = Sprite::InAtlas(EnumName(atlas));
        EXPECT_FALSE(sprites.empty()) << EnumName(atlas);
        all.insert(all.end(), sprites.begin(), sprites.end());
    }
    for (const auto& [prefix, atlas] : prefixes)
    {
        // Counted so that a prefix which matches no picture fails. Without the count, a renamed
        // family of icons would pass, as the comparison in the loop would not run once.
        int found = 0;
        for (const Ref<Sprite>& sprite : all)
            if (sprite->Name.starts_with(prefix))
            {
                ++found;
                EXPECT_EQ(sprite->Atlas, EnumName(atlas)) << sprite->Name;
            }
        EXPECT_GT(found, 0) << prefix;
    }

    // Labels and badges sit where the pictures of the store and of the world map say.
    for (const Ref<Sprite>& sprite : all)
    {
        // Attaching a label to a picture without the named point leaves the label where it was and
        // logs no error, as the first test of the kit shows. A missing point would therefore show
        // as a misplaced label, and is caught here instead.
        if (sprite->Name.starts_with("gamePurchase_icon_"))
        {
            EXPECT_TRUE(sprite->AttachPoints.contains("QuantityLabel")) << sprite->Name;
        }
        else if (sprite->Name.starts_with("worldMap_icon_"))
        {
            EXPECT_TRUE(sprite->AttachPoints.contains("PackName") && sprite->AttachPoints.contains("VehicleIcon"))
                << sprite->Name;
        }
    }
}

TEST_F(Kit, AReleasedAtlasLetsGoOfThePagesThatOnlyItHasAndReadsThemAheadWhenItIsLoadedAgain)
{
    // Binding a texture needs a device behind it, which this small window without a display
    // provides. It has to live until the last check on the textures.
    const Window surface{{.Width = 64, .Height = 64, .Headless = true}};
    // Pages that no other atlas uses. If there were none, the comparison after the wait would
    // expect nothing to go, and the release would not be tested at all, hence the assertion that
    // follows.
    const std::vector<std::string> alone = Sprite::PagesOnlyOf(EnumName(AtlasName::GameAtlas));
    ASSERT_FALSE(alone.empty());
    // Several pictures share one page, so the map is keyed by the page and keeps the first texture
    // met for it. Holding the references here lets the test ask a texture about its state after
    // the atlas has released it.
    std::map<std::string, Ref<Texture>> pages;
    for (const Ref<Sprite>& sprite : Sprite::InAtlas(EnumName(AtlasName::GameAtlas)))
        pages.emplace(sprite->Page, sprite->GetTexture());
    for (const auto& [page, texture] : pages)
        texture->Bind();

    // The screen that releases it may go on drawing it for a moment.
    SpriteManager::ReleaseAtlas(AtlasName::GameAtlas);
    // Half of the waiting time passes without drawing. The binding that comes next must start the
    // count again, otherwise the pages would be gone well within the second wait.
    for (int frame = 0; frame < 30; ++frame)
        FrameLoop::Instance().RunFrame(0.02f);
    // Bound between frames, it is counted as drawn in the next.
    for (const auto& [page, texture] : pages)
        texture->Bind();
    // The first of these frames counts the binding as a draw and the other 60 go by undrawn, which
    // the pages must outlast. The one frame run after the check is the 61st undrawn one, and with
    // it they go.
    for (int frame = 0; frame < 61; ++frame)
        FrameLoop::Instance().RunFrame(0.02f);
    for (const auto& [page, texture] : pages)
        EXPECT_FALSE(texture->WasLetGo()) << page << " goes while it is drawn";
    FrameLoop::Instance().RunFrame(0.02f);
    // Letting go is expected for a page exactly when it belongs to this atlas alone. A page shared
    // with another atlas has to stay, however long it has not been drawn.
    for (const auto& [page, texture] : pages)
        EXPECT_EQ(texture->WasLetGo(), std::ranges::find(alone, page) != alone.end()) << page;

    // The pages are read on worker threads, so the check has to wait until those are idle. A page
    // that was not let go needs no reading, which is why it passes without holding pixels.
    SpriteManager::LoadAtlas(AtlasName::GameAtlas);
    Workers::WaitUntilIdle();
    for (const auto& [page, texture] : pages)
        EXPECT_TRUE(!texture->WasLetGo() || As<PixelTexture>(texture)->HoldsPixels()) << page << " is not read ahead";
}

TEST_F(Kit, UnloadingAnAtlasReleasesThePagesThatNothingDrawsOnceTheCallsUnderWayHaveEnded)
{
    const Window surface{{.Width = 64, .Height = 64, .Headless = true}};
    // Two pictures on different pages are needed: one page has to disappear and the other to
    // survive the same release. The assertion guards against a new packing of the atlases that
    // puts both on one page.
    const Ref<Sprite> fuel = Sprite::Find("fuel_icon"), car = Sprite::Find("loading_car");
    ASSERT_NE(fuel->Page, car->Page);
    // One page held only by the resources, another by what draws it.
    const WeakRef<Texture> undrawn = Texture::Load(fuel->Page);
    // A strong reference stands for something that still draws the page, while the weak one above
    // does not keep its page alive.
    const Ref<Texture> drawn = car->GetTexture();
    // The sprite gives up its own hold on the texture, so that what the resources hold is left as
    // the last reference. The assertion after it shows that this is enough to keep the page for
    // now.
    fuel->ReleaseTexture();
    ASSERT_TRUE(undrawn.Lock());

    // Even an atlas that was not loaded releases.
    SpriteManager::UnloadAtlas(AtlasName::MenuAtlas);
    EXPECT_TRUE(undrawn.Lock()) << "the release does not wait for the calls under way";
    // One step of the frame loop ends the calls that were under way, and the release takes effect.
    Run(0.02f);
    EXPECT_FALSE(undrawn.Lock());
    // Loading the page again gives the very same object, so the release neither dropped nor
    // doubled a texture that is still in use.
    EXPECT_EQ(Texture::Load(car->Page), drawn);
}

TEST_F(Kit, AScreenAboutToBeDrawnReadsAheadThePagesOfTheImagesThatItShowsAndNoOthers)
{
    const Window surface{{.Width = 64, .Height = 64, .Headless = true}};
    // Asks the sprite for its texture at each call instead of keeping it, and views it as the kind
    // that can tell whether its pixels are in memory or on the device.
    const auto page = [](std::string_view sprite) { return As<PixelTexture>(Sprite::Find(sprite)->GetTexture()); };
    const std::string_view shown = "loading_car", hidden = "character_brif_teacher";
    // The two pictures must lie on different pages. On a shared page, reading ahead for the shown
    // one would bring in the hidden one as well, and the two checks would contradict each other.
    ASSERT_NE(page(shown), page(hidden));
    // Both pages must start neither read nor uploaded; otherwise the later checks could pass on
    // the work of something else.
    for (const std::string_view sprite : {shown, hidden})
        ASSERT_FALSE(page(sprite)->IsOnDevice() || page(sprite)->HoldsPixels()) << sprite;
    // Not yet drawn, as a window's view is when its state opens it.
    const Handle<SceneObject> screen = Content.Spawn(R"({
        "rect": "fill",
        "/Car": {"rect": "20 10", "sprite": "loading_car"},
        "/Teacher": {"rect": "20 20", "sprite": "character_brif_teacher", "active": false}
    })",
                                                     {.Parent = Screen});

    // The screen has not been through a frame yet, so the pages to read are found from its objects
    // and not from what was drawn. The object that is switched off must not count.
    SpriteManager::PrefetchShownBy(*screen);
    Workers::WaitUntilIdle();
    EXPECT_TRUE(page(shown)->HoldsPixels()) << "what the screen shows is not read ahead";
    EXPECT_FALSE(page(hidden)->HoldsPixels()) << "what it hides is read and held until it is drawn";
    // With the first frames the page goes to the device, and from then on the copy in memory must
    // be gone, so the same pixels are not held twice.
    Run(0.1f);
    EXPECT_TRUE(page(shown)->IsOnDevice());
    EXPECT_FALSE(page(shown)->HoldsPixels()) << "the pixels read ahead stay once the device has them";
}

TEST_F(Kit, AnAtlasReleasedAfterItsLastDrawLetsGoOfItsOwnPagesAtOnceUnlessTheNextScreenDrawsThem)
{
    const Window surface{{.Width = 64, .Height = 64, .Headless = true}};
    const std::vector<std::string> alone = Sprite::PagesOnlyOf(EnumName(AtlasName::GameAtlas));
    // The two passes release the same atlas with and without word that the next screen will draw
    // it. The pass without comes first; it lets pages go, so the second pass fetches and binds the
    // textures again.
    for (const bool isDrawnNext : {false, true})
    {
        std::map<std::string, Ref<Texture>> pages;
        for (const Ref<Sprite>& sprite : Sprite::InAtlas(EnumName(AtlasName::GameAtlas)))
            pages.emplace(sprite->Page, sprite->GetTexture());
        for (const auto& [page, texture] : pages)
            texture->Bind();
        // The screen's last frame; it has closed by the next.
        FrameLoop::Instance().RunFrame(0.02f);

        // The second argument decides between the two outcomes. With false, pages that belong to
        // this atlas alone are gone when the call returns; with true, nothing goes yet.
        SpriteManager::ReleaseAtlas(AtlasName::GameAtlas, isDrawnNext);
        for (const auto& [page, texture] : pages)
            EXPECT_EQ(texture->WasLetGo(), !isDrawnNext && std::ranges::find(alone, page) != alone.end())
                << page << (isDrawnNext ? ", drawn next" : "");
        if (!isDrawnNext)
            continue;
        // The next screen draws none of them after all.
        for (int frame = 0; frame < 62; ++frame)
            FrameLoop::Instance().RunFrame(0.02f);
        for (const auto& [page, texture] : pages)
            EXPECT_EQ(texture->WasLetGo(), std::ranges::find(alone, page) != alone.end()) << page << " a second later";
    }
}

TEST_F(Kit, PagesUndrawnAsAScreenSettlesComeBackOnlyWhileADialogDrawsThem)
{
    const Window surface{{.Width = 64, .Height = 64, .Headless = true}};
    // The number of undrawn frames that a page is allowed before it leaves the device. It is
    // passed to KeepDrawnPagesOnly and drives the loops, so both sides of the limit are tested
    // from one value.
    constexpr int kept = 30;
    // The dialogs' atlas has not been drawn yet: its pages are not even read.
    SpriteManager::UnloadAtlas(AtlasName::CardAtlas);
    std::map<std::string, Ref<PixelTexture>> shown;
    for (const Ref<Sprite>& sprite : Sprite::InAtlas(EnumName(AtlasName::GameAtlas)))
        shown.emplace(sprite->Page, As<PixelTexture>(sprite->GetTexture()));
    // Plays one frame: the screen's own pages are drawn whatever happens, the dialog's only while
    // it is shown. The pages come in as a parameter because the map is filled later than the first
    // frame is played.
    const auto frame = [&](bool isDialogShown, const auto& dialogPages) {
        for (const auto& [page, texture] : shown)
            texture->Bind();
        if (isDialogShown)
            for (const auto& [page, texture] : dialogPages)
                texture->Bind();
        FrameLoop::Instance().RunFrame(0.02f);
    };
    std::map<std::string, Ref<PixelTexture>> dialog;
    frame(false, dialog);

    SpriteManager::KeepDrawnPagesOnly({AtlasName::GameAtlas, AtlasName::CardAtlas}, 10, kept);
    // Collected after the call above, since the pages were not loaded before it. LoadedTexture
    // hands out what is there already, and the frames below bind it, so the call must have left a
    // texture for each of these pictures.
    for (const Ref<Sprite>& sprite : Sprite::InAtlas(EnumName(AtlasName::CardAtlas)))
        dialog.emplace(sprite->Page, As<PixelTexture>(sprite->LoadedTexture()));
    ASSERT_FALSE(dialog.empty());
    // The second round shows that a page which has left the device comes back when the dialog is
    // drawn again, and then goes by the same rule.
    for (int shows = 0; shows < 2; ++shows)
    {
        // 40 frames are more than the limit of 30, so a page that is being drawn must not be
        // counted out. The 30 undrawn frames after them are just within the limit, and the one
        // after the check goes beyond it.
        for (int i = 0; i < 40; ++i)
            frame(true, dialog);
        for (int i = 0; i < kept; ++i)
            frame(false, dialog);
        for (const auto& [page, texture] : dialog)
            EXPECT_TRUE(texture->IsOnDevice()) << page << " goes before its time";
        frame(false, dialog);
        for (const auto& [page, texture] : dialog)
            EXPECT_FALSE(texture->IsOnDevice()) << page << " stays after the dialog";
    }
    for (const auto& [page, texture] : shown)
        EXPECT_TRUE(texture->IsOnDevice()) << page << " goes while it is drawn all along";

    // Back where every page stays.
    SpriteManager::KeepAllPages();
    frame(true, dialog);
    // Twice the limit goes by without a draw, and the dialog's pages must still be on the device:
    // the rule of the undrawn frames has been lifted.
    for (int i = 0; i < 2 * kept; ++i)
        frame(false, dialog);
    for (const auto& [page, texture] : dialog)
        EXPECT_TRUE(texture->IsOnDevice()) << page;
}

TEST_F(Kit, ABarDrawsAShareOfNothingAsEmptyAndClampsTheRest)
{
    auto& bar = Spawn<ProgressBar>(R"({"base": "ui/kit/Bar"})");
    const Image& fill = *bar.GetObject().Find("Fill")->GetComponent<Image>();
    // Dividing it by itself gives a NaN, the share of a bar whose full amount is zero. The bar
    // must draw that as empty. The remaining cases lie above 1 and below 0 and are cut to the
    // nearest end.
    const float zero = 0.0f;
    for (const auto& [value, drawn] : {std::pair{0.5f, 0.5f}, {zero / zero, 0.0f}, {3.0f, 1.0f}, {-1.0f, 0.0f}})
    {
        bar.SetValue(value);
        EXPECT_EQ(fill.FillAmount(), drawn) << value;
    }

    // A mask bar shows its share by the mask's anchors, from either end, and hides the mask at nothing.
    for (const bool inverse : {false, true})
    {
        // Doubled braces are the formatter's way of writing one brace, and the single pair takes
        // the word true or false for Inverse. A value of 0.3 spans the anchors 0 to 0.3 normally
        // and 0.3 to 1 when inverse.
        auto& masked = Spawn<MaskProgressBar>(fmt::format(
            R"({{"rect": "200 20", "/Mask": {{"rect": "fill"}}, "MaskProgressBar": {{"MaskRectTransform": "Mask", "Inverse": {}}}}})",
            inverse));
        const RectTransform& mask = RectTransform::Of(*masked.GetObject().Find("Mask"));
        masked.SetValue(0.3f);
        EXPECT_EQ(std::pair(mask.AnchorMin().x, mask.AnchorMax().x), inverse ? std::pair(0.3f, 1.0f) : std::pair(0.0f, 0.3f));
        EXPECT_TRUE(mask.GetObject().IsActiveSelf()) << inverse;
        masked.SetValue(0.0f);
        // At zero the object of the mask is switched off, and the value still reads as 0
        // afterwards. The share is set without a frame in between, so the change has to be made by
        // the setter itself.
        EXPECT_FALSE(mask.GetObject().IsActiveSelf()) << inverse;
        EXPECT_EQ(masked.Value(), 0.0f);
    }
}

TEST_F(Kit, AHealthBarShowsItsPointsWithTheIconOfTheTextSheet)
{
    auto& bar = Spawn<HealthProgressBarWidget>(R"({"base": "ui/kit/HealthBar"})");
    // The two arguments go to different places: the share moves the bar, and the points are what
    // the text says.
    bar.SetHealth(0.25f, 12);
    EXPECT_EQ(bar.GetComponent<ProgressBar>()->Value(), 0.25f);
    const std::string text = TextOf(bar, "Text");
    // The icon is part of the label's text as markup. Parsing the text gives elements, and the one
    // whose Icon is set names the picture, so the test does not depend on how the markup is
    // written.
    const std::vector<TextElement> elements = ParseRichText(text);
    const auto icon = std::ranges::find_if(elements, [](const TextElement& element) { return element.Icon != nullptr; });
    ASSERT_NE(icon, elements.end()) << text;
    EXPECT_EQ(text.substr(0, 2) + " " + icon->Icon->Name, "12 object_icon_healthpoint");
}

TEST_F(Kit, ACountingLabelGivesEveryCharacterAtLeastOneCell)
{
    auto& label = Spawn<Label>(
        R"({"rect": "auto auto", "text": "12", "SizeFitter": {}, "RichTextLayoutElementSize": {"CellSize": [30, 50]}})");
    // The label is sized to its content with cells of 30 by 50. Two characters give 60 by 50. The
    // next text has two lines, the longer with four characters, which gives 120 by 100.
    EXPECT_EQ(label.GetRect().Size(), Vector2(60, 50));
    label.SetText("1\n2222");
    Run(0.1f);
    EXPECT_EQ(label.GetRect().Size(), Vector2(120, 100));
}

TEST_F(Kit, AnAwardThatCountsUpKeepsItsWidthUntilItGainsADigit)
{
    // {template, its counting label}: the rows are as wide as what they hold, and a "1" is much narrower than an "8".
    const std::pair<std::string, std::string> awards[] = {
        {"ui/kit/AwardMessage", "Text"},
        {"Views/awards/PlainMessage", "Content/Amount/Text"},
        {"Views/awards/BonusMessage", "Content/Bonus/Text"},
    };
    for (const auto& [base, path] : awards)
    {
        const Handle<SceneObject> award = Content.Spawn(R"({"base": ")" + base + R"("})", {.Parent = Screen});
        Label& count = *award->Find(path)->GetComponent<Label>();
        // Sets a text, lets the layout settle and measures the label's parent, which is the row
        // that wraps the number. Measuring the label itself would miss a row that does not follow
        // it.
        const auto widthAt = [&](const std::string& text) {
            count.SetText(text);
            Run(0.05f);
            return RectTransform::Of(count.GetTransform().Parent()->GetObject()).Size().x;
        };
        // The narrowest three digits set the measure. Other texts of three digits must match it to
        // a hundredth of a unit, while a fourth digit has to widen the row by more than 10 units.
        const float ones = widthAt("111");
        EXPECT_NEAR(widthAt("888"), ones, 0.01f) << base;
        EXPECT_NEAR(widthAt("100"), ones, 0.01f) << base;
        EXPECT_GT(widthAt("1000"), ones + 10.0f) << base;
    }
}

TEST_F(Kit, AButtonClicksOnlyWhenReleasedOverItAndKeepsItsLookWhileHidden)
{
    SimpleButton& button = Spawn<SimpleButton>(R"({"base": "ui/kit/Button"})");
    int clicks = 0;
    const Connection clicked = button.ButtonClicked.Connect([&] { ++clicks; });
    // On this canvas, world positions serve as touch positions directly, so the middle of a widget
    // can be pressed as it is. The same holds for the other tests that use Touch.
    const Vector2 centre = UiTools::GetCenterWorldPosition(button.GetRect());
    // The first pass lets go 300 units away on both axes and must not click; the second lets go on
    // the button and must. Both press in the middle first, so the single click counted can come
    // from the release alone.
    for (const Vector2& release : {centre + 300.0f, centre})
    {
        Touch(TouchPhase::Began, centre);
        EXPECT_TRUE(button.IsPointerDown());
        Touch(TouchPhase::Ended, release);
    }
    EXPECT_EQ(clicks, 1);

    // The button becomes invalid while it is hidden, when its animator does not run. The state is
    // read directly after it is shown again, without a frame in between, so the look has to be put
    // right by the activation itself.
    button.SetActive(false);
    button.SetIsValid(false);
    button.SetActive(true);
    EXPECT_TRUE(button.Saver().GetAnimator().CurrentState().Is("Invalid"));
}

TEST_F(Kit, AHeldButtonPressesAfterEveryFrameAndLetsGoWhenHidden)
{
    SimpleButton& button = Spawn<SimpleButton>(R"({"base": "ui/kit/Button"})");
    int presses = 0;
    int ups = 0;
    const Connection pressed = button.ButtonPressed.Connect([&] { ++presses; });
    const Connection upped = button.ButtonUped.Connect([&] { ++ups; });
    // Injected without the helper Touch, which would let 0.04 s pass. The frames are run one at a
    // time so that the number of presses can be compared with the number of frames.
    Input::InjectTouch(0, TouchPhase::Began, UiTools::GetCenterWorldPosition(button.GetRect()));
    for (int frame = 0; frame < 4; ++frame)
        FrameLoop::Instance().RunFrame(0.02f);
    EXPECT_EQ(presses, 4);

    // Hidden while held, it must not come back looking pressed, nor go on pressing.
    button.SetActive(false);
    // The finger is lifted while the button is hidden, and somewhere else. The button has to have
    // let go by itself, because it cannot count on hearing of this release.
    Touch(TouchPhase::Ended, {0.0f, 0.0f});
    button.SetActive(true);
    Run(0.1f);
    EXPECT_FALSE(button.IsPointerDown());
    EXPECT_FALSE(button.Saver().GetBool("IsPointerDown"));
    EXPECT_EQ(presses, 4);
    // Being hidden is not a release: the button forgets the press without reporting one.
    EXPECT_EQ(ups, 0);
}

TEST_F(Kit, AnAdvertButtonPlaysItsHideBeforeItGoesAndComesBackAtOnce)
{
    auto& advert = Spawn<AwardAdvertisementButton>(R"({"base": "ui/kit/AdvertButton"})");
    int clicks = 0;
    const Connection clicked = advert.ButtonClicked.Connect([&] { ++clicks; });
    advert.SetActive(true);
    EXPECT_TRUE(advert.GetObject().IsActiveSelf());
    // A bonus of no cards has nothing to show, so its badge is switched off, and it returns with a
    // count above zero.
    advert.SetAwardCardCount(0);
    EXPECT_FALSE(advert.GetObject().Find("Bonus")->IsActiveSelf());
    advert.SetAwardCardCount(3);
    EXPECT_TRUE(advert.GetObject().Find("Bonus")->IsActiveSelf());
    Run(0.5f);
    const Vector2 centre = UiTools::GetCenterWorldPosition(advert.GetRect());
    Touch(TouchPhase::Began, centre);
    Touch(TouchPhase::Ended, centre);
    EXPECT_EQ(clicks, 1);

    advert.SetActive(false);
    // Shortly after the call the object is still active but already partly transparent, which
    // shows that the fade is playing. Half a second later the fade is over and the object is off.
    Run(0.05f);
    EXPECT_TRUE(advert.GetObject().IsActiveSelf());
    EXPECT_LT(advert.GetCanvasGroup().Alpha(), 1.0f);
    Run(0.5f);
    EXPECT_FALSE(advert.GetObject().IsActiveSelf());
    EXPECT_FALSE(advert.IsActive());

    // Hidden already, it stays so; shown again, it is there at once.
    advert.SetActive(false);
    EXPECT_FALSE(advert.GetObject().IsActiveSelf());
    // Coming back is not symmetrical with leaving: the object is active as soon as the call
    // returns. The check half a second later makes sure that no hide left over from before takes
    // it away again, and that it is fully opaque.
    advert.SetActive(true);
    EXPECT_TRUE(advert.GetObject().IsActiveSelf());
    Run(0.5f);
    EXPECT_TRUE(advert.GetObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(advert.GetCanvasGroup().Alpha(), 1.0f);
}

TEST_F(Kit, ASaverHidesAFirstStartAndKeepsStatesAndPendingTriggersAcrossDeactivation)
{
    // Spawned directly, because the helper Spawn would run frames and use up the start delay of
    // three frames that is tested here.
    const Handle<SceneObject> object =
        Content.Spawn(R"({"rect": "100 100", "AnimatorStateSaver": {"StartDelayFrameCount": 3}})", {.Parent = Screen});
    AnimatorStateSaver& saver = *object->GetComponent<AnimatorStateSaver>();
    // A small state machine for the test. Idle goes to Spinning while Spin is true and to Done
    // when Go is set; Spinning has no way out on Go, so a trigger set there stays pending. Done
    // clears Go by name, so it is not taken twice.
    saver.GetAnimator().SetController(AnimatorController::Parse(Json::Parse(R"({
        "Parameters": {"Go": "trigger", "Spin": false},
        "Layers": {"Base Layer": {"States": {
            "Idle": {"Next": ["Spinning if Spin", "Done if Go"]},
            "Spinning": {"Loop": true, "Length": 1, "Next": "Idle if !Spin"},
            "Done": {"Length": 0.2, "Behaviours": {"AnimatorTriggerResetEvent": {"TriggerName": "Go"}}, "Next": "Idle"}}}}})"),
                                                                "test"));
    saver.SetBool("Spin", true);
    const auto state = [&] { return saver.GetAnimator().CurrentState(); };
    // Hidden from its first frame on, for as many ends of frames as it was told.
    FrameLoop::Instance().RunFrame(0.02f);
    const CanvasGroup& group = *object->GetComponent<CanvasGroup>();
    // The frame before the loop was the first. The second and third are checked before they run,
    // so the object is invisible and lets clicks through until the end of the third frame, and is
    // back to normal after it.
    for (int frame = 2; frame <= 3; ++frame)
    {
        EXPECT_EQ(std::pair(group.Alpha(), group.BlocksRaycasts()), std::pair(0.0f, false)) << frame;
        FrameLoop::Instance().RunFrame(0.02f);
    }
    EXPECT_EQ(std::pair(group.Alpha(), group.BlocksRaycasts()), std::pair(1.0f, true));

    Run(0.5f);
    // Switches the object off and on within one frame. Whatever is found afterwards has been put
    // back by the saver and not reached by playing on.
    const auto cycle = [&] {
        object->SetActive(false);
        object->SetActive(true);
    };
    cycle();
    EXPECT_TRUE(state().Is("Spinning"));
    // The loop is one second long, so its normalized time reads as seconds. After about half a
    // second it stands near 0.5, and a restart of the state would show as 0.
    EXPECT_NEAR(state().NormalizedTime, 0.5f, 0.05f);

    // The trigger is not taken while spinning, and is set again when the object comes back.
    saver.SetTrigger("Go");
    // Set twice on purpose: two calls still make one pending trigger. Once Spin is false the
    // machine passes through Idle to Done, and later it must be found in Idle rather than in Done
    // a second time.
    saver.SetTrigger("Go");
    cycle();
    saver.SetBool("Spin", false);
    Run(0.1f);
    EXPECT_TRUE(state().Is("Done"));
    Run(0.5f);
    // By now the trigger has been used. Another round of off and on must not bring it back, and
    // the start delay must not hide the object again either, which is why the opacity is read at
    // the end.
    cycle();
    Run(0.1f);
    EXPECT_TRUE(state().Is("Idle"));
    EXPECT_EQ(group.Alpha(), 1.0f);
}

TEST_F(Kit, AnAnimatedDialogStaysVisibleUntilItsHideHasPlayed)
{
    auto& window =
        *Content.Spawn(R"({"base": "ui/kit/MessageDialog", "active": false})", {.Parent = Screen})->GetComponent<DialogWindow>();
    // The first round hides a dialog that is fully open, the second one that is just beginning to
    // open. In both, the dialog is still visible when the call returns and gone 0.3 s later.
    for (const float shownFor : {1.0f, 0.02f})
    {
        window.ShowDialog();
        Run(shownFor);
        window.HideDialog();
        EXPECT_TRUE(window.Visible());
        Run(0.3f);
        EXPECT_FALSE(window.Visible());
    }
}

TEST_F(Kit, AWarningReplacesItsTwinAndLeavesByItself)
{
    WarningMessageWidget& warnings = Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})").GetWarningMessageWidget();
    // The same text is posted three times with no frame in between. One notice is expected to
    // remain, since a later warning takes the place of one that says the same.
    for (int i = 0; i < 3; ++i)
        Economy::GameEventSystem::Post<Economy::WarningMessageEvent>("Too fast");
    Run(0.5f);
    EXPECT_TRUE(warnings.HasVisualizer(VisualizerState::Wait));
    std::string shown;
    // Joins the texts of the waiting notices with a space after each. A twin that had survived
    // would make the result longer than the one text expected.
    for (const auto& visualizer : warnings.GetComponentsInChildren<MessageVisualizerWidget>())
        if (visualizer->GetState() == VisualizerState::Wait)
            shown += visualizer->GetText() + " ";
    EXPECT_EQ(shown, "Too fast ");
    Run(2.0f);
    EXPECT_FALSE(warnings.HasVisibleVisualizer() || warnings.HasMessage());
}

// A warning of what is over, as a hint to get the car inside once it is, is taken back at once.
TEST_F(Kit, AWarningThatIsTakenBackGoesBeforeItsTime)
{
    WarningMessageWidget& warnings = Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})").GetWarningMessageWidget();
    // The withdrawal further down names the warning by its text, so the two strings have to be the
    // same.
    Economy::GameEventSystem::Post<Economy::WarningMessageEvent>("Not quite inside the box yet");
    Run(0.5f);
    ASSERT_TRUE(warnings.HasVisibleVisualizer());
    Economy::GameEventSystem::Post<Economy::WithdrawWarningMessageEvent>("Not quite inside the box yet");
    Run(0.6f);
    EXPECT_FALSE(warnings.HasVisibleVisualizer() || warnings.HasMessage());
}

// A hint of how the car stands in its box belongs to the drive, as a knock does: it stood bright over the pause.
TEST_F(Kit, AKnockAndAHintLieUnderTheDialogsAndARefusalOverThemInTheOneQueueOfWarnings)
{
    MessageManager& messages = Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})");
    Economy::GameEventSystem::Post<Economy::WarningMessageEvent>("Too fast");
    // The second argument marks this text as a knock on the player, and that puts it under the
    // dialogs. The warning posted before it has no such mark and must lie over them.
    Economy::GameEventSystem::Post<Economy::WarningMessageEvent>("-1", Economy::GameEventType::Player);
    const auto hint = MakeRef<Economy::WarningMessageEvent>("The back is out of the box");
    // The flag has to be set before the event is queued, which is why this one is built by hand
    // rather than posted in one call.
    hint->IsOfTheDrive = true;
    Economy::GameEventSystem::Instance().AddEvent(hint);
    Run(0.5f);
    const WarningMessageWidget& warnings = messages.GetWarningMessageWidget();
    // Dialogs lie on the root canvas, at order 0.
    std::map<std::string, int> orders;
    // Notices that are switched off or have no text yet are passed over. For the others, the order
    // comes from the nearest canvas above them, so the place of a notice in the hierarchy decides
    // whether a dialog covers it.
    for (const auto& visualizer : warnings.GetComponentsInChildren<MessageVisualizerWidget>())
        if (visualizer->GetObject().IsActiveInHierarchy() && !visualizer->GetText().empty())
            orders[visualizer->GetText()] = visualizer->GetComponentInParent<Canvas>()->SortingOrder();
    ASSERT_EQ(orders.size(), 3u) << "All show at once";
    EXPECT_GE(orders["Too fast"], 0);
    EXPECT_LT(orders["-1"], 0);
    EXPECT_LT(orders["The back is out of the box"], 0);

    messages.GetWarningMessageWidget().HideAll();
    Run(1.0f);
    EXPECT_FALSE(warnings.HasVisibleVisualizer());
}

TEST_F(Kit, KnocksThatComeWhileOneIsSaidAreSaidAsTheirSum)
{
    const WarningMessageWidget& warnings = Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})").GetWarningMessageWidget();
    // The texts of the notices that are on the screen in whatever phase, showing, waiting or
    // hiding, as long as they are not idle.
    const auto said = [&] {
        std::string texts;
        for (const auto& visualizer : warnings.GetComponentsInChildren<MessageVisualizerWidget>())
            if (visualizer->GetState() != VisualizerState::Idle)
                texts += visualizer->GetText() + " ";
        return texts;
    };
    // The sign of the points says whether health was lost or gained, and the second argument must
    // agree with it.
    const auto knock = [](int points) {
        Economy::GameEventSystem::Instance().AddEvent(Economy::WarningMessageEvent::HealthChange(points, points > 0));
    };
    // Worked through: -6 is said first, and two knocks of -1 arrive while it is up. The notice
    // then reads -8, and not -1 or a row of three notices.
    knock(-6);
    Run(0.5f);
    // The bar of health has lost what the figure says, however many knocks it took.
    knock(-1);
    knock(-1);
    Run(0.5f);
    EXPECT_EQ(said(), Economy::WarningMessageEvent::HealthChangeText(-8, false) + " ");
    knock(3); // mended on a job: said on its own, in the loss's place
    Run(0.2f);
    EXPECT_EQ(said(), Economy::WarningMessageEvent::HealthChangeText(3, true) + " ");
    // Long enough for the notice to leave and the series to end. The knock after it starts from
    // nothing, so it reads -2; a sum that lived on would read -10.
    Run(12.0f);
    knock(-2);
    Run(0.5f);
    EXPECT_EQ(said(), Economy::WarningMessageEvent::HealthChangeText(-2, false) + " ") << "a new series once the last has gone";
}

// The counter is read against the notice: whenever one is on the screen, up or fading, it says all that the counter has
// lost (or gained) since nothing of that way was shown. Knocks that come while it fades, or while older warnings wait for
// their turn, and a mend between knocks, are driven here against a counter that takes every change.
TEST_F(Kit, AKnocksNoticeSaysWhatTheCounterLostSinceItCame)
{
    MessageManager& messages = Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})");
    const WarningMessageWidget& warnings = messages.GetWarningMessageWidget();
    // Finds the health notice by the icon's name inside its text and returns what it says together
    // with its phase. Nothing is returned when no such notice is on the screen.
    const auto notice = [&]() -> std::optional<std::pair<std::string, VisualizerState>> {
        for (const auto& visualizer : warnings.GetComponentsInChildren<MessageVisualizerWidget>())
            if (visualizer->GetState() != VisualizerState::Idle && visualizer->GetText().find("HealthPoint") != std::string::npos)
                return std::pair(visualizer->GetText(), visualizer->GetState());
        return std::nullopt;
    };
    int counter = 100;
    int base = counter; // What the counter read when nothing of the current way was said
    bool gaining = false;
    // Keeps the model that the notice is held against. A change of direction, or a change while
    // nothing is shown, starts a new sum from the counter as it is before the points are added.
    // Otherwise the base stays, and the expected figure grows with the counter.
    const auto change = [&](int points) {
        if ((points > 0) != gaining || !notice())
            base = counter;
        gaining = points > 0;
        counter += points;
        Economy::GameEventSystem::Instance().AddEvent(Economy::WarningMessageEvent::HealthChange(points, points > 0));
    };
    int shownFrames = 0;
    std::set<VisualizerState> states;
    // Steps through the time in pieces of 0.05 s and compares the notice with the model after
    // each. While no notice is up, the base follows the counter, so the next figure starts from
    // there. A failed assertion leaves this lambda, not the whole test.
    const auto run = [&](float seconds, const std::string& step) {
        for (float t = 0.0f; t < seconds; t += 0.05f)
        {
            Run(0.05f);
            const auto shown = notice();
            if (!shown)
            {
                base = counter;
                continue;
            }
            // Together with the set of phases, this proves at the end that the comparison really
            // took place: a notice that did not come up would otherwise satisfy every step.
            ++shownFrames;
            states.insert(shown->second);
            ASSERT_EQ(shown->first, Economy::WarningMessageEvent::HealthChangeText(counter - base, gaining))
                << step << ", " << t << " s on, the counter at " << counter << " from " << base;
        }
    };

    // Warnings that wait for their turn hold nothing of a knock back: its notice came up long after, with an older knock
    // in its figure, and read -5 while the counter fell 3.
    Economy::GameEventSystem::Post<Economy::WarningMessageEvent>("Too fast");
    // Two ordinary warnings occupy the queue before the knock arrives, and a tenth of a second
    // later the knock's notice must be up regardless.
    Economy::GameEventSystem::Post<Economy::WarningMessageEvent>("Slow down");
    change(-2);
    run(0.1f, "a knock behind two warnings");
    ASSERT_TRUE(notice()) << "its notice does not wait";
    run(1.0f, "the knock behind two warnings");
    change(-3);
    run(8.0f, "the next knock");
    ASSERT_FALSE(notice());

    change(-3);
    run(1.0f, "a knock");
    change(-2);
    run(0.05f, "a second knock while it is up");
    // Until it fades, then a knock: the notice that is still seen takes it, rather than a new one of it alone.
    for (int step = 0; step < 200 && (!notice() || notice()->second != VisualizerState::Hide); ++step)
        run(0.05f, "waiting for the fade");
    // The next knock has to fall into the fade, so the test stops here if the wait above ended
    // without finding it.
    ASSERT_TRUE(notice() && notice()->second == VisualizerState::Hide);
    // Still the same sum, as a notice is on the screen and the direction has not changed: -3, -2
    // and now -4 make the fading notice read -9.
    change(-4);
    run(1.5f, "a knock while it fades");
    run(8.0f, "gone");
    ASSERT_FALSE(notice());

    // A mend on a job, between knocks
    change(-6);
    run(0.3f, "a knock before a mend");
    // Each turn of direction starts a new figure: after -6 the mend reads 2 by itself, and the
    // knock after it reads -1 rather than -5.
    change(+2);
    run(0.3f, "a mend");
    change(-1);
    run(1.0f, "a knock after a mend");
    // The pairs give the points and the seconds until the next knock. The gaps differ so that the
    // knocks meet the notice in different phases.
    for (const auto& [points, after] : {std::pair(-2, 1.5f), {-1, 1.2f}, {-1, 3.0f}, {-3, 1.5f}, {-12, 2.0f}, {-1, 0.4f}})
    {
        change(points);
        run(after, "a car pinned against a palm");
    }
    run(10.0f, "at the end");
    // At 0.05 s a step, more than 200 steps mean that a notice was compared during more than ten
    // seconds. Both the waiting and the fading phase must be among them.
    EXPECT_GT(shownFrames, 200);
    EXPECT_TRUE(states.contains(VisualizerState::Hide) && states.contains(VisualizerState::Wait));
}

// A knock's notice is as wide as its number and heart, also where it stands aside from what the minimap marks.
TEST_F(Kit, AKnockStandingAsideKeepsTheWidthOfItsNumber)
{
    const WarningMessageWidget& warnings = Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})").GetWarningMessageWidget();
    Economy::GameEventSystem::Instance().AddEvent(Economy::WarningMessageEvent::HealthChange(-5, false));
    Run(0.5f);
    Handle<MessageVisualizerWidget> knock;
    // With a single knock posted, the one notice that is not idle is the one to measure.
    for (const auto& visualizer : warnings.GetComponentsInChildren<MessageVisualizerWidget>())
        if (visualizer->GetState() != VisualizerState::Idle)
            knock = visualizer;
    ASSERT_TRUE(knock);
    // Taken from two opposite corners in world units, so it stays comparable when the anchors and
    // the offsets of the notice are replaced.
    const auto width = [&] {
        const auto corners = RectTransform::Of(knock->GetObject()).WorldCorners();
        return std::abs(corners[2].x - corners[0].x);
    };
    const float home = width();
    ASSERT_GT(home, 0.0f);
    // Where it stands aside, as a mark under it sends it
    RectTransform::Of(knock->GetObject()).SetPlace(knock->GetComponent<ClearOfGoals>()->Place());
    Run(0.1f);
    EXPECT_NEAR(width(), home, 1.0f);
}

/// A message manager during a drive, with a note of every text as it starts to show: "plain:Hello ".
struct DrivingMessages
{
    explicit DrivingMessages(MessageManager& manager) : Manager(manager)
    {
        // The state is entered before the test posts its first event, because the messages of a
        // drive are shown while the game state is active. Deactivating Game later hides them
        // again.
        Control::FsmInfo::Instance().GameState = Game;
        Game->Activate();
        Watch("plain", manager.GetMessageWidget());
        Watch("warning", manager.GetWarningMessageWidget());
        Watch("character", manager.GetCharacterMessageWidget());
        Watching += manager.IsActiveChanged.Connect([this](bool active) { Activity += active ? "on " : "off "; });
    }

    void Watch(std::string_view name, const AbstractVisualizerQueueWidget& queue)
    {
        // Notices that are not in use are inactive, so the search has to include those; otherwise
        // few or none would be watched. A notice is recorded as it enters the Show phase, so one
        // that comes back after an interruption is recorded again.
        for (const Handle<MessageVisualizerWidget>& visualizer :
             queue.GetComponentsInChildren<MessageVisualizerWidget>(Search::IncludeInactive))
            Watching += visualizer->StateChanged.Connect([this, name, visualizer] {
                if (visualizer->GetState() == VisualizerState::Show)
                    Shown += std::string(name) + ":" + visualizer->GetText() + " ";
            });
    }

    MessageManager& Manager;
    Ref<Control::State> Game = MakeRef<Control::State>(Control::Return::No);
    std::string Shown;
    std::string Activity;
    // Declared last, so it is destroyed first. The connections are gone before the strings that
    // their handlers write to.
    Connections Watching;
};

TEST_F(Kit, EachMessageEventGoesToItsOwnQueueAndAMissionsEndOrAQuestionToNone)
{
    using namespace Economy;
    // Pairs an action with what it makes appear, as queue and text. The first two must show
    // nothing here. A line for a character goes to the plain queue when no speaker is named, and a
    // mission's status joins its key with the kind of mission.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[] { GameEventSystem::Post<MissionFinishEvent>(true); }, ""},
        {[] { GameEventSystem::Post<InteractiveGameEvent>("Ready?", GameEventType::Current, MessageEventType::Accept); }, ""},
        {[] { GameEventSystem::Post<ShowCharacterMessageEvent>("Mind the kerb", "teacher"); }, "character:Mind the kerb "},
        {[] { GameEventSystem::Post<ShowCharacterMessageEvent>("Mind the kerb", ""); }, "plain:Mind the kerb "},
        {[] { GameEventSystem::Post<WarningMessageEvent>("Too fast"); }, "warning:Too fast "},
        {[] { GameEventSystem::Post<WarningMessageEvent>("-1", GameEventType::Player); }, "warning:-1 "},
        {[] { GameEventSystem::Post<AwardGameEvent>("+5", ItemType::Money); }, "plain:+5 "},
        {[] { GameEventSystem::Post<StatusMessageEvent>(StatusMessageKind::Collision, "Ouch"); }, "plain:Ouch "},
        // A text key without translations shows itself.
        {[] { GameEventSystem::Post<MissionStatusMessageEvent>(StatusMessageKind::None, "Late", FreerideMissionType::Pizza); },
         "plain:Late_pizza "},
    };
    DrivingMessages messages(Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})"));
    for (const auto& [post, shown] : cases)
    {
        messages.Shown.clear();
        post();
        Run(0.1f);
        EXPECT_EQ(messages.Shown, shown);
        // Clears the queues between the cases, so that a message still on the screen cannot hold
        // back the next one.
        messages.Manager.HideAllMessages();
        Run(0.1f);
    }
    // No plain message may be left in the global queue, which would mean that the manager had seen
    // an event without taking it.
    EXPECT_FALSE(GameEventSystem::Instance().EventQueue().PopEvent<ShowMessageEvent>());
}

TEST_F(Kit, ANoticeOfTheDriveLiesUnderTheDialogs)
{
    DrivingMessages messages(Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})"));
    Run(0.1f);
    // Dialogs lie on the root canvas, at order 0. Over them, a notice would cover the header of the pause.
    const Handle<Canvas> canvas = messages.Manager.GetMessageWidget().GetComponentInParent<Canvas>();
    // The canvas needs its own sorting for the negative order to count; without it, it would be
    // sorted with the canvas above it.
    EXPECT_TRUE(canvas->OverridesSorting());
    EXPECT_LT(canvas->SortingOrder(), 0);
}

TEST_F(Kit, TheOldestMessageGoesFirstUnlessItsQueueMustWaitForTheOtherSpeaker)
{
    using namespace Economy;
    DrivingMessages messages(Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})"));
    // Lets a short time pass after each event, so the manager takes them up one at a time and
    // their order of age is certain.
    const auto post = [](auto event) {
        GameEventSystem::Instance().AddEvent(event);
        Run(0.05f);
    };
    const auto spoken = MakeRef<ShowCharacterMessageEvent>("Mind the kerb", "teacher");
    // A known duration of one second, so that the three seconds run later are enough for the
    // teacher to finish and for the plain message to follow.
    spoken->SetDuration(1.0f);
    post(spoken);
    // While the teacher speaks, a plain message is passed over, and a newer warning starts.
    post(MakeRef<ShowMessageEvent>("Hello"));
    post(MakeRef<WarningMessageEvent>("Too fast"));
    EXPECT_EQ(messages.Shown, "character:Mind the kerb warning:Too fast ");
    // The message that was passed over has not been lost. It comes up once the teacher has
    // finished, although the warning that arrived after it was shown first.
    Run(3.0f);
    EXPECT_EQ(messages.Shown, "character:Mind the kerb warning:Too fast plain:Hello ");

    // A plain message that waits for its predecessor holds back a newer warning.
    messages.Shown.clear();
    post(MakeRef<ShowMessageEvent>("One"));
    post(MakeRef<ShowMessageEvent>("Two"));
    post(MakeRef<WarningMessageEvent>("Careful"));
    EXPECT_EQ(messages.Shown, "plain:One ");
    // Six seconds let both plain messages run their course. The warning follows after the second,
    // which shows that the queues take turns by the age of their oldest message.
    Run(6.0f);
    EXPECT_EQ(messages.Shown, "plain:One plain:Two warning:Careful ");

    // The status messages of one kind replace each other while they wait, and a warning counts only while it waits.
    messages.Shown.clear();
    post(MakeRef<ShowMessageEvent>("Three"));
    post(MakeRef<StatusMessageEvent>(StatusMessageKind::Collision, "Bump"));
    post(MakeRef<StatusMessageEvent>(StatusMessageKind::Collision, "Crash"));
    // While "Three" is up, the second status of the same kind takes the place of the first, so
    // "Bump" does not appear in the record.
    Run(6.0f);
    post(MakeRef<WarningMessageEvent>("Slow down"));
    EXPECT_EQ(messages.Shown, "plain:Three plain:Crash warning:Slow down ");
    // The warning is still on the screen here, yet the manager counts as inactive. A warning keeps
    // it active just while it waits for its turn, so the last post adds one short on and off to
    // the record.
    EXPECT_TRUE(messages.Manager.GetWarningMessageWidget().HasVisibleVisualizer());
    EXPECT_FALSE(messages.Manager.IsActive());
    EXPECT_EQ(messages.Activity, "on off on off on off on off ");
}

TEST_F(Kit, TheInstructorsNextLineGoesBeforeANoticeThatCameWhileHeSpoke)
{
    using namespace Economy;
    DrivingMessages messages(Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})"));
    const auto held = MakeRef<ShowCharacterMessageEvent>("Drive on", "teacher");
    // A held line has no end of its own and stays until it is withdrawn by its text.
    held->Held = true;
    GameEventSystem::Instance().AddEvent(held);
    Run(1.0f);
    GameEventSystem::Post<ShowMessageEvent>("Green light!");
    Run(1.0f);
    ASSERT_EQ(messages.Shown, "character:Drive on ");

    // The held call is taken back as the next one is said; the notice waits for him to finish.
    GameEventSystem::Post<WithdrawCharacterMessageEvent>(held->Message);
    GameEventSystem::Post<ShowCharacterMessageEvent>("Now turn right", "teacher");
    Run(0.5f);
    EXPECT_EQ(messages.Shown, "character:Drive on character:Now turn right ");
    Run(8.0f);
    EXPECT_EQ(messages.Shown, "character:Drive on character:Now turn right plain:Green light! ");

    // With the instructor silent, a notice still goes before a newer warning and a newer line of his.
    messages.Shown.clear();
    // The same two kinds of event as before, but with nobody speaking. Now age decides, and the
    // notice that was posted first is shown first.
    GameEventSystem::Post<ShowMessageEvent>("Bonus");
    GameEventSystem::Post<ShowCharacterMessageEvent>("Well done", "teacher");
    Run(8.0f);
    EXPECT_EQ(messages.Shown, "plain:Bonus character:Well done ");
}

// A remark about what has just happened, as the car crosses on green, waited behind a job's first line for its four seconds
// and came with nothing to show what it was about; in a lesson it held back the instructor's call to turn just past the light.
TEST_F(Kit, ARemarkAboutWhatHasJustHappenedIsSaidAtOnceOrNotAtAll)
{
    using namespace Economy;
    DrivingMessages messages(Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})"));
    // The flag is what separates a remark from an ordinary notice, and it has to be set before the
    // event is queued.
    const auto remark = [] {
        const auto event = MakeRef<ShowMessageEvent>("Green light!");
        event->IsRemark = true;
        GameEventSystem::Instance().AddEvent(event);
    };
    // The line is given four seconds. The remark interrupts it after one, so about three are left
    // when it comes back; the record therefore lists it twice, and the fares follow after that.
    const auto line = MakeRef<ShowMessageEvent>("Your passenger is going to: Centre");
    line->SetDuration(4.0f);
    GameEventSystem::Instance().AddEvent(line);
    GameEventSystem::Post<ShowMessageEvent>("Fares are doubled");
    Run(1.0f);
    remark();
    Run(0.2f);
    EXPECT_EQ(messages.Shown, "plain:Your passenger is going to: Centre plain:Green light! ");
    // The line it took the place of comes back for the rest of its time, before what waited behind it.
    Run(3.0f);
    EXPECT_EQ(messages.Shown,
              "plain:Your passenger is going to: Centre plain:Green light! plain:Your passenger is going to: Centre ");
    Run(3.0f);
    EXPECT_EQ(messages.Shown,
              "plain:Your passenger is going to: Centre plain:Green light! plain:Your passenger is going to: Centre "
              "plain:Fares are doubled ");
    // Lets the last notice leave, so the next part starts with empty queues.
    Run(4.0f);

    // While the instructor speaks it is not said at all, even once he has finished.
    messages.Shown.clear();
    const auto held = MakeRef<ShowCharacterMessageEvent>("Drive on", "teacher");
    held->Held = true;
    GameEventSystem::Instance().AddEvent(held);
    Run(0.5f);
    // The remark arrives while the held line is up. It must be dropped and not queued: three
    // seconds after the speaker has been silenced it has still not been shown.
    remark();
    Run(2.0f);
    GameEventSystem::Post<WithdrawCharacterMessageEvent>(held->Message);
    Run(3.0f);
    EXPECT_EQ(messages.Shown, "character:Drive on ");

    // Said while he is silent, it gives way to his next line at once.
    messages.Shown.clear();
    remark();
    Run(0.5f);
    GameEventSystem::Post<ShowCharacterMessageEvent>("Now turn right", "teacher");
    // A tenth of a second is much less than a notice normally stays, so the speaker's line can be
    // up by now only if the remark was cut short.
    Run(0.1f);
    EXPECT_EQ(messages.Shown, "plain:Green light! character:Now turn right ");
}

// The instructor's remark and a warning, turned while they stood aside from a mark on the road and turned back, took the
// place aside for their own: what moves them as the screen turns kept that as their place across, and once the mark had
// gone they went back to where they stand on a screen of the other shape.
TEST_F(Kit, ARemarkOrAWarningStandingAsideKeepsThePlacesOfEachShapeWhileTheScreenTurns)
{
    using namespace Economy;
    // Remembered so that the last line can put the size back after the turns made here.
    const Vector2 window = ::Autoryn::Screen::Size();
    ::Autoryn::Screen::SetWindowSize(1280, 720);
    DrivingMessages messages(Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})"));
    // Notices step aside for marks in the world, and a main camera is needed to bring such a mark
    // and the screen together.
    const Handle<SceneObject> eye = SceneObject::Create("Eye");
    eye->AddComponent<Camera>()->IsMain = true;
    const Handle<SceneObject> mark = SceneObject::Create("Mark");
    mark->AddComponent<World::WayMark>();
    // Places the mark in the world so that it appears under the middle of the box, 10 units in
    // front of the camera, and switches it on. The box has to be measured just before, as the
    // notice moves.
    const auto markUnder = [&](const Rect& box) {
        mark->GetTransform().SetPosition(Camera::Main()->ScreenToWorldPoint(Vector3(box.Center(), 10.0f)));
        mark->SetActive(true);
    };

    const auto held = MakeRef<ShowCharacterMessageEvent>("Drive on", "teacher");
    held->Held = true;
    const auto warning = MakeRef<WarningMessageEvent>("Too fast");
    warning->SetDuration(60.0f);
    // The event to show, and the beginning of the name of the object that steps aside for it. The
    // speech comes first and is withdrawn at the end of its pass.
    const std::pair<Ref<ShowMessageEvent>, std::string> said[] = {{held, "Speech"}, {warning, "Warning"}};
    for (const auto& [event, name] : said)
    {
        SCOPED_TRACE(name);
        // The mark must be out of the way when the notice comes up, because its two home places
        // are read from it below.
        mark->SetActive(false);
        GameEventSystem::Instance().AddEvent(event);
        Run(0.5f);
        Handle<ClearOfGoals> aside;
        // Takes the component that is active and belongs to the queue under test, as the manager
        // has several of them.
        for (const Handle<ClearOfGoals>& each : messages.Manager.GetComponentsInChildren<ClearOfGoals>())
            if (each->GetObject().Name().starts_with(name) && each->IsActiveAndEnabled())
                aside = each;
        ASSERT_TRUE(aside);
        RectTransform& rect = RectTransform::Of(aside->GetObject());
        // The place on the wide screen, read while the notice is at home. The next line reads the
        // place kept for the tall screen. They are what the notice must return to in either shape.
        const std::string across = rect.Place();
        const std::string upright = aside->GetComponent<UprightPlace>()->Place();
        const auto box = [&] { return UiTools::GetWorldRect(rect); };
        // Stepped aside across, turned upright; then stepped aside upright, turned back across.
        for (const bool turnsUpright : {true, false})
        {
            SCOPED_TRACE(turnsUpright ? "turned upright" : "turned across");
            markUnder(box());
            Run(0.2f);
            ASSERT_TRUE(aside->IsAside());
            ::Autoryn::Screen::SetWindowSize(turnsUpright ? 720 : 1280, turnsUpright ? 1280 : 720);
            // The mark goes at the same moment as the screen turns, so the notice is still aside
            // when the new shape applies. The turn has to send it home and must not take the
            // sidestep for a place of its own.
            mark->SetActive(false);
            Run(0.1f);
            const std::string& home = turnsUpright ? upright : across;
            EXPECT_EQ(rect.Place(), home) << "sent home by the turn";
            // And aside from a mark under that, and home again once it has gone.
            markUnder(box());
            Run(0.2f);
            // The place must differ from the home of the other shape, and the notice must no
            // longer cover the mark. This shows that stepping aside still works from the new home.
            EXPECT_TRUE(aside->IsAside());
            EXPECT_NE(rect.Place(), turnsUpright ? across : upright);
            EXPECT_FALSE(box().Contains(Vector2(Camera::Main()->WorldToScreenPoint(mark->GetTransform().Position()))));
            mark->SetActive(false);
            // Going back after a mark has gone takes a while, so this wait is longer than the one
            // after the turn.
            Run(2.0f);
            EXPECT_EQ(rect.Place(), home) << "back home once the mark has gone";
        }
        GameEventSystem::Post<WithdrawCharacterMessageEvent>(held->Message);
        Run(0.5f);
    }
    ::Autoryn::Screen::SetWindowSize(int(window.x), int(window.y));
}

TEST_F(Kit, WhatIsLeftInTheQueuesThatTheGameHidesKeepsNothingActive)
{
    using namespace Economy;
    DrivingMessages messages(Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})"));
    GameEventSystem::Post<ShowMessageEvent>("Hello");
    GameEventSystem::Post<ShowCharacterMessageEvent>("Mind the kerb", "teacher");
    Run(0.3f);
    // One message is on the screen and one waits behind it, which is the situation that the end of
    // the drive has to resolve.
    ASSERT_EQ(messages.Shown, "plain:Hello ");

    // The game is left with a message on the screen and another waiting; from the garage neither can be seen.
    messages.Game->Deactivate();
    Run(0.1f);
    EXPECT_FALSE(messages.Manager.IsActive());
    EXPECT_EQ(messages.Activity, "on off ");
    Run(3.0f);
    EXPECT_EQ(messages.Activity, "on off ");
}

// Stands in for the sound output and writes down the names in the order they are asked for, with a
// space after each. The second argument is ignored.
struct HeardSounds final : Economy::ISoundPlayer
{
    void PlaySound(const std::string& name, float) override { Heard += name + " "; }
    std::vector<std::string> ManOuchSoundNames() const override { return {}; }

    std::string Heard;
};

TEST_F(Kit, OnlyAWarningNotAboutHealthAndTheFirstOfARunOfSpokenLinesSound)
{
    const auto sounds = MakeRef<HeardSounds>();
    Economy::GameSounds::SetPlayer(sounds);
    MessageManager& messages = Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})");
    // The second warning concerns the vehicle's health and is silent, so the two together leave
    // one sound in the record.
    messages.GetWarningMessageWidget().AddMessage("Too fast", 0.3f);
    messages.GetWarningMessageWidget().AddMessage("Bumped", 0.3f, Economy::StatusMessageKind::VehicleHealth);
    Run(0.2f);
    EXPECT_EQ(sounds->Heard, "Denied ");

    // The teacher's lines, the second a second after the first and the third two and a half.
    messages.SetEnabled(false);
    CharacterMessageWidget& teacher = messages.GetCharacterMessageWidget();
    teacher.GetObject().SetActive(true);
    sounds->Heard.clear();
    // The lines start at 0, 1.0 and 2.5 seconds. The second counts as part of the run that the
    // first began and is silent, and the third begins a new run, so two sounds are heard.
    for (const float pause : {1.0f, 1.5f, 1.0f})
    {
        teacher.AddMessage("Mind the kerb", 0.3f, "teacher");
        for (float waited = 0.0f; waited < pause; waited += 0.05f)
        {
            teacher.ShowNextMessage();
            Run(0.05f);
        }
    }
    EXPECT_EQ(sounds->Heard, "Sms1 Sms1 ");
}

TEST_F(Kit, TheSpeakersWindowStaysUpThroughARunOfLinesAndGoesWithTheLast)
{
    MessageManager& messages = Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})");
    messages.SetEnabled(false);
    CharacterMessageWidget& teacher = messages.GetCharacterMessageWidget();
    teacher.GetObject().SetActive(true);
    const auto& window = *teacher.GetObject().Find("Speech")->GetComponent<AnimatorDialogWindow>();
    // The window counts as up when its object is visible and its animator has not been told to
    // close. A window that is fading out is therefore already down.
    const auto up = [&] { return window.Visible() && window.Saver().GetBool("IsActive"); };

    teacher.AddMessage("Mind the kerb", 0.3f, "teacher");
    teacher.AddMessage("Now park", 0.3f, "teacher");
    std::string trace;
    // Records the window over 2.5 s, one letter for each 0.05 s. The queue is asked for the next
    // line in each step, as the manager would do.
    for (int frame = 0; frame < 50; ++frame)
    {
        teacher.ShowNextMessage();
        Run(0.05f);
        trace += up() ? 'u' : '-';
    }
    // The window must be up for more than 20 letters, over a second, and once it has gone down it
    // must not come up again. A window that closed between the two lines would leave a "u" after
    // the first "-".
    const std::size_t down = trace.find('-');
    EXPECT_GT(down, 20u) << trace;
    EXPECT_EQ(trace.find('u', down), std::string::npos) << trace;

    teacher.AddMessage("Once more", 0.3f, "teacher");
    teacher.ShowNextMessage();
    Run(0.1f);
    ASSERT_TRUE(up());
    // Here the window goes at once: it is checked directly after the call, with no time for a hide
    // to play.
    teacher.HideAll();
    EXPECT_FALSE(window.Visible());
    EXPECT_FALSE(teacher.HasVisibleVisualizer());
}

TEST_F(Kit, TheSpeakerSaysOneLineAtATimeAndALineThatReplacesAWithdrawnOneKeepsHisWindowUp)
{
    using namespace Economy;
    DrivingMessages messages(Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})"));
    CharacterMessageWidget& teacher = messages.Manager.GetCharacterMessageWidget();
    const auto& window = *teacher.GetObject().Find("Speech")->GetComponent<AnimatorDialogWindow>();
    const auto lines = teacher.GetComponentsInChildren<MessageVisualizerWidget>(Search::IncludeInactive);
    // Two lines exist in the widget, so the count in the look below can reach 2, and that would
    // mean that both are drawn over each other.
    ASSERT_EQ(lines.size(), 2u);
    // A frame's look: 'u' while the window is up and drawn whole, then how many lines are drawn.
    const CanvasGroup& bubble = *window.GetObject().GetComponent<CanvasGroup>();
    // Writes down a frame in two characters. "u1" is the normal picture of a line being said, "u0"
    // an open but empty window and "-0" nothing at all. The window counts as drawn whole above an
    // opacity of 0.99.
    const auto look = [&] {
        const auto drawn = std::ranges::count_if(lines, [](const Handle<MessageVisualizerWidget>& line) {
            return line->GetObject().IsActiveInHierarchy() && line->GetCanvasGroup().Alpha() > 0.01f;
        });
        const bool up = window.Visible() && window.Saver().GetBool("IsActive") && bubble.Alpha() > 0.99f;
        return std::string(up ? "u" : "-") + std::to_string(drawn);
    };
    // Takes a look every 0.02 s, so a flicker that lasts a few frames still leaves its trace.
    const auto watch = [&](float seconds) {
        std::string trace;
        for (float waited = 0.0f; waited < seconds; waited += 0.02f)
        {
            Run(0.02f);
            trace += look() + " ";
        }
        return trace;
    };

    // A call held until it is done is taken back as the next one is said, in one frame: the bubble had faded out for
    // good under the next line.
    const auto held = MakeRef<ShowCharacterMessageEvent>("Turn right", "teacher");
    held->Held = true;
    GameEventSystem::Instance().AddEvent(held);
    Run(1.0f);
    ASSERT_EQ(look(), "u1");
    GameEventSystem::Post<WithdrawCharacterMessageEvent>(held->Message);
    GameEventSystem::Post<ShowCharacterMessageEvent>("Stop in the box", "teacher");
    const std::string replaced = watch(0.6f);
    // Allows no character but those of "u0" and "u1", so the window neither closes nor fades in
    // between, and the two lines do not overlap.
    EXPECT_EQ(replaced.find_first_not_of("u01 "), std::string::npos) << replaced;
    // The window may stand empty for two looks in a row, about 0.04 s, but not for three.
    EXPECT_EQ(replaced.find("u0 u0 u0"), std::string::npos) << "the next line comes at once: " << replaced;
    EXPECT_EQ(look(), "u1") << replaced;
    EXPECT_EQ(messages.Shown, "character:Turn right character:Stop in the box ");

    // Two lines in a row: the second does not fade in over the first as it goes.
    GameEventSystem::Post<ShowCharacterMessageEvent>("Mind the kerb", "teacher");
    // Long enough for the line that is up to end and the posted one to be said. A 2 anywhere would
    // mean a frame in which both lines were visible.
    const std::string run = watch(6.0f);
    EXPECT_EQ(run.find('2'), std::string::npos) << run;
    EXPECT_NE(run.find("u1"), std::string::npos) << run;

    // Withdrawn with nothing after it, the line takes the window with it.
    const auto last = MakeRef<ShowCharacterMessageEvent>("Wait here", "teacher");
    last->Held = true;
    GameEventSystem::Instance().AddEvent(last);
    Run(1.0f);
    GameEventSystem::Post<WithdrawCharacterMessageEvent>(last->Message);
    Run(0.5f);
    EXPECT_EQ(look(), "-0");

    // Withdrawn while another waits behind it, which is then withdrawn before it is said: the window goes with them, as
    // it stood empty until the next line came.
    const auto shown = MakeRef<ShowCharacterMessageEvent>("Keep to your lane", "teacher");
    const auto waiting = MakeRef<ShowCharacterMessageEvent>("Gently up the street", "teacher");
    // Both are held, so neither can leave by itself. Whatever happens to the window comes from the
    // two withdrawals.
    shown->Held = waiting->Held = true;
    GameEventSystem::Instance().AddEvent(shown);
    Run(1.0f);
    GameEventSystem::Instance().AddEvent(waiting);
    Run(0.5f);
    ASSERT_EQ(look(), "u1");
    GameEventSystem::Post<WithdrawCharacterMessageEvent>(shown->Message);
    // Posted in the same frame as the withdrawal before it. When the first line leaves, another
    // still seems to follow, and the window must notice that this one has been taken back as well.
    GameEventSystem::Post<WithdrawCharacterMessageEvent>(waiting->Message);
    Run(1.0f);
    EXPECT_EQ(look(), "-0");
}

TEST_F(Kit, AVisualizerThatIsShownBeforeItsFirstFrameRunsItsWholeCourse)
{
    // Spawned directly, so the notice is started before it has been through a single frame. Its
    // start-up must not undo the state that is set here.
    auto& award =
        *Content.Spawn(R"({"base": "ui/kit/AwardMessage"})", {.Parent = Screen})->GetComponent<AwardMessageVisualizerWidget>();
    std::string states;
    const Connection changed = award.StateChanged.Connect([&] { states += EnumName(award.GetState()) + " "; });
    award.SetQuantity(1000);
    award.SetState(VisualizerState::Show);
    Run(1.0f);
    // After one second the count has reached its target. Another second and a half let the notice
    // pass the remaining phases, and the record must show the four in order, each once.
    EXPECT_EQ(TextOf(award, "Text"), "1000");
    Run(1.5f);
    EXPECT_EQ(states, "Show Wait Hide Idle ");
}

TEST_F(Kit, AnAwardCountsUpWithTheSoundOfItsCurrencyAndGoesQuietly)
{
    const auto sounds = MakeRef<HeardSounds>();
    Economy::GameSounds::SetPlayer(sounds);
    // Three currencies have a sound of their own; stars count up silently, which is the empty
    // entry.
    const std::pair<Economy::ItemType, std::string> cases[] = {
        {Economy::ItemType::Money, "GainCoin"},
        {Economy::ItemType::Crystal, "GainCrystall"},
        {Economy::ItemType::Experience, "GainExperience"},
        {Economy::ItemType::Star, ""},
    };
    for (const auto& [item, sound] : cases)
    {
        auto& award = Spawn<AwardMessageVisualizerWidget>(R"({"base": "ui/kit/AwardMessage"})");
        sounds->Heard.clear();
        award.SetItemType(item);
        award.SetQuantity(50);
        award.SetState(VisualizerState::Show);
        Run(1.0f);
        EXPECT_EQ(TextOf(award, "Text"), "50");
        // A count may play its sound more than once, so the names are gathered in a set. The empty
        // piece that splitting leaves after the last space is skipped.
        std::set<std::string> heard;
        for (const std::string& name : Split(sounds->Heard, " "))
            if (!name.empty())
                heard.insert(name);
        EXPECT_EQ(Join(std::vector(heard.begin(), heard.end()), " "), sound) << EnumName(item);
        // Once it has gone, its count is put back to the start without a sound.
        sounds->Heard.clear();
        // Three seconds see the notice out. Putting the number back must not be taken for counting
        // and play the sound again.
        Run(3.0f);
        EXPECT_EQ(award.GetState(), VisualizerState::Idle);
        EXPECT_EQ(sounds->Heard, "") << EnumName(item);
    }
}

TEST_F(Kit, AnAwardQueueShowsEachVisualizerOnceAndSkipsThoseThatAreGone)
{
    auto& queue = Spawn<VisualizerQueueWidget>(R"({"VisualizerQueueWidget": {}})");
    // The queue takes visualizers through their interface. Spawning them beside the queue keeps
    // their lifetime apart from it, as one of them is destroyed while it waits.
    const auto award = [&]() -> Handle<IVisualizer> {
        return Content.Spawn(R"({"base": "ui/kit/AwardMessage"})", {.Parent = Screen})
            ->GetComponent<AwardMessageVisualizerWidget>();
    };
    const Handle<IVisualizer> first = award();
    const Handle<IVisualizer> second = award();
    const Handle<IVisualizer> third = award();
    // The first is added twice and must still be shown once. The other two are there to be lost in
    // different ways before their turn.
    for (const Handle<IVisualizer>& visualizer : {first, first, second, third})
        queue.AddMessage(visualizer);
    queue.RemoveMessage(third);
    second->DestroyVisualizer();
    Run(0.1f);
    // Both handles are empty by now, so taking a message out of the queue also destroys its
    // visualizer, just as the direct call does.
    EXPECT_FALSE(second || third);

    EXPECT_TRUE(queue.ShowNextMessage());
    EXPECT_EQ(first->GetState(), VisualizerState::Show);
    // Showing the first has emptied the queue: the second entry for it was not kept, and the
    // destroyed one was passed over. Adding it again while it is shown does nothing either.
    EXPECT_FALSE(queue.HasMessage());
    queue.AddMessage(first);
    EXPECT_FALSE(queue.HasMessage());

    Run(3.0f);
    EXPECT_EQ(first->GetState(), VisualizerState::Idle);
    EXPECT_FALSE(queue.ShowNextMessage());
}

TEST_F(Kit, ALossOnABarGrowsTheMarkBeforeItOnlyWhenItGoesOnTheSameWay)
{
    // Pairs of changes, from and to, with the marks they leave. A loss that goes on where the last
    // one ended widens the mark to 0.42-0.50. A change back gets its own mark, as does a loss that
    // starts at 0.30 after one that ended at 0.45. In the third case a loss of a quarter also
    // keeps its mark apart from the next.
    const std::pair<std::vector<std::pair<float, float>>, std::string> cases[] = {
        {{{0.5f, 0.45f}, {0.45f, 0.42f}}, "0.42-0.50"},
        {{{0.5f, 0.45f}, {0.45f, 0.5f}}, "0.45-0.50 0.45-0.50"},
        {{{0.5f, 0.25f}, {0.25f, 0.2f}}, "0.20-0.25 0.25-0.50"},
        {{{0.5f, 0.45f}, {0.3f, 0.2f}}, "0.20-0.30 0.45-0.50"},
    };
    for (const auto& [changes, expected] : cases)
    {
        auto& bar = Spawn<TiresHealthProgressBarWidget>(R"({"base": "ui/kit/TiresBar"})");
        auto& losses = *bar.GetObject().Find("Losses")->GetComponent<ProgressBarDeltaMessageWidget>();
        for (const auto& [from, to] : changes)
        {
            losses.AddMessage(from, to);
            Run(0.1f);
        }
        std::vector<std::string> marks;
        // Marks are reused, so the idle ones are still children and are left out by their active
        // state. The anchors give the range as shares of the bar.
        for (const Transform* mark : losses.GetTransform().Children())
            if (mark->GetObject().IsActiveSelf())
            {
                const RectTransform& rect = RectTransform::Of(*mark);
                marks.push_back(fmt::format("{:.2f}-{:.2f}", rect.AnchorMin().x, rect.AnchorMax().x));
            }
        // The order of the children does not say which mark is where, so the ranges are sorted
        // before they are compared.
        std::ranges::sort(marks);
        EXPECT_EQ(Join(marks, " "), expected);
        Run(2.0f);
        EXPECT_TRUE(std::ranges::none_of(losses.GetTransform().Children(),
                                         [](const Transform* mark) { return mark->GetObject().IsActiveSelf(); }));
    }
}

TEST_F(Kit, ALossMarkThatGrowsWhileItWaitsWaitsAnew)
{
    auto& bar = Spawn<TiresHealthProgressBarWidget>(R"({"base": "ui/kit/TiresBar"})");
    auto& losses = *bar.GetObject().Find("Losses")->GetComponent<ProgressBarDeltaMessageWidget>();
    const auto marks = [&] {
        std::string shown;
        for (const Transform* mark : losses.GetTransform().Children())
            if (mark->GetObject().IsActiveSelf())
            {
                const RectTransform& rect = RectTransform::Of(*mark);
                shown += fmt::format("{:.2f}-{:.2f} ", rect.AnchorMin().x, rect.AnchorMax().x);
            }
        return shown;
    };
    losses.AddMessage(0.5f, 0.45f);
    // At 0.8 s the mark has appeared and is waiting. The second loss then makes it grow from
    // 0.45-0.50 to 0.42-0.50.
    Run(0.8f);
    ASSERT_TRUE(losses.HasVisualizer(VisualizerState::Wait));
    losses.AddMessage(0.45f, 0.42f);
    // Without the new wait it would have gone by 1.4 s.
    Run(0.9f);
    EXPECT_EQ(marks(), "0.42-0.50 ");
    // This is 1.7 s after the first loss and 0.9 s after the second. The mark is still waiting, so
    // the wait was counted from the second. A further 1.5 s are enough for it to go.
    EXPECT_TRUE(losses.HasVisualizer(VisualizerState::Wait));
    Run(1.5f);
    EXPECT_EQ(marks(), "");
}

TEST_F(Kit, APriceTakesItsIconAndColoursFromItsKeyAndATimeReadsInItsTwoLargestUnits)
{
    // One price to show and what must be seen of it. An empty Icon or Text means that the object
    // for it is switched off.
    struct Case
    {
        std::string Template, Key;
        std::int64_t Quantity;
        bool Positive;
        std::string Icon, Text;
        Color TextColor;
    };
    // An amount of -1 hides the number and leaves the icon. An unknown key has no icon, and its
    // refusal is plain red instead of the theme's. 3725 s are one hour, two minutes and five
    // seconds, of which the two largest units are kept; 90000 s are a day and an hour.
    const Case cases[] = {
        {"Amount", "Crystal", 40, true, "object_icon_crystal", "40", Colors::White},
        {"Amount", "Crystal", 0, false, "object_icon_crystal", "0", Theme::Current().ColorOf("red")},
        {"Amount", "Money", -1, true, "object_icon_money", "", Colors::White},
        {"Amount", "Unknown", 5, true, "", "5", Colors::White},
        {"Amount", "Unknown", 5, false, "", "5", Colors::Red},
        {"TimeAmount", "Time", 3725, true, "time_icon", "1h 2m", Colors::White},
        {"TimeAmount", "Time", 59, true, "time_icon", "59s", Colors::White},
        {"TimeAmount", "Time", 90000, false, "time_icon", "1d 1h", Theme::Current().ColorOf("red")},
    };
    for (const Case& test : cases)
    {
        auto& price = Spawn<RequiredConditionWidget>(R"({"base": "ui/kit/)" + test.Template + R"("})");
        price.SetContent(test.Key, test.Quantity, test.Positive);
        const Handle<SceneObject> icon = price.GetObject().Find("Icon");
        const Label& label = *price.GetObject().Find("Text")->GetComponent<Label>();
        const std::string shown = icon->IsActiveSelf() ? icon->GetComponent<Image>()->GetSprite()->Name : "";
        EXPECT_EQ(shown + " " + (label.GetObject().IsActiveSelf() ? label.Text() : ""), test.Icon + " " + test.Text) << test.Key;
        EXPECT_EQ(label.GetColor(), test.TextColor) << test.Key << " " << test.Quantity;
    }
}

TEST_F(Kit, ANestedQueueStaysShownUntilItsInnerVisualizersHaveRunTheirCourse)
{
    auto& nest = Spawn<VisualizerQueueVisualizerWidget>(
        R"({"VisualizerQueueVisualizerWidget": {"VisualizerQueueWidget": "Parts"}, "/Parts": {"VisualizerQueueWidget": {}}})");
    nest.SetState(VisualizerState::Show);
    Run(0.05f);
    // Shown with an empty queue, the outer notice has nothing to wait for and is idle again almost
    // at once.
    EXPECT_EQ(nest.GetState(), VisualizerState::Idle);

    const Handle<IVisualizer> inner =
        Content.Spawn(R"({"base": "ui/kit/AwardMessage"})", {.Parent = Screen})->GetComponent<AwardMessageVisualizerWidget>();
    nest.Queue().AddMessage(inner);
    nest.SetState(VisualizerState::Show);
    // Starting the outer notice starts the first inner one within the same call. After that the
    // outer one has no time of its own: at one second it is still shown, and it ends once the
    // inner one has.
    EXPECT_EQ(inner->GetState(), VisualizerState::Show);
    Run(1.0f);
    EXPECT_EQ(nest.GetState(), VisualizerState::Show);
    Run(2.0f);
    EXPECT_EQ(inner->GetState(), VisualizerState::Idle);
    EXPECT_EQ(nest.GetState(), VisualizerState::Idle);
}

TEST_F(Kit, ACounterTakesAWhileForEachUnitUpToTwoSecondsAndACountUpStartsSlowly)
{
    // The change and two moments, before and after its end. Three units are not finished after
    // 0.12 s and are after 0.2 s. A million would take very long at that pace, but is done between
    // 1.9 and 2.1 s because of the cap.
    const std::tuple<std::int64_t, float, float> changes[] = {{3, 0.12f, 0.2f}, {1'000'000, 1.9f, 2.1f}};
    for (const auto& [change, before, after] : changes)
    {
        auto& counter = Spawn<QuantityParameterWidget>(R"({"base": "ui/kit/Counter"})");
        int completed = 0;
        const Connection done = counter.ChangeCurrentValueComplete.Connect([&] { ++completed; });
        counter.SetContent(0, change);
        Run(before);
        EXPECT_LT(counter.CurrentValue(), change);
        Run(after - before);
        EXPECT_EQ(TextOf(counter, "Text"), std::to_string(change));
        // The signal for the end has come exactly once, together with the full number in the text.
        EXPECT_EQ(completed, 1);
    }

    auto& award = Spawn<AwardMessageVisualizerWidget>(R"({"base": "ui/kit/AwardMessage"})");
    const Handle<ShowTextTween> count = award.GetComponent<ShowTextTween>();
    count->SetStartValue(0);
    count->SetEndValue(1000);
    count->SetNormalizedTime(0.5f);
    // Half the time gives an eighth of the way, 1000 * 0.5 * 0.5 * 0.5 = 125, so the count goes by
    // the cube of the time.
    EXPECT_EQ(TextOf(award, "Text"), "125");

    // So an award's count never begins at nothing: one that its burst can show a particle a point stands whole from the
    // start, and a larger one counts from its first point.
    for (const auto& [quantity, first] : {std::pair{3, "3"}, {20, "20"}, {1000, "1"}})
    {
        award.SetQuantity(quantity);
        count->SetNormalizedTime(0.0f);
        EXPECT_EQ(TextOf(award, "Text"), first) << quantity;
    }
}

TEST_F(Kit, ACounterGivenANewTargetGoesOnFromTheNumberOnTheScreen)
{
    auto& counter = Spawn<QuantityParameterWidget>(R"({"base": "ui/kit/Counter"})");
    std::string events;
    const Connection started = counter.ChangeCurrentValueStart.Connect([&] { events += "start "; });
    const Connection completed = counter.ChangeCurrentValueComplete.Connect([&] { events += "complete "; });
    counter.SetContent(0, 100);
    Run(1.0f);
    const std::int64_t reached = counter.CurrentValue();
    // The counter has to be caught on its way, far from both ends. Otherwise the next step could
    // not tell whether it goes on from the number shown or jumps.
    ASSERT_GT(reached, 20);
    ASSERT_LT(reached, 80);
    // With one argument, only the target is given. The text must not change in the same call, and
    // from there the number runs down towards 10.
    counter.SetContent(10);
    EXPECT_EQ(TextOf(counter, "Text"), std::to_string(reached));
    Run(0.2f);
    EXPECT_LT(counter.CurrentValue(), reached);
    EXPECT_GT(counter.CurrentValue(), 10);
    Run(2.0f);
    EXPECT_EQ(TextOf(counter, "Text"), "10");

    events.clear();
    // A change of nothing still reports its start and its end, and does so before the call
    // returns, so code that waits for the end is not left waiting.
    counter.SetContent(7, 7);
    EXPECT_EQ(events + TextOf(counter, "Text"), "start complete 7");

    // With nothing left to reach, the bar reads "MAX" in place of its numbers.
    auto& bar = Spawn<QuantityProgressBarWidget>(R"({"base": "ui/kit/QuantityBar"})");
    for (const auto& [required, number] : {std::pair{12, true}, {0, false}})
    {
        bar.SetRequiredValue(required);
        EXPECT_EQ(bar.GetObject().Find("Text")->IsActiveSelf(), number);
        EXPECT_EQ(bar.GetObject().Find("Max")->IsActiveSelf(), !number);
    }
}

TEST_F(Kit, ACountersGlowFlaresWithEachItemThatArrivesAndFadesFrameByFrame)
{
    auto& counter = Spawn<QuantityParameterWidget>(
        R"({"base": "ui/kit/Counter", "QuantityParameterWidget": {"AddItemAlpha": 0.6, "RemoveItemAlpha": 0.1}})");
    const Image& glow = *counter.GetObject().Find("Glow")->GetComponent<Image>();
    EXPECT_EQ(glow.GetColor().A, 0.0f);
    for (int item = 0; item < 3; ++item)
        counter.DoItemAdded();
    // The third finds it already full.
    EXPECT_FLOAT_EQ(glow.GetColor().A, 1.2f);
    Run(0.05f);
    // The glow has begun to fade but is still clearly visible after 0.05 s. Half a second later it
    // is at exactly 0 and has not run below it.
    EXPECT_GT(glow.GetColor().A, 0.5f);
    EXPECT_LT(glow.GetColor().A, 1.2f);
    Run(0.5f);
    EXPECT_EQ(glow.GetColor().A, 0.0f);
}

TEST_F(Kit, ACommandShowsAPriceOrAVehicleItNeedsAndOtherwiseAFixedText)
{
    using namespace Economy;
    // The two numbers of a price are what the player has and what is needed. The text shows the
    // needed amount. Crystals stay white although there are none, while money that falls short
    // turns red. A missing vehicle shows its icon without a number, hence the two spaces in a row.
    const std::pair<Ref<Core::ICommandData>, std::string> cases[] = {
        {MakeRef<ItemQuantityCommandData>(ItemType::Crystal, 0, 40), "object_icon_crystal 40 white"},
        {MakeRef<ItemQuantityCommandData>(ItemType::Money, 30, 100), "object_icon_money 100 red"},
        {MakeRef<IncorrectVehicleCommandData>(VehicleKind::LightWeight, VehicleKind::Pickup), "icon_truck  red"},
        {Core::CommandData::Ok(), "fixed"},
        {nullptr, "fixed"},
    };
    for (const auto& [data, expected] : cases)
    {
        auto& widget = Spawn<CommandDataWidget>(R"({"/Price": "ui/kit/Amount", "/Fixed": {"Label": {}, "LocalizedText": {}},
            "CommandDataWidget": {"RequiredConditionWidget": "Price", "LocalizedText": "Fixed"}})");
        widget.SetCommandData(data);
        const SceneObject& price = *widget.GetObject().Find("Price");
        // One of the two must be shown and the other hidden, whatever the data. A missing command,
        // as in the last case, has to give the fixed text too.
        ASSERT_NE(price.IsActiveSelf(), widget.GetObject().Find("Fixed")->IsActiveSelf());
        if (!price.IsActiveSelf())
        {
            EXPECT_EQ(expected, "fixed");
            continue;
        }
        const Label& label = *price.Find("Text")->GetComponent<Label>();
        // Any colour other than white is written as red, so this tells the two apart without
        // naming the exact shade.
        const std::string colour = label.GetColor() == Colors::White ? "white" : "red";
        EXPECT_EQ(price.Find("Icon")->GetComponent<Image>()->GetSprite()->Name + " " +
                      (label.GetObject().IsActiveSelf() ? label.Text() : "") + " " + colour,
                  expected);
    }
}

TEST_F(Kit, ARankBarCountsWrapsAndCompletesWhenHidden)
{
    auto& bar = Spawn<RankProgressBarWidget>(R"({"base": "ui/kit/RankBar"})");
    // The offset and the required value are the limits of the rank, 100 and 300. The bar shows its
    // numbers relative to them, as a count out of 200.
    bar.SetValueOffset(100);
    bar.SetRequiredValue(300);
    bar.SetContent(110, 150, 5.8f, 6.25f);
    Run(0.1f);
    EXPECT_EQ(TextOf(bar, "Icon/Rank"), "5");
    // Hiding the bar finishes the count without a frame: 150 - 100 = 50 of 200, rank 6, and a bar
    // at 0.25. Before that the rank still read 5, since the progress had started from 5.8.
    bar.GetObject().SetActive(false);
    EXPECT_EQ(TextOf(bar, "Text") + " " + TextOf(bar, "Icon/Rank"), "50/200 6");
    EXPECT_EQ(bar.GetComponent<ProgressBar>()->Value(), 0.25f);

    // A count that runs into the next rank reads full until that rank's limits come.
    bar.GetObject().SetActive(true);
    bar.SetContent(150, 420, 6.25f, 7.4f);
    // 420 lies past the limit of 300, so the text stops at 200/200. When the limits become 300 and
    // 600, the same count reads 420 - 300 = 120 out of 300.
    Run(3.0f);
    EXPECT_EQ(TextOf(bar, "Text"), "200/200");
    bar.SetValueOffset(300);
    bar.SetRequiredValue(600);
    EXPECT_EQ(TextOf(bar, "Text"), "120/300");
}

TEST_F(Kit, ALevelBarPreviewsAChangeOnceItsAnimationHasEnded)
{
    auto& bar = Spawn<VehicleLevelPropgressBarWidget>(R"({"base": "ui/kit/LevelBar"})");
    bar.SetMaxLevel(5);
    bar.SetCurrentLevel(2);
    bar.SetRequiredValue(10);
    bar.SetContent(0, 5, 0.0f, 0.5f);
    // The preview is asked for while the bar is still on its way from 0 to 0.5. It has to be kept
    // and shown later, so the label is still empty directly after the call.
    bar.SetDeltaValue(1);
    bar.SetDeltaProgressBarValue(0.2f);
    EXPECT_EQ(TextOf(bar, "Bar/Delta"), "");
    Run(2.2f);
    EXPECT_EQ(TextOf(bar, "Bar/Delta"), "+1");
    // A bare number beside the stars reads as a level; the bar counts the parts' levels out of all of them.
    EXPECT_EQ(TextOf(bar, "Bar/Text"), "5/10");
    // The gain is drawn up to where the bar would end, 0.5 + 0.2. The star that waits for the
    // upgrade comes after the two of the current level, at index 2 counted from 0.
    EXPECT_FLOAT_EQ(bar.GetObject().Find("Bar/Gain")->GetComponent<ProgressBar>()->Value(), 0.7f);
    EXPECT_EQ(bar.GetTransform().Find("Stars/WaitUpgradeStar")->SiblingIndex(), 2);
}

TEST_F(Kit, ALevelBarDrawsAGainInFrontOfItsBarAndALossBehindIt)
{
    // A previewed change and the three bars that result. Value is the change in number and
    // Progress the change in the bar's share.
    struct Case
    {
        std::int64_t Value;
        float Progress;
        float Gain, Loss, Bar; // -1: the preview bar is hidden
    };
    // From a bar that stands at 0.5.
    const Case cases[] = {
        {1, 0.2f, 0.7f, 0.0f, 0.5f},  {-1, 0.2f, 0.0f, 0.7f, 0.5f},  {0, -0.2f, 0.5f, 0.5f, 0.3f},
        {1, -0.2f, 0.5f, 0.0f, 0.3f}, {-1, -0.2f, 0.0f, 0.5f, 0.3f}, {1, 0.0f, -1.0f, -1.0f, 0.5f},
    };
    // The sign of the value chooses the preview bar, gain or loss, and 0 uses both. The preview
    // reaches to the larger of 0.5 and 0.5 + change, the main bar to the smaller: a change of -0.2
    // gives 0.5 and 0.3. With no change in the share, both previews are hidden.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.Value << " " << test.Progress);
        auto& level = Spawn<VehicleLevelPropgressBarWidget>(R"({"base": "ui/kit/LevelBar"})");
        // Start and end are the same, so no animation stands in the way, and the previews can be
        // read without running a frame.
        level.SetContent(5, 5, 0.5f, 0.5f);
        level.SetDeltaValue(test.Value);
        level.SetDeltaProgressBarValue(test.Progress);
        const auto drawn = [&](std::string_view path) {
            const SceneObject& bar = *level.GetObject().Find(path);
            return bar.IsActiveSelf() ? bar.GetComponent<ProgressBar>()->Value() : -1.0f;
        };
        EXPECT_FLOAT_EQ(drawn("Bar/Gain"), test.Gain);
        EXPECT_FLOAT_EQ(drawn("Bar/Loss"), test.Loss);
        EXPECT_FLOAT_EQ(drawn("Bar"), test.Bar);
    }
}

TEST_F(Kit, ACardBarFillsInTheFirstHalfOfEachLevelAndStandsFullInTheSecond)
{
    // Progress counts two units for a level: the first fills the bar, the second keeps it full. A
    // required amount of 0 means that there is no further level.
    struct Case
    {
        float Progress;
        std::int64_t Required;
        std::string Level;
        float Fill;
        bool Completed;
    };
    const Case cases[] = {
        {2.4f, 5, "1", 0.4f, false}, {3.5f, 5, "1", 1.0f, true}, {4.0f, 5, "2", 0.0f, false}, {0.3f, 0, "0", 1.0f, true}};
    // Worked through: 2.4 is level 1 with 0.4 left, so the bar stands at 0.4. 3.5 is level 1 with
    // 1.5 left, so it is full and complete. At 4.0 level 2 begins, and the bar is empty again.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.Progress);
        auto& bar = Spawn<CardUpgradableProgressBarWidget>(
            R"({"base": "ui/kit/CardBar", "/Level": {"Label": {}}, "CardUpgradableProgressBarWidget": {"CurrentLevelLabel": "Level"}})");
        bar.SetRequiredValue(test.Required);
        bar.ShowProgress(test.Progress, true);
        Run(0.1f);
        EXPECT_EQ(TextOf(bar, "Level"), test.Level);
        EXPECT_NEAR(bar.GetObject().Find("Fill")->GetComponent<Image>()->FillAmount(), test.Fill, 1e-5f);
        EXPECT_EQ(bar.Saver().GetBool("IsCompleted"), test.Completed);
        EXPECT_EQ(bar.Saver().GetBool("IsMax"), test.Required <= 0);
    }

    // A bar takes a second for each unit of change, and two at the least.
    for (const auto& [change, seconds] : {std::pair{3.0f, 3.0f}, {0.5f, 2.0f}})
    {
        auto& bar = Spawn<CardUpgradableProgressBarWidget>(R"({"base": "ui/kit/CardBar"})");
        bar.SetRequiredValue(5);
        int completed = 0;
        const Connection done = bar.ChangeCurrentProgressValueComplete.Connect([&] { ++completed; });
        bar.SetProgressContent(0.0f, change);
        // Checks 0.15 s before and 0.15 s after the expected end, so the time is known to within
        // those limits.
        Run(seconds - 0.15f);
        EXPECT_EQ(completed, 0) << change;
        Run(0.3f);
        EXPECT_EQ(completed, 1) << change;
    }
}

TEST_F(Kit, AParameterBarGrowsToItsNewValueAndPreviewsAChangeOnTop)
{
    auto& parameter = Spawn<BarVehicleParameterWidget>(R"({"base": "ui/kit/ParameterBar"})");
    const auto bar = [&](std::string_view path) { return parameter.GetObject().Find(path)->GetComponent<ProgressBar>(); };
    // The numbers are the old value, the new value and the upper and lower end of the scale. From
    // 100 to 200, the old 120 stands at 0.2 and the new 150 at 0.5.
    parameter.SetContent(Economy::VehicleParameterType::MaxSpeed, 120, 150, 200, 100);
    // The change is drawn at its full length straight away, in green for a gain, while the main
    // bar starts at the old value and grows into it.
    EXPECT_FLOAT_EQ(bar("Bar/Change")->Value(), 0.5f);
    EXPECT_FLOAT_EQ(bar("Bar")->Value(), 0.2f);
    EXPECT_EQ(bar("Bar/Change")->ForegroundColor(), Theme::Current().ColorOf("green"));
    Run(1.0f);
    EXPECT_GT(bar("Bar")->Value(), 0.2f);
    EXPECT_LT(bar("Bar")->Value(), 0.5f);
    Run(1.2f);
    EXPECT_FLOAT_EQ(bar("Bar")->Value(), 0.5f);
    EXPECT_EQ(TextOf(parameter, "Value"), "150");

    // A loss is drawn the other way round: the main bar goes back to 140, which is 0.4 of the
    // scale, and the stretch up to 0.5 remains as the part that would be lost.
    parameter.SetDeltaValue(-10, true);
    EXPECT_FLOAT_EQ(bar("Bar/Change")->Value(), 0.5f);
    EXPECT_FLOAT_EQ(bar("Bar")->Value(), 0.4f);
    EXPECT_EQ(TextOf(parameter, "Delta"), "-10");
    EXPECT_EQ(parameter.GetObject().Find("Delta")->GetComponent<Label>()->GetColor(), Theme::Current().ColorOf("red"));
}

TEST_F(Kit, ATextRendersAgainOnlyWhenAParameterWasRemoved)
{
    auto& text = Spawn<LocalizedText>(R"({"Label": {}, "key": "#NUM1# of #NUM2#"})");
    // Adding a parameter renders the text, so 5 is shown. The update to 7 is stored without
    // rendering, and removing a parameter that was not there changes nothing, so the 5 stays.
    text.AddParameter("#NUM1#", 5);
    text.UpdateParameter("#NUM1#", 7);
    text.RemoveParameters({"#NUM2#"});
    EXPECT_EQ(TextOf(text, "."), "5 of #NUM2#");
    // One of the two names is known, and that is enough for a new rendering. As no parameter is
    // left, both placeholders are shown as they are written.
    text.RemoveParameters({"#NUM2#", "#NUM1#"});
    EXPECT_EQ(TextOf(text, "."), "#NUM1# of #NUM2#");

    text.AddParameters({{"#NUM1#", 1}, {"#NUM2#", 2}});
    // Clearing everything at once does not render, so the text still shows both numbers. Removing
    // a single name afterwards finds nothing to remove and leaves it alone too.
    text.RemoveAllParameters();
    EXPECT_EQ(TextOf(text, "."), "1 of 2");
    text.RemoveParameter("#NUM1#");
    EXPECT_EQ(TextOf(text, "."), "1 of 2");
    // The update stores the parameter although it was unknown at this point. Only thus does the
    // removal after it have something to remove and render the text again.
    text.UpdateParameter("#NUM2#", 3);
    text.RemoveParameter("#NUM2#");
    EXPECT_EQ(TextOf(text, "."), "#NUM1# of #NUM2#");
}

TEST_F(Kit, APageThatIsAskedForDuringATurnFollowsIt)
{
    auto& text = Spawn<PageLocalizedText>(R"({"base": "ui/kit/PageText", "key": "one<page>two<page>three"})");
    text.NextPage();
    Run(0.04f);
    // The second request comes 0.04 s into the first turn, when the old page is still shown. It
    // must be remembered, so that the text ends on the third page rather than the second.
    text.NextPage();
    EXPECT_EQ(TextOf(text, "."), "one");
    Run(0.6f);
    EXPECT_EQ(TextOf(text, "."), "three");
}

TEST_F(Kit, ATipTakesTheLargestFontSizeAtWhichItFits)
{
    // The text and its expected size, where 0 means that the size is not known beforehand and is
    // checked by its property instead. A short text takes the largest size, 40, and one that
    // cannot fit stops at the smallest, 10.
    const std::pair<std::string, float> tips[] = {
        {"Short", 40.0f},
        {"Park in the box at low speed, and a perfect parking earns a bonus on top of the fare.", 0.0f},
        {std::string(5000, 'W'), 10.0f},
    };
    for (const auto& [text, expected] : tips)
    {
        auto& tip = Spawn<LoadingTooltipWidget>(
            R"({"rect": "300 90", "Label": {"Wrap": true}, "LoadingTooltipWidget": {"MinFontSize": 10, "MaxFontSize": 40}})");
        Label& label = *tip.GetComponent<Label>();
        label.SetText(text);
        Run(0.05f);
        const float size = label.FontSize();
        if (expected > 0.0f)
        {
            EXPECT_FLOAT_EQ(size, expected) << text;
            continue;
        }
        // The size found must fit, and one larger by 0.05 must not. Together this says that it is
        // the largest possible, within that step.
        EXPECT_FALSE(label.IsOverflowing() || label.IsTruncated()) << size;
        label.SetFontSize(size + 0.05f);
        EXPECT_TRUE(label.IsOverflowing() || label.IsTruncated()) << size;
        EXPECT_GT(size, 10.0f);
    }
}

TEST_F(Kit, EveryParticleOfAFireworkArrivesOnce)
{
    auto& firework = Spawn<FireworkTween>(R"({"base": "ui/kit/Firework"})");
    Transform& target = SceneObject::Create("Target")->GetTransform();
    target.SetPosition({40.0f, 600.0f, 0.0f});
    int arrivals = 0;
    const Connection arrived = firework.ChildAnimationCompleted.Connect([&] { ++arrivals; });
    firework.SetStartPosition(&firework.GetTransform());
    firework.SetTargetPosition(&target);
    firework.SetParticleCount(5);
    // Half-way through, some particles may have arrived and others not. Disabling the tween
    // finishes it, and the count of 5 shows that none of them is reported twice or left out.
    firework.SetNormalizedTime(0.5f);
    firework.SetEnabled(false);
    EXPECT_EQ(arrivals, 5);
    // The last of the five particles stands on the target, so finishing also moves them and does
    // not just send the signals.
    EXPECT_LT(Distance(firework.GetTransform().Child(4).Position(), target.Position()), 0.01f);
}

TEST_F(Kit, ASnapStopsAtTheEndOfItsRange)
{
    auto& snap = Spawn<ScrollSnap>(
        R"({"base": "ui/theme/ScrollRow", "rect": "400 100", "/Content": {"Row": {"Spacing": 0, "Padding": "0"}},
                                      "/Content/Page{1..5}": {"rect": "200 100"}, "ScrollSnap": {"AutoSnap": false}})");
    // Positions are compared with this start, since the content's own anchor decides what its
    // offset is at rest.
    const float start = snap.ScrollRect().Content()->AnchoredPosition().x;
    snap.FocusTarget(snap.GetTargetByIndex(2), ScrollSnapFocusType::Immediate);
    // Five pages of 200 make 1000 units in a view of 400. The middle of the page at index 2 is at
    // 500, so it takes a shift of 300 to bring it to the middle of the view at 200.
    EXPECT_NEAR(snap.ScrollRect().Content()->AnchoredPosition().x - start, -300.0f, 0.1f);
    snap.FocusTarget(snap.GetTargetByIndex(4), ScrollSnapFocusType::Lerp);
    Run(3.0f);
    EXPECT_FALSE(snap.IsSnap());
    // The last page would need a shift of 700, but the row can go no farther than 1000 - 400 =
    // 600. The snap must accept the end of the range and finish instead of reaching for the rest.
    EXPECT_NEAR(snap.ScrollRect().NormalizedPosition(0), 1.0f, 0.001f);
}

TEST_F(Kit, AQuickShortFlickTurnsToTheNextPageAndAnythingElseSettlesOnTheNearest)
{
    auto& snap = Spawn<ScrollSnap>(
        R"({"base": "ui/theme/ScrollRow", "rect": "400 100", "HitArea": {}, "/Content": {"Row": {"Spacing": 0, "Padding": "0"}},
            "/Content/Page{1..5}": {"rect": "200 100"}, "ScrollSnap": {"UseFastSwipe": true}})");
    const Vector2 centre = UiTools::GetCenterWorldPosition(snap.GetRect());
    // A swipe and the page it must lead to from the page at index 1. Positive pixels move the
    // finger to the left, towards later pages.
    struct Swipe
    {
        float Pixels;
        float Pause; // Seconds held before letting go
        int Page;
    };
    for (const auto& [pixels, pause, page] : {Swipe{20, 0, 2}, Swipe{20, 0.3f, 1}, Swipe{30, 0, 1}, Swipe{-20, 0, 0}})
    {
        SCOPED_TRACE(testing::Message() << pixels << " pixels after " << pause << " s");
        snap.FocusTarget(snap.GetTargetByIndex(1), ScrollSnapFocusType::Immediate);
        Touch(TouchPhase::Began, centre);
        // The way is made in two equal moves, so that there is a movement to take a speed from and
        // not just one jump.
        for (const float share : {0.5f, 1.0f})
            Touch(TouchPhase::Moved, centre - Vector2(pixels * share, 0.0f));
        // The hold separates a flick from a slow drag: 20 pixels turn the page when let go at
        // once, and the same 20 after 0.3 s fall back to it. 30 pixels are too far for a flick and
        // too short to bring another page nearest.
        Run(pause);
        Touch(TouchPhase::Ended, centre - Vector2(pixels, 0.0f));
        Run(3.0f);
        EXPECT_EQ(snap.GetCurrentTargetIndex(), page);
        // The first page cannot come to the middle: the row stops at its end.
        EXPECT_NEAR(snap.ScrollRect().NormalizedPosition(0), std::max(0.0f, (page * 200.0f - 100.0f) / 600.0f), 0.001f);
    }
}

TEST_F(Kit, PagesComeAndGoAndTheChosenOneStaysInRange)
{
    auto& pages = Spawn<Pagination>(R"({"base": "ui/kit/Pagination"})");
    std::vector<int> chosen;
    const Connection changed = pages.CurrentPageChanged.Connect([&](int page) { chosen.push_back(page); });
    pages.SetPageCount(5);
    // Out of range numbers are cut to the ends: 7 becomes 4, and -3 becomes 0. The second 7
    // changes nothing and must not be reported, so the record holds 4 and 0 before the click on
    // the third page.
    for (const int page : {7, 7, -3})
        pages.SetCurrentPage(page);
    const auto page = [&](int index) { return pages.GetTransform().Child(index).GetComponent<Toggle>(); };
    EXPECT_TRUE(page(0)->IsOn());
    EXPECT_FALSE(page(4)->IsOn());

    // The page buttons need a layout before their positions can be pressed.
    Run(0.1f);
    const Vector2 third = UiTools::GetCenterWorldPosition(page(2)->GetRect());
    Touch(TouchPhase::Began, third);
    Touch(TouchPhase::Ended, third);
    EXPECT_EQ(pages.CurrentPage(), 2);
    EXPECT_EQ(chosen, (std::vector{4, 0, 2}));

    pages.SetPageCount(2);
    // A negative count is taken as none. The frames after it let the removed buttons actually
    // leave the hierarchy before they are counted.
    pages.SetPageCount(-1);
    Run(0.1f);
    EXPECT_EQ(pages.PageCount(), 0);
    EXPECT_EQ(pages.GetTransform().ChildCount(), 0);
}

TEST_F(Kit, AResetHoldsTheListBeyondItsStartAndADragEndsTheHold)
{
    // The common part of both lists, left open at the end. The rest of the object is added for
    // each, so the two differ in their place and in the number of cards.
    const std::string row = R"({"base": "ui/theme/ScrollRow", "HitArea": {}, "ResetScrollRectWidget": {"StartDelayTime": 0.5},
                                "/Content": {"Row": {"Spacing": 0, "Padding": "0"}}, )";
    auto& wide = Spawn<ResetScrollRectWidget>(row + R"("rect": "400 100", "/Content/Card{1..5}": {"rect": "200 100"}})");
    auto& narrow = Spawn<ResetScrollRectWidget>(row + R"("rect": "top 400 100", "/Content/Card": {"rect": "200 100"}})");
    for (ResetScrollRectWidget* list : {&wide, &narrow})
        list->ResetScroll();
    // The wide list has 1000 units of cards in a view of 400, so 600 to scroll, and it is held 225
    // units before its start. The single card fits into the view, so the narrow list has nowhere
    // to go and stays at 0, though its hold still runs.
    EXPECT_NEAR(wide.ScrollRect().NormalizedPosition(0), -225.0f / 600.0f, 0.001f);
    EXPECT_EQ(narrow.ScrollRect().NormalizedPosition(0), 0.0f);
    EXPECT_TRUE(wide.InProgress() && narrow.InProgress());
    EXPECT_FALSE(wide.ScrollRect().IsEnabled());

    bool done = false;
    wide.WaitWhileResetScrollRectComplete([&] { done = true; });
    // The hold lasts 0.5 s. At 0.3 s the callback has not been called, at 0.7 s it has. The second
    // that follows lets the list come back to its start.
    Run(0.3f);
    EXPECT_FALSE(done);
    Run(0.4f);
    EXPECT_TRUE(done && !narrow.InProgress());
    Run(1.0f);
    EXPECT_NEAR(wide.ScrollRect().NormalizedPosition(0), 0.0f, 0.01f);

    wide.ResetScroll();
    const Vector2 centre = UiTools::GetCenterWorldPosition(wide.GetRect());
    Touch(TouchPhase::Began, centre);
    // The press alone is not checked; the first move must end the hold and switch the scrolling on
    // again, so the list is in the finger's hands for the next move.
    Touch(TouchPhase::Moved, centre - Vector2(60.0f, 0.0f));
    EXPECT_FALSE(wide.InProgress());
    EXPECT_TRUE(wide.ScrollRect().IsEnabled());
    Touch(TouchPhase::Moved, centre - Vector2(160.0f, 0.0f));
    // The list has left its held place by more than a tenth of its range in the direction of the
    // drag, so the finger really moves it.
    EXPECT_GT(wide.ScrollRect().NormalizedPosition(0), -225.0f / 600.0f + 0.1f);
    Touch(TouchPhase::Ended, centre - Vector2(160.0f, 0.0f));
}

TEST_F(Kit, AListScrollsFromEmptySpaceEvenDuringAGlideAndItsButtonsStillClick)
{
    // Buttons fill the left half of each row; the right half is empty. The theme's own list, with nothing added.
    auto& snap = Spawn<ScrollSnap>(
        R"({"base": "ui/theme/ScrollColumn", "rect": "200 200", "ScrollSnap": {"AutoSnap": false},
            "/Content": {"Column": {"Spacing": 0, "Padding": "0", "Align": "TopLeft"}},
            "/Content/Item{0..9}": {"rect": "100 100", "Button": {}}})");
    ScrollArea& list = snap.ScrollRect();
    // The view is 200 wide and the buttons cover its left 100, so 60 units right of the middle
    // lies beside them. The check after it makes sure that the list itself is hit there.
    const Vector2 empty = Vector2(UiTools::GetCenterWorldPosition(snap.GetRect())) + Vector2(60.0f, 0.0f);
    EXPECT_EQ(CanvasSystem::Instance().Raycast(empty).Target, &snap.GetObject());

    // A glide switches the area off; a finger on empty space takes the list over all the same.
    snap.FocusTarget(snap.GetTargetByIndex(6), ScrollSnapFocusType::Lerp);
    Run(0.1f);
    ASSERT_TRUE(snap.IsSnap());
    Touch(TouchPhase::Began, empty);
    Touch(TouchPhase::Moved, empty + Vector2(0.0f, 20.0f));
    EXPECT_FALSE(snap.IsSnap());
    // Read after the first move, which has already taken the list over. The following 50 units of
    // the finger must then move the content by 50, with no loss to a threshold or to the glide.
    const float held = list.Content()->AnchoredPosition().y;
    Touch(TouchPhase::Moved, empty + Vector2(0.0f, 70.0f));
    EXPECT_NEAR(list.Content()->AnchoredPosition().y - held, 50.0f, 0.01f);
    Touch(TouchPhase::Ended, empty + Vector2(0.0f, 70.0f));
    // Waits until the list has come to rest, because the item to click is looked up by its place.
    Run(3.0f);

    int clicks = 0;
    // 110 units to the left of the empty spot lies on the buttons. The list has moved, so the item
    // found there is asked for by a raycast rather than by its number.
    const Vector2 onItem = empty - Vector2(110.0f, 0.0f);
    const Handle<SceneObject> item = CanvasSystem::Instance().Raycast(onItem).Target;
    ASSERT_TRUE(item && item->GetComponent<Button>());
    const Connection clicked = item->GetComponent<Button>()->Clicked.Connect([&] { ++clicks; });
    Touch(TouchPhase::Began, onItem);
    Touch(TouchPhase::Ended, onItem);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Kit, AnEndlessRowMovesAsManyCardsRoundAsItsViewRanPastAndKeepsThemInPlace)
{
    auto& strip = Spawn<InfinityScroll>(R"({"base": "ui/theme/ScrollRow", "rect": "400 100", "InfinityScroll": {},
        "ScrollArea": {"Movement": "Unrestricted"}, "/Content": {"Row": {"Spacing": 20, "Padding": "0"}},
        "/Content/Card{1..8}": {"rect": "100 100"}})");
    ScrollArea& area = *strip.GetComponent<ScrollArea>();
    std::string moves;
    const Connection back = strip.MovedChildFromFirstToLast.Connect([&] { moves += "back "; });
    const Connection front = strip.MovedChildFromLastToFirst.Connect([&] { moves += "front "; });
    const auto first = [&] { return area.Content()->GetTransform().Child(0).GetObject().Name(); };
    const auto leftOf = [&](std::string_view card) {
        return UiTools::GetWorldRect(RectTransform::Of(*area.Content()->GetObject().Find(card))).X;
    };

    // A card and a gap are 120 of the 540 that the row is longer than its view.
    area.SetNormalizedPosition(0, 1.0f + 250.0f / 540.0f);
    // The card's place on the screen before the row is rearranged. Moving cards round changes the
    // content's children and its position at once, and to the eye nothing may move.
    const float card4 = leftOf("Card4");
    FrameLoop::Instance().RunFrame(0.02f);
    // The view ran 250 units past the end. A card with its gap takes away 120, so three are
    // needed: 130, 10 and then -110. The row ends 110 units before its end, which is the position
    // expected below.
    EXPECT_EQ(moves, "back back back ");
    EXPECT_EQ(first(), "Card4");
    EXPECT_NEAR(leftOf("Card4"), card4, 0.01f);
    EXPECT_NEAR(area.NormalizedPosition(0), 1.0f - 110.0f / 540.0f, 0.001f);

    moves.clear();
    area.SetNormalizedPosition(0, -130.0f / 540.0f);
    FrameLoop::Instance().RunFrame(0.02f);
    // 130 units before the start need two cards: one leaves 10, the second -110. The order was 4
    // to 8 and then 1 to 3, so first card 3 and then card 2 comes to the front.
    EXPECT_EQ(moves, "front front ");
    EXPECT_EQ(first(), "Card2");
}

TEST_F(Kit, AnEndlessRouletteSpinsAndComesToRestOverItsCards)
{
    auto& strip = Spawn<RouletteScrollWidget>(R"({"rect": "400 100", "InfinityScroll": {},
        "/Content": {"rect": "left auto *", "Row": {}, "SizeFitter": {}, "/Card{1..8}": {"rect": "100 100"}},
        "RouletteScrollWidget": {"Content": "Content", "Vertical": false, "Movement": "Unrestricted"}})");
    // The spin has a random element, so the test checks that it ends and not where. Eight seconds
    // are enough, and the allowance of 0.5 around 0.5 accepts any place within the row.
    strip.StartRandomMovement();
    Run(8.0f);
    EXPECT_EQ(strip.GetState(), RouletteScrollWidgetState::Finished);
    EXPECT_NEAR(strip.NormalizedPosition(0), 0.5f, 0.5f);
}

// The strip answers a finger alone: a turn of the mouse wheel over it neither stops a spin dead, which would choose the card
// under the middle at once, nor moves the strip before or after the spin.
TEST_F(Kit, TheMouseWheelLeavesARouletteAlone)
{
    auto& strip = Spawn<RouletteScrollWidget>(R"({"rect": "400 100", "InfinityScroll": {},
        "/Content": {"rect": "left auto *", "Row": {}, "SizeFitter": {}, "/Card{1..8}": {"rect": "100 100"}},
        "RouletteScrollWidget": {"Content": "Content", "Vertical": false, "Movement": "Unrestricted"}})");
    // One click of the wheel over the middle of the strip, followed by a very short step so that
    // the input is handled and the spin's own braking hardly shows.
    const auto turn = [&] {
        Input::InjectMouseMove(UiTools::GetCenterWorldPosition(strip.GetRect()));
        Input::InjectWheel(-3.0f);
        Run(0.017f);
    };
    strip.StartRandomMovement();
    Run(0.2f);
    const float speed = std::abs(strip.Velocity().x);
    turn();
    EXPECT_EQ(strip.GetState(), RouletteScrollWidgetState::Movement);
    // Half the former speed is a wide limit: braking during one short step stays far above it, and
    // a wheel that stopped the strip would fall below it.
    EXPECT_GT(std::abs(strip.Velocity().x), speed / 2.0f);
    Run(8.0f);
    ASSERT_EQ(strip.GetState(), RouletteScrollWidgetState::Finished);
    // Once the strip has finished, its place has to stay exactly the same when the wheel is turned
    // again.
    const float rest = strip.Content()->AnchoredPosition().x;
    turn();
    EXPECT_FLOAT_EQ(strip.Content()->AnchoredPosition().x, rest);
}

TEST_F(Kit, ARouletteThatIsPulledAndLetGoSlowlySpringsBackTheOtherWay)
{
    auto& strip = Spawn<RouletteScrollWidget>(R"({"rect": "1000 100",
        "/Content": {"rect": "left auto *", "Row": {}, "SizeFitter": {}, "/Card{1..20}": {"rect": "100 100"}},
        "RouletteScrollWidget": {"Content": "Content", "Vertical": false, "Movement": "Unrestricted"}})");
    const Vector2 centre = UiTools::GetCenterWorldPosition(strip.GetRect());
    Touch(TouchPhase::Began, centre);
    for (int step = 1; step <= 10; ++step)
        Touch(TouchPhase::Moved, centre + Vector2(10.0f * static_cast<float>(step), 0.0f));
    // The finger rests for half a second before it lets go. Its speed is gone by then, so the
    // launch comes from the distance pulled and not from a throw.
    Run(0.5f);
    EXPECT_EQ(strip.GetState(), RouletteScrollWidgetState::Drag);
    Touch(TouchPhase::Ended, centre + Vector2(100.0f, 0.0f));
    EXPECT_EQ(strip.GetState(), RouletteScrollWidgetState::Movement);
    // The pull of 100 to the right is answered by a fast run to the left. By the rule of the next
    // test it would start at about 52 * 200 = 10400 units a second, which lies inside the limits.
    EXPECT_LT(strip.Velocity().x, -5000.0f);
    EXPECT_GT(strip.Velocity().x, -11000.0f);
}

// A finger's first move may already be past the drag threshold; the pull still counts from where it went down.
TEST_F(Kit, ARoulettePullThatJumpsPastTheThresholdAndIsHeldStillSpringsBack)
{
    auto& strip = Spawn<RouletteScrollWidget>(R"({"rect": "1000 100",
        "/Content": {"rect": "left auto *", "Row": {}, "SizeFitter": {}, "/Card{1..20}": {"rect": "100 100"}},
        "RouletteScrollWidget": {"Content": "Content", "Vertical": false, "Movement": "Unrestricted"}})");
    const Vector2 centre = UiTools::GetCenterWorldPosition(strip.GetRect());
    Touch(TouchPhase::Began, centre);
    // The content's place under the finger before any movement, from which the pull is measured.
    const float pressed = strip.Content()->AnchoredPosition().x;
    Touch(TouchPhase::Moved, centre + Vector2(80.0f, 0.0f));
    // The strip follows the finger less than one to one, as if on rubber: 80 units in a view of
    // 1000 move it by 42.146. Counting from the first move rather than the press would leave
    // nothing of a pull made in a single jump.
    const float pull = ScrollArea::RubberDelta(80.0f, 1000.0f);
    EXPECT_NEAR(pull, 42.146f, 0.001f);
    EXPECT_NEAR(strip.Content()->AnchoredPosition().x - pressed, pull, 0.01f);

    Run(1.0f);
    Vector2 launched;
    // The speed is noted in the signal itself, at the moment of launch. A reading after Touch
    // would already be reduced by the braking of the frames run there.
    const Connection started = strip.MovementStarted.Connect([&] { launched = strip.Velocity(); });
    Touch(TouchPhase::Ended, centre + Vector2(80.0f, 0.0f));
    EXPECT_EQ(strip.GetState(), RouletteScrollWidgetState::Movement);
    // The speed is the pull times 20 and then times 10, in the opposite direction: 42.146 * 200 =
    // 8429.
    EXPECT_NEAR(launched.x, -pull * 20.0f * 10.0f, 0.5f);
}

// A strip that moves both ways springs back along its vertical pull alone, as a vertical strip does.
TEST_F(Kit, ARouletteOnBothAxesSpringsBackAlongItsVerticalPullAlone)
{
    // The second pass is the plain vertical strip that the first is compared with. Both must be
    // launched in the same way, although the first also follows the finger sideways.
    for (const bool horizontal : {true, false})
    {
        SCOPED_TRACE(horizontal);
        auto& strip = Spawn<RouletteScrollWidget>(Format(R"({{"rect": "600 600", "/Content": {{"rect": "1800 1800"}},
            "RouletteScrollWidget": {{"Content": "Content", "Horizontal": {0}, "Vertical": true, "Movement": "Unrestricted"}}}})",
                                                         horizontal ? "true" : "false"));
        const Vector2 centre = UiTools::GetCenterWorldPosition(strip.GetRect());
        Touch(TouchPhase::Began, centre);
        const Vector2 pressed = strip.Content()->AnchoredPosition();
        for (int step = 1; step <= 10; ++step)
            Touch(TouchPhase::Moved, centre + Vector2(6.0f, 6.0f) * static_cast<float>(step));
        const Vector2 moved = strip.Content()->AnchoredPosition() - pressed;
        const float pull = ScrollArea::RubberDelta(60.0f, 600.0f);
        // The finger goes 60 units on both axes, which the rubber turns into about 31.3 in a view
        // of 600. The strip moves sideways by the same amount if it may, and not at all otherwise.
        EXPECT_NEAR(std::abs(moved.y), pull, 0.01f);
        EXPECT_NEAR(std::abs(moved.x), horizontal ? pull : 0.0f, 0.01f);

        Run(1.0f);
        Vector2 launched;
        const Connection started = strip.MovementStarted.Connect([&] { launched = strip.Velocity(); });
        Touch(TouchPhase::Ended, centre + Vector2(60.0f, 60.0f));
        EXPECT_EQ(strip.GetState(), RouletteScrollWidgetState::Movement);
        // The sideways pull must not add anything to the launch, which is exactly 0 across.
        // Upwards it is the vertical pull times 200, about 6260, against the direction of the
        // pull.
        EXPECT_EQ(launched.x, 0.0f);
        EXPECT_NEAR(launched.y, -moved.y * 20.0f * 10.0f, 0.5f);
        // The strip is removed before the next pass, since both lie at the same place and the old
        // one could take the touches.
        strip.GetObject().Destroy();
        Run(0.1f);
    }
}

TEST_F(Kit, AFlungRouletteSpeedsUpTenfoldUpToItsTopSpeedAndBrakesHarderAsItSlows)
{
    // The distance that the finger covers in one frame of 0.017 s, for a moderate and a hard
    // throw.
    for (const float step : {45.0f, 150.0f})
    {
        SCOPED_TRACE(step);
        auto& strip = Spawn<RouletteScrollWidget>(R"({"rect": "1000 100", "InfinityScroll": {},
            "/Content": {"rect": "left auto *", "Row": {}, "SizeFitter": {}, "/Card{1..20}": {"rect": "100 100"}},
            "RouletteScrollWidget": {"Content": "Content", "Vertical": false, "Movement": "Unrestricted"}})");
        Vector2 launched;
        const Connection started = strip.MovementStarted.Connect([&] { launched = strip.Velocity(); });
        const Vector2 centre = UiTools::GetCenterWorldPosition(strip.GetRect());
        Touch(TouchPhase::Began, centre);
        for (int moved = 1; moved <= 4; ++moved)
        {
            // Injected directly, with a step of 0.017 s, because the 0.04 s of Touch would make
            // the throw slower than intended.
            Input::InjectTouch(0, TouchPhase::Moved, centre - Vector2(step * static_cast<float>(moved), 0.0f));
            Run(0.017f);
        }
        // Read before the finger is lifted, as the launch speed is derived from it. The assertion
        // further down makes sure that the strip was moving fast enough for this to be a throw.
        const float released = strip.Velocity().x;
        Input::InjectTouch(0, TouchPhase::Ended, centre - Vector2(step * 4.0f, 0.0f));
        Run(0.017f);
        ASSERT_EQ(strip.GetState(), RouletteScrollWidgetState::Movement);
        ASSERT_LT(released, -500.0f);
        // Speeds are negative here, so the larger of the two numbers is the slower one: a release
        // at -1000 starts at -10000, while one at -2000 is held at -15000.
        EXPECT_FLOAT_EQ(launched.x, std::max(released * 10.0f, -15000.0f));
        EXPECT_EQ(launched.y, 0.0f);

        // The rate may fall or stay but not rise while the strip runs; a lower rate brakes harder.
        // The loop follows it until the strip has finished, with a limit on the clock in case it
        // does not stop.
        float rate = strip.DecelerationRate();
        while (strip.GetState() == RouletteScrollWidgetState::Movement && FrameTime::UnscaledNow() < 60.0)
        {
            Run(0.1f);
            EXPECT_LE(strip.DecelerationRate(), rate);
            rate = strip.DecelerationRate();
        }
        EXPECT_EQ(strip.GetState(), RouletteScrollWidgetState::Finished);
        EXPECT_FLOAT_EQ(rate, 0.025f);
    }
}

TEST_F(Kit, ATappedRouletteDriftsOnAndASpinWaitsForTheFingerToLetGo)
{
    auto& strip = Spawn<RouletteScrollWidget>(R"({"rect": "1000 100",
        "/Content": {"rect": "left auto *", "Row": {}, "SizeFitter": {}, "/Card{1..20}": {"rect": "100 100"}},
        "RouletteScrollWidget": {"Content": "Content", "Vertical": false, "Movement": "Unrestricted"}})");
    int started = 0;
    int finished = 0;
    const Connection start = strip.MovementStarted.Connect([&] { ++started; });
    const Connection finish = strip.MovementFinished.Connect([&] { ++finished; });
    const Vector2 centre = UiTools::GetCenterWorldPosition(strip.GetRect());

    Touch(TouchPhase::Began, centre);
    EXPECT_EQ(strip.GetState(), RouletteScrollWidgetState::Drag);
    // A spin that is asked for while the finger is down does not take the strip away from it, and
    // the state remains Drag.
    strip.StartRandomMovement();
    EXPECT_EQ(strip.GetState(), RouletteScrollWidgetState::Drag);
    Touch(TouchPhase::Ended, centre);
    // The finger has not pulled the strip, so letting go neither throws it nor springs it back. It
    // drifts on at its preview speed of 50, and the spin asked for before has not started either.
    EXPECT_EQ(strip.GetState(), RouletteScrollWidgetState::Preview);
    EXPECT_FLOAT_EQ(strip.Velocity().x, 50.0f);

    strip.StartRandomMovement();
    // The second request meets a strip that is already spinning and must not start it anew. The
    // same is done with the end a few lines on, so both signals together are counted twice and not
    // four times.
    strip.StartRandomMovement();
    EXPECT_EQ(strip.GetState(), RouletteScrollWidgetState::Movement);
    EXPECT_GE(std::abs(strip.Velocity().x), 5000.0f);
    strip.SetState(RouletteScrollWidgetState::Finished);
    strip.SetState(RouletteScrollWidgetState::Finished);
    EXPECT_EQ(started + finished, 2);
}

TEST_F(Kit, FlippingMirrorsAPlacementAndBack)
{
    auto& widget = Spawn<FlipableWidget>(R"({"rect": "left 30 0 100 100", "FlipableWidget": {}})");
    const Rect before = UiTools::GetWorldRect(widget.GetRect());
    widget.SetFlipHorizontal(true);
    // The widget stood before.X from the left edge of the screen. Mirrored, its right edge must be
    // as far from the right edge. Flipping back has to give the same rectangle exactly, without an
    // error that could add up.
    EXPECT_FLOAT_EQ(UiTools::GetWorldRect(widget.GetRect()).XMax(),
                    UiTools::GetWorldRect(RectTransform::Of(*Screen)).Width - before.X);
    widget.SetFlipHorizontal(false);
    EXPECT_EQ(UiTools::GetWorldRect(widget.GetRect()), before);
}

TEST_F(Kit, AFlippedRowLaysItsChildrenOutTheOtherWayAndDrawsThemAsBefore)
{
    auto& row = Spawn<HorizontalLayoutGroupFlipable>(
        R"({"rect": "300 100", "HorizontalLayoutGroupFlipable": {"Align": "TopLeft", "ControlWidth": false, "ControlHeight": false},
            "/A": {"rect": "50 40"}, "/B": {"rect": "50 40"}, "/C": {"rect": "50 40"}})");
    const auto left = [&](std::string_view child) {
        return UiTools::GetWorldRect(RectTransform::Of(*row.GetObject().Find(child))).X;
    };
    const float start = UiTools::GetWorldRect(row.GetRect()).X;
    EXPECT_FLOAT_EQ(left("A") - start, 0.0f);

    // A row has nothing to turn over vertically, so the request is ignored and the row does not
    // count as flipped.
    row.SetFlipVertical(true);
    EXPECT_FALSE(row.FlipVertical() || row.IsFlipped());
    row.SetFlipHorizontal(true);
    Run(0.1f);
    EXPECT_TRUE(row.FlipHorizontal());
    // Three children of 50 fill half of the 300. Flipped, they are laid out from the right: C at
    // 150, B at 200 and A at 250, so that A ends at the right edge as it began at the left one
    // before.
    EXPECT_FLOAT_EQ(left("C") - start, 150.0f);
    EXPECT_FLOAT_EQ(left("B") - start, 200.0f);
    EXPECT_FLOAT_EQ(left("A") - start, 250.0f);
    // The order of the children is unchanged, and with it the order of drawing. The flip must come
    // from the positions alone.
    EXPECT_EQ(row.GetObject().Find("A")->GetTransform().SiblingIndex(), 0);
    // The alignment at the top is kept: flipping the row sideways does not move the children up or
    // down.
    EXPECT_FLOAT_EQ(UiTools::GetWorldRect(RectTransform::Of(*row.GetObject().Find("A"))).YMax(),
                    UiTools::GetWorldRect(row.GetRect()).YMax());

    row.SetFlipHorizontal(false);
    Run(0.1f);
    EXPECT_FLOAT_EQ(left("A") - start, 0.0f);
}

TEST_F(Kit, AWarningWithoutAnEndWaitsUntilItIsTakenAway)
{
    WarningMessageWidget& warnings = Spawn<MessageManager>(R"({"base": "ui/kit/Messages"})").GetWarningMessageWidget();
    warnings.AddMessage("Stuck", Infinity);
    Run(5.0f);
    EXPECT_TRUE(warnings.HasVisualizer(VisualizerState::Wait));
    warnings.RemoveMessage("Stuck");
    // Checked straight after the call, without a frame: a warning taken away like this does not
    // play a fade.
    EXPECT_FALSE(warnings.HasVisibleVisualizer());
}

TEST_F(Kit, ATooltipIsPushedBackInsideWhileItsPointerStaysOnTheTarget)
{
    auto& tooltip = Spawn<TooltipWidget>(R"({"rect": "200 100", "/Left": {"rect": "10 10"}, "/Pointer": {"rect": "20 20"},
        "/Right": {"rect": "10 10"},
        "TooltipWidget": {"LeftPartTransform": "Left", "CenterPartTransform": "Pointer", "RightPartTransform": "Right"}})");
    const Rect area = UiTools::GetWorldRect(RectTransform::Of(*Screen));
    // The target is 30 units from the right edge. The bubble is 200 wide and would stick out by 70
    // if it were centred on it.
    const Vector3 target(area.XMax() - 30.0f, area.Center().y, 0.0f);
    tooltip.UpdatePosition(target, area);

    const auto part = [&](std::string_view path) {
        return UiTools::GetWorldRect(RectTransform::Of(*tooltip.GetObject().Find(path)));
    };
    const Rect panel = UiTools::GetWorldRect(tooltip.GetRect());
    const Rect pointer = part("Pointer");
    // The bubble is moved left until its edge meets the edge of the area, while the pointer stays
    // on the target. The two parts therefore have to take up the difference.
    EXPECT_NEAR(panel.XMax(), area.XMax(), 0.01f);
    EXPECT_NEAR(pointer.Center().x, target.x, 0.01f);
    // The side parts fill the bubble from its edges to the pointer, from the pointer's foot up.
    for (const auto& [side, from, to] :
         {std::tuple(part("Left"), panel.X, pointer.X), std::tuple(part("Right"), pointer.XMax(), panel.XMax())})
    {
        EXPECT_NEAR(side.X, from, 0.01f);
        EXPECT_NEAR(side.XMax(), to, 0.01f);
        EXPECT_NEAR(side.Y, pointer.Y, 0.01f);
        EXPECT_NEAR(side.Height, panel.Height, 0.01f);
    }
    // With the pointer's middle 170 units from the bubble's left edge and 20 units of width, 160
    // are left for the left part and 20 for the right.
    EXPECT_LT(part("Right").Width, part("Left").Width);
}

TEST_F(Kit, ATooltipTableGrowsToItsRowsAndHidesThoseItNoLongerNeeds)
{
    auto& tooltip = Spawn<GroupTextTooltipWidget>(R"({"base": "Views/settings/QualityTooltip", "active": true})");
    // Reads the first column from top to bottom and then the second, leaving out cells that are
    // hidden. A hidden row in one column alone would show as a text without its partner.
    const auto shown = [&] {
        std::vector<std::string> rows;
        for (const std::string_view column : {"Table/Labels", "Table/Values"})
            for (const Transform* cell : tooltip.GetObject().Find(column)->GetTransform().Children())
                if (cell->GetObject().IsActiveSelf())
                    rows.push_back(cell->GetComponent<Label>()->Text());
        return Join(rows, " ");
    };
    // The value of each row carries the parameter 4, whether or not its text uses it. "off" has no
    // placeholder and comes out unchanged.
    const auto row = [](std::string label, std::string value) {
        return GroupTextTooltipWidget::RowData{{std::move(label), {}}, {std::move(value), {{"#NUM1#", 4}}}};
    };

    tooltip.SetText({row("Shadows", "#NUM1# m"), row("Bloom", "off"), row("Size", "#NUM1#x")});
    EXPECT_EQ(shown(), "Shadows Bloom Size 4 m off 4x");
    tooltip.SetText({row("Bloom", "on")});
    EXPECT_EQ(shown(), "Bloom on");
    // The two rows that are no longer needed are hidden and kept, so a later text can use them
    // again.
    EXPECT_EQ(tooltip.GetObject().Find("Table/Labels")->GetTransform().ChildCount(), 3);
    EXPECT_TRUE(tooltip.GetObject().Find("Table")->IsActiveSelf());
    tooltip.SetText({});
    // Without rows the table itself is switched off, so no empty frame is left in the tooltip.
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(tooltip.GetObject().Find("Table")->IsActiveSelf());
}

TEST_F(Kit, ATutorialArrowPointsIntoItsTargetAndFollowsAMirroredLayout)
{
    struct Case
    {
        bool FlipHorizontal, FlipVertical;
        float ParentScaleX;
        float TipAboveCentre; // A share of the height
        Vector3 Scale;
        float Angle;
    };
    // The tip lies 0.35 of the height above the middle. A horizontal flip mirrors the arrow and
    // the sign of its angle; a vertical flip moves the tip below the middle and turns the sign
    // once more, back to 30. A parent with a negative scale has the same effect as a horizontal
    // flip of the target.
    const Case cases[] = {
        {false, false, 1.0f, 0.35f, {1.0f, 1.0f, 1.0f}, 30.0f},
        {true, false, 1.0f, 0.35f, {-1.0f, 1.0f, 1.0f}, -30.0f},
        {true, true, 1.0f, -0.35f, {-1.0f, -1.0f, 1.0f}, 30.0f},
        {false, false, -1.0f, 0.35f, {-1.0f, 1.0f, 1.0f}, -30.0f},
    };
    for (const Case& test : cases)
    {
        const Handle<SceneObject> holder = Content.Spawn(
            R"({"rect": "400 400", "/Target": {"rect": "right 0 0 200 100", "TooltipTutorialTargetWidget": {"ArrowAngle": 30}}})",
            {.Parent = Screen});
        // Mirrors the whole layout from outside. The target itself is not flipped then, so it has
        // to find this out from its place in the hierarchy.
        holder->GetTransform().SetLocalScale({test.ParentScaleX, 1.0f, 1.0f});
        auto& target = *holder->Find("Target")->GetComponent<TooltipTutorialTargetWidget>();
        target.SetFlipHorizontal(test.FlipHorizontal);
        target.SetFlipVertical(test.FlipVertical);

        const Rect rect = UiTools::GetWorldRect(target.GetRect());
        const Vector3 tip = target.GetArrowPosition();
        EXPECT_NEAR(tip.x, rect.Center().x, 0.01f);
        EXPECT_NEAR(tip.y, rect.Center().y + test.TipAboveCentre * rect.Height, 0.01f);
        EXPECT_EQ(target.GetArrowScale(), test.Scale) << test.FlipHorizontal << test.FlipVertical << test.ParentScaleX;
        EXPECT_FLOAT_EQ(target.GetArrowAngle(), test.Angle) << test.FlipHorizontal << test.FlipVertical << test.ParentScaleX;
    }
}

TEST_F(Kit, AFadeTutorialsTextHangsOnTheSideItsArrowFacesAndStaysOnTheScreen)
{
    auto& widget = Spawn<FadeTutorialArrowWidget>(R"({"rect": "fill", "/Arrow": {"rect": "0 0", "/Tail": {"rect": "0 0"}},
        "/Bubble": {"rect": "200 100"}, "FadeTutorialArrowWidget": {"TextRectTransform": "Bubble", "ArrowAttachPoint": "Tail"}})");
    Transform& arrow = widget.GetObject().Find("Arrow")->GetTransform();
    const Transform& tail = widget.GetObject().Find("Arrow/Tail")->GetTransform();
    const RectTransform& bubble = RectTransform::Of(*widget.GetObject().Find("Bubble"));
    for (const float turn : {0.0f, 90.0f, 180.0f, 270.0f})
    {
        arrow.SetLocalRotation(FromEuler(0.0f, 0.0f, turn));
        Run(0.05f);
        // Rounded to remove the small errors of the rotation. What remains is a step along one
        // axis, which picks an edge of the text.
        const Vector2 facing = glm::round(Normalized(Vector2(tail.TransformVector(Axis::Up))));
        const Rect text = UiTools::GetWorldRect(bubble);
        // The point lies in the middle of the edge that faces it.
        const Vector2 edge = text.Center() - facing * text.Size() * 0.5f;
        EXPECT_NEAR(Distance(edge, Vector2(tail.Position())), 0.0f, 0.01f) << turn;
    }

    // Pushed back from the edge that it faces.
    const Rect screen = UiTools::GetWorldRect(RectTransform::Of(*Screen));
    for (const float turn : {90.0f, 270.0f})
    {
        // Whether this turn faces left or right is read from the tail itself, so the test does not
        // repeat the rule for the direction of rotation.
        arrow.SetLocalRotation(FromEuler(0.0f, 0.0f, turn));
        const bool right = tail.TransformVector(Axis::Up).x > 0.0f;
        arrow.SetPosition({right ? screen.XMax() - 20.0f : screen.X + 20.0f, screen.Center().y, 0.0f});
        Run(0.05f);
        const Rect text = UiTools::GetWorldRect(bubble);
        // The arrow is 20 units from the edge it faces, and the text needs 200. It is pushed back
        // until its outer side lies on the edge of the screen.
        EXPECT_NEAR(right ? text.XMax() : text.X, right ? screen.XMax() : screen.X, 0.01f) << turn;
    }
}

// Covers a tween that owns no picture itself: it passes its time on to the tweens of its children.
// The child without a tween shows that such children do no harm.
TEST_F(Kit, ARootTweenPlacesTheTweensOfItsActiveChildrenAndCompletesThemWhenItIsDisabled)
{
    const Handle<SceneObject> root = Content.Spawn(R"({"RootTween": false,
        "/A": {"Label": {}, "ShowTextTween": {"TextLabel": "."}}, "/B": {"Label": {}, "ShowTextTween": {"TextLabel": "."}},
        "/Plain": {"Label": {}}, "/Hidden": {"active": false, "Label": {}, "ShowTextTween": {"TextLabel": "."}}})",
                                                   {.Parent = Screen});
    for (const char* child : {"A", "B", "Hidden"})
        root->Find(child)->GetComponent<ShowTextTween>()->SetEndValue(1000);
    const auto texts = [&] {
        std::string all;
        for (const char* child : {"A", "B", "Hidden"})
            all += root->Find(child)->GetComponent<Label>()->Text() + " ";
        return all;
    };

    RootTween& tween = *root->GetComponent<RootTween>();
    int completed = 0;
    // The time and the callback are set while the tween is still off. Switching it on applies the
    // time to the children at once, with no frame run in between.
    tween.SetNormalizedTime(0.5f);
    tween.SetOnComplete([&] { ++completed; });
    tween.SetEnabled(true);
    // Half the time is an eighth of the count, 125 of 1000. The hidden child has been left out, so
    // its label is still empty and its own time is 0.
    EXPECT_EQ(texts(), "125 125  ");
    EXPECT_EQ(root->Find("Hidden")->GetComponent<ShowTextTween>()->NormalizedTime(), 0.0f);
    // Switching the tween off finishes the children that took part, puts their final numbers on
    // the labels and calls the callback. The hidden one still shows nothing.
    tween.SetEnabled(false);
    EXPECT_EQ(texts(), "1000 1000  ");
    EXPECT_EQ(completed, 1);

    // The callback was for one run.
    tween.SetEnabled(true);
    tween.SetEnabled(false);
    EXPECT_EQ(completed, 1);
}

TEST_F(Kit, AFlyingCardSwingsAsideOnItsWayAndLandsOnItsEndAtItsEndScale)
{
    // Spawned switched off, so that the two ends and the two scales are in place before the
    // movement begins. Switching it on must then put the card at the start at once.
    auto& card = Spawn<ScaleYoyoMoveTween>(R"({"rect": "100 100", "ScaleYoyoMoveTween": {"Enabled": false}})");
    const Vector3 start(100.0f, 100.0f, 0.0f);
    const Vector3 end(500.0f, 400.0f, 0.0f);
    card.SetStartPosition(start);
    card.SetEndPosition(end);
    card.SetStartScale(Vector3(0.5f));
    card.SetEndScale(Vector3(1.5f));
    card.SetEnabled(true);
    const Transform& transform = card.GetTransform();
    EXPECT_LT(Distance(transform.Position(), start), 0.01f);
    EXPECT_EQ(transform.LocalScale(), Vector3(0.5f));

    // Half-way through its three swings there and back it stands out farthest, 5 to 10 times 10 units from the line.
    card.SetNormalizedTime(0.5f);
    const Vector3 way = Normalized(end - start);
    const Vector3 off = transform.Position() - start;
    // Takes away the part of the offset that lies along the straight way. What is left is the
    // distance from the line, which is how far the card has swung out.
    const float aside = Magnitude(off - way * Dot(off, way));
    EXPECT_GT(aside, 49.0f);
    EXPECT_LT(aside, 101.0f);

    // At the end the swing has to be back at zero: the card lies on its end point, with its end
    // scale.
    card.SetNormalizedTime(1.0f);
    EXPECT_LT(Distance(transform.Position(), end), 0.01f);
    EXPECT_EQ(transform.LocalScale(), Vector3(1.5f));
}

TEST_F(Kit, CardsPopInOneAfterAnotherFromTheMiddleOfWhatCanBeSeen)
{
    // The cards reach from -400 to 400 and the window from -190 to 210. Card 3 looks in by 90
    // units at one side and card 7 by 10 at the other, while 2 and 8 are outside.
    const Handle<SceneObject> table = Content.Spawn(R"({"rect": "800 100", "/Window": {"rect": "center 10 0 400 100"},
        "/Cards": {"rect": "800 100", "Row": {}, "/Card{1..8}": {"rect": "100 100"}, "ShowCardsTween": {"ViewportRectTransform": "Window"}}})",
                                                    {.Parent = Screen});
    ShowCardsTween& tween = *table->Find("Cards")->GetComponent<ShowCardsTween>();
    const Vector3 middle = UiTools::GetCenterWorldPosition(RectTransform::Of(*table->Find("Window")));
    // Cards 3 to 7 can be seen: five of them, 0.1 s apart, each taking 0.2 s.
    const auto scales = [&] {
        // One character for a card: "0" is not begun, "1" is full size, "~" is in between. A card
        // that has not begun must also be waiting in the middle of the window, which is checked on
        // the way.
        std::string all;
        for (int card = 1; card <= 8; ++card)
        {
            const Transform& transform = table->Find(fmt::format("Cards/Card{}", card))->GetTransform();
            const float scale = transform.LocalScale().x;
            all += scale == 0.0f ? "0" : scale == 1.0f ? "1" : "~";
            if (scale == 0.0f)
            {
                EXPECT_LT(Distance(transform.Position(), middle), 0.01f);
            }
        }
        return all;
    };
    EXPECT_EQ(scales(), "11000001");

    // The whole takes four delays of 0.1 s and a growth of 0.2 s, so 0.6 s. At 0.35 s the cards
    // that began at 0 and 0.1 s are done, those of 0.2 and 0.3 s are growing, and the one of 0.4 s
    // has not begun.
    tween.SetNormalizedTime(0.35f / 0.6f);
    std::string shown = scales();
    // The cards outside the window take no part and keep their full size throughout.
    EXPECT_EQ(shown.substr(0, 2) + shown.substr(7), "111");
    std::string visible = shown.substr(2, 5);
    // Sorted because the test is about how many cards are in each phase, and not about which card
    // comes first.
    std::ranges::sort(visible);
    EXPECT_EQ(visible, "011~~");

    // Disabling completes the tween, and the layout takes the cards back.
    tween.SetEnabled(false);
    EXPECT_EQ(scales(), "11111111");
    for (int card = 3; card <= 7; ++card)
        EXPECT_GT(Distance(table->Find(fmt::format("Cards/Card{}", card))->GetTransform().Position(), middle), 1.0f);
}

TEST_F(Kit, StarsAreMadeUpToTheHighestLevelAndLitBelowTheCurrentOne)
{
    auto& stars = Spawn<LevelStarsWidget>(R"({"base": "ui/kit/Stars"})");
    // Writes out the row, star by star: the name, whether it is lit and whether it glows, with "-"
    // for a hidden one. The star that can be reached next is recognised by its name.
    const auto row = [&] {
        std::string all;
        for (const Transform* star : stars.GetTransform().Children())
        {
            if (!star->GetObject().IsActiveSelf())
                all += "- ";
            else
                all += star->GetObject().Name() + (star->GetComponent<Toggle>()->IsOn() ? ":on" : ":off") +
                       (star->GetObject().Find("Glow")->IsActiveSelf() ? ":glow " : " ");
        }
        return all;
    };
    stars.SetMaxLevel(5);
    stars.SetCurrentLevel(2);
    EXPECT_EQ(row(), "Star:on Star:on WaitUpgradeStar:off:glow Star:off Star:off ");
    // Fewer levels hide the last two stars and do not remove them. The lit ones and the glowing
    // one keep their places.
    stars.SetMaxLevel(3);
    EXPECT_EQ(row(), "Star:on Star:on WaitUpgradeStar:off:glow - - ");
}

TEST_F(Kit, ARequirementShowsItsMarkAndOnlyTheStarsOrProgressThatStillMatter)
{
    const Economy::TextParameters parameters{{"#NUM1#", 3}, {"#NUM2#", 5}};
    auto& level =
        Spawn<MissionLevelRequirementWidget>(R"({"base": "ui/kit/LevelRequirement", "/Text": {"key": "Level #NUM1#"}})");
    // Puts what can be seen into one string: the text, the mark that is enabled, and the name of
    // the extra part if it is shown. A widget that is switched off reads "hidden".
    const auto look = [](const BaseWidget& widget, std::string_view extra) {
        const SceneObject& object = widget.GetObject();
        if (!object.IsActiveSelf())
            return std::string("hidden");
        return TextOf(widget, "Text") + (object.Find("Mark/Open")->GetComponent<Image>()->IsEnabled() ? " open" : "") +
               (object.Find("Mark/Done")->GetComponent<Image>()->IsEnabled() ? " done" : "") +
               (object.Find(extra)->IsActiveSelf() ? " " + std::string(extra) : "");
    };
    // The two requirements show their extra part at opposite times. The stars of a level come once
    // it is met, and the progress of the other goes when it is met.
    level.SetContent(0, 5, parameters, false, true);
    EXPECT_EQ(look(level, "Stars"), "Level 3 open");
    level.SetContent(3, 5, parameters, true, true);
    EXPECT_EQ(look(level, "Stars"), "Level 3 done Stars");
    EXPECT_EQ(level.GetObject().Find("Stars")->GetTransform().ChildCount(), 5);

    auto& progress =
        Spawn<MissionRequirementProgressWidget>(R"({"base": "ui/kit/ProgressRequirement", "/Text": {"key": "Win"}})");
    progress.SetContent(parameters, false, true);
    EXPECT_EQ(look(progress, "Progress") + " " + TextOf(progress, "Progress"), "Win open Progress 3/5");
    progress.SetContent(parameters, true, true);
    EXPECT_EQ(look(progress, "Progress"), "Win done");
    // With the last argument false, a requirement that has been met disappears as a whole.
    progress.SetContent(parameters, true, false);
    EXPECT_EQ(look(progress, "Progress"), "hidden");
}

TEST_F(Kit, ACardSlotSwapsItsCardsOneAfterAnotherAndAtOnceWhileHidden)
{
    const auto sounds = MakeRef<HeardSounds>();
    Economy::GameSounds::SetPlayer(sounds);
    auto& slot = Spawn<SwitchCardWidget>(R"({"base": "ui/kit/SwitchCardSlot"})");
    // Doubled braces are written out as single ones by the formatter. The name is set in the JSON
    // because the comparison below reads the cards by name.
    const auto card = [&](std::string_view name) -> Handle<BaseWidget> {
        return Content.Spawn(fmt::format(R"({{"name": "{}", "ItemContainerTargetWidget": {{}}}})", name), {.Parent = Screen})
            ->GetComponent<ItemContainerTargetWidget>();
    };
    const Handle<BaseWidget> first = card("First"), second = card("Second"), third = card("Third");
    // Lists the cards under each of the three holders: those taken out, the one shown and those
    // that wait to come in.
    const auto holds = [&] {
        std::string all;
        for (const char* root : {"Old", "Card", "New"})
        {
            all += std::string(root) + ":";
            for (const Transform* child : slot.GetObject().Find(root)->GetTransform().Children())
                all += " " + child->GetObject().Name();
            all += " ";
        }
        return all;
    };

    slot.SetCardView(first);
    // Giving the card that is already shown is ignored and does not queue it again. The next two
    // come before any frame has passed, so both wait while the first is still in place.
    slot.SetCardView(first);
    slot.SetCardView(second);
    slot.SetCardView(third);
    EXPECT_EQ(holds(), "Old: Card: First New: Second Third ");
    Run(1.0f);
    EXPECT_EQ(holds(), "Old: First Second Card: Third New: ");
    // Two swaps were played, and there are two sounds. Putting the first card into the empty slot
    // made none.
    EXPECT_EQ(sounds->Heard, "CardSingle CardSingle ");

    slot.GetObject().SetActive(false);
    // A hidden slot plays no animation, so the change is complete when the call returns. The card
    // comes back from among the old ones, and the one it replaces goes there.
    slot.SetCardView(first);
    EXPECT_EQ(holds(), "Old: Second Third Card: First New: ");
}

}
}
