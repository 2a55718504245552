/*
 * Runs the traffic from the physics step: the areas follow the camera, at most one car comes in,
 * and cars beyond the outer bounds or held up too long go out. A new car passes from the grid's
 * spawn points through the spawn place to the pool, then gets a skin, a driver and a booking on
 * its template's record. RemoveVehiclesIf undoes all of that and is the one way off the road. Cars
 * on the road point into _vehiclesByType, so they must be cleared before the templates are
 * collected again.
 */
#include "world/traffic/TrafficManager.h"

#include "core/geometry/Conversions.h"
#include "economy/city/City.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/GameInfo.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/base/Random.h"
#include "platform/scene/FrameTime.h"
#include "world/engine/GameEngine.h"
#include "world/engine/Layers.h"
#include "world/engine/Pool.h"
#include "world/engine/ResourceManager.h"
#include "world/engine/objects/WaypointTrafficSpawnDisableTrigger.h"
#include "world/navigation/graph/WaypointsRoot.h"
#include "world/traffic/SpawnPlace.h"
#include "world/traffic/TrafficAI.h"
#include "world/traffic/TrafficLinksGrid.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/VehicleMaterialProperty.h"
#include "world/vehicles/camera/CameraMovement.h"
#include "world/vehicles/effects/VisualEffects.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"
#include "world/vehicles/upgrades/Upgrades.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
Global<Handle<TrafficManager>> current;

// The list must not be empty, since there would be no index to draw. The result refers into the
// list and lasts no longer than it.
template <class T>
const T& AnyOf(const std::vector<T>& items)
{
    return items[Random::Shared().Next(static_cast<int>(items.size()))];
}

bool IsPlayerCar(const std::string& name)
{
    const Ref<Config> config = ConfigHelper::LastSuccessConfig();
    return config && std::ranges::any_of(config->Cars(), [&](const CarInfo& car) { return car.CarId() == name; });
}

bool ArePedestriansEnabled()
{
    const Handle<GraphicsQualityManager> quality = GraphicsQualityManager::Instance();
    return !quality || quality->CurrentSettings().ArePedestriansEnabled;
}

bool IsForPedestriansOnly(const SpawnPoint& point)
{
    const std::vector<TrafficTypeSpawn>& types = point.GetWaypoint().TrafficTypes;
    return types.size() == 1 && types.front().VehicleType == VehicleTypeEnum::Pedestrian;
}

/// Gives the skin's index, or 0 for a car that has none and is painted instead.
int SetRandomAppearance(IVehicle& vehicle, const VehiclePrefabInfo& prefab)
{
    // A skin is known by its place in this list, and UsedSkins holds the same numbers. With three
    // skins, and 0 and 2 on the road, only 1 can be drawn.
    const std::vector<Handle<SkinUpgrade>> skins = vehicle.GetComponents<SkinUpgrade>();
    std::vector<int> unused;
    for (int skin = 0; skin < std::ssize(skins); ++skin)
        if (std::ranges::find(prefab.UsedSkins, skin) == prefab.UsedSkins.end())
            unused.push_back(skin);
    if (!unused.empty())
    {
        const int skin = AnyOf(unused);
        vehicle.InstallUpgrade(skins[skin]);
        return skin;
    }

    const auto shade = [] { return Random::Shared().Range(0.7f, 1.0f); };
    if (const Handle<VehicleMaterialProperty> paint = vehicle.GetVehicleMaterialProperty())
        paint->SetColor({shade(), shade(), shade(), 1.0f});
    return 0;
}
}

AUTORYN_DESCRIBE(TrafficManager, Component)
{
    type.Field("SpawnedVehiclesRoot", &TrafficManager::SpawnedVehiclesRoot).Field("CarsPrefab", &TrafficManager::CarsPrefab);
}

// Defined here because the header merely declares TrafficLinksGrid, and the unique_ptr needs the
// whole type to destroy it.
TrafficManager::TrafficManager() = default;
TrafficManager::~TrafficManager() = default;

Handle<TrafficManager> TrafficManager::Current()
{
    return *current;
}

void TrafficManager::OnCreated()
{
    *current = this;
    _trafficManagerRoot = SceneObject::Create("TrafficManager", this);
    _aiRoot = SceneObject::Create("AIs", _trafficManagerRoot);
    _spawnPlace = SceneObject::Create("FreePlaceCheckingCollider", _trafficManagerRoot)->AddComponent<SpawnPlace>();

    // A pause keeps the cars on the road; any other status outside the game sends them back to the
    // pool.
    _connections += GameInfo::GameStatusChanged().Connect(this, [this](GameStatus status) {
        if (status != GameStatus::Game && status != GameStatus::GamePause)
            Clear();
    });
    _connections += PlayerManager::PlayerLoaded().Connect(this, [this](const Ref<Player>& player) { FollowCity(*player); });
    FollowCity(CurrentPlayer());
}

