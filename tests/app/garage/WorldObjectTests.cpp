/*
 * Checks the views that join the economy's objects to the world: the driven car, parking places,
 * loads, garage cars and their pictures. Some tests drive in the town and feed a view by hand,
 * frame by frame, so that speed, place and contact are exact. Others draw into a small window and
 * ask which textures are on the device or held in memory as the screens change. In those the order
 * of screens is the test itself, because a page is looked for at the moment when it should have
 * come or gone.
 */
#include "GarageVisit.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleUpgrade.h"
#include "economy/settings/GameSettings.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Bitmap.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "presentation/garage/VehicleSaleInfoGarageMenuView.h"
#include "presentation/objects/ParkingPlaceView.h"
#include "presentation/objects/VehicleObjectViews.h"
#include "presentation/objects/VehicleUpgradeObjectViews.h"
#include "presentation/objects/WorldItemViews.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/controls/ProgressBar.h"
#include "ui/kit/views/ViewFactory.h"
#include "ui/root/maps/UI_WorldObject.h"
#include "world/engine/Layers.h"
#include "world/interface/IParkingIndicator.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/cargo/Cargo.h"
#include "world/vehicles/effects/VisualEffects.h"
#include "world/vehicles/upgrades/Upgrades.h"

namespace Autoryn::Economy
{
namespace
{
using namespace Presentation;
using Ui::AtlasName;

// Vehicle, Body, Where and Heading read the handle that Drive fills, so a test has to call Drive
// before it uses them.
class WorldObjects : public GarageVisit
{
protected:
    void Drive()
    {
        Play("click StartButton\nuntil window HudMenu\nwait 1");
        // The driven vehicle is reached from the chosen car through its view in the town, which
        // exists once the HUD is up.
        _car = ViewFactory::GetView<VehicleObjectGameView>(Car())->VehicleObject();
    }

    World::Vehicle& Vehicle() const { return *_car; }
    RigidBody& Body() const { return *_car->VehiclePhysics()->Rigidbody(); }
    Vector3 Where() const { return _car->GetTransform().Position(); }
    float Heading() const { return _car->GetTransform().EulerAngles().y; }

