/*
 * Times two costs of the road world: finding a route between opposite corners of the town, and the
 * physics part of a frame while traffic is at its maximum. The route needs only the road graph,
 * whereas the traffic step first builds a player, an engine, a location, a vehicle and a camera,
 * in that order. Both leave the global state reset when they end.
 */
#include "core/geometry/Conversions.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/PersistanceStorage.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "platform/base/Global.h"
#include "platform/base/MainThread.h"
#include "platform/base/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Resources.h"
#include "world/engine/GameEngine.h"
#include "world/navigation/search/PathFinder.h"
#include "world/traffic/TrafficManager.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace Autoryn::World
{
namespace
{
using namespace Economy;

const Vector3 SouthWest(-158.0f, -0.85f, -300.0f);
const Vector3 NorthEast(480.0f, -6.85f, 300.0f);

/// With 1, the rows have been filled beforehand, as they are in play.
void RouteAcrossTown(benchmark::State& state)
{
    const ScopeExit cleanUp(ResetGlobals);
    const auto graph = Resources::Require<RoadGraph>("roads/RudIraz_navigation");
    RouteSearch search{.Tree = std::make_shared<WaypointXZTree>(WaypointXZTree::BuildFromWaypoints(graph->GetWaypoints()))};
    for (auto _ : state)
    {
        // With 0, each iteration builds a new helper and pays for filling it. With 1, the first
        // iteration's helper serves all later ones of the same run.
        if (!search.Helper || state.range(0) == 0)
            search.Helper = std::make_shared<WaypointHelper>(graph);
        // The finish is looked up first, because its waypoints are passed to the search for the
        // start.
        const FindResult finish = search.GetNearestWaypoints(NorthEast);
        const FindResult start = search.GetNearestWaypoints(SouthWest, Axis::Forward, true, finish.From);
        benchmark::DoNotOptimize(search.FindPath(SouthWest, start, NorthEast, finish)->ToLinkList());
    }
}
BENCHMARK(RouteAcrossTown)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// Whole physics steps in the town's centre, of those in which all the traffic is out.
void FullTrafficStep(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const ScopeExit cleanUp(ResetGlobals);
    // A fixed seed goes in before anything is spawned, to make runs comparable.
    SeedSource::SetSeed(1);
    EntityContainer::Instance().SetPersistanceStorage(MakeRef<MemoryPersistanceStorage>());
    PlayerManager::LoadSettings();
    PlayerManager::Instance();

    const auto spawn = [](std::string_view path) { return Instantiate(Resources::RequireTemplate(path)); };
    FrameLoop& loop = FrameLoop::Instance();
    spawn("Prefabs/GameEngine");
    // Each step of the location change is followed by one frame and then by a wait for the
    // workers, so background work is done before the next step.
    for (Routine change = GameEngine::Instance()->IEChangeLocation("RudIraz"); change.Step(); Workers::WaitUntilIdle())
        loop.RunFrame(FrameTime::FixedDelta);

    const Vector3 place(304.5f, -6.75f, -65.0f);
    PlayerManager::GetGarage()->SelectedVehicleInfo()->SetPosition(ToVector3g(place));
    SetCurrentPlayerVehicle(spawn("Prefabs/Vehicles/pico")->GetComponent<Vehicle>());
    CurrentPlayerVehicle()->MoveTO(place, {});
    spawn("Prefabs/GameCamera");
    // Movement is switched off before the pose is set, so that it does not steer the camera away
    // from its place above the vehicle.
    CameraMovement::Instance()->SetEnabled(false);
    CameraMovement::Instance()->GetCamera()->GetTransform().SetPose(place + Vector3(0.0f, 25.0f, -15.0f),
                                                                    FromEuler(45.0f, 0.0f, 0.0f));

    Clock::time_point begin, end;
    // The hooks write to local variables by reference. The connections are declared after those
    // variables and so are destroyed before them.
    const Connection before = loop.Hook(FramePhase::PreparePhysics, [&] { begin = Clock::now(); });
    const Connection after = loop.Hook(FramePhase::Physics, [&] { end = Clock::now(); });
    for (auto _ : state)
    {
        // At least one frame runs per iteration, and more if vehicles are short of the maximum.
        // Each frame overwrites both times, so only the last one, with full traffic, is reported.
        do
            loop.RunFrame(FrameTime::FixedDelta);
        while (std::ssize(TrafficManager::Current()->SpawnedVehicles()) < TrafficManager::MaximumTrafficVehicles);
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}
// The fixed count spares the library its trial runs, each of which would repeat the whole setup.
BENCHMARK(FullTrafficStep)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
}
}
