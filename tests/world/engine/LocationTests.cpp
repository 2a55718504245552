/*
 * Loads, changes and unloads locations frame by frame and checks what the scene holds afterwards.
 * The tests write small locations as JSON, spawn an engine over them and step its change routine
 * by hand, running the frame loop between steps, so that pace and progress can be counted in
 * frames. Handlers in the fixture record the names and loading events raised on the way. Engine,
 * scene and game clock are shared globals, so an engine must exist before a change is asked for,
 * and tests that loop unload before the next round. The last two tests need no engine.
 */
#include "economy/core/GameInfo.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/missions/IMission.h"
#include "platform/base/MainThread.h"
#include "platform/io/DeviceInfo.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Scene.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/Services.h"
#include "platform/services/SignIn.h"
#include "platform/support/TestContent.h"
#include "support/ExpectedErrors.h"
#include "world/engine/GameEngine.h"
#include "world/engine/VersionHelper.h"
#include "world/engine/location/DistrictsRoot.h"
#include "world/engine/location/LoadingQueue.h"
#include "world/engine/location/OneChunkLoader.h"
#include "world/engine/placeholders/CrowdManager.h"
#include "world/engine/placeholders/ParkingPlacePrefabReference.h"
#include "world/missionlogic/LevelLogic.h"

#include <gmock/gmock.h>
#include <malloc.h>
#include <ranges>

namespace Autoryn::World
{
namespace
{
using namespace Economy;
using testing::ElementsAre;

// Once handed to GameInfo::Initialize, this fixed state lifts the limit of sixty objects a second:
// the village then loads in at most 12 frames and not in about 245.
struct InTheMenu final : IGameStateSource
{
    GameStatus Status() const override { return GameStatus::MainMenu; }
    GameMode Mode() const override { return GameMode::StartScreen; }
    bool IsSplashScreen() const override { return false; }
    bool IsTiresBurnedStateActive() const override { return false; }
    Ref<IMission> SelectedMission() const override { return nullptr; }
};

class LocationTest : public testing::Test
{
protected:
    // Connects before any test spawns an engine, so the recorded lists start with the very first
    // name and event.
    LocationTest()
    {
        _connections += GameEngine::LocationNameChanged().Connect([this](const std::string& name) { _names.push_back(name); });
        _connections += GameEventSystem::Instance().EventQueue().GameEventAdded.Connect([this](const Ref<IGameEvent>& event) {
            // Takes each event out of the shared queue as soon as it is seen, so that none pile up
            // there during a long change.
            GameEventSystem::Instance().EventQueue().RemoveEvent(event);
            if (const auto progress = As<InstantLoadProgressEvent>(event))
                _chunkProgress.push_back(progress->Progress);
            _ends += Is<InstantLoadEndEvent>(event);
        });
    }

    /// "Village" has four chunks of sixty objects. "Nowhere" has a scene but is not on the list.
    void MakeVillage()
    {
        Json chunks;
        for (int index = 0; index < 4; ++index)
        {
            // Doubled braces come out of the formatter as single ones. The chunk scene below is
            // joined with plain string addition, so its braces are written once.
            chunks.Add(Json::Parse(
                fmt::format(R"({{"bounds": {{"center": [0, 0, 0], "extents": [1, 1, 1]}}, "path": "Village_{}"}})", index)));
            _content.Write(fmt::format("Scenes/Village_{}.json", index),
                           R"({"/Chunk": {"MapChunk": {"ObjectsRoot": "Objects", "ArrayIndex": )" + std::to_string(index) +
                               R"(}, "/Objects": {"active": false, "/House{1..60}": {"active": false, "LocationInfo": true}}}})");
        }
        _content.Write("json_data/locations.json",
                       Json::MakeArray({Json::MakeObject({{"Name", "Village"}, {"Chunks", chunks}})}).Dump());
        for (const std::string name : {"Village", "Nowhere"})
            _content.Write("Scenes/" + name + ".json",
                           R"({"/Root": {"DynamicMapLoader": true, "StaticsRoot": {"DynamicMapLoader": ".", "LocationName": ")" +
                               name + R"("}}})");
        _content.Spawn(R"({"GameEngine": true, "Pool": true})");
    }

    // Waiting for the workers first makes the number of frames a change takes depend on the
    // engine's own steps and not on how fast background threads happen to run.
    static void RunFrame()
    {
        Workers::WaitUntilIdle();
        FrameLoop::Instance().RunFrame(1.0f / 60.0f);
    }

    // Steps the change once per frame and returns the progress after each step, so the size of the
    // result is the number of frames it took. It is empty when the routine finishes on its first
    // step. The limit of 5000 turns a change that never ends into a failed check, and progress
    // must never go backwards.
    static std::vector<float> Change(const std::string& name)
    {
        std::vector<float> progress;
        for (Routine change = GameEngine::Instance()->IEChangeLocation(name); change.Step() && progress.size() < 5000; RunFrame())
            progress.push_back(change.Progress());
        EXPECT_LT(progress.size(), 5000u) << "The change never ends";
        EXPECT_TRUE(std::ranges::is_sorted(progress));
        return progress;
    }

    // Houses are written as inactive and the search passes over inactive objects, so this counts
    // the houses that the loader has switched on so far.
    static size_t ActiveHouses()
    {
        return std::ranges::count_if(Scene::Instance().FindComponents<Component>(),
                                     [](const Handle<Component>& component) { return ClassName(*component) == "LocationInfo"; });
    }

    Testing::TestContent _content;
    std::vector<std::string> _names;
    std::vector<float> _chunkProgress;
    int _ends = 0;
    // Declared last and therefore destroyed first, before the vectors that the connected handlers
    // write to.
    Connections _connections;
};

