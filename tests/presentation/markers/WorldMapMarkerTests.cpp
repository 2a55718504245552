/*
 * Opens the world map for a new player and checks the pins that stand for mission packs: what a
 * tap on one posts, how it fades and clamps, and which state, counts and icons it shows. A pin is
 * reached by a canvas path built from its pack's tag, and the outcome is read from the game event
 * queue, the scene's objects or the animator's triggers. Some tests set a pin's state directly,
 * others change the city, the job or the configuration and let the pin follow. Fades and rebuilt
 * pins need frames to pass, while triggers are read without any in between.
 */
#include "control/events/DialogEvents.h"
#include "economy/city/City.h"
#include "economy/config/ConfigHelper.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/events/SelectionEvents.h"
#include "economy/core/persistence/PersistanceStorage.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/AbstractMission.h"
#include "economy/missions/MissionPack.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/store/CardPurchase.h"
#include "platform/canvas/CanvasFixture.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/canvas/graphics/Sprite.h"
#include "presentation/markers/WorldMapMarkerViews.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/root/maps/MapMarkerSettings.h"
#include "ui/root/maps/WorldMapRender.h"
#include "ui/root/maps/WorldMapWidget.h"

namespace Autoryn::Presentation
{
namespace
{
/// The world map of a new player, under the built-in configuration.
class PackMarkers : public Testing::CanvasFixture
{
protected:
    // Storage comes before the settings, and the map's root is enabled before the map is shown.
    // The map is then moved and given 30 frames, because taps are aimed at where a pin lies on the
    // canvas and need it at rest.
    PackMarkers()
    {
        EntityContainer::Instance().SetPersistanceStorage(MakeRef<MemoryPersistanceStorage>());
        PlayerManager::LoadSettings();
        Instantiate(Resources::RequireTemplate("Prefabs/MapScene"));
        WorldMapRender::Instance()->EnableMapRoot();
        Show(R"("/Map": "ui/maps/WorldMap")");
        Get<WorldMapWidget>("Map").SetPosition({250.0f, 0.0f, -110.0f}, true);
        Frames(30);
    }

