#pragma once

#include "economy/missions/MissionEnums.h"
#include "platform/base/Color.h"
#include "world/missionlogic/parking/ParkingObject.h"

namespace Autoryn
{
class ParticleSystem;
}

namespace Autoryn::World
{
class Vehicle;

/// Stands in a mission's template where a real object belongs, and makes it when it is first enabled.
class BaseVisualizer : public Component
{
public:
    /// What it has made, or has been handed.
    const Handle<SceneObject>& Instance() const { return _instance; }
    /// The instance is its own.
    bool IsInstantiated() const { return _isInstantiated; }

    /// False when there is nothing to show.
    virtual bool Show() = 0;
    /// Destroys an instance of its own, and tells whether there was one.
    virtual bool Hide();

protected:
    void OnEnabled() override;

    /// Makes the instance, as its child.
    void MakeInstance(const Handle<SceneObject>& prefab, const Vector3& position);
    /// Activates the instance, and keeps parked cars and traffic away from it. False without one.
    bool Reveal() const;

    Handle<SceneObject> _instance;
    bool _isInstantiated = false;
};

/// A prop or a piece of cargo.
class ObjectVisualizer final : public BaseVisualizer
{
public:
    AUTORYN_REFLECTED(ObjectVisualizer);

    bool Show() override;
    bool Hide() override;

    Handle<SceneObject> Prefab;

private:
    bool _isKinematic = false;
    bool _sleepOnStart = true;
};

class ParticleVisualizer final : public BaseVisualizer
{
public:
    AUTORYN_REFLECTED(ParticleVisualizer);

    const Handle<ParticleSystem>& ParticleInstance() const { return _particleInstance; }

    bool Show() override;
    bool Hide() override;

    Handle<SceneObject> Prefab;
    Autoryn::Color Color = Colors::White;

private:
    Handle<ParticleSystem> _particleInstance;
};

/// A vehicle, a trailer or a walking character; or the slot through which scripts reach the player's vehicle.
class VehicleVisualizer final : public BaseVisualizer
{
public:
    AUTORYN_REFLECTED(VehicleVisualizer);

    const Handle<World::Vehicle>& VehicleInstance() const { return _vehicleInstance; }
    /// Replaces a vehicle of its own with one that it will never destroy.
    void SetVehicleInstance(Handle<World::Vehicle> vehicle);
    /// Throws when it holds no vehicle.
    IVehiclePhysics& Physics() const;
    void SetDestination(const Vector3& destination) const;

    bool Show() override;
    bool Hide() override;

    Handle<SceneObject> Vehicle; // The template

private:
    void OnDestroyed() override { Hide(); }

    Handle<World::Vehicle> _vehicleInstance;
};

/// A parking place, which is a target of the mission while this is enabled.
class ParkingVisualizer final : public BaseVisualizer
{
public:
    AUTORYN_REFLECTED(ParkingVisualizer);

    /// None until there is a vehicle to park.
    const Handle<ParkingObject>& ParkingInstance() const { return _parkingInstance; }
    /// What was last tested here, which may be a trailer.
    const Handle<const IVehiclePhysics>& TestedVehicle() const { return _testedVehicle; }

    // The place's own tests, with this placeholder's extents.
    ParkingState IsParked(const IVehiclePhysics& vehicle);
    Economy::ParkedQuality GetParkedQuality(const IVehiclePhysics& vehicle) const;

    bool Show() override;

    Handle<SceneObject> Vehicle;
    Handle<SceneObject> ParkingPrefab;
    Vector2 ParkingExtents{1.0f, 1.0f}; // Room to spare, across and along, in metres
    bool ChangeVisualSize = false;
    Economy::ParkingPlaceVisibility IconType = Economy::ParkingPlaceVisibility::CampaignTarget;

private:
    void OnEnabled() override;
    void OnDisabled() override;

    Handle<ParkingObject> _parkingInstance;
    Handle<const IVehiclePhysics> _testedVehicle;
};
}