    /// One frame at this speed along the vehicle's own heading.
    void FrameAt(float speed)
    {
        // The speed is set again before each frame, so brakes, slopes or friction from the frame
        // before do not add up. Without the spin the heading stays as it is.
        Body().SetVelocity(_car->GetTransform().Forward() * speed);
        Body().SetAngularVelocity({});
        Frame();
    }

private:
    Handle<World::Vehicle> _car;
};

TEST_F(WorldObjects, AVehicleIsMovedWhenItsPlaceOrItsHeadingAloneChanges)
{
    Drive();
    const Vector3 start = Where();
    const float heading = Heading();

    // Only x changes. A view that looked for a new heading alone would miss this move.
    Car()->SetPosition({start.x + 6.0f, start.y, start.z}, heading);
    Frame();
    EXPECT_NEAR(Where().x, start.x + 6.0f, 0.1f) << "a teleport that keeps the heading";

    Car()->SetPosition({Where().x, Where().y, Where().z}, heading + 90.0f);
    Frame();
    // The difference is taken around the circle: from 350 a turn of 90 asks for 440, which is the
    // same as a measured 80.
    EXPECT_NEAR(std::abs(DeltaAngle(Heading(), heading + 90.0f)), 0.0f, 1.0f) << "a turn on the spot";

    // The place it stands on is no teleport: the vehicle keeps rolling.
    Body().SetVelocity(Vehicle().GetTransform().Forward() * 3.0f);
    // Position and heading are those that the car already has. Moving the body would be expected
    // to cost it its speed, so most of the 3 must be left.
    Car()->SetPosition({Where().x, Where().y, Where().z}, Heading());
    EXPECT_GT(Magnitude(Body().Velocity()), 2.0f);
}

TEST_F(WorldObjects, AKnockHurtsTheDrivenVehicleOnlyWithDamageOnAndARepairCardMakesItBlinkForTwoSeconds)
{
    Drive();
    const float health = Car()->Health();
    PlayerManager::Settings()->SetVehicleDamageEnabled(false);
    // The knock is raised straight on the vehicle's signal, so its strength does not depend on a
    // real collision.
    Vehicle().DamageReceived.Raise(5.0f);
    EXPECT_EQ(Car()->Health(), health) << "damage switched off in the settings";
    PlayerManager::Settings()->SetVehicleDamageEnabled(true);
    Vehicle().DamageReceived.Raise(5.0f);
    EXPECT_LT(Car()->Health(), health);

    // Neither driving nor the knock has left an effect behind, so the one found below comes from
    // the repair.
    EXPECT_FALSE(Vehicle().GetComponent<World::BlinkEffect>());
    Car()->RepairTotal();
    const Handle<World::BlinkEffect> blink = Vehicle().GetComponent<World::BlinkEffect>();
    ASSERT_TRUE(blink);
    EXPECT_EQ(blink->Length, 2.0f);
}

TEST_F(WorldObjects, AParkingIsReportedOncePerStayEvenIfTheVehicleWasTooFastAsTheCountEnded)
{
    Drive();
    FrameAt(0.0f);
    const Handle<ParkingPlaceView> place =
        Instantiate(ViewFactory::GetPrefab("ParkingPlaceView"))->GetComponent<ParkingPlaceView>();
    const Vector3 start = Where();
    // The place is put under the car instead of the car into the place, so the car's own motion is
    // not disturbed.
    const auto standHere = [&] { place->SetPosition({start.x, start.y, start.z}, Heading()); };
    standHere();
    place->SetVisibility(ParkingPlaceVisibility::PickupDestination);
    // With no delay the count is complete as soon as it begins, so what is left to test is the
    // speed at the moment of judging.
    place->SetParkingDelay(0.0f);
    place->SetVehicle(Car());
    int parked = 0;
    const Connection counted = place->PlayerParked.Connect([&](const Ref<VehicleSaleInfo>& vehicle) {
        EXPECT_EQ(vehicle, Car());
        ++parked;
    });
    FrameAt(3.0f); // The place starts; too fast to count

    FrameAt(0.0f); // The count begins and passes the delay of 0
    FrameAt(3.0f); // Too fast to be judged
    // The time is up but the car was moving when it was judged, so the stay is not reported yet.
    EXPECT_EQ(parked, 0);
    FrameAt(0.0f);
    EXPECT_EQ(parked, 1) << "completes in the next slow frame";
    // The car stands on for 30 frames, each of which could report the same stay again.
    for (int frame = 0; frame < 30; ++frame)
        FrameAt(0.0f);
    EXPECT_EQ(parked, 1) << "once for each stay";

    // Leaving is played by moving the place 40 away. The slow frame that follows lets it notice
    // that the car is outside.
    place->SetPosition({start.x + 40.0f, start.y, start.z}, Heading());
    FrameAt(0.0f);
    standHere();
    // Two slow frames are needed: the first begins the new count and the second completes it.
    FrameAt(0.0f);
    FrameAt(0.0f);
    EXPECT_EQ(parked, 2) << "coming back is a new stay";

    // A place whose marker has gone still takes a visibility, and judges nothing.
    place->GetObject().Find("Marker")->Destroy();
    place->SetPosition({start.x + 40.0f, start.y, start.z}, Heading());
    FrameAt(0.0f);
    // Setting the visibility must work without the marker, and the two slow frames that would
    // complete a stay must leave the count at 2.
    place->SetVisibility(ParkingPlaceVisibility::PickupDestination);
    standHere();
    FrameAt(0.0f);
    FrameAt(0.0f);
    EXPECT_EQ(parked, 2);
    place->GetObject().Destroy();
}

// Only a slow vehicle outside the box starts the count again. The marker is painted as large as the box that takes the
// vehicle tested.
TEST_F(WorldObjects, AStayGoesOnWhenTheVehicleLeavesTheBoxTooFastToCountAndComesBack)
{
    Drive();
    FrameAt(0.0f);
    const Handle<ParkingPlaceView> place =
        Instantiate(ViewFactory::GetPrefab("ParkingPlaceView"))->GetComponent<ParkingPlaceView>();
    const Handle<SceneObject> marker = place->GetObject().Find("Marker");
    const float markerHeight = marker->GetTransform().LocalScale().y;
    const Vector3 start = Where();
    // Moves the place along x relative to where the car stands: 0 puts it under the car, 40 puts
    // the car outside.
    const auto placeAt = [&](float x) { place->SetPosition({start.x + x, start.y, start.z}, Heading()); };
    placeAt(0.0f);
    place->SetVisibility(ParkingPlaceVisibility::PickupDestination);
    place->SetVehicle(Car());
    const Handle<World::IParkingIndicator> indicator = World::IParkingIndicator::Current();
    ASSERT_TRUE(indicator);
    // The delay keeps the prefab's value here, so a second's worth of frames fills part of the
    // indicator and the progress can be compared later.
    for (int frame = 0; frame < 60; ++frame)
        FrameAt(0.0f);
    const float stood = indicator->FillAmount();
    ASSERT_GT(stood, 0.2f);
    // The box is the car's bounds with 1 added to each dimension: a car 2 wide gets a box 3 wide,
    // half a unit more on either side.
    const Vector3 box = Vehicle().VehiclePhysics()->LocalBounds().Size() + Vector3(1.0f);
    const Vector3 painted = marker->GetTransform().WorldScale();
    EXPECT_NEAR(painted.x, box.x, 1e-3f);
    EXPECT_NEAR(painted.z, box.z, 1e-3f);
    // Width and length follow the car, but the marker's height stays the prefab's.
    EXPECT_EQ(marker->GetTransform().LocalScale().y, markerHeight);

    for (const float away : {40.0f, 0.0f}) // Out of the box and back, fast
    {
        placeAt(away);
        FrameAt(3.0f);
        // Hidden in both rounds, outside the box and inside it, because the car is too fast to
        // count in either.
        EXPECT_FALSE(indicator->IsVisible()) << away;
    }
    FrameAt(0.0f);
    EXPECT_TRUE(indicator->IsVisible());
    // Not below what it showed before the fast frames, so leaving at speed has not cost the
    // progress.
    EXPECT_GE(indicator->FillAmount(), stood) << "the count goes on";

    placeAt(40.0f);
    FrameAt(0.0f);
    placeAt(0.0f);
    FrameAt(0.0f);
    // The same trip at rest does reset it: 0.01 is the first frame of a new count, far below the
    // 0.2 that had been passed.
    EXPECT_NEAR(indicator->FillAmount(), 0.01f, 1e-4f) << "a slow vehicle outside the box starts again";
    place->GetObject().Destroy();
}

TEST_F(WorldObjects, ALoadButtonStaysWhileAnyPartOfTheVehicleIsNearAndGoesWithItsView)
{
    Drive();
    // The car has several colliders on the vehicles' layer, and each of them enters and leaves a
    // trigger by itself.
    std::vector<Handle<Collider>> parts;
    for (const Handle<Collider>& collider : Vehicle().GetComponentsInChildren<Collider>())
        if (collider->GetObject().Layer() == World::Layers::Get().LayerVehicles)
            parts.push_back(collider);
    ASSERT_GE(parts.size(), 2u);

    const auto item =
        Instantiate(ViewFactory::GetPrefab("ItemQuantityWorldObjectView"))->GetComponent<ItemQuantityWorldObjectView>();
    // At 300 above the car no real contact can mix with the ones that are reported by hand below.
    item->GetTransform().SetPosition(Where() + Vector3(0.0f, 300.0f, 0.0f)); // Out of reach of the real triggers
    Frame();
    // The contacts are passed in through the listener interface, which lets the test choose which
    // part enters and when.
    ITriggerListener& trigger = *item;
    const auto shown = [&] { return item->GetComponentInChildren<UI_WorldObjectButton>(Search::IncludeInactive)->IsVisible(); };

    item->SetAttachButtonActive(true);
    EXPECT_FALSE(shown());
    // Two parts go in and one comes out below, so a view that merely noted the last event would
    // hide the button too early.
    trigger.OnTriggerEnter(*parts[0]);
    trigger.OnTriggerEnter(*parts[1]);
    EXPECT_TRUE(shown());
    Frame();
    std::string words; // What the button does, besides its picture of a truck
    for (const Handle<Label>& label : item->GetComponentsInChildren<Label>())
        words += label->Text();
    EXPECT_EQ(words, "Load");
    trigger.OnTriggerExit(*parts[0]);
    EXPECT_TRUE(shown()) << "another part is still inside";
    item->SetAttachButtonActive(false);
    EXPECT_FALSE(shown());
    // The button is back without a new contact, so the part that is still inside was remembered
    // while the button was switched off.
    item->SetAttachButtonActive(true);
    EXPECT_TRUE(shown());

    // The object is still there after its view is destroyed, as the button can still be asked
    // whether it shows. A later contact must not bring it back.
    item->DestroyView(false);
    EXPECT_FALSE(shown());
    trigger.OnTriggerEnter(*parts[0]);
    EXPECT_FALSE(shown()) << "a destroyed view may no longer be loaded";
}

TEST_F(WorldObjects, ALoadOfTheTownShowsTheLivesItHasLeftOverItWhenItFalls)
{
    Drive();
    std::vector<std::string> loads = Resources::ListTemplates("Prefabs");
    std::erase_if(loads, [](const std::string& path) { return !path.starts_with("Prefabs/Cargo/"); });
    // Guards the loop: if the folder were renamed, the list would be empty and no load would be
    // checked.
    ASSERT_GE(loads.size(), 10u);
    for (const std::string& path : loads)
    {
        // Each load is created high above the car, so it is in the air when it is dropped and does
        // not land within the one frame.
        const auto load = Instantiate(Resources::RequireTemplate(path), Where() + Vector3(0, 300, 0), Quaternion())
                              ->GetComponent<World::Cargo>();
        // The handler does nothing; it is there so that the load's Broken signal has a listener
        // while the load falls.
        const Connection watched = load->Broken.Connect([] {});
        load->SetLives(3);
        load->Lives = 2;
        load->Drop();
        Frame();
        const auto label = load->GetComponentInChildren<Ui::UI_WorldObjectLabel>(Search::IncludeInactive);
        ASSERT_TRUE(label) << path;
        EXPECT_TRUE(label->IsVisible()) << path;
        // 2 of 3 lives are 66.67 percent, and the label cuts the fraction off instead of rounding
        // to 67.
        EXPECT_EQ(label->GetComponentInChildren<Label>(Search::IncludeInactive)->Text(), "66%") << path;
        // Removed at once, so that the next load does not appear inside this one.
        load->GetObject().DestroyNow();
    }
}

TEST_F(WorldObjects, ACardAtTheTopLevelShowsItsCardsFull)
{
    SetMoney(100'000'000);
    // At most 20 steps, so an upgrade that stops working ends in the assertion below and not in an
    // endless loop.
    for (int level = 0; level < 20 && !Car()->Upgradable().IsMaxLevel(); ++level)
    {
        GiveCardsForNextLevel(Car()->Upgradable());
        Car()->CanUpgrade()->Execute(true);
    }
    ASSERT_TRUE(Car()->Upgradable().IsMaxLevel());
    Play("click CarsButton\nwait 2");
    const auto card = ViewFactory::GetView<VehicleSaleInfoGarageMenuView>(Car());
    ASSERT_TRUE(card);
    const auto bars = card->GetComponentsInChildren<ProgressBar>(Search::IncludeInactive);
    // The card has more than one bar, so the one for cards is picked by the name of its object.
    const auto cards = std::ranges::find_if(bars, [](const auto& bar) { return bar->GetObject().Name() == "Cards"; });
    ASSERT_NE(cards, bars.end());
    // At the top the required number is no measure any more, so the bar must show full instead of
    // empty.
    EXPECT_EQ((*cards)->Value(), 1.0f) << "no cards are required at the top";
}

TEST_F(WorldObjects, GarageVehiclesStandStillAndPreviewsAreDrawnWithoutBeingLeftInTheWorld)
{
    const auto garage = ViewFactory::GetView<VehicleObjectGarageView>(Car());
    ASSERT_TRUE(garage);
    // Noted before the wait, so that a car which sinks or drops shows as a distance from its first
    // place.
    const Vector3 seated = garage->VehicleObject()->GetTransform().Position();
    Play("wait 3");
    EXPECT_LT(Distance(garage->VehicleObject()->GetTransform().Position(), seated), 0.01f) << "a garage vehicle never falls";

    Play("click CarsButton\nwait 2");
    const auto preview = ViewFactory::GetView<VehicleObjectPreviewView>(Car());
    ASSERT_TRUE(preview);
    const Ref<RenderTexture> texture = preview->GetPreviewTexture();
    EXPECT_EQ(texture, preview->GetPreviewTexture()) << "one picture, drawn again on each change";
    EXPECT_EQ(texture->Width(), 256);
    EXPECT_EQ(texture->Height(), 256);
    EXPECT_TRUE(texture->HasDepth());
    EXPECT_EQ(texture->AntiAliasing(), 2);
    // Draws the picture once more outside its normal turn. Afterwards the vehicle has to be
    // inactive again, as it is needed only for the drawing.
    preview->UpdatePreviewTexture();
    EXPECT_FALSE(preview->VehicleObject()->GetObject().IsActiveSelf()) << "no physics step may see it";
}

/// The garage drawn, so that the pictures of its cars can be seen.
class DrawnGarage : public GarageVisit
{
protected:
    // The pictures and atlas pages of these tests reach the device by being drawn, which the base
    // fixture's usual session does not do.
    DrawnGarage() : GarageVisit(true) {}
};

TEST_F(DrawnGarage, ACarPictureLeavesTheDeviceWithItsScreenAndIsThereAgainWhenTheScreenIsBack)
{
    // Opens the cars' screen and gives the chosen car's picture, or null if its view is missing,
    // which the callers assert against.
    const auto shown = [this] {
        Play("click CarsButton\nwait 1");
        const auto preview = ViewFactory::GetView<VehicleObjectPreviewView>(Car());
        return preview ? preview->GetPreviewTexture() : nullptr;
    };
    // Counts the pixels that are not fully transparent, which is the part of the picture that the
    // car covers.
    const auto covered = [](const RenderTexture& texture) {
        const Bitmap picture = texture.ReadPixels();
        return std::ranges::count_if(picture.Pixels, [](Color32 pixel) { return pixel.A > 0; });
    };
    const Ref<RenderTexture> first = shown();
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->IsCreated());
    const auto car = covered(*first);
    // At least a twentieth of the picture: 65536 pixels divided by 20 is 3276.
    EXPECT_GT(car, 256 * 256 / 20) << "the car is in its picture";

