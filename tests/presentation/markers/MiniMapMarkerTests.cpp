/*
 * Sets up the minimap over an in-memory player, changes the model underneath it and checks what
 * the markers do. A marker is found through ViewFactory by the model object it stands for: an
 * item, a vehicle or a parking place. Changes to cargo, vehicle, pause or job are followed by
 * Frames() before the marker is read, while a new mission selection and a new expiry time are
 * checked at once. Much of the state sits in shared instances (EntityContainer, PlayerManager,
 * FsmInfo, GameInfo, MissionSelection), so the fixture fills in what it needs before the scene
 * exists.
 */
#include "control/FsmInfo.h"
#include "control/machine/State.h"
#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/PersistanceStorage.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/AbstractFreerideMission.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/kinds/GarbageMission.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "platform/canvas/CanvasFixture.h"
#include "platform/canvas/graphics/Image.h"
#include "presentation/markers/MiniMapMarkerViews.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/controls/ProgressBar.h"
#include "ui/kit/views/ViewFactory.h"
#include "ui/root/maps/MapElementWidget.h"
#include "ui/root/maps/MapMarkerSettings.h"

namespace Autoryn::Presentation
{
namespace
{
/// In freeride, paused or not.
struct GameState final : IGameStateSource
{
    GameStatus Status() const override { return Paused ? GameStatus::GamePause : GameStatus::Game; }
    GameMode Mode() const override { return GameMode::Freeride; }
    bool IsSplashScreen() const override { return false; }
    bool IsTiresBurnedStateActive() const override { return false; }
    Ref<IMission> SelectedMission() const override { return nullptr; }

    // Change it through SetPaused, since GameInfo has to recompute before the markers can follow.
    bool Paused = false;
};

/// The minimap of a new player under the built-in configuration, driving a pickup.
class MiniMapMarkers : public Testing::CanvasFixture
{
protected:
    // The order matters: the empty memory storage goes in before the settings are loaded, so that
    // a player starts from nothing saved, and the pickup is bought and selected before the minimap
    // is shown, so that the map opens with a vehicle to mark.
    MiniMapMarkers()
    {
        EntityContainer::Instance().SetPersistanceStorage(MakeRef<MemoryPersistanceStorage>());
        PlayerManager::LoadSettings();
        // TheVehiclesMarkerShowsDuringAMissionAndGoesWithItsVehicle fetches this same state from
        // FsmInfo and switches it on and off by hand.
        FsmInfo::Instance().MissionState = MakeRef<FsmMissionState>(Return::No);
        // _game already exists here, because member initializers run before the constructor's
        // body.
        GameInfo::Initialize(_game);
        const Ref<VehicleSaleInfo> pickup = PlayerManager::GetGarage()->GetVehicleById("ranger");
        pickup->Purchase();
        PlayerManager::GetGarage()->SetSelectedVehicleInfo(pickup);
        Instantiate(Resources::RequireTemplate("Prefabs/MapScene"));
        Show(R"("/Map": "ui/maps/MiniMap")");
    }

    // Puts a single item into the city and runs frames, so that its marker exists by the time the
    // caller looks it up. The returned item is the key for that lookup.
    static Ref<ItemQuantityWorldObject> Drop(ItemType type)
    {
        const auto item = MakeRef<ItemQuantityWorldObject>(MakeRef<ItemQuantity>(type, 1));
        item->SetCanBeAttachedSelf(true);
        PlayerManager::GetCity()->AddItemQuantityWorldObject(item);
        Frames();
        return item;
    }

    // Can be const because it changes the object that _game points to and not the pointer.
    // Recompute comes after the new value and before the frames, so the markers are updated from
    // the new status.
    void SetPaused(bool paused) const
    {
        _game->Paused = paused;
        GameInfo::Recompute();
        Frames();
    }