TEST_F(LocationTest, ItLoadsAtSixtyObjectsASecondInPlayAndUnloadsWithoutLoadingAgain)
{
    MakeVillage();
    // Nothing is loaded yet, so changing to no location ends at once. It announces no name either:
    // the list checked below begins with "Village".
    EXPECT_TRUE(Change("").empty());
    const std::vector<float> progress = Change("Village");
    EXPECT_EQ(progress.back(), 1.0f);
    // Four chunks of sixty make 240 objects, and one object a frame at 60 frames a second takes
    // 240 frames. The few extra frames go on taking in the chunks.
    EXPECT_NEAR(progress.size(), 245, 12);
    EXPECT_EQ(ActiveHouses(), 240u);
    EXPECT_TRUE(Change("Village").empty());

    Change("");
    // One value for each of the four chunks. The unload has already run here, so these lists also
    // show that it raised no loading events of its own.
    EXPECT_THAT(_chunkProgress, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(_ends, 1);
    EXPECT_THAT(_names, ElementsAre("Village", "Village", ""));
    EXPECT_FALSE(GameEngine::Instance()->ChunkLoader());
    // What is left is the object that carries the engine. Anything more would be a remnant of the
    // location.
    EXPECT_EQ(Scene::Instance().Roots().size(), 1u);

    // In the menu four chunks at two frames each need 8 frames, and the limit of 12 leaves a few
    // for the rest of the change.
    GameInfo::Initialize(MakeRef<InTheMenu>());
    // A chunk takes two frames: its file is parsed in one and it is built in the next.
    EXPECT_LE(Change("Village").size(), 12u);
}

TEST_F(LocationTest, ObjectsComeOnByRealTimeAndLeaveLightWorkOutOfFramesWithPhysics)
{
    // Frames with no physics step at all run with the game's clock stopped.
    const struct
    {
        float FramesPerSecond;
        bool HasPhysics;
        // Houses switched on in successive frames, repeated as a cycle. Each cycle averages sixty
        // a second: at 50 frames a second 2+1+1+1+1 is 6 houses in 5 frames, and at 30 frames a
        // second 0+4 is 4 houses in 2 frames.
        std::vector<size_t> Pattern;
    } cases[] = {{60, false, {1}}, {30, false, {2}}, {50, false, {2, 1, 1, 1, 1}}, {30, true, {0, 4}}};
    MakeVillage();
    for (const auto& [framesPerSecond, hasPhysics, pattern] : cases)
    {
        // A scale of zero stops the game's clock, yet houses must keep coming, since the loader
        // goes by real time.
        FrameTime::SetScale(hasPhysics ? 1.0f : 0.0f);
        std::vector<size_t> perFrame;
        size_t before = ActiveHouses();
        // Written out here because Change runs at a fixed 60 frames a second and to the end. This
        // loop stops after 60 counted frames, which may leave the location half loaded.
        for (Routine change = GameEngine::Instance()->IEChangeLocation("Village"); change.Step() && perFrame.size() < 60;)
        {
            Workers::WaitUntilIdle();
            FrameLoop::Instance().RunFrame(1.0f / framesPerSecond);
            const size_t now = ActiveHouses();
            // Frames before the first house are not counted. After that each entry is the gain
            // over the previous frame: exchange returns the old count while storing the new one.
            if (now > 0)
                perFrame.push_back(now - std::exchange(before, now));
        }
        ASSERT_EQ(perFrame.size(), 60u);
        // The first frames take the chunks in; the pattern may begin anywhere in its cycle.
        const std::vector<size_t> steady(perFrame.begin() + 10, perFrame.begin() + 30);
        // Compares the steady frames with the cycle started at the given phase. With the pattern
        // {0, 4}, phase 1 expects 4, 0, 4 and so on.
        const auto follows = [&](size_t phase) {
            for (size_t index = 0; index < steady.size(); ++index)
                if (steady[index] != pattern[(index + phase) % pattern.size()])
                    return false;
            return true;
        };
        const auto phases = std::views::iota(size_t{0}, pattern.size());
        EXPECT_TRUE(std::ranges::any_of(phases, follows))
            << framesPerSecond << " frames a second, physics " << hasPhysics << ": " << testing::PrintToString(steady);
        // The clock has to run again and the scene has to be empty before the next case, which
        // counts its houses from zero.
        FrameTime::SetScale(1.0f);
        Change("");
    }
}

// The wall is a bare mesh, the post has a collider but no rigid body, and the crate has a rigid
// body. Only the crate can move, so only it keeps its own shadow when lightmaps are on.
TEST_F(LocationTest, WithBakedShadowsOnlyWhatCanMoveCastsShadowsOfItsOwn)
{
    _content.Write(
        "json_data/locations.json",
        R"([{"Name": "Yard", "Chunks": [{"bounds": {"center": [0, 0, 0], "extents": [1, 1, 1]}, "path": "Yard_0"}]}])");
    _content.Write("Scenes/Yard.json", R"({"/Root": {"DynamicMapLoader": true, "StaticsRoot": {"DynamicMapLoader": ".",
        "LocationName": "Yard"}}})");
    _content.Write("Props.json", R"({"templates": {
        "Crate": {"MeshRenderer": {"Mesh": "Cube", "CastShadows": true}, "BoxCollider": true, "RigidBody": {}},
        "Post": {"MeshRenderer": {"Mesh": "Cube", "CastShadows": true}, "BoxCollider": true}}})");
    _content.Write("Scenes/Yard_0.json", R"({"/Chunk": {"MapChunk": {"ObjectsRoot": "Objects"}}, "/Objects": {"active": false,
        "/Wall": {"active": false, "MeshRenderer": {"Mesh": "Cube", "CastShadows": true}},
        "/Crate": {"active": false, "PrefabReference": {"Reference": "@Props/Crate"}},
        "/Post": {"active": false, "PrefabReference": {"Reference": "@Props/Post"}}}})");
    // A missing object also gives false. The round without baked shadows guards against that,
    // because there all three must be found and cast.
    const auto castsShadows = [](std::string_view name) {
        const Handle<SceneObject> object = Scene::Instance().FindObject(name);
        return object && object->GetComponentInChildren<MeshRenderer>()->CastShadows;
    };

    for (const bool isBaked : {true, false})
    {
        // All three quality levels get the same value, so the result does not depend on which
        // level is in force.
        _content.Spawn(fmt::format(R"({{"GameEngine": true, "/Quality": {{"GraphicsQualityManager": {{"SettingsLevels": [
            {{"AreLightmapsEnabled": {0}}}, {{"AreLightmapsEnabled": {0}}}, {{"AreLightmapsEnabled": {0}}}]}}}}}})",
                                   isBaked));
        Change("Yard");
        EXPECT_NE(castsShadows("Wall"), isBaked);
        EXPECT_NE(castsShadows("Post"), isBaked);
        EXPECT_TRUE(castsShadows("Crate"));
        Change("");
        // The next round spawns an engine with the other setting, so this one has to be gone at
        // once.
        GameEngine::Instance()->GetObject().DestroyNow();
    }
}

