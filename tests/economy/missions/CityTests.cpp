/*
 * Drives the city with mission events and checks the garbage it lays out, the items a pickup
 * carries, the suggested targets and the selected mission pack. The fixture raises the job
 * container's signals directly, so the city reacts to a start or finish without a ride. Tests
 * about signals record them in a list and compare the whole sequence, so an extra, missing or
 * misplaced signal fails them; the list is cleared before a step whose own signals matter.
 */
#include "economy/missions/SmallTown.h"

#include "economy/city/CityState.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/missions/MissionPack.h"
#include "economy/player/items/ItemQuantityWorldObject.h"

namespace Autoryn::Economy
{
namespace
{
class Town : public SmallTown
{
protected:
    /// Raises the job container's start or finish of a mission that is not really played, as the city hears it.
    void Started(const Ref<IMission>& mission) { _city->GetJobMissionContainer().MissionStarted.Raise(mission, 0.0f); }
    void Finished(const Ref<IMission>& mission, bool completed)
    {
        _city->GetJobMissionContainer().MissionFinished.Raise(mission, completed);
    }

    // Id and position are set before the city gets the object, so whoever hears of the addition
    // finds them in place. The reference is returned so that tests can attach the object or look
    // for that very one later.
    Ref<ItemQuantityWorldObject> AddGarbage(std::string id, Vector3g position)
    {
        const auto garbage = MakeRef<ItemQuantityWorldObject>(MakeRef<ItemQuantity>(ItemType::Garbage, 1));
        garbage->SetId(std::move(id));
        garbage->SetPosition(position);
        _city->AddItemQuantityWorldObject(garbage);
        return garbage;
    }