    Play("click BackButton\nuntil window GarageMenu\nwait 1");
    EXPECT_FALSE(first->IsCreated()) << "the picture is not kept while its screen is away";
    const Ref<RenderTexture> again = shown();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->IsCreated()) << "the picture is drawn again as soon as its screen is back";
    // The same number of covered pixels shows that the car was drawn again, and not just an empty
    // texture created.
    EXPECT_EQ(covered(*again), car);

    Play("click BackButton\nuntil window GarageMenu\nclick StartButton\nuntil window HudMenu\nwait 1");
    EXPECT_FALSE(again->IsCreated()) << "nor while the garage is away";
}

TEST_F(DrawnGarage, TheGaragesAtlasPagesLeaveTheDeviceInTheTownAndAreReadAheadAsTheGarageComesBack)
{
    // Lists the pages that are on the device now. Many sprites share a page, so each page is taken
    // once, and a sprite whose texture is not loaded is passed over.
    const auto onDevice = [](std::initializer_list<AtlasName> atlases) {
        std::vector<Ref<Texture>> pages;
        for (const AtlasName atlas : atlases)
            for (const Ref<Sprite>& sprite : Sprite::InAtlas(EnumName(atlas)))
                if (const Ref<Texture>& page = sprite->LoadedTexture();
                    page && As<PixelTexture>(page)->IsOnDevice() && std::ranges::find(pages, page) == pages.end())
                    pages.push_back(page);
        return pages;
    };
    // The atlases that the town keeps loaded.
    const auto town = {AtlasName::MainAtlas, AtlasName::CardAtlas, AtlasName::GameAtlas};
    // The chevy is more than the player can pay, so confirming leads to the crystal dialog, whose
    // pictures are the ones followed below.
    Play("click CarsButton\nclick chevy/SelectButton\nuntil dialog ConfirmVehiclePurchase\nclick ConfirmButton");
    Play("until dialog ConvertCrystals\nwait 1");
    const std::vector<Ref<Texture>> garage = onDevice(town);

    // A job to earn what the car costs is driven in the town.
    Play("click EarnButton\nuntil window HudMenu\nwait 1");
    // Pages that the HUD uses may stay on the device, so they are collected to be kept apart from
    // the ones let go.
    const std::vector<Ref<Texture>> hud = onDevice({AtlasName::GameAtlas});
    EXPECT_FALSE(hud.empty()) << "the HUD keeps the pages that it draws";
    std::vector<Ref<Texture>> gone;
    for (const Ref<Texture>& page : garage)
        if (page->WasLetGo())
            gone.push_back(page);
    // Without a page that was let go, the two loops over them would pass without checking
    // anything.
    ASSERT_FALSE(gone.empty()) << "the dialog's pictures stay on the device in the town";
    for (const Ref<Texture>& page : gone)
        EXPECT_EQ(std::ranges::find(hud, page), hud.end()) << page->Name << " goes while the HUD draws it";

    // Quitting the job leads back to the purchase that it was meant to pay for, and so to the
    // dialog's pictures.
    Play("key Escape\nuntil dialog InGamePause\nclick QuitButton\nclick ConfirmButton\nuntil dialog ConfirmVehiclePurchase");
    // Either answer is good: the page is back on the device, or its pixels have been read and wait
    // to be sent there.
    for (const Ref<Texture>& page : gone)
        EXPECT_TRUE(!page->WasLetGo() || As<PixelTexture>(page)->HoldsPixels()) << page->Name << " is not read ahead";
}