void TrafficManager::FollowCity(const Player& player)
{
    // A mission may have switched the traffic off.
    _missionFinished = player.GetCity()->MissionFinished.Connect(this, [this] { SetEnabled(true); });
}

void TrafficManager::OnDisabled()
{
    Clear();
}

void TrafficManager::OnDestroyed()
{
    _connections.Clear();
    _missionFinished.Disconnect();
}

void TrafficManager::Initialize(const Ref<Location>& location, const Handle<WaypointsRoot>& root)
{
    // Old cars go back before CollectTemplates drops the records they are booked on. Without a
    // location it ends here with no grid, and OnPhysicsStep then does nothing.
    Unitialize(location, root);
    if (!location)
        return;
    CollectTemplates();
    _trafficLinksGrid = std::make_unique<TrafficLinksGrid>(root ? root->Graph : nullptr);
    WarmUpPool();
}

void TrafficManager::Unitialize(const Ref<Location>&, const Handle<WaypointsRoot>&)
{
    Clear();
    _trafficLinksGrid.reset();
}

// A car with several types gets a record under each, with its own UsedSkins. Pointers to the
// records are taken only once the lists are full, as growth would move them.
void TrafficManager::CollectTemplates()
{
    _vehiclesByType.clear();
    for (const Transform* child : CarsPrefab->GetTransform().Children())
    {
        const SceneObject& car = child->GetObject();
        const Handle<VehicleResourceLink> link = car.GetComponent<VehicleResourceLink>();
        if (!car.IsActiveSelf() || !link || IsPlayerCar(car.Name()))
            continue;
        for (const VehicleTypeEnum type : link->VehicleTypes)
            _vehiclesByType[type].push_back(
                {.Vehicle = link, .SkinCount = static_cast<int>(car.GetComponents<SkinUpgrade>().size())});
    }
}

// Fills the pool by activating cars far below the world and giving them back at once. If the limit
// were 3, with three cars of type A and one of B, the first pass would make one of each and the
// second another A; then the budget is spent.
void TrafficManager::WarmUpPool()
{
    const GameEngine& engine = *GameEngine::Instance();
    const Handle<SceneObject> parent = SceneObject::Create("TrafficVehiclesPoolWarmup", _trafficManagerRoot);

    // The types take turns, so that a small pool holds some of each.
    int budget = Pool::MaxNumberOfObjectToCreate;
    for (int i = 0; i < Pool::MaxNumberOfObjectToCreate; ++i)
        for (const auto& [type, prefabs] : _vehiclesByType)
            if (i < std::ssize(prefabs) && budget > 0)
            {
                --budget;
                if (const Handle<Vehicle> car = engine.ActivateVehicle(prefabs[i].Vehicle, {0.0f, -10000.0f, 0.0f}, {}, parent))
                    engine.DeactivateVehicle(*car);
            }
}

bool TrafficManager::CheckInsideVisibleArea(const Vector3& point) const
{
    return _trafficLinksGrid && _trafficLinksGrid->CheckInsideVisibleArea(point);
}

bool TrafficManager::CheckInsideOuterArea(const Vector3& point) const
{
    return _trafficLinksGrid && _trafficLinksGrid->CheckInsideOuterArea(point);
}

void TrafficManager::UpdateAreas()
{
    const Handle<CameraMovement> camera = CameraMovement::Instance();
    const Handle<Vehicle> player = CurrentPlayerVehicle();
    if (camera && player && _trafficLinksGrid)
        _trafficLinksGrid->UpdateAreas(*camera->GetCamera(), player->GetTransform().Position());
}

void TrafficManager::OnPhysicsStep()
{
    if (!CameraMovement::Instance() || !CurrentPlayerVehicle() || !_trafficLinksGrid || !GameInfo::IsInGame())
        return;

    // Comes first, because both spawning and removal measure against the areas of this step.
    UpdateAreas();
    // _lastSpawnTime moves only on success, so once the second has passed, a failed try is
    // repeated on the next step.
    if (FrameTime::FixedNow() > _lastSpawnTime + MinimumSpawnDeltaTime && std::ssize(_spawnedVehicles) < MaximumTrafficVehicles)
        TrySpawn();
    // A car stays while any part of its bounds touches the outer area. The condition can use
    // car.Vehicle without a test, as RemoveVehiclesIf takes out cars that have lost theirs before
    // asking.
    RemoveVehiclesIf([this](const VehicleSpawnInfo& car) {
        return !_trafficLinksGrid->TouchesOuterBounds(car.Vehicle->VehiclePhysics()->GetBounds());
    });
    GiveWayToThePlayer();
}

