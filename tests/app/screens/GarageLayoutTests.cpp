// The garage with what it offers over itself, held across and upright.

#include "../map/MapGame.h"
#include "ScreenBoxes.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/render/Camera.h"
#include "presentation/objects/VehicleObjectViews.h"
#include "presentation/windows/GarageWindowView.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/controls/SimpleButton.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/physics/IVehiclePhysics.h"

namespace Autoryn
{
namespace
{
using namespace Testing;

class GarageLayout : public MapGame, public testing::WithParamInterface<std::pair<int, int>>
{
protected:
    GarageLayout() : MapGame({.Width = GetParam().first, .Height = GetParam().second, .Render = false}) {}

    /// Across he stands in the corner below and beside the car; upright, below it and above the menu.
    static void ExpectInstructorBesideTheCar()
    {
        std::vector<ScreenBox> instructor;
        for (const char* part : {"Character", "Bubble", "Face"})
            for (const ScreenBox& box : Shown("MessageTutorialDialogView", part))
                instructor.push_back(box);
        const std::vector<ScreenBox> car = Car();
        ASSERT_EQ(car.size(), 7u);
        ExpectClear(instructor, car);
        ExpectWithin(Shown("MessageTutorialDialogView", "Face"), Shown("MessageTutorialDialogView", "Bubble"));
    }