TEST_F(DrawnGarage, ThePagesThatTheGarageDrewLeaveTheDeviceBeforeTheLoadingScreenIntoTheTownIsDrawn)
{
    const auto page = [](std::string_view sprite) { return As<PixelTexture>(Texture::Load(Sprite::Find(sprite)->Page)); };
    // This sprite stands for the large page that the garage draws; the same page is followed
    // through the whole test.
    const std::string_view garageAlone = "icon_car";
    ASSERT_TRUE(page(garageAlone)->IsOnDevice()) << "the garage draws its large page";

    // Stops as soon as the loading screen is the window, since the page must have gone by then and
    // not some time during the loading.
    Play("click StartButton\nuntil window LoadingMenu");
    EXPECT_FALSE(page(garageAlone)->IsOnDevice()) << "the garage's page is held beside the loading screen's";
    // Off the device is not enough: the pixels must not be held in memory either while the town
    // loads.
    EXPECT_FALSE(page(garageAlone)->HoldsPixels()) << "the town reads the garage's page ahead";
    EXPECT_TRUE(page("bar_fill")->IsOnDevice()) << "the loading screen is drawn without its own page";
    Play("until window HudMenu\nwait 1");
    EXPECT_FALSE(page(garageAlone)->IsOnDevice() || page(garageAlone)->HoldsPixels());
    const std::vector<Ref<Sprite>> hud = Sprite::InAtlas(EnumName(AtlasName::GameAtlas));
    // One page on the device is enough, as the HUD does not need every sprite of its atlas at
    // once.
    EXPECT_TRUE(std::ranges::any_of(hud, [](const Ref<Sprite>& sprite) {
        return As<PixelTexture>(Texture::Load(sprite->Page))->IsOnDevice();
    })) << "the HUD is drawn without its own atlas";
}

