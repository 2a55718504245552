/*
 * Fills the placeholders of a mission's template with real objects and takes them away again.
 * Enabling one that holds no instance calls Show, which makes it from a prefab and activates it
 * through Reveal. _isInstantiated carries ownership: the base Hide destroys only an instance that
 * the flag claims, so a vehicle handed in from outside survives. The parking placeholder also
 * needs a vehicle before it makes its place.
 */
#include "world/missionlogic/placeholders/Visualizers.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Resources.h"
#include "world/engine/ResourceManager.h"
#include "world/engine/placeholders/FreezingObject.h"
#include "world/interface/IMissionViews.h"
#include "world/missionlogic/LevelLogic.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::World
{
namespace
{
constexpr float ParkingLift = 0.2f;

// The second and third strings repeat a class and a field described below, so a rename there has
// to be made here too.
const TemplateShorthand PropKey("prop", "ObjectVisualizer", "Prefab");
const TemplateShorthand VehicleKey("vehicle", "VehicleVisualizer", "Vehicle");
const TemplateShorthand RoomKey("room", "ParkingVisualizer", "ParkingExtents");
}

AUTORYN_REGISTER(BaseVisualizer, Component);

// An instance already held, whether linked or handed over, is left as it stands: enabling alone
// neither reveals it nor sets its physics.
void BaseVisualizer::OnEnabled()
{
    if (!_instance)
        Show();
}

bool BaseVisualizer::Hide()
{
    // Cleared as it is read, so a second call answers false and destroys nothing.
    if (!std::exchange(_isInstantiated, false))
        return false;
    if (const Handle<SceneObject> instance = std::exchange(_instance, nullptr))
        instance->Destroy();
    return true;
}

void BaseVisualizer::MakeInstance(const Handle<SceneObject>& prefab, const Vector3& position)
{
    _isInstantiated = true;
    _instance = ResourceManager::Instantiate(prefab, position, GetTransform().Rotation(), this);
}

bool BaseVisualizer::Reveal() const
{
    if (!_instance)
        return false;
    _instance->GetOrAddComponent<FreezingObject>();
    _instance->SetActive(true);
    return true;
}

AUTORYN_DESCRIBE(ObjectVisualizer, BaseVisualizer)
{
    type.Field("Prefab", &ObjectVisualizer::Prefab)
        .Field("Instance", &ObjectVisualizer::_instance)
        .Field("IsKinematic", &ObjectVisualizer::_isKinematic)
        .Field("SleepOnStart", &ObjectVisualizer::_sleepOnStart);
}

bool ObjectVisualizer::Show()
{
    if (Prefab && !_instance)
        MakeInstance(Prefab, GetTransform().Position());
    if (!Reveal())
        return false;
    // This runs on each Show, also for an instance linked in the template. Inactive children are
    // searched too, and a body shared by several colliders is simply set more than once.
    for (const Handle<Collider>& collider : _instance->GetComponentsInChildren<Collider>(Search::IncludeInactive))
    {
        collider->SetEnabled(true);
        if (const Handle<RigidBody> body = collider->AttachedBody())
        {
            body->SetKinematic(_isKinematic);
            if (_sleepOnStart)
                body->Sleep();
        }
    }
    return true;
}

bool ObjectVisualizer::Hide()
{
    _isInstantiated = _isInstantiated || _instance; // One that came with the template goes too
    return BaseVisualizer::Hide();
}

AUTORYN_DESCRIBE(ParticleVisualizer, BaseVisualizer)
{
    type.Field("Prefab", &ParticleVisualizer::Prefab)
        .Field("Color", &ParticleVisualizer::Color)
        .Field("Instance", &ParticleVisualizer::_instance);
}

bool ParticleVisualizer::Show()
{
    if (Prefab && !_instance)
    {
        MakeInstance(Prefab, GetTransform().Position());
        // Only a system made here is tinted and kept in _particleInstance. The prefab needs its
        // ParticleSystem on the top object.
        _particleInstance = _instance->GetComponent<ParticleSystem>();
        _particleInstance->StartColor = Color;
    }
    if (!Reveal())
        return false;
    for (const Handle<Collider>& collider : _instance->GetComponentsInChildren<Collider>(Search::IncludeInactive))
        collider->SetEnabled(true);
    return true;
}

bool ParticleVisualizer::Hide()
{
    // A linked instance is claimed before the base is asked, or the base would answer false and
    // leave it standing.
    _isInstantiated = _isInstantiated || _instance;
    return BaseVisualizer::Hide();
}

AUTORYN_DESCRIBE(VehicleVisualizer, BaseVisualizer)
{
    type.Field("Vehicle", &VehicleVisualizer::Vehicle);
}

bool VehicleVisualizer::Show()
{
    if (Vehicle && !_instance)
    {
        MakeInstance(Vehicle, GetTransform().Position());
        _instance->SetName(Vehicle->Name());
        _vehicleInstance = _instance->GetComponent<World::Vehicle>();
        // A HumanVehicle moves from under the placeholder to the world root when the views exist.
        // OnDestroyed calls Hide, so it still goes when the placeholder does.
        if (const auto views = IMissionViews::Current(); views && Is<HumanVehicle>(_vehicleInstance))
            _instance->GetTransform().SetParent(views->WorldRoot());
    }
    return Reveal();
}

bool VehicleVisualizer::Hide()
{
    if (!BaseVisualizer::Hide())
        return false;
    _vehicleInstance.Reset();
    return true;
}

void VehicleVisualizer::SetVehicleInstance(Handle<World::Vehicle> vehicle)
{
    // This has to come first: when it destroys a vehicle of its own it also resets
    // _vehicleInstance, which would wipe the new handle. It leaves _isInstantiated false, so a
    // later Hide spares the new vehicle.
    Hide();
    _vehicleInstance = std::move(vehicle);
    if (_vehicleInstance)
        _instance = &_vehicleInstance->GetObject();
}

IVehiclePhysics& VehicleVisualizer::Physics() const
{
    if (!_vehicleInstance)
        Fail("{} holds no vehicle", GetObject().Path());
    return *_vehicleInstance->VehiclePhysics();
}

void VehicleVisualizer::SetDestination(const Vector3& destination) const
{
    // Unlike Physics, this does not check for a vehicle, so call it only while one is held.
    _vehicleInstance->SetAccelerationAndDestination(0.0f, destination);
}

AUTORYN_DESCRIBE(ParkingVisualizer, BaseVisualizer)
{
    type.Field("Vehicle", &ParkingVisualizer::Vehicle)
        .Field("ParkingPrefab", &ParkingVisualizer::ParkingPrefab)
        .Field("ParkingExtents", &ParkingVisualizer::ParkingExtents)
        .Field("ChangeVisualSize", &ParkingVisualizer::ChangeVisualSize)
        .Field("IconType", &ParkingVisualizer::IconType);
}

bool ParkingVisualizer::Show()
{
    const Handle<World::Vehicle> player = CurrentPlayerVehicle();
    if (player)
        Vehicle = &player->GetObject();
    // No place is made then and _instance stays empty, so the next enabling tries again.
    if (!Vehicle || !ParkingPrefab)
        return true;
    if (!_instance)
    {
        MakeInstance(ParkingPrefab, GetTransform().Position() + GetTransform().Up() * ParkingLift);
        _parkingInstance = _instance->GetComponent<ParkingObject>();
        // The test leaves the painted box alone while the vehicle moves.
        if (player)
            _parkingInstance->UpdateSize(*player->VehiclePhysics(), ParkingExtents, ChangeVisualSize);
    }
    return Reveal();
}

void ParkingVisualizer::OnEnabled()
{
    // The base goes first because its Show makes the place whose EnableMarker is read below.
    BaseVisualizer::OnEnabled();
    if (!_parkingInstance)
        Log::Warning("{} has no place to show", GetObject().Path());
    else if (const auto logic = LevelLogic::Current(); logic && _parkingInstance->EnableMarker)
        logic->AddTarget(&GetTransform(), EnumName(IconType), true);
}

void ParkingVisualizer::OnDisabled()
{
    if (const auto logic = LevelLogic::Current(); logic && _parkingInstance && _parkingInstance->EnableMarker)
        logic->RemoveTarget(&GetTransform());
}

ParkingState ParkingVisualizer::IsParked(const IVehiclePhysics& vehicle)
{
    // Noted before the test, so it is kept whatever the result. Call this only once Show has made
    // the place.
    _testedVehicle = &vehicle;
    return _parkingInstance->IsParked(vehicle, ParkingExtents, ChangeVisualSize);
}

Economy::ParkedQuality ParkingVisualizer::GetParkedQuality(const IVehiclePhysics& vehicle) const
{
    return _parkingInstance->GetParkedQuality(vehicle, ParkingExtents, ChangeVisualSize);
}
}