    // GameInfo is given this same object, so a change to Paused made here is what it reads on the
    // next Recompute.
    const Ref<GameState> _game = MakeRef<GameState>();
};

// Cargo shows while the vehicle could load it, so on a job or while the game stands; garbage only on a garbage round.
TEST_F(MiniMapMarkers, CargoShowsWhileItCanBeLoadedAndGarbageOnlyOnAGarbageRound)
{
    struct Case
    {
        ItemType Type;
        // Null means that the vehicle has no job in this case.
        Ref<IMission> Job;
        bool Paused, Shown;
    };
    const auto taxi = MakeRef<TaxiMission>();
    const auto garbage = MakeRef<GarbageMission>();
    VehicleSaleInfo& vehicle = *PlayerManager::GetGarage()->SelectedVehicleInfo();
    const auto box = Drop(ItemType::Cards);
    const auto bag = Drop(ItemType::Garbage);
    // The cases differ by one condition where they can: cards without a job are hidden, and either
    // a taxi job or a pause is enough to show them. For garbage a pause is not enough, and neither
    // is a taxi job; only the garbage mission brings the bag up.
    for (const Case& each : {Case{ItemType::Cards, nullptr, false, false}, Case{ItemType::Cards, taxi, false, true},
                             Case{ItemType::Cards, nullptr, true, true}, Case{ItemType::Garbage, nullptr, true, false},
                             Case{ItemType::Garbage, garbage, true, true}, Case{ItemType::Garbage, taxi, false, false}})
    {
        // The job is added before SetPaused, whose recompute and frames then bring both changes to
        // the marker together.
        if (each.Job)
            vehicle.AddActiveMission(each.Job);
        SetPaused(each.Paused);
        const auto marker = Ui::ViewFactory::GetView<ItemQuantityMiniMapMarkerView>(each.Type == ItemType::Garbage ? bag : box);
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->GetObject().IsActiveSelf(), each.Shown)
            << EnumName(each.Type) << (each.Job ? " on a job" : "") << (each.Paused ? " paused" : "");
        // Needs no frames of its own: the next SetPaused, in the following round or after the
        // loops, refreshes the markers.
        if (each.Job)
            vehicle.RemoveActiveMission(each.Job);
    }

    // Garbage has its own icon, and stays off the rim.
    const MapMarkerSettings& settings = *MapMarkerSettings::Instance();
    for (const auto& [item, type, clamped] :
         {std::tuple(box, "PickupStartPlace", true), std::tuple(bag, "ItemQuantityWorldObject", false)})
    {
        const auto marker = Ui::ViewFactory::GetView<ItemQuantityMiniMapMarkerView>(item);
        // The bag's marker was left hidden by the last case above, so the search has to take in
        // inactive objects.
        EXPECT_EQ(marker->GetComponentInChildren<Ui::MapElementWidget>(Search::IncludeInactive)->CanBeClamped(), clamped) << type;
        EXPECT_EQ(marker->GetObject().Find("Content/Icon")->GetComponent<Image>()->GetSprite(),
                  settings.GetMarkerRenderSettings(type).SmallIcon)
            << type;
    }

    // Loaded, it is no longer shown.
    SetPaused(true);
    // A pause without a job shows the box, as the third case above proves, so its new owner is the
    // only thing left to hide the marker.
    box->SetOwner(RefOf(&vehicle));
    box->Change();
    Frames();
    EXPECT_FALSE(Ui::ViewFactory::GetView<ItemQuantityMiniMapMarkerView>(box)->GetObject().IsActiveSelf());
}

// The vehicle's own marker shows while a mission runs, and a change of vehicle replaces it.
TEST_F(MiniMapMarkers, TheVehiclesMarkerShowsDuringAMissionAndGoesWithItsVehicle)
{
    Garage& garage = *PlayerManager::GetGarage();
    const Ref<VehicleSaleInfo> pickup = garage.SelectedVehicleInfo();
    const auto first = Ui::ViewFactory::GetView<PlayerMiniMapMarkerView>(pickup);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->GetObject().IsActiveSelf()) << "no mission runs";

    State& running = *FsmInfo::Instance().MissionState;
    // No mission is added to the vehicle, so it is the state in FsmInfo alone that brings the
    // marker up.
    running.SetActiveInHierarchy(true);
    running.Activate();
    Frames();
    EXPECT_TRUE(first->GetObject().IsActiveSelf());

    const Ref<VehicleSaleInfo> other = garage.GetVehicleById("pico");
    garage.SetSelectedVehicleInfo(other);
    Frames();
    // The handle turns false once its view is destroyed, so first must not be dereferenced from
    // here on.
    EXPECT_FALSE(first) << "destroyed";
    const auto second = Ui::ViewFactory::GetView<PlayerMiniMapMarkerView>(other);
    ASSERT_TRUE(second);
    // Checks the parents too, unlike IsActiveSelf: the new marker has to be really visible while
    // the mission state is still on.
    EXPECT_TRUE(second->GetObject().IsActiveInHierarchy());
    EXPECT_EQ(second->GetTransform().Parent()->GetObject().Name(), "Player");

    // The end of the mission only hides the marker. It is not destroyed as on a change of vehicle,
    // so second can still be read below.
    running.Deactivate();
    Frames();
    EXPECT_FALSE(second->GetObject().IsActiveSelf());
}