TEST_F(DrawnGarage, TheLoadingScreensOwnPagesAreOffTheDeviceByTheTownsFirstFrame)
{
    // Half a second into the loading screen, so that it has drawn its pages and they can be found
    // on the device.
    Play("click StartButton\nuntil window LoadingMenu\nwait 0.5");
    std::vector<Ref<Texture>> pages;
    // Pages shared with other atlases are left out, because the town may rightly keep those.
    for (const std::string& name : Sprite::PagesOnlyOf(EnumName(AtlasName::LoadingAtlas)))
        if (const Ref<Texture> page = Texture::Load(name); As<PixelTexture>(page)->IsOnDevice())
            pages.push_back(page);
    ASSERT_FALSE(pages.empty()) << "the loading screen draws pages of its own";

    // The frame that ends the loading screen draws the town and its HUD, whose pictures would otherwise join them.
    Play("until window != LoadingMenu");
    // Checked in the first frame after the loading screen, before later frames could hide a page
    // that went too late.
    for (const Ref<Texture>& page : pages)
        EXPECT_FALSE(As<PixelTexture>(page)->IsOnDevice()) << page->Name;
    Play("until window HudMenu\nwait 1");
    // The second look, with the HUD up, catches a page that went in time but was brought back.
    for (const Ref<Texture>& page : pages)
        EXPECT_FALSE(As<PixelTexture>(page)->IsOnDevice()) << page->Name << " is drawn again";
}

