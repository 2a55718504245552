/*
 * Shows the garage's buttons, bars and lists one at a time for the new player's car and checks
 * what they display. The tests change the economy model, such as cards, levels, locks or the
 * mounted skin, and then read labels, animator flags and active states from the views. Several
 * hide a view before the change, to tell what it updates at once from what waits until it is shown
 * again. Helpers find the car's parts and categories by type, so the tests depend on what that car
 * comes with.
 */
#include "economy/core/RefLists.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "platform/canvas/controls/Toggle.h"
#include "presentation/garage/LevelBarViews.h"
#include "presentation/garage/UpgradePreview.h"
#include "presentation/garage/VehicleComponentMenuButtonView.h"
#include "presentation/garage/VehicleSkinColorViews.h"
#include "presentation/garage/VehicleUpgradeButtonView.h"
#include "presentation/garage/VehicleUpgradeCategoryListView.h"
#include "presentation/objects/VehicleUpgradeObjectViews.h"
#include "presentation/shop/ShopScreen.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/TooltipTutorialTargetWidget.h"
#include "ui/kit/controls/ScrollSnap.h"
#include "ui/kit/widgets/VehicleWidgets.h"
#include "world/vehicles/upgrades/Upgrades.h"

namespace Autoryn::Presentation
{
namespace
{
using enum VehicleComponentType;

/// The buttons of the garage's upgrade and customise screens, each shown alone for the new player's car.
class GarageButtons : public ShopScreen
{
protected:
    static Ref<VehicleSaleInfo> Car() { return CurrentPlayer().GetGarage()->SelectedVehicleInfo(); }

    // Gives an empty reference if the car has no such component. The tests use the result
    // unchecked, so they may ask only for types that the car has.
    static Ref<VehicleComponent> Part(VehicleComponentType type)
    {
        return FirstOrNone(Car()->Components(), [&](const auto& component) { return component->ComponentType() == type; });
    }

    static Ref<VehicleUpgradeCategory> Category(UpgradeType type)
    {
        return FirstOrNone(Car()->UpgrageCategories(), [&](const auto& category) { return category->GetUpgradeType() == type; });
    }

    static bool Flag(const BaseWidget& widget, const char* name) { return widget.Saver().GetBool(name); }

    /// The card label, which the animator hides at the top level.
    static std::string Cards(const Handle<Component>& button)
    {
        for (const Handle<Label>& label : button->GetComponentsInChildren<Label>(Search::IncludeInactive))
            if (label->GetTransform().Parent()->GetObject().Name() == "Cards")
                return label->Text();
        // Records a failure without ending the test, so the caller's own comparison is reported as
        // well.
        ADD_FAILURE() << "No card label";
        return "";
    }