// A place has a marker only while the player has to drive there: from the job's start until it ends.
TEST_F(MiniMapMarkers, APlaceGetsItsMarkerAsItBecomesADestinationAndLosesItAfterwards)
{
    const auto job = As<AbstractFreerideMission>(CurrentPlayer().GetJobMission(false));
    ASSERT_TRUE(job);
    const Ref<ParkingPlace> destination = job->Destination();
    ASSERT_TRUE(destination);
    // The place must not be a destination yet, or the missing marker below would prove nothing.
    ASSERT_FALSE(destination->IsDestinationPlace());
    EXPECT_FALSE(Ui::ViewFactory::GetView<ParkingPlaceMiniMapMarkerView>(destination));

    ASSERT_TRUE(job->CanStart()->IsOk());
    // The argument is instantExecute, so the job is started straight away.
    job->CanStart()->Execute(true);
    Frames();
    ASSERT_TRUE(destination->IsDestinationPlace());
    const auto marker = Ui::ViewFactory::GetView<ParkingPlaceMiniMapMarkerView>(destination);
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->GetObject().IsActiveSelf());
    EXPECT_EQ(marker->GetTransform().Parent()->GetObject().Name(), "Places");

    job->CanCancel()->Execute(true);
    Frames();
    ASSERT_FALSE(destination->IsDestinationPlace());
    EXPECT_FALSE(marker) << "destroyed";
}

// A place that is not the start of the mission chosen on the map is marked as not chosen; with none chosen, neither.
TEST_F(MiniMapMarkers, ADestinationsMarkerIsNotChosenWhileAMissionIsAndNeutralWhileNoneIs)
{
    const auto job = As<AbstractFreerideMission>(CurrentPlayer().GetJobMission(false));
    ASSERT_TRUE(job);
    job->CanStart()->Execute(true);
    Frames();
    const auto marker = Ui::ViewFactory::GetView<ParkingPlaceMiniMapMarkerView>(job->Destination());
    ASSERT_TRUE(marker);
    AnimatorStateSaver& saver = *marker->GetComponent<AnimatorStateSaver>();
    // The marker stands at the job's destination, not at its start, so it is deselected even
    // though its own job is the one chosen. The third round repeats the first, to show that the
    // marker also comes back from the neutral state.
    for (const auto& [mission, state] :
         std::vector<std::pair<Ref<IMission>, std::string>>{{job, "Deselected"}, {nullptr, "None"}, {job, "Deselected"}})
    {
        // A trigger left from the round before would look like a new one, so all three are cleared
        // first.
        for (const char* name : {"None", "Selected", "Deselected"})
            saver.ResetTrigger(name);
        MissionSelection::Instance().SetMission(mission);
        // No frames run after SetMission, so the trigger has to be set within that call.
        for (const char* name : {"None", "Selected", "Deselected"})
            EXPECT_EQ(saver.GetAnimator().GetBool(name), name == state) << state << " " << name;
    }
    // The selection is a shared instance and would otherwise carry the job into whatever uses it
    // next.
    MissionSelection::Instance().SetMission(nullptr);
}

// The ring of an expiring marker shows only when both the time left and its limit are finite.
TEST_F(MiniMapMarkers, AnExpiryRingShowsOnlyForAFiniteTimeOfAFiniteLimit)
{
    struct Case
    {
        float Time, Limit;
        bool Shown;
        // Compared only where the ring is shown; the zeros of the hidden cases are not checked.
        float Value;
    };
    const auto marker = Ui::ViewFactory::GetView<ItemQuantityMiniMapMarkerView>(Drop(ItemType::Cards));
    ProgressBar& ring = *marker->GetComponentInChildren<ProgressBar>(Search::IncludeInactive);
    // 15 of 60 seconds fills the ring to 0.25, and 90 of 60 is held at 1 instead of 1.5. 30 of an
    // infinite limit would divide to a plain 0, yet the ring has to be hidden and not shown empty.
    for (const Case& each : {Case{Infinity, 60.0f, false, 0.0f}, Case{Infinity, Infinity, false, 0.0f},
                             Case{30.0f, Infinity, false, 0.0f}, Case{15.0f, 60.0f, true, 0.25f}, Case{90.0f, 60.0f, true, 1.0f}})
    {
        marker->SetExpireTime(each.Time, each.Limit);
        EXPECT_EQ(ring.GetObject().IsActiveSelf(), each.Shown) << each.Time << " of " << each.Limit;
        if (each.Shown)
        {
            EXPECT_FLOAT_EQ(ring.Value(), each.Value) << each.Time << " of " << each.Limit;
        }
    }
}
}
}