// Most of the main atlas is drawn by the garage's menus alone, on a large page. The tutorials of a new player's first ride, the
// camera's settings and the pause menu's screens draw from the town's own pages, so that the large one never comes to the device;
// nor is it read ahead, and held, before the way to the garage.
TEST(DrawnTown, ANewPlayersFirstRideAndThePauseMenusScreensLeaveTheMainAtlasLargePageOffTheDeviceAndUnread)
{
    // Uses no fixture: GarageVisit would complete the tutorials and start in the garage, and this
    // test needs the new player's first ride.
    Playtest::Session session({.Width = 320, .Height = 180});
    Playtest::Interpreter player(session);
    const auto page = [](std::string_view sprite) { return As<PixelTexture>(Texture::Load(Sprite::Find(sprite)->Page)); };
    const auto onDevice = [&](std::string_view sprite) { return page(sprite)->IsOnDevice(); };
    const std::string_view garageAlone = "icon_car";
    // The two sprites must lie on different pages, or the tutorial's arrow alone would bring the
    // garage's page to the device.
    ASSERT_NE(Sprite::Find(garageAlone)->Page, Sprite::Find("tutorial_arrow")->Page);

    // A dialog's own page stays on the device only while the dialog draws it, so each is looked for while it shows.
    player.Run("until dialog MessageTutorial\nwait 1");
    EXPECT_TRUE(onDevice("character_brif_teacher"));
    EXPECT_FALSE(onDevice(garageAlone));
    // Loaded pixels would cost memory during the ride even though nothing draws them.
    EXPECT_FALSE(page(garageAlone)->HoldsPixels()) << "the loading screen into the town reads the garage's page";
    player.Run("through NextButton");
    EXPECT_FALSE(onDevice(garageAlone)) << "the tutorials draw the large page";

    player.Run(R"(click CameraButton
        until dialog CameraSettings
        wait 1)");
    // The slider's own page is there, which proves that the settings were really drawn when the
    // large page is found missing.
    EXPECT_TRUE(onDevice("slider_handle"));
    EXPECT_FALSE(onDevice(garageAlone));
    // Escape may or may not have closed the camera's settings, so they are closed by their button
    // only if they are still open. The second Escape then reaches the pause.
    player.Run(R"(key Escape
        wait 1
        if dialog == CameraSettings click CloseButton
        until dialog None
        key Escape
        until dialog InGamePause
        click SettingsButton
        until window SettingsMenu
        wait 1)");
    EXPECT_TRUE(onDevice("backdrop"));
    EXPECT_FALSE(onDevice(garageAlone));
    player.Run(R"(click BackButton
        until dialog InGamePause
        wait 1)");
    EXPECT_FALSE(onDevice(garageAlone)) << "the camera's settings or the pause menu's screens draw the large page";
    EXPECT_FALSE(page(garageAlone)->HoldsPixels());

    // The next launch opens the garage, and its loading screen reads the page on the way, a few frames in.
    player.Run("restart\nuntil window LoadingMenu\nwait 0.2\nexpect window == LoadingMenu");
    // Reading ahead has two stages, and the page may have passed from held pixels to the device
    // already.
    EXPECT_TRUE(page(garageAlone)->HoldsPixels() || onDevice(garageAlone)) << "the garage's page is not read ahead";
    player.Run("until window GarageMenu\nwait 1");
    EXPECT_TRUE(onDevice(garageAlone));
}