    /// Whether the child of that name is switched on, hidden or not.
    static bool IsShown(const Handle<Component>& root, std::string_view name)
    {
        // The first object of that name decides. Its own switch is read, not that of its parents,
        // so a badge can count as shown while its button is hidden.
        for (const Handle<Transform>& object : root->GetComponentsInChildren<Transform>(Search::IncludeInactive))
            if (object->GetObject().Name() == name)
                return object->GetObject().IsActiveSelf();
        ADD_FAILURE() << "No " << name;
        return false;
    }
};

TEST_F(GarageButtons, AComponentButtonShowsTheCardsAndLevelStateOfItsNextStep)
{
    const auto locked = Part(Suspension);
    const auto top = Part(Engine);
    const auto ready = Part(Brakes);
    ASSERT_TRUE(locked->IsLocked());
    ASSERT_FALSE(ready->IsLocked());
    ICardUpgradable& vehicle = Car()->Upgradable();
    const int forVehicle = vehicle.RequiredToNextLevel();
    // Two cards short of the next level: if the vehicle needed 10, the locked component's label
    // would read "8/10".
    vehicle.SetCardsCollected(forVehicle - 2);
    top->Upgradable().SetCurrentLevelIndex(top->Upgradable().MaxLevel());
    // Adds exactly the missing cards, so the brakes are ready to upgrade but still at their old
    // level.
    ready->Upgradable().AddCards(ready->Upgradable().RemainToNextLevel());

    struct Case
    {
        // Cards is the expected label text. StarsWait is the flag of the stars widget inside the
        // button, which can differ from the button's own IsWaitUpgrade, as it does for the engine
        // at its top level.
        Ref<VehicleComponent> Component;
        std::string Cards;
        bool IsMaxLevel, IsWaitUpgrade, StarsWait;
    };
    // A locked component counts the cards that take its vehicle to the level that unlocks it.
    for (const Case& each : {
             Case{locked, fmt::format("{}/{}", forVehicle - 2, forVehicle), false, false, false},
             Case{top, "0/0", true, false, true},
             Case{ready, fmt::format("{0}/{0}", ready->Upgradable().RequiredToNextLevel()), false, true, true},
         })
    {
        SCOPED_TRACE(EnumName(each.Component->ComponentType()));
        const auto button = Show<VehicleComponentMenuButtonView>(each.Component);
        EXPECT_EQ(Cards(button), each.Cards);
        EXPECT_EQ(Flag(*button, "IsLocked"), each.Component == locked);
        EXPECT_EQ(Flag(*button, "IsMaxLevel"), each.IsMaxLevel);
        EXPECT_EQ(Flag(*button, "IsWaitUpgrade"), each.IsWaitUpgrade);
        // A locked one has no level of its own to show yet: its stars give way to the level of its vehicle that opens it.
        EXPECT_EQ(static_cast<bool>(button->GetComponentInChildren<LevelStarsWidget>()), each.Component != locked);
        // The search includes inactive objects because a locked component's stars are hidden but
        // still carry the flag.
        EXPECT_EQ(Flag(*button->GetComponentInChildren<LevelStarsWidget>(Search::IncludeInactive), "IsWaitUpgrade"),
                  each.StarsWait);
    }
}

TEST_F(GarageButtons, TheParameterPreviewOfAComponentIsWhatItsNextStepMakesOfTheVehicle)
{
    const auto top = Part(Engine);
    const auto ready = Part(Brakes);
    top->Upgradable().SetCurrentLevelIndex(top->Upgradable().MaxLevel());
    EXPECT_EQ(GetVehicleUpgradeParameters(*top), Car()->VehicleParams()) << "nothing follows the top level";

    // Each step replaces the parameters of the level before it.
    ICardUpgradable& levels = ready->Upgradable();
    // The loop below upgrades twice, so two levels must be left.
    ASSERT_GE(levels.MaxLevel() - levels.CurrentLevelIndex(), 2);
    for (int step = 0; step < 2; ++step)
    {
        const VehicleParameters before = Car()->VehicleParams();
        // The preview has to be taken before the upgrade. Afterwards the same call would describe
        // the level after that.
        const VehicleParameters nextLevel = GetVehicleUpgradeParameters(*ready);
        EXPECT_NE(nextLevel, before) << step;
        levels.AddCards(levels.RemainToNextLevel());
        levels.Upgrade();
        EXPECT_EQ(Car()->VehicleParams(), nextLevel) << step;
    }
}

TEST_F(GarageButtons, ALevelBarCountsEveryComponentsLevelsAndAnimatesOnlyWhatItSees)
{
    const auto bar = Show<VehicleSaleInfoLevelBarView>(Car());
    const auto& widget = *bar->GetComponentInChildren<VehicleLevelPropgressBarWidget>();
    const int all = Car()->GetComponentMaxUpgradedCount();
    // The shares below divide by this count.
    ASSERT_GT(all, 0);
    // Turns a number of levels into the filled part of the bar: 3 of 30 levels would give 0.1.
    const auto share = [&](int levels) { return static_cast<float>(levels) / static_cast<float>(all); };
    // Collects just the cards that are missing and spends them, which raises the car's total by
    // one level.
    const auto levelUp = [](const Ref<VehicleComponent>& component) {
        ICardUpgradable& levels = component->Upgradable();
        levels.AddCards(levels.RemainToNextLevel());
        levels.Upgrade();
    };
    const int upgraded = Car()->GetComponentUpgradedCount();
    EXPECT_EQ(widget.RequiredValue(), all);
    EXPECT_EQ(widget.NewValue(), upgraded);
    EXPECT_FLOAT_EQ(widget.NewProgressBarValue(), share(upgraded));

    levelUp(Part(Brakes));
    // The bar was visible during the change, so it keeps the former count as the start of its
    // animation.
    EXPECT_EQ(widget.OldValue(), upgraded) << "counts up from what it showed";
    EXPECT_EQ(widget.NewValue(), upgraded + 1);
    EXPECT_FLOAT_EQ(widget.OldProgressBarValue(), share(upgraded));
    EXPECT_FLOAT_EQ(widget.NewProgressBarValue(), share(upgraded + 1));
    // Gives the animation time to run before the bar is hidden, so that the next part starts from
    // a settled display.
    Run(3.0f);

    bar->SetActive(false);
    levelUp(Part(Brakes));
    bar->SetActive(true);
    // Old and new value are equal, so nothing is left to animate. Both include the two upgrades
    // made since the bar was first shown.
    EXPECT_EQ(widget.OldValue(), upgraded + 2) << "a change made out of sight is shown as it stands";
    EXPECT_EQ(widget.NewValue(), upgraded + 2);
    EXPECT_FLOAT_EQ(widget.OldProgressBarValue(), share(upgraded + 2));
}

TEST_F(GarageButtons, AHiddenComponentButtonUpdatesItsBadgeAtOnceAndTheRestWhenShown)
{
    const auto brakes = Part(Brakes);
    const auto button = Show<VehicleComponentMenuButtonView>(brakes);
    ASSERT_FALSE(IsShown(button, "Badge"));
    // From here on the button is inactive, and only what it updates while hidden can change.
    button->SetActive(false);
    brakes->Upgradable().AddCards(brakes->Upgradable().RemainToNextLevel());
    ASSERT_EQ(brakes->NewCount(), 1);
    EXPECT_TRUE(IsShown(button, "Badge"));
    // The animator flag still shows the old state, although the cards are already there and the
    // badge is on.
    EXPECT_FALSE(Flag(*button, "IsWaitUpgrade"));

    button->SetActive(true);
    EXPECT_TRUE(Flag(*button, "IsWaitUpgrade"));
    const int required = brakes->Upgradable().RequiredToNextLevel();
    // Collected and required cards are equal now, so the label repeats one number.
    EXPECT_EQ(Cards(button), fmt::format("{0}/{0}", required));
}

TEST_F(GarageButtons, TheStarsArrowIsMirroredOnTheRightHalfOfTheScreen)
{
    const auto button = Show<VehicleComponentMenuButtonView>(Part(Brakes));
    const Vector3 middle = button->GetTransform().Position();
    // Both shifts start from the original position and don't add up. The first puts the button on
    // the left half of the screen, the second on the right.
    for (const auto& [shift, scale] : {std::pair{-300.0f, 1.0f}, {300.0f, -1.0f}})
    {
        button->GetTransform().SetPosition(middle + Vector3{shift, 0.0f, 0.0f});
        // The target is requested again after each move, since its arrow depends on where the
        // button is at that time.
        const auto target = As<TooltipTutorialTargetWidget>(button->GetVehicleComponentLevelBarTooltipTutorialTarget());
        // Only the horizontal scale changes sign; anchor and angle stay the same on both halves.
        EXPECT_EQ(target->ArrowScale, Vector3(scale, 1.0f, 1.0f)) << shift;
        EXPECT_EQ(target->ArrowNormalziedPosition, Vector2(0.5f, 0.85f));
        EXPECT_EQ(target->ArrowAngle, 0.0f);
    }
}

TEST_F(GarageButtons, AnUpgradeThatUnlocksBecomesTheListsFocusWhenNoOtherIsNew)
{
    const auto category = Category(UpgradeType::Wheels);
    const auto& upgrades = category->Upgrades();
    // The search skips the first upgrade, so a list that simply rests at its beginning can't pass
    // the scroll check by accident.
    const auto late = std::find_if(upgrades.begin() + 1, upgrades.end(), [](const auto& upgrade) { return upgrade->IsLocked(); });
    ASSERT_NE(late, upgrades.end()) << "a locked upgrade after the first";
    // Marks the others as already seen and leaves the locked one as the only new upgrade, so
    // nothing else competes for the focus.
    for (const Ref<VehicleUpgrade>& upgrade : upgrades)
        upgrade->SetIsShowed(upgrade != *late);

    const auto list = Show<VehicleUpgradeCategoryListView>(category);
    (*late)->Unlock();
    const auto button = ViewFactory::GetView<VehicleUpgradeButtonView>(*late);
    EXPECT_TRUE(button->GetObject().IsActiveSelf()) << "shown at once";
    // The list picks its focus again here, after the unlock, and the frames that follow let it
    // scroll there.
    list->ResetScroll();
    Run(1.5f);
    // Compares addresses, so the snap has to aim at this very button and not at one that looks
    // like it.
    EXPECT_EQ(list->GetComponentInChildren<ScrollSnap>()->Target().Get(), &button->GetTransform());
}

TEST_F(GarageButtons, AnUpgradeButtonShowsItsLuxuryWithASignAndABareZero)
{
    const auto button = Show<VehicleUpgradeButtonView>(Category(UpgradeType::Wheels)->Upgrades().front());
    for (const auto& [luxury, shown] : {std::pair{15, "+15"}, {-3, "-3"}, {0, "0"}})
    {
        button->SetLuxury(luxury);
        // Texts puts bars around each label, so the whole label must match: "+0" would not pass
        // for "0", nor would "10".
        EXPECT_NE(Texts(button).find(std::string("|") + shown + "|"), std::string::npos) << Texts(button);
    }
}

TEST_F(GarageButtons, ASkinsColourRowShowsItsUnlockedColoursOnlyWhileTheSkinIsMounted)
{
    const auto category = Category(UpgradeType::Skin);
    // A second skin is needed later, to take the first one off.
    ASSERT_GE(category->Upgrades().size(), 2u);
    const auto skin = As<VehicleSkin>(category->Upgrades()[0]);
    // The skin is mounted before its row is shown, so the row should start out visible.
    category->SetEnabledUpgrade(skin);
    const auto& colors = skin->Colors();
    skin->Colors()[1]->Unlock();
    // With colour 1 unlocked and at least one still locked, the loop below meets both cases.
    ASSERT_TRUE(std::ranges::any_of(colors, [](const auto& color) { return color->IsLocked(); }));

    const auto row = Show<VehicleUpgradeColorView>(skin);
    EXPECT_TRUE(row->GetObject().IsActiveSelf());
    for (const Ref<VehicleUpgradeColor>& color : colors)
    {
        SCOPED_TRACE(color->Index());
        const auto swatch = ViewFactory::GetView<AbstractVehicleSkinColorView>(color);
        ASSERT_TRUE(swatch);
        // The colour that the skin comes in has a button of its own kind.
        EXPECT_EQ(Is<VehicleSkinDefaultColorView>(swatch), color->Index() == 0);
        // Locked colours have a swatch as well, but it is switched off.
        EXPECT_EQ(swatch->GetObject().IsActiveSelf(), !color->IsLocked());
        EXPECT_EQ(swatch->GetTransform().Parent().Get(), &row->GetTransform());
    }

    // Mounting another skin takes this one off, and the row hides without being shown anew.
    category->SetEnabledUpgrade(category->Upgrades()[1]);
    EXPECT_FALSE(row->GetObject().IsActiveSelf());
    category->SetEnabledUpgrade(skin);
    EXPECT_TRUE(row->GetObject().IsActiveSelf());
}

TEST_F(GarageButtons, AnUpgradeObjectPlacedByHandShowsAndColoursItsOwnUpgrade)
{
    // Builds the object directly, without Show, as if it had been placed in a scene.
    const Handle<SceneObject> object = SceneObject::Create("Paint");
    const auto skin = object->AddComponent<World::SkinUpgrade>();
    // Two colours, so that index 1 is valid and differs from the first.
    skin->Colors = {Colors::Red, Colors::Green};
    const auto view = object->AddComponent<VehicleUpgradeObjectGameView>();
    // The view was given no upgrade; it has found the component on its own object.
    EXPECT_EQ(view->UpgradeObject().Get(), skin.Get());
    view->SetColorIndex(1);
    EXPECT_EQ(skin->SelectedColor(), 1);
    // The test created this object itself, so it also removes it.
    object->Destroy();
}

TEST_F(GarageButtons, TheRandomToggleMirrorsItsCategoryAndATapWritesItBack)
{
    const auto category = Category(UpgradeType::Wheels);
    // Set before the list is shown, so the toggle has to take its first state from the model.
    category->SetIsUseRandom(true);
    const auto list = Show<VehicleUpgradeCategoryListView>(category);
    const auto toggle = list->GetComponentInChildren<Toggle>();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_NE(Texts(list).find("Wheels:"), std::string::npos) << Texts(list);

    int raised = 0;
    const Connection counted = category->IsUseRandomChanged.Connect([&] { ++raised; });
    toggle->SetOn(false); // As a tap reports it
    EXPECT_FALSE(category->IsUseRandom());
    category->SetIsUseRandom(true);
    EXPECT_TRUE(toggle->IsOn());
    // One change comes from the tap and one from the model. If the toggle wrote the model's value
    // back as another change, there would be three.
    EXPECT_EQ(raised, 2) << "the toggle's echo of the model changes nothing";
}
}
}