void TrafficManager::GiveWayToThePlayer()
{
    const auto heldFor = [](const VehicleSpawnInfo& car) { return car.Driver ? car.Driver->HeldByPlayerTime() : 0.0f; };
    // The blink starts at 10 - 1 = 9 seconds and has the one second left to run. A car that
    // already has the effect gets no second one. If the time held falls back before 10, the car
    // stays.
    for (const VehicleSpawnInfo& car : _spawnedVehicles)
        if (car.Vehicle && heldFor(car) >= GiveWayTime - GiveWayBlinkTime && !car.Vehicle->GetComponent<BlinkEffect>())
            car.Vehicle->GetObject().AddComponent<BlinkEffect>()->Length = GiveWayBlinkTime;
    RemoveVehiclesIf([&](const VehicleSpawnInfo& car) { return heldFor(car) >= GiveWayTime; });
}

void TrafficManager::TrySpawn()
{
    _trafficLinksGrid->PlaceSpawnPoints(ToVector3(CurrentPlayer().GetGarage()->SelectedVehicleInfo()->Position()));
    // A reference, so the filters below thin out the grid's own list. A point listed twice is also
    // twice as likely to be drawn.
    std::vector<SpawnPoint>& points = _trafficLinksGrid->SpawnPoints;
    if (!ArePedestriansEnabled())
        std::erase_if(points, IsForPedestriansOnly);
    std::erase_if(
        points, [](const SpawnPoint& point) { return WaypointTrafficSpawnDisableTrigger::DisablesSpawnAt(*point.Link->First); });
    if (points.empty())
        return;

    const SpawnPoint& point = AnyOf(points);
    const float waited = static_cast<float>(FrameTime::FixedNow() - _lastSpawnTime);
    // The waypoint's own chance gives only its sign; the time waited and the number of points do
    // the rest. With a positive chance, 2 seconds waited and 4 points, it is 1 * 2 / 4 * 0.5 =
    // 0.25, and it grows until a car comes.
    const float chance =
        SignOrZero(point.GetWaypoint().TrafficSpawnChance) * waited / static_cast<float>(points.size()) * GlobalSpawnChance;
    if (std::ssize(_spawnedVehicles) >= MinimumTrafficVehicles && Random::Shared().Value() >= chance)
        return;

    AddSpawnPlace(point);
    if (SpawnVehicle())
        _lastSpawnTime = FrameTime::FixedNow();
}

void TrafficManager::AddSpawnPlace(const SpawnPoint& point)
{
    _spawnPlace->Point = point;
    _spawnPlace->Blocked = false;
    _spawnPlace->GetTransform().SetPose(point.Position(), LookRotation(point.Direction()));

    std::vector<VehiclePrefabInfo*> available;
    for (VehiclePrefabInfo& prefab : _vehiclesByType[point.GetWaypoint().GetRandomTrafficType()])
        if (IsAvailable(prefab))
            available.push_back(&prefab);
    _spawnPlace->SpawningVehicle = available.empty() ? nullptr : AnyOf(available);
}

// The skin count alone would miss a car that is out under another type. A template listed as two
// types and booked under the first still shows a free skin under the second; only the template
// handle tells that it is taken.
bool TrafficManager::IsAvailable(const VehiclePrefabInfo& prefab) const
{
    // The pool has one car for each template: booking it again, under whatever type, would snatch it off the road.
    return prefab.AvailableSkinCount() > 0 && std::ranges::none_of(_spawnedVehicles, [&](const VehicleSpawnInfo& car) {
               return car.Prefab->Vehicle == prefab.Vehicle;
           });
}

bool TrafficManager::SpawnVehicle()
{
    if (!_spawnPlace->ReadyForSpawn())
        return false;

    const SpawnPoint& point = _spawnPlace->Point;
    VehiclePrefabInfo& prefab = *_spawnPlace->SpawningVehicle;
    const Handle<Vehicle> car = GameEngine::Instance()->ActivateVehicle(
        prefab.Vehicle, point.Position(), LookRotation(WithY(point.Direction(), 0.0f)), SpawnedVehiclesRoot);
    if (!car)
        return false;

    for (const Handle<Collider>& collider : car->VehiclePhysics()->BodyColliders)
        collider->GetObject().SetLayer(Layers::Get().LayerTrafficVehicles);
    const int skin = SetRandomAppearance(*car, prefab);
    _spawnedVehicles.push_back({car, AttachAI(car, point), &prefab, skin, prefab.Vehicle->GetObject().Name()});
    // A template without skins books 0 as well: max(1, 0) - 1 leaves none available until
    // RemoveSkin gives it back.
    prefab.AddSkin(skin);
    return true;
}