TEST_F(WorldObjects, APurchaseDialogLeavesTheCardVehicleItsUpgrades)
{
    const Ref<VehicleSaleInfo> ranger = CurrentPlayer().GetGarage()->GetVehicleById("ranger");
    // Fits the first skin and the first wheels, so that the ranger's picture has upgrade objects
    // that could be lost.
    for (const auto& category : ranger->UpgrageCategories())
        if (category->GetUpgradeType() == UpgradeType::Skin || category->GetUpgradeType() == UpgradeType::Wheels)
            category->Upgrades().front()->SetIsEnabled(true);
    Play("click CarsButton\nwait 2");
    const auto card = ViewFactory::GetView<VehicleObjectPreviewView>(ranger);
    ASSERT_TRUE(card);
    // Collects the upgrade objects that the preview views hold now, in the order of the
    // categories, and skips upgrades that have no view or no object.
    const auto installed = [&] {
        std::vector<Handle<World::AbstractUpgrade>> objects;
        for (const auto& category : ranger->UpgrageCategories())
            for (const Ref<VehicleUpgrade>& upgrade : category->Upgrades())
                if (const auto view = ViewFactory::GetView<VehicleUpgradeObjectPreviewView>(upgrade))
                    if (view->UpgradeObject())
                        objects.push_back(view->UpgradeObject());
        return objects;
    };
    const auto before = installed();
    // An empty list before and after would be equal as well, and would prove nothing.
    ASSERT_FALSE(before.empty());
    // The dialog is opened and closed without buying, so the ranger stays on offer and only the
    // dialog's picture comes and goes.
    Play(R"(
        click ranger/SelectButton
        until dialog ConfirmVehiclePurchase
        wait 1
        click CloseButton
        wait 2
    )");
    // Handles are compared, so objects that were removed and built anew would not pass for the
    // ones that were there before.
    EXPECT_EQ(installed(), before) << "the dialog's picture has upgrade views of its own";
}
}
}
