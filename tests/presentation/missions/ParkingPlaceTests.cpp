/*
 * Checks how the views of parking places in the world follow the model: which of them show while a
 * mission is picked on the map, and what stands at the start and end of a ride. The places come
 * from the player's own job, and their views are made through ViewFactory before the tests change
 * anything. Selection and job are then changed through MissionSelection and the job's commands.
 * The first test reads the views directly after a change, which is how it proves that they react
 * at once.
 */
#include "economy/city/City.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/missions/AbstractFreerideMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/kinds/TaxiMission.h"
#include "economy/player/items/ItemQuantity.h"
#include "presentation/objects/ParkingPlaceView.h"
#include "presentation/shop/ShopScreen.h"

namespace Autoryn::Presentation
{
namespace
{
// Adds to the shop screen a way to make a place's view, and leaves the shared mission selection
// empty and inactive when a test ends.
class ParkingPlaces : public ShopScreen
{
protected:
    // An assertion can end a test with the map still open, so the selection is switched off here,
    // but only if it is active.
    ~ParkingPlaces() override
    {
        MissionSelection::Instance().SetMission(nullptr);
        if (MissionSelection::Instance().IsActive())
            MissionSelection::Instance().Deactivate();
    }

    // Runs for a tenth of a second after the view is made, so that callers get it in its settled
    // state.
    Handle<ParkingPlaceView> ViewOf(const Ref<ParkingPlace>& place)
    {
        const Handle<ParkingPlaceView> view = ViewFactory::GetOrCreateView<ParkingPlaceView>(place);
        Run(0.1f);
        return view;
    }
};

// While the map is up, the world keeps only the place where the mission chosen there starts, and every visible place comes
// back when the map goes. A place shows and hides with its marker at once.
TEST_F(ParkingPlaces, OnlyTheChosenMissionsStartStaysWhileTheMapIsUp)
{
    const auto job = As<AbstractFreerideMission>(CurrentPlayer().GetJobMission(false));
    ASSERT_TRUE(job);
    const Ref<ParkingPlace> start = job->StartPlace();
    const Ref<ParkingPlace> end = job->Destination();
    ASSERT_TRUE(start && end && start != end);
    const Handle<ParkingPlaceView> startView = ViewOf(start);
    const Handle<ParkingPlaceView> endView = ViewOf(end);
    // Before the job starts its start place is visible and its destination is not; starting the
    // job swaps the two, as the end of the test shows.
    ASSERT_TRUE(start->Visible());
    ASSERT_FALSE(end->Visible());
    EXPECT_TRUE(startView->GetObject().IsActiveSelf());
    EXPECT_FALSE(endView->GetObject().IsActiveSelf());

    const Ref<IMission> packMission = CurrentPlayer().GetCity()->GetMissionPacks().front()->Missions().front();
    // The other mission must start somewhere else, or choosing it would rightly keep this start on
    // show.
    ASSERT_NE(As<IFreerideMission>(packMission)->StartPlace(), start);
    MissionSelection& selection = MissionSelection::Instance();
    struct Step
    {
        const char* What;
        std::function<void()> Do;
        bool StartShown;
    };
    // The order matters, as a step works on what the one before it left. An open map with nothing
    // chosen hides the start, choosing the job brings it back, and choosing another mission hides
    // it again. Closing the map with the job still chosen leaves it shown.
    for (const Step& step : {Step{"the map opens", [&] { selection.Activate(); }, false},
                             Step{"the job is chosen", [&] { selection.SetMission(job); }, true},
                             Step{"nothing is chosen", [&] { selection.SetMission(nullptr); }, false},
                             Step{"a mission of a pack is chosen", [&] { selection.SetMission(packMission); }, false},
                             Step{"the job is chosen again", [&] { selection.SetMission(job); }, true},
                             Step{"the map closes", [&] { selection.Deactivate(); }, true}})
    {
        step.Do();
        // The place itself stays visible in the model throughout; only its view is held back while
        // the map is up.
        ASSERT_TRUE(start->Visible()) << step.What;
        EXPECT_EQ(startView->GetObject().IsActiveSelf(), step.StartShown) << step.What;
        // The destination is not visible in the model before the job starts, so choosing the job
        // or closing the map must not bring it up.
        EXPECT_FALSE(endView->GetObject().IsActiveSelf()) << step.What;
    }

    ASSERT_TRUE(job->CanStart()->IsOk());
    job->CanStart()->Execute(true);
    ASSERT_TRUE(end->Visible());
    ASSERT_FALSE(start->Visible());
    EXPECT_TRUE(endView->GetObject().IsActiveSelf()) << "the running job's destination shows at once";
    EXPECT_FALSE(startView->GetObject().IsActiveSelf()) << "and the place it has left goes";
}

// The passengers of a ride wait on the pavement at its start, and an arrow hangs over the box where it ends.
TEST_F(ParkingPlaces, APlaceShowsWhoWaitsThereAndMarksWhereItsRideEnds)
{
    const auto ride = As<TaxiMission>(CurrentPlayer().GetJobMission(false));
    ASSERT_TRUE(ride);
    const std::int64_t passengers = ride->Passangers()->Quantity();
    ASSERT_GE(passengers, 1);
    const Handle<ParkingPlaceView> startView = ViewOf(ride->StartPlace());
    const Handle<ParkingPlaceView> endView = ViewOf(ride->Destination());
    // Counts the figures switched on under People, by their own flags and not those of their
    // parents.
    const auto waiting = [](const Handle<ParkingPlaceView>& view) {
        return std::ranges::count_if(view->GetTransform().Find("People")->Children(),
                                     [](const Transform* person) { return person->GetObject().IsActiveSelf(); });
    };
    const auto marked = [](const Handle<ParkingPlaceView>& view) {
        return view->GetTransform().Find("Arrow")->GetObject().IsActiveSelf();
    };
    // At most four figures are shown: two passengers give two, six give four.
    EXPECT_EQ(waiting(startView), std::min<std::int64_t>(passengers, 4));
    EXPECT_FALSE(marked(startView));

    ride->CanStart()->Execute(true);
    Run(0.1f);
    // The view was made while the place was still hidden, so it must be up before its arrow and
    // its people mean anything.
    ASSERT_TRUE(endView->GetObject().IsActiveSelf());
    EXPECT_TRUE(marked(endView));
    EXPECT_EQ(waiting(endView), 0) << "nobody waits where a ride ends";
}
}
}