    /// The middle of the selected car on its turntable, and the middles of its body's sides, as the garage's camera sees them.
    static std::vector<ScreenBox> Car()
    {
        const auto view =
            Ui::ViewFactory::GetView<Presentation::VehicleObjectGarageView>(Economy::PlayerManager::SelectedVehicleSaleInfo());
        const Handle<Camera> camera = Camera::Main();
        if (!view || !view->VehicleObject() || !camera)
            return {};
        const Bounds body = view->VehicleObject()->VehiclePhysics()->GetBounds();
        std::vector<ScreenBox> points;
        for (const Vector3& side :
             {Vector3(0.0f), Vector3(1.0f, 0.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f),
              Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 0.0f, -1.0f)})
        {
            const Vector3 screen = camera->WorldToScreenPoint(body.Center + body.Extents * side);
            points.push_back({"the car", Vector2(screen), Vector2(screen)});
        }
        return points;
    }
};

TEST_P(GarageLayout, TheDailyRewardLeavesTheCarInSight)
{
    Play("through CloseButton\naway 90000\nwait 2\nuntil dialog DailyAward\nwait 2");
    const std::vector<ScreenBox> window = Shown("DailyAwardDialogView", "Window");
    // Whichever car is chosen, the longest too.
    for (const Ref<Economy::VehicleSaleInfo>& vehicle : ThePlayer().GetGarage()->VehiclesSaleInfos())
    {
        SCOPED_TRACE(vehicle->Id());
        vehicle->Purchase();
        ThePlayer().GetGarage()->SetSelectedVehicleInfo(vehicle);
        Play("wait 1");
        const std::vector<ScreenBox> car = Car();
        ASSERT_EQ(car.size(), 7u);
        ExpectClear(window, car);
    }
    // Across, it stands beside the car and over the start button's top; upright, between the car and the menu.
    if (GetParam().second > GetParam().first)
        for (const char* button : {"StoreButton", "CarsButton", "UpgradeButton", "CustomizeButton", "StartButton"})
            ExpectClear(window, Shown("GarageWindowView/Main/Menu", button));
}

TEST_P(GarageLayout, TheBadgesOfTheCarsAndTheUpgradesStandApart)
{
    // As after the campaign: new things among the cars, and parts that may be upgraded.
    Play("through CloseButton\nwait 1");
    auto& garage = *Ui::ViewFactory::GetView<Presentation::GarageWindowView>(RefOf(&ThePlayer()));
    garage.CarsButton().SetNotificationContent(true, 3);
    garage.SetUpgradePossibleUpgradeActive(true, 12);
    Play("wait 1");
    const std::vector<ScreenBox> cars = Shown("Menu/CarsButton", "Badge");
    const std::vector<ScreenBox> possible = Shown("Menu/UpgradeButton", "PossibleBadge");
    ASSERT_EQ(cars.size(), 1u);
    ASSERT_EQ(possible.size(), 1u);
    const float width = possible[0].Max.x - possible[0].Min.x;
    EXPECT_GE(possible[0].Min.x - cars[0].Max.x, width / 2.0f) << "two badges that touch read as one";
    ExpectClear(possible, Shown("Menu", "CarsButton"));
}

// A card that opens a level says so below its picture, over the bar that says the same, and leaves the picture, the
// number of cards and the name of what it is for in sight: as the wheel shows what it has given.
TEST_P(GarageLayout, TheWheelsCardsSayALevelIsReadyBelowTheirPicture)
{
    Play("through CloseButton\nclick WheelButton\nuntil dialog Suitcase\nwait 1");
    const auto box = [](const Transform& part) {
        ScreenBox found{part.GetObject().Path(), Vector2(1e9f), Vector2(-1e9f)};
        for (const Vector3& corner : RectTransform::Of(part.GetObject()).WorldCorners())
        {
            found.Min = Vector2(std::min(found.Min.x, corner.x), std::min(found.Min.y, corner.y));
            found.Max = Vector2(std::max(found.Max.x, corner.x), std::max(found.Max.y, corner.y));
        }
        return found;
    };
    std::vector<Handle<Transform>> cards;
    // The cards on show, each with its label hidden until it has something to say
    for (const Handle<RectTransform>& rect : Scene::Instance().FindComponents<RectTransform>(Search::IncludeInactive))
        if (const Handle<Transform> card = rect->GetTransform().Parent(); rect->GetObject().Name() == "Unlock" && card &&
                                                                          card->GetObject().IsActiveInHierarchy() &&
                                                                          card->Find("Turn/Front/Icon"))
            cards.push_back(card);
    ASSERT_FALSE(cards.empty());
    for (const Handle<Transform>& card : cards)
        card->Find("Unlock")->GetObject().SetActive(true);
    Play("wait 0.1");
    for (const Handle<Transform>& card : cards)
        ExpectClear({box(*card->Find("Unlock"))}, {box(*card->Find("Turn/Front/Icon")), box(*card->Find("Turn/Front/Count")),
                                                   box(*card->Find("Turn/Front/Description"))});
}

TEST_P(GarageLayout, ALockedPartShowsItsPadlockUntilTheCarHasTheCardsForTheLevelThatOpensIt)
{
    // The first car's suspension waits for the car's next level, and shows the car's cards for it.
    Play("through CloseButton\nclick UpgradeButton\nwait 1");
    const char* part = "Components/Content/Suspension/SelectButton";
    EXPECT_EQ(Shown(part, "Lock").size(), 1u);
    EXPECT_TRUE(Shown(part, "Unlock").empty());
    // Its count is of the car's cards and its own stars have nothing to show yet: it says which car and level open it.
    const auto onFace = []<class T>(std::string_view component, std::string_view name, const T*) {
        const std::string path = fmt::format("Components/Content/{}/SelectButton/Face/{}", component, name);
        for (const Handle<T>& found : Scene::Instance().FindComponents<T>())
            if (found->GetObject().Path().ends_with(path))
                return found;
        throw std::runtime_error("no " + path);
    };
    const auto labelOf = [&](std::string_view name) { return onFace("Suspension", name, (const Label*)nullptr)->Text(); };
    const auto cardIcon = [&](std::string_view component) {
        return onFace(component, "Cards/Icon", (const Image*)nullptr)->GetSprite();
    };
    EXPECT_TRUE(Shown(part, "Stars").empty());
    ASSERT_EQ(Shown(part, "Opens").size(), 1u);
    EXPECT_EQ(labelOf("Opens"), "Needs Pico level 2");
    EXPECT_EQ(labelOf("Cards/Text"), "0/3");
    EXPECT_EQ(cardIcon("Suspension"), Ui::SpriteManager::GetCarIconSpriteById("pico"));

    Economy::CardUpgradable<Economy::VehicleSaleInfoLevel>& level =
        Economy::PlayerManager::SelectedVehicleSaleInfo()->Upgradable();
    level.AddCards(level.RemainToNextLevel());
    Play("wait 1");
    EXPECT_TRUE(Shown(part, "Lock").empty()) << "a padlock over cards that are all there reads as a part that cannot be had";
    EXPECT_EQ(Shown(part, "Unlock").size(), 1u);

    // Open, it counts its own cards on its own stars.
    GiveMoney(100000);
    Economy::PlayerManager::SelectedVehicleSaleInfo()->Upgrade();
    Play("wait 1");
    EXPECT_TRUE(Shown(part, "Lock").empty());
    EXPECT_EQ(Shown(part, "Stars").size(), 1u);
    EXPECT_TRUE(Shown(part, "Opens").empty());
    EXPECT_EQ(cardIcon("Suspension"), cardIcon("Brakes"));
    EXPECT_NE(cardIcon("Suspension"), Ui::SpriteManager::GetCarIconSpriteById("pico"));
}

TEST_P(GarageLayout, TheUpgradeDialogLeavesTheCarsFiguresAndTheGainsThatItPreviewsInSight)
{
    Play("through CloseButton\nclick UpgradeButton\nclick Brakes/SelectButton\nclick UpgradeComponentButton\nuntil dialog "
         "ConfirmCategoryUpgrade\nwait 1");
    ExpectClear(Shown("ConfirmCategoryUpgradeDialogView", "Window"), Shown("VehicleSaleInfoGarageView", "Parameters"));
}

TEST_P(GarageLayout, TheCarsFiguresStandBelowTheTopBar)
{
    Play("through CloseButton\nclick UpgradeButton\nwait 2");
    const std::vector<ScreenBox> figures = Shown("VehicleSaleInfoGarageView", "Parameters");
    ASSERT_EQ(figures.size(), 1u);
    ExpectClear(figures, Shown("PlayerTopPanelView", "Vehicle"));
}

TEST_P(GarageLayout, TheInstructorSpeaksBesideTheCar)
{
    // The level tutorial, which starts in the garage's upgrades for a player whom no mission has shown an upgrade yet.
    ThePlayer().Tutorials().at(Economy::TutorialType::VehicleLevelUpTutorial)->SetIsCompleted(false);
    ThePlayer().Tutorials().at(Economy::TutorialType::UpgradeVehicleTutorial)->SetIsCompleted(false);
    Economy::CardUpgradable<Economy::VehicleSaleInfoLevel>& level =
        Economy::PlayerManager::SelectedVehicleSaleInfo()->Upgradable();
    level.AddCards(level.RemainToNextLevel());
    Reload();
    Play("click UpgradeButton\nuntil tutorial == VehicleLevelUpTutorial\nuntil dialog MessageTutorial\nwait 1");
    ExpectInstructorBesideTheCar();
}

TEST_P(GarageLayout, TheWorkshopsWelcomeLeavesTheCarInSight)
{
    // The upgrade tutorial, which leads from the map straight to the upgrades.
    Pass("school", 2);
    ThePlayer().Tutorials().at(Economy::TutorialType::UpgradeVehicleTutorial)->SetIsCompleted(false);
    OpenMap();
    Play("through CloseButton\nclick Actions/StartButton\nuntil tutorial == UpgradeVehicleTutorial\nuntil dialog "
         "FadeTutorial\nwait 1\nclick NextButton\nuntil highlight has ConfirmButton\nclick Highlight\nuntil window "
         "GarageMenu\nuntil dialog MessageTutorial\nwait 1");
    ExpectInstructorBesideTheCar();
}

// Over the looks, a new accessory's tutorial stood him across the name of the fourth tile, "Rear bumper" cut in two. Each name
// is whole in sight or wholly behind him, and the first three are in sight.
TEST_P(GarageLayout, TheStyleTutorialCutsNoTilesName)
{
    using namespace Economy;
    const auto& categories = PlayerManager::SelectedVehicleSaleInfo()->UpgrageCategories();
    const auto skins = *std::ranges::find(categories, UpgradeType::Skin, &VehicleUpgradeCategory::GetUpgradeType);
    skins->SetIsUseRandom(false);
    for (const Ref<VehicleUpgrade>& look : skins->Upgrades())
        look->SetIsShowed(true);
    (*std::ranges::find(skins->Upgrades(), "skin_flames", &VehicleUpgrade::UpgradeId))->Unlock();
    ThePlayer().Tutorials().at(TutorialType::CustomizeUpgradeTutorial)->SetIsCompleted(false);
    Play("click CustomizeButton\nuntil tutorial == CustomizeUpgradeTutorial\nuntil dialog MessageTutorial\nwait 1");
    ExpectInstructorBesideTheCar();
    const std::vector<ScreenBox> names = Shown("VehicleSaleInfoCustomizeMenuView/Categories", "Name");
    ASSERT_GE(names.size(), 6u);
    std::vector<ScreenBox> instructor = Shown("MessageTutorialDialogView", "Character");
    for (const ScreenBox& box : Shown("MessageTutorialDialogView", "Bubble"))
        instructor.push_back(box);
    int inSight = 0;
    for (const ScreenBox& name : names)
    {
        const bool covered = std::ranges::any_of(instructor, [&](const ScreenBox& box) { return box.Overlaps(name); });
        const bool hidden = std::ranges::any_of(instructor, [&](const ScreenBox& box) {
            return box.Min.x <= name.Min.x && name.Max.x <= box.Max.x && box.Min.y <= name.Min.y && name.Max.y <= box.Max.y;
        });
        EXPECT_TRUE(!covered || hidden) << name.Path << " is cut, from " << name.Min.x << " to " << name.Max.x;
        inSight += covered ? 0 : 1;
    }
    EXPECT_GE(inSight, 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, GarageLayout,
                         testing::Values(std::pair(1280, 720), std::pair(2340, 1080), std::pair(720, 1280),
                                         std::pair(1080, 2340)),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
}
}