    // The tag "school" gives "Map/Markers/PlayerWorldMapMarkersView/Pack_school"; the tests append
    // the path of a part to it.
    static std::string Pin(const std::string& tag) { return "Map/Markers/PlayerWorldMapMarkersView/Pack_" + tag; }
    // The area is measured on each call, so the tap finds the pin wherever the map has put it by
    // then.
    void TapPin(const std::string& tag) const { Tap(AreaOf(Pin(tag) + "/Body/PackButton").Center()); }
    // PopEvent takes the event out of the queue, which is why a second call for the same type can
    // prove that it was posted once.
    static GameEventQueue& Events() { return GameEventSystem::Instance().EventQueue(); }
};

// Three packs give the three answers: one lacks its vehicle and offers it, one lacks completed
// missions and says how many, and one is open and becomes the city's selected pack.
TEST_F(PackMarkers, ATapSelectsOffersTheVehicleOrSaysWhatIsMissing)
{
    TapPin("parking");
    EXPECT_TRUE(Events().PopEvent<ShowConfirmVehiclePurchaseDialogControlEvent>());

    TapPin("challenge");
    EXPECT_EQ(Events().PopEvent<WarningMessageEvent>()->Message, "Missions still to complete: 6");
    // None of the 6 required missions is done, so the plate reads 0/6 and the warning above counts
    // 6 - 0 = 6 still to complete.
    EXPECT_EQ(Get<Label>(Pin("challenge") + "/Body/Details/Requirements/Plate/Text").Text(), "Missions 0/6");

    TapPin("school");
    EXPECT_TRUE(Events().PopEvent<MissionSelectedControlEvent>());
    EXPECT_EQ(PlayerManager::GetCity()->GetSelectedMissionPack()->GetMissionPackInfo().MissionPackTag(), "school");
    const Transform& pin = Get<Transform>(Pin("school"));
    // The chosen pin is moved to the end of its siblings: among n children its index is n - 1.
    EXPECT_EQ(pin.SiblingIndex(), pin.Parent()->ChildCount() - 1);
}

// The first round turns the pin back on in the middle of its fade, after 2 frames, and the second
// when the fade is over, after 30. In both it must still be active 30 frames later, so an
// interrupted fade must not go on to switch it off.
TEST_F(PackMarkers, APinFadesOutBeforeItIsDeactivatedAndCanComeBack)
{
    auto& pin = Get<MissionPackWorldMapMarkerView>(Pin("school"));
    for (const int frames : {2, 30})
    {
        pin.SetActive(false);
        Frames(frames);
        EXPECT_EQ(pin.IsActive(), frames == 2);
        pin.SetActive(true);
        Frames(30);
        EXPECT_TRUE(pin.IsActive());
    }
}

// What it held while hidden is stale: the pin is pushed against the map's edge as far as it is now.
TEST_F(PackMarkers, APinShownAgainTakesItsClampAtOnce)
{
    for (const char* tag : {"school", "challenge"})
    {
        auto& pin = Get<MissionPackWorldMapMarkerView>(Pin(tag));
        AnimatorStateSaver& saver = *pin.GetComponent<AnimatorStateSaver>();
        const bool isClamped = Get<WorldMapMarkerWidget>(Pin(tag)).NormalizedOffset() >= 0.5f;
        // Switched off at the object and not through the view, so there is no fade to wait for.
        pin.GetObject().SetActive(false);
        // Plants the opposite of the right value. With an offset of 0.7 the pin is clamped, so
        // false is stored here, and only a fresh reading on being shown can turn it to true.
        saver.SetBool("IsClamped", !isClamped);
        pin.SetActive(true);
        // No frame has run since the pin was shown, so the value must be set within SetActive.
        EXPECT_EQ(saver.GetAnimator().GetBool("IsClamped"), isClamped) << tag;
    }
}

// Walks one pin through its states and looks for exactly one clamp trigger after a change, and
// none when the state is set again.
TEST_F(PackMarkers, OnlyANewStateSetsItsClampTrigger)
{
    using enum MissionPackMapMarkerViewState;
    auto& pin = Get<MissionPackWorldMapMarkerView>(Pin("school"));
    AnimatorStateSaver& saver = *pin.GetComponent<AnimatorStateSaver>();
    const Animator& animator = saver.GetAnimator();
    // Locked shares its trigger with Completed but counts as a state of its own, so going from one
    // to the other sets ClampCompleted again. The second Locked changes nothing, and its empty
    // name matches no trigger.
    const std::vector<std::pair<MissionPackMapMarkerViewState, std::string>> changes = {
        {Deselected, "ClampDeselected"}, {None, "Clamp"}, {Selected, "ClampSelected"}, {Completed, "ClampCompleted"},
        {Locked, "ClampCompleted"},      {Locked, ""}};
    // A known start that differs from the first entry, so that Deselected is a real change.
    pin.SetViewState(Completed);
    for (const auto& [state, clamp] : changes)
    {
        // Only the clamp triggers are cleared; the state's own triggers stay as they are from
        // round to round.
        for (const char* name : {"Clamp", "ClampSelected", "ClampDeselected", "ClampCompleted"})
            saver.ResetTrigger(name);
        pin.SetViewState(state);
        for (const char* name : {"Clamp", "ClampSelected", "ClampDeselected", "ClampCompleted"})
            EXPECT_EQ(animator.GetBool(name), name == clamp) << EnumName(state) << " " << name;
        // Locked has no trigger of its own name and uses that of Completed.
        EXPECT_TRUE(animator.GetBool(state == Locked ? "Completed" : EnumName(state))) << "the state's own trigger";
    }
}

// A pin's state follows its pack and whether any pack is chosen; a locked pack looks like a completed one.
TEST_F(PackMarkers, APinShowsWhetherItsPackIsChosenAndNoStateWhileNoneIs)
{
    City& city = *PlayerManager::GetCity();
    const std::vector<Ref<IMissionPack>> packs = city.GetMissionPacks();
    const Ref<IMissionPack> school = *std::ranges::find_if(
        packs, [](const Ref<IMissionPack>& pack) { return pack->GetMissionPackInfo().MissionPackTag() == "school"; });
    const auto saverOf = [&](const Ref<IMissionPack>& pack) -> AnimatorStateSaver& {
        return *Get<MissionPackWorldMapMarkerView>(Pin(pack->GetMissionPackInfo().MissionPackTag()))
                    .GetComponent<AnimatorStateSaver>();
    };
    // Clears the state triggers of all the packs before choosing, so whatever is set afterwards
    // comes from this choice. The assertion is allowed here because the lambda returns nothing; a
    // failure leaves only the lambda, and the test goes on.
    const auto choose = [&](const Ref<IMissionPack>& chosen) {
        for (const Ref<IMissionPack>& pack : packs)
            for (const char* name : {"None", "Selected", "Deselected", "Completed"})
                saverOf(pack).ResetTrigger(name);
        ASSERT_TRUE(city.SetSelectedMissionPack(chosen));
    };
    // Takes a function from a pack to the one trigger expected on its pin; the other three must be
    // unset. The name is made a std::string so that text is compared and not pointers.
    const auto expectStates = [&](const auto& stateOf) {
        for (const Ref<IMissionPack>& pack : packs)
            for (const char* name : {"None", "Selected", "Deselected", "Completed"})
                EXPECT_EQ(saverOf(pack).GetAnimator().GetBool(name), name == std::string(stateOf(pack)))
                    << pack->GetMissionPackInfo().MissionPackTag() << " " << name;
    };
    // Without a locked pack the first branch of both expectations below would go untested.
    ASSERT_TRUE(std::ranges::any_of(packs, &IMissionPack::IsLocked));

    choose(school);
    expectStates([&](const Ref<IMissionPack>& pack) {
        // The order of the checks is the rule: locked wins over chosen, and chosen over complete,
        // so a completed pack that is chosen shows as Selected.
        return pack->IsLocked() ? "Completed" : pack == school ? "Selected" : pack->IsComplete() ? "Completed" : "Deselected";
    });
    // The locked packs keep their state here, yet their trigger was just cleared and is expected
    // again. The state's trigger is thus set on a repeat too, unlike the clamp trigger. Completed
    // packs fall back to None with the rest.
    choose(nullptr);
    expectStates([](const Ref<IMissionPack>& pack) { return pack->IsLocked() ? "Completed" : "None"; });
}

TEST_F(PackMarkers, EveryPinHidesWhileTheChosenVehicleRunsAMissionAndComesBackWhenItEnds)
{
    const std::vector<Ref<IMissionPack>> packs = PlayerManager::GetCity()->GetMissionPacks();
    const auto pinsShown = [&] {
        return std::ranges::count_if(packs, [&](const Ref<IMissionPack>& pack) {
            return Get<MissionPackWorldMapMarkerView>(Pin(pack->GetMissionPackInfo().MissionPackTag())).IsActive();
        });
    };
    // All pins must be up at the start, or the later counts would not show that they went and came
    // back.
    ASSERT_EQ(pinsShown(), std::ssize(packs));

    const Ref<IMission> job = CurrentPlayer().GetJobMission(false);
    ASSERT_TRUE(job->CanStart()->IsOk());
    job->CanStart()->Execute(true);
    ASSERT_TRUE(PlayerManager::SelectedVehicleSaleInfo()->IsAnyActiveMission());
    // Long enough for the fade: a pin still counts as active until it has finished.
    Frames(30);
    EXPECT_EQ(pinsShown(), 0);

    ASSERT_TRUE(job->CanCancel()->IsOk());
    job->CanCancel()->Execute(true);
    ASSERT_FALSE(PlayerManager::SelectedVehicleSaleInfo()->IsAnyActiveMission());
    Frames(30);
    EXPECT_EQ(pinsShown(), std::ssize(packs));
}

// The counts show unless the pack is locked, where the requirement takes their place; a pack of no missions shows none.
TEST_F(PackMarkers, ALockedPinShowsItsRequirementInPlaceOfItsProgress)
{
    using enum MissionPackMapMarkerViewState;
    struct Case
    {
        int Completed, Total;
        MissionPackMapMarkerViewState State;
        bool Progress, Requirements;
    };
    auto& pin = Get<MissionPackWorldMapMarkerView>(Pin("school"));
    // Reads the part's own flag, so the result does not depend on whether its parents are shown.
    const auto shown = [&](const char* part) {
        return Get<Transform>(Pin("school") + "/Body/Details/" + part).GetObject().IsActiveSelf();
    };
    // The cases run on the same pin, so parts must also be switched off again: the third follows a
    // locked one, and its Requirements have to disappear although a pack with 0 of 0 missions
    // shows no counts either.
    for (const Case& each :
         {Case{2, 6, Deselected, true, false}, Case{2, 6, Locked, false, true}, Case{0, 0, Selected, false, false},
          Case{6, 6, Completed, true, false}, Case{6, 6, Locked, false, true}})
    {
        pin.SetViewState(each.State);
        pin.SetMissionCounts(each.Completed, each.Total);
        EXPECT_EQ(shown("Progress"), each.Progress) << each.Completed << "/" << each.Total << " " << EnumName(each.State);
        EXPECT_EQ(shown("Requirements"), each.Requirements) << EnumName(each.State);
    }
}

// Every type that a marker can be given, from the vehicle, the cargo, the places, a script's targets and the packs.
TEST_F(PackMarkers, EveryTypeOfMarkerHasItsIcons)
{
    const MapMarkerSettings& settings = *MapMarkerSettings::Instance();
    std::vector<std::string> types = {"Player", "ItemQuantityWorldObject"};
    // Goes through the enumeration itself, so a value added to it is checked here without further
    // work and fails until the settings have an icon for it.
    for (const ParkingPlaceVisibility visibility : EnumValues<ParkingPlaceVisibility>())
        if (visibility != ParkingPlaceVisibility::None)
            types.push_back(EnumName(visibility));
    for (const std::string& type : types)
        EXPECT_TRUE(settings.GetMarkerRenderSettings(type).SmallIcon) << type;

    for (const Ref<IMissionPack>& pack : PlayerManager::GetCity()->GetMissionPacks())
    {
        const std::string& tag = pack->GetMissionPackInfo().MissionPackTag();
        const Ref<Sprite> pin = settings.GetMarkerRenderSettings(tag).BigIcon;
        // Stops the test on a missing icon, since its attach points are read next.
        ASSERT_TRUE(pin) << tag;
        for (const char* point : {"PackName", "VehicleIcon"})
            EXPECT_TRUE(pin->AttachPoints.contains(point)) << tag << " " << point;
    }
}

// The configuration may spell a vehicle's id in other letters; a locked pack still offers that vehicle.
TEST_F(PackMarkers, ALockedPinOffersItsVehicleWhateverTheLettersOfItsId)
{
    const std::vector<Ref<IMissionPack>> packs = PlayerManager::GetCity()->GetMissionPacks();
    // A reference into packs, which therefore has to outlive it.
    const Ref<IMissionPack>& parking = *std::ranges::find_if(
        packs, [](const Ref<IMissionPack>& pack) { return pack->GetMissionPackInfo().MissionPackTag() == "parking"; });
    // Looked up while the id still has its usual spelling, so this is the vehicle that the offer
    // must match later.
    const Ref<VehicleSaleInfo> vehicle = PlayerManager::GetGarage()->GetVehicleById(parking->GetRequiredVehicleId());
    const auto first = As<AbstractMission>(parking->Missions().front());
    MissionInfo row = *first->ConfigMissionInfo();
    // The parameter is an unsigned char because toupper is undefined for negative values other
    // than EOF. An id such as ranger becomes RANGER.
    std::ranges::transform(row.required_car, row.required_car.begin(), [](unsigned char c) { return std::toupper(c); });
    // An id without small letters would come out unchanged, and the test would pass without trying
    // anything.
    ASSERT_NE(row.required_car, vehicle->Id());
    first->SetConfigMissionInfo(row);

    // The pin is made anew, as after a restart.
    Get<MissionPackWorldMapMarkerView>(Pin("parking")).DestroyView(false);
    Frames();
    // Comes after the old pin has gone; the tap below needs its replacement in place, hence the 30
    // frames.
    CurrentPlayer().Change();
    Frames(30);
    TapPin("parking");
    const auto offer = Events().PopEvent<ShowConfirmVehiclePurchaseDialogControlEvent>();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->Model, vehicle->GetCardPurchase());
    // The tap must lead to the offer alone, with no message about something missing.
    EXPECT_FALSE(Events().PopEvent<WarningMessageEvent>());
}

// Applying the configuration a second time must neither lose the link from pin to vehicle nor make
// a tap count twice.
TEST_F(PackMarkers, APinStillKnowsItsVehicleAndAnswersOnceAfterTheConfigurationIsAppliedAgain)
{
    ASSERT_TRUE(ConfigHelper::LastSuccessConfig());
    ASSERT_TRUE(ConfigHelper::Apply(ConfigHelper::LastSuccessConfig()));
    Frames(5);

    TapPin("parking");
    const auto offer = Events().PopEvent<ShowConfirmVehiclePurchaseDialogControlEvent>();
    ASSERT_TRUE(offer);
    // Packs and vehicle are fetched after the configuration is applied, so the offer is compared
    // with what the city and the garage hold now.
    const std::vector<Ref<IMissionPack>> packs = PlayerManager::GetCity()->GetMissionPacks();
    const Ref<IMissionPack>& parking = *std::ranges::find_if(
        packs, [](const Ref<IMissionPack>& pack) { return pack->GetMissionPackInfo().MissionPackTag() == "parking"; });
    EXPECT_EQ(offer->Model, PlayerManager::GetGarage()->GetVehicleById(parking->GetRequiredVehicleId())->GetCardPurchase());
    // A pin that had subscribed to its button twice would have posted a second offer.
    EXPECT_FALSE(Events().PopEvent<ShowConfirmVehiclePurchaseDialogControlEvent>());

    TapPin("school");
    EXPECT_TRUE(Events().PopEvent<MissionSelectedControlEvent>());
    EXPECT_FALSE(Events().PopEvent<MissionSelectedControlEvent>());
}
}
}