TEST_F(LocationTest, FaultyDataEndsInAReportAndNotInAWait)
{
    MakeVillage();
    // One file cannot be parsed, and the other parses but has no MapChunk. Both must be reported
    // by name while the two good chunks still load, giving 2 x 60 = 120 houses.
    _content.Write("Scenes/Village_1.json", "{ damaged");
    _content.Write("Scenes/Village_2.json", R"({"/Chunk": {}})");
    const Testing::ExpectedErrors errors;
    Change("Village");
    EXPECT_TRUE(errors.Contains("The chunk Village_1 is missing or damaged"));
    EXPECT_TRUE(errors.Contains("The chunk Village_2 is missing or damaged"));
    EXPECT_EQ(ActiveHouses(), 120u);

    // The first name has a scene but no entry in the list, and the second has neither. Either way
    // the engine must end up with no location name.
    for (const std::string name : {"Nowhere", "NoScene"})
    {
        Change(name);
        EXPECT_TRUE(errors.Contains("The location " + name + " could not be loaded"));
        EXPECT_EQ(GameEngine::Instance()->LocationName(), "");
    }
}

TEST_F(LocationTest, TheTownLoadsAndUnloadsAgainAndAgainWithoutGrowth)
{
    GameInfo::Initialize(MakeRef<InTheMenu>());
    Instantiate(Resources::RequireTemplate("Prefabs/GameEngine"));
    std::vector<size_t> objects;
    std::vector<double> megabytes;
    for (int round = 0; round < 20; ++round)
    {
        Change(GameEngine::DefaultLocationName);
        // These checks prove that the town really loaded. A load that failed early would also show
        // no growth.
        ASSERT_TRUE(GameEngine::Instance()->GetTrafficManager() && GameEngine::Instance()->GetNavigationSystem());
        ASSERT_TRUE(Scene::Instance().FindComponent<HumanReference>());
        ASSERT_GT(PrefabReferenceManager::Instance()->PrefabReferences.size(), 50u);
        Change("");
        objects.push_back(Scene::Instance().ObjectCount());
        megabytes.push_back(static_cast<double>(mallinfo2().uordblks) / 1e6);
    }
    // Compared with the second round, not the first, so that things created once and then kept do
    // not count as growth. Memory is compared with the third round and may differ by 2 megabytes.
    EXPECT_EQ(objects.back(), objects[1]);
    EXPECT_LT(megabytes.back(), megabytes[2] + 2.0);
}