Handle<TrafficAI> TrafficManager::AttachAI(const Handle<IVehicle>& vehicle, const SpawnPoint& point)
{
    const Handle<TrafficAI> driver = GetFreeController();
    driver->SetControlledVehicle(vehicle);
    driver->SetControllerEnabled(true);

    TrafficWay way(point);
    // Must be set before the way is moved into the driver. At 0.1 in place of the default 3, the
    // car has to come almost onto a waypoint for it to count as reached.
    way.ReachedRadius = 0.1f;
    driver->SetWay(std::move(way));

    // They may still list it from its last time on the road.
    for (const Handle<TrafficAI>& other : _trafficControllers)
        other->RemoveVehicle(*vehicle);
    return driver;
}

// RemoveVehiclesIf frees a driver by taking its vehicle away, and that is the test here. The list
// grows only when all are busy.
Handle<TrafficAI> TrafficManager::GetFreeController()
{
    for (const Handle<TrafficAI>& driver : _trafficControllers)
        if (!driver->ControlledVehicle())
            return driver;
    const std::string name = "AI" + std::to_string(_trafficControllers.size());
    return _trafficControllers.emplace_back(SceneObject::Create(name, _aiRoot)->AddComponent<TrafficAI>());
}

void TrafficManager::RemoveVehiclesNearPlayer()
{
    const Handle<Vehicle> player = CurrentPlayerVehicle();
    if (!player || !GameInfo::IsInGame())
        return;
    RemoveVehiclesIf([&](const VehicleSpawnInfo& car) {
        const IVehicle& vehicle = *car.Vehicle;
        // With cars of 4 and 10 metres this is 2 + 5 + 1 = 8. Headings do not enter into it, so a
        // car standing alongside is measured by its length too.
        const float reach = 0.5f * player->VehiclePhysics()->Length() + 0.5f * vehicle.VehiclePhysics()->Length() + 1.0f;
        return SqrMagnitude(player->GetTransform().Position() - vehicle.GetTransform().Position()) <= Square(reach);
    });
}

void TrafficManager::Clear()
{
    RemoveVehiclesIf([](const VehicleSpawnInfo&) { return true; });
    if (_spawnPlace)
        _spawnPlace->Reset();
}

// std::erase_if asks the predicate once for each car, so the clean-up inside it runs once. A car
// whose object is gone leaves without the condition being asked, and still frees its driver and
// skin.
void TrafficManager::RemoveVehiclesIf(FunctionRef<bool(const VehicleSpawnInfo&)> condition)
{
    std::erase_if(_spawnedVehicles, [&](const VehicleSpawnInfo& car) {
        if (car.Vehicle && !condition(car))
            return false;
        if (car.Driver)
        {
            car.Driver->SetControlledVehicle(nullptr);
            car.Driver->SetControllerEnabled(false);
            car.Driver->SetWay(std::nullopt);
        }
        // The pool keeps the car's object running, so a blink cut short would go on into its next time on the road.
        if (const Handle<BlinkEffect> blink = car.Vehicle ? car.Vehicle->GetComponent<BlinkEffect>() : nullptr)
            blink->DestroyComponentNow();
        if (car.Vehicle && GameEngine::Instance())
            GameEngine::Instance()->DeactivateVehicle(*car.Vehicle);
        car.Prefab->RemoveSkin(car.SkinId);
        return true;
    });
}

// The result points into _spawnedVehicles, so it is good only until the next car comes or goes.
const VehicleSpawnInfo* TrafficManager::GetSpawnedVehicleInfo(VehicleTypeEnum type) const
{
    const VehicleSpawnInfo* chosen = nullptr;
    int smallestKey = 0;
    for (const VehicleSpawnInfo& car : _spawnedVehicles)
    {
        if (car.Status != VehicleSpawnStatus::OutOfPlayingArea || !car.Vehicle ||
            std::ranges::find(car.Vehicle->VehicleTypes(), type) == car.Vehicle->VehicleTypes().end())
            continue;
        // The smallest key wins, which saves making a list of the matches. With keys 40, 17 and 17
        // the second car is chosen, since an equal key does not displace it.
        const int key = Random::Shared().Range(1, 100);
        if (!chosen || key < smallestKey)
        {
            chosen = &car;
            smallestKey = key;
        }
    }
    return chosen;
}
}