    // Copies the variables, changes one and hands the whole set back, so the others keep their
    // values. The count is text because one test passes a word instead of a number.
    void SetGarbageMaxCount(std::string count)
    {
        GlobalVariables variables = _city->GetGlobalVariables();
        variables.garbage_max_count = std::move(count);
        _city->SetGlobalVariables(variables);
    }
};

// Keeps the order of the items, since the tests compare order as well as content.
std::vector<std::string> Ids(const City::ItemObjects& items)
{
    std::vector<std::string> ids;
    for (const auto& item : items)
        ids.push_back(item->Id());
    return ids;
}

std::vector<int> Slots(const City::ItemObjects& items)
{
    std::vector<int> slots;
    for (const auto& item : items)
        slots.push_back(item->VehicleSlot());
    return slots;
}

// The id must be that of a point still in the list, because the search result is dereferenced
// directly.
Vector3g PointOf(const std::string& id)
{
    return std::ranges::find(City::GarbageInfos(), id, &ItemQuantityWorldObjectInfo::Id)->Position;
}
}

TEST_F(Town, GarbageRepeatsForTheSameStartAndSkipsBlockedPointsWithoutReplacingThem)
{
    Begin();
    // A reference to the city's own list, so the erase below changes what the city picks from and
    // what PointOf() can find.
    auto& points = City::GarbageInfos();
    points.erase(points.begin(), points.end() - 8); // Only the town's own, 50 m apart
    const Ref<VehicleSaleInfo> truck = Select("truck");
    // Far from the points, so that the truck blocks none of them.
    truck->SetPosition({0, 0, -500});
    const auto job = Job<IMission>("truck", 0);
    std::vector<float> limits;
    // Plays one start and finish and returns the ids laid out in between. Ids and limits are read
    // before the finish, which empties the garbage. Each call overwrites limits, so the first set
    // has to be copied before the second call.
    const auto generate = [&] {
        Started(job);
        const std::vector<std::string> ids = Ids(_city->GetGarbage());
        limits.clear();
        for (const auto& garbage : _city->GetGarbage())
            limits.push_back(garbage->DetachTimeLimit());
        Finished(job, false);
        EXPECT_TRUE(_city->GetGarbage().empty());
        return ids;
    };
    const std::vector<std::string> first = generate();
    const std::vector<float> firstLimits = limits;
    ASSERT_EQ(first.size(), 6u) << "the limit of six out of eight points";
    // The same start must give the same points in the same order, and the same time limits.
    EXPECT_EQ(generate(), first);
    EXPECT_EQ(limits, firstLimits);
    for (const float limit : limits)
        EXPECT_TRUE(limit >= 1000 && limit < 2000) << limit;

    // The vehicle exactly 15 m from the first point, garbage exactly 5 m from the second and garbage named as the third.
    truck->SetPosition(PointOf(first[0]) + Vector3g(0, 0, -15));
    AddGarbage("near", PointOf(first[1]) + Vector3g(5, 0, 0));
    AddGarbage(first[2], {0, 0, -1000});
    Started(job);
    // Both distances count as blocked when met exactly. The first point is lost to the truck and
    // the second to "near"; the third id is already taken, so its entry is the piece placed by
    // hand. With the last three points that makes five, although two of the eight points were free
    // to fill in.
    EXPECT_EQ(Ids(_city->GetGarbage()), (std::vector<std::string>{"near", first[2], first[3], first[4], first[5]}));
    // The finish also removes the two pieces placed by hand, or the counts below would start from
    // two.
    Finished(job, false);

    truck->SetPosition({0, 0, -500});
    // Text that is no number counts as 0, and a limit of 20 gives no more than the eight points
    // there are.
    for (const auto& [count, made] : {std::pair("0", 0u), {"many", 0u}, {"20", 8u}})
    {
        SetGarbageMaxCount(count);
        Started(job);
        EXPECT_EQ(_city->GetGarbage().size(), made) << count;
        Finished(job, false);
    }
}

TEST_F(Town, ItemsOnAPickupAreNumberedByTypeAndLeaveItQuietly)
{
    Begin();
    const Ref<VehicleSaleInfo> truck = Select("truck");
    std::vector<std::string> heard;
    _connections += truck->ItemAdded.Connect([&] { heard.push_back("added"); });
    _connections += truck->ItemRemoved.Connect([&] { heard.push_back("removed"); });
    _connections += truck->ItemAttached.Connect([&] { heard.push_back("attached"); });
    _connections += truck->ItemDettached.Connect([&] { heard.push_back("detached"); });
    _connections += _city->Changed.Connect([&] { heard.push_back("city"); });

    truck->Add(ItemQuantity(ItemType::Box, 1));
    truck->Add(ItemQuantity(ItemType::Box, 1));
    const City::ItemObjects boxes = _city->GetItemsByOwner(truck);
    ASSERT_EQ(boxes.size(), 2u) << "one object for each box that entered the inventory";
    EXPECT_EQ(Slots(boxes), (std::vector{0, 1}));

    const auto garbage = AddGarbage("g", {0, 0, 0});
    heard.clear();
    _city->AttachItemQuantityWorldObject(garbage, truck);
    _city->AttachItemQuantityWorldObject(garbage, _city->ParkingPlaces().at(0));
    // Attaching raises the truck's garbage count without an "added" signal, which for the boxes
    // went with a new object in the city. The call for the parking place leaves no trace in the
    // list.
    EXPECT_EQ(heard, (std::vector<std::string>{"attached", "city"})) << "no second object, and a second holder is refused";
    EXPECT_EQ(truck->CountOf(ItemType::Garbage), 1);
    EXPECT_EQ(_city->GetItemsByOwner(truck), (City::ItemObjects{garbage, boxes[0], boxes[1]}));
    // Garbage comes before boxes, so it takes slot 0 and moves the boxes from 0 and 1 to 1 and 2.
    EXPECT_EQ(Slots(_city->GetItemsByOwner(truck)), (std::vector{0, 1, 2}));

    truck->Remove(ItemQuantity(ItemType::Box, 1));
    // Removing one box takes the object with the lower slot, and the remaining box moves from slot
    // 2 to 1 to close the gap.
    EXPECT_EQ(_city->GetItemsByOwner(truck), (City::ItemObjects{garbage, boxes[1]}));
    EXPECT_EQ(boxes[1]->VehicleSlot(), 1);

    // Any end takes all garbage, carried or not, and counts only a success.
    const auto job = Job<IMission>("truck", 0);
    AddGarbage("free", {0, 0, 50});
    heard.clear();
    Finished(job, false);
    EXPECT_TRUE(_city->GetGarbage().empty());
    EXPECT_EQ(truck->CountOf(ItemType::Garbage), 0);
    EXPECT_EQ(std::ranges::count(heard, "removed"), 0);
    // Two pieces disappear but one detach is heard, because the free piece had no holder. The
    // inventory is emptied without a "removed" signal.
    EXPECT_EQ(std::ranges::count(heard, "detached"), 1);
    EXPECT_EQ(_player->MissionsPassed(), 0);
    Finished(job, true);
    EXPECT_EQ(_player->MissionsPassed(), 1);
    EXPECT_EQ(_player->FreerideMissionsPassed(), 1);
    // A mission from the daily pack counts as passed but not as a freeride one, so the two
    // counters part here.
    Finished(EntityContainer::Instance().GetModelById<IMission>("daily1"), true);
    EXPECT_EQ(_player->MissionsPassed(), 2);
    EXPECT_EQ(_player->FreerideMissionsPassed(), 1);

    // The main menu takes what vehicles hold and leaves what lies in the street.
    const auto loose = AddGarbage("loose", {0, 0, 80});
    SetStatus(GameStatus::MainMenu);
    // The two boxes would still be listed if the vehicles had kept their load.
    EXPECT_EQ(_city->ItemQuantityObjects(), City::ItemObjects{loose});
    EXPECT_EQ(truck->CountOf(ItemType::Box), 0);
}

TEST_F(Town, MissionEventsSteerTheSuggestedTargets)
{
    Begin();
    std::vector<std::string> heard;
    _connections += _city->PossibleNavigationTargetsChanged.Connect(
        [&](const std::vector<Vector3g>& targets) { heard.push_back(fmt::format("targets {}", targets.size())); });
    _connections += _city->MissionStarted.Connect([&] { heard.push_back("started"); });
    _connections += _city->MissionFinished.Connect([&] { heard.push_back("finished"); });
    _connections += _city->PlayerNavigationTargetChanged.Connect(
        [&](const std::optional<Vector3g>& target) { heard.push_back(target ? "guided" : "unguided"); });

    const auto taxi = Job<IMission>("car", 0);
    Started(taxi);
    Finished(taxi, false);
    // Targets are announced before the start and withdrawn after the finish, so listeners to
    // either event meet the targets of a running mission.
    EXPECT_EQ(heard, (std::vector<std::string>{"targets 1", "started", "finished", "targets 0"}));
    Start(taxi, false); // Now it runs on the car, so a second start suggests nothing
    // Drops the signals of the real start, so that the list shows what the second start raises.
    heard.clear();
    Started(Job<IMission>("car", 1));
    EXPECT_EQ(heard, (std::vector<std::string>{"started"}));

    heard.clear();
    _city->SetPlayerNavigationTarget(Vector3g(1, 2, 3));
    _city->SetPlayerNavigationTarget(Vector3g(1, 2, 3));
    _city->SetPlayerNavigationTarget(std::nullopt);
    _city->SetPlayerNavigationTarget(std::nullopt);
    // Four calls give two signals, because setting the target it already has, or clearing an empty
    // one, is silent.
    EXPECT_EQ(heard, (std::vector<std::string>{"guided", "unguided"}));
}

TEST_F(Town, SelectingAPackIsToldOnceAndSurvivesAReinitialisation)
{
    Begin();
    const auto school = EntityContainer::Instance().GetModelById<MissionPack>("school");
    const auto daily = EntityContainer::Instance().GetModelById<MissionPack>("daily");
    int stateChanges = 0;
    int cityChanges = 0;
    // The active state and the city each have a signal of their own, and two selections must reach
    // both exactly twice.
    _connections += _city->ActiveState()->SelectedMissionPackChanged.Connect([&] { ++stateChanges; });
    _connections += _city->SelectedMissionPackChanged.Connect([&] { ++cityChanges; });

    EXPECT_TRUE(_city->SetSelectedMissionPack(school));
    EXPECT_EQ(_player->GetGarage()->SelectedVehicleInfo()->Id(), "car") << "the limo is not bought";
    EXPECT_TRUE(_city->SetSelectedMissionPack(daily));
    EXPECT_TRUE(daily->IsSelected());
    EXPECT_FALSE(school->IsSelected());
    EXPECT_EQ(stateChanges, 2);
    EXPECT_EQ(cityChanges, 2);

    std::vector<std::string> packs;
    _connections += _city->MissionPackRemoved.Connect([&](const Ref<IMissionPack>& pack) { packs.push_back("-" + pack->Id()); });
    _connections += _city->MissionPackAdded.Connect([&](const Ref<IMissionPack>& pack) { packs.push_back("+" + pack->Id()); });
    _city->Uninitialize();
    EXPECT_FALSE(_city->ActiveState());
    // Without an active state the selection is refused, and the refusal leaves no mark: after
    // Initialize() the chosen pack is still daily.
    EXPECT_FALSE(_city->SetSelectedMissionPack(school));
    _city->Initialize();
    // Both packs are removed before either is added again, in the same order.
    EXPECT_EQ(packs, (std::vector<std::string>{"-school", "-daily", "+school", "+daily"}));
    EXPECT_EQ(_city->GetSelectedMissionPack(), daily);
    EXPECT_TRUE(daily->IsSelected());
}
}