TEST_F(LocationTest, TheRootIsFoundOnceItExistsAndReloadsTheLevelLogicInPlaceOfTheOld)
{
    EXPECT_FALSE(GameEngine::Instance());
    MakeVillage();
    const Handle<GameEngine> engine = GameEngine::Instance();
    ASSERT_TRUE(engine);

    DeviceInfo::Current().UniqueId = "device-7";
    DeviceInfo::Current().Name = "phone";
    DeviceInfo::Current().GraphicsDevice = "GPU";
    DeviceInfo::Current().EngineVersion = "2.1.0";
    EXPECT_EQ(VersionHelper::VersionText(), "phone local release version: 1.0.0 runtime: native GPU 2.1.0");
    // The line ends with the device's id until someone signs in, and with the user's id
    // afterwards.
    EXPECT_TRUE(VersionHelper::VersionLine().ends_with(" device-7\n"));
    ServiceSettings::Current().UserId = "G:7";
    Services::Instance().SignIn->Authenticate([](bool) {});
    MainThread::RunUntilIdle();
    EXPECT_TRUE(VersionHelper::VersionLine().ends_with(" G:7\n"));

    _content.Write("Prefabs/LevelLogic.json", R"({"LevelLogic": {}})");
    std::vector<Handle<LevelLogic>> loaded;
    _connections += GameEngine::LevelLogicLoaded().Connect([&](const Handle<LevelLogic>& logic) { loaded.push_back(logic); });
    // The second call runs only if the first returned true, so both loads must succeed.
    EXPECT_TRUE(engine->LoadLevelLogicFromResourcePrefab() && engine->LoadLevelLogicFromResourcePrefab());
    RunFrame();
    ASSERT_EQ(loaded.size(), 2u);
    // The handle to the first logic has become empty because the second load replaced it. After
    // the frame only the second is alive, and it is the one the engine returns.
    EXPECT_FALSE(loaded[0]);
    EXPECT_EQ(loaded[1], engine->GetLevelLogic());
}

TEST_F(LocationTest, ParkedCarsOutOfSightComeAndGoOnTheirOwnClocks)
{
    _content.Write("json_data/locations.json", R"([{"Name": "RudIraz", "Chunks": []}])");
    _content.Write("Cars.json", R"({"/Car": {}})");
    _content.Spawn(R"({"GameEngine": true, "Pool": true, "PrefabReferenceManager": true})");
    Change(GameEngine::DefaultLocationName);
    const auto place = _content.Spawn(R"({"position": [5000, 0, 0], "ParkingPlacePrefabReference": {"Reference": "@Cars"}})")
                           ->GetComponent<ParkingPlacePrefabReference>();
    // At a chance of 1 about one refill in five stays empty, which would upset the exact frames
    // expected below.
    place->SpawnChance = 2.0f;

    std::vector<int> changes;
    // Notes the frame number whenever the place turns from empty to filled or back. It starts as
    // empty, so the first and third entries are arrivals and the second is a departure: frames
    // 2701, 6302 and 9003. The loop ends at 9100, before another change is due.
    for (bool wasFilled = false; FrameTime::Frame() < 9100; FrameLoop::Instance().RunFrame(FrameTime::FixedDelta))
        if (std::exchange(wasFilled, place->IsInstanceSpawned()) != place->IsInstanceSpawned())
            changes.push_back(FrameTime::Frame());
    EXPECT_THAT(changes, ElementsAre(2701, 2701 + 3601, 2701 + 3601 + 2701));
}

TEST(LoadingQueue, OppositeRequestsCancelAndTheRestKeepTheirOrder)
{
    const auto a = SceneObject::Create("a"), b = SceneObject::Create("b"), c = SceneObject::Create("c"),
               d = SceneObject::Create("d");
    LoadingQueue queue;
    EXPECT_TRUE(queue.AddForUnload(a) && queue.AddForLoad(b) && queue.AddForLoad(c) && queue.AddForUnload(d));
    // A repeated request is refused and changes nothing. The opposite request for d is refused
    // too, but it also cancels the waiting unload, so the count falls from 4 to 3. Contains still
    // answers true for d, although d is no longer counted, copied or handed out.
    EXPECT_FALSE(queue.AddForLoad(b));
    EXPECT_FALSE(queue.AddForLoad(d));
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_TRUE(queue.Contains(d));

    // Passes over a, which waits to be unloaded, and leaves it at the front.
    EXPECT_EQ(queue.RemoveFirstForLoad(), b);
    std::vector<Handle<SceneObject>> pending(3);
    // Copying starts at index 1, so slot 0 keeps its null and the two waiting objects fill the
    // rest.
    queue.CopyTo(pending, 1);
    EXPECT_THAT(pending, ElementsAre(nullptr, a, c));
    EXPECT_EQ(queue.FirstAction(), LoadingQueue::LoadAction::Unload);
    EXPECT_EQ(queue.RemoveFirst(), a);
    EXPECT_EQ(queue.RemoveFirst(), c);
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(Districts, ObjectsAreSortedIntoCells)
{
    const auto town = Testing::TestContent().Spawn(R"({"BoxCollider": {"Size": [4000, 10, 5000]}})");
    const auto districts = SceneObject::Create("Districts")->AddComponent<DistrictsRoot>();
    districts->Init(town->GetTransform());
    // The town reaches from -2000 to 2000 in x and from -2500 to 2500 in z, and cells are 1500
    // wide and numbered from zero. That gives 3 by 4 cells, and a position outside falls into the
    // nearest one, here 2-3.
    EXPECT_EQ(districts->GetDistrictForPrefabPosition({9000, 0, 9000}).GetObject().Name(), "2Prefabs-district2-3");
    // Also outside in x, so it lands in cell 0-0, whose centre is at -2000 + 750 = -1250 and -2500
    // + 750 = -1750.
    EXPECT_EQ(districts->GetDistrictForObjectPosition({-2100, 0, -2400}).Position(), Vector3(-1250, 5, -1750));
    districts->Add(town->GetTransform());
    districts->Cleanup();
    // The town stands at the origin: 2000 / 1500 and 2500 / 1500 both round down to 1. The first
    // 30 characters are the path up to the cell's name, and the cleanup leaves only this occupied
    // cell.
    EXPECT_EQ(town->Path().substr(0, 30), "Districts/1Objects-district1-1");
    EXPECT_EQ(districts->GetTransform().ChildCount(), 1);
}
}
}
